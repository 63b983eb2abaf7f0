// Morvek's Dungeon: answers come from standard input, the game goes to
// standard error, one write per line. Nothing is written to standard output.
#include <iostream>

#include "engine/terminal_answers.hpp"
#include "game/game.hpp"
#include "game/standard_streams.hpp"
#include "game/stderr_buffer.hpp"

int main() {
    use_standard_streams_as_bytes();
    std::ios::sync_with_stdio(false);
    StderrBuffer stderr_buffer;
    std::ostream err(&stderr_buffer);

    // Death ("You die!") and the end of input ("No more input. Goodbye!")
    // end the process from inside the game, through exit_process: status 0.
    TerminalAnswers answers(std::cin);
    GameEngine engine = deal_game(DUNGEON_SEED, answers, err, exit_process);
    play_game(engine);

    // After the last room.
    return 0;
}
