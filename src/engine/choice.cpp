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

void GameEngine::give_choice(const FixedMenu& menu) {
    wait_at(&menu, menu.kind);
}

void GameEngine::give_choice(MenuKind kind) {
    wait_at(nullptr, kind);
}

void GameEngine::wait_at(const FixedMenu* fixed_menu, MenuKind kind) {
    fixed_menu_ = fixed_menu;
    menu_kind_ = kind;
    waiting_ = true;
    show_menu();
}

// The options in order, each as the pieces of its text: a fixed menu's own,
// or the cards held, each as an item, to use or to put up for trade.
template <typename Visit>
void GameEngine::for_each_option(Visit visit) const {
    if (fixed_menu_ != nullptr) {
        for (const std::string_view option : fixed_menu_->options) {
            visit(option);
        }
        return;
    }
    const Cards& held = state.inventory;
    if (menu_kind_ == MenuKind::UseItem) {
        for (const Card& card : held) {
            visit(text::Item{card});
        }
        visit(std::string_view("Cancel"));
        return;
    }
    const auto* trade = steps_.empty() ? nullptr : std::get_if<step::Trade>(&steps_.top());
    if (menu_kind_ != MenuKind::Sell || trade == nullptr) {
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
    return fixed_menu_ != nullptr         ? fixed_menu_->question
           : menu_kind_ == MenuKind::Sell ? kSellWhich
                                          : kUseWhich;
}

void GameEngine::show_menu() {
    if (!question().empty()) {
        write_line(text::Header{state.health, state.damage_bonus}, ' ', question());
        write_line();
    }
    if (!takes_lines()) {
        return;
    }
    int number = 1;
    for_each_option([&](const auto&... pieces) { write_line(number++, ' ', pieces...); });
}

Menu GameEngine::menu() const {
    Menu menu{menu_kind_, state.health, state.damage_bonus, {}, {}};
    if (!waiting_) {
        return menu;
    }
    menu.question = question();
    for_each_option(
        [&](const auto&... pieces) { menu.options.push_back(text::concat(pieces...)); });
    return menu;
}

MenuKind GameEngine::menu_kind() const {
    return menu_kind_;
}

std::size_t GameEngine::option_count() const {
    if (!waiting_) {
        return 0;
    }
    std::size_t count = 0;
    for_each_option([&count](const auto&... /*pieces*/) { ++count; });
    return count;
}

void GameEngine::give(const Answer& answer, LineOut out) {
    if (!waiting_) {
        return;
    }
    out_ = out;
    switch (answer.kind) {
        case Answer::Kind::Number:
            if (answer.number == 0) {
                show_menu();
                break;
            }
            waiting_ = false;
            std::visit(
                [this, choice = answer.number > INT_MIN ? answer.number - 1 : INT_MIN](auto& step) {
                    if constexpr (requires { this->answered(step, choice); }) {
                        answered(step, choice);
                    }
                },
                steps_.top());
            run_steps();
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
