#include <gtest/gtest.h>

#include "game/game.hpp"
#include "support/scripted_engine.hpp"

namespace {

TEST(RoomLoop, FramesEveryRoomWithStatusHealthAndHoldings) {
    ScriptedEngine table;
    table.engine.state.rooms = {Room{card('H', 1), card('C', 2), false},
                                Room{card('C', 12), card('H', 8), false}};
    table.engine.state.hand_deck = {card('S', 2)};
    table.engine.state.health = 9;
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
    EXPECT_TRUE(table.engine.state.rooms[0].visited);
    EXPECT_TRUE(table.engine.state.rooms[1].visited);
}

TEST(RoomLoop, ReportsACardThatGoesMissing) {
    ScriptedEngine table;
    table.engine.state.rooms = {Room{card('S', 6), card('H', 8), false}};
    // A room whose treasure simply vanishes.
    walk_rooms(table.engine, [](GameEngine&, const Room&) {});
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

TEST(RoomLoop, ReportsACardThatAppearsTwice) {
    ScriptedEngine table;
    table.engine.state.rooms = {Room{card('S', 6), card('H', 8), false}};
    // A room whose treasure is both kept and put back.
    walk_rooms(table.engine, [](GameEngine& engine, const Room& room) {
        engine.state.inventory.push_back(room.treasure);
        engine.state.hand_deck.push_back(room.treasure);
    });
    EXPECT_EQ(table.transcript(), lines({
                                      "D: 2 I: 0 H: 0",
                                      "You enter the room and see Mercenary Warrior 6",
                                      "(S6) is discarded to hand deck",
                                      "D: 0 I: 1 H: 2",
                                      "2 3",
                                      "*** We Lost a Card Somewhere! ***",
                                      "Your health is at 15 of 15",
                                      "You are holding:",
                                      "  Health Potion (8)",
                                      "",
                                  }));
}

TEST(RoomLoop, NoRoomsWritesNothing) {
    ScriptedEngine table;
    walk_rooms(table.engine);
    EXPECT_EQ(table.transcript(), "");
}

}  // namespace
