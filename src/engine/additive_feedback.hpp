// The additive feedback generator that deals the dungeon: the sequence of the
// GNU C library's srandom()/rand(), reproduced so that every platform deals the
// same dungeon and plays the same game.
#pragma once

#include <array>
#include <cstdint>

class AdditiveFeedbackGenerator {
  public:
    explicit AdditiveFeedbackGenerator(unsigned seed = 1) { seed_with(seed); }

    void seed_with(unsigned seed);
    // The next number, from 0 to 2^31 - 1.
    int next();

    friend bool operator==(const AdditiveFeedbackGenerator&,
                           const AdditiveFeedbackGenerator&) = default;

  private:
    static constexpr std::size_t kLongLag = 31;
    static constexpr std::size_t kShortLag = 3;
    static constexpr int kWarmUp = 310;

    // The last kLongLag values of the sequence, used as a ring.
    std::array<std::uint32_t, kLongLag> state_{};
    std::size_t front_ = 0;  // position of r[i - 31], where r[i] is the next value
};
