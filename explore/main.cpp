// Explores every way through the fixed dungeon, or through another one dealt
// the same way, and reports what it found:
//
//   morvek-explore [--deal SEED] [--rooms N] [--max-states S] [--threads T]
//                  [--script FILE] [--outlooks FILE]
//   morvek-explore --from FILE [--deal SEED] [--threads T]
//
// --deal explores the dungeon that the game's generator deals when seeded with
// SEED (0 to 4294967295) instead of the game's own seed; the script it writes
// then replays only through a game dealt from that seed.
// --rooms stops after the first N rooms (1 to 12); --max-states stops after
// the first room that ends in more than S distinct states; --threads explores
// with T threads (the machine's cores by default; the figures do not depend on
// it); --script names the file that gets one shortest answer script reaching
// the best ending (best.answers by default), which replays through the game:
// morveks-dungeon < best.answers
// --outlooks names a file that gets the outlook of every game at the start of
// the first ten rooms: the best and worst health it can end with, and whether
// it can die, packed as the page carries it (src/lookahead/outlook.hpp says
// how; the page's hints look them up).
//
// --from plays the dungeon on the answers in FILE, read as the game reads its
// input, and where they run out explores every way on from the options of the
// menu the game waits at, all together, printing for each the best and worst
// health left after the last room ("death" where a way dies), the distinct
// endings and the ways to die; or, when the answers end the game, how it ended.
// Exit status: 0 when every promise held, 1 when one was broken, 2 for bad
// arguments, a script that could not be written or answers that could not be
// read.
#include <sys/resource.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "explore/explorer.hpp"
#include "explore/hints.hpp"

namespace {

constexpr const char* kUsage =
    "usage: morvek-explore [--deal SEED] [--rooms N] [--max-states S] [--threads T] "
    "[--script FILE] [--outlooks FILE]\n"
    "       morvek-explore --from FILE [--deal SEED] [--threads T]\n";

long peak_memory_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void print_room(std::size_t room, const RoomFigures& r, double seconds) {
    if (room == 1) {
        std::printf("room  states after  deaths      menus   seconds  peak kB\n");
    }
    std::printf("%4zu %13zu %7zu %10zu %9.2f %8ld\n", room, r.states_after, r.deaths, r.menus,
                seconds, peak_memory_kb());
    std::fflush(stdout);
}

void report(const Exploration& e, double seconds, unsigned threads) {
    std::size_t menus = 0;
    for (const auto& room : e.rooms) {
        menus += room.menus;
    }
    if (e.stopped_early) {
        std::printf("stopped after room %zu: more states than the bound\n", e.rooms.size());
    }
    std::printf("distinct endings after room %zu: %zu\n", e.rooms.size(), e.endings);
    std::printf("endings by health:");
    for (std::size_t health = 1; health < e.endings_by_health.size(); ++health) {
        std::printf(" %zu:%zu", health, e.endings_by_health[health]);
    }
    std::printf("\nways to die: %zu\n", e.deaths);
    if (e.endings > 0) {
        std::printf("best health at the end: %d, worst: %d\n", e.best_health, e.worst_health);
        std::printf("shortest script to the best ending: %zu answers\n", e.best_script_answers);
    }
    std::printf("menus: %zu, %.0f a second\n", menus,
                seconds > 0 ? static_cast<double>(menus) / seconds : 0.0);
    std::printf("time: %.2f s with %u threads, peak memory %ld kB\n", seconds, threads,
                peak_memory_kb());
}

// The whole text as a number from `least` to `most`, or nothing. 64 bits
// wide on every platform: `long` has 32 on armhf and i386.
std::optional<std::uint64_t> number_in(std::string_view text, std::uint64_t least,
                                       std::uint64_t most) {
    std::uint64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc{} || stop != end || number < least || number > most) {
        return std::nullopt;
    }
    return number;
}

// A bound on the states after a room: 2^40, or as many as a size_t counts
// where that is fewer (2^32 - 1 on 32-bit systems).
constexpr std::uint64_t kMostStates =
    std::min<std::uint64_t>(std::uint64_t{1} << 40, std::numeric_limits<std::size_t>::max());

struct Arguments {
    unsigned seed = DUNGEON_SEED;
    ExploreOptions options;
    std::string script_path = "best.answers";
    std::optional<std::string> outlooks;  // where the table of outlooks goes
    std::optional<std::string> from;      // hints from where these answers run out
    bool whole_run_only = false;          // an option that --from does not take
};

