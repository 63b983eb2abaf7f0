/*
 * Builds the 54-card deck in a fixed order and derives from it the table that turns a suit and
 * value back into a position. build_deck() calls the add_ functions in turn, MasterDeck::cards()
 * keeps one result for the whole program, and build_master_positions() reads that result through
 * CARDS. Changing the order of the builders or of their loops moves cards to other positions.
 */
#include "cards/card.hpp"

#include <array>
#include <charconv>
#include <iterator>

namespace {

constexpr std::size_t kPlainSuits = 4;

// Names indexed by suit position (C, D, H, S).
using SuitNames = std::array<const char*, kPlainSuits>;

void add_suited(std::vector<Card>& deck, int value, const SuitNames& item_names,
                const SuitNames& encounter_names) {
    for (std::size_t s = 0; s < kPlainSuits; ++s) {
        // The card's views point at string literals, not at the arrays passed in, so they stay
        // valid after the caller returns.
        deck.push_back(Card{SUITS[s], value, item_names[s], encounter_names[s]});
    }
}

}  // namespace

std::string Card::get_card() const {
    std::string face;
    append_face(face);
    return face;
}

void Card::append_face(std::string& text) const {
    // The longest 32-bit int, -2147483648, takes 11 characters. to_chars() writes no terminator,
    // so the length comes from `end`.
    char digits[12];
    const char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    text += '(';
    text += suit;
    text.append(digits, static_cast<std::size_t>(end - digits));
    text += ')';
}

void add_regulars(std::vector<Card>& deck) {
    constexpr SuitNames items{"Magic Potion", "Gems", "Health Potion", "Strength Potion"};
    constexpr SuitNames encounters{"Evil Magician", "Summoned Demon", "Amazon Warrior",
                                   "Mercenary Warrior"};
    // Suit by suit, unlike add_suited(), which deals one value across the suits. A number card
    // lands at 9 * s + value - 2, so the five of hearts is at 18 + 3 = 21.
    for (std::size_t s = 0; s < kPlainSuits; ++s) {
        for (int value = 2; value <= 10; ++value) {
            deck.push_back(Card{SUITS[s], value, items[s], encounters[s]});
        }
    }
}

void add_jacks(std::vector<Card>& deck) {
    constexpr SuitNames items{"Prisoner", "Prisoner", "Prisoner", "Prisoner"};
    constexpr SuitNames encounters{"Fellow Adventurer", "Fellow Adventurer", "Fellow Adventurer",
                                   "Fellow Adventurer"};
    add_suited(deck, JACK, items, encounters);
}

void add_queens(std::vector<Card>& deck) {
    constexpr SuitNames names{"Black Magic Sorceress", "White Magic Priestess",
                              "White Magic Priestess", "Black Magic Sorceress"};
    add_suited(deck, QUEEN, names, names);
}

void add_kings(std::vector<Card>& deck) {
    constexpr SuitNames items{"Genie of Destiny", "Genie of Luck", "Genie of Life",
                              "Genie of Death"};
    constexpr SuitNames encounters{"Merchant", "Merchant", "Merchant", "Merchant"};
    add_suited(deck, KING, items, encounters);
}

void add_aces(std::vector<Card>& deck) {
    constexpr SuitNames items{"Scepter of Lynos", "Bag of Meres", "Ruby of Gaza",
                              "Bracelet of Armok"};
    constexpr SuitNames encounters{"Empty Room", "Empty Room", "Empty Room", "Empty Room"};
    add_suited(deck, ACE, items, encounters);
}

void add_jokers(std::vector<Card>& deck) {
    // The jokers take the first two suit letters, never the fifth.
    deck.push_back(Card{SUITS[0], JOKER, "Morvek", "Morvek"});
    // With value 14 these two differ from every other club and diamond, so suit and value still
    // name one card.
    deck.push_back(Card{SUITS[1], JOKER, "Morvek", "Morvek"});
}

std::vector<Card> build_deck() {
    std::vector<Card> deck;
    deck.reserve(54);
    // The number cards fill positions 0 to 35, then jacks start at 36, queens at 40, kings at 44,
    // aces at 48 and jokers at 52.
    add_regulars(deck);
    add_jacks(deck);
    add_queens(deck);
    add_kings(deck);
    add_aces(deck);
    add_jokers(deck);
    return deck;
}

const std::vector<Card>& MasterDeck::cards() const {
    // Built on first use, once, even should several threads ask at the same time.
    static const std::vector<Card> deck = build_deck();
    return deck;
}

MasterPositions build_master_positions() {
    MasterPositions table{};
    for (auto& letter : table) {
        // 0xFF can mark an empty slot because real positions stop at 53.
        letter.fill(0xFF);
    }
    for (std::size_t i = 0; i < CARDS.size(); ++i) {
        // The five of hearts, for example, stores 21 at ['H'][5]. The suit letters are below 128
        // and values reach 14, so each index fits the table.
        table[static_cast<unsigned char>(CARDS[i].suit)][static_cast<std::size_t>(CARDS[i].value)] =
            static_cast<std::uint8_t>(i);
    }
    return table;
}
