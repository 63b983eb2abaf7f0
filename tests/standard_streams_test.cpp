// The game's bytes go through standard input and standard error as they are:
// "\r\n", a lone "\n" and a Ctrl-Z byte are neither added, changed nor taken
// as the end of the input (Windows starts both streams in text mode).
#include "game/standard_streams.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/pipes.hpp"

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace {

const std::string kBytes = "1\r\n2\n\x1a 3\n";

// Puts a pipe in place of standard stream `fd` for the life of the object.
class StreamOnPipe {
  public:
    explicit StreamOnPipe(int fd) : fd_(fd), saved_(dup(fd)) {
        if (open_pipe(ends_) != 0 || saved_ < 0 || dup2(fd == 0 ? ends_[0] : ends_[1], fd) == -1) {
            ADD_FAILURE() << "cannot put a pipe in place of descriptor " << fd;
        }
    }
    ~StreamOnPipe() {
        dup2(saved_, fd_);
        close(saved_);
        close_end(0);
        close_end(1);
    }
    StreamOnPipe(const StreamOnPipe&) = delete;
    StreamOnPipe& operator=(const StreamOnPipe&) = delete;

    int end(int which) const { return ends_[which]; }
    void close_end(int which) {
        if (ends_[which] >= 0) {
            close(ends_[which]);
            ends_[which] = -1;
        }
    }

  private:
    int fd_;
    int saved_;
    int ends_[2] = {-1, -1};
};

TEST(StandardStreams, StandardErrorWritesEveryByteAsItIs) {
    StreamOnPipe err(STDERR_FILENO);
    use_standard_streams_as_bytes();
    use_as_bytes(err.end(0));
    ASSERT_EQ(write(STDERR_FILENO, kBytes.data(), static_cast<unsigned>(kBytes.size())),
              static_cast<int>(kBytes.size()));
    err.close_end(1);
    // Standard error itself holds the writing end until `err` puts it back:
    // one read takes what is there.
    std::string got(kBytes.size() + 8, '\0');
    const auto n = read(err.end(0), got.data(), static_cast<unsigned>(got.size()));
    ASSERT_GT(n, 0);
    got.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(got, kBytes);
}

TEST(StandardStreams, StandardInputReadsEveryByteAsItIs) {
    StreamOnPipe in(STDIN_FILENO);
    use_standard_streams_as_bytes();
    use_as_bytes(in.end(1));
    ASSERT_EQ(write(in.end(1), kBytes.data(), static_cast<unsigned>(kBytes.size())),
              static_cast<int>(kBytes.size()));
    in.close_end(1);
    in.close_end(0);  // standard input holds the reading end now
    EXPECT_EQ(read_to_end(STDIN_FILENO), kBytes);
}

// The program's answers, read from standard input: every byte of a line that
// comes late, in pieces, is waited for, even where whoever started the game
// left standard input non-blocking (Windows has no such descriptors), and a
// read does not end the input until the input ends.
TEST(StandardStreams, AnswersFromStandardInputWaitForWhatComesLate) {
    for (const bool non_blocking : {false, true}) {
#ifdef _WIN32
        if (non_blocking) {
            continue;
        }
#endif
        SCOPED_TRACE(non_blocking ? "non-blocking" : "blocking");
        StreamOnPipe in(STDIN_FILENO);
        use_standard_streams_as_bytes();
        use_as_bytes(in.end(1));
#ifndef _WIN32
        if (non_blocking) {
            ASSERT_EQ(fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK), 0);
        }
#endif
        std::thread typist([&in] {
            for (const std::string piece : {"1\n2", "5\nno", "t a number\n", "3"}) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (write(in.end(1), piece.data(), static_cast<unsigned>(piece.size())) < 0) {
                    return;
                }
            }
            in.close_end(1);
        });
        StandardInputAnswers answers;
        std::vector<Answer> read;
        do {
            read.push_back(answers.next());
        } while (read.back().kind != Answer::Kind::EndOfInput && read.size() < 10);
        typist.join();
        const std::vector<Answer> typed{Answer::typed(1),
                                        Answer::typed(25),
                                        {Answer::Kind::NotANumber, 0},
                                        Answer::typed(3),
                                        {Answer::Kind::EndOfInput, 0}};
        EXPECT_EQ(read, typed);
    }
}

}  // namespace
