// What a game is between two answers at a room's start: everything that
// decides how it goes on. Two games with equal states play alike from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.hpp"

struct Room {
    Card encounter;
    Card treasure;
    bool visited = false;

    friend bool operator==(const Room&, const Room&) = default;
};

// Every game starts at this health, of this maximum.
inline constexpr int START_HEALTH = 15;

struct GameState {
    int health = START_HEALTH;
    int max_health = START_HEALTH;
    int damage_bonus = 0;  // added to the next draw of a fight
    std::vector<Card> inventory;
    std::deque<Card> hand_deck;
    std::vector<Room> rooms;
    // Random numbers drawn since the game began (the deal's included): with
    // the seed, where the random sequence stands.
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
