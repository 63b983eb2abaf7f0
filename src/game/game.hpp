// Start-up, the walk through the dungeon, and what happens in each room.
#pragma once

#include <iosfwd>

#include "engine/game_engine.hpp"

// A new game on a dungeon dealt from a copy of the master deck with numbers
// from `random`: health 15 of 15, twelve rooms, the rest in the hand deck.
GameEngine new_game(std::istream& in, std::ostream& out, RandomSource random, EndOfRun end_of_run);

// The seed of the one dungeon the game deals.
inline constexpr unsigned DUNGEON_SEED = 10;

// The one dungeon the game deals: the program's generator seeded with DUNGEON_SEED.
GameEngine deal_fixed_dungeon(std::istream& in, std::ostream& out, EndOfRun end_of_run);

void write_banner(GameEngine& engine);

// Settles whatever the room's encounter card says stands in the room.
void settle_room(GameEngine& engine, const Room& room);

using RoomSettler = void (*)(GameEngine&, const Room&);

// One room, framed by status lines, the discard of its encounter card, the
// card-count check, health and inventory.
void walk_room(GameEngine& engine, Room& room, RoomSettler settle = settle_room);

// Walks the rooms in dealing order.
void walk_rooms(GameEngine& engine, RoomSettler settle = settle_room);

// The whole game on the fixed dungeon, played inside the calling process:
// true when it reached the end of the last room, false when death or the end
// of input ended it first.
bool play_fixed_dungeon(std::istream& in, std::ostream& out);
