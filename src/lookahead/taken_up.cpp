/*
 * Steps a copy of the dealt game until the answers run out at a menu, the game ends by itself, or
 * the asked number of rooms is done.
 */
#include "lookahead/taken_up.hpp"

#include <algorithm>

#include "engine/answer_reader.hpp"

AnswersPlayed play_answers(const GameEngine& dealt, std::string_view answers, int rooms) {
    // A negative `rooms` becomes 0 before the cast, which would otherwise turn it into a huge
    // size.
    const std::size_t walked =
        std::min(static_cast<std::size_t>(std::max(rooms, 0)), dealt.state().rooms.size());
    AnswersPlayed played{std::nullopt, 0, dealt};
    GameEngine& game = played.game;
    if (walked == 0) {
        played.ended = RunEnd::LastRoom;
        return played;
    }
    TextAnswers typed(answers);
    for (;;) {
        const Waiting& waiting = game.waiting();
        if (waiting.at_menu()) {
            const Answer answer = typed.next();
            if (answer.kind == Answer::Kind::EndOfInput) {
                return played;  // taken up here
            }
            ++played.answers;
            game.give(answer, nullptr);
        } else if (waiting.paused()) {
            // A pause with no room yet is gone on from. With two rooms to walk, the pause in room
            // 1 stops here, as 1 + 1 >= 2.
            if (game.room().has_value() && *game.room() + 1 >= walked) {
                played.ended = RunEnd::LastRoom;
                return played;
            }
            game.go_on(nullptr);
        } else {
            played.ended = waiting.end;
            return played;
        }
    }
}
