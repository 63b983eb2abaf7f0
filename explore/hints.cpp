#include "explore/hints.hpp"

namespace {

OptionOutlook outlook(const Exploration& explored) {
    return OptionOutlook{explored.endings, explored.deaths, explored.best_health,
                         explored.worst_health, explored.most_answers_to_an_ending};
}

}  // namespace

Hints hints_from(const Dungeon& dungeon, std::istream& input, const ExploreOptions& options) {
    Hints hints{play_answers(dungeon, input, options.room_count, options.settle), {}, {}};
    if (hints.played.ended != RunEnd::Stopped) {
        return hints;
    }
    TakenUp taken_up = hints.played.taken_up;
    hints.options.resize(hints.played.options);
    for (std::size_t option = 0; option < hints.options.size(); ++option) {
        taken_up.option = static_cast<int>(option + 1);
        const Exploration explored = explore_from(dungeon, taken_up, options);
        if (!explored.broken_promise.empty()) {
            hints.broken_promise = explored.broken_promise;
            return hints;
        }
        hints.options[option] = outlook(explored);
    }
    return hints;
}

std::string hints_text(const Hints& hints) {
    const AnswersPlayed& played = hints.played;
    if (played.ended == RunEnd::Death) {
        return "over: death\n";
    }
    if (played.ended != RunEnd::Stopped) {
        return "over: health " + std::to_string(played.health) + " of " +
               std::to_string(played.max_health) + "\n";
    }
    std::string text = "after " + std::to_string(played.answers) + " answers, room " +
                       std::to_string(played.taken_up.room + 1) + ": " + played.header + " " +
                       played.question + "\n";
    for (std::size_t option = 0; option < hints.options.size(); ++option) {
        const OptionOutlook& o = hints.options[option];
        text += "option " + std::to_string(option + 1) + ": best " +
                (o.endings > 0 ? std::to_string(o.best_health) : "death") + ", worst " +
                (o.deaths > 0 ? "death" : std::to_string(o.worst_health)) + ", endings " +
                std::to_string(o.endings) + ", deaths " + std::to_string(o.deaths) + "\n";
    }
    return text;
}
