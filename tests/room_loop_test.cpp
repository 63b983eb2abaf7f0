#include <gtest/gtest.h>

#include "game/game.hpp"
#include "support/scripted_engine.hpp"

namespace {

class RoomLoop : public testing::Test {
  protected:
    void TearDown() override { DUNGEON_SIZE = 12; }
};

TEST_F(RoomLoop, FramesEveryRoomWithStatusHealthAndHoldings) {
    ScriptedEngine table;
    table.engine.rooms = {Room{card('H', 1), card('C', 2), false},
                          Room{card('C', 12), card('H', 8), false}};
    table.engine.hand_deck = {card('S', 2)};
    table.engine.health = 9;
    DUNGEON_SIZE = 2;
    walk_rooms(table.engine);
    EXPECT_EQ(table.transcript(), lines({
                                      "D: 4 I: 0 H: 1",
                                      "You enter the room and see Empty Room 1",
                                      "The room was empty! You snag the treasure",
                                      "You find... Magic Potion (2)",
                                      "(C2) added to inventory",
                                      "(H1) is discarded to hand deck",
                                      "D: 2 I: 1 H: 2",
                                      "Your health is at 9 of 15",
                                      "You are holding:",
                                      "  Magic Potion (2)",
                                      "",
                                      "D: 2 I: 1 H: 2",
                                      "You enter the room and see Black Magic Sorceress 12",
                                      "The priestess steals your stuff. Damn",
                                      "(H8) is discarded to hand deck",
                                      "(C12) is discarded to hand deck",
                                      "D: 0 I: 1 H: 4",
                                      "Your health is at 9 of 15",
                                      "You are holding:",
                                      "  Magic Potion (2)",
                                      "",
                                  }));
    EXPECT_TRUE(table.engine.rooms[0].visited);
    EXPECT_TRUE(table.engine.rooms[1].visited);
}

TEST_F(RoomLoop, ReportsACardThatGoesMissing) {
    ScriptedEngine table;
    table.engine.rooms = {Room{card('S', 6), card('H', 8), false}};
    DUNGEON_SIZE = 1;
    // A room whose treasure simply vanishes.
    walk_rooms(table.engine, [](GameEngine&, Room&) {});
    EXPECT_EQ(table.transcript(), lines({
                                      "D: 2 I: 0 H: 0",
                                      "You enter the room and see Mercenary Warrior 6",
                                      "(S6) is discarded to hand deck",
                                      "D: 0 I: 0 H: 1",
                                      "2 1",
                                      "*** We Lost a Card Somewhere! ***",
                                      "Your health is at 15 of 15",
                                      "You are holding:",
                                      "  Nothing",
                                      "",
                                  }));
}

TEST_F(RoomLoop, NoRoomsMeansTheBannerIsTheWholeGame) {
    DUNGEON_SIZE = 0;
    std::istringstream in;
    std::ostringstream out;
    EXPECT_EQ(run_game(in, out, [] { throw RunEnded{}; }), 0);
    EXPECT_EQ(out.str(), lines({"------------------------------", "| WELCOME TO MORVEKS DUNGEON |",
                                "------------------------------"}));
}

}  // namespace
