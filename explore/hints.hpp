// Hints from where a player stands: the game played on the player's answers,
// read as the game reads them, and, at the menu where they run out, what each
// option can still lead to: proven by the hint search (the best and worst
// health after the last room, or that some way dies), or counted by
// exploring every way on from each option to the end of the dungeon.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "explore/explorer.hpp"
#include "lookahead/hint_search.hpp"
#include "lookahead/taken_up.hpp"

struct HintsFrom {
    AnswersPlayed played;
    // Proven, option 1 first; none once the game is over, or when counted.
    std::vector<OptionHint> proven;
    // Why some hint is not proven: the time ran out, or a room was too large
    // for the memory given.
    enum class Short : std::uint8_t { None, Time, Memory };
    Short short_of = Short::None;
    // Counted: every way on from each option, option 1 first.
    std::vector<Exploration::OptionFigures> counted;
    // Empty when every promise held on every way counted; otherwise the
    // first broken, the room it was broken in first.
    std::string broken_promise;
    // The count stopped where it would have needed more memory than its budget.
    bool out_of_memory = false;

    [[nodiscard]] bool all_proven() const { return short_of == Short::None; }
};

// The dungeon `dealt` was dealt, played on `answers`, and the hints where
// they run out, proven within `memory` bytes, searching no longer than until
// `deadline`.
HintsFrom hints_from(const GameEngine& dealt, std::string_view answers, std::size_t memory,
                     std::chrono::steady_clock::time_point deadline);

// The same, every way on from each option counted, as `options` say.
HintsFrom counted_hints_from(const GameEngine& dealt, std::string_view answers,
                             const ExploreOptions& options);

// The hints as the command line prints them, proven:
//   after 14 answers, room 12: 15hp> Attack or Barter?
//   option 1: best 15, worst 15
//   option 2: best 15, worst death
// or, where some are not, with a line that says so before the options and
// each hint not proven as the range it lies in ("best 15 to 17, worst death
// to 9"); counted, each option's line goes on with ", endings 3, deaths 0";
// for a game the answers ended, "over: health 15 of 15" or "over: death".
std::string hints_text(const HintsFrom& hints);
