// Answers typed at a terminal, or anything read like one: numbers from a
// stream, one answer at a time, read as answer_reader.hpp says. A stream
// that ends or fails ends the input.
#pragma once

#include <iosfwd>
#include <streambuf>

#include "engine/answer_reader.hpp"
#include "engine/menu.hpp"

class TerminalAnswers {
  public:
    // `at_start_of_input`: nothing was read before from this input (a
    // reader that takes over from another passes false).
    explicit TerminalAnswers(std::istream& in, bool at_start_of_input = true)
        : in_(in), reader_(at_start_of_input) {}

    Answer next();
    // Whether an answer has been read (or tried) yet.
    [[nodiscard]] bool read_any() const { return reader_.read_any(); }

  private:
    std::istream& in_;
    AnswerReader<std::streambuf> reader_;
};
