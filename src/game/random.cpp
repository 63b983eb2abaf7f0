#include "game/random.hpp"

#include <cstdlib>

#if defined(__GLIBC__) && !defined(MORVEK_OWN_RANDOM)

namespace {

int draw_from_c_library() {
    return std::rand();
}

}  // namespace

RandomSource program_random(unsigned seed) {
    srandom(seed);
    return RandomSource::drawn_by(draw_from_c_library);
}

#else

RandomSource program_random(unsigned seed) {
    return RandomSource::seeded(seed);
}

#endif
