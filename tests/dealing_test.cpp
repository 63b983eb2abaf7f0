#include <gtest/gtest.h>

#include <cstdlib>

#include "game/game.hpp"
#include "support/scripted_engine.hpp"

namespace {

TEST(Dealing, SeedTenDealsTheFixedDungeon) {
    ListedAnswers none({});
    std::ostringstream out;
    const GameEngine engine = deal_game(DUNGEON_SEED, none, out, end_run_by_throwing);
    const char* rooms[][2] = {{"(S6)", "(H8)"},  {"(D13)", "(S1)"}, {"(S7)", "(D5)"},
                              {"(H11)", "(H2)"}, {"(C3)", "(S8)"},  {"(S11)", "(C12)"},
                              {"(H13)", "(H9)"}, {"(H1)", "(C2)"},  {"(H10)", "(H6)"},
                              {"(D7)", "(D8)"},  {"(D4)", "(S10)"}, {"(D11)", "(D6)"}};
    ASSERT_EQ(engine.state.rooms.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(engine.state.rooms[i].encounter.get_card(), rooms[i][0]);
        EXPECT_EQ(engine.state.rooms[i].treasure.get_card(), rooms[i][1]);
        EXPECT_FALSE(engine.state.rooms[i].visited);
    }
    EXPECT_EQ(face_list(engine.state.hand_deck),
              "(D14)(S4)(H12)(H3)(D12)(D10)(C13)(C11)(C10)(D1)(H7)(S9)(C8)(S13)(D9)(C9)(C5)"
              "(C7)(S3)(D3)(S12)(S2)(D2)(C14)(C6)(H5)(H4)(S5)(C4)(C1)");
    EXPECT_TRUE(engine.deck.empty());
    EXPECT_TRUE(engine.state.inventory.empty());
    EXPECT_EQ(engine.state.health, 15);
    EXPECT_EQ(engine.state.max_health, 15);
    EXPECT_TRUE(out.str().empty());
}

TEST(Dealing, ShuffleDrawsOncePerPositionAfterTheFirstAndSwapsOnlyWhenKDiffers) {
    // Draws for i = 1, 2, 3: k = 1 (stays), k = 0 (swap 2 and 0), k = 3 (stays).
    ScriptedEngine table("", {1, 3, 7, 99});
    table.engine.deck = cards({{'C', 2}, {'C', 3}, {'C', 4}, {'C', 5}});
    table.engine.shuffle_deck();
    EXPECT_EQ(table.randoms_left(), 1u);
    EXPECT_EQ(face_list(table.engine.deck), "(C4)(C3)(C2)(C5)");
}

TEST(Dealing, RoomsTakeEncounterThenTreasureFromTheBackAndTheRestIsReversed) {
    ScriptedEngine table;
    table.engine.deck = cards({{'C', 2}, {'C', 3}, {'C', 4}, {'C', 5}, {'C', 6}, {'C', 7}});
    table.engine.deal_dungeon(2);
    ASSERT_EQ(table.engine.state.rooms.size(), 2u);
    EXPECT_EQ(table.engine.state.rooms[0].encounter.get_card(), "(C7)");
    EXPECT_EQ(table.engine.state.rooms[0].treasure.get_card(), "(C6)");
    EXPECT_EQ(table.engine.state.rooms[1].encounter.get_card(), "(C5)");
    EXPECT_EQ(table.engine.state.rooms[1].treasure.get_card(), "(C4)");
    EXPECT_EQ(face_list(table.engine.state.hand_deck), "(C3)(C2)");
    EXPECT_TRUE(table.engine.deck.empty());
}

TEST(Discard, WritesItsLineAndAppendsToTheBackOfTheHandDeck) {
    ScriptedEngine table;
    table.engine.state.hand_deck = {card('S', 2)};
    table.engine.discard_card(card('H', 5));
    table.engine.discard_card(card('C', 14));
    EXPECT_EQ(table.transcript(),
              lines({"(H5) is discarded to hand deck", "(C14) is discarded to hand deck"}));
    EXPECT_EQ(face_list(table.engine.state.hand_deck), "(S2)(H5)(C14)");
}

TEST(EndGameDeathTest, WritesYouDieAndExitsWithStatusZero) {
    auto die = [] {
        ListedAnswers none({});
        GameEngine engine(none, std::cerr, [] { return 0; });
        engine.end_game();
    };
    EXPECT_EXIT(die(), testing::ExitedWithCode(0), "^You die!\n$");
}

}  // namespace
