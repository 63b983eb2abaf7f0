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

    // The game is read an answer at a time until its run is over: after the
    // last room, at death ("You die!") or at the end of the input ("No more
    // input. Goodbye!"). Every way, the exit status is 0.
    TerminalAnswers answers(std::cin);
    GameEngine game = deal_program_game();
    play_game(game, answers, &err);
    return 0;
}
