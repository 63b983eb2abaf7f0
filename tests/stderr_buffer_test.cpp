// The standard error stream: what is gathered goes out in one write per flush,
// and a failed write loses only what it could not write.
#include "game/stderr_buffer.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/standard_streams.hpp"
#include "support/pipes.hpp"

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

TEST_F(StderrToPipe, AFailedWriteIsDroppedAndTheStreamGoesOn) {
    StderrBuffer buffer;
    std::ostream err(&buffer);
    close_stderr();
    err.write("lost\n", 5);
    err.flush();
    EXPECT_TRUE(err.bad());
    // Standard error comes back; what failed before is not written again.
    reopen_stderr();
    err.clear();
    err.write("next\n", 5);
    err.flush();
    EXPECT_TRUE(err.good());
    EXPECT_EQ(read_once(), "next\n");
}

}  // namespace
