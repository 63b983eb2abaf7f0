// Plays one room of a dungeon from a given state with a script of answers,
// over and over: the explorer's seam into the game. The player is the
// engine's answer source: it answers from the script and, beyond it, asks
// whoever plays the room what to answer, or stops the game there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "explore/dungeon.hpp"
#include "game/additive_feedback.hpp"

using Answers = std::vector<std::uint8_t>;

enum class Outcome { RoomEnd, Death, Stopped, NeverEnds };

// Answers a menu the script does not reach: 1 to the number of options, or 0
// to stop the game there.
using BeyondScript = std::function<int(int options)>;

// Gathers one room's transcript, and gives up on a room that writes far more
// than any room can by throwing out of the game.
class RoomTranscript : public std::streambuf {
  public:
    void clear() { text_.clear(); }
    [[nodiscard]] const std::string& text() const { return text_; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

  private:
    std::string text_;
};

// Whether a room's games check what the game promises. The checks need the
// room's text, and writing it is most of the cost of a game: a player that
// does not check has the game write nothing.
enum class Promises { Checked, Unchecked };

class RoomPlayer : private AnswerSource {
  public:
    RoomPlayer(const Dungeon& dungeon, std::size_t room, RoomSettler settle,
               Promises promises = Promises::Checked);
    RoomPlayer(const RoomPlayer&) = delete;
    RoomPlayer& operator=(const RoomPlayer&) = delete;

    // Where the next replays start: a state at the start of this room, and
    // the answers a player already gave in it, as they were read (any number,
    // or no number), played before every script. They must outlive the replays.
    void start_from(const GameState& start, std::span<const Answer> given = {});
    Outcome play(const Answers& script, const BeyondScript& beyond);

    [[nodiscard]] const GameState& state() const { return engine_.state; }
    [[nodiscard]] bool checks_promises() const { return promises_ == Promises::Checked; }
    // The room's text so far; empty where promises are not checked.
    [[nodiscard]] const std::string& transcript() const { return transcript_.text(); }
    // The menu the game waits at, while `beyond` is asked: its kind and the
    // position, which decide everything that follows.
    void menu_key(std::string& key) const;

  private:
    Answer answer(const Menu& menu, const Position& position) override;

    unsigned seed_;
    std::size_t room_;
    RoomSettler settle_;
    Promises promises_;
    GameState start_;
    AdditiveFeedbackGenerator start_generator_;  // as it is at the start
    std::uint32_t start_draws_ = 0;              // numbers drawn from it so far
    AdditiveFeedbackGenerator generator_;
    RoomTranscript transcript_;
    std::ostream out_;
    GameEngine engine_;
    std::span<const Answer> given_;
    std::size_t next_given_ = 0;
    const Answers* script_ = nullptr;
    const BeyondScript* beyond_ = nullptr;
    std::size_t next_answer_ = 0;
    const Menu* menu_ = nullptr;
    const Position* position_ = nullptr;
};
