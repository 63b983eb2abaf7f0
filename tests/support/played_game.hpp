// A whole game played in-process, as the program plays it, on typed answers.
#pragma once

#include <sstream>
#include <string>

#include "engine/terminal_answers.hpp"
#include "game/game.hpp"

struct PlayedGame {
    std::string transcript;
    RunEnd ended;
};

inline PlayedGame play_in_process(const std::string& answers, unsigned seed = DUNGEON_SEED) {
    std::istringstream in(answers);
    TerminalAnswers typed(in);
    std::ostringstream out;
    GameEngine engine = deal_game(seed, typed, out, end_run_by_throwing);
    const RunEnd ended = play_game(engine);
    return {out.str(), ended};
}
