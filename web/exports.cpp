// The page's entry points into the game, exported from the WebAssembly module.
// The module keeps the game the page shows between answers: an answer plays
// one line on it, Undo takes one back, and the hints copy it at its menu.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "lookahead/hints.hpp"
#include "web/page_game.hpp"

namespace {

std::optional<PageGame> kept;

PageGame& kept_game() {
    if (!kept) {
        kept.emplace();
    }
    return *kept;
}

// The text handed back: valid until the next call.
const char* handed_back(std::string text) {
    static std::string json;
    json = std::move(text);
    return json.c_str();
}

}  // namespace

// A new game, played on the lines of answers given (the page's address): all
// its pieces, as JSON (see to_json).
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvek_new_game(const char* lines) {
    std::vector<std::string> pieces(1);
    kept.emplace(&pieces[0]);
    kept->give_lines(lines, pieces);
    return handed_back(to_json(*kept, pieces, 0));
}

// One more line of answers on the game kept: the piece it wrote, from its
// place on (none once the game is over).
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvek_answer(const char* line) {
    PageGame& game = kept_game();
    std::vector<std::string> pieces(1);
    if (!game.give_line(line, &pieces[0])) {
        pieces.clear();
        return handed_back(to_json(game, pieces, game.lines_read() + 1));
    }
    return handed_back(to_json(game, pieces, game.lines_read()));
}

// The last line taken back: no pieces, from the place of the first that goes.
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvek_take_back() {
    PageGame& game = kept_game();
    game.take_back();
    return handed_back(to_json(game, {}, game.lines_read() + 1));
}

// A whole game on the answers given (lines of text), kept nowhere: its pieces
// from piece `from` on (see to_json).
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvek_replay(const char* answers, int from) {
    return handed_back(
        to_json(replay_answers(answers), from > 0 ? static_cast<std::size_t>(from) : 0));
}

// The memory the page's hints take at most: a table of 32 MB of what they
// have proven, kept for the whole game, and room for a room of 98,000 menus.
constexpr std::size_t kHintMemory = std::size_t{64} << 20;

// The hints at the menu the game kept waits at, as JSON (see to_json). What
// they proved is remembered between calls.
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvek_hints() {
    static Hints hints(deal_game(), kHintMemory);
    return handed_back(to_json(hints.at_menu(kept_game().game())));
}
