// The numbered menu through which the player takes every decision.
#include <cstddef>

#include "engine/game_engine.hpp"
#include "engine/lines.hpp"
#include "engine/text.hpp"

std::string menu_header(int health, int damage_bonus) {
    return text::concat(text::Header{health, damage_bonus});
}

void GameEngine::show_menu(const std::string& prompt, const std::vector<std::string>& options) {
    if (!prompt.empty()) {
        write_line(text::Header{state.health, state.damage_bonus}, ' ', prompt);
        write_line();
    }
    int number = 1;
    for (const auto& option : options) {
        write_line(number++, ' ', option);
    }
}

std::size_t GameEngine::choose_listed(MenuKind kind, const std::string& prompt,
                                      const std::vector<std::string>& options,
                                      const std::string& shown_before) {
    for (;;) {
        if (!shown_before.empty()) {
            write_line(shown_before);
        }
        const int choice = give_choice(kind, prompt, options);
        if (choice >= 0 && static_cast<std::size_t>(choice) < options.size()) {
            return static_cast<std::size_t>(choice);
        }
    }
}

bool GameEngine::choose_first(MenuKind kind, const std::string& prompt,
                              const std::vector<std::string>& two_options) {
    return give_choice(kind, prompt, two_options) == 0;
}

int GameEngine::give_choice(MenuKind kind, const std::string& prompt,
                            const std::vector<std::string>& options) {
    for (;;) {
        show_menu(prompt, options);
        const Menu menu{kind, state.health, state.damage_bonus, prompt, options};
        const Answer answer = answers_.answer(menu, position());
        switch (answer.kind) {
            case Answer::Kind::Number:
                if (answer.number != 0) {
                    return answer.number - 1;
                }
                break;  // 0 shows the menu again
            case Answer::Kind::NotANumber:
                write_line(fixed_lines::kNotANumber);
                break;
            case Answer::Kind::EndOfInput:
                write_line(fixed_lines::kGoodbye);
                end_run(RunEnd::EndOfInput);
            case Answer::Kind::Stop:
                end_run(RunEnd::Stopped);
        }
    }
}
