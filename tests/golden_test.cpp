// Whole games from the banner, compared byte for byte with transcripts that
// were checked by hand. Each is played in-process and by the real program,
// from the answer script as it is and as a Windows editor saves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/lines.hpp"
#include "support/files.hpp"
#include "support/played_game.hpp"
#include "support/saved_scripts.hpp"

#ifdef MORVEK_BINARY
#include "support/child_process.hpp"
#endif

namespace {

class Golden : public testing::TestWithParam<std::tuple<std::string, ScriptForm>> {
  protected:
    std::string answers() const {
        const auto& [game, form] = GetParam();
        return saved_as(golden_file(game + ".answers"), form);
    }
    std::string transcript() const { return golden_file(std::get<0>(GetParam()) + ".transcript"); }
};

// The golden games are every answer script in tests/golden: there are some,
// the full game among them (the robustness tests and the benchmarks play it),
// and each has its transcript beside it.
TEST(GoldenGames, AreFoundEachWithItsTranscript) {
    const std::vector<std::string> games = golden_games();
    ASSERT_FALSE(games.empty()) << "no answer script in " << GOLDEN_DIR;
    EXPECT_NE(std::find(games.begin(), games.end(), "full_game"), games.end());
    for (const std::string& game : games) {
        EXPECT_NO_THROW(golden_file(game + ".transcript")) << game;
    }
}

// The last line a transcript ends with says why the run ended.
RunEnd ending_written(const std::string& transcript) {
    if (fixed_lines::ends_with_line(transcript, fixed_lines::kYouDie)) {
        return RunEnd::Death;
    }
    if (fixed_lines::ends_with_line(transcript, fixed_lines::kGoodbye)) {
        return RunEnd::EndOfInput;
    }
    return RunEnd::LastRoom;
}

TEST_P(Golden, InProcessGameMatchesTheTranscriptAndSaysWhyItEnded) {
    const PlayedGame played = play_in_process(answers());
    EXPECT_EQ(played.transcript, transcript());
    EXPECT_EQ(played.ended, ending_written(transcript()));
}

// The real program is started with fork and exec: on Windows, the .exe plays
// the same games under Wine, started from the Linux side (tests/wine_golden.sh).
#ifdef MORVEK_BINARY
TEST_P(Golden, ProgramWritesTheTranscriptToStandardErrorOnly) {
    const ProgramRun run = run_program(MORVEK_BINARY, answers(), 20.0);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, transcript());
}
#endif

TEST(SavedScripts, AWindowsEditorAddsTheMarkAndCrLfAndDropsTheLastLineEnd) {
    const std::string mark = "\xEF\xBB\xBF";
    EXPECT_EQ(saved_as("1\n2 1\n", ScriptForm::SavedOnWindows), mark + "1\r\n2 1");
    EXPECT_EQ(saved_as("1\n\n", ScriptForm::SavedOnWindows), mark + "1\r\n");
    EXPECT_EQ(saved_as("1\n", ScriptForm::AsWritten), "1\n");
}

// Test names such as full_game_SavedOnWindows.
std::string game_and_form(const testing::TestParamInfo<Golden::ParamType>& info) {
    const auto& [game, form] = info.param;
    return game + (form == ScriptForm::AsWritten ? "_AsWritten" : "_SavedOnWindows");
}

INSTANTIATE_TEST_SUITE_P(Games, Golden,
                         testing::Combine(testing::ValuesIn(golden_games()),
                                          testing::Values(ScriptForm::AsWritten,
                                                          ScriptForm::SavedOnWindows)),
                         game_and_form);

// Games of other dungeons the game's generator deals, each named
// deal_SEED_WHAT after the seed it is dealt from: the program plays only its
// own, but the page plays any, and checks what it shows against these.
class GoldenDealt : public testing::TestWithParam<std::string> {
  protected:
    std::string file(const std::string& extension) const {
        return read_file(std::string(GOLDEN_DEALT_DIR) + "/" + GetParam() + extension);
    }
    unsigned seed() const {
        return static_cast<unsigned>(std::stoul(GetParam().substr(std::string("deal_").size())));
    }
};

TEST_P(GoldenDealt, InProcessGameOfItsDealMatchesTheTranscript) {
    const std::string answers = file(".answers");
    const PlayedGame played = play_in_process(answers, seed());
    EXPECT_EQ(played.transcript, file(".transcript"));
    EXPECT_EQ(played.ended, ending_written(file(".transcript")));
    // The same answers in the fixed dungeon are another game.
    EXPECT_NE(play_in_process(answers).transcript, played.transcript);
}

INSTANTIATE_TEST_SUITE_P(Games, GoldenDealt, testing::ValuesIn(golden_games(GOLDEN_DEALT_DIR)));

}  // namespace
