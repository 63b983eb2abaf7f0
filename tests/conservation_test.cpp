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
        // As play_game plays, but pausing at every room's end, where the
        // promises are checked on the game's values too.
        engine.pause_between_rooms();
        engine.begin(&out);
        std::size_t rooms_left = 0;
        while (engine.between_rooms() || engine.waits_at_menu()) {
            if (engine.between_rooms()) {
                EXPECT_EQ(broken_at_room_end(engine, rooms_left++), "");
                engine.run(&out);
            } else {
                engine.give(typed.next(), &out);
            }
        }
        ASSERT_TRUE(engine.over());
        const RunEnd ended = *engine.ended();
        const std::string transcript = out.str();
        EXPECT_EQ(broken_promise(transcript), "");
        EXPECT_NE(transcript.find("|\n------------------------------\nD: 24 I: 0 H: 30\n"),
                  std::string::npos)
            << transcript.substr(0, 100);
        if (ended == RunEnd::LastRoom) {
            // The whole deck is where it should be, each card once.
            std::vector<Card> all(engine.state.inventory.begin(), engine.state.inventory.end());
            all.insert(all.end(), engine.state.hand_deck.begin(), engine.state.hand_deck.end());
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

// A game paused where room 1 has just been left, as the room loop leaves it:
// its encounter card discarded, its treasure held.
GameEngine paused_after_the_first_room(std::uint8_t cards_when_entered) {
    GameEngine game = deal_game();
    const Room first = game.state.rooms[0];
    game.state.rooms.visit(0);
    game.state.hand_deck.push_back(first.encounter);
    game.state.inventory.push_back(first.treasure);
    game.push_step(step::WalkRoom{0, cards_when_entered, step::WalkRoom::Phase::Left});
    return game;
}

TEST(Promises, GamesThatBreakOneAtARoomsEndAreNamed) {
    struct Case {
        const char* name;
        std::uint8_t cards_when_entered;
        void (*change)(GameEngine&);
        std::string broken;
    };
    const Case cases[] = {
        {"none", 54, [](GameEngine&) {}, ""},
        {"a held card lost", 54, [](GameEngine& g) { g.state.inventory.pop_back(); },
         "a card was lost"},
        {"a card of the hand deck held as well, in place of the treasure", 54,
         [](GameEngine& g) {
             g.state.inventory.clear();
             g.state.inventory.push_back(g.state.hand_deck.front());
         },
         "a card is held twice: (D14)"},
        {"a card short, as when the room was entered", 53,
         [](GameEngine& g) { g.state.hand_deck.pop_back(); },
         "the cards do not add up to 54: D: 22 I: 1 H: 30"},
        {"no room's step", 54, [](GameEngine& g) { g.pop_step(); },
         "the game is not at a room's end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameEngine game = paused_after_the_first_room(c.cards_when_entered);
        c.change(game);
        EXPECT_EQ(broken_at_room_end(game, 0), c.broken);
    }
}

}  // namespace
