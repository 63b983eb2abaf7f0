// The whole state of one game and every operation the game performs on it.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cards/card.hpp"
#include "engine/game_state.hpp"
#include "engine/text.hpp"

// Number of rooms dealt and walked.
inline constexpr int DUNGEON_SIZE = 12;

// A queen of a black suit: a sorceress who robs instead of healing.
inline bool is_sorceress(const Card& card) {
    return card.value == QUEEN && is_black_suit(card.suit);
}

// Where random numbers come from: non-negative integers, as rand() gives them.
using RandomSource = std::function<int()>;
// Ends the run (death or end of input). Must not return.
using EndOfRun = std::function<void()>;

// The program's end of a run: the process exits with status 0.
[[noreturn]] void exit_process();

// What end_run_by_throwing throws: for whoever plays a game inside a process
// of its own (tests, fuzzer, benchmark, explorer) and wants death and the end
// of input to come back to it instead of ending the process.
struct RunEnded {};
[[noreturn]] void end_run_by_throwing();

// Answers a menu in place of the input stream: gets the prompt and the
// options, and returns the number a player would type (1 is the first option).
// Whoever answers menus itself (the explorer) installs one.
using Chooser =
    std::function<int(const std::string& prompt, const std::vector<std::string>& options)>;

class GameEngine {
  public:
    GameEngine(std::istream& in, std::ostream& out, RandomSource random,
               EndOfRun end_of_run = exit_process);

    GameState state;
    // The cards still to be dealt: the master deck's copy, until the deal.
    std::vector<Card> deck;

    // Dealing: shuffles `deck`, deals DUNGEON_SIZE rooms and moves the rest to
    // the hand deck. The two steps can also be taken alone.
    void setup_dungeon();
    void shuffle_deck();
    void deal_dungeon(int room_count = DUNGEON_SIZE);

    void discard_card(const Card& card);
    [[noreturn]] void end_game();

    // The numbered menu: returns the number typed minus 1 (unchecked).
    int give_choice(const std::string& prompt, const std::vector<std::string>& options);
    // The two rules for an answer that names no option, each menu taking one.
    // Ask again: the menu is shown again (after the line `shown_before`, when
    // there is one) until an option is named; returns that option's index.
    std::size_t choose_listed(const std::string& prompt, const std::vector<std::string>& options,
                              const std::string& shown_before = {});
    // Either-or between two options: true for the first; any other answer
    // takes the second.
    bool choose_first(const std::string& prompt, const std::vector<std::string>& two_options);
    void set_chooser(Chooser chooser) { chooser_ = std::move(chooser); }

    // Encounter handlers.
    void handle_treasure(const Room& room);
    void handle_genie(const Card& genie);
    void handle_morvek(const Room& room);
    void handle_use_item();
    void handle_fight(const Room& room);
    void handle_priestess(const Room& room);  // a priestess met in a room
    void handle_trade(const Card& offered);
    void do_barter(const Card& offered);

    // Writes one whole line (the newline is added) with one write and a flush.
    void write_line(std::string_view line);
    // Writes the line of the given pieces, joined as text::words joins them.
    template <typename... Pieces>
    void write_words(const Pieces&... pieces) {
        text::append_words(start_line(), pieces...);
        send_line();
    }

    // True while a treasure drawn from the hand deck (a Genie of Luck's gift,
    // Morvek's prize) is being resolved. A menu met then depends on more than
    // the state and the menu itself: how many gifts are still to come, and
    // what the handler that drew the card does next. Whoever compares menus
    // by their state must not take two such menus for one.
    [[nodiscard]] bool resolving_drawn_treasure() const { return drawn_treasures_ > 0; }

  private:
    enum class AnswerKind { Number, NotANumber, EndOfInput };
    struct Answer {
        AnswerKind kind;
        int number;
    };
    enum class Healing { MetInRoom, FoundAsTreasure };

    // The line being assembled, emptied; send_line writes it.
    std::string& start_line();
    void send_line();
    // The next random number, counted in the state.
    int draw_random();
    void show_menu(const std::string& prompt, const std::vector<std::string>& options);
    Answer read_answer();
    static Answer parse_answer(std::streambuf& input);
    void skip_rest_of_line();
    [[noreturn]] void end_run();

    void take_into_inventory(const Card& card);
    void write_find_line(const Card& treasure);
    void grant_luck_treasures();
    void resolve_drawn_treasure(const Card& drawn);
    void resolve_found_queen(const Card& queen);
    void priestess_robs(const Card& treasure);
    void priestess_heals(const Card& treasure, Healing healing);
    void use_item_at(std::size_t index);
    bool attack(const Room& room, int strength);
    bool offer_is_open(const Card& offered);
    void complete_trade(const Card& offered, const std::vector<bool>& put_up);

    std::istream& in_;
    std::ostream& out_;
    RandomSource random_;
    EndOfRun end_of_run_;
    Chooser chooser_;
    std::string line_;  // kept from line to line, so a line needs no allocation
    std::vector<std::string> item_options_;  // the items menu, kept likewise
    int drawn_treasures_ = 0;                // drawn treasures being resolved, one inside another
    bool at_start_of_input_ = true;          // until the first answer is read
};
