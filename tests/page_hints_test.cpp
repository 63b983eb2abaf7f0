// The page's hints, from the explorer's table and a search of what it leaves
// out, against the explorer's own hints from the same answers.
#include <gtest/gtest.h>

#include <sstream>

#include "explore/hints.hpp"
#include "support/files.hpp"
#include "web/hints.hpp"

namespace {

// The answers of a game, one to a word.
std::vector<std::string> words_of(const std::string& answers) {
    std::istringstream in(answers);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// At every menu of the golden games in the last room, and where the answers
// end them. Before room 10 the next room's games are all looked up, none
// searched.
TEST(PageHints, EqualTheExplorersHintsAtEveryMenuOfTheGoldenGames) {
    constexpr std::size_t first_room = 12;
    OutlookTable whole;
    ASSERT_TRUE(whole.read(read_file(OUTLOOKS_FILE)));
    // The page's table keeps the high half of each fingerprint.
    const OutlookTable table = whole.cut_to_high_bits();
    ASSERT_TRUE(table.distinct());
    PageHints page(table);
    ExploreOptions one_thread;
    one_thread.threads = 1;
    std::size_t compared = 0;
    for (const std::string& game : golden_games()) {
        const std::vector<std::string> words = words_of(golden_file(game + ".answers"));
        std::string answers;
        for (std::size_t given = 0; given <= words.size(); ++given) {
            SCOPED_TRACE(game + " after \"" + answers + "\"");
            std::istringstream input(answers);
            const AnswersPlayed played = play_answers(fixed_dungeon(), input);
            const std::size_t room = played.taken_up.room + 1;
            if (played.ended == RunEnd::Stopped && room >= kTabledRooms && room < first_room) {
                // Searched on through two rooms: seconds at some menus, more
                // under the sanitizers; the browser test compares these.
                if (given < words.size()) {
                    answers += words[given] + " ";
                }
                continue;
            }
            const std::size_t searched_before = page.starts_searched();
            const std::vector<Outlook> hints = page.at_menu(answers);
            if (room < kTabledRooms) {
                // Every game at the start of the next room is in the table.
                EXPECT_EQ(page.starts_searched(), searched_before);
            }
            if (played.ended != RunEnd::Stopped) {
                EXPECT_TRUE(hints.empty());
            } else if (room >= first_room) {
                input = std::istringstream(answers);
                const Hints expected = hints_from(fixed_dungeon(), input, one_thread);
                ASSERT_EQ(hints.size(), expected.options.size());
                for (std::size_t option = 0; option < hints.size(); ++option) {
                    const OptionOutlook& e = expected.options[option];
                    EXPECT_EQ(hints[option].any_ending(), e.endings > 0);
                    EXPECT_EQ(hints[option].can_die, e.deaths > 0);
                    if (e.endings > 0) {
                        EXPECT_EQ(hints[option].best, e.best_health);
                        EXPECT_EQ(hints[option].worst, e.worst_health);
                    }
                }
                ++compared;
            }
            if (given < words.size()) {
                answers += words[given] + " ";
            }
        }
    }
    EXPECT_GE(compared, 3u);
}

TEST(PageHints, WriteDeathWhereEveryWayDiesOrSomeWayDoes) {
    EXPECT_EQ(to_json({{15, 12, false}, {15, 3, true}, {Outlook::kNoEnding, INT_MAX, true}}),
              R"([{"best":15,"worst":12},{"best":15,"worst":"death"},)"
              R"({"best":"death","worst":"death"}])");
    EXPECT_EQ(to_json({}), "[]");
}

}  // namespace
