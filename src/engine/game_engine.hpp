// One game as a value: its state, the steps its handlers are in, and where
// its random numbers stand. It says what it waits for (a menu, or the end of
// the run and why), takes one answer at a time, and writes the lines that the
// answer causes up to the next menu, to an output given for that call (or to
// none). A copy plays on exactly as the original would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.hpp"
#include "engine/additive_feedback.hpp"
#include "engine/game_state.hpp"
#include "engine/line_out.hpp"
#include "engine/menu.hpp"
#include "engine/steps.hpp"
#include "engine/text.hpp"

// Number of rooms dealt and walked.
inline constexpr int DUNGEON_SIZE = 12;

// A queen of a black suit: a sorceress who robs instead of healing.
inline bool is_sorceress(const Card& card) {
    return card.value == QUEEN && is_black_suit(card.suit);
}

// Where a game's random numbers come from: non-negative integers, as rand()
// gives them. Its own generator, a value that copies with the game, so that
// a copy draws what the original would; or a function of the program's, for
// the program alone (the C library's rand(), seeded once at start-up).
class RandomSource {
  public:
    using Draw = int (*)();

    RandomSource() = default;
    // The generator seeded with `seed`, as srandom() seeds the C library's.
    static RandomSource seeded(unsigned seed) {
        RandomSource source;
        source.generator_.seed_with(seed);
        return source;
    }
    static RandomSource drawn_by(Draw draw) {
        RandomSource source;
        source.draw_ = draw;
        return source;
    }

    int next() { return draw_ != nullptr ? draw_() : generator_.next(); }
    // Passes over `count` numbers, as if they had been drawn.
    void skip(std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            next();
        }
    }

    friend bool operator==(const RandomSource&, const RandomSource&) = default;

  private:
    Draw draw_ = nullptr;
    AdditiveFeedbackGenerator generator_;
};

class GameEngine;

// The room loop and what stands in the rooms, which the game's own rules
// (game/) give the engine when a game is dealt: the engine runs the steps,
// these say what the room loop's steps do. A test may give its own to plant
// a fault.
struct RoomLoop {
    // The banner, and the room loop's first step.
    void (*begin)(GameEngine& engine);
    // Enters the room, settles what stands in it, and leaves it.
    void (*walk)(GameEngine& engine, step::WalkRoom& walk);
    // "Attack or Barter?", and what the answer leads to.
    const FixedMenu* attack_or_barter;
    void (*answer_adventurer)(GameEngine& engine, const Room& room, int choice);
};

class GameEngine {
  public:
    explicit GameEngine(const RandomSource& random = {}, const RoomLoop* room_loop = nullptr);

    GameState state;
    // The cards still to be dealt: the master deck's copy, until the deal.
    Cards deck;

    // Dealing: shuffles `deck`, deals DUNGEON_SIZE rooms and moves the rest to
    // the hand deck. The two steps can also be taken alone.
    void setup_dungeon();
    void shuffle_deck();
    void deal_dungeon(int room_count = DUNGEON_SIZE);

    // --- Playing ----------------------------------------------------------
    // The banner, and the game up to its first menu; nothing for a game that
    // has begun already.
    void begin(LineOut out);
    // One answer to the menu the game waits at, and everything it causes up
    // to the next menu or the end of the run. Does nothing unless a menu waits.
    void give(const Answer& answer, LineOut out);
    // Runs the steps pushed (a handler started alone) until they wait or end.
    void run(LineOut out);

    // What the game waits for: a menu, or nothing more (the run is over, or
    // no step is under way).
    [[nodiscard]] bool waits_at_menu() const { return waiting_; }
    [[nodiscard]] Menu menu() const;
    [[nodiscard]] MenuKind menu_kind() const;
    [[nodiscard]] std::size_t option_count() const;
    // Why the run ended, once it has.
    [[nodiscard]] std::optional<RunEnd> ended() const { return ended_; }
    [[nodiscard]] bool over() const { return ended_.has_value(); }
    // Between rooms, when the game was told to pause there: the room loop's
    // step has left a room and waits to enter the next.
    [[nodiscard]] bool between_rooms() const { return between_rooms_; }
    // From now on, every room's end is a place to wait, as a menu is: for a
    // search that takes the game room by room. Going on from there is
    // run(); a player never sees it.
    void pause_between_rooms() { pauses_between_rooms_ = true; }
    // The room the game is in (the room loop's step), while it walks one.
    [[nodiscard]] std::optional<std::size_t> room() const;
    [[nodiscard]] const Steps& steps() const { return steps_; }
    [[nodiscard]] const RoomLoop* room_loop() const { return room_loop_; }
    // Passes over random numbers the state has already counted as drawn.
    void skip_random(std::uint32_t count) { random_.skip(count); }

