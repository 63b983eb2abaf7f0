// Answers typed at a terminal, or anything read like one: numbers from a
// stream, one answer at a time.
#pragma once

#include <iosfwd>
#include <streambuf>

#include "engine/menu.hpp"

// Reads one integer an answer, the way formatted input does: white space
// skipped, an optional sign, then digits, whatever follows left for the next
// menu. Anything that does not start a number, and any number outside the
// signed 32-bit range (less its lowest value), is not a number, and the rest
// of its line is skipped before the next answer is read. A byte-order mark at
// the very start of the input is read as if it were not there. A stream that
// ends or fails ends the input.
class TerminalAnswers {
  public:
    // `at_start_of_input`: nothing was read before from this input (a
    // reader that takes over from another passes false).
    explicit TerminalAnswers(std::istream& in, bool at_start_of_input = true)
        : in_(in), at_start_of_input_(at_start_of_input) {}

    Answer next();
    // Whether an answer has been read (or tried) yet.
    [[nodiscard]] bool read_any() const { return !at_start_of_input_; }

  private:
    Answer read_answer(std::streambuf& input);
    static void skip_rest_of_line(std::streambuf& input);

    std::istream& in_;
    bool at_start_of_input_ = true;  // until the first answer is read
    bool skip_line_ = false;         // after an answer that was not a number
};
