// A playing card and the master deck every game is dealt from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Suit letters by position: C, D, H, S, then the fifth letter J, which no card takes.
inline constexpr const char* SUITS = "CDHSJ";
inline constexpr char CLUBS = SUITS[0];
inline constexpr char DIAMONDS = SUITS[1];
inline constexpr char HEARTS = SUITS[2];
inline constexpr char SPADES = SUITS[3];

struct Card {
    char suit = CLUBS;  // CLUBS, DIAMONDS, HEARTS or SPADES; the jokers are C and D too
    int value = 0;      // 1 ace, 2..10, 11 jack, 12 queen, 13 king, 14 joker
    // Names are the deck's own, fixed for the life of the program: a card
    // copies as cheaply as a number.
    std::string_view item_name;
    std::string_view encounter_name;

    // Face text such as "(H5)", "(S10)" or "(D14)".
    [[nodiscard]] std::string get_card() const;
    // The same face text, appended to `text`.
    void append_face(std::string& text) const;

    friend bool operator==(const Card&, const Card&) = default;
};

// Card values with a part of their own to play.
inline constexpr int ACE = 1;
inline constexpr int JACK = 11;
inline constexpr int QUEEN = 12;
inline constexpr int KING = 13;
inline constexpr int JOKER = 14;

// Clubs and spades are the black suits.
inline bool is_black_suit(char suit) {
    return suit == CLUBS || suit == SPADES;
}

// The 54 cards in their fixed order: number cards, jacks, queens, kings, aces,
// jokers. Each builder appends its cards to the back of `deck`.
std::vector<Card> build_deck();
void add_regulars(std::vector<Card>& deck);
void add_jacks(std::vector<Card>& deck);
void add_queens(std::vector<Card>& deck);
void add_kings(std::vector<Card>& deck);
void add_aces(std::vector<Card>& deck);
void add_jokers(std::vector<Card>& deck);

// The master deck: built by build_deck() the first time anything reads it,
// exactly once, and never changed afterwards. It cannot be read unbuilt.
class MasterDeck {
  public:
    [[nodiscard]] const std::vector<Card>& cards() const;
    // NOLINTNEXTLINE(google-explicit-constructor): the deck reads as the vector it is
    operator const std::vector<Card>&() const { return cards(); }

    [[nodiscard]] std::size_t size() const { return cards().size(); }
    const Card& operator[](std::size_t position) const { return cards()[position]; }
    [[nodiscard]] auto begin() const { return cards().begin(); }
    [[nodiscard]] auto end() const { return cards().end(); }
};

inline constexpr MasterDeck CARDS{};

// Each card's place in the master deck, 0 to 53, by suit letter and value
// (0xFF for no card of the deck): built from the deck itself, at start-up.
using MasterPositions = std::array<std::array<std::uint8_t, JOKER + 1>, 128>;
MasterPositions build_master_positions();
inline const MasterPositions MASTER_POSITIONS = build_master_positions();

// The card's place in the master deck: its suit and value name it.
inline std::uint8_t master_position(const Card& card) {
    const auto suit = static_cast<unsigned char>(card.suit);
    const auto value = static_cast<std::size_t>(card.value);
    if (suit >= MASTER_POSITIONS.size() || value >= MASTER_POSITIONS[0].size()) {
        return 0xFF;
    }
    return MASTER_POSITIONS[suit][value];
}
