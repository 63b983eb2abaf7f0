#include "engine/terminal_answers.hpp"

#include <climits>
#include <ios>
#include <istream>
#include <iterator>

namespace {

using Traits = std::char_traits<char>;

bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// A UTF-8 byte-order mark, which Windows editors put at the start of a file.
// Takes the bytes that match it; false when they are only the start of one.
bool skip_byte_order_mark(std::streambuf& input) {
    static constexpr unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
    for (std::size_t matched = 0; matched < std::size(kMark); ++matched) {
        if (input.sgetc() != kMark[matched]) {
            return matched == 0;
        }
        input.sbumpc();
    }
    return true;
}

Answer parse_answer(std::streambuf& input) {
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

}  // namespace

Answer TerminalAnswers::next() {
    std::streambuf* input = in_.rdbuf();
    if (input == nullptr) {
        return {Answer::Kind::EndOfInput, 0};
    }
    try {
        if (skip_line_) {
            skip_line_ = false;
            skip_rest_of_line(*input);
        }
        const Answer typed = read_answer(*input);
        // The rest of the line goes once the game has said so and asked again.
        skip_line_ = typed.kind == Answer::Kind::NotANumber;
        return typed;
    } catch (const std::ios_base::failure&) {
        return {Answer::Kind::EndOfInput, 0};
    }
}

Answer TerminalAnswers::read_answer(std::streambuf& input) {
    if (at_start_of_input_) {
        at_start_of_input_ = false;
        if (!skip_byte_order_mark(input)) {
            return {Answer::Kind::NotANumber, 0};
        }
    }
    return parse_answer(input);
}

void TerminalAnswers::skip_rest_of_line(std::streambuf& input) {
    try {
        int c = input.sgetc();
        while (c != Traits::eof() && c != '\n') {
            c = input.snextc();
        }
        if (c == '\n') {
            input.sbumpc();
        }
    } catch (const std::ios_base::failure&) {
        // The next read meets the same failure and ends the game.
    }
}
