// The game state's key names every state apart and gives the state back;
// equal states have equal keys.
#include "engine/game_state.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <random>

#include "support/scripted_engine.hpp"

namespace {

std::string state_key(const GameState& state) {
    std::string key;
    append_state_key(key, state);
    return key;
}

// The state read back from its key, which it must fill exactly.
GameState state_from_key(std::string_view key) {
    KeyReader reader(key);
    GameState state;
    // A failed check here is recorded but does not return early, so the caller still gets whatever
    // state was read.
    EXPECT_TRUE(read_state_key(reader, state));
    // Bytes left over would mean that the key says more than the state read from it.
    EXPECT_TRUE(reader.read_exactly());
    return state;
}

// The parts are chosen so that the changes in the test below make a difference: the cards within a
// row differ, so swaps show, and the second room is not yet visited, so visiting it shows.
GameState a_game_under_way() {
    GameState state;
    state.health = 11;
    state.max_health = 17;
    state.damage_bonus = 3;
    state.inventory = {card('H', 5), card('D', 1)};
    state.hand_deck = {card('S', 2), card('C', 14), card('H', 13)};
    state.rooms = {Room{card('S', 7), card('H', 2), true},
                   Room{card('D', 12), card('S', 5), false}};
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
        {"inventory order", [](GameState& s) { s.inventory.swap(0, 1); }},
        {"a card from the inventory to the hand deck",
         [](GameState& s) {
             // The card is copied across before it is popped. D1 ends up last in the hand deck,
             // and the cards held are still 5 in all.
             s.hand_deck.push_back(s.inventory.back());
             s.inventory.pop_back();
         }},
        {"hand deck order", [](GameState& s) { s.hand_deck.swap(0, 2); }},
        {"an empty inventory and hand deck",
         [](GameState& s) {
             s.inventory.clear();
             s.hand_deck.clear();
         }},
        {"a room visited", [](GameState& s) { s.rooms.visit(1); }},
        {"a room's cards",
         [](GameState& s) {
             s.rooms = Rooms{s.rooms[1], s.rooms[0]};
         }},
        {"no rooms", [](GameState& s) { s.rooms.clear(); }},
    };
    const GameState original = a_game_under_way();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState changed = original;
        c.change(changed);
        const std::string key = state_key(changed);
        EXPECT_EQ(state_from_key(key), changed);
        // The case is recognised by its name, so renaming it means changing this line too. It is
        // the control: an untouched copy must be equal and have the same key, while the other
        // cases must differ in both.
        const bool same = std::string_view(c.name) == "nothing";
        EXPECT_EQ(changed == original, same);
        EXPECT_EQ(key == state_key(original), same);
    }
}

// Read from within a longer key, the state ends where its bytes end; bytes
// that are no state are refused.
TEST(GameStateKey, IsReadFromWithinALongerKeyAndRefusesBytesThatAreNoState) {
    const GameState state = a_game_under_way();
    std::string key = state_key(state) + "rest";
    KeyReader reader(key);
    GameState read;
    ASSERT_TRUE(read_state_key(reader, read));
    EXPECT_EQ(read, state);
    // The next byte must be the first of "rest": the reader has taken the state's bytes and none
    // beyond.
    EXPECT_EQ(reader.byte(), 'r');
    // Places count from 0, so 54 (0x36) is one past the last card. The zeros come from the counted
    // constructor because a plain literal would be cut at its first zero byte.
    for (const std::string& bad : {std::string(12, '\0') + "\x36\xff\xff\xff",  // card 54
                                   std::string(12, '\0') + "\xff\xff\x01\x02\x05\xff"}) {
        KeyReader bad_reader(bad);
        // Only the refusal is checked, not what a failed read leaves in the state.
        EXPECT_FALSE(read_state_key(bad_reader, read));
    }
}

// The cards in a row behave as a double-ended queue of the deck's cards,
// wherever in its ring the front has come to stand: taken from and added to
// at both ends and at any place, compared, and keyed by what they hold alone.
TEST(Cards, BehaveAsADequeOfTheDecksCards) {
    std::mt19937 generator(54);
    std::uniform_int_distribution<std::size_t> any_card(0, CARDS.size() - 1);
    // 0 to 5 are the operations below; 6 changes nothing, and neither does a push onto a full row
    // or a removal from an empty one.
    std::uniform_int_distribution<int> any_operation(0, 6);
    Cards cards;
    std::deque<Card> model;
    for (int i = 0; i < 20000; ++i) {
        const int operation = any_operation(generator);
        const Card drawn = CARDS[any_card(generator)];
        // An empty row has no places and % 0 is undefined, so 0 stands in and goes unused.
        const std::size_t at = model.empty() ? 0 : any_card(generator) % model.size();
        const std::size_t other = model.empty() ? 0 : any_card(generator) % model.size();
        if (operation == 0 && model.size() < CARDS.size()) {
            cards.push_back(drawn);
            model.push_back(drawn);
        } else if (operation == 1 && model.size() < CARDS.size()) {
            cards.push_front(drawn);
            model.push_front(drawn);
        } else if (operation == 2 && !model.empty()) {
            cards.pop_back();
            model.pop_back();
        } else if (operation == 3 && !model.empty()) {
            cards.pop_front();
            model.pop_front();
        } else if (operation == 4 && !model.empty()) {
            cards.erase_at(at);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (operation == 5 && !model.empty()) {
            cards.swap(at, other);
            std::swap(model[at], model[other]);
        }
        ASSERT_EQ(cards.size(), model.size()) << "step " << i;
        ASSERT_EQ(face_list(cards), face_list(model)) << "step " << i;
        // Made afresh from the model at each step, this row holds the same cards without the
        // history of pushes and pops that the other has been through.
        const Cards built(model.begin(), model.end());
        ASSERT_TRUE(cards == built) << "step " << i;
        // Keys are made of whole states, so each row is put in a state that is otherwise default;
        // a difference in the keys can then come only from the rows.
        GameState held;
        GameState built_state;
        held.hand_deck = cards;
        built_state.hand_deck = built;
        ASSERT_EQ(state_key(held), state_key(built_state)) << "step " << i;
        if (!model.empty()) {
            ASSERT_EQ(cards.front(), model.front());
            ASSERT_EQ(cards.back(), model.back());
            // A removal may have shrunk the row since the place was drawn: place 4 of 5 becomes 4
            // % 4 = 0 after a pop.
            const std::size_t some = at % model.size();
            ASSERT_EQ(cards.place(some), master_position(model[some]));
            // A row one card short at the back must be unequal, so comparing just the cards both
            // rows have is not enough.
            ASSERT_FALSE(cards == Cards(model.begin(), model.end() - 1));
        }
    }
}

}  // namespace
