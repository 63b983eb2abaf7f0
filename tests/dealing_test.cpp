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
    ASSERT_EQ(engine.state().rooms.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(engine.state().rooms[i].encounter.get_card(), rooms[i][0]);
        EXPECT_EQ(engine.state().rooms[i].treasure.get_card(), rooms[i][1]);
        EXPECT_FALSE(engine.state().rooms[i].visited);
    }
    EXPECT_EQ(face_list(engine.state().hand_deck),
              "(D14)(S4)(H12)(H3)(D12)(D10)(C13)(C11)(C10)(D1)(H7)(S9)(C8)(S13)(D9)(C9)(C5)"
              "(C7)(S3)(D3)(S12)(S2)(D2)(C14)(C6)(H5)(H4)(S5)(C4)(C1)");
    EXPECT_TRUE(engine.state().inventory.empty());
    EXPECT_EQ(engine.state().health, 15);
    EXPECT_EQ(engine.state().max_health, 15);
    EXPECT_EQ(engine.state().damage_bonus, 0);
    // The deal's 53 numbers are counted as drawn; the game waits before its
    // banner, with nothing under way yet.
    EXPECT_EQ(engine.random().drawn(), 53u);
    EXPECT_TRUE(engine.waiting().paused());
    EXPECT_TRUE(engine.steps().empty());
}

TEST(Dealing, ShuffleDrawsOncePerPositionAfterTheFirstAndSwapsOnlyWhenKDiffers) {
    // Draws for i = 1, 2, 3: k = 1 (stays), k = 0 (swap 2 and 0), k = 3 (stays).
    const std::vector<int> numbers{1, 3, 7, 99};
    RandomSource random = RandomSource::given(numbers);
    Cards deck = hand({{'C', 2}, {'C', 3}, {'C', 4}, {'C', 5}});
    shuffle_deck(deck, random);
    EXPECT_EQ(random.drawn(), 3u);
    EXPECT_EQ(random.left(), 1u);
    EXPECT_EQ(face_list(deck), "(C4)(C3)(C2)(C5)");
}

TEST(Dealing, RoomsTakeEncounterThenTreasureFromTheBackAndTheRestIsReversed) {
    // The master deck's first 28 cards, shuffled in place (each k drawn is i).
    std::vector<int> in_place;
    for (int i = 1; i < 28; ++i) {
        in_place.push_back(i);
    }
    const GameEngine dealt = GameEngine::dealt(Cards(CARDS.begin(), CARDS.begin() + 28),
                                               RandomSource::given(in_place), nullptr);
    const GameState& state = dealt.state();
    ASSERT_EQ(state.rooms.size(), 12u);
    for (std::size_t j = 0; j < 12; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(state.rooms[j].encounter, CARDS[27 - 2 * j]);
        EXPECT_EQ(state.rooms[j].treasure, CARDS[26 - 2 * j]);
    }
    EXPECT_EQ(face_list(state.hand_deck), "(C5)(C4)(C3)(C2)");
}

TEST(Discard, WritesItsLineAndAppendsToTheBackOfTheHandDeck) {
    ScriptedEngine table;
    table.start.hand_deck = {card('S', 2)};
    table.run([&] {
        table.engine.discard_card(card('H', 5));
        table.engine.discard_card(card('C', 14));
    });
    EXPECT_EQ(table.transcript(),
              lines({"(H5) is discarded to hand deck", "(C14) is discarded to hand deck"}));
    EXPECT_EQ(face_list(table.engine.state().hand_deck), "(S2)(H5)(C14)");
}

// Death ends the run, not the process: the run is over and says why. (The
// program's exit status at death is checked by the golden game that dies.)
TEST(EndGame, WritesYouDieAndEndsTheRunWithNothingLeftToAnswer) {
    const Room room{card('D', 7), card('S', 5), false};
    ScriptedEngine dying("1 1");
    dying.start.hand_deck = {card('H', 4)};
    const bool ended = dying.run([&] {
        dying.engine.handle_fight(room);
        dying.engine.end_game();
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(dying.ended(), RunEnd::Death);
    EXPECT_EQ(dying.transcript(), lines({"You die!"}));
    EXPECT_TRUE(dying.engine.waiting().over());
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
