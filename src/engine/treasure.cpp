// Treasures found in rooms or drawn from the hand deck, and the genies.
#include <algorithm>
#include <cstdint>

#include "engine/game_engine.hpp"
#include "engine/text.hpp"

namespace {

constexpr std::uint32_t kLuckTreasures = 3;
constexpr int kLifeRaise = 2;

}  // namespace

void GameEngine::write_find_line(const Card& treasure) {
    write_line("You find... ", text::Item{treasure});
}

void GameEngine::handle_treasure(const Room& room) {
    const PendingStep pending(*this, step::Treasure{room});
    const Card& treasure = room.treasure;
    write_find_line(treasure);
    switch (treasure.value) {
        case KING:
            handle_genie(treasure);
            // The genie's work is done: the king goes back to the hand deck.
            discard_card(treasure);
            break;
        case JOKER:
            // Morvek's game puts the joker back itself once it is over.
            handle_morvek(room);
            break;
        case QUEEN:
            resolve_found_queen(treasure);
            break;
        default:
            take_into_inventory(treasure);
            break;
    }
}

void GameEngine::handle_genie(const Card& genie) {
    switch (genie.suit) {
        case CLUBS:
            write_line("The Genie casts God Vision and the whole dungeon is illuminated");
            break;
        case DIAMONDS:
            write_line("The Genie grants you ", kLuckTreasures, " treasures!");
            grant_luck_treasures();
            break;
        case HEARTS:
            write_line("The Genie raises your maximum health!");
            state.max_health += kLifeRaise;
            break;
        case SPADES:
            write_line("The Genie grants you 3 turns of incredible power!");
            break;
        default:
            break;
    }
}

// The Genie of Luck draws from the back of the hand deck. Whatever its draws
// send back (a queen at once, a king or a joker once its effect is over) lands
// behind the cards it has not reached yet, and nothing else takes cards from
// the hand deck meanwhile, so the next draw is always the card just in front
// of everything this genie has touched: no card is drawn twice.
void GameEngine::grant_luck_treasures() {
    PendingStep pending(*this, step::Luck{0, static_cast<std::uint32_t>(state.hand_deck.size())});
    // Looked up afresh after every gift: a gift may hold steps of its own.
    for (step::Luck* luck = &pending.held<step::Luck>(); luck->given < kLuckTreasures;
         luck = &pending.held<step::Luck>()) {
        // Never past the end, even should a nested effect have drawn too.
        luck->untouched =
            std::min(luck->untouched, static_cast<std::uint32_t>(state.hand_deck.size()));
        if (luck->untouched == 0) {
            break;
        }
        --luck->untouched;
        const auto at = state.hand_deck.begin() + static_cast<std::ptrdiff_t>(luck->untouched);
        const Card drawn = *at;
        state.hand_deck.erase(at);
        if (drawn.value == QUEEN) {
            discard_card(drawn);  // does not count
            continue;
        }
        resolve_drawn_treasure(drawn);
        ++pending.held<step::Luck>().given;
    }
}

void GameEngine::resolve_drawn_treasure(const Card& drawn) {
    const Room temporary{drawn, drawn, false};
    handle_treasure(temporary);
}
