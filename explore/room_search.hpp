// Every way through one room from one state at its start: the menus met, the
// ways to die, and each distinct state the room can end in with the first of
// the shortest scripts that reach it. What the game promises is checked at
// the end of every game.
#pragma once

#include <atomic>
#include <climits>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "explore/room_player.hpp"

// A room that asks more than this many questions of one game is taken to
// never end. (A game played by the search may go round a room's menus many
// times, each time with an answer not tried before there.)
inline constexpr std::size_t kMaxAnswersInARoom = 100000;

struct RoomEnding {
    std::string key;  // state_key() of the state at the room's end
    int health = 0;
    Answers answers;  // the first, in answer order, of the shortest scripts to it
};

struct RoomSearch {
    // In the order of their scripts: shorter first, then answer by answer.
    std::vector<RoomEnding> endings;
    std::size_t deaths = 0;   // distinct ways to die
    std::size_t menus = 0;    // distinct menus
    std::size_t replays = 0;  // games played to find them
    // Empty when every promise held; otherwise the broken one and the script
    // (in this room) that breaks it.
    std::string broken;
    Answers broken_answers;
};

// What a watchdog sees of a search: a count that moves with every game played
// and every menu answered, and the script being played. A count that stops
// moving means a room that loops without asking anything.
struct SearchPulse {
    std::atomic<unsigned long long> beats{0};
    std::atomic<bool> searching{false};
    std::atomic<std::size_t> room{0};  // the room searched, from 0
    std::atomic<std::size_t> from{0};  // the game it starts from, in that room's layer
    const Answers* script = nullptr;   // read only once the beats have stopped
};

// Where a search starts: a state at the start of a room, or a game taken up
// where a player left it in the room (the answers given there), and then only
// the ways on from one option of the menu it waits at.
struct RoomStart {
    const GameState& state;
    std::span<const Answer> given = {};
    int option = 0;  // 1 for the first; 0: every way from the room's start
};

// When a search of the last room may stop short: once some ending reaches
// `health` (where no game ends higher) and some way dies, found here or known
// to die before. Only the best and whether some way dies are then exact.
struct StopAt {
    int health = INT_MAX;
    bool dies_before = false;
};

RoomSearch search_room(RoomPlayer& player, const RoomStart& start, std::size_t room,
                       SearchPulse& pulse, StopAt stop = {});
