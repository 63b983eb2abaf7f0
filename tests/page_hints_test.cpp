// The page's hints, proven by the hint search, against the explorer's hints
// counted from the same answers by exploring every way on.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <utility>

#include "lookahead/hints.hpp"
#include "lookahead/taken_up.hpp"
#include "support/files.hpp"
#include "web/page_game.hpp"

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

// The explorer's hints at every menu of the golden games, as `morvek-explore
// --from --count` printed them: for each game and count of answers given,
// "== GAME COUNT", then its lines.
std::map<std::pair<std::string, std::size_t>, std::string> explorers_hints() {
    std::map<std::pair<std::string, std::size_t>, std::string> hints;
    std::istringstream file(read_file(GOLDEN_HINTS_FILE));
    std::string* at = nullptr;
    for (std::string line; std::getline(file, line);) {
        std::istringstream heading(line);
        std::string mark;
        std::string game;
        std::size_t count = 0;
        if (heading >> mark >> game >> count && mark == "==") {
            at = &hints[{game, count}];
        } else if (at != nullptr) {
            *at += line + "\n";
        }
    }
    return hints;
}

std::string health_words(const Proven& proven) {
    return proven.exact() ? (proven.low == kDeath ? "death" : std::to_string(proven.low))
                          : "not proven";
}

// What the page shows of an option, in the explorer's words.
std::string as_explorer_says(const OptionHint& hint) {
    return "best " + health_words(hint.best) + ", worst " + health_words(hint.worst);
}

// The page's hints, in the memory they take there.
constexpr std::size_t kPageMemory = std::size_t{64} << 20;

// At every menu of the golden games, and where the answers end them: proven,
// and equal to what the explorer counted (each option's best and worst,
// "death" where some way dies).
TEST(PageHints, EqualTheExplorersHintsAtEveryMenuOfTheGoldenGames) {
    const auto explorer = explorers_hints();
    Hints page(deal_game(), kPageMemory);
    std::size_t compared = 0;
    std::size_t menus = 0;  // met along the games, and where they end
    for (const std::string& game : golden_games()) {
        const std::vector<std::string> words = words_of(golden_file(game + ".answers"));
        std::string answers;
        for (std::size_t given = 0; given <= words.size(); ++given, ++menus) {
            SCOPED_TRACE(game + " after \"" + answers + "\"");
            const std::vector<OptionHint> hints = page.at_menu(answers);
            if (const auto said = explorer.find({game, given}); said != explorer.end()) {
                std::istringstream lines(said->second);
                std::string line;
                std::getline(lines, line);
                if (line.starts_with("over: ")) {
                    EXPECT_TRUE(hints.empty());
                }
                for (std::size_t option = 1; option <= hints.size(); ++option) {
                    ASSERT_TRUE(std::getline(lines, line));
                    EXPECT_TRUE(line.starts_with("option " + std::to_string(option) + ": " +
                                                 as_explorer_says(hints[option - 1]) + ", "))
                        << line;
                }
                EXPECT_FALSE(std::getline(lines, line)) << line;
                ++compared;
            }
            if (given < words.size()) {
                answers += words[given] + " ";
            }
        }
    }
    EXPECT_EQ(compared, explorer.size());
    EXPECT_EQ(compared, menus);
}

// The page's game, kept between answers, asks the same hints of its copy.
TEST(PageHints, AtTheGameThePageKeepsAsAtItsAnswers) {
    Hints page(deal_game(), kPageMemory);
    PageGame game;
    const std::vector<std::string> words = words_of(golden_file("full_game.answers"));
    std::string answers;
    for (std::size_t given = 0; given < 6; ++given) {
        EXPECT_EQ(page.at_menu(game.game()), page.at_menu(answers)) << answers;
        game.give_line(words[given]);
        answers += words[given] + " ";
    }
}

TEST(PageHints, WriteDeathWhereEveryWayDiesOrSomeWayDoesAndRangesNotProven) {
    EXPECT_EQ(to_json({{{15, 15}, {12, 12}},
                       {{15, 15}, {kDeath, kDeath}},
                       {{kDeath, kDeath}, {kDeath, kDeath}},
                       {{15, 17}, {kDeath, 9}}}),
              R"([{"best":15,"worst":12},{"best":15,"worst":"death"},)"
              R"({"best":"death","worst":"death"},{"best":[15,17],"worst":["death",9]}])");
    EXPECT_EQ(to_json(std::vector<OptionHint>{}), "[]");
}

}  // namespace
