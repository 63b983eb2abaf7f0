// The program's random numbers: the C library's srandom()/rand() where that is
// the GNU C library, our own identical generator everywhere else (or when the
// build forces it), so that the dungeon is the same on every platform.
#pragma once

void seed_random(unsigned seed);
int draw_random();
