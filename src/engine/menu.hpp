// A menu as the game asks it, the answers it can get, and the reasons a run
// ends: the game's facts as values, which the terminal shows as text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Which menu the game asks.
enum class MenuKind : std::uint8_t {
    AttackOrBarter,  // a fellow adventurer
    HealOrTreasure,  // a white priestess met in a room
    Fight,           // fight, or use an item
    UseItem,         // which item, or cancel
    Buy,             // will you buy the offered card?
    Sell,            // which item to put up for trade, cancel, or make the trade
    Morvek,          // play Morvek's game, or run away
};

// A menu whose question and options never change: made once, where the menu
// is asked, and pointed to for as long as the game waits on it.
struct FixedMenu {
    MenuKind kind;
    std::string_view question;
    std::span<const std::string_view> options;
};

// One menu as the player sees it: the header's health and bonus, the
// question, the options in order (option 1 first).
struct Menu {
    MenuKind kind = MenuKind::Fight;
    int health = 0;
    int damage_bonus = 0;
    std::string_view question;
    std::vector<std::string> options;
};

// The header of a menu: "15hp>", or "13hp dmg+4>" with a bonus pending.
std::string menu_header(int health, int damage_bonus);

// What a player says to a menu.
struct Answer {
    enum class Kind : std::uint8_t {
        Number,      // the number typed: 1 names the first option
        NotANumber,  // something typed that is no number: the menu is asked again
        EndOfInput,  // nothing more will come: the game says goodbye and ends
    };
    Kind kind = Kind::EndOfInput;
    int number = 0;

    static Answer typed(int number) { return {Kind::Number, number}; }
    friend bool operator==(const Answer&, const Answer&) = default;
};

// Why a run ended.
enum class RunEnd : std::uint8_t {
    Death,       // "You die!"
    EndOfInput,  // "No more input. Goodbye!"
    LastRoom,    // the twelfth room was walked
};
