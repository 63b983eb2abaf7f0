/*
 * Answers given as text are first played out from the dealt game, then a fresh search runs over
 * the kept table.
 */
#include "lookahead/hints.hpp"

#include "lookahead/taken_up.hpp"

// memory_ must stay declared before table_, which takes its size from it.
Hints::Hints(const GameEngine& dealt, std::size_t memory)
    : dealt_(dealt), memory_(HintMemory::within(memory)), table_(memory_.table) {}

std::vector<OptionHint> Hints::at_menu(const GameEngine& game) {
    HintSearch search(game, table_, memory_.search);
    search.run();
    return search.hints();
}

std::vector<OptionHint> Hints::at_menu(std::string_view answers) {
    const AnswersPlayed played = play_answers(dealt_, answers);
    if (!played.waits()) {
        return {};
    }
    return at_menu(played.game);
}
