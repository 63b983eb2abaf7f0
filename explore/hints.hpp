// Hints from where a player stands: the game played on the player's answers,
// read as the game reads them, and, at the menu where they run out, every way
// on from each of its options explored to the end of the dungeon.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "explore/explorer.hpp"
#include "lookahead/taken_up.hpp"

struct HintsFrom {
    AnswersPlayed played;
    // Every way on from each option, option 1 first; none once the game is over.
    std::vector<Exploration::OptionFigures> options;
    // Empty when every promise held on every way on; otherwise the first
    // broken, the room it was broken in first.
    std::string broken_promise;
};

// The dungeon `dealt` was dealt, played on `answers`, and the hints where
// they run out.
HintsFrom hints_from(const GameEngine& dealt, std::string_view answers,
                     const ExploreOptions& options);

// The hints as the command line prints them:
//   after 14 answers, room 12: 15hp> Attack or Barter?
//   option 1: best 15, worst 15, endings 3, deaths 0
//   option 2: best 15, worst death, endings 2, deaths 7
// or, for a game the answers ended, "over: health 15 of 15" or "over: death".
std::string hints_text(const HintsFrom& hints);
