// The real program against whatever a player or a script may type: it always
// ends, with status 0, writing whole lines to standard error only.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <random>
#include <regex>

#include "engine/lines.hpp"
#include "support/child_process.hpp"
#include "support/files.hpp"

namespace {

std::string golden_answers() {
    return golden_file("full_game.answers");
}

// Mostly plausible answers, salted with everything a careless script might send.
std::string random_script(std::mt19937& generator) {
    static const std::string kOdd[] = {
        "abc",        "-",           "+",
        "+3",         "-1",          "-7",
        "2147483647", "-2147483648", "99999999999999999999",
        "1x",         "\r\n",        std::string(1, '\0'),
        "\t",         "0",
    };
    std::uniform_int_distribution<int> length(0, 400);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> small(1, 5);
    std::uniform_int_distribution<std::size_t> odd(0, std::size(kOdd) - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string script;
    const int tokens = length(generator);
    for (int i = 0; i < tokens; ++i) {
        const int k = kind(generator);
        if (k < 7) {
            script += std::to_string(small(generator));
        } else if (k < 9) {
            script += kOdd[odd(generator)];
        } else {
            script += static_cast<char>(byte(generator));
        }
        script += (kind(generator) < 3) ? '\n' : ' ';
    }
    return script;
}

// Each start of the program costs an emulator about ten times as long: there
// the first hundred scripts are played, which hold every kind of odd input
// many times over.
#ifdef MORVEK_UNDER_EMULATOR
constexpr int kScripts = 100;
#else
constexpr int kScripts = 300;
#endif

TEST(ProgramRobustness, RandomAnswerScriptsAlwaysEndCleanly) {
    std::mt19937 generator(20261215);
    for (int i = 0; i < kScripts; ++i) {
        const std::string script = random_script(generator);
        SCOPED_TRACE("script " + std::to_string(i) + ": " + script.substr(0, 200));
        const ProgramRun run = run_program(MORVEK_BINARY, script, 20.0);
        ASSERT_TRUE(run.finished) << "killed or crashed";
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.back(), '\n');
        EXPECT_EQ(run.err.find("Lost a Card"), std::string::npos);
        // Death, the end of the input, or the end of the last room.
        const bool ended_properly = fixed_lines::ends_with_line(run.err, fixed_lines::kYouDie) ||
                                    fixed_lines::ends_with_line(run.err, fixed_lines::kGoodbye) ||
                                    run.err.find("D: 0 I: ") != std::string::npos;
        EXPECT_TRUE(ended_properly)
            << run.err.substr(run.err.size() > 300 ? run.err.size() - 300 : 0);
    }
}

TEST(ProgramRobustness, ClosedStandardInputEndsTheGameQuietly) {
    const ProgramRun run = run_program_without_input(MORVEK_BINARY, 20.0);
    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.ends_with("2 Use Item\nNo more input. Goodbye!\n")) << run.err;
}

TEST(ProgramRobustness, EndlessMenuRedisplaysNeedNoMoreMemory) {
    const int zeros = 200000;
    std::string soak_script;
    soak_script.reserve(zeros * 2);
    for (int i = 0; i < zeros; ++i) {
        soak_script += "0\n";
    }
    soak_script += golden_answers();
    // In a sanitizer build, freed memory would wait in quarantine and look like growth.
    const std::string no_quarantine = "env ASAN_OPTIONS=quarantine_size_mb=0";
    const ProgramRun normal = run_program(MORVEK_BINARY, golden_answers(), 20.0, no_quarantine);
    const ProgramRun soak = run_program(MORVEK_BINARY, soak_script, 120.0, no_quarantine);
    ASSERT_TRUE(normal.finished);
    ASSERT_TRUE(soak.finished);
    EXPECT_EQ(soak.exit_status, 0);
    // The same game, with the first fight menu written `zeros` more times.
    const std::string fight_menu = "15hp> What will you do?\n\n1 Fight\n2 Use Item\n";
    EXPECT_EQ(soak.err.size(), normal.err.size() + zeros * fight_menu.size());
    EXPECT_TRUE(soak.err.ends_with(normal.err.substr(normal.err.size() - 2000)));
    EXPECT_LE(soak.peak_rss_kb, normal.peak_rss_kb + 2048)
        << "normal game " << normal.peak_rss_kb << " kB, soak " << soak.peak_rss_kb << " kB";
}

TEST(ProgramOutput, EveryLineReachesStandardErrorInOneWrite) {
    if (std::system("strace -V > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    const std::string trace_file = testing::TempDir() + "morvek_writes.trace";
    const ProgramRun run = run_program(MORVEK_BINARY, golden_answers(), 60.0,
                                       // The leak checker cannot run under a tracer.
                                       "env ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e "
                                       "trace=write -o " +
                                           trace_file);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exit_status, 0);
    const std::string trace = read_file(trace_file);
    if (trace.find("write(") == std::string::npos) {
        GTEST_SKIP() << "strace could not trace here: " << run.err.substr(0, 200);
    }
    // Expected: one write to fd 2 per line of the transcript, of exactly that line.
    std::vector<std::size_t> line_sizes;
    const std::string transcript = golden_file("full_game.transcript");
    for (std::size_t start = 0; start < transcript.size();) {
        const std::size_t end = transcript.find('\n', start) + 1;
        line_sizes.push_back(end - start);
        start = end;
    }
    const std::regex write_call(R"(write\((\d+), .*, (\d+)\) += (\d+))");
    std::vector<std::size_t> write_sizes;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // Other descriptors belong to the runtime (a sanitizer's own pipes).
        if (std::regex_search(line, m, write_call) && (m[1] == "1" || m[1] == "2")) {
            EXPECT_EQ(m[1], "2") << "a write to standard output: " << line;
            EXPECT_EQ(m[2], m[3]) << "a partial write: " << line;
            write_sizes.push_back(std::stoul(m[3]));
        }
    }
    EXPECT_EQ(write_sizes, line_sizes);
}

TEST(ProgramRobustness, StandardErrorClosedOrFullStillPlaysToTheEnd) {
    // Nothing can be shown, but the game must neither crash nor hang: it reads
    // the whole script and ends after the last room with status 0.
    const std::string answers = std::string(GOLDEN_DIR) + "/full_game.answers";
    for (const char* redirect : {"2>/dev/full", "2>&-"}) {
        SCOPED_TRACE(redirect);
        const std::string command = "timeout 20 " + program_command(MORVEK_BINARY) + " < " +
                                    answers + " >/dev/null " + redirect;
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
