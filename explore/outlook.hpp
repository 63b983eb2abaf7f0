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
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "explore/room_player.hpp"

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

// A state key in 64 bits (FNV-1a), the same on every platform.
std::uint64_t key_fingerprint(std::string_view key);

// The outlook of every game at the start of a room: one line a game,
// "<room from 1> <fingerprint, 16 hex digits> <best> <worst> <death|safe>",
// best and worst "none" when every way dies; rooms in order, then
// fingerprints.
class OutlookTable {
  public:
    struct Entry {
        std::uint32_t room;  // from 0
        std::uint64_t fingerprint;
        Outlook outlook;
        bool operator<(const Entry& other) const {
            return room != other.room ? room < other.room : fingerprint < other.fingerprint;
        }
        bool operator==(const Entry& other) const = default;
    };

    OutlookTable() = default;
    explicit OutlookTable(std::vector<Entry> entries);  // sorted here
    // A table that keeps only the high 32 bits of each fingerprint, for a
    // smaller page, and looks games up by those: as exact as long as they
    // stay distinct within each room (distinct() says).
    [[nodiscard]] OutlookTable cut_to_high_bits() const;

    // False (and the table left empty) for text that is not such a table.
    bool read(std::string_view text);
    [[nodiscard]] std::string text() const;

    // The outlook of a game at the start of `room`, when tabled.
    [[nodiscard]] const Outlook* find(std::size_t room, std::uint64_t fingerprint) const;
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    // No two games of one room share a fingerprint.
    [[nodiscard]] bool distinct() const;

  private:
    std::vector<Entry> entries_;
    std::uint64_t kept_bits_ = ~std::uint64_t{0};  // of the fingerprints
};

inline constexpr std::uint64_t kHighBits = 0xFFFFFFFF00000000ULL;

// Outlooks on one dungeon, searched on one thread: from a game at a room's
// start, or from an option of the menu a game taken up waits at (as
// TakenUp says). Games met again at a room's start are looked up, in the
// table or among those already searched.
class Lookahead {
  public:
    Lookahead(const Dungeon& dungeon, const OutlookTable* table, int rooms = DUNGEON_SIZE,
              RoomSettler settle = settle_room);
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
    Outlook from_option(std::size_t room, const GameState& start, std::span<const Answer> given,
                        int option);
    // Games at a room's start searched so far: none while the table has them.
    [[nodiscard]] std::size_t starts_searched() const { return starts_searched_; }

  private:
    struct Room;
    [[nodiscard]] const Outlook* tabled(std::size_t room, const std::string& key) const;
    struct RoomSearch search(std::size_t room, const struct RoomStart& start, bool dies_before);
    bool some_way_dies(std::size_t room, const std::string& key);
    bool dies_after(std::size_t room, const struct RoomSearch& search);
    static std::vector<const struct RoomEnding*> by_health(const struct RoomSearch& search);
    Outlook after(std::size_t room, const struct RoomSearch& search, bool dies_before);

    const Dungeon& dungeon_;
    const OutlookTable* table_;
    std::size_t rooms_;
    RoomSettler settle_;
    std::vector<std::unique_ptr<Room>> searched_;
    std::size_t starts_searched_ = 0;
    int enough_ = INT_MAX;
};
