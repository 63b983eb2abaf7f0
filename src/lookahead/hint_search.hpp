// Hints that prove: at the menu a game waits at, for each option, the most and
// the least health it can end the dungeon with, or that some way dies. One
// search answers only that: it takes the game room by room, merges games met
// again in a table of fixed size, cuts off every way that a bound proves
// cannot change an answer, tries the likeliest ways first, and stops as soon
// as every answer is proven. It never counts endings.
//
// It can be stopped at any moment. What it has proven then is an interval for
// each answer, always true, and exact where its ends meet.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/game_engine.hpp"
#include "lookahead/room_search.hpp"

// Health after the last room, where 0 stands for death.
using Health = int;
inline constexpr Health kDeath = 0;
// More than any game can end with: no bound at all.
inline constexpr Health kUnbounded = 255;

// A value proven to lie from `low` to `high`, both included.
struct Proven {
    Health low = kDeath;
    Health high = kUnbounded;

    [[nodiscard]] bool exact() const { return low == high; }
    friend bool operator==(const Proven&, const Proven&) = default;
};

// What is proven of one option: the most health it can end the dungeon with
// (kDeath: every way dies) and the least (kDeath: some way dies).
struct OptionHint {
    Proven best;
    Proven worst;

    [[nodiscard]] bool exact() const { return best.exact() && worst.exact(); }
    friend bool operator==(const OptionHint&, const OptionHint&) = default;
};

// Which of the random numbers a game will draw are odd: a game of Morvek's
// drawing an odd one is lost.
class NextDraws {
  public:
    // The next `count` numbers `from` draws.
    NextDraws(const RandomSource& from, std::size_t count);
    // Of the `games` numbers drawn after the first `drawn` (counted as the
    // source counts them), how many are odd, at most.
    [[nodiscard]] int odd(std::uint32_t drawn, int games) const;
    // Whether one of those numbers may be even (any not looked at may).
    [[nodiscard]] bool any_even(std::uint32_t drawn, int games) const;

  private:
    std::uint32_t first_;
    std::vector<bool> odd_;
};

// The most health a game paused before a room can end the dungeon with, and
// the least, from what it holds, what the rooms not yet entered hold, and the
// random numbers it will draw: bounds that every way on keeps within.
Health most_health(const GameEngine& game);
Health least_health(const GameEngine& game);

// Games whose bounds have been narrowed, by the fingerprint of their keys, in
// a table of fixed size: a game met again is not searched again, and once the
// table is full a game searched in a later room (less work to search again)
// gives way to one of an earlier room. What it holds is always true.
class BoundsTable {
  public:
    // Of `bytes` at most. Its memory is taken from the system as it is
    // first written, not all at once.
    explicit BoundsTable(std::size_t bytes);

    struct Bounds {
        Proven best;
        Proven worst;
    };
    // What is known of the game; nothing proven (every value possible) when
    // it is not in the table.
    [[nodiscard]] Bounds find(const KeyFingerprint& print) const;
    // What is known of the game, narrowed by `bounds`, which are also true.
    void narrow(const KeyFingerprint& print, const Bounds& bounds, std::size_t room);

    [[nodiscard]] std::size_t capacity() const { return size_; }
    [[nodiscard]] std::size_t bytes() const { return size_ * sizeof(Entry); }

  private:
    struct Entry {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        std::uint8_t best_low = 0;
        std::uint8_t best_high = 0;
        std::uint8_t worst_low = 0;
        std::uint8_t worst_high = 0;
        std::uint8_t room = 0;
        bool used = false;
    };
    static constexpr std::size_t kWays = 4;  // entries a fingerprint may take

    [[nodiscard]] std::size_t bucket(const KeyFingerprint& print) const;

    struct Free {
        void operator()(Entry* entries) const { std::free(entries); }
    };
    // All zero, which is empty: calloc's pages are given zeroed as they are
    // first touched.
    std::unique_ptr<Entry[], Free> entries_;
    std::size_t size_ = 0;
};

// How much memory a hint search may take by default, its table included.
inline constexpr std::size_t kDefaultHintMemory = std::size_t{256} << 20;

// Memory given to hints, shared out: half to the table, three eighths to the
// room searches (the rooms the largest search meets), the rest left for the
// games a search holds on its way.
struct HintMemory {
    std::size_t table;
    std::size_t search;

    static HintMemory within(std::size_t bytes) { return {bytes / 2, bytes / 8 * 3}; }
};

// The hints at the menu a game waits at, searched for until they are proven
// or the search is stopped.
class HintSearch {
  public:
    // The table must outlive the search; it may be shared by the searches of
    // one dungeon, one after another (the page keeps one for a whole game).
    // `memory` bounds what the search takes beside the table.
    HintSearch(const GameEngine& game, BoundsTable& table,
               std::size_t memory = HintMemory::within(kDefaultHintMemory).search);
    ~HintSearch();
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;

    // Searches on until every hint is proven (true) or the clock passes
    // `deadline` (false: searching on later goes on from there).
    bool run_until(std::chrono::steady_clock::time_point deadline);
    bool run() { return run_until(std::chrono::steady_clock::time_point::max()); }

    // One hint an option, option 1 first: what is proven so far. None when
    // the game waits at no menu.
    [[nodiscard]] std::vector<OptionHint> hints() const;
    [[nodiscard]] bool proven() const;
    // Whether it has searched all it can: every hint proven, or some left
    // unproven by a room too large for the memory given.
    [[nodiscard]] bool done() const;

    // What the search has done so far.
    struct Figures {
        std::size_t rooms_searched = 0;  // room searches, each from one game
        std::size_t menus = 0;           // the menus those searches met
        std::size_t known = 0;           // games whose bounds the table held
        std::size_t cut = 0;             // games cut off by bounds
        std::size_t undecided = 0;       // games too large to search in the memory given
    };
    [[nodiscard]] const Figures& figures() const { return figures_; }

  private:
    class Task;

    std::vector<std::unique_ptr<Task>> tasks_;  // for each option, the best, then the worst
    std::size_t turn_ = 0;                      // of the task to search next
    Figures figures_;
};

// Whether a way through the dungeon `dealt` was dealt (a game before its
// banner) is proven to end alive: searched until one is found, or until every
// way is proven to die (false then, and where `memory` cannot hold a room it
// must search).
bool proven_survivable(const GameEngine& dealt, std::size_t memory = kDefaultHintMemory);

// The hints at the menu `game` waits at, proven (or as far as the clock
// allowed), with a table of their own of `memory` bytes in all.
std::vector<OptionHint> prove_hints(
    const GameEngine& game, std::size_t memory = kDefaultHintMemory,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());
