// The dungeon a search plays: the game as dealt, from which every game it
// takes up is copied.
#pragma once

#include <cstddef>

#include "game/game.hpp"

// A dungeon as dealt: the game before its first room (its state, its own
// generator after the deal's draws, the room loop it plays by), and the seed.
struct Dungeon {
    GameEngine dealt;
    unsigned seed = DUNGEON_SEED;

    [[nodiscard]] const GameState& state() const { return dealt.state; }

    // The game at the start of room `room` (from 0) in `state`: the dealt
    // game with that state, its random numbers drawn as far as state.draws
    // says, about to enter the room, and pausing at the end of every room.
    [[nodiscard]] GameEngine at_room_start(const GameState& state, std::size_t room) const;
};

// A dungeon dealt the way the game deals its own, from its generator seeded
// with `seed` instead of DUNGEON_SEED, played by `room_loop`.
Dungeon dealt_dungeon(unsigned seed, const RoomLoop& room_loop = ROOM_LOOP);

// The one dungeon the game deals: dealt_dungeon(DUNGEON_SEED).
Dungeon fixed_dungeon();

// A made-up dungeon (for tests): `state` in place of the deal, the random
// numbers those of `seed` after state.draws of them.
Dungeon made_dungeon(const GameState& state, unsigned seed, const RoomLoop& room_loop = ROOM_LOOP);
