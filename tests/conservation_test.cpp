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
        GameEngine engine = deal_game(seed, typed, out, end_run_by_throwing);
        const RunEnd ended = play_game(engine);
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

}  // namespace
