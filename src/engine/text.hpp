// Assembling the game's lines: pieces joined by exactly one blank.
#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

#include "cards/card.hpp"

namespace text {

inline void append_piece(std::string& line, std::string_view piece) {
    line.append(piece.data(), piece.size());
}

inline void append_piece(std::string& line, std::integral auto number) {
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    line.append(digits, static_cast<std::size_t>(result.ptr - digits));
}

// words("You draw", 3, "and take", 5, "damage") == "You draw 3 and take 5 damage".
// A blank is written between every two pieces, even after one that ends in a blank.
template <typename First, typename... Rest>
std::string words(const First& first, const Rest&... rest) {
    std::string line;
    line.reserve(80);
    append_piece(line, first);
    ((line += ' ', append_piece(line, rest)), ...);
    return line;
}

// A card as an item: "Health Potion (5)".
inline std::string item_text(const Card& card) {
    std::string item;
    item.reserve(card.item_name.size() + 6);
    item += card.item_name;
    item += " (";
    append_piece(item, card.value);
    item += ')';
    return item;
}

}  // namespace text
