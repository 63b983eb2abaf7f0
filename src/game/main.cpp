// Morvek's Dungeon: answers come from standard input, the game goes to standard error.
#include <iostream>

#include "game/game.hpp"
#include "game/stderr_buffer.hpp"

int main() {
    std::ios::sync_with_stdio(false);
    StderrBuffer stderr_buffer;
    std::ostream err(&stderr_buffer);
    return run_game(std::cin, err);
}
