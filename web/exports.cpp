// The page's entry points into the game, exported from the WebAssembly module.
// The module keeps the game the page shows between answers: an answer plays
// one line on it, Undo takes one back, and the hints copy it at its menu. A
// module of its own, in a worker, searches for the hints in turns, so that
// the page never waits for them.
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstddef>
#include <memory>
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

// A new game of the dungeon dealt from `seed` (the fixed dungeon's is 10),
// played on the lines of answers given (the page's address): all its
// pieces, as JSON (see to_json).
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvek_new_game(const char* lines, unsigned seed) {
    std::vector<std::string> pieces(1);
    kept.emplace(seed, &pieces[0]);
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

// A whole game of the dungeon dealt from `seed`, on the answers given (lines
// of text), kept nowhere: its pieces from piece `from` on (see to_json).
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvek_replay(const char* answers, int from,
                                                          unsigned seed) {
    return handed_back(
        to_json(replay_answers(answers, seed), from > 0 ? static_cast<std::size_t>(from) : 0));
}

// The memory the page's hints take at most: a table of 32 MB of what they
// have proven, kept for the whole game, and room for a room of 98,000 menus.
constexpr std::size_t kHintMemory = std::size_t{64} << 20;

// The hints at the menu the game kept waits at, proven, as JSON (see
// to_json). What they proved is remembered between calls on one dungeon.
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvek_hints() {
    static std::optional<Hints> hints;
    static unsigned seed = DUNGEON_SEED;
    PageGame& game = kept_game();
    if (!hints || seed != game.seed()) {
        seed = game.seed();
        hints.emplace(deal_game(seed), kHintMemory);
    }
    return handed_back(to_json(hints->at_menu(game.game())));
}

// --- The hints, searched in turns ------------------------------------------

namespace {

// The search under way, at the menu of a game of one dungeon, and the table
// of what it proved, kept from menu to menu of that dungeon.
struct Searching {
    unsigned seed = DUNGEON_SEED;
    std::unique_ptr<BoundsTable> table;
    std::optional<GameEngine> at;
    std::unique_ptr<HintSearch> search;
};

Searching& searching() {
    static Searching kept_search;
    return kept_search;
}

std::string search_json() {
    const Searching& now = searching();
    if (!now.search) {
        return R"({"hints":[],"proven":true,"done":true})";
    }
    return "{\"hints\":" + to_json(now.search->hints()) +
           ",\"proven\":" + (now.search->proven() ? "true" : "false") +
           ",\"done\":" + (now.search->done() ? "true" : "false") + "}";
}

}  // namespace

// A search begun, in place of any under way, for the hints at the menu where
// the lines of answers leave a game of the dungeon dealt from `seed`; what
// it has proven so far, as morvek_hints_run says it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvek_hints_begin(unsigned seed, const char* lines) {
    Searching& now = searching();
    const HintMemory shares = HintMemory::within(kHintMemory);
    if (!now.table || now.seed != seed) {
        now.seed = seed;
        now.table = std::make_unique<BoundsTable>(shares.table);
    }
    now.search.reset();
    PageGame game(seed);
    std::vector<std::string> pieces;
    game.give_lines(lines, pieces);
    now.at = game.game();
    if (now.at->waiting().at_menu()) {
        now.search = std::make_unique<HintSearch>(*now.at, *now.table, shares.search);
    }
    return handed_back(search_json());
}

// The search under way, on for about `milliseconds` more (it stops between
// rooms): {"hints":[...],"proven":false,"done":false}, its hints as to_json
// writes them (a range where not proven yet); "done" once it can prove no
// more (proven, or stopped short by a room too large for its memory).
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvek_hints_run(int milliseconds) {
    Searching& now = searching();
    if (now.search) {
        now.search->run_until(std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0));
    }
    return handed_back(search_json());
}

// 1 when a way through the dungeon dealt from `seed` is proven to end alive,
// 0 when every way dies (see proven_survivable).
extern "C" EMSCRIPTEN_KEEPALIVE int morvek_survivable(unsigned seed) {
    return proven_survivable(deal_game(seed), kHintMemory) ? 1 : 0;
}
