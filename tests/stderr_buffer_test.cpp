// The standard error stream: what is gathered goes out in one write per flush,
// a failed write loses only what it could not write, and a full non-blocking
// standard error is waited on.
#include "game/stderr_buffer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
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

TEST_F(StderrToPipe, CharactersAndBlocksGoOutTogetherAtTheFlush) {
    StderrBuffer buffer;
    std::ostream err(&buffer);
    err.put('1');
    err.write("5hp>\n", 5);
    err << 'x';
    err.flush();
    EXPECT_EQ(read_once(), "15hp>\nx");
}

TEST_F(StderrToPipe, AFailedWriteDropsOnlyWhatItCouldNotWrite) {
    StderrBuffer buffer;
    close_stderr();
    buffer.sputn("lost\n", 5);
    EXPECT_EQ(buffer.pubsync(), -1);
    // Standard error comes back; what failed before is not written again.
    reopen_stderr();
    buffer.sputn("next\n", 5);
    EXPECT_EQ(buffer.pubsync(), 0);
    EXPECT_EQ(read_once(), "next\n");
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
TEST(StderrBuffer, ANonBlockingPipeWithASlowReaderGetsEveryByte) {
    struct Case {
        const char* name;
        std::size_t line_size;
        int lines;  // each flushed on its own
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
            StderrBuffer buffer(ends[1]);
            std::ostream err(&buffer);
            const std::string line = varied_line(line_size);
            for (int i = 0; i < lines; ++i) {
                err.write(line.data(), static_cast<std::streamsize>(line.size()));
                err.flush();
                sent += line;
            }
            EXPECT_TRUE(err.good());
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
