// The pieces the game's lines are made of. A line is written as its pieces in
// order, with nothing put between them: every blank of a line is in its pieces.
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

// A menu's header: "15hp>", or "13hp dmg+4>" with a fight bonus pending.
struct Header {
    int health;
    int damage_bonus;
};

// A fight bonus after the value drawn: " (+4)", or nothing without one.
struct Bonus {
    int bonus;
};

inline void append_piece(std::string& line, std::string_view piece) {
    line.append(piece.data(), piece.size());
}

inline void append_piece(std::string& line, char piece) {
    line += piece;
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

inline void append_piece(std::string& line, Header header) {
    append_piece(line, header.health);
    line += "hp";
    if (header.damage_bonus != 0) {
        line += " dmg+";
        append_piece(line, header.damage_bonus);
    }
    line += '>';
}

inline void append_piece(std::string& line, Bonus bonus) {
    if (bonus.bonus != 0) {
        line += " (+";
        append_piece(line, bonus.bonus);
        line += ')';
    }
}

// Appends the pieces in order.
template <typename... Pieces>
void append_pieces(std::string& line, const Pieces&... pieces) {
    (append_piece(line, pieces), ...);
}

// The pieces as one string: concat("Remove ", Item{card}) == "Remove Gems (4)".
template <typename... Pieces>
std::string concat(const Pieces&... pieces) {
    std::string text;
    append_pieces(text, pieces...);
    return text;
}

}  // namespace text
