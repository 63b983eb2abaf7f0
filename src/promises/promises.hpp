// What every game promises, whoever plays it (the tests, the fuzzer, the
// explorer): whole lines, no lost card, 54 cards in every status line, and
// every card in exactly one place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/game_engine.hpp"
#include "engine/game_state.hpp"

// Empty when the transcript keeps every promise, otherwise which one it broke.
std::string broken_promise(std::string_view transcript);

// Empty when each of the 54 cards is in exactly one place: the rooms after
// the first `rooms_done` (not yet entered), the inventory or the hand deck.
std::string cards_out_of_place(const GameState& state, std::size_t rooms_done);

// The same promises, from the game's values rather than its text, for a game
// paused at the end of room `room` (from 0): the room's card-count check found
// nothing ("We Lost a Card" unwritten), both status lines of the room count
// 54 cards, and each card is in one place. Empty when all hold.
std::string broken_at_room_end(const GameEngine& game, std::size_t room);
