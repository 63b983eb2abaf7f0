// The whole state of one game and every operation the game performs on it.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <streambuf>
#include <string>
#include <vector>

#include "cards/card.hpp"

struct Room {
    Card encounter;
    Card treasure;
    bool visited = false;
};

// Number of rooms dealt and walked.
extern int DUNGEON_SIZE;

// Where random numbers come from: non-negative integers, as rand() gives them.
using RandomSource = std::function<int()>;
// Ends the run (death or end of input). Must not return; the program's
// default exits the process with status 0.
using EndOfRun = std::function<void()>;

[[noreturn]] void exit_process();

class GameEngine {
  public:
    GameEngine(std::istream& in, std::ostream& out, RandomSource random,
               EndOfRun end_of_run = exit_process);

    int health = 15;
    int max_health = 15;
    int damage_bonus = 0;
    std::vector<Card> deck;
    std::vector<Room> rooms;
    std::vector<Card> inventory;
    std::deque<Card> hand_deck;

    // Dealing, discarding and the end of the game.
    void setup_dungeon();
    void discard_card(const Card& card);
    [[noreturn]] void end_game();

    // The numbered menu: returns the number typed minus 1 (unchecked).
    int give_choice(const std::string& prompt, const std::vector<std::string>& options);

    // Encounter handlers.
    void handle_treasure(Room& room);
    void handle_genie(const Card& genie);
    void handle_morvek(Room& room);
    void handle_use_item();
    void handle_fight(Room& room);
    void do_barter(const Card& offered);

    // Writes one whole line (the newline is added) with one write and a flush.
    void write_line(std::string line);

  private:
    enum class AnswerKind { Number, NotANumber, EndOfInput };
    struct Answer {
        AnswerKind kind;
        int number;
    };

    void show_menu(const std::string& prompt, const std::vector<std::string>& options);
    Answer read_answer();
    static Answer parse_answer(std::streambuf& input);
    void skip_rest_of_line();
    [[noreturn]] void end_run();

    void take_into_inventory(const Card& card);
    void write_find_line(const Card& treasure);
    void grant_luck_treasures();
    void resolve_drawn_treasure(const Card& drawn);
    void use_item_at(std::size_t index);
    bool attack(const Room& room, int strength);
    void complete_trade(const Card& offered, const std::vector<bool>& put_up);

    std::istream& in_;
    std::ostream& out_;
    RandomSource random_;
    EndOfRun end_of_run_;
};
