// One game as a value: its state, the steps its handlers are in, where its
// random numbers stand, and what it waits for (a menu, to go on from a pause
// between rooms, or nothing more, and why). It takes one answer at a time,
// and writes the lines that the answer causes up to what it waits for next,
// to an output given for that call (or to none). A copy plays on exactly as
// the original would: a copy owns everything it plays by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// Where a game's random numbers come from, and how many it has drawn:
// non-negative integers, as rand() gives them. A value that copies with the
// game, so that a copy draws what the original would: our own generator,
// seeded as srandom() seeds the C library's; or, for tests, numbers given in
// a list that outlives the game, drawn in turn.
class RandomSource {
  public:
    RandomSource() = default;
    // The generator seeded with `seed`, with `drawn` numbers drawn already.
    static RandomSource seeded(unsigned seed, std::uint32_t drawn = 0);
    // The numbers of `numbers` in turn; once they run out, 0.
    static RandomSource given(std::span<const int> numbers);

    int next();
    // How many numbers have been drawn since the seed was sown.
    [[nodiscard]] std::uint32_t drawn() const { return drawn_; }
    // Numbers given and not drawn yet.
    [[nodiscard]] std::size_t left() const {
        return drawn_ < given_.size() ? given_.size() - drawn_ : 0;
    }

    // Where the numbers stand, as bytes: the seed and the count drawn (for
    // numbers given, the count alone).
    void append_key(std::string& key) const;
    // The seeded generator whose bytes the reader is at, read but not yet
    // made again: nothing for bytes that say anything else.
    struct Seeded {
        unsigned seed;
        std::uint32_t drawn;
    };
    static std::optional<Seeded> read_key(KeyReader& reader);

    friend bool operator==(const RandomSource& a, const RandomSource& b) {
        return a.seed_ == b.seed_ && a.drawn_ == b.drawn_ && a.generator_ == b.generator_ &&
               a.given_.data() == b.given_.data() && a.given_.size() == b.given_.size() &&
               a.draw_ == b.draw_;
    }

  private:
    friend class DrawnGame;
    using Draw = int (*)();
    // Numbers drawn by a function outside the game: a DrawnGame's alone.
    static RandomSource drawn_by(Draw draw);

    unsigned seed_ = 1;
    std::uint32_t drawn_ = 0;
    AdditiveFeedbackGenerator generator_;
    std::span<const int> given_;
    bool from_list_ = false;
    // Numbers drawn from outside the game: only a DrawnGame, which cannot be
    // copied, has such a source.
    Draw draw_ = nullptr;
};

// What a game waits for.
struct Waiting {
    enum class Kind : std::uint8_t {
        Menu,     // an answer to its menu
        Pause,    // to go on: before its banner, or between two rooms
        End,      // nothing: the run is over
        Playing,  // (while a call plays it; never seen between calls)
    };
    Kind kind = Kind::Pause;
    MenuKind menu = MenuKind::Fight;  // at a menu, which
    RunEnd end = RunEnd::LastRoom;    // at the end, why

    [[nodiscard]] bool at_menu() const { return kind == Kind::Menu; }
    [[nodiscard]] bool paused() const { return kind == Kind::Pause; }
    [[nodiscard]] bool over() const { return kind == Kind::End; }
    // Why the run ended, once it has.
    [[nodiscard]] std::optional<RunEnd> ended() const {
        return over() ? std::optional<RunEnd>(end) : std::nullopt;
    }
    friend bool operator==(const Waiting&, const Waiting&) = default;
};

class GameEngine;

// The room loop and what stands in the rooms, which the game's own rules
// (game/) give the engine when a game is dealt: the engine runs the steps,
// these say what the room loop's steps do, and they write the state as the
// handlers do. A test may give its own to plant a fault.
struct RoomLoop {
    // The banner, and the room loop's first step.
    void (*begin)(GameEngine& engine);
    // Enters the room, settles what stands in it, and leaves it.
    void (*walk)(GameEngine& engine, GameState& state, step::WalkRoom& walk);
    // "Attack or Barter?", and what the answer leads to.
    const FixedMenu* attack_or_barter;
    void (*answer_adventurer)(GameEngine& engine, const Room& room, int choice);
};

class GameEngine {
  public:
    // A game in `state`, before its banner, its random numbers from `random`.
    explicit GameEngine(const GameState& state = {}, const RandomSource& random = {},
                        const RoomLoop* room_loop = nullptr);

    // A new game: `deck` shuffled with `random` and dealt, before its banner.
    static GameEngine dealt(const Cards& deck, const RandomSource& random,
                            const RoomLoop* room_loop);
    // The game whose key is `key` (see append_key), playing by `room_loop`;
    // nothing when `key` is no game's key.
    static std::optional<GameEngine> from_key(std::string_view key, const RoomLoop* room_loop);

