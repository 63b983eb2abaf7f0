#include "cards/card.hpp"

#include <array>

const char* const SUITS = "CDHSJ";
std::vector<Card> CARDS;

namespace {

constexpr int kPlainSuits = 4;

// Names indexed by suit position (C, D, H, S).
using SuitNames = std::array<const char*, kPlainSuits>;

void add_suited(int value, const SuitNames& item_names, const SuitNames& encounter_names) {
    for (int s = 0; s < kPlainSuits; ++s) {
        CARDS.push_back(Card{SUITS[s], value, item_names[s], encounter_names[s]});
    }
}

}  // namespace

std::string Card::get_card() const {
    std::string face = "(";
    face += suit;
    face += std::to_string(value);
    face += ')';
    return face;
}

void add_regulars() {
    constexpr SuitNames items{"Magic Potion", "Gems", "Health Potion", "Strength Potion"};
    constexpr SuitNames encounters{"Evil Magician", "Summoned Demon", "Amazon Warrior",
                                   "Mercenary Warrior"};
    for (int s = 0; s < kPlainSuits; ++s) {
        for (int value = 2; value <= 10; ++value) {
            CARDS.push_back(Card{SUITS[s], value, items[s], encounters[s]});
        }
    }
}

void add_jacks() {
    constexpr SuitNames items{"Prisoner", "Prisoner", "Prisoner", "Prisoner"};
    constexpr SuitNames encounters{"Fellow Adventurer", "Fellow Adventurer", "Fellow Adventurer",
                                   "Fellow Adventurer"};
    add_suited(11, items, encounters);
}

void add_queens() {
    constexpr SuitNames names{"Black Magic Sorceress", "White Magic Priestess",
                              "White Magic Priestess", "Black Magic Sorceress"};
    add_suited(12, names, names);
}

void add_kings() {
    constexpr SuitNames items{"Genie of Destiny", "Genie of Luck", "Genie of Life",
                              "Genie of Death"};
    constexpr SuitNames encounters{"Merchant", "Merchant", "Merchant", "Merchant"};
    add_suited(13, items, encounters);
}

void add_aces() {
    constexpr SuitNames items{"Scepter of Lynos", "Bag of Meres", "Ruby of Gaza",
                              "Bracelet of Armok"};
    constexpr SuitNames encounters{"Empty Room", "Empty Room", "Empty Room", "Empty Room"};
    add_suited(1, items, encounters);
}

void add_jokers() {
    // The jokers take the first two suit letters, never the fifth.
    CARDS.push_back(Card{SUITS[0], 14, "Morvek", "Morvek"});
    CARDS.push_back(Card{SUITS[1], 14, "Morvek", "Morvek"});
}

void build_deck() {
    add_regulars();
    add_jacks();
    add_queens();
    add_kings();
    add_aces();
    add_jokers();
}
