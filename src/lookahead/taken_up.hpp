// A game taken up where a player left it: the player's answers played, read
// as the game reads them, and where they run out, the game waiting at its
// menu, from which every way on can be searched.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "game/game.hpp"

// A game played on a player's answers, read as the game reads them.
struct AnswersPlayed {
    // Nothing while the answers ran out at a menu; otherwise why the game
    // ended (death, or the last room played).
    std::optional<RunEnd> ended;
    // After how many answers (numbers and words alike) the game waits.
    std::size_t answers = 0;
    // The game where it stopped or ended: at the menu the answers ran out at.
    GameEngine game;

    [[nodiscard]] bool waits() const { return !ended.has_value(); }
    [[nodiscard]] std::size_t room() const { return game.room().value_or(0); }
};

// Plays the first `rooms` rooms of the game `dealt` (before its banner) on
// `answers`, as the explorer plays them.
AnswersPlayed play_answers(const GameEngine& dealt, std::string_view answers,
                           int rooms = DUNGEON_SIZE);
