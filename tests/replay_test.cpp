// The game replayed for the page, natively (the suite runs it under the
// sanitizers too): the golden games, the game stopped after every line of
// their answers, and what a line that is no number does.
#include "web/replay.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/lines.hpp"
#include "support/files.hpp"
#include "support/played_game.hpp"

namespace {

const std::string kGoodbye = std::string(fixed_lines::kGoodbye) + '\n';

std::vector<std::string> answer_lines(const std::string& answers) {
    std::vector<std::string> lines;
    std::istringstream in(answers);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += lines[i] + '\n';
    }
    return text;
}

std::string menu_lines(const WaitingMenu& menu) {
    std::string text = menu.header + ' ' + menu.question + "\n\n";
    for (std::size_t i = 0; i < menu.options.size(); ++i) {
        text += std::to_string(i + 1) + ' ' + menu.options[i] + '\n';
    }
    return text;
}

// A line is read where a menu ends: after a whole line "k Option".
bool ends_with_option(const std::string& piece) {
    if (!piece.ends_with('\n')) {
        return false;
    }
    const std::size_t start = piece.rfind('\n', piece.size() - 2) + 1;
    const std::size_t digits = piece.find_first_not_of("0123456789", start);
    return digits > start && piece[digits] == ' ';
}

class GoldenReplay : public testing::TestWithParam<std::string> {
  protected:
    std::string answers() const { return golden_file(GetParam() + ".answers"); }
    std::string transcript() const { return golden_file(GetParam() + ".transcript"); }
};

// The program's transcript, less the goodbye it writes where its input ends:
// the replay waits at the menu there instead.
TEST_P(GoldenReplay, GivesTheProgramsTranscriptAndWaitsWhereTheAnswersEnd) {
    std::string expected = transcript();
    // The program said goodbye where its input ended; the replay stops there.
    const RunEnd program_ended = play_in_process(answers()).ended;
    const bool waits = program_ended == RunEnd::EndOfInput;
    ASSERT_EQ(expected.ends_with(kGoodbye), waits);
    if (waits) {
        expected.resize(expected.size() - kGoodbye.size());
    }
    const Replay replay = replay_answers(answers());
    EXPECT_EQ(transcript_of(replay), expected);
    EXPECT_EQ(replay.ended, waits ? RunEnd::Stopped : program_ended);
    EXPECT_EQ(replay.over(), !waits);
    if (waits) {
        EXPECT_TRUE(expected.ends_with(menu_lines(replay.menu)));
    }
}

TEST_P(GoldenReplay, StopsAtAMenuAfterEveryLineOfAnswers) {
    const std::vector<std::string> lines = answer_lines(answers());
    const std::string whole = transcript();
    std::string before;
    std::vector<std::string> pieces_before;
    for (std::size_t count = 0; count <= lines.size(); ++count) {
        const Replay replay = replay_answers(joined(lines, count));
        const std::string text = transcript_of(replay);
        ASSERT_TRUE(whole.starts_with(text)) << count << " lines";
        ASSERT_TRUE(text.starts_with(before)) << count << " lines";
        // A line more changes no piece but the last: the page keeps the others.
        ASSERT_GE(replay.pieces.size(), pieces_before.size()) << count << " lines";
        for (std::size_t i = 0; i + 1 < pieces_before.size(); ++i) {
            ASSERT_EQ(replay.pieces[i], pieces_before[i]) << count << " lines, piece " << i;
        }
        pieces_before = replay.pieces;
        if (!replay.over()) {
            ASSERT_FALSE(replay.menu.options.empty()) << count << " lines";
            EXPECT_TRUE(text.ends_with(menu_lines(replay.menu))) << count << " lines";
            EXPECT_EQ(replay.pieces.size(), count + 1) << "a piece for each line read";
            for (std::size_t i = 0; i + 1 < replay.pieces.size(); ++i) {
                EXPECT_TRUE(ends_with_option(replay.pieces[i])) << "line " << i + 1;
            }
        }
        before = text;
    }
}

// Test names such as full_game.
INSTANTIATE_TEST_SUITE_P(Games, GoldenReplay, testing::ValuesIn(golden_games()),
                         [](const testing::TestParamInfo<std::string>& game) {
                             return game.param;
                         });

TEST(Replay, LinesThatAreNoNumberAnswerAsOnTheTerminal) {
    const std::string first = transcript_of(replay_answers(""));
    const std::string menu = first.substr(first.rfind("15hp> What will you do?"));
    const std::string junk = "Please enter a number.\n";
    const struct {
        const char* answers;
        std::string transcript;
    } cases[] = {
        {"abc", first + junk + menu},
        {"abc 1\n", first + junk + menu},
        {"99999999999 1", first + junk + menu},
        {"0", first + menu},
        {"abc\n0\n", first + junk + menu + menu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(transcript_of(replay_answers(c.answers)), c.transcript) << c.answers;
    }
}

TEST(Replay, JsonCarriesPiecesStateAndMenu) {
    EXPECT_EQ(to_json(Replay{
                  {"a\"b\\c\n", std::string("\x01", 1)}, {"15hp>", "Q?", {"X"}}, RunEnd::Stopped}),
              R"({"pieces":["a\"b\\c\n","\u0001"],"from":0,"skipped":0,"over":false,)"
              R"("menu":{"header":"15hp>","question":"Q?","options":["X"]}})");
    EXPECT_EQ(to_json(Replay{{"end\n"}, {}, RunEnd::LastRoom}),
              R"({"pieces":["end\n"],"from":0,"skipped":0,"over":true,"menu":null})");
}

// The pieces from the one asked for, and the bytes of those left out; the
// last piece is always sent.
TEST(Replay, JsonSendsThePiecesFromTheOneAskedFor) {
    const Replay replay{{"ab\n", "cde\n", "f\n"}, {}, RunEnd::LastRoom};
    const struct {
        std::size_t from;
        const char* start;
    } cases[] = {
        {0, R"({"pieces":["ab\n","cde\n","f\n"],"from":0,"skipped":0,)"},
        {1, R"({"pieces":["cde\n","f\n"],"from":1,"skipped":3,)"},
        {2, R"({"pieces":["f\n"],"from":2,"skipped":7,)"},
        {3, R"({"pieces":["f\n"],"from":2,"skipped":7,)"},
        {1000, R"({"pieces":["f\n"],"from":2,"skipped":7,)"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(to_json(replay, c.from).starts_with(c.start))
            << c.from << ": " << to_json(replay, c.from);
    }
}

}  // namespace
