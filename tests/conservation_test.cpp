// No card is ever lost: random dungeons (every kind of room, genies and Morvek
// included) played with random answers keep all 54 cards after every room.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "game/game.hpp"
#include "promises/promises.hpp"
#include "support/scripted_engine.hpp"

namespace {

std::string random_answers(std::mt19937& generator) {
    static const char* const kTokens[] = {"1", "1", "1", "2", "2", "3", "4", "5", "0", "-1", "9"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kTokens) - 1);
    std::string answers;
    for (int i = 0; i < 300; ++i) {
        answers += kTokens[pick(generator)];
        answers += (i % 7 == 6) ? '\n' : ' ';
    }
    return answers;
}

TEST(CardConservation, RandomDungeonsAndAnswersNeverLoseACard) {
    std::set<std::string> reached;  // which kinds of treasure the runs reached
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 generator(seed);
        std::istringstream in(random_answers(generator));
        TerminalAnswers typed(in);
        std::ostringstream out;
        GameEngine engine = deal_game(seed);
        // As play_game plays, but stopping at every room's end, where the
        // promises are checked on the game's values too.
        engine.go_on(&out);  // the banner and the first room
        std::size_t rooms_left = 0;
        while (!engine.waiting().over()) {
            if (engine.waiting().paused()) {
                EXPECT_EQ(broken_at_room_end(engine, rooms_left++), "");
                engine.go_on(&out);
            } else {
                engine.give(typed.next(), &out);
            }
        }
        const RunEnd ended = engine.waiting().end;
        const std::string transcript = out.str();
        EXPECT_EQ(broken_promise(transcript), "");
        EXPECT_NE(transcript.find("|\n------------------------------\nD: 24 I: 0 H: 30\n"),
                  std::string::npos)
            << transcript.substr(0, 100);
        if (ended == RunEnd::LastRoom) {
            // The last room's end is the run's: the whole deck is where it
            // should be, each card once.
            EXPECT_EQ(broken_at_room_end(engine, rooms_left++), "");
            const GameState& state = engine.state();
            std::vector<Card> all(state.inventory.begin(), state.inventory.end());
            all.insert(all.end(), state.hand_deck.begin(), state.hand_deck.end());
            ASSERT_EQ(all.size(), 54u);
            EXPECT_EQ(rooms_left, 12u);
            for (const auto& c : CARDS) {
                EXPECT_EQ(std::count(all.begin(), all.end(), c), 1) << c.get_card();
            }
        }
        for (const char* kind : {"Genie of Luck", "Morvek is here", "You find... Morvek",
                                 "Finalizing", "You use", "heals you"}) {
            if (transcript.find(kind) != std::string::npos) {
                reached.insert(kind);
            }
        }
    }
    // The runs must actually reach the rare treasures for this to prove anything.
    EXPECT_EQ(reached.size(), 6u);
}

TEST(Promises, TranscriptsThatBreakOneAreNamed) {
    struct Case {
        const char* transcript;
        const char* broken;
    };
    const Case cases[] = {
        {"", "the transcript must end with a whole line"},
        {"D: 24 I: 0 H: 30", "the transcript must end with a whole line"},
        {"D: 24 I: 0 H: 30\n", ""},
        {"D: 24 I: 0 H: 29\n", "the cards do not add up to 54: D: 24 I: 0 H: 29"},
        {"D: 24 I: 0 H: 30\nLet the battle begin!\nD: 22 I: 1 H: 30\nYou die!\n",
         "the cards do not add up to 54: D: 22 I: 1 H: 30"},
        {"D: 22 I: 1 H: 31\nD: 22 I: 1 H: 32\n", "the cards do not add up to 54: D: 22 I: 1 H: 32"},
        // Only a line that starts with it is a status line.
        {"You see D: 1 I: 2 H: 3\nxD: 1\n", ""},
        {"D: 24 I: 0 H: 30\n*** We Lost a Card Somewhere! ***\n", "a card was lost"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(broken_promise(c.transcript), c.broken) << c.transcript;
    }
}

// The fixed dungeon's state where room 1 has just been left, as the room loop
// leaves it: its encounter card discarded, its treasure held.
GameState after_the_first_room() {
    GameState state = deal_game().state();
    const Room first = state.rooms[0];
    state.rooms.visit(0);
    state.hand_deck.push_back(first.encounter);
    state.inventory.push_back(first.treasure);
    return state;
}

TEST(Promises, GamesThatBreakOneAtARoomsEndAreNamed) {
    struct Case {
        const char* name;
        std::uint8_t cards_when_entered;
        void (*change)(GameState&);
        bool room_step;
        std::string broken;
    };
    const Case cases[] = {
        {"none", 54, [](GameState&) {}, true, ""},
        {"a held card lost", 54, [](GameState& s) { s.inventory.pop_back(); }, true,
         "a card was lost"},
        {"a card of the hand deck held as well, in place of the treasure", 54,
         [](GameState& s) {
             s.inventory.clear();
             s.inventory.push_back(s.hand_deck.front());
         },
         true, "a card is held twice: (D14)"},
        {"a card short, as when the room was entered", 53,
         [](GameState& s) { s.hand_deck.pop_back(); }, true,
         "the cards do not add up to 54: D: 22 I: 1 H: 30"},
        {"no room's step", 54, [](GameState&) {}, false, "the game is not at a room's end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state = after_the_first_room();
        c.change(state);
        GameEngine game(state, RandomSource::seeded(DUNGEON_SEED, 53), &ROOM_LOOP);
        if (c.room_step) {
            game.push_step(step::WalkRoom{0, c.cards_when_entered, step::WalkRoom::Phase::Left});
        }
        EXPECT_EQ(broken_at_room_end(game, 0), c.broken);
    }
}

}  // namespace
