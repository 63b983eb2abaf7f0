#include "engine/additive_feedback.hpp"

// The sequence, as published for this generator:
//   r[0]  = seed (1 if the seed is 0)
//   r[i]  = 16807 * r[i-1] mod 2147483647 for i = 1..30, computed on signed
//           32-bit values with Schrage's method, negative results lifted by the modulus
//   r[i]  = r[i-31] for i = 31..33
//   r[i]  = r[i-31] + r[i-3] mod 2^32 for i >= 34
//   out_k = r[k+344] >> 1
void AdditiveFeedbackGenerator::seed_with(unsigned seed) {
    if (seed == 0) {
        seed = 1;
    }
    auto word = static_cast<std::int32_t>(seed);
    state_[0] = static_cast<std::uint32_t>(word);
    for (std::size_t i = 1; i < kLongLag; ++i) {
        const std::int64_t high = word / 127773;
        const std::int64_t low = word % 127773;
        std::int64_t product = 16807 * low - 2836 * high;
        if (product < 0) {
            product += 2147483647;
        }
        word = static_cast<std::int32_t>(product);
        state_[i] = static_cast<std::uint32_t>(word);
    }
    // r[31..33] repeat r[0..2], which the ring already holds in their places:
    // the ring now holds r[3..33], and its front is r[3].
    front_ = kShortLag;
    for (int i = 0; i < kWarmUp; ++i) {
        next();
    }
}

int AdditiveFeedbackGenerator::next() {
    // state_[front_] holds r[i-31]; r[i-3] sits three places behind the front.
    const std::size_t short_lag = (front_ + kLongLag - kShortLag) % kLongLag;
    const std::uint32_t value = state_[front_] + state_[short_lag];
    state_[front_] = value;
    front_ = (front_ + 1) % kLongLag;
    return static_cast<int>(value >> 1);
}
