// Morvek's Dungeon: answers come from standard input, the game goes to
// standard error, one write per line. Nothing is written to standard output.
// No C++ stream is made: the program starts as fast as a C program would.
#include "game/game.hpp"
#include "game/standard_streams.hpp"
#include "game/stderr_lines.hpp"

int main() {
    use_standard_streams_as_bytes();
    StandardInputAnswers answers;
    StderrLines err;

    // The game is read an answer at a time until its run is over: after the
    // last room, at death ("You die!") or at the end of the input ("No more
    // input. Goodbye!"). Every way, the exit status is 0.
    DrawnGame game = deal_program_game();
    play_game(game, answers, &err);
    return 0;
}
