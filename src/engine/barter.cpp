// Trading with merchants and fellow adventurers: their answer to a proposed
// trade, and buying their card with cards from the inventory.
#include <cstdint>

#include "engine/game_engine.hpp"
#include "engine/text.hpp"

namespace {

std::string trade_option(bool put_up, const Card& card) {
    return text::concat(put_up ? "Remove " : "Add ", text::Item{card});
}

bool is_put_up(std::uint64_t put_up, std::size_t position) {
    return ((put_up >> position) & 1U) != 0;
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
    write_line("They are offering ", text::Item{offered});
    return true;
}

void GameEngine::do_barter(const Card& offered) {
    constexpr std::size_t kNo = 1;
    PendingStep pending(*this, step::Trade{offered, 0});
    // Menus that never change are made once.
    static const std::string kBuy = "Will you buy it?";
    static const std::vector<std::string> kYesOrNo{"Yes, I need it!", "No"};
    if (choose_listed(MenuKind::Buy, kBuy, kYesOrNo) == kNo) {
        discard_card(offered);
        return;
    }
    if (state.inventory.empty()) {
        write_line("You have no items to trade!");
        discard_card(offered);
        return;
    }

    const std::size_t cancel = state.inventory.size();
    std::vector<std::string> options;
    options.reserve(state.inventory.size() + 2);
    for (const auto& card : state.inventory) {
        options.push_back(trade_option(false, card));
    }
    options.emplace_back("Cancel");

    int offer_total = 0;
    for (;;) {
        const bool can_trade = offer_total >= offered.value;
        if (can_trade && options.size() == cancel + 1) {
            options.emplace_back("Make Trade");
        } else if (!can_trade && options.size() == cancel + 2) {
            options.pop_back();
        }
        static const std::string kSell = "Sell which item?";
        const std::size_t index = choose_listed(MenuKind::Sell, kSell, options,
                                                text::concat("You are offering:  ", offer_total));
        std::uint64_t& put_up = pending.held<step::Trade>().put_up;
        if (index < cancel) {
            put_up ^= std::uint64_t{1} << index;
            const bool now_put_up = is_put_up(put_up, index);
            const Card& card = state.inventory[index];
            offer_total += now_put_up ? card.value : -card.value;
            options[index] = trade_option(now_put_up, card);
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
void GameEngine::complete_trade(const Card& offered, std::uint64_t put_up) {
    write_line("Finalizing!");
    for (std::size_t place = state.inventory.size(); place-- > 0;) {
        if (is_put_up(put_up, place)) {
            discard_card(state.inventory[place]);
            state.inventory.erase(state.inventory.begin() + static_cast<std::ptrdiff_t>(place));
        }
    }
    take_into_inventory(offered);
}
