// Using an item from the inventory during a fight.
#include <algorithm>

#include "engine/game_engine.hpp"
#include "engine/text.hpp"

void GameEngine::handle_use_item() {
    if (state_.inventory.empty()) {
        write_line("You have no items to use!");
        return;
    }
    steps_.push(step::UseItem{});
}

// The items held and "Cancel", asked until one of them is chosen.
void GameEngine::resume(const step::UseItem& /*use*/) {
    give_choice(MenuKind::UseItem);
}

void GameEngine::answered(step::UseItem& /*use*/, int choice) {
    const std::size_t cancel = state_.inventory.size();
    const auto index = static_cast<std::size_t>(choice);
    if (choice < 0 || index > cancel) {
        return;  // no option: asked again
    }
    steps_.pop();
    if (index < cancel) {
        use_listed_item(index);
    }
}

void GameEngine::use_listed_item(std::size_t index) {
    const text::Item item{state_.inventory[index]};
    write_line("You use ", item);
    write_line("Using ", item);
    use_item_at(index);
}

void GameEngine::use_item_at(std::size_t index) {
    const Card card = state_.inventory[index];
    switch (card.suit) {
        case CLUBS:
            write_line("You have no magic potions!");
            break;
        case DIAMONDS:
            write_line("You can't use gems!");
            return;  // gems stay where they are
        case HEARTS:
            state_.health = std::min(state_.health + card.value, state_.max_health);
            break;
        case SPADES:
            state_.damage_bonus += card.value;
            break;
        default:
            return;
    }
    state_.inventory.erase_at(index);
    discard_card(card);
}
