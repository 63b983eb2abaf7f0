// Using an item from the inventory during a fight.
#include <algorithm>

#include "engine/game_engine.hpp"
#include "engine/text.hpp"

void GameEngine::handle_use_item() {
    if (state.inventory.empty()) {
        write_line("You have no items to use!");
        return;
    }
    const PendingStep pending(*this, step::UseItem{});
    // The list is made again in the same strings every time: no allocation
    // once the inventory has been this long before.
    std::vector<std::string>& options = item_options_;
    options.resize(state.inventory.size() + 1);
    for (std::size_t i = 0; i < state.inventory.size(); ++i) {
        options[i].clear();
        text::append_piece(options[i], text::Item{state.inventory[i]});
    }
    options.back() = "Cancel";
    static const std::string kUseWhich = "Use which item?";
    const std::size_t index = choose_listed(MenuKind::UseItem, kUseWhich, options);
    if (index == state.inventory.size()) {
        return;  // cancelled
    }
    write_line("You use ", options[index]);
    write_line("Using ", options[index]);
    use_item_at(index);
}

void GameEngine::use_item_at(std::size_t index) {
    const Card card = state.inventory[index];
    switch (card.suit) {
        case CLUBS:
            write_line("You have no magic potions!");
            break;
        case DIAMONDS:
            write_line("You can't use gems!");
            return;  // gems stay where they are
        case HEARTS:
            state.health = std::min(state.health + card.value, state.max_health);
            break;
        case SPADES:
            state.damage_bonus += card.value;
            break;
        default:
            return;
    }
    state.inventory.erase(state.inventory.begin() + static_cast<std::ptrdiff_t>(index));
    discard_card(card);
}
