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

std::string position_key(const GameState& state, const std::vector<Pending>& pending) {
    std::string key;
    append_position_key(key, Position{state, pending});
    return key;
}

// Whatever a pending step holds tells positions apart, as the state does:
// equal keys for equal positions only.
TEST(PositionKey, EveryPartOfEveryStepChangesIt) {
    const Room room{card('S', 7), card('H', 2), true};
    const Room other_treasure{card('S', 7), card('H', 3), true};
    const Room not_visited{card('S', 7), card('H', 2), false};
    const std::vector<Pending> original{step::WalkRoom{3, 54}, step::Fight{room}, step::UseItem{}};
    struct Case {
        const char* name;
        std::vector<Pending> pending;
    };
    const Case cases[] = {
        {"the same steps", original},
        {"another room", {step::WalkRoom{4, 54}, step::Fight{room}, step::UseItem{}}},
        {"another count of cards", {step::WalkRoom{3, 53}, step::Fight{room}, step::UseItem{}}},
        {"another treasure", {step::WalkRoom{3, 54}, step::Fight{other_treasure}, step::UseItem{}}},
        {"a room not visited", {step::WalkRoom{3, 54}, step::Fight{not_visited}, step::UseItem{}}},
        {"one step fewer", {step::WalkRoom{3, 54}, step::Fight{room}}},
        {"another step, holding the same",
         {step::WalkRoom{3, 54}, step::Treasure{room}, step::UseItem{}}},
        {"another step, holding the same",
         {step::WalkRoom{3, 54}, step::Morvek{room}, step::UseItem{}}},
        {"Morvek guarding another treasure",
         {step::WalkRoom{3, 54}, step::Morvek{other_treasure}, step::UseItem{}}},
        {"an adventurer", {step::WalkRoom{3, 54}, step::MeetAdventurer{room}, step::UseItem{}}},
        {"a priestess", {step::WalkRoom{3, 54}, step::MeetPriestess{room}, step::UseItem{}}},
        {"a genie's gifts", {step::WalkRoom{3, 54}, step::Luck{1, 20}}},
        {"another gift given", {step::WalkRoom{3, 54}, step::Luck{2, 20}}},
        {"another card reached", {step::WalkRoom{3, 54}, step::Luck{1, 19}}},
        {"a trade", {step::WalkRoom{3, 54}, step::Trade{card('H', 9), 0}}},
        {"another card offered", {step::WalkRoom{3, 54}, step::Trade{card('H', 8), 0}}},
        {"a card put up", {step::WalkRoom{3, 54}, step::Trade{card('H', 9), 1}}},
        {"a card put up far along", {step::WalkRoom{3, 54}, step::Trade{card('H', 9), 1ULL << 40}}},
    };
    const GameState state = a_game_under_way();
    std::vector<std::string> keys;
    for (const Case& c : cases) {
        keys.push_back(position_key(state, c.pending));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(keys[i] == position_key(state, original), i == 0);
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            EXPECT_EQ(keys[i] == keys[j], cases[i].pending == cases[j].pending) << cases[j].name;
        }
    }
    // The state is part of it too.
    GameState changed = state;
    changed.draws += 1;
    EXPECT_NE(position_key(changed, original), position_key(state, original));
}

}  // namespace
