// Every way through one room from one game: the menus met, the ways to die,
// and each distinct state the room can end in with the first of the shortest
// answer scripts that reach it. The game is copied at every menu and each
// copy given one answer, so every answer at every distinct menu is played
// once; what the game promises is checked at the end of every way, from the
// game's values.
#pragma once

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_engine.hpp"

using Answers = std::vector<std::uint8_t>;

// 128 bits of a key: two keys with the same fingerprint are taken for one.
struct KeyFingerprint {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend bool operator==(const KeyFingerprint&, const KeyFingerprint&) = default;
};
KeyFingerprint fingerprint_of(std::string_view key);

struct RoomEnding {
    std::string key;             // the key of the game at the room's end, when kept
    KeyFingerprint fingerprint;  // of that key
    int health = 0;
    bool last = false;               // the run ended with the room: it was the dungeon's last
    std::uint32_t answer_count = 0;  // of its shortest script
    // The way to it: the menu the last answer was given at (or none), and that answer.
    std::uint32_t menu = 0;
    std::uint8_t answer = 0;
};

struct RoomSearch {
    // In the order of their scripts: shorter first, then answer by answer.
    std::vector<RoomEnding> endings;
    std::size_t deaths = 0;  // distinct ways to die: answers at distinct menus that kill
    std::size_t menus = 0;   // distinct menus
    // Empty when every promise held; otherwise the broken one and the script
    // (in this room, from where the search began) that breaks it.
    std::string broken;
    Answers broken_answers;
    // The search gave up before it had played every way (SearchOptions): its
    // endings and deaths are some of the room's, not all.
    bool abandoned = false;

    // The answers of an ending's script, from where the search began.
    [[nodiscard]] Answers answers_to(const RoomEnding& ending) const;

    // How each menu was first reached: the menu before it and the answer.
    struct Link {
        std::uint32_t from;
        std::uint8_t answer;
    };
    std::vector<Link> links;
    static constexpr std::uint32_t kStart = 0xFFFFFFFF;
};

// What a watchdog sees of a search: a count that moves with every answer
// given, and the answers being played. A count that stops moving means a room
// that loops without asking anything. Each thread's pulse has a cache line of
// its own, which it alone writes.
struct alignas(64) SearchPulse {
    std::atomic<unsigned long long> beats{0};
    std::atomic<bool> searching{false};
    std::atomic<std::size_t> room{0};  // the room searched, from 0
    std::atomic<std::size_t> from{0};  // the game it starts from, in that room's layer
    const Answers* script = nullptr;   // read only once the beats have stopped
};

// Whether a search checks what the game promises at the end of every way.
enum class Promises { Checked, Unchecked };

// When a search may stop short: once some ending reaches `health` (where no
// game ends higher) and some way dies, found here or known to die before.
// Only the best and whether some way dies are then exact.
struct StopAt {
    int health = INT_MAX;
    bool dies_before = false;
};

struct SearchOptions {
    Promises promises = Promises::Checked;
    StopAt stop;
    // Whether the endings keep their whole keys, or only their fingerprints
    // (enough for the last room's, which are only counted and ranked).
    bool whole_keys = true;
    SearchPulse* pulse = nullptr;
    // A search gives up once it has met more distinct menus than this, and
    // says it did: RoomSearch::abandoned.
    std::size_t most_menus = std::numeric_limits<std::size_t>::max();
};

// Searches rooms one after another, keeping what it has made room for.
class RoomSearcher {
  public:
    RoomSearcher();
    ~RoomSearcher();
    RoomSearcher(const RoomSearcher&) = delete;
    RoomSearcher& operator=(const RoomSearcher&) = delete;

    // Every way on from `start` to the end of the room it is in: a game
    // paused before a room (or before its banner), or one waiting at a menu
    // of the room. With `option` (from 1), only the
    // ways on from that option of the menu `start` waits at; the scripts found
    // then start after it, and that menu is not counted.
    RoomSearch search(const GameEngine& start, int option, const SearchOptions& options);
    // The same, into a search whose vectors are used again.
    void search(const GameEngine& start, int option, const SearchOptions& options,
                RoomSearch& into);
    // The bytes its tables and vectors keep from one search to the next (the
    // most the largest search since the tables were last let go needed).
    [[nodiscard]] std::size_t held_bytes() const;

  private:
    class Graph;
    std::unique_ptr<Graph> graph_;
};

// A search with a searcher of its own.
RoomSearch search_room(const GameEngine& start, int option = 0, const SearchOptions& options = {});
