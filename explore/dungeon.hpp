// The dungeon the explorer plays: dealt as the game deals it.
#pragma once

#include "game/game.hpp"

// A dungeon as dealt: the state before the first room, and the seed of the
// random numbers, of which the state says how many were drawn.
struct Dungeon {
    GameState state;
    unsigned seed = DUNGEON_SEED;
};

// A dungeon dealt the way the game deals its own, from the game's generator
// seeded with `seed` instead of DUNGEON_SEED.
Dungeon dealt_dungeon(unsigned seed);

// The one dungeon the game deals: dealt_dungeon(DUNGEON_SEED).
Dungeon fixed_dungeon();
