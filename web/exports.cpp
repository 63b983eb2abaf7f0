// The page's one entry point into the game, exported from the WebAssembly module.
#include <emscripten/emscripten.h>

#include <string>

#include "web/replay.hpp"

// The game on the answers given so far (lines of text), as JSON: see to_json.
// The text returned stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* morvek_replay(const char* answers) {
    static std::string json;
    json = to_json(replay_answers(answers));
    return json.c_str();
}
