// Standard error as the game writes it: a line goes out in one write, once a
// write has failed nothing more is written, and a full non-blocking standard
// error is waited on.
#include "game/stderr_lines.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "game/standard_streams.hpp"
#include "support/pipes.hpp"

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace {

// Points standard error at a pipe for the life of the fixture, set up the
// way the program sets up its standard streams.
class StderrToPipe : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(open_pipe(pipe_), 0);
        use_as_bytes(pipe_[0]);
        saved_ = dup(STDERR_FILENO);
        ASSERT_GE(saved_, 0);
        ASSERT_NE(dup2(pipe_[1], STDERR_FILENO), -1);
        use_standard_streams_as_bytes();
    }
    void TearDown() override {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(pipe_[0]);
        close(pipe_[1]);
    }
    // One read: what a single write put into the pipe (the pipe is empty before).
    std::string read_once() {
        char buffer[256];
        const auto n = read(pipe_[0], buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }
    void close_stderr() { close(STDERR_FILENO); }
    void reopen_stderr() {
        ASSERT_NE(dup2(pipe_[1], STDERR_FILENO), -1);
        use_standard_streams_as_bytes();
    }

  private:
    int pipe_[2] = {-1, -1};
    int saved_ = -1;
};

TEST_F(StderrToPipe, ALineGoesOutInOneWrite) {
    StderrLines err;
    EXPECT_TRUE(err.write_line("15hp> What will you do?\n"));
    EXPECT_EQ(read_once(), "15hp> What will you do?\n");
}

TEST_F(StderrToPipe, AfterAFailedWriteNothingMoreIsWritten) {
    StderrLines err;
    close_stderr();
    EXPECT_FALSE(err.write_line("lost\n"));
    // Standard error comes back; the game that lost it writes no more, and
    // a line half written is never followed by the rest of the game.
    reopen_stderr();
    EXPECT_FALSE(err.write_line("next\n"));
    StderrLines fresh;
    EXPECT_TRUE(fresh.write_line("fresh\n"));
    EXPECT_EQ(read_once(), "fresh\n");
}

#ifndef _WIN32
// Bytes with no pattern, ending in a line end: a part of the line written
// twice, or skipped, cannot pass for the right one.
std::string varied_line(std::size_t size) {
    std::minstd_rand next;
    std::string line(size - 1, ' ');
    for (char& c : line) {
        c = static_cast<char>('!' + next() % 94);
    }
    return line + '\n';
}

// Standard error may be left non-blocking by whoever started the game: a full
// pipe must be waited on, not given up, however slowly the reader reads. A
// line longer than the pipe holds is taken in part, and its rest must follow
// from where the pipe stopped. (Windows has no non-blocking descriptors to
// leave behind.)
TEST(StderrLines, ANonBlockingPipeWithASlowReaderGetsEveryByte) {
    struct Case {
        const char* name;
        std::size_t line_size;
        int lines;  // each written on its own
    };
    for (const auto& [name, line_size, lines] :
         {Case{"short lines, about 2 MB, far more than a pipe holds", 117, 20000},
          Case{"one line of a megabyte", std::size_t{1} << 20, 1}}) {
        SCOPED_TRACE(name);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK), 0);
        std::string received;
        std::thread reader([&received, from = ends[0]] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            char chunk[4096];
            for (ssize_t n; (n = read(from, chunk, sizeof chunk)) > 0;) {
                received.append(chunk, static_cast<std::size_t>(n));
            }
        });
        std::string sent;
        {
            StderrLines err(ends[1]);
            const std::string line = varied_line(line_size);
            bool all_written = true;
            for (int i = 0; i < lines; ++i) {
                all_written = err.write_line(line) && all_written;
                sent += line;
            }
            EXPECT_TRUE(all_written);
        }
        close(ends[1]);
        reader.join();
        close(ends[0]);
        EXPECT_EQ(received.size(), sent.size());
        EXPECT_TRUE(received == sent);
    }
}
#endif

}  // namespace
