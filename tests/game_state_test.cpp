// The game state's key names every state apart and gives the state back;
// equal states have equal keys and hashes.
#include "engine/game_state.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "support/scripted_engine.hpp"

namespace {

GameState a_game_under_way() {
    GameState state;
    state.health = 11;
    state.max_health = 17;
    state.damage_bonus = 3;
    state.inventory = {card('H', 5), card('D', 1)};
    state.hand_deck = {card('S', 2), card('C', 14), card('H', 13)};
    state.rooms = {Room{card('S', 7), card('H', 2), true},
                   Room{card('D', 12), card('S', 5), false}};
    state.draws = 70000;
    return state;
}

TEST(GameStateKey, EveryPartOfTheStateChangesItAndComesBack) {
    struct Case {
        const char* name;
        std::function<void(GameState&)> change;
    };
    const Case cases[] = {
        {"nothing", [](GameState&) {}},
        {"health", [](GameState& s) { s.health = 10; }},
        {"health at or below 0", [](GameState& s) { s.health = -4; }},
        {"maximum", [](GameState& s) { s.max_health = 15; }},
        {"bonus", [](GameState& s) { s.damage_bonus = 0; }},
        {"draws", [](GameState& s) { s.draws = 70001; }},
        {"inventory order", [](GameState& s) { std::swap(s.inventory[0], s.inventory[1]); }},
        {"a card from the inventory to the hand deck",
         [](GameState& s) {
             s.hand_deck.push_back(s.inventory.back());
             s.inventory.pop_back();
         }},
        {"hand deck order", [](GameState& s) { std::swap(s.hand_deck[0], s.hand_deck[2]); }},
        {"an empty inventory and hand deck",
         [](GameState& s) {
             s.inventory.clear();
             s.hand_deck.clear();
         }},
        {"a room visited", [](GameState& s) { s.rooms[1].visited = true; }},
        {"a room's cards", [](GameState& s) { std::swap(s.rooms[0], s.rooms[1]); }},
        {"no rooms", [](GameState& s) { s.rooms.clear(); }},
    };
    const GameState original = a_game_under_way();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState changed = original;
        c.change(changed);
        const std::string key = state_key(changed);
        EXPECT_EQ(state_from_key(key), changed);
        const bool same = std::string_view(c.name) == "nothing";
        EXPECT_EQ(changed == original, same);
        EXPECT_EQ(key == state_key(original), same);
        EXPECT_EQ(GameStateHash{}(changed) == GameStateHash{}(original), same);
    }
}

TEST(GameStateKey, AppendsAfterWhatTheKeyAlreadySays) {
    const GameState state = a_game_under_way();
    std::string key = "menu:";
    append_state_key(key, state);
    EXPECT_EQ(key, "menu:" + state_key(state));
}

}  // namespace
