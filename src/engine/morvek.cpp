// Morvek's game: a coin flip for a treasure or 5 points of damage.
#include "engine/game_engine.hpp"
#include "engine/text.hpp"

namespace {

constexpr int kLoss = 5;

}  // namespace

void GameEngine::handle_morvek(const Room& room) {
    // True once a win has handed the room's own treasure to handle_treasure,
    // which then decides where that card goes.
    bool treasure_settled = false;
    const PendingStep pending(*this, step::Morvek{room});
    for (;;) {
        static const std::string kPlay = "Play Morvek's game?";
        static const std::vector<std::string> kPlayOrRun{"Play Morvek's Game", "Run Away"};
        if (!choose_first(MenuKind::Morvek, kPlay, kPlayOrRun)) {
            break;
        }
        if ((draw_random() & 1) != 0) {
            write_line("You lose and take ", kLoss, " points of damage!");
            state.health -= kLoss;
            if (state.health <= 0) {
                write_line("Morvek ", room.encounter.encounter_name, " kills you");
                end_game();
            }
            break;
        }
        write_line("You win and get a treasure!");
        if (room.encounter.value != JOKER) {
            // Morvek was this room's treasure: the prize comes from the hand deck.
            if (!state.hand_deck.empty()) {
                const Card drawn = state.hand_deck.back();
                state.hand_deck.pop_back();
                resolve_drawn_treasure(drawn);
            }
            break;
        }
        if (room.treasure.value != JOKER) {
            handle_treasure(room);
            treasure_settled = true;
            break;
        }
        // Morvek guards Morvek: the prize is another game with him.
        write_find_line(room.treasure);
    }
    if (!treasure_settled) {
        // A joker treasure, or a treasure Morvek kept, goes back to the hand deck.
        discard_card(room.treasure);
    }
}
