// Plays whole games from arbitrary bytes. Death and the end of input come back
// here instead of ending the process; any broken rule aborts, so the fuzzer
// reports it with the input that caused it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "game/additive_feedback.hpp"
#include "game/game.hpp"

namespace {

struct RunEnded {};

void fail(const char* rule, const std::string& transcript) {
    const std::size_t tail = transcript.size() > 600 ? transcript.size() - 600 : 0;
    std::fprintf(stderr, "broken rule: %s\n...%s\n", rule, transcript.c_str() + tail);
    std::abort();
}

// Every line whole, no card lost, and 54 cards in every status line.
void check(const std::string& transcript) {
    if (transcript.empty() || transcript.back() != '\n') {
        fail("the transcript must end with a whole line", transcript);
    }
    if (transcript.find("*** We Lost a Card Somewhere! ***") != std::string::npos) {
        fail("a card was lost", transcript);
    }
    std::string_view rest(transcript);
    for (std::size_t at = rest.find("D: "); at != std::string_view::npos;
         at = rest.find("\nD: ", at + 1)) {
        int d = 0;
        int i = 0;
        int h = 0;
        const std::string line(rest.substr(at + (rest[at] == '\n' ? 1 : 0), 40));
        if (std::sscanf(line.c_str(), "D: %d I: %d H: %d", &d, &i, &h) == 3 && d + i + h != 54) {
            fail("the cards do not add up to 54", transcript);
        }
    }
}

void play_fixed_dungeon(const std::string& answers) {
    std::istringstream in(answers);
    std::ostringstream out;
    try {
        run_game(in, out, [] { throw RunEnded{}; });
    } catch (const RunEnded&) {
    }
    check(out.str());
}

void play_dealt_dungeon(unsigned seed, const std::string& answers) {
    std::istringstream in(answers);
    std::ostringstream out;
    AdditiveFeedbackGenerator generator(seed);
    GameEngine engine(
        in, out, [&generator] { return generator.next(); }, [] { throw RunEnded{}; });
    engine.deck = CARDS;
    engine.setup_dungeon();
    try {
        write_banner(engine);
        walk_rooms(engine);
    } catch (const RunEnded&) {
    }
    check(out.str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    play_fixed_dungeon(input);  // builds the master deck on the first run
    // The first two bytes choose another dungeon, the rest answers it.
    if (size >= 2) {
        play_dealt_dungeon(static_cast<unsigned>(data[0]) << 8 | data[1], input.substr(2));
    }
    return 0;
}
