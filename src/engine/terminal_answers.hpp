// Answers typed at a terminal, or anything read like one: numbers from a
// stream, and answers from a list.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>
#include <streambuf>

#include "engine/menu.hpp"

// Reads one integer an answer, the way formatted input does: white space
// skipped, an optional sign, then digits, whatever follows left for the next
// menu. Anything that does not start a number, and any number outside the
// signed 32-bit range (less its lowest value), is not a number, and the rest
// of its line is skipped. A byte-order mark at the very start of the input is
// read as if it were not there. A stream that ends or fails ends the input.
class TerminalAnswers : public AnswerSource {
  public:
    explicit TerminalAnswers(std::istream& in) : in_(in) {}

    Answer answer(const Menu& menu, const Position& position) override;

  private:
    Answer read_answer(std::streambuf& input);
    static void skip_rest_of_line(std::streambuf& input);

    std::istream& in_;
    bool at_start_of_input_ = true;  // until the first answer is read
    bool skip_line_ = false;         // after an answer that was not a number
};

// Answers from a list, in turn; past its end, the end of the input.
class ListedAnswers : public AnswerSource {
  public:
    explicit ListedAnswers(std::span<const int> numbers) : numbers_(numbers) {}

    Answer answer(const Menu& menu, const Position& position) override;

  private:
    std::span<const int> numbers_;
    std::size_t next_ = 0;
};
