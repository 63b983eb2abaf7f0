// Plays every way through a dungeon with the game's own engine, handlers and
// room loop, trying every listed option at every menu. Games that end a room
// in the same state go on as one; a menu met again in the same state inside a
// room is not explored twice. At the end of every room of every game it checks
// what the game promises, and stops at the first broken promise with the
// answers that lead to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// A game's state between rooms, as text: "15/15 I:(H5) H:(C2)(C3)... drawn:54",
// the last figure the random numbers drawn so far (two games that differ only
// there play Morvek's next game with different numbers).
std::string describe_ending(const GameState& state);

// Writes answers the way a player types them: one room's answers to a line.
std::string script_text(const std::vector<std::vector<std::uint8_t>>& answers_by_room);
