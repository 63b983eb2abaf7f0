// A game engine driven by a script of answers and a list of random numbers,
// writing into a transcript that tests can read.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/game_engine.hpp"
#include "game/game.hpp"
#include "support/terminal_answers.hpp"

inline Card card(char suit, int value) {
    for (const auto& c : CARDS) {
        if (c.suit == suit && c.value == value) {
            return c;
        }
    }
    ADD_FAILURE() << "no card " << suit << value;
    return {};
}

inline std::vector<Card> cards(std::initializer_list<std::pair<char, int>> list) {
    std::vector<Card> result;
    for (const auto& [suit, value] : list) {
        result.push_back(card(suit, value));
    }
    return result;
}

inline Cards hand(std::initializer_list<std::pair<char, int>> list) {
    const std::vector<Card> list_cards = cards(list);
    return {list_cards.begin(), list_cards.end()};
}

// The action ScriptedEngine::run is running. The engine writes lines only
// while it plays (begin, give, run), so the action is run as the game's start:
// whatever it writes, and whatever the steps it pushes write, goes to the
// transcript.
inline const std::function<void()>*& scripted_action() {
    thread_local const std::function<void()>* action = nullptr;
    return action;
}

inline void begin_with_scripted_action(GameEngine& /*engine*/) {
    if (const std::function<void()>* action = scripted_action()) {
        (*action)();
    }
}

// The rules of `rules` (by default the game's own room loop and room
// encounters), started by the test's action instead of by the banner.
inline RoomLoop scripted_room_loop(const RoomLoop& rules = ROOM_LOOP) {
    return {begin_with_scripted_action, rules.walk, rules.attack_or_barter,
            rules.answer_adventurer};
}

// An engine on its own, for handlers started alone (and the room loop, for
// tests that walk rooms): answers read from `answers` as a terminal reads
// them, random numbers from `randoms`, in turn.
class ScriptedEngine {
  public:
    explicit ScriptedEngine(const std::string& answers = "", std::vector<int> randoms = {},
                            const RoomLoop& rules = ROOM_LOOP)
        : in_(answers),
          answers_(in_),
          randoms_(std::move(randoms)),
          room_loop_(scripted_room_loop(rules)) {}
    ScriptedEngine(const ScriptedEngine&) = delete;  // the engine points to room_loop_
    ScriptedEngine& operator=(const ScriptedEngine&) = delete;

    // The state the first run starts in.
    GameState start;

    // Runs an action that starts a handler (or writes lines), then plays on,
    // answering every menu from the script, until nothing is left to do. A
    // later run goes on from the state and the random numbers where the last
    // left them. True when the run ended by death or the end of the input,
    // and then ended() says which.
    bool run(const std::function<void()>& action) {
        engine = begun_ ? GameEngine(engine.state(), engine.random(), &room_loop_)
                        : GameEngine(start, RandomSource::given(randoms_), &room_loop_);
        begun_ = true;
        scripted_action() = &action;
        play_game(engine, answers_, &out_);
        scripted_action() = nullptr;
        EXPECT_LE(engine.random().drawn(), randoms_.size())
            << "a random number was drawn that the test did not give";
        ended_ = engine.waiting().end;
        return ended_ != RunEnd::LastRoom;
    }
    [[nodiscard]] RunEnd ended() const { return ended_; }

    [[nodiscard]] std::string transcript() const { return out_.str(); }
    [[nodiscard]] std::size_t randoms_left() const { return engine.random().left(); }
    std::string input_left() {
        std::string rest;
        std::getline(in_, rest, '\0');
        return rest;
    }

  private:
    std::istringstream in_;
    TerminalAnswers answers_;
    std::ostringstream out_;
    std::vector<int> randoms_;
    RunEnd ended_ = RunEnd::LastRoom;
    RoomLoop room_loop_;
    bool begun_ = false;

  public:
    GameEngine engine;
};

// Joins lines, each ended with a newline, the way the game writes them.
inline std::string lines(std::initializer_list<std::string_view> list) {
    std::string result;
    for (auto line : list) {
        result += line;
        result += '\n';
    }
    return result;
}

// Face texts of a hand deck or inventory, front to back: "(H2)(S5)".
template <typename Deck>
std::string face_list(const Deck& deck) {
    std::string result;
    for (const auto& c : deck) {
        result += c.get_card();
    }
    return result;
}
