// Standard input and standard error carry the game's bytes as they are.
#pragma once

#include <string>

#include "engine/answer_reader.hpp"
#include "engine/menu.hpp"

// On Windows the C runtime opens both in text mode, which writes "\n" as
// "\r\n" and reads "\r\n" as "\n" and a Ctrl-Z byte as the end of the input:
// this puts them in binary mode, so that a game reads and writes the same
// bytes there as everywhere. Elsewhere there is nothing to do.
void use_standard_streams_as_bytes();

// Waits until descriptor `fd`, left non-blocking by whoever started the
// game, can be read (or written) again; false on a real error. Windows'
// descriptors never block that way, and there it returns false at once.
bool wait_until_ready(int fd, bool for_writing);

// Standard input as the game reads its answers: bytes from a buffer, as a
// stream buffer gives them (sgetc, snextc, sbumpc), with
// std::char_traits<char>::eof() at the end of the input or at an error. A
// descriptor left non-blocking is waited on.
class StandardInput {
  public:
    int sgetc() { return next_ < end_ || fill() ? byte(next_) : kEnd; }
    int sbumpc() { return next_ < end_ || fill() ? byte(next_++) : kEnd; }
    int snextc() { return sbumpc() == kEnd ? kEnd : sgetc(); }

  private:
    static constexpr int kEnd = std::char_traits<char>::eof();
    int byte(unsigned at) const { return static_cast<unsigned char>(buffer_[at]); }
    // Reads what is there, waiting for some; false at the end or an error,
    // after which the next call reads again, as a terminal may go on.
    bool fill();

    char buffer_[8192] = {};
    unsigned next_ = 0;
    unsigned end_ = 0;
};

// The program's answers, read from standard input.
class StandardInputAnswers {
  public:
    Answer next() { return reader_.next(input_); }

  private:
    StandardInput input_;
    AnswerReader<StandardInput> reader_;
};
