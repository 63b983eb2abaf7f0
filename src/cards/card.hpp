// A playing card and the master deck every game is dealt from.
#pragma once

#include <string>
#include <vector>

struct Card {
    char suit = 'C';  // 'C', 'D', 'H' or 'S'; the jokers are 'C' and 'D' too
    int value = 0;    // 1 ace, 2..10, 11 jack, 12 queen, 13 king, 14 joker
    std::string item_name;
    std::string encounter_name;

    // Face text such as "(H5)", "(S10)" or "(D14)".
    [[nodiscard]] std::string get_card() const;

    friend bool operator==(const Card&, const Card&) = default;
};

// Card values with a part of their own to play.
inline constexpr int ACE = 1;
inline constexpr int JACK = 11;
inline constexpr int QUEEN = 12;
inline constexpr int KING = 13;
inline constexpr int JOKER = 14;

// Clubs and spades are the black suits: their queens are sorceresses who rob.
inline bool is_black_suit(char suit) {
    return suit == 'C' || suit == 'S';
}

// Suit letters by position: C, D, H, S, then the unused fifth letter J.
extern const char* const SUITS;

// The master deck, filled once by build_deck() and never changed afterwards.
extern std::vector<Card> CARDS;

// Appends the 54 cards to CARDS in their fixed order: number cards, jacks,
// queens, kings, aces, jokers.
void build_deck();
void add_regulars();
void add_jacks();
void add_queens();
void add_kings();
void add_aces();
void add_jokers();
