// The menus the handlers write, for building expected transcripts.
#pragma once

#include <string>

#include "support/scripted_engine.hpp"

// A bonus of 0 is left out: header(9) gives "9hp>", header(9, 2) gives "9hp dmg+2>".
inline std::string header(int health, int bonus = 0) {
    std::string h = std::to_string(health) + "hp";
    if (bonus != 0) {
        h += " dmg+" + std::to_string(bonus);
    }
    return h + ">";
}

// Options are numbered from 1 in the order given, matching the answers a script types. The typed
// answer is not part of the text, so the next expected line follows the last option directly.
inline std::string menu(int health, const std::string& prompt,
                        std::initializer_list<std::string> options, int bonus = 0) {
    std::string text = header(health, bonus) + " " + prompt + "\n\n";
    int number = 1;
    for (const auto& option : options) {
        text += std::to_string(number++) + " " + option + "\n";
    }
    return text;
}

inline std::string morvek_menu(int health) {
    return menu(health, "Play Morvek's game?", {"Play Morvek's Game", "Run Away"});
}

inline std::string fight_menu(int health, int bonus = 0) {
    return menu(health, "What will you do?", {"Fight", "Use Item"}, bonus);
}

// The default suits tests that leave health at 15.
inline std::string buy_menu(int health = 15) {
    return menu(health, "Will you buy it?", {"Yes, I need it!", "No"});
}
