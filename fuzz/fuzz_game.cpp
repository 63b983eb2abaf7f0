// Plays whole games from arbitrary bytes, read as the program reads its input;
// any broken promise aborts, so the fuzzer reports it with the input that
// caused it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/answer_reader.hpp"
#include "game/game.hpp"
#include "promises/promises.hpp"

namespace {

void check(const std::string& transcript) {
    const std::string broken = broken_promise(transcript);
    if (!broken.empty()) {
        const std::size_t tail = transcript.size() > 600 ? transcript.size() - 600 : 0;
        std::fprintf(stderr, "broken promise: %s\n...%s\n", broken.c_str(),
                     transcript.c_str() + tail);
        std::abort();
    }
}

void play(unsigned seed, const std::string& answers) {
    TextAnswers typed(answers);
    std::string out;
    GameEngine game = deal_game(seed);
    play_game(game, typed, &out);
    check(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    play(DUNGEON_SEED, input);
    // The first two bytes choose another dungeon, the rest answers it.
    if (size >= 2) {
        play(static_cast<unsigned>(data[0]) << 8 | data[1], input.substr(2));
    }
    return 0;
}
