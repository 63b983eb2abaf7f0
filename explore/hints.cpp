#include "explore/hints.hpp"

HintsFrom hints_from(const GameEngine& dealt, std::string_view answers,
                     const ExploreOptions& options) {
    HintsFrom hints{play_answers(dealt, answers, options.room_count), {}, {}};
    if (!hints.played.waits()) {
        return hints;
    }
    const Exploration explored = explore_from(dealt, hints.played.game, options);
    if (!explored.broken_promise.empty()) {
        hints.broken_promise = explored.broken_promise;
        return hints;
    }
    hints.options = explored.by_option;
    return hints;
}

std::string hints_text(const HintsFrom& hints) {
    const AnswersPlayed& played = hints.played;
    if (played.ended == RunEnd::Death) {
        return "over: death\n";
    }
    if (!played.waits()) {
        return "over: health " + std::to_string(played.game.state().health) + " of " +
               std::to_string(played.game.state().max_health) + "\n";
    }
    const Menu menu = played.game.menu();
    std::string text = "after " + std::to_string(played.answers) + " answers, room " +
                       std::to_string(played.room() + 1) + ": " +
                       menu_header(menu.health, menu.damage_bonus) + " " +
                       std::string(menu.question) + "\n";
    for (std::size_t option = 0; option < hints.options.size(); ++option) {
        const Exploration::OptionFigures& o = hints.options[option];
        text += "option " + std::to_string(option + 1) + ": best " +
                (o.endings > 0 ? std::to_string(o.best_health) : "death") + ", worst " +
                (o.deaths > 0 ? "death" : std::to_string(o.worst_health)) + ", endings " +
                std::to_string(o.endings) + ", deaths " + std::to_string(o.deaths) + "\n";
    }
    return text;
}
