#include <gtest/gtest.h>

#include "cards/card.hpp"
#include "support/scripted_engine.hpp"

namespace {

struct Expected {
    std::size_t position;
    const char* face;
    const char* item;
    const char* encounter;
};

TEST(MasterDeck, HoldsTheFiftyFourCardsInTheirFixedOrder) {
    (void)card('C', 2);  // builds the master deck once
    ASSERT_EQ(CARDS.size(), 54u);
    const Expected table[] = {
        {0, "(C2)", "Magic Potion", "Evil Magician"},
        {9, "(D2)", "Gems", "Summoned Demon"},
        {26, "(H10)", "Health Potion", "Amazon Warrior"},
        {35, "(S10)", "Strength Potion", "Mercenary Warrior"},
        {36, "(C11)", "Prisoner", "Fellow Adventurer"},
        {40, "(C12)", "Black Magic Sorceress", "Black Magic Sorceress"},
        {41, "(D12)", "White Magic Priestess", "White Magic Priestess"},
        {43, "(S12)", "Black Magic Sorceress", "Black Magic Sorceress"},
        {44, "(C13)", "Genie of Destiny", "Merchant"},
        {45, "(D13)", "Genie of Luck", "Merchant"},
        {47, "(S13)", "Genie of Death", "Merchant"},
        {48, "(C1)", "Scepter of Lynos", "Empty Room"},
        {50, "(H1)", "Ruby of Gaza", "Empty Room"},
        {51, "(S1)", "Bracelet of Armok", "Empty Room"},
        {52, "(C14)", "Morvek", "Morvek"},
        {53, "(D14)", "Morvek", "Morvek"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.position);
        const Card& c = CARDS[row.position];
        EXPECT_EQ(c.get_card(), row.face);
        EXPECT_EQ(c.item_name, row.item);
        EXPECT_EQ(c.encounter_name, row.encounter);
    }
}

TEST(MasterDeck, EveryCardIsDistinctAndNoneTakesTheFifthSuitLetter) {
    (void)card('C', 2);
    for (std::size_t i = 0; i < CARDS.size(); ++i) {
        EXPECT_NE(CARDS[i].suit, 'J');
        for (std::size_t j = i + 1; j < CARDS.size(); ++j) {
            EXPECT_FALSE(CARDS[i].suit == CARDS[j].suit && CARDS[i].value == CARDS[j].value)
                << CARDS[i].get_card() << " twice";
        }
    }
    // Number cards sit at 9 * suit index + value - 2.
    for (std::size_t s = 0; s < 4; ++s) {
        for (int value = 2; value <= 10; ++value) {
            const Card& c = CARDS[9 * s + static_cast<std::size_t>(value) - 2];
            EXPECT_EQ(c.suit, SUITS[s]);
            EXPECT_EQ(c.value, value);
        }
    }
}

}  // namespace
