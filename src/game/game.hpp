// Start-up, the walk through the dungeon, and what happens in each room: one
// way to deal a game and one way to play it, for the program and for every
// tool that plays the game inside a process of its own.
#pragma once

#include <cstddef>
#include <iosfwd>

#include "engine/game_engine.hpp"

// The seed of the one dungeon the game deals.
inline constexpr unsigned DUNGEON_SEED = 10;

// A new game: the program's generator seeded with `seed`, a copy of the master
// deck shuffled and dealt into DUNGEON_SIZE rooms and the hand deck, health
// 15 of 15. Later random numbers come from the same generator, which is the
// program's own: one game at a time.
GameEngine deal_game(unsigned seed, AnswerSource& answers, std::ostream& out, EndOfRun end_of_run);

// Plays a dealt game: the banner, then the rooms in dealing order. Returns
// why the run ended, when the engine's end of run comes back here by
// throwing RunEnded (with exit_process the process ends instead).
RunEnd play_game(GameEngine& engine);

void write_banner(GameEngine& engine);

// Settles whatever the room's encounter card says stands in the room.
void settle_room(GameEngine& engine, const Room& room);

using RoomSettler = void (*)(GameEngine&, const Room&);

// Room `index`, framed by status lines, the discard of its encounter card,
// the card-count check, health and inventory.
void walk_room(GameEngine& engine, std::size_t index, RoomSettler settle = settle_room);

// Walks the rooms in dealing order.
void walk_rooms(GameEngine& engine, RoomSettler settle = settle_room);