    // Goes on from the start of room `index`, with the state as it is: the
    // room loop's step, about to enter the room. For a search that takes up
    // games room by room.
    void start_at_room(std::size_t index);

    // Everything that decides what comes next, as bytes: two games of one
    // dealt dungeon with equal keys play alike from there.
    void append_key(std::string& key) const;
    [[nodiscard]] std::string key() const;

    friend bool operator==(const GameEngine& a, const GameEngine& b);

    // --- What the handlers share --------------------------------------
    void discard_card(const Card& card);
    void end_game();

    // Shows a menu and waits for its answer, which goes to the step on top.
    void give_choice(const FixedMenu& menu);
    void give_choice(MenuKind kind);  // a menu made from the steps: items, trade

    // Encounter handlers: each starts its step (or does all it does at once)
    // and comes back; the steps run until they wait for an answer.
    void handle_treasure(const Room& room);
    void handle_genie(const Card& genie);
    void handle_morvek(const Room& room);
    void handle_use_item();
    void handle_fight(const Room& room);
    void handle_priestess(const Room& room);  // a priestess met in a room
    void handle_trade(const Card& offered);
    void do_barter(const Card& offered);

    // Steps of the room loop's, kept by the engine for it.
    void push_step(const Step& step) { steps_.push(step); }
    void pop_step() { steps_.pop(); }
    void end_run(RunEnd why);

    // Writes one whole line made of the pieces in order (see text.hpp), the
    // newline added, with one write and a flush, to this call's output.
    template <typename... Pieces>
    void write_line(const Pieces&... pieces) {
        if (!takes_lines()) {
            return;
        }
        std::string& line = line_buffer();
        line.clear();
        text::append_pieces(line, pieces...);
        send_line();
    }

  private:
    enum class Healing { MetInRoom, FoundAsTreasure };

    // Every step runs until it waits for an answer, starts another or is done.
    void resume(step::WalkRoom& walk);
    void resume(const step::MeetAdventurer& meet);
    void resume(const step::MeetPriestess& meet);
    void resume(const step::Fight& fight);
    void resume(const step::UseItem& use);
    void resume(step::Treasure& treasure);
    void resume(step::Luck& luck);
    void resume(const step::Morvek& morvek);
    void resume(const step::Trade& trade);
    // The answer to the menu a step asked: `choice` is the number typed minus
    // 1, unchecked. Only these steps ask.
    void answered(step::MeetAdventurer& meet, int choice);
    void answered(step::MeetPriestess& meet, int choice);
    void answered(step::Fight& fight, int choice);
    void answered(step::UseItem& use, int choice);
    void answered(step::Morvek& morvek, int choice);
    void answered(step::Trade& trade, int choice);

    [[nodiscard]] bool takes_lines() const { return out_.takes_lines(); }
    static std::string& line_buffer();
    void send_line();  // the line assembled in line_buffer()
    void wait_at(const FixedMenu* fixed_menu, MenuKind kind);
    [[nodiscard]] std::string_view question() const;
    void show_menu();
    template <typename Visit>
    void for_each_option(Visit visit) const;
    void run_steps();
    // The next random number, counted in the state.
    int draw_random();

    void take_into_inventory(const Card& card);
    void write_find_line(const Card& treasure);
    void resolve_drawn_treasure(const Card& drawn);
    void resolve_found_queen(const Card& queen);
    void priestess_robs(const Card& treasure);
    void priestess_heals(const Card& treasure, Healing healing);
    void use_listed_item(std::size_t index);
    void use_item_at(std::size_t index);
    bool attack(const Room& room);
    bool offer_is_open(const Card& offered);
    void finish_morvek(const step::Morvek& morvek);
    void ask_to_sell(const step::Trade& trade);
    void complete_trade(const step::Trade& trade);
    [[nodiscard]] int offer_total(const step::Trade& trade) const;
    // Whether the cards put up are worth the card offered: "Make Trade" is
    // listed, and taken, only then.
    [[nodiscard]] bool offer_is_enough(const step::Trade& trade) const;

    Steps steps_;
    RandomSource random_;
    const RoomLoop* room_loop_;
    const FixedMenu* fixed_menu_ = nullptr;  // the menu waited at, unless it is made from the steps
    MenuKind menu_kind_ = MenuKind::Fight;
    bool waiting_ = false;
    bool pauses_between_rooms_ = false;
    bool between_rooms_ = false;
    std::optional<RunEnd> ended_;
    // Where this call's lines go; nothing between calls.
    LineOut out_;
};
