// A game engine driven by a script of answers and a list of random numbers,
// writing into a transcript that tests can read.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/game_engine.hpp"
#include "engine/terminal_answers.hpp"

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

inline std::deque<Card> hand(std::initializer_list<std::pair<char, int>> list) {
    const std::vector<Card> list_cards = cards(list);
    return {list_cards.begin(), list_cards.end()};
}

class ScriptedEngine {
  public:
    explicit ScriptedEngine(const std::string& answers = "", std::vector<int> randoms = {})
        : in_(answers),
          answers_(in_),
          randoms_(randoms.begin(), randoms.end()),
          engine(
              answers_, out_,
              [this] {
                  if (randoms_.empty()) {
                      ADD_FAILURE() << "a random number was drawn that the test did not give";
                      return 0;
                  }
                  const int r = randoms_.front();
                  randoms_.pop_front();
                  return r;
              },
              end_run_by_throwing) {}

    // Runs an action; true when it ended the run (death or end of input),
    // and then why.
    bool run(const std::function<void()>& action) {
        try {
            action();
            return false;
        } catch (const RunEnded& ended) {
            ended_ = ended.why;
            return true;
        }
    }
    [[nodiscard]] RunEnd ended() const { return ended_; }

    std::string transcript() const { return out_.str(); }
    std::size_t randoms_left() const { return randoms_.size(); }
    std::string input_left() {
        std::string rest;
        std::getline(in_, rest, '\0');
        return rest;
    }

  private:
    std::istringstream in_;
    TerminalAnswers answers_;
    std::ostringstream out_;
    RunEnd ended_ = RunEnd::LastRoom;
    std::deque<int> randoms_;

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
template <typename Cards>
std::string face_list(const Cards& deck) {
    std::string result;
    for (const auto& c : deck) {
        result += c.get_card();
    }
    return result;
}
