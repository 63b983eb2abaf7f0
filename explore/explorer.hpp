// Plays every way through a dungeon with the game's own engine, handlers and
// room loop, trying every listed option at every menu, and checks at the end
// of every room of every game what the game promises.
//
// The search, room by room (explorer.cpp):
//   1. The games at the start of a room are a layer: distinct states, each
//      with the shortest script that reaches it (the first layer is the
//      dealt dungeon alone).
//   2. Each game of the layer is searched through the room
//      (lookahead/room_search.cpp): the game is copied at every menu and each
//      copy given one answer. A menu is the game's key there (its state and
//      every step its handlers are in), so two menus with equal keys play
//      alike and are answered once; every answer at every menu is played
//      once, breadth first, and the room's endings come out in the order of
//      their shortest scripts.
//   3. The endings of all the layer's games, searched side by side on several
//      threads in chunks, are merged in order into the next layer
//      (endings.hpp: Layer), each state kept once with the first of its
//      shortest scripts. Only the way back (parent, answers) is kept once the
//      room after is done.
//   4. After the last room the endings are only counted and ranked
//      (EndingTally, over a FingerprintSet of their keys): how many, the best
//      and worst health, and the best one's shortest script, recorded as it
//      is found and written out by following the way back through the layers.
//   A broken promise stops everything with the script that breaks it; a game
//   that loops without end inside a room is caught by the Watchdog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "lookahead/room_search.hpp"

struct RoomFigures {
    std::size_t states_after = 0;  // distinct states at the end of the room
    std::size_t deaths = 0;        // distinct ways to die in the room
    std::size_t menus = 0;         // distinct menus answered in the room
    // The most memory the explorer's own structures needed while the room was
    // explored, in bytes: what they held, and room for the next growth of the
    // one that grows most at once (explore/footprint.hpp).
    std::size_t memory = 0;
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
    // answers to a line: it replays through the game as it stands. The same
    // answers, a room's each.
    std::string best_script;
    std::vector<Answers> best_answers;
    std::size_t best_script_answers = 0;
    // The longest of the shortest scripts that reach each ending.
    std::size_t most_answers_to_an_ending = 0;
    // Empty when every promise held; otherwise the first one broken, with the
    // answers (from the first room on) that lead to it.
    std::string broken_promise;
    std::string broken_script;
    // Set when the explorer's own structures would have needed more memory
    // than ExploreOptions::memory_limit: it stopped in the last room of
    // `rooms`, whose figures are those of the searches merged there so far,
    // and found no endings.
    struct MemoryStop {
        std::size_t room = 0;      // from 1
        std::size_t searched = 0;  // of the room's searches, merged
        std::size_t searches = 0;  // in all: one for each game at its start
    };
    std::optional<MemoryStop> out_of_memory;
    // With ExploreOptions::keep_endings: every distinct ending, described as
    // describe_ending() describes a game, and the answers of a shortest script
    // that reaches it.
    std::vector<std::string> endings_described;
    std::vector<std::size_t> endings_answers;
    // Exploring from a game taken up: every way on from each option of the
    // menu it waits at, option 1 first. (A whole run has one, which is all.)
    struct OptionFigures {
        std::size_t endings = 0;  // distinct states after the last room
        std::size_t deaths = 0;   // distinct ways to die, counted room by room
        int best_health = 0;      // among the endings, when there are any
        int worst_health = 0;
    };
    std::vector<OptionFigures> by_option;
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
    bool keep_endings = false;
    // Stop after the first room whose distinct states pass this many (0: never).
    std::size_t max_states = 0;
    // Bytes the explorer's own structures may need at once (0: no bound): the
    // games of each room with their keys, answers and index, the tally of the
    // last room's endings and the searches of the chunks, each with room for
    // its next growth. It stops, in the room where
    // they would need more, as soon as a search merged takes them past it.
    std::size_t memory_limit = 0;
    // Games explored side by side; the figures do not depend on it.
    unsigned threads = 1;
    // Seconds one game may go on without asking anything (0: no limit).
    double silence_limit = 10.0;
    OnStuck on_stuck = report_stuck_and_exit;
    // Told after every room: its number (from 1), its figures, the seconds so far.
    std::function<void(std::size_t, const RoomFigures&, double)> progress;
};

// Every way through the dungeon `dealt` was dealt: the game before its banner.
Exploration explore(const GameEngine& dealt, const ExploreOptions& options = {});

// Every way on from each option of the menu a game taken up waits at, through
// the rest of the dungeon, explored together: the games that several options
// lead to are searched once. The figures are for all options together, and
// by option in by_option; the scripts start where the game was taken up.
Exploration explore_from(const GameEngine& dealt, const GameEngine& taken_up,
                         const ExploreOptions& options = {});

// A game between rooms, as text: "15/15 I:(H5) H:(C2)(C3)... drawn:54",
// the last figure the random numbers drawn so far (two games that differ only
// there play Morvek's next game with different numbers).
std::string describe_ending(const GameEngine& game);

// Writes answers the way a player types them: one room's answers to a line.
std::string script_text(const std::vector<std::vector<std::uint8_t>>& answers_by_room);

// What the explorer found of a whole dungeon, as JSON, for whatever reads it
// (the page is built with the fixed dungeon's): on one line,
//   {"dungeon":10,"endings":5407880,"deaths":117727,"best":15,"worst":1,
//    "endings_by_health":[0,99729,...,1631631],"best_line":[[1],[2],[1,1],...]}
// "dungeon" the seed it was dealt from; "endings" the distinct endings after
// the last room and "deaths" the ways to die; "best" and "worst" the most and
// least health among the endings (0 for both where every way dies);
// "endings_by_health" the endings that leave each health, from 0 (none) up to
// the most; "best_line" the answers of one shortest script to the best
// ending, a room's each (empty where every way dies).
std::string summary_json(const Exploration& exploration, unsigned seed);
