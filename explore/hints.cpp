/*
 * Plays a player's answers on a dealt game and, if the game then waits at a menu, finds what each
 * option can lead to, either by a bounded proof or by counting every way on. Both entry points
 * fill a HintsFrom, and one whose game is already over comes back with nothing but the play.
 * hints_text turns the result into lines. It does not look at out_of_memory or broken_promise, so
 * a caller checks those first.
 */
#include "explore/hints.hpp"

HintsFrom hints_from(const GameEngine& dealt, std::string_view answers, std::size_t memory,
                     std::chrono::steady_clock::time_point deadline) {
    // The braces fill the fields in the order HintsFrom declares them, so a change of order there
    // must be made here too.
    HintsFrom hints{play_answers(dealt, answers), {}, HintsFrom::Short::None, {}, {}, false};
    if (!hints.played.waits()) {
        return hints;
    }
    const HintMemory shares = HintMemory::within(memory);
    BoundsTable table(shares.table);
    HintSearch search(hints.played.game, table, shares.search);
    const bool proven = search.run_until(deadline);
    // Taken whether or not the search finished: an option still open keeps the range reached so
    // far.
    hints.proven = search.hints();
    if (!proven) {
        // A search that is done yet has not proven everything has nothing left that more time
        // would settle, so memory was the limit.
        hints.short_of = search.done() ? HintsFrom::Short::Memory : HintsFrom::Short::Time;
    }
    return hints;
}

HintsFrom counted_hints_from(const GameEngine& dealt, std::string_view answers,
                             const ExploreOptions& options) {
    HintsFrom hints{play_answers(dealt, answers, options.room_count),
                    {},
                    HintsFrom::Short::None,
                    {},
                    {},
                    false};
    if (!hints.played.waits()) {
        return hints;
    }
    const Exploration explored = explore_from(dealt, hints.played.game, options);
    // Either stop leaves `counted` empty, so figures from a partial count are never passed on as
    // hints.
    if (explored.out_of_memory) {
        hints.out_of_memory = true;
        return hints;
    }
    if (!explored.broken_promise.empty()) {
        hints.broken_promise = explored.broken_promise;
        return hints;
    }
    hints.counted = explored.by_option;
    return hints;
}

namespace {

std::string health_text(Health health) {
    return health == kDeath ? "death" : std::to_string(health);
}

// Death stands at the low end of a range: low kDeath and high 9 give "death to 9".
std::string proven_text(const Proven& proven) {
    return proven.exact() ? health_text(proven.low)
                          : health_text(proven.low) + " to " + health_text(proven.high);
}

}  // namespace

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
    if (hints.short_of != HintsFrom::Short::None) {
        text += std::string("not all proven within the ") +
                (hints.short_of == HintsFrom::Short::Time ? "time" : "memory") +
                " given: a hint not proven is the range it lies in\n";
    }
    // Each entry point fills at most one of the two lists, so only one of these loops prints.
    for (std::size_t option = 0; option < hints.proven.size(); ++option) {
        const OptionHint& o = hints.proven[option];
        text += "option " + std::to_string(option + 1) + ": best " + proven_text(o.best) +
                ", worst " + proven_text(o.worst) + "\n";
    }
    for (std::size_t option = 0; option < hints.counted.size(); ++option) {
        const Exploration::OptionFigures& o = hints.counted[option];
        // Without endings best_health means nothing, and a single death outweighs worst_health: 3
        // endings from 9 to 15 and 1 death print "best 15, worst death, endings 3, deaths 1".
        text += "option " + std::to_string(option + 1) + ": best " +
                (o.endings > 0 ? std::to_string(o.best_health) : "death") + ", worst " +
                (o.deaths > 0 ? "death" : std::to_string(o.worst_health)) + ", endings " +
                std::to_string(o.endings) + ", deaths " + std::to_string(o.deaths) + "\n";
    }
    return text;
}
