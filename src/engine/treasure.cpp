// Treasures found in rooms or drawn from the hand deck, and the genies.
#include <algorithm>
#include <cstdint>

#include "engine/game_engine.hpp"
#include "engine/text.hpp"

namespace {

constexpr int kLuckTreasures = 3;
constexpr int kLifeRaise = 2;

}  // namespace

void GameEngine::write_find_line(const Card& treasure) {
    write_line("You find... ", text::Item{treasure});
}

void GameEngine::handle_treasure(const Room& room) {
    steps_.push(step::Treasure{RoomCards::of(room), step::Treasure::Phase::Find});
}

void GameEngine::resume(step::Treasure& treasure) {
    const Card& card = treasure.room.treasure_card();
    switch (treasure.phase) {
        case step::Treasure::Phase::Find:
            write_find_line(card);
            switch (card.value) {
                case KING:
                    treasure.phase = step::Treasure::Phase::Genie;
                    handle_genie(card);
                    return;
                case JOKER:
                    treasure.phase = step::Treasure::Phase::Morvek;
                    handle_morvek(treasure.room.room());
                    return;
                case QUEEN:
                    steps_.pop();
                    resolve_found_queen(card);
                    return;
                default:
                    steps_.pop();
                    take_into_inventory(card);
                    return;
            }
        case step::Treasure::Phase::Genie:
            // The genie's work is done: the king goes back to the hand deck.
            steps_.pop();
            discard_card(card);
            return;
        case step::Treasure::Phase::Morvek:
            // Morvek's game put the joker back itself once it was over.
            steps_.pop();
            return;
    }
}

void GameEngine::handle_genie(const Card& genie) {
    switch (genie.suit) {
        case CLUBS:
            write_line("The Genie casts God Vision and the whole dungeon is illuminated");
            break;
        case DIAMONDS:
            write_line("The Genie grants you ", kLuckTreasures, " treasures!");
            steps_.push(step::Luck{0, static_cast<std::uint8_t>(state_.hand_deck.size()), false});
            break;
        case HEARTS:
            write_line("The Genie raises your maximum health!");
            state_.max_health += kLifeRaise;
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
void GameEngine::resume(step::Luck& luck) {
    if (luck.giving) {
        luck.giving = false;
        ++luck.given;
    }
    while (luck.given < kLuckTreasures) {
        // Never past the end, even should a gift have drawn too.
        luck.untouched = static_cast<std::uint8_t>(
            std::min<std::size_t>(luck.untouched, state_.hand_deck.size()));
        if (luck.untouched == 0) {
            break;
        }
        --luck.untouched;
        const Card drawn = state_.hand_deck[luck.untouched];
        state_.hand_deck.erase_at(luck.untouched);
        if (drawn.value == QUEEN) {
            discard_card(drawn);  // does not count
            continue;
        }
        luck.giving = true;
        resolve_drawn_treasure(drawn);
        return;
    }
    steps_.pop();
}

void GameEngine::resolve_drawn_treasure(const Card& drawn) {
    handle_treasure(Room{drawn, drawn, false});
}
