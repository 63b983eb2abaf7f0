/*
 * Plays runs of the room loop and compares their transcripts character by character. The first
 * test takes short card layouts from `loop_cases()` and runs them on a `ScriptedEngine` whose
 * walking step is replaced by `walk_and_tamper`, which applies the fault planted through
 * `tamper()` and then hands over to the real `walk_room`. The fault has to be planted before a run
 * and cleared after it, as the slot outlives the engine. The second test uses no faults: it drives
 * the golden game from outside, answering menus with `give` and leaving pauses with `go_on`.
 */
#include <gtest/gtest.h>

#include "engine/lines.hpp"
#include "game/game.hpp"
#include "promises/promises.hpp"
#include "support/files.hpp"
#include "support/scripted_engine.hpp"

namespace {

// A fault planted in the room loop: done to the state as a room is left,
// before its encounter card is discarded.
using Tamper = void (*)(GameState&);

// Holds the fault for the current thread, null when none is planted. `walk_and_tamper` receives
// just the engine, the state and the step, so the test passes it the fault through this slot. The
// returned reference lets the caller assign to it.
Tamper& tamper() {
    thread_local Tamper planted = nullptr;
    return planted;
}

// The fault goes in ahead of `walk_room`, in the Leave phase: by then the treasure has been
// settled, but the encounter card's discard and the card count are still to come, so the count
// sees the damage. In other phases the step runs untouched.
void walk_and_tamper(GameEngine& engine, GameState& state, step::WalkRoom& walk) {
    if (walk.phase == step::WalkRoom::Phase::Leave && tamper() != nullptr) {
        tamper()(state);
    }
    walk_room(engine, state, walk);
}

// The treasure taken into the inventory vanishes.
void lose_the_treasure(GameState& state) {
    // Needs a room that has just put its treasure in the inventory, as there must be a last card
    // to remove. With (S2), (H1) and (C2) in play, the count falls from 3 to 2, hence the expected
    // "3 2".
    state.inventory.pop_back();
}

// The treasure taken into the inventory is put back in the hand deck as well.
void keep_and_return_the_treasure(GameState& state) {
    // The inventory keeps its card, so (C2) is counted in both places: 0 in the deck, 1 held and 3
    // in the hand deck make 4, hence the expected "3 4".
    state.hand_deck.push_back(state.inventory.back());
}

// One run of the loop: the rooms in walking order, the health at the start, the fault to plant
// (null for an honest run) and the transcript expected once the banner has been shown.
struct LoopCase {
    const char* name;
    std::vector<Room> rooms;
    int health;
    Tamper fault;
    std::string after_banner;
};

std::vector<LoopCase> loop_cases() {
    // Its treasure goes into the inventory, which gives both faults a card to work on.
    const Room empty_with_potion{card('H', 1), card('C', 2), false};
    // Every case starts with (S2) alone in the hand deck.
    return {
        {"every room is framed by status, health and holdings",
         {empty_with_potion, Room{card('C', 12), card('H', 8), false}},
         9,
         nullptr,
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
         nullptr,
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
         {empty_with_potion},
         15,
         lose_the_treasure,
         lines({"D: 2 I: 0 H: 1", "You enter the room and see Empty Room 1",
                "The room was empty! You snag the treasure", "You find... Magic Potion (2)",
                "(C2) added to inventory", "(H1) is discarded to hand deck", "D: 0 I: 0 H: 2",
                "3 2", "*** We Lost a Card Somewhere! ***", "Your health is at 15 of 15",
                "You are holding:", "  Nothing", ""})},
        {"a card that appears twice is reported",
         {empty_with_potion},
         15,
         keep_and_return_the_treasure,
         lines({"D: 2 I: 0 H: 1", "You enter the room and see Empty Room 1",
                "The room was empty! You snag the treasure", "You find... Magic Potion (2)",
                "(C2) added to inventory", "(H1) is discarded to hand deck", "D: 0 I: 1 H: 3",
                "3 4", "*** We Lost a Card Somewhere! ***", "Your health is at 15 of 15",
                "You are holding:", "  Magic Potion (2)", ""})},
        {"no rooms: the banner alone", {}, 15, nullptr, ""},
    };
}

TEST(RoomLoop, WalksEveryRoomInOrderAfterTheBanner) {
    // Just the walking step is swapped; the attack-or-barter and adventurer steps are the real
    // ones from `ROOM_LOOP`.
    const RoomLoop tampering{nullptr, walk_and_tamper, ROOM_LOOP.attack_or_barter,
                             ROOM_LOOP.answer_adventurer};
    const std::string banner =
        lines({fixed_lines::kBannerRule, fixed_lines::kBannerTitle, fixed_lines::kBannerRule});
    for (const auto& c : loop_cases()) {
        SCOPED_TRACE(c.name);
        ScriptedEngine t("", {}, tampering);
        for (const Room& room : c.rooms) {
            t.start.rooms.push_back(room);
        }
        // This one card is the 1 in the opening "H: 1", and it belongs to the total the card count
        // is checked against.
        t.start.hand_deck = {card('S', 2)};
        t.start.health = c.health;
        // Planted before the run and cleared right after it, so that a fault cannot carry over
        // into the next case.
        tamper() = c.fault;
        EXPECT_FALSE(t.run([&] { begin_game(t.engine); }));
        tamper() = nullptr;
        EXPECT_EQ(t.ended(), RunEnd::LastRoom);
        EXPECT_EQ(t.transcript(), banner + c.after_banner);
        for (std::size_t i = 0; i < c.rooms.size(); ++i) {
            EXPECT_TRUE(t.engine.state().rooms.visited(i)) << i;
        }
        // The room loop's step stays, to say the run ended in the last room.
        EXPECT_EQ(t.engine.room(),
                  c.rooms.empty() ? std::nullopt : std::optional<std::size_t>(c.rooms.size() - 1));
    }
}

// The full golden game: it pauses before its banner and at the end of every
// room but the last, where the room loop's step says which room it has left,
// the promises hold, and the rooms are marked entered one by one; going on
// from each pause plays the same game. The last room's end is the run's.
TEST(RoomLoop, PausesBeforeTheBannerAndBetweenRooms) {
    std::istringstream in(golden_file("full_game.answers"));
    TerminalAnswers answers(in);
    GameEngine game = deal_game();
    std::ostringstream out;
    // The game stands still before its banner, with no room left yet; the first `go_on` writes the
    // banner and plays up to the next stop.
    ASSERT_TRUE(game.waiting().paused());
    EXPECT_EQ(game.room(), std::nullopt);
    game.go_on(&out);
    // Counts the pauses so far, which is also the index of the room just left, until it is raised
    // at the end of the pause branch. At the first pause it is 0, and room 0 alone may be marked
    // visited.
    std::size_t rooms_left = 0;
    while (!game.waiting().over()) {
        if (game.waiting().paused()) {
            ASSERT_EQ(game.room(), rooms_left);
            EXPECT_EQ(broken_at_room_end(game, rooms_left), "");
            for (std::size_t i = 0; i < game.state().rooms.size(); ++i) {
                EXPECT_EQ(game.state().rooms.visited(i), i <= rooms_left) << i;
            }
            ++rooms_left;
            game.go_on(&out);
        } else {
            // A game neither over nor paused has to be waiting at a menu. The assertion leaves the
            // test otherwise, before an answer is used up in the wrong place.
            ASSERT_TRUE(game.waiting().at_menu());
            game.give(answers.next(), &out);
        }
    }
    // Twelve rooms give eleven pauses, after rooms 0 to 10. Room 11 ends the run instead of
    // pausing, so its promises are checked here, outside the loop.
    EXPECT_EQ(rooms_left, 11u);
    EXPECT_EQ(game.waiting().ended(), RunEnd::LastRoom);
    EXPECT_EQ(broken_at_room_end(game, 11), "");
    EXPECT_EQ(out.str(), golden_file("full_game.transcript"));
}

}  // namespace
