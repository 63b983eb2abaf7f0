/*
 * Pins the master deck against a table written out by hand, so that a change to the order, faces
 * or names of the cards shows up as a failure. The first test compares CARDS with that table place
 * by place, the second compares it with what build_deck returns, and the third checks that
 * master_position leads from a card back to its index. Together they tie a card's identity to its
 * place, 0 to 53.
 */
#include <gtest/gtest.h>

#include "cards/card.hpp"

namespace {

// Every card of the master deck, in its place: face, item name, encounter name.
const char* const kMasterDeck[54][3] = {
    {"(C2)", "Magic Potion", "Evil Magician"},
    {"(C3)", "Magic Potion", "Evil Magician"},
    {"(C4)", "Magic Potion", "Evil Magician"},
    {"(C5)", "Magic Potion", "Evil Magician"},
    {"(C6)", "Magic Potion", "Evil Magician"},
    {"(C7)", "Magic Potion", "Evil Magician"},
    {"(C8)", "Magic Potion", "Evil Magician"},
    {"(C9)", "Magic Potion", "Evil Magician"},
    {"(C10)", "Magic Potion", "Evil Magician"},
    {"(D2)", "Gems", "Summoned Demon"},
    {"(D3)", "Gems", "Summoned Demon"},
    {"(D4)", "Gems", "Summoned Demon"},
    {"(D5)", "Gems", "Summoned Demon"},
    {"(D6)", "Gems", "Summoned Demon"},
    {"(D7)", "Gems", "Summoned Demon"},
    {"(D8)", "Gems", "Summoned Demon"},
    {"(D9)", "Gems", "Summoned Demon"},
    {"(D10)", "Gems", "Summoned Demon"},
    {"(H2)", "Health Potion", "Amazon Warrior"},
    {"(H3)", "Health Potion", "Amazon Warrior"},
    {"(H4)", "Health Potion", "Amazon Warrior"},
    {"(H5)", "Health Potion", "Amazon Warrior"},
    {"(H6)", "Health Potion", "Amazon Warrior"},
    {"(H7)", "Health Potion", "Amazon Warrior"},
    {"(H8)", "Health Potion", "Amazon Warrior"},
    {"(H9)", "Health Potion", "Amazon Warrior"},
    {"(H10)", "Health Potion", "Amazon Warrior"},
    {"(S2)", "Strength Potion", "Mercenary Warrior"},
    {"(S3)", "Strength Potion", "Mercenary Warrior"},
    {"(S4)", "Strength Potion", "Mercenary Warrior"},
    {"(S5)", "Strength Potion", "Mercenary Warrior"},
    {"(S6)", "Strength Potion", "Mercenary Warrior"},
    {"(S7)", "Strength Potion", "Mercenary Warrior"},
    {"(S8)", "Strength Potion", "Mercenary Warrior"},
    {"(S9)", "Strength Potion", "Mercenary Warrior"},
    {"(S10)", "Strength Potion", "Mercenary Warrior"},
    {"(C11)", "Prisoner", "Fellow Adventurer"},
    {"(D11)", "Prisoner", "Fellow Adventurer"},
    {"(H11)", "Prisoner", "Fellow Adventurer"},
    {"(S11)", "Prisoner", "Fellow Adventurer"},
    {"(C12)", "Black Magic Sorceress", "Black Magic Sorceress"},
    {"(D12)", "White Magic Priestess", "White Magic Priestess"},
    {"(H12)", "White Magic Priestess", "White Magic Priestess"},
    {"(S12)", "Black Magic Sorceress", "Black Magic Sorceress"},
    {"(C13)", "Genie of Destiny", "Merchant"},
    {"(D13)", "Genie of Luck", "Merchant"},
    {"(H13)", "Genie of Life", "Merchant"},
    {"(S13)", "Genie of Death", "Merchant"},
    {"(C1)", "Scepter of Lynos", "Empty Room"},
    {"(D1)", "Bag of Meres", "Empty Room"},
    {"(H1)", "Ruby of Gaza", "Empty Room"},
    {"(S1)", "Bracelet of Armok", "Empty Room"},
    {"(C14)", "Morvek", "Morvek"},
    {"(D14)", "Morvek", "Morvek"},
};

TEST(MasterDeck, HoldsTheFiftyFourCardsInTheirFixedOrder) {
    // This one is an ASSERT because the loop below indexes CARDS up to 53: with a shorter deck the
    // test must stop here instead of reading past the end.
    ASSERT_EQ(CARDS.size(), 54u);
    for (std::size_t position = 0; position < 54; ++position) {
        // Adds the position to each failure message, since the three checks below are the same
        // lines for all cards.
        SCOPED_TRACE(position);
        const Card& c = CARDS[position];
        // The face includes its parentheses, as in "(C2)" at position 0.
        EXPECT_EQ(c.get_card(), kMasterDeck[position][0]);
        EXPECT_EQ(c.item_name, kMasterDeck[position][1]);
        EXPECT_EQ(c.encounter_name, kMasterDeck[position][2]);
    }
}

TEST(MasterDeck, ReadsAsTheDeckABuildMakesWhicheverWayItIsRead) {
    const std::vector<Card> built = build_deck();
    // CARDS has to serve where a vector of cards is expected, as well as through its own size,
    // index and iterators; this line stops compiling if it no longer does.
    const std::vector<Card>& as_vector = CARDS;
    EXPECT_EQ(as_vector, built);
    // Copying through begin and end checks that the iterators cover the whole deck in the same
    // order as the vector does.
    EXPECT_EQ(std::vector<Card>(CARDS.begin(), CARDS.end()), built);
}

TEST(MasterDeck, EachCardKnowsItsPlaceAndNoOtherCardHasOne) {
    for (std::size_t position = 0; position < CARDS.size(); ++position) {
        // For example H8 must give 24: nine clubs and nine diamonds come first, then H2 to H7. As
        // every card must return its own index, no two can share one.
        EXPECT_EQ(master_position(CARDS[position]), position) << CARDS[position].get_card();
    }
    // No suit letter and value of these belong to a card of the deck.
    for (const auto& [suit, value] : {std::pair{'J', 1}, {'H', 0}, {'S', 14}, {'X', 5}}) {
        // H0 lies just below the lowest heart, and S14 just above the highest spade, because only
        // clubs and diamonds have a 14. J and X are not suit letters of the deck, though their
        // values occur in it.
        const Card stranger{suit, value, "", ""};
        // 0xFF is 255, well outside 0 to 53, so the answer for a stranger cannot be taken for a
        // place in the deck.
        EXPECT_EQ(master_position(stranger), 0xFF) << stranger.get_card();
    }
}

}  // namespace
