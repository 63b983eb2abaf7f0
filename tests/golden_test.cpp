// Whole games from the banner, compared byte for byte with transcripts that
// were checked by hand. Each is played in-process and by the real program.
#include <gtest/gtest.h>

#include "game/game.hpp"
#include "support/child_process.hpp"
#include "support/files.hpp"

namespace {

class Golden : public testing::TestWithParam<const char*> {
  protected:
    std::string answers() const { return golden_file(std::string(GetParam()) + ".answers"); }
    std::string transcript() const { return golden_file(std::string(GetParam()) + ".transcript"); }
};

TEST_P(Golden, InProcessGameMatchesTheTranscript) {
    std::istringstream in(answers());
    std::ostringstream out;
    play_fixed_dungeon(in, out);
    EXPECT_EQ(out.str(), transcript());
}

TEST_P(Golden, ProgramWritesTheTranscriptToStandardErrorOnly) {
    const ProgramRun run = run_program(MORVEK_BINARY, answers(), 20.0);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, transcript());
}

INSTANTIATE_TEST_SUITE_P(Games, Golden,
                         testing::Values("full_game", "death_in_fight", "input_ends_in_trade"));

}  // namespace
