#include <gtest/gtest.h>

#include "game/game.hpp"
#include "support/scripted_engine.hpp"

namespace {

TEST(Dealing, SeedTenDealsTheFixedDungeon) {
    const GameEngine engine = deal_game(DUNGEON_SEED);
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
    EXPECT_EQ(engine.state.damage_bonus, 0);
    // The deal's 53 numbers are counted as drawn; nothing is under way yet.
    EXPECT_EQ(engine.state.draws, 53u);
    EXPECT_FALSE(engine.waits_at_menu());
    EXPECT_FALSE(engine.over());
    EXPECT_TRUE(engine.steps().empty());
}

TEST(Dealing, ShuffleDrawsOncePerPositionAfterTheFirstAndSwapsOnlyWhenKDiffers) {
    // Draws for i = 1, 2, 3: k = 1 (stays), k = 0 (swap 2 and 0), k = 3 (stays).
    ScriptedEngine table("", {1, 3, 7, 99});
    table.engine.deck = hand({{'C', 2}, {'C', 3}, {'C', 4}, {'C', 5}});
    table.engine.shuffle_deck();
    EXPECT_EQ(table.randoms_left(), 1u);
    EXPECT_EQ(table.engine.state.draws, 3u);
    EXPECT_EQ(face_list(table.engine.deck), "(C4)(C3)(C2)(C5)");
}

TEST(Dealing, RoomsTakeEncounterThenTreasureFromTheBackAndTheRestIsReversed) {
    ScriptedEngine table;
    table.engine.deck = hand({{'C', 2}, {'C', 3}, {'C', 4}, {'C', 5}, {'C', 6}, {'C', 7}});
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
    table.run([&] {
        table.engine.discard_card(card('H', 5));
        table.engine.discard_card(card('C', 14));
    });
    EXPECT_EQ(table.transcript(),
              lines({"(H5) is discarded to hand deck", "(C14) is discarded to hand deck"}));
    EXPECT_EQ(face_list(table.engine.state.hand_deck), "(S2)(H5)(C14)");
}

// Death ends the run, not the process: the run is over and says why. (The
// program's exit status at death is checked by the golden game that dies.)
TEST(EndGame, WritesYouDieAndEndsTheRunWithNothingLeftToAnswer) {
    const Room room{card('D', 7), card('S', 5), false};
    ScriptedEngine dying("1 1");
    dying.engine.state.hand_deck = {card('H', 4)};
    const bool ended = dying.run([&] {
        dying.engine.handle_fight(room);
        dying.engine.end_game();
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(dying.ended(), RunEnd::Death);
    EXPECT_EQ(dying.transcript(), lines({"You die!"}));
    EXPECT_FALSE(dying.engine.waits_at_menu());
    EXPECT_TRUE(dying.engine.steps().empty());
    EXPECT_EQ(dying.input_left(), "1 1") << "nothing more is read";
    // An answer given anyway changes nothing and writes nothing.
    const GameEngine before = dying.engine;
    std::ostringstream out;
    dying.engine.give(Answer::typed(1), &out);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(dying.engine == before);
}

}  // namespace
