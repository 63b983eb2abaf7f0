// A whole game played in-process, as the program plays it, on typed answers.
#pragma once

#include <sstream>
#include <string>

#include "game/game.hpp"
#include "support/terminal_answers.hpp"

struct PlayedGame {
    std::string transcript;
    RunEnd ended;
};

inline PlayedGame play_in_process(const std::string& answers, unsigned seed = DUNGEON_SEED) {
    std::istringstream in(answers);
    TerminalAnswers typed(in);
    std::ostringstream out;
    GameEngine game = deal_game(seed);
    const RunEnd ended = play_game(game, typed, &out);
    return {out.str(), ended};
}
