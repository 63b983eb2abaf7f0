/*
 * Deals a dungeon by running the game's own dealing with no answers, keeping its state and
 * dropping its text.
 */
#include "explore/dungeon.hpp"

#include <sstream>

#include "engine/terminal_answers.hpp"

Dungeon dealt_dungeon(unsigned seed) {
    ListedAnswers none({});
    std::ostringstream out;
    const GameEngine engine = deal_game(seed, none, out, end_run_by_throwing);
    return Dungeon{engine.state, seed};
}

Dungeon fixed_dungeon() {
    return dealt_dungeon(DUNGEON_SEED);
}
