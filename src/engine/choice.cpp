// The numbered menu through which the player takes every decision.
#include <climits>
#include <cstddef>
#include <ios>
#include <istream>
#include <iterator>
#include <streambuf>

#include "engine/game_engine.hpp"
#include "engine/text.hpp"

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

}  // namespace

void GameEngine::show_menu(const std::string& prompt, const std::vector<std::string>& options) {
    if (!prompt.empty()) {
        std::string& line = start_line();
        text::append_piece(line, state.health);
        line += "hp";
        if (state.damage_bonus != 0) {
            line += " dmg+";
            text::append_piece(line, state.damage_bonus);
        }
        line += '>';
        text::continue_words(line, prompt);
        send_line();
        write_line("");
    }
    int number = 1;
    for (const auto& option : options) {
        write_words(number++, option);
    }
}

// Reads one integer the way formatted input does: white space skipped, an
// optional sign, then digits. Anything that does not start a number, and any
// number outside the signed 32-bit range (less its lowest value), is not a number.
// A stream that fails to read (standard input closed, say) counts as ended.
// A byte-order mark at the very start of the input is read as if it were not
// there; part of one is not a number.
GameEngine::Answer GameEngine::read_answer() {
    std::streambuf* input = in_.rdbuf();
    if (input == nullptr) {
        return {AnswerKind::EndOfInput, 0};
    }
    try {
        if (at_start_of_input_) {
            at_start_of_input_ = false;
            if (!skip_byte_order_mark(*input)) {
                return {AnswerKind::NotANumber, 0};
            }
        }
        return parse_answer(*input);
    } catch (const std::ios_base::failure&) {
        return {AnswerKind::EndOfInput, 0};
    }
}

GameEngine::Answer GameEngine::parse_answer(std::streambuf& input) {
    int c = input.sgetc();
    while (c != Traits::eof() && is_blank(c)) {
        c = input.snextc();
    }
    if (c == Traits::eof()) {
        return {AnswerKind::EndOfInput, 0};
    }
    const bool negative = c == '-';
    if (c == '-' || c == '+') {
        c = input.snextc();
    }
    if (c == Traits::eof() || !is_digit(c)) {
        return {AnswerKind::NotANumber, 0};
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
        return {AnswerKind::NotANumber, 0};
    }
    const auto number = static_cast<int>(magnitude);
    return {AnswerKind::Number, negative ? -number : number};
}

void GameEngine::skip_rest_of_line() {
    std::streambuf* input = in_.rdbuf();
    try {
        int c = input->sgetc();
        while (c != Traits::eof() && c != '\n') {
            c = input->snextc();
        }
        if (c == '\n') {
            input->sbumpc();
        }
    } catch (const std::ios_base::failure&) {
        // The next read meets the same failure and ends the game.
    }
}

std::size_t GameEngine::choose_listed(const std::string& prompt,
                                      const std::vector<std::string>& options,
                                      const std::string& shown_before) {
    for (;;) {
        if (!shown_before.empty()) {
            write_line(shown_before);
        }
        const int choice = give_choice(prompt, options);
        if (choice >= 0 && static_cast<std::size_t>(choice) < options.size()) {
            return static_cast<std::size_t>(choice);
        }
    }
}

bool GameEngine::choose_first(const std::string& prompt,
                              const std::vector<std::string>& two_options) {
    return give_choice(prompt, two_options) == 0;
}

int GameEngine::give_choice(const std::string& prompt, const std::vector<std::string>& options) {
    for (;;) {
        show_menu(prompt, options);
        if (chooser_) {
            return chooser_(prompt, options) - 1;
        }
        const Answer answer = read_answer();
        switch (answer.kind) {
            case AnswerKind::EndOfInput:
                write_line("No more input. Goodbye!");
                end_run();
            case AnswerKind::NotANumber:
                write_line("Please enter a number.");
                skip_rest_of_line();
                break;
            case AnswerKind::Number:
                if (answer.number != 0) {
                    return answer.number - 1;
                }
                break;
        }
    }
}
