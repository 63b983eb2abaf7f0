// The whole state of one game and every operation the game performs on it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cards/card.hpp"
#include "engine/game_state.hpp"
#include "engine/menu.hpp"
#include "engine/text.hpp"

// Number of rooms dealt and walked.
inline constexpr int DUNGEON_SIZE = 12;

// A queen of a black suit: a sorceress who robs instead of healing.
inline bool is_sorceress(const Card& card) {
    return card.value == QUEEN && is_black_suit(card.suit);
}

// Where random numbers come from: non-negative integers, as rand() gives them.
using RandomSource = std::function<int()>;
// Ends the run, told why. Must not return.
using EndOfRun = std::function<void(RunEnd)>;

// The program's end of a run: the process exits with status 0.
[[noreturn]] void exit_process(RunEnd why);

// What end_run_by_throwing throws: for whoever plays a game inside a process
// of its own (tests, fuzzer, benchmark, explorer, the page) and wants the end
// of a run to come back to it instead of ending the process.
struct RunEnded {
    RunEnd why;
};
[[noreturn]] void end_run_by_throwing(RunEnd why);

class GameEngine {
  public:
    // Answers come from `answers`, lines go to `out`, random numbers from
    // `random`; `end_of_run` is told when and why the run ends.
    GameEngine(AnswerSource& answers, std::ostream& out, RandomSource random,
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
    int give_choice(MenuKind kind, const std::string& prompt,
                    const std::vector<std::string>& options);
    // The two rules for an answer that names no option, each menu taking one.
    // Ask again: the menu is shown again (after the line `shown_before`, when
    // there is one) until an option is named; returns that option's index.
    std::size_t choose_listed(MenuKind kind, const std::string& prompt,
                              const std::vector<std::string>& options,
                              const std::string& shown_before = {});
    // Either-or between two options: true for the first; any other answer
    // takes the second.
    bool choose_first(MenuKind kind, const std::string& prompt,
                      const std::vector<std::string>& two_options);

    // Where the game stands: what its answer source is told with every menu.
    [[nodiscard]] Position position() const { return {state, pending_}; }

    // Holds a handler's step among the pending ones for as long as the
    // handler runs, however it ends; the handler updates what it counts.
    class PendingStep {
      public:
        PendingStep(GameEngine& engine, const Pending& step)
            : pending_(engine.pending_), at_(pending_.size()) {
            pending_.push_back(step);
        }
        PendingStep(const PendingStep&) = delete;
        PendingStep& operator=(const PendingStep&) = delete;
        ~PendingStep() { pending_.pop_back(); }

        template <typename Step>
        Step& held() {
            return std::get<Step>(pending_[at_]);
        }

      private:
        std::vector<Pending>& pending_;
        std::size_t at_;
    };

    // Encounter handlers.
    void handle_treasure(const Room& room);
    void handle_genie(const Card& genie);
    void handle_morvek(const Room& room);
    void handle_use_item();
    void handle_fight(const Room& room);
    void handle_priestess(const Room& room);  // a priestess met in a room
    void handle_trade(const Card& offered);
    void do_barter(const Card& offered);

    // Writes one whole line made of the pieces in order (see text.hpp), the
    // newline added, with one write and a flush. A stream that takes nothing
    // more (failed, or given no buffer) is not even assembled for.
    template <typename... Pieces>
    void write_line(const Pieces&... pieces) {
        if (!takes_lines()) {
            return;
        }
        line_.clear();
        text::append_pieces(line_, pieces...);
        send_line();
    }

  private:
    enum class Healing { MetInRoom, FoundAsTreasure };

    [[nodiscard]] bool takes_lines() const;
    // Writes the line assembled in line_.
    void send_line();
    // The next random number, counted in the state.
    int draw_random();
    void show_menu(const std::string& prompt, const std::vector<std::string>& options);
    [[noreturn]] void end_run(RunEnd why);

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
    void complete_trade(const Card& offered, std::uint64_t put_up);

    AnswerSource& answers_;
    std::ostream& out_;
    RandomSource random_;
    EndOfRun end_of_run_;
    std::vector<Pending> pending_;  // the steps of the handlers running, outermost first
    std::string line_;              // kept from line to line, so a line needs no allocation
    std::vector<std::string> item_options_;  // the items menu, kept likewise
};
