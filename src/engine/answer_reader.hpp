// Answers read from bytes, one at a time, the way formatted input reads an
// integer: white space skipped, an optional sign, then digits, whatever
// follows left for the next menu. Anything that does not start a number, and
// any number outside the signed 32-bit range (less its lowest value), is not
// a number, and the rest of its line is skipped before the next answer is
// read. A byte-order mark at the very start of the input is read as if it
// were not there. The input's end ends the input.
//
// `Input` is read as a stream buffer is: sgetc(), snextc() and sbumpc(),
// with std::char_traits<char>::eof() at its end.
#pragma once

#include <climits>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/menu.hpp"

template <typename Input>
class AnswerReader {
  public:
    // `at_start_of_input`: nothing was read before from this input (a
    // reader that takes over from another passes false).
    explicit AnswerReader(bool at_start_of_input = true) : at_start_of_input_(at_start_of_input) {}

    Answer next(Input& input) {
        skip_pending_line(input);
        return read(input);
    }
    // The two halves of next(), for an input that may fail between them.
    void skip_pending_line(Input& input) {
        if (skip_line_) {
            skip_line_ = false;
            skip_rest_of_line(input);
        }
    }
    Answer read(Input& input) {
        Answer typed = read_answer(input);
        // The rest of the line goes once the game has said so and asked again.
        skip_line_ = typed.kind == Answer::Kind::NotANumber;
        return typed;
    }

    // Whether an answer has been read (or tried) yet.
    [[nodiscard]] bool read_any() const { return !at_start_of_input_; }

  private:
    using Traits = std::char_traits<char>;

    static bool is_blank(int c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    static bool is_digit(int c) { return c >= '0' && c <= '9'; }

    // A UTF-8 byte-order mark, which Windows editors put at the start of a
    // file. Takes the bytes that match it; false when they are only the start
    // of one.
    static bool skip_byte_order_mark(Input& input) {
        static constexpr unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
        for (std::size_t matched = 0; matched < std::size(kMark); ++matched) {
            if (input.sgetc() != kMark[matched]) {
                return matched == 0;
            }
            input.sbumpc();
        }
        return true;
    }

    Answer read_answer(Input& input) {
        if (at_start_of_input_) {
            at_start_of_input_ = false;
            if (!skip_byte_order_mark(input)) {
                return {Answer::Kind::NotANumber, 0};
            }
        }
        return parse_answer(input);
    }

    static Answer parse_answer(Input& input) {
        int c = input.sgetc();
        while (c != Traits::eof() && is_blank(c)) {
            c = input.snextc();
        }
        if (c == Traits::eof()) {
            return {Answer::Kind::EndOfInput, 0};
        }
        const bool negative = c == '-';
        if (c == '-' || c == '+') {
            c = input.snextc();
        }
        if (c == Traits::eof() || !is_digit(c)) {
            return {Answer::Kind::NotANumber, 0};
        }
        long long magnitude = 0;
        bool too_large = false;
        while (c != Traits::eof() && is_digit(c)) {
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > INT_MAX) {
                too_large = true;
                magnitude = INT_MAX;  // keep reading the digits, but never overflow
            }
            c = input.snextc();
        }
        if (too_large) {
            return {Answer::Kind::NotANumber, 0};
        }
        const auto number = static_cast<int>(magnitude);
        return Answer::typed(negative ? -number : number);
    }

    static void skip_rest_of_line(Input& input) {
        int c = input.sgetc();
        while (c != Traits::eof() && c != '\n') {
            c = input.snextc();
        }
        if (c == '\n') {
            input.sbumpc();
        }
    }

    bool at_start_of_input_ = true;  // until the first answer is read
    bool skip_line_ = false;         // after an answer that was not a number
};

// Bytes already in memory, given as an AnswerReader reads them.
class TextInput {
  public:
    explicit TextInput(std::string_view text) : text_(text) {}
    [[nodiscard]] int sgetc() const { return at_ < text_.size() ? byte(at_) : kEnd; }
    int sbumpc() { return at_ < text_.size() ? byte(at_++) : kEnd; }
    int snextc() { return sbumpc() == kEnd ? kEnd : sgetc(); }

  private:
    static constexpr int kEnd = std::char_traits<char>::eof();
    [[nodiscard]] int byte(std::size_t at) const { return static_cast<unsigned char>(text_[at]); }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Answers read from text as the program reads them from its standard input:
// the answers in a file, a line the page was given, a fuzzer's bytes.
class TextAnswers {
  public:
    // `at_start_of_input`: nothing was read before from this input (text
    // that goes on from other text passes false).
    explicit TextAnswers(std::string_view text, bool at_start_of_input = true)
        : input_(text), reader_(at_start_of_input) {}

    Answer next() { return reader_.next(input_); }
    // Whether an answer has been read (or tried) yet.
    [[nodiscard]] bool read_any() const { return reader_.read_any(); }

  private:
    TextInput input_;
    AnswerReader<TextInput> reader_;
};
