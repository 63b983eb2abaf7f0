// Assembling the game's lines: pieces joined by exactly one blank.
#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

#include "cards/card.hpp"

namespace text {

// A card as an item: "Health Potion (5)".
struct Item {
    const Card& card;
};

// A card's face: "(H5)".
struct Face {
    const Card& card;
};

inline void append_piece(std::string& line, std::string_view piece) {
    line.append(piece.data(), piece.size());
}

inline void append_piece(std::string& line, std::integral auto number) {
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    line.append(digits, static_cast<std::size_t>(result.ptr - digits));
}

inline void append_piece(std::string& line, Item item) {
    line += item.card.item_name;
    line += " (";
    append_piece(line, item.card.value);
    line += ')';
}

inline void append_piece(std::string& line, Face face) {
    face.card.append_face(line);
}

// Goes on with a line: each piece after a blank.
template <typename... Pieces>
void continue_words(std::string& line, const Pieces&... pieces) {
    ((line += ' ', append_piece(line, pieces)), ...);
}

// Appends the pieces joined by blanks: a blank is written between every two
// pieces, even after one that ends in a blank.
template <typename First, typename... Rest>
void append_words(std::string& line, const First& first, const Rest&... rest) {
    append_piece(line, first);
    continue_words(line, rest...);
}

// words("You draw", 3, "and take", 5, "damage") == "You draw 3 and take 5 damage".
template <typename... Pieces>
std::string words(const Pieces&... pieces) {
    std::string line;
    line.reserve(80);
    append_words(line, pieces...);
    return line;
}

inline std::string item_text(const Card& card) {
    std::string item;
    item.reserve(card.item_name.size() + 6);
    append_piece(item, Item{card});
    return item;
}

}  // namespace text
