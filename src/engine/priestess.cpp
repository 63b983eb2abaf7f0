// Priestesses, met in a room or found as treasure: the white ones heal, the
// black sorceresses rob.
#include <algorithm>
#include <array>

#include "engine/game_engine.hpp"

namespace {

constexpr int kHeal = 0;

constexpr std::array<std::string_view, 2> kHealOrTake{"Heal me!", "Take the treasure"};
constexpr FixedMenu kHealOrTreasure{MenuKind::HealOrTreasure,
                                    "Do you want to be healed or take the treasure?", kHealOrTake};

// The two healing rules, side by side. Met in a room, a white priestess heals
// to at least the health every game starts with, and never takes away health
// the player already has (after a Genie of Life this is less than the maximum).
// Found as treasure, she heals to the maximum, raised or not.
int health_after_healing(int health, int max_health, bool met_in_room) {
    return met_in_room ? std::max(health, START_HEALTH) : max_health;
}

}  // namespace

const FixedMenu& GameEngine::priestess_menu() {
    return kHealOrTreasure;
}

void GameEngine::handle_priestess(const Room& room) {
    if (is_sorceress(room.encounter)) {
        priestess_robs(room.treasure);
        return;
    }
    steps_.push(step::MeetPriestess{RoomCards::of(room), false});
}

// Asks whether to heal or take the treasure; any answer but the first takes it.
void GameEngine::resume(const step::MeetPriestess& meet) {
    if (meet.answered) {
        steps_.pop();  // the treasure is resolved
        return;
    }
    give_choice(MenuKind::HealOrTreasure);
}

void GameEngine::answered(step::MeetPriestess& meet, int choice) {
    meet.answered = true;
    const Room met_in = meet.room.room();
    if (choice == kHeal) {
        priestess_heals(met_in.treasure, Healing::MetInRoom);
    } else {
        handle_treasure(met_in);
    }
}

// A queen found as treasure acts at once and goes back to the hand deck.
void GameEngine::resolve_found_queen(const Card& queen) {
    if (is_sorceress(queen)) {
        priestess_robs(queen);
    } else {
        priestess_heals(queen, Healing::FoundAsTreasure);
    }
}

// The room's treasure (or the queen herself) is lost to the hand deck; what
// the player holds is not touched.
void GameEngine::priestess_robs(const Card& treasure) {
    write_line("The priestess steals your stuff. Damn");
    discard_card(treasure);
}

void GameEngine::priestess_heals(const Card& treasure, Healing healing) {
    write_line("The priestess heals you!");
    state_.health =
        health_after_healing(state_.health, state_.max_health, healing == Healing::MetInRoom);
    discard_card(treasure);
}
