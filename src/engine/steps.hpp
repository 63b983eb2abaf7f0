// Where each handler stands while the game waits for an answer: what it was
// given and what it counts, as data. A handler that calls another (a fight
// that wins a treasure, a genie that grants one) waits below it until it is
// done; the steps nest as the handlers do, the room loop's at the bottom.
//
// Every step is made of bytes alone, with no padding: its bytes are exactly
// what it holds, so a game's key, made from those bytes, says everything the
// steps hold, whatever is added to them later.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <variant>

#include "engine/game_state.hpp"

// The room a handler works on, as its two cards' places in the master deck:
// a room of the dungeon, or a card drawn from the hand deck, which stands in
// a room of its own as both its encounter and its treasure.
struct RoomCards {
    std::uint8_t encounter = 0;
    std::uint8_t treasure = 0;

    static RoomCards of(const Room& room) {
        return {master_position(room.encounter), master_position(room.treasure)};
    }
    [[nodiscard]] Room room() const { return Room{CARDS[encounter], CARDS[treasure], false}; }
    [[nodiscard]] const Card& treasure_card() const { return CARDS[treasure]; }
    friend bool operator==(const RoomCards&, const RoomCards&) = default;
};

// Inventory places put up for trade, a bit each.
struct PutUp {
    std::array<std::uint8_t, 8> bits{};

    [[nodiscard]] bool has(std::size_t place) const {
        return place < 64 && ((bits[place / 8] >> (place % 8)) & 1U) != 0;
    }
    void flip(std::size_t place) {
        if (place < 64) {
            bits[place / 8] = static_cast<std::uint8_t>(bits[place / 8] ^ (1U << (place % 8)));
        }
    }
    friend bool operator==(const PutUp&, const PutUp&) = default;
};

namespace step {

// The room loop, in one room: entering it, then, once it is settled, leaving it.
struct WalkRoom {
    enum class Phase : std::uint8_t { Enter, Leave, Left };
    std::uint8_t index = 0;         // of the room in the dungeon
    std::uint8_t cards_before = 0;  // the card count when it was entered
    Phase phase = Phase::Enter;
    friend bool operator==(const WalkRoom&, const WalkRoom&) = default;
};

// A fellow adventurer: attack or trade, and then the fight or the trade.
struct MeetAdventurer {
    RoomCards room;
    bool answered = false;
    friend bool operator==(const MeetAdventurer&, const MeetAdventurer&) = default;
};

// A white priestess met in a room: heal, or take the treasure.
struct MeetPriestess {
    RoomCards room;
    bool answered = false;
    friend bool operator==(const MeetPriestess&, const MeetPriestess&) = default;
};

// A fight against the room's encounter; its treasure is the prize.
struct Fight {
    RoomCards room;
    bool won = false;  // and the treasure is being resolved
    friend bool operator==(const Fight&, const Fight&) = default;
};

// Choosing an item during a fight.
struct UseItem {
    friend bool operator==(const UseItem&, const UseItem&) = default;
};

// A treasure being resolved: the room's, or a drawn card's.
struct Treasure {
    enum class Phase : std::uint8_t { Find, Genie, Morvek };
    RoomCards room;
    Phase phase = Phase::Find;
    friend bool operator==(const Treasure&, const Treasure&) = default;
};

// The Genie of Luck's three gifts.
struct Luck {
    std::uint8_t given = 0;      // gifts resolved so far
    std::uint8_t untouched = 0;  // hand deck cards in front of all it has drawn
    bool giving = false;         // a gift is being resolved
    friend bool operator==(const Luck&, const Luck&) = default;
};

// Morvek's game, met or found in this room.
struct Morvek {
    RoomCards room;
    bool prize_given = false;       // the prize is being resolved
    bool treasure_settled = false;  // the prize is the room's own treasure
    friend bool operator==(const Morvek&, const Morvek&) = default;
};

// Buying the offered card with cards put up from the inventory.
struct Trade {
    std::uint8_t offered = 0;  // the card's place in the master deck
    bool selling = false;      // past "Will you buy it?"
    PutUp put_up;
    friend bool operator==(const Trade&, const Trade&) = default;
};

}  // namespace step

using Step = std::variant<step::WalkRoom, step::MeetAdventurer, step::MeetPriestess, step::Fight,
                          step::UseItem, step::Treasure, step::Luck, step::Morvek, step::Trade>;

// Each step's bytes are all it holds.
template <typename... Kinds>
constexpr bool all_bytes(std::variant<Kinds...>* /*unused*/) {
    return (((std::is_empty_v<Kinds> ||
              std::has_unique_object_representations_v<Kinds>)&&alignof(Kinds) == 1 &&
             std::is_trivially_copyable_v<Kinds>)&&...);
}
static_assert(all_bytes(static_cast<Step*>(nullptr)),
              "a step holds bytes alone, with no padding, so that its key says all it holds");

// The steps of the handlers under way, the room loop's first. Handlers nest
// a few deep at most: each level below the room's own needs one of the three
// cards that start another (the Genie of Luck and the two jokers). A step
// pushed past the bound would be a fault of the handlers: the process stops
// at once, rather than play on a game that has lost a step.
class Steps {
  public:
    static constexpr std::size_t kCapacity = 16;

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    Step& top() { return steps_[size_ - 1]; }
    [[nodiscard]] const Step& top() const { return steps_[size_ - 1]; }
    const Step& operator[](std::size_t i) const { return steps_[i]; }
    void push(const Step& step) {
        if (size_ == kCapacity) {
            std::abort();
        }
        steps_[size_++] = step;
    }
    void pop() { --size_; }
    void clear() { size_ = 0; }

    friend bool operator==(const Steps& a, const Steps& b) {
        if (a.size_ != b.size_) {
            return false;
        }
        for (std::size_t i = 0; i < a.size_; ++i) {
            if (!(a.steps_[i] == b.steps_[i])) {
                return false;
            }
        }
        return true;
    }

  private:
    std::array<Step, kCapacity> steps_{};
    std::uint8_t size_ = 0;
};
