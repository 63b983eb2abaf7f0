// Plays every way through a dungeon with the game's own engine, handlers and
// room loop, trying every listed option at every menu, and checks at the end
// of every room of every game what the game promises.
//
// The search, room by room (explorer.cpp):
//   1. The games at the start of a room are a layer: distinct states, each
//      with the shortest script that reaches it (the first layer is the
//      dealt dungeon alone).
//   2. Each game of the layer is searched through the room (room_search.cpp):
//      a RoomPlayer replays the room from that state with a script of answers
//      (room_player.cpp) and, where the script ends, the search picks the next
//      answer. The room's menus form a graph: a menu is its kind and the
//      game's position there (the state and every step the handlers still
//      hold), so two menus with equal keys play alike and are answered once;
//      each answer is an Edge to another menu, to death, or to the room's end.
//      Every answer at every menu is played once; the room's endings come out
//      in the order of their shortest scripts.
//   3. The endings of all the layer's games, searched side by side on several
//      threads in chunks, are merged in order into the next layer
//      (endings.hpp: Layer), each state kept once with the first of its
//      shortest scripts. Only the way back (parent, answers) is kept once the
//      room after is done.
//   4. After the last room the endings are only counted and ranked
//      (EndingTally, over a FingerprintSet of their keys): how many, the best
//      and worst health, and the best one's shortest script, recorded as it
//      is found and written out by following the way back through the layers.
//   A broken promise stops everything with the script that breaks it; a room
//   that never ends is caught by the room's cap on answers and transcript, or
//   by the Watchdog when a game loops silently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "explore/dungeon.hpp"
#include "game/game.hpp"

struct RoomFigures {
    std::size_t states_after = 0;  // distinct states at the end of the room
    std::size_t deaths = 0;        // distinct ways to die in the room
    std::size_t menus = 0;         // distinct menus answered in the room
    std::size_t replays = 0;       // games played to find them
};

struct Exploration {
    std::vector<RoomFigures> rooms;  // one for each room explored
    // True when the states after a room passed ExploreOptions::max_states and
    // the rooms after it were not explored; the endings are then those of the
    // last room explored.
    bool stopped_early = false;
    std::size_t endings = 0;  // distinct states that survive the last room
    int best_health = 0;      // among those endings
    int worst_health = 0;
    // How many endings leave each health: [h] for health h.
    std::vector<std::size_t> endings_by_health;
    // Distinct ways to die in every room explored, counted room by room.
    std::size_t deaths = 0;
    // One shortest script of answers that reaches the best ending, a room's
    // answers to a line: it replays through the game as it stands.
    std::string best_script;
    std::size_t best_script_answers = 0;
    // The longest of the shortest scripts that reach each ending.
    std::size_t most_answers_to_an_ending = 0;
    // Empty when every promise held; otherwise the first one broken, with the
    // answers (from the first room on) that lead to it.
    std::string broken_promise;
    std::string broken_script;
    // With ExploreOptions::keep_endings: every distinct ending, described as
    // describe_ending() describes a game, and the answers of a shortest script
    // that reaches it.
    std::vector<std::string> endings_described;
    std::vector<std::size_t> endings_answers;
};

// Told when one game has played for longer than the time limit without
// asking anything: a room that loops forever, which nothing can stop. Gets the
// broken promise and the answers that lead to it; must not return.
using OnStuck = std::function<void(const std::string& promise, const std::string& script)>;

// Writes the broken promise and the answers to standard error and ends the
// process with status 1.
[[noreturn]] void report_stuck_and_exit(const std::string& promise, const std::string& script);

struct ExploreOptions {
    int room_count = DUNGEON_SIZE;  // explore only the first rooms
    // How each room is settled: the game's own room encounters, unless a test
    // plants a fault.
    RoomSettler settle = settle_room;
    bool keep_endings = false;
    // Stop after the first room whose distinct states pass this many (0: never).
    std::size_t max_states = 0;
    // Games explored side by side; the figures do not depend on it.
    unsigned threads = 1;
    // Seconds one game may go on without asking anything (0: no limit).
    double silence_limit = 10.0;
    OnStuck on_stuck = report_stuck_and_exit;
    // Told after every room: its number (from 1), its figures, the seconds so far.
    std::function<void(std::size_t, const RoomFigures&, double)> progress;
};

Exploration explore(const Dungeon& dungeon, const ExploreOptions& options = {});

// A game taken up where a player left it: in room `room` (from 0), which it
// entered in `state`, after the answers `given` there (as they were read), at
// a menu of which only the ways on from option `option` (from 1) are explored.
struct TakenUp {
    std::size_t room = 0;
    GameState state;
    std::vector<Answer> given;
    int option = 1;
};

// Every way on from a game taken up, through the rest of the dungeon. The
// scripts found start where it was taken up.
Exploration explore_from(const Dungeon& dungeon, const TakenUp& taken_up,
                         const ExploreOptions& options = {});

// A game's state between rooms, as text: "15/15 I:(H5) H:(C2)(C3)... drawn:54",
// the last figure the random numbers drawn so far (two games that differ only
// there play Morvek's next game with different numbers).
std::string describe_ending(const GameState& state);

// Writes answers the way a player types them: one room's answers to a line.
std::string script_text(const std::vector<std::vector<std::uint8_t>>& answers_by_room);
