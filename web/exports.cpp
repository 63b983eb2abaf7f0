// The page's entry points into the game, exported from the WebAssembly module.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>

#include "web/hints.hpp"
#include "web/outlooks_table.hpp"
#include "web/replay.hpp"

// The game on the answers given so far (lines of text), as JSON, its pieces
// from piece `from` on: see to_json. The text returned stays valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvek_replay(const char* answers, int from) {
    static std::string json;
    json = to_json(replay_answers(answers), from > 0 ? static_cast<std::size_t>(from) : 0);
    return json.c_str();
}

// The hints at the menu the answers given so far (lines of text) run out at,
// as JSON: see to_json. The games searched on are remembered between calls.
// The text returned stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvek_hints(const char* answers) {
    static const OutlookTable table = page_outlook_table();
    static PageHints hints(table);
    static std::string json;
    json = to_json(hints.at_menu(answers));
    return json.c_str();
}
