// Morvek's game: a coin flip for a treasure or 5 points of damage.
#include <array>

#include "engine/game_engine.hpp"
#include "engine/text.hpp"

namespace {

constexpr int kLoss = 5;
constexpr int kPlay = 0;

constexpr std::array<std::string_view, 2> kPlayOrRun{"Play Morvek's Game", "Run Away"};
constexpr FixedMenu kPlayMorvek{MenuKind::Morvek, "Play Morvek's game?", kPlayOrRun};

}  // namespace

const FixedMenu& GameEngine::morvek_menu() {
    return kPlayMorvek;
}

void GameEngine::handle_morvek(const Room& room) {
    steps_.push(step::Morvek{RoomCards::of(room), false, false});
}

// Asks whether to play; once the prize has been resolved, the game is over.
void GameEngine::resume(const step::Morvek& morvek) {
    if (morvek.prize_given) {
        finish_morvek(morvek);
        return;
    }
    give_choice(MenuKind::Morvek);
}

void GameEngine::answered(step::Morvek& morvek, int choice) {
    if (choice != kPlay) {
        finish_morvek(morvek);  // running away
        return;
    }
    const Room played_in = morvek.room.room();
    if ((draw_random() & 1) != 0) {
        write_line("You lose and take ", kLoss, " points of damage!");
        state_.health -= kLoss;
        if (state_.health <= 0) {
            write_line("Morvek ", played_in.encounter.encounter_name, " kills you");
            end_game();
            return;
        }
        finish_morvek(morvek);
        return;
    }
    write_line("You win and get a treasure!");
    if (played_in.encounter.value != JOKER) {
        // Morvek was this room's treasure: the prize comes from the hand deck.
        if (state_.hand_deck.empty()) {
            finish_morvek(morvek);
            return;
        }
        const Card drawn = state_.hand_deck.back();
        state_.hand_deck.pop_back();
        morvek.prize_given = true;
        resolve_drawn_treasure(drawn);
        return;
    }
    if (played_in.treasure.value != JOKER) {
        morvek.prize_given = true;
        morvek.treasure_settled = true;
        handle_treasure(played_in);
        return;
    }
    // Morvek guards Morvek: the prize is another game with him.
    write_find_line(played_in.treasure);
    // asked again
}

// A joker treasure, or a treasure Morvek kept, goes back to the hand deck.
void GameEngine::finish_morvek(const step::Morvek& morvek) {
    const Card& treasure = morvek.room.treasure_card();
    const bool settled = morvek.treasure_settled;
    steps_.pop();
    if (!settled) {
        discard_card(treasure);
    }
}
