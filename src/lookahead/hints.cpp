#include "lookahead/hints.hpp"

#include <climits>
#include <string>

#include "lookahead/taken_up.hpp"

namespace {

// No game can end the dungeon with more health than the best of its endings,
// the outlook of the game at the first room's start; without it in the
// table, no search stops early.
int best_of_dungeon(const OutlookTable& table, const GameEngine& dealt) {
    const Outlook* whole = table.find(0, fingerprint_of(dealt.key()));
    return whole != nullptr && whole->any_ending() ? whole->best : INT_MAX;
}

}  // namespace

Hints::Hints(const OutlookTable& table) : dealt_(deal_game()), lookahead_(dealt_, &table) {
    lookahead_.stop_at(best_of_dungeon(table, dealt_));
}

std::vector<Outlook> Hints::at_menu(const GameEngine& game) {
    std::vector<Outlook> options;
    if (!game.waiting().at_menu()) {
        return options;
    }
    const std::size_t count = game.option_count();
    for (std::size_t option = 1; option <= count; ++option) {
        options.push_back(lookahead_.from_option(game, static_cast<int>(option)));
    }
    return options;
}

std::vector<Outlook> Hints::at_menu(std::string_view answers) {
    const AnswersPlayed played = play_answers(dealt_, answers);
    if (!played.waits()) {
        return {};
    }
    return at_menu(played.game);
}
