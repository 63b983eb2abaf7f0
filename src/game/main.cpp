// Morvek's Dungeon: answers come from standard input, the game goes to
// standard error, one write per line. Nothing is written to standard output.
#include <iostream>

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
    GameEngine engine = deal_fixed_dungeon(std::cin, err, exit_process);
    write_banner(engine);
    walk_rooms(engine);

    // After the last room.
    return 0;
}
