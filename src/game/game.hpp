// Start-up, the walk through the dungeon, and what happens in each room.
#pragma once

#include <iosfwd>

#include "engine/game_engine.hpp"

// Seeds the generator, deals the fixed dungeon, writes the banner and walks
// every room, reading answers from `in` and writing the game to `out`.
// Returns the exit status after the last room; death and the end of input
// go through `end_of_run` instead.
int run_game(std::istream& in, std::ostream& out, EndOfRun end_of_run = exit_process);

void write_banner(GameEngine& engine);

// Settles whatever the room's encounter card says stands in the room.
void settle_room(GameEngine& engine, Room& room);

using RoomSettler = void (*)(GameEngine&, Room&);

// Walks the rooms in dealing order, each framed by status lines, the discard
// of its encounter card, the card-count check, health and inventory.
void walk_rooms(GameEngine& engine, RoomSettler settle = settle_room);
