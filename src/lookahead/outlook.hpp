// What lies ahead of a game: the best and worst health it can leave the last
// room with, and whether some way on dies. Worked out room by room from the
// room searches' endings, with a table of the outlooks of every game at the
// start of the first rooms (made by the explorer, which sees them all), and
// searched on from there for the rooms after.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/game.hpp"
#include "lookahead/room_search.hpp"

struct Outlook {
    static constexpr int kNoEnding = -1;
    int best = kNoEnding;  // the highest health left after the last room
    int worst = INT_MAX;   // the lowest
    bool can_die = false;

    [[nodiscard]] bool any_ending() const { return best != kNoEnding; }
    void add_ending(int health);
    void add(const Outlook& other);
    friend bool operator==(const Outlook&, const Outlook&) = default;
};

// The games at the start of rooms 1 to this one have their outlooks tabled.
inline constexpr std::size_t kTabledRooms = 10;

// The outlook of every game at the start of the first rooms, looked up by
// the fingerprint of its key (fingerprint_of). Packed, as the explorer writes it and the
// page carries it, it takes six bytes a game, rooms in order, then
// fingerprints:
//   bytes 0 to 3: the high 32 bits of the game's fingerprint, lowest byte first;
//   bytes 4 and 5, lowest byte first, from the lowest bit up: the room (from
//   1, 4 bits), the best and the worst health (5 bits each; 31 for both when
//   every way dies) and whether some way dies (1 bit).
// Only the high 32 bits of a fingerprint are kept: exact as long as no two
// games of one room share them, which packing checks.
class OutlookTable {
  public:
    static constexpr std::size_t kPackedBytes = 6;  // a game

    struct Entry {
        std::uint32_t room;         // from 0
        std::uint32_t fingerprint;  // its high 32 bits
        Outlook outlook;
        bool operator<(const Entry& other) const {
            return room != other.room ? room < other.room : fingerprint < other.fingerprint;
        }
        bool operator==(const Entry& other) const = default;
    };
    static std::uint32_t high_bits(const KeyFingerprint& fingerprint) {
        return static_cast<std::uint32_t>(fingerprint.high >> 32);
    }

    OutlookTable() = default;
    explicit OutlookTable(std::vector<Entry> entries);  // sorted here

    // The packed bytes; nothing when two games of one room share their
    // fingerprints' high bits, or an outlook does not fit its bits.
    [[nodiscard]] std::optional<std::string> packed() const;
    // False (and the table left empty) for bytes that are not such a table.
    bool unpack(std::string_view bytes);

    // The outlook of a game at the start of `room`, when tabled.
    [[nodiscard]] const Outlook* find(std::size_t room, const KeyFingerprint& fingerprint) const;
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

// Outlooks on one dungeon, searched on one thread: from a game at a room's
// start, or from an option of the menu a game waits at. Games met again at a
// room's start are looked up, in the table or among those already searched.
class Lookahead {
  public:
    // On the dungeon `dealt` was dealt (a game before its banner); the table,
    // when given, must outlive the lookahead.
    Lookahead(const GameEngine& dealt, const OutlookTable* table, int rooms = DUNGEON_SIZE);
    ~Lookahead();
    Lookahead(const Lookahead&) = delete;
    Lookahead& operator=(const Lookahead&) = delete;

    // Once set, a search stops where some way reaches this health (no way
    // ends higher) and some way dies, found there or before: no more can
    // change what the player is shown. Where some way dies, worst is then
    // only the lowest found so far.
    void stop_at(int enough) { enough_ = enough; }

    // `dies_before`: some way on from where the search began dies, so only
    // the best is still sought (can_die may then fall short, and worst).
    Outlook from_start(std::size_t room, const std::string& key, bool dies_before = false);
    // The ways on from option `option` (from 1) of the menu `game` waits at.
    Outlook from_option(const GameEngine& game, int option);
    // Games at a room's start searched so far: none while the table has them.
    [[nodiscard]] std::size_t starts_searched() const { return starts_searched_; }

  private:
    struct Known;
    struct Room;
    [[nodiscard]] const Outlook* tabled(std::size_t room, const std::string& key) const;
    RoomSearch search(std::size_t room, const GameEngine& start, int option, bool dies_before);
    bool some_way_dies(std::size_t room, const std::string& key);
    bool dies_after(std::size_t room, const RoomSearch& search);
    static std::vector<const RoomEnding*> by_health(const RoomSearch& search);
    Outlook after(std::size_t room, const RoomSearch& search, bool dies_before);

    const RoomLoop* room_loop_;
    const OutlookTable* table_;
    std::size_t rooms_;
    std::vector<std::unique_ptr<Room>> searched_;
    std::size_t starts_searched_ = 0;
    int enough_ = INT_MAX;
};
