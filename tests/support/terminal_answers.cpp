#include "support/terminal_answers.hpp"

#include <ios>
#include <istream>

Answer TerminalAnswers::next() {
    std::streambuf* input = in_.rdbuf();
    if (input == nullptr) {
        return {Answer::Kind::EndOfInput, 0};
    }
    try {
        reader_.skip_pending_line(*input);
    } catch (const std::ios_base::failure&) {
        // The read below meets the same failure and ends the game.
    }
    try {
        return reader_.read(*input);
    } catch (const std::ios_base::failure&) {
        return {Answer::Kind::EndOfInput, 0};
    }
}
