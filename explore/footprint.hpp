// What the explorer's large structures take of the heap, counted from their
// own sizes (not read from the operating system, which every platform tells
// differently): what each holds now, and what its next growth would take on
// top of that while its contents move to a larger block. The explorer keeps
// the two together within its memory budget, so that a growth it allowed never
// takes it past the budget.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

struct Footprint {
    std::size_t held = 0;
    std::size_t growth = 0;  // the most one growth takes at once, of all counted

    Footprint& operator+=(const Footprint& other) {
        held += other.held;
        growth = std::max(growth, other.growth);
        return *this;
    }
    // What the structures need: what they hold, and room for the next growth.
    [[nodiscard]] std::size_t needed() const { return held + growth; }
};

// A block of `bytes` from the heap, with the allocator's own header and
// rounding (sixteen bytes at most on the platforms the explorer is built for).
constexpr std::size_t heap_block(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes + 8 + 15) / 16 * 16;
}
// That header and rounding for a block of any size, on average.
constexpr std::size_t kBlockOverhead = 16;

// A vector's block; one that may still grow would, when full, move to a new
// block twice as large while the old one is still held.
template <typename T>
Footprint vector_footprint(const std::vector<T>& vector, bool growing) {
    const std::size_t held = heap_block(vector.capacity() * sizeof(T));
    return {held, growing ? 2 * std::max(held, sizeof(T)) : 0};
}

inline Footprint vector_footprint(const std::vector<bool>& bits, bool growing) {
    const std::size_t held = heap_block((bits.capacity() + 7) / 8);
    return {held, growing ? 2 * std::max<std::size_t>(held, 1) : 0};
}

// A string's own block, when it is too long to be kept inside the string.
inline std::size_t string_block(const std::string& text) {
    return text.capacity() > std::string().capacity() ? heap_block(text.capacity() + 1) : 0;
}
