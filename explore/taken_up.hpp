// A game taken up where a player left it: the player's answers played, read
// as the game reads them, and where they run out, the room the game is in,
// the state it entered that room in and the answers given there, from which
// every way on can be searched.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "explore/dungeon.hpp"

// A game taken up where a player left it: in room `room` (from 0), which it
// entered in `state`, after the answers `given` there (as they were read), at
// a menu of which only the ways on from option `option` (from 1) are explored.
struct TakenUp {
    std::size_t room = 0;
    GameState state;
    std::vector<Answer> given;
    int option = 1;
};

// A game played on a player's answers, read as the game reads them.
struct AnswersPlayed {
    // Stopped: the answers ran out at a menu. Death or LastRoom: they ended
    // the game.
    RunEnd ended = RunEnd::Stopped;
    int health = 0;  // where it stopped or ended
    int max_health = 0;
    // The menu waited at: after how many answers (numbers and words alike),
    // what its header and question say, how many options it has, and the
    // game taken up there (its room, the state it entered the room in, the
    // answers given in the room; no option yet).
    std::size_t answers = 0;
    std::string header;
    std::string question;
    std::size_t options = 0;
    TakenUp taken_up{0, {}, {}, 0};
};

// Plays the first `rooms` rooms of the dungeon on `input`, as the explorer
// plays them.
AnswersPlayed play_answers(const Dungeon& dungeon, std::istream& input, int rooms = DUNGEON_SIZE,
                           RoomSettler settle = settle_room);

// The state at the start of room `room`, the answers given in every room
// before it (given[r] in room r) played through.
GameState state_entering(const Dungeon& dungeon, std::size_t room,
                         const std::vector<std::vector<Answer>>& given,
                         RoomSettler settle = settle_room);
