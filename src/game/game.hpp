// Start-up, the walk through the dungeon, and what happens in each room: one
// way to deal a game and one way to play it, for the program and for every
// tool that plays the game.
#pragma once

#include <cstddef>

#include "engine/game_engine.hpp"
#include "engine/line_out.hpp"

// The seed of the one dungeon the game deals.
inline constexpr unsigned DUNGEON_SEED = 10;

// The game's own room loop and room encounters, which every game dealt here
// plays by.
extern const RoomLoop ROOM_LOOP;

// A new game: a copy of the master deck shuffled and dealt into DUNGEON_SIZE
// rooms and the hand deck, health 15 of 15, its random numbers from its own
// generator seeded with `seed`: a value that copies with everything it needs.
GameEngine deal_game(unsigned seed = DUNGEON_SEED, const RoomLoop& room_loop = ROOM_LOOP);

// A new game as deal_game deals it, its random numbers from `random`.
GameEngine deal_with(const RandomSource& random, const RoomLoop& room_loop = ROOM_LOOP);

// The program's game: the fixed dungeon dealt with the program's generator
// (the C library's, seeded once, where that is the GNU one), which draws
// every later number too. One a process, and never copied.
DrawnGame deal_program_game();

// Plays a game on to what it waits for next, through the pauses between
// rooms, which a player never sees: its next menu, or the end of the run.
template <typename Game>
void play_to_menu(Game& game, LineOut out) {
    while (game.waiting().paused()) {
        game.go_on(out);
    }
}

// Plays a game from where it stands on answers read as a terminal reads them
// (anything with `Answer next()`: the program's standard input, text, a
// stream), writing to `out`, until the run is over; returns why it ended.
template <typename Game, typename Answers>
RunEnd play_game(Game& game, Answers& answers, LineOut out) {
    for (play_to_menu(game, out); game.waiting().at_menu(); play_to_menu(game, out)) {
        game.give(answers.next(), out);
    }
    return game.waiting().end;
}

// The room loop's start: the banner, then the first room's step.
void begin_game(GameEngine& engine);
void write_banner(GameEngine& engine);

// Settles whatever the room's encounter card says stands in the room.
void settle_room(GameEngine& engine, const Room& room);

// The room loop's step: enters its room (the status line, the room marked
// visited, what is met there), settles it, then leaves it (the encounter card
// discarded, the status line again, the card-count check, health and
// inventory), where the game pauses before the next room, or ends the run
// after the last.
void walk_room(GameEngine& engine, GameState& state, step::WalkRoom& walk);

// The answer to "Attack or Barter?": any answer but the first proposes a trade.
void answer_adventurer(GameEngine& engine, const Room& room, int choice);
