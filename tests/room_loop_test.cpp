#include <gtest/gtest.h>

#include "game/game.hpp"
#include "support/scripted_engine.hpp"

namespace {

struct LoopCase {
    const char* name;
    std::vector<Room> rooms;
    int health;
    RoomSettler settle;
    std::string transcript;
};

// A room whose treasure simply vanishes.
void lose_the_treasure(GameEngine&, const Room&) {}

// A room whose treasure is both kept and put back.
void keep_and_return_the_treasure(GameEngine& engine, const Room& room) {
    engine.state.inventory.push_back(room.treasure);
    engine.state.hand_deck.push_back(room.treasure);
}

std::vector<LoopCase> loop_cases() {
    // Every case starts with (S2) alone in the hand deck.
    return {
        {"every room is framed by status, health and holdings",
         {Room{card('H', 1), card('C', 2), false}, Room{card('C', 12), card('H', 8), false}},
         9,
         settle_room,
         lines({"D: 4 I: 0 H: 1",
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
                ""})},
        {"the maximum raised by the Genie of Life shows after every room",
         {Room{card('S', 1), card('H', 13), false}, Room{card('D', 1), card('S', 3), false}},
         9,
         settle_room,
         lines({"D: 4 I: 0 H: 1",
                "You enter the room and see Empty Room 1",
                "The room was empty! You snag the treasure",
                "You find... Genie of Life (13)",
                "The Genie raises your maximum health!",
                "(H13) is discarded to hand deck",
                "(S1) is discarded to hand deck",
                "D: 2 I: 0 H: 3",
                "Your health is at 9 of 17",
                "You are holding:",
                "  Nothing",
                "",
                "D: 2 I: 0 H: 3",
                "You enter the room and see Empty Room 1",
                "The room was empty! You snag the treasure",
                "You find... Strength Potion (3)",
                "(S3) added to inventory",
                "(D1) is discarded to hand deck",
                "D: 0 I: 1 H: 4",
                "Your health is at 9 of 17",
                "You are holding:",
                "  Strength Potion (3)",
                ""})},
        {"a card that goes missing is reported",
         {Room{card('S', 6), card('H', 8), false}},
         15,
         lose_the_treasure,
         lines({"D: 2 I: 0 H: 1", "You enter the room and see Mercenary Warrior 6",
                "(S6) is discarded to hand deck", "D: 0 I: 0 H: 2", "3 2",
                "*** We Lost a Card Somewhere! ***", "Your health is at 15 of 15",
                "You are holding:", "  Nothing", ""})},
        {"a card that appears twice is reported",
         {Room{card('S', 6), card('H', 8), false}},
         15,
         keep_and_return_the_treasure,
         lines({"D: 2 I: 0 H: 1", "You enter the room and see Mercenary Warrior 6",
                "(S6) is discarded to hand deck", "D: 0 I: 1 H: 3", "3 4",
                "*** We Lost a Card Somewhere! ***", "Your health is at 15 of 15",
                "You are holding:", "  Health Potion (8)", ""})},
        {"no rooms write nothing", {}, 15, settle_room, ""},
    };
}

TEST(RoomLoop, WalksEveryRoomInOrder) {
    for (const auto& c : loop_cases()) {
        SCOPED_TRACE(c.name);
        ScriptedEngine table;
        table.engine.state.rooms = c.rooms;
        table.engine.state.hand_deck = {card('S', 2)};
        table.engine.state.health = c.health;
        walk_rooms(table.engine, c.settle);
        EXPECT_EQ(table.transcript(), c.transcript);
        for (const Room& room : table.engine.state.rooms) {
            EXPECT_TRUE(room.visited) << room.encounter.get_card();
        }
    }
}

}  // namespace
