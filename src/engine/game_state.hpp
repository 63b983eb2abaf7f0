// What a game is. A dungeon is dealt once from a seed; from then on the game
// is its GameState between two answers, and, while a menu waits, the steps
// the handlers have still to finish once it is answered: together, its
// Position. Two menus of one dungeon with equal positions play alike from
// there, whatever answers led to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cards/card.hpp"

// A room as dealt: the card met on entering it and the card it keeps.
struct Room {
    Card encounter;        // its value decides what stands in the room
    Card treasure;         // what the player can win there
    bool visited = false;  // set as the player enters; never cleared

    friend bool operator==(const Room&, const Room&) = default;
};

// Every game starts at this health, of this maximum.
inline constexpr int START_HEALTH = 15;

struct GameState {
    int health = START_HEALTH;      // 0 or less is death
    int max_health = START_HEALTH;  // raised by the Genie of Life
    // Added to the next draw of a fight (strength potions), then spent.
    int damage_bonus = 0;
    // The cards held, in the order they were taken; used and traded from any place.
    std::vector<Card> inventory;
    // The hand deck. Fights draw from its front and put the drawn card at its
    // back; every discard goes to its back too. The Genie of Luck and Morvek's
    // prize draw from its back: the cards most recently put there.
    std::deque<Card> hand_deck;
    // The twelve rooms in dealing order, walked from the first.
    std::vector<Room> rooms;
    // Random numbers drawn since the dungeon's seed was sown, the deal's 53
    // included, one more for every game of Morvek's played: with the seed,
    // where the random sequence stands.
    std::uint32_t draws = 0;

    friend bool operator==(const GameState&, const GameState&) = default;
};

struct GameStateHash {
    std::size_t operator()(const GameState& state) const noexcept;
};

// The state as a short string of bytes, the same on every platform: equal
// keys for equal states and for no others. Cards are written as their place
// in the master deck.
std::string state_key(const GameState& state);
// The key's bytes appended to `key`, for keys that say more than the state.
void append_state_key(std::string& key, const GameState& state);
// The state a key was made from.
GameState state_from_key(std::string_view key);

// What a handler still holds while a menu waits: whatever it was given and
// whatever it counts that decides what it does once the menu is answered.
// Every handler keeps one of these for as long as it runs.
namespace step {

struct WalkRoom {                    // the room loop, in one room
    std::uint32_t index = 0;         // of the room in the dungeon
    std::uint32_t cards_before = 0;  // the card count when it was entered
    friend bool operator==(const WalkRoom&, const WalkRoom&) = default;
};
struct MeetAdventurer {  // a fellow adventurer: attack or trade
    Room room;
    friend bool operator==(const MeetAdventurer&, const MeetAdventurer&) = default;
};
struct MeetPriestess {  // a white priestess: heal or take the treasure
    Room room;
    friend bool operator==(const MeetPriestess&, const MeetPriestess&) = default;
};
struct Fight {  // against the room's encounter; its treasure is the prize
    Room room;
    friend bool operator==(const Fight&, const Fight&) = default;
};
struct UseItem {  // choosing an item during a fight
    friend bool operator==(const UseItem&, const UseItem&) = default;
};
struct Treasure {  // resolving the room's treasure (a king goes back afterwards)
    Room room;
    friend bool operator==(const Treasure&, const Treasure&) = default;
};
struct Luck {                     // the Genie of Luck's three gifts
    std::uint32_t given = 0;      // gifts resolved so far
    std::uint32_t untouched = 0;  // hand deck cards in front of all it has drawn
    friend bool operator==(const Luck&, const Luck&) = default;
};
struct Morvek {  // Morvek's game, met or found in this room
    Room room;
    friend bool operator==(const Morvek&, const Morvek&) = default;
};
struct Trade {  // buying the offered card with cards put up from the inventory
    Card offered;
    std::uint64_t put_up = 0;  // bit p: inventory position p is put up
    friend bool operator==(const Trade&, const Trade&) = default;
};

}  // namespace step

using Pending = std::variant<step::WalkRoom, step::MeetAdventurer, step::MeetPriestess, step::Fight,
                             step::UseItem, step::Treasure, step::Luck, step::Morvek, step::Trade>;

// Where a game stands while a menu waits: its state, and the steps pending,
// the room loop's first, the one that asks last.
struct Position {
    const GameState& state;
    std::span<const Pending> pending;
};

// The position as bytes, appended to `key`: equal for equal positions and for
// no others.
void append_position_key(std::string& key, const Position& position);