// False (with the reason written) for anything but the options above, each
// with a value.
bool parse(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; i += 2) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", argv[i]);
            return false;
        }
        const std::string_view value = argv[i + 1];
        std::optional<std::uint64_t> number;
        if (option == "--deal" &&
            (number = number_in(value, 0, std::numeric_limits<std::uint32_t>::max()))) {
            arguments.seed = static_cast<unsigned>(*number);
        } else if (option == "--rooms" && (number = number_in(value, 1, DUNGEON_SIZE))) {
            arguments.options.room_count = static_cast<int>(*number);
        } else if (option == "--max-states" && (number = number_in(value, 1, kMostStates))) {
            arguments.options.max_states = static_cast<std::size_t>(*number);
        } else if (option == "--threads" && (number = number_in(value, 1, 64))) {
            arguments.options.threads = static_cast<unsigned>(*number);
        } else if (option == "--script" && !value.empty()) {
            arguments.script_path = value;
        } else if (option == "--outlooks" && !value.empty()) {
            arguments.outlooks = value;
            arguments.options.outlook_rooms = kTabledRooms;
        } else if (option == "--from" && !value.empty()) {
            arguments.from = value;
        } else {
            std::fprintf(stderr, "bad argument: %s %s\n", argv[i], argv[i + 1]);
            return false;
        }
        arguments.whole_run_only |= option == "--rooms" || option == "--max-states" ||
                                    option == "--script" || option == "--outlooks";
    }
    if (arguments.outlooks && arguments.options.max_states > 0) {
        std::fprintf(stderr, "--outlooks needs every room explored: no --max-states\n");
        return false;
    }
    if (arguments.from && arguments.whole_run_only) {
        std::fprintf(stderr, "--from takes only --deal and --threads\n");
        return false;
    }
    return true;
}

bool write_script(const std::string& path, const std::string& script) {
    std::ofstream file(path, std::ios::binary);
    file << script;
    file.close();
    return !file.fail();
}

// The whole file, or nothing when it cannot be read.
std::optional<std::string> read_file(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string text;
    char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        text.append(block, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return std::nullopt;
    }
    return text;
}

int print_hints(const Arguments& arguments) {
    const std::optional<std::string> answers = read_file(*arguments.from);
    if (!answers) {
        std::fprintf(stderr, "cannot read the answers in %s\n", arguments.from->c_str());
        return 2;
    }
    const HintsFrom hints = hints_from(deal_game(arguments.seed), *answers, arguments.options);
    if (!hints.broken_promise.empty()) {
        std::printf("BROKEN PROMISE: %s\n", hints.broken_promise.c_str());
        return 1;
    }
    std::fputs(hints_text(hints).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Large blocks (the tally's tables as they grow, the layers' keys) are
    // mapped on their own and given back whole when freed, rather than left
    // as holes in the heap: a sixth less memory at the peak.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    Arguments arguments;
    arguments.options.threads = std::max(std::thread::hardware_concurrency(), 1U);
    if (!parse(argc, argv, arguments)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (arguments.from) {
        return print_hints(arguments);
    }
    ExploreOptions& options = arguments.options;
    options.progress = print_room;
    const auto start = std::chrono::steady_clock::now();
    const Exploration exploration = explore(deal_game(arguments.seed), options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    report(exploration, took.count(), options.threads);
    if (!exploration.broken_promise.empty()) {
        std::printf("BROKEN PROMISE: %s\nanswers that lead to it, a room to a line:\n%s",
                    exploration.broken_promise.c_str(), exploration.broken_script.c_str());
        return 1;
    }
    if (exploration.endings > 0) {
        if (!write_script(arguments.script_path, exploration.best_script)) {
            std::fprintf(stderr, "cannot write the script to %s\n", arguments.script_path.c_str());
            return 2;
        }
        std::printf("script written to %s\n", arguments.script_path.c_str());
    }
    if (arguments.outlooks) {
        if (!write_script(*arguments.outlooks, exploration.outlooks.packed().value_or(""))) {
            std::fprintf(stderr, "cannot write the outlooks to %s\n", arguments.outlooks->c_str());
            return 2;
        }
        std::printf("outlooks of %zu games written to %s\n", exploration.outlooks.size(),
                    arguments.outlooks->c_str());
    }
    return 0;
}