    // Dealing: shuffles `deck` (one random number for every card after the
    // first), deals DUNGEON_SIZE rooms from its back and moves the rest to the
    // hand deck, last card first.
    void setup_dungeon(Cards deck);

    [[nodiscard]] const GameState& state() const { return state_; }
    [[nodiscard]] const RandomSource& random() const { return random_; }
    [[nodiscard]] const RoomLoop* room_loop() const { return room_loop_; }

    // --- Playing ----------------------------------------------------------
    [[nodiscard]] const Waiting& waiting() const { return waiting_; }
    // One answer to the menu the game waits at, and everything it causes up
    // to what the game waits for next. Does nothing unless a menu waits.
    void give(const Answer& answer, LineOut out);
    // From a pause, plays on to what the game waits for next: the banner and
    // the first room's first menu, or the next room's. Does nothing unless
    // the game is paused.
    void go_on(LineOut out);

    // The menu it waits at: its kind, header, question and options.
    [[nodiscard]] Menu menu() const;
    [[nodiscard]] std::size_t option_count() const;
    // The room the game is in (the room loop's step), has just left at a
    // pause, or ended its run in; nothing before the banner, or with no room
    // loop.
    [[nodiscard]] std::optional<std::size_t> room() const;
    [[nodiscard]] const Steps& steps() const { return steps_; }

    // Everything that decides what comes next, as bytes: the state, the
    // steps, what the game waits for and where its random numbers stand. Two
    // games of one dungeon with equal keys play alike from there.
    void append_key(std::string& key) const;
    [[nodiscard]] std::string key() const;

    friend bool operator==(const GameEngine& a, const GameEngine& b);

    // --- What the handlers and the room loop share ------------------------
    void discard_card(const Card& card);
    void end_game();
    void end_run(RunEnd why);
    void push_step(const Step& step) { steps_.push(step); }
    void pop_step() { steps_.pop(); }

    // Shows a menu and waits for its answer, which goes to the step on top.
    void give_choice(MenuKind kind);

    // Encounter handlers: each starts its step (or does all it does at once)
    // and comes back; the steps run until the game waits.
    void handle_treasure(const Room& room);
    void handle_genie(const Card& genie);
    void handle_morvek(const Room& room);
    void handle_use_item();
    void handle_fight(const Room& room);
    void handle_priestess(const Room& room);  // a priestess met in a room
    void handle_trade(const Card& offered);
    void do_barter(const Card& offered);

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

    // The menus whose question and options never change, each where it is asked.
    static const FixedMenu& fight_menu();
    static const FixedMenu& morvek_menu();
    static const FixedMenu& buy_menu();
    static const FixedMenu& priestess_menu();
    [[nodiscard]] const FixedMenu* fixed_menu() const;

    [[nodiscard]] bool takes_lines() const { return out_.takes_lines(); }
    static std::string& line_buffer();
    void send_line();  // the line assembled in line_buffer()
    [[nodiscard]] std::string_view question() const;
    void show_menu();
    template <typename Visit>
    void for_each_option(Visit visit) const;
    void play(LineOut out);
    void run_steps();
    [[nodiscard]] bool playing() const { return waiting_.kind == Waiting::Kind::Playing; }
    // The next random number.
    int draw_random() { return random_.next(); }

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

    GameState state_;
    Steps steps_;
    RandomSource random_;
    const RoomLoop* room_loop_;
    Waiting waiting_;
    // Where this call's lines go; nothing between calls.
    LineOut out_;
};

// Shuffles `deck` with one number from `random` for every card after the
// first: the card at each place from the second on is exchanged with one at
// a place drawn up to it.
void shuffle_deck(Cards& deck, RandomSource& random);

// A game whose random numbers are drawn from outside it, by a function: the
// program's, whose numbers come from the C library's generator, which the
// whole process shares. A copy would share them too, so it cannot be copied;
// every game that can be copied is a value.
class DrawnGame {
  public:
    using Draw = int (*)();

    // Dealt with numbers from `draw`, which draws every later number too.
    DrawnGame(Draw draw, const RoomLoop* room_loop);
    DrawnGame(const DrawnGame&) = delete;
    DrawnGame& operator=(const DrawnGame&) = delete;
    DrawnGame(DrawnGame&&) = default;
    DrawnGame& operator=(DrawnGame&&) = default;
    ~DrawnGame() = default;

    [[nodiscard]] const Waiting& waiting() const { return game_.waiting(); }
    void give(const Answer& answer, LineOut out) { game_.give(answer, out); }
    void go_on(LineOut out) { game_.go_on(out); }
    [[nodiscard]] const GameState& state() const { return game_.state(); }
    [[nodiscard]] Menu menu() const { return game_.menu(); }
    // How many numbers it has drawn.
    [[nodiscard]] std::uint32_t drawn() const { return game_.random().drawn(); }

  private:
    GameEngine game_;
};
