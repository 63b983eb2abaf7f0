#include "game/random.hpp"

#include <cstdlib>

#if defined(__GLIBC__) && !defined(MORVEK_OWN_RANDOM)

void seed_random(unsigned seed) {
    srandom(seed);
}
int draw_random() {
    return std::rand();
}

#else

#include "game/additive_feedback.hpp"

namespace {
AdditiveFeedbackGenerator generator;
}  // namespace

void seed_random(unsigned seed) {
    generator.seed_with(seed);
}
int draw_random() {
    return generator.next();
}

#endif
