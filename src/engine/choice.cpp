// The numbered menu through which the player takes every decision: shown,
// then answered. An answer of 0 shows it again, and so does anything that is
// not a number, after saying so; the end of the input ends the run. Any other
// number goes, less 1, to the step that asked, which gives every number a
// meaning of its own.
#include <climits>
#include <cstddef>
#include <type_traits>

#include "engine/game_engine.hpp"
#include "engine/lines.hpp"
#include "engine/text.hpp"

namespace {

constexpr std::string_view kUseWhich = "Use which item?";
constexpr std::string_view kSellWhich = "Sell which item?";

}  // namespace

std::string menu_header(int health, int damage_bonus) {
    return text::concat(text::Header{health, damage_bonus});
}

void GameEngine::give_choice(MenuKind kind) {
    waiting_ = Waiting{Waiting::Kind::Menu, kind};
    show_menu();
}

// The menu a player sees for each kind; items to use and the trade are made
// from the cards held.
const FixedMenu* GameEngine::fixed_menu() const {
    switch (waiting_.menu) {
        case MenuKind::AttackOrBarter:
            return room_loop_ != nullptr ? room_loop_->attack_or_barter : nullptr;
        case MenuKind::HealOrTreasure:
            return &priestess_menu();
        case MenuKind::Fight:
            return &fight_menu();
        case MenuKind::Buy:
            return &buy_menu();
        case MenuKind::Morvek:
            return &morvek_menu();
        case MenuKind::UseItem:
        case MenuKind::Sell:
            break;
    }
    return nullptr;
}

// The options in order, each as the pieces of its text: a fixed menu's own,
// or the cards held, each as an item, to use or to put up for trade.
template <typename Visit>
void GameEngine::for_each_option(Visit visit) const {
    if (const FixedMenu* fixed = fixed_menu()) {
        for (const std::string_view option : fixed->options) {
            visit(option);
        }
        return;
    }
    const Cards& held = state_.inventory;
    if (waiting_.menu == MenuKind::UseItem) {
        for (const Card& card : held) {
            visit(text::Item{card});
        }
        visit(std::string_view("Cancel"));
        return;
    }
    const auto* trade = steps_.empty() ? nullptr : std::get_if<step::Trade>(&steps_.top());
    if (waiting_.menu != MenuKind::Sell || trade == nullptr) {
        return;
    }
    for (std::size_t place = 0; place < held.size(); ++place) {
        visit(std::string_view(trade->put_up.has(place) ? "Remove " : "Add "),
              text::Item{held[place]});
    }
    visit(std::string_view("Cancel"));
    if (offer_is_enough(*trade)) {
        visit(std::string_view("Make Trade"));
    }
}

std::string_view GameEngine::question() const {
    if (const FixedMenu* fixed = fixed_menu()) {
        return fixed->question;
    }
    return waiting_.menu == MenuKind::Sell ? kSellWhich : kUseWhich;
}

void GameEngine::show_menu() {
    if (!question().empty()) {
        write_line(text::Header{state_.health, state_.damage_bonus}, ' ', question());
        write_line();
    }
    if (!takes_lines()) {
        return;
    }
    int number = 1;
    for_each_option([&](const auto&... pieces) { write_line(number++, ' ', pieces...); });
}

Menu GameEngine::menu() const {
    Menu menu{waiting_.menu, state_.health, state_.damage_bonus, {}, {}};
    if (!waiting_.at_menu()) {
        return menu;
    }
    menu.question = question();
    for_each_option(
        [&](const auto&... pieces) { menu.options.push_back(text::concat(pieces...)); });
    return menu;
}

std::size_t GameEngine::option_count() const {
    if (!waiting_.at_menu()) {
        return 0;
    }
    std::size_t count = 0;
    for_each_option([&count](const auto&... /*pieces*/) { ++count; });
    return count;
}

void GameEngine::give(const Answer& answer, LineOut out) {
    if (!waiting_.at_menu()) {
        return;
    }
    out_ = out;
    switch (answer.kind) {
        case Answer::Kind::Number:
            if (answer.number == 0) {
                show_menu();
                break;
            }
            waiting_ = Waiting{Waiting::Kind::Playing};
            std::visit(
                [this, choice = answer.number > INT_MIN ? answer.number - 1 : INT_MIN](auto& step) {
                    if constexpr (requires { this->answered(step, choice); }) {
                        answered(step, choice);
                    }
                },
                steps_.top());
            play(out);
            break;
        case Answer::Kind::NotANumber:
            write_line(fixed_lines::kNotANumber);
            show_menu();
            break;
        case Answer::Kind::EndOfInput:
            write_line(fixed_lines::kGoodbye);
            end_run(RunEnd::EndOfInput);
            break;
    }
    out_ = {};
}
