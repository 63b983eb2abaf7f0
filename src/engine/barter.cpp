// Trading with merchants and fellow adventurers: their answer to a proposed
// trade, and buying their card with cards from the inventory.
#include <array>
#include <cstdint>

#include "engine/game_engine.hpp"
#include "engine/text.hpp"

namespace {

constexpr int kYes = 0;
constexpr int kNo = 1;

constexpr std::array<std::string_view, 2> kYesOrNo{"Yes, I need it!", "No"};
constexpr FixedMenu kBuy{MenuKind::Buy, "Will you buy it?", kYesOrNo};

}  // namespace

const FixedMenu& GameEngine::buy_menu() {
    return kBuy;
}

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
    steps_.push(step::Trade{master_position(offered), false, {}});
}

// "Will you buy it?" until yes or no; then, with something to trade, the
// cards held to put up or take back, until the trade is cancelled or made.
void GameEngine::resume(const step::Trade& trade) {
    if (!trade.selling) {
        give_choice(MenuKind::Buy);
        return;
    }
    ask_to_sell(trade);
}

void GameEngine::ask_to_sell(const step::Trade& trade) {
    write_line("You are offering:  ", offer_total(trade));
    give_choice(MenuKind::Sell);
}

void GameEngine::answered(step::Trade& trade, int choice) {
    const Card& offered = CARDS[trade.offered];
    if (!trade.selling) {
        if (choice == kNo) {
            steps_.pop();
            discard_card(offered);
        } else if (choice == kYes && state_.inventory.empty()) {
            steps_.pop();
            write_line("You have no items to trade!");
            discard_card(offered);
        } else if (choice == kYes) {
            trade.selling = true;
        }
        return;  // any other answer asks again
    }
    const std::size_t held = state_.inventory.size();
    const auto cancel = static_cast<int>(held);
    if (choice >= 0 && choice < cancel) {
        trade.put_up.flip(static_cast<std::size_t>(choice));
    } else if (choice == cancel) {
        steps_.pop();
        write_line("Canceling");
        discard_card(offered);
    } else if (choice == cancel + 1 && offer_is_enough(trade)) {
        const step::Trade made = trade;
        steps_.pop();
        complete_trade(made);
    }
    // Anything else shows the menu again.
}

int GameEngine::offer_total(const step::Trade& trade) const {
    int total = 0;
    for (std::size_t place = 0; place < state_.inventory.size(); ++place) {
        if (trade.put_up.has(place)) {
            total += state_.inventory[place].value;
        }
    }
    return total;
}

bool GameEngine::offer_is_enough(const step::Trade& trade) const {
    return offer_total(trade) >= CARDS[trade.offered].value;
}

// Every card put up leaves the inventory, highest position first, and the
// offered card takes their place at the end.
void GameEngine::complete_trade(const step::Trade& trade) {
    write_line("Finalizing!");
    for (std::size_t place = state_.inventory.size(); place-- > 0;) {
        if (trade.put_up.has(place)) {
            discard_card(state_.inventory[place]);
            state_.inventory.erase_at(place);
        }
    }
    take_into_inventory(CARDS[trade.offered]);
}
