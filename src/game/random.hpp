// The program's random numbers: the C library's srandom()/rand() where that is
// the GNU C library, our own identical generator everywhere else (or when the
// build forces it), so that the dungeon is the same on every platform.
#pragma once

#include "engine/game_engine.hpp"

// The program's generator, seeded with `seed`: the C library's, seeded once
// with srandom(), or our own; what draws from it.
DrawnGame::Draw program_draw(unsigned seed);
