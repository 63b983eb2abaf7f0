// Trading with merchants and fellow adventurers: their answer to a proposed
// trade, and buying their card with cards from the inventory.
#include "engine/game_engine.hpp"
#include "engine/text.hpp"

namespace {

std::string trade_option(bool put_up, const Card& card) {
    return (put_up ? "Remove " : "Add ") + text::item_text(card);
}

}  // namespace

// A merchant or a fellow adventurer answers a proposed trade: a trader whose
// treasure is a diamond has sold it, one holding a sorceress makes you flee,
// any other offers the treasure for sale.
void GameEngine::handle_trade(const Card& offered) {
    if (offer_is_open(offered)) {
        do_barter(offered);
    }
}

bool GameEngine::offer_is_open(const Card& offered) {
    if (offered.suit == DIAMONDS) {
        write_line("They already sold their treasure, better luck next time");
        discard_card(offered);
        return false;
    }
    if (is_sorceress(offered)) {
        write_line("They are holding a Black Magic Priestess, you run away as fast as you can");
        discard_card(offered);
        return false;
    }
    write_words("They are offering", text::Item{offered});
    return true;
}

void GameEngine::do_barter(const Card& offered) {
    constexpr std::size_t kNo = 1;
    // Menus that never change are made once.
    static const std::string kBuy = "Will you buy it?";
    static const std::vector<std::string> kYesOrNo{"Yes, I need it!", "No"};
    if (choose_listed(kBuy, kYesOrNo) == kNo) {
        discard_card(offered);
        return;
    }
    if (state.inventory.empty()) {
        write_line("You have no items to trade!");
        discard_card(offered);
        return;
    }

    const std::size_t cancel = state.inventory.size();
    std::vector<bool> put_up(state.inventory.size(), false);
    std::vector<std::string> options;
    options.reserve(state.inventory.size() + 2);
    for (const auto& card : state.inventory) {
        options.push_back(trade_option(false, card));
    }
    options.emplace_back("Cancel");

    int offer_total = 0;
    for (;;) {
        const bool can_trade = offer_total >= offered.value;
        if (can_trade && options.size() == put_up.size() + 1) {
            options.emplace_back("Make Trade");
        } else if (!can_trade && options.size() == put_up.size() + 2) {
            options.pop_back();
        }
        static const std::string kSell = "Sell which item?";
        const std::size_t index =
            choose_listed(kSell, options, text::words("You are offering: ", offer_total));
        if (index < cancel) {
            put_up[index] = !put_up[index];
            offer_total +=
                put_up[index] ? state.inventory[index].value : -state.inventory[index].value;
            options[index] = trade_option(put_up[index], state.inventory[index]);
        } else if (index == cancel) {
            write_line("Canceling");
            discard_card(offered);
            return;
        } else {  // "Make Trade", listed only when the offer is enough
            complete_trade(offered, put_up);
            return;
        }
    }
}

// Every card put up leaves the inventory, highest position first, and the
// offered card takes their place at the end.
void GameEngine::complete_trade(const Card& offered, const std::vector<bool>& put_up) {
    write_line("Finalizing!");
    for (std::size_t position = put_up.size(); position-- > 0;) {
        if (put_up[position]) {
            discard_card(state.inventory[position]);
            state.inventory.erase(state.inventory.begin() + static_cast<std::ptrdiff_t>(position));
        }
    }
    take_into_inventory(offered);
}
