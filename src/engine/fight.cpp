// Fights: draw from the front of the hand deck until the monster falls or you do.
#include <algorithm>
#include <array>

#include "engine/game_engine.hpp"
#include "engine/text.hpp"

namespace {

constexpr int kStrongest = 10;
constexpr int kFight = 0;
constexpr int kUseItem = 1;

constexpr std::array<std::string_view, 2> kFightOrItem{"Fight", "Use Item"};
constexpr FixedMenu kWhatNext{MenuKind::Fight, "What will you do?", kFightOrItem};

}  // namespace

const FixedMenu& GameEngine::fight_menu() {
    return kWhatNext;
}

void GameEngine::handle_fight(const Room& room) {
    steps_.push(step::Fight{RoomCards::of(room), false});
}

// Asks what to do, until an attack wins; then the treasure, and the fight is over.
void GameEngine::resume(const step::Fight& fight) {
    if (fight.won) {
        steps_.pop();
        return;
    }
    give_choice(MenuKind::Fight);
}

void GameEngine::answered(step::Fight& fight, int choice) {
    if (choice == kUseItem) {
        handle_use_item();
    } else if (choice == kFight && attack(fight.room.room())) {
        fight.won = true;
        handle_treasure(fight.room.room());
    }
    // Anything else, and a lost attack, asks again.
}

// One attack; true when the monster is defeated. Death ends the game here.
bool GameEngine::attack(const Room& room) {
    const int strength = std::min(room.encounter.value, kStrongest);
    int value = 0;  // an empty hand deck gives nothing to draw
    if (!state_.hand_deck.empty()) {
        const Card drawn = state_.hand_deck.front();
        state_.hand_deck.pop_front();
        value = drawn.value;
        discard_card(drawn);
    }
    // The bonus is spent by this attack, won or lost.
    const text::Bonus bonus{state_.damage_bonus};
    state_.damage_bonus = 0;
    const int draw = value + bonus.bonus;
    const std::string_view monster = room.encounter.encounter_name;
    if (draw >= strength) {
        write_line("You draw ", value, bonus, " and defeat the ", monster);
        return true;
    }
    const int damage = strength - draw;
    write_line("You draw ", value, bonus, " and take ", damage, " damage");
    state_.health -= damage;
    if (state_.health <= 0) {
        write_line("The ", monster, " kills you");
        end_game();
    }
    return false;
}
