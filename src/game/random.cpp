#include "game/random.hpp"

#include <cstdlib>

#if defined(__GLIBC__) && !defined(MORVEK_OWN_RANDOM)

namespace {

int draw_from_c_library() {
    return std::rand();
}

}  // namespace

DrawnGame::Draw program_draw(unsigned seed) {
    srandom(seed);
    return draw_from_c_library;
}

#else

namespace {

// The one generator of the process, as the C library's would be.
AdditiveFeedbackGenerator& program_generator() {
    static AdditiveFeedbackGenerator generator;
    return generator;
}

int draw_from_own_generator() {
    return program_generator().next();
}

}  // namespace

DrawnGame::Draw program_draw(unsigned seed) {
    program_generator().seed_with(seed);
    return draw_from_own_generator;
}

#endif
