// Fights: draw from the front of the hand deck until the monster falls or you do.
#include <algorithm>

#include "engine/game_engine.hpp"
#include "engine/text.hpp"

namespace {

constexpr int kStrongest = 10;

}  // namespace

void GameEngine::handle_fight(const Room& room) {
    const int strength = std::min(room.encounter.value, kStrongest);
    constexpr std::size_t kUseItem = 1;
    const PendingStep pending(*this, step::Fight{room});
    for (;;) {
        static const std::string kWhatNext = "What will you do?";
        static const std::vector<std::string> kFightOrItem{"Fight", "Use Item"};
        if (choose_listed(MenuKind::Fight, kWhatNext, kFightOrItem) == kUseItem) {
            handle_use_item();
        } else if (attack(room, strength)) {
            handle_treasure(room);
            return;
        }
    }
}

// One attack; true when the monster is defeated. Death ends the game here.
bool GameEngine::attack(const Room& room, int strength) {
    int value = 0;  // an empty hand deck gives nothing to draw
    if (!state.hand_deck.empty()) {
        const Card drawn = state.hand_deck.front();
        state.hand_deck.pop_front();
        value = drawn.value;
        discard_card(drawn);
    }
    // The bonus is spent by this attack, won or lost.
    const text::Bonus bonus{state.damage_bonus};
    state.damage_bonus = 0;
    const int draw = value + bonus.bonus;
    const std::string_view monster = room.encounter.encounter_name;
    if (draw >= strength) {
        write_line("You draw ", value, bonus, " and defeat the ", monster);
        return true;
    }
    const int damage = strength - draw;
    write_line("You draw ", value, bonus, " and take ", damage, " damage");
    state.health -= damage;
    if (state.health <= 0) {
        write_line("The ", monster, " kills you");
        end_game();
    }
    return false;
}
