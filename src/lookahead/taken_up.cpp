#include "lookahead/taken_up.hpp"

#include <algorithm>

#include "engine/terminal_answers.hpp"

AnswersPlayed play_answers(const Dungeon& dungeon, std::istream& input, int rooms) {
    const std::size_t walked =
        std::min(static_cast<std::size_t>(std::max(rooms, 0)), dungeon.state().rooms.size());
    AnswersPlayed played{std::nullopt, 0, dungeon.dealt};
    GameEngine& game = played.game;
    if (walked == 0) {
        played.ended = RunEnd::LastRoom;
        return played;
    }
    game.pause_between_rooms();
    game.begin(nullptr);
    TerminalAnswers answers(input);
    for (;;) {
        if (game.waits_at_menu()) {
            const Answer answer = answers.next();
            if (answer.kind == Answer::Kind::EndOfInput) {
                return played;  // taken up here
            }
            ++played.answers;
            game.give(answer, nullptr);
        } else if (game.between_rooms()) {
            if (game.room().value_or(0) + 1 >= walked) {
                played.ended = RunEnd::LastRoom;
                return played;
            }
            game.run(nullptr);
        } else {
            played.ended = game.ended().value_or(RunEnd::LastRoom);
            return played;
        }
    }
}
