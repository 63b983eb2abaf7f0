// Explores every way through the fixed dungeon, or through another one dealt
// the same way, and reports what it found; or, with --from, gives hints from
// where a player's answers run out. Its options, what each does and its exit
// statuses are listed by `morvek-explore --help`, from the table below
// (options()), and in doc/explorer.md.
#include <sys/resource.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "explore/explorer.hpp"
#include "explore/hints.hpp"

namespace {

// The budget of memory a census has unless told otherwise, in megabytes: six
// times what the fixed dungeon needs, and half of a small machine's memory,
// so that a census too large for it stops and says so instead of being killed.
constexpr std::size_t kDefaultMemoryMb = 1024;

// Exit statuses, besides 0 when every promise held.
constexpr int kBrokenPromise = 1;
constexpr int kBadArguments = 2;  // or a file that could not be read or written
constexpr int kOutOfMemory = 3;
constexpr int kNotProven = 4;  // some hint, within the time or memory given

long peak_memory_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void print_room(std::size_t room, const RoomFigures& r, double seconds) {
    if (room == 1) {
        std::printf("room  states after  deaths      menus   seconds  peak kB  counted kB\n");
    }
    std::printf("%4zu %13zu %7zu %10zu %9.2f %8ld %11zu\n", room, r.states_after, r.deaths, r.menus,
                seconds, peak_memory_kb(), r.memory >> 10);
    std::fflush(stdout);
}

// The most memory the explorer's structures needed in any room, in bytes.
std::size_t memory_counted(const Exploration& e) {
    std::size_t most = 0;
    for (const auto& room : e.rooms) {
        most = std::max(most, room.memory);
    }
    return most;
}

void report(const Exploration& e, double seconds, unsigned threads, std::size_t budget) {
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
    std::printf(
        "time: %.2f s with %u threads, memory counted %zu kB of a budget of %zu kB, "
        "peak memory %ld kB\n",
        seconds, threads, memory_counted(e) >> 10, budget >> 10, peak_memory_kb());
}

// The search stopped where its structures would have needed more memory than
// the budget: where, how far it got, and how to give it more.
void report_out_of_memory(const Exploration& e, std::size_t budget_mb, double seconds) {
    const Exploration::MemoryStop& stop = *e.out_of_memory;
    std::fprintf(stderr,
                 "stopped in room %zu: the search needs more memory than its budget of %zu MB "
                 "(--memory MB sets it)\n"
                 "room %zu so far: %zu states at its end, from %zu of the %zu games at its "
                 "start, in %.1f s\n",
                 stop.room, budget_mb, stop.room, e.rooms.back().states_after, stop.searched,
                 stop.searches, seconds);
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
// A budget of memory, in megabytes, that a size_t still counts in bytes.
constexpr std::uint64_t kMostMemoryMb = std::numeric_limits<std::size_t>::max() >> 20;

struct Arguments {
    unsigned seed = DUNGEON_SEED;
    ExploreOptions options;
    std::optional<std::size_t> memory_mb;  // the default is the mode's
    std::string script_path = "best.answers";
    std::optional<std::string> summary;  // where the figures go as JSON
    std::optional<std::string> from;     // hints from where these answers run out
    bool count = false;                  // the hints counted, not proven
    std::optional<double> seconds;       // the time the hints are given
    unsigned modes_given = ~0U;          // the modes every option given is taken in
    bool help = false;
};

// What the explorer is asked to do: explore the whole dungeon, prove hints
// (--from), or count the ways on from each option (--from --count).
enum Mode : unsigned { kWhole = 1U, kProve = 2U, kCount = 4U };
constexpr unsigned kEveryMode = kWhole | kProve | kCount;

// An option of the command line: its name, its value's name, what it does,
// and how it takes its value: a number from `least` to `most`, or a name.
struct Option {
    std::string_view name;
    std::string_view value;  // none for a flag
    std::string what;
    unsigned modes = kEveryMode;  // those it is taken in
    std::uint64_t least = 0;
    std::uint64_t most = 0;
    void (*take_number)(Arguments&, std::uint64_t) = nullptr;
    void (*take_name)(Arguments&, std::string_view) = nullptr;
    void (*take_flag)(Arguments&) = nullptr;

    // False for a value the option does not take.
    bool take(std::string_view text, Arguments& arguments) const {
        if (take_number != nullptr) {
            const std::optional<std::uint64_t> number = number_in(text, least, most);
            if (number) {
                take_number(arguments, *number);
            }
            return number.has_value();
        }
        if (take_name != nullptr && !text.empty()) {
            take_name(arguments, text);
            return true;
        }
        return false;
    }

    // Its lines of the help, what it does wrapped at 80 columns:
    // "  --rooms N         stop after the first N rooms; N from 1 to 12".
    [[nodiscard]] std::string help_lines() const {
        constexpr std::size_t kIndent = 20;
        constexpr std::size_t kWidth = 79;
        std::string lines =
            "  " + std::string(name) + (value.empty() ? "" : " ") + std::string(value);
        std::string text = what;
        if (take_number != nullptr) {
            text += "; " + std::string(value) + " from " + std::to_string(least) + " to " +
                    std::to_string(most);
        }
        std::size_t line_start = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find(' ', at), text.size());
            const std::string_view word = std::string_view(text).substr(at, end - at);
            if (lines.size() - line_start + 1 + word.size() > kWidth &&
                lines.size() - line_start > kIndent) {
                lines += "\n";
                line_start = lines.size();
            }
            lines.resize(std::max(lines.size() + 1, line_start + kIndent), ' ');
            lines += word;
            at = end + 1;
        }
        return lines + "\n";
    }
};

const std::vector<Option>& options() {
    static const std::vector<Option> table{
        {"--deal", "SEED", "explore the dungeon the game's generator deals from SEED, not its own",
         kEveryMode, 0, std::numeric_limits<std::uint32_t>::max(),
         [](Arguments& a, std::uint64_t n) { a.seed = static_cast<unsigned>(n); }},
        {"--rooms", "N", "stop after the first N rooms", kWhole, 1, DUNGEON_SIZE,
         [](Arguments& a, std::uint64_t n) { a.options.room_count = static_cast<int>(n); }},
        {"--max-states", "S", "stop after the first room that ends in more than S states", kWhole,
         1, kMostStates,
         [](Arguments& a, std::uint64_t n) { a.options.max_states = static_cast<std::size_t>(n); }},
        {"--threads", "T", "explore with T threads, the machine's cores by default",
         kWhole | kCount, 1, 64,
         [](Arguments& a, std::uint64_t n) { a.options.threads = static_cast<unsigned>(n); }},
        {"--memory", "MB",
         "stop, with status 3, where the search would need more than MB megabytes, " +
             std::to_string(kDefaultMemoryMb) + " by default; hints keep within MB, " +
             std::to_string(kDefaultHintMemory >> 20) + " by default",
         kEveryMode, 1, kMostMemoryMb,
         [](Arguments& a, std::uint64_t n) { a.memory_mb = static_cast<std::size_t>(n); }},
        {"--script", "FILE",
         "write one shortest answer script to the best ending to FILE, best.answers by "
         "default",
         kWhole, 0, 0, nullptr, [](Arguments& a, std::string_view f) { a.script_path = f; }},
        {"--summary", "FILE",
         "write what was found as JSON to FILE: the endings by health, the ways to die, the "
         "best and worst health, and the answers of the shortest script to the best ending",
         kWhole, 0, 0, nullptr, [](Arguments& a, std::string_view f) { a.summary = f; }},
        {"--from", "FILE",
         "play the answers in FILE, then prove the best and worst health each option of the "
         "menu where they run out can lead to",
         kProve | kCount, 0, 0, nullptr, [](Arguments& a, std::string_view f) { a.from = f; }},
        {"--seconds", "S",
         "with --from: stop proving after S seconds and print what is proven then, each hint "
         "not proven as the range it lies in",
         kProve, 1, 86400,
         [](Arguments& a, std::uint64_t n) { a.seconds = static_cast<double>(n); }},
        {"--count", "",
         "with --from: explore every way on from each option instead, and count its endings "
         "and ways to die",
         kCount, 0, 0, nullptr, nullptr, [](Arguments& a) { a.count = true; }},
        {"--help", "", "print this help and exit", kEveryMode, 0, 0, nullptr, nullptr,
         [](Arguments& a) { a.help = true; }},
    };
    return table;
}

constexpr const char* kUsage =
    "usage: morvek-explore [--deal SEED] [--rooms N] [--max-states S] [--threads T]\n"
    "                      [--memory MB] [--script FILE] [--summary FILE]\n"
    "       morvek-explore --from FILE [--deal SEED] [--memory MB] [--seconds S]\n"
    "       morvek-explore --from FILE --count [--deal SEED] [--threads T]\n"
    "       morvek-explore --help\n";

void print_help() {
    std::string help = kUsage;
    help +=
        "\nPlays every way through the dungeon with the game's own rules, checks at the\n"
        "end of every room what the game promises, and prints what it finds room by\n"
        "room, the endings, and one shortest script to the best of them.\n\n"
        "Each option takes its value after it, or after '=' (--rooms 3, --rooms=3):\n";
    for (const Option& option : options()) {
        help += option.help_lines();
    }
    help +=
        "\nExit status: 0 when every promise held (and, with --from, every hint was\n"
        "proven), 1 when one was broken, 2 for bad arguments or a file that could not\n"
        "be read or written, 3 when the search stopped at its memory budget, 4 when\n"
        "some hint was not proven within the time or the memory given.\n";
    std::fputs(help.c_str(), stdout);
}

// False (with the reason written) for anything but the options above, each
// with a value it takes.
bool parse(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const auto option = std::find_if(options().begin(), options().end(),
                                         [name](const Option& o) { return o.name == name; });
        if (name == "-h") {
            arguments.help = true;
            return true;
        }
        if (option == options().end()) {
            if (argument.starts_with("-")) {
                std::fprintf(stderr, "unknown option: %s\n", std::string(name).c_str());
            } else {
                std::fprintf(stderr, "not an option: %s\n", argv[i]);
            }
            return false;
        }
        arguments.modes_given &= option->modes;
        if (option->take_flag != nullptr) {
            option->take_flag(arguments);
            if (arguments.help) {
                return true;
            }
            continue;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            std::fprintf(stderr, "%s needs a value\n", argv[i]);
            return false;
        }
        if (!option->take(value, arguments)) {
            std::fprintf(stderr, "bad value for %s: '%.*s'\n%s", std::string(name).c_str(),
                         static_cast<int>(value.size()), value.data(),
                         option->help_lines().c_str());
            return false;
        }
    }
    // Every option given is one the mode takes.
    const Mode mode = !arguments.from ? kWhole : arguments.count ? kCount : kProve;
    if ((arguments.modes_given & mode) == 0) {
        for (int i = 1; i < argc; ++i) {
            const std::string_view name =
                std::string_view(argv[i]).substr(0, std::string_view(argv[i]).find('='));
            const auto option = std::find_if(options().begin(), options().end(),
                                             [name](const Option& o) { return o.name == name; });
            if (option != options().end() && (option->modes & mode) == 0) {
                std::fprintf(stderr, "%s is not taken %s\n", std::string(name).c_str(),
                             mode == kWhole   ? "without --from"
                             : mode == kProve ? "with --from (without --count)"
                                              : "with --from --count");
                return false;
            }
        }
    }
    return true;
}

// Whether the file can be written: opened for appending, so that what it
// holds is kept, and not left behind if it was made only to see.
bool can_write(const std::string& path) {
    std::error_code error;
    const bool existed = std::filesystem::exists(path, error);
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    if (!existed) {
        std::remove(path.c_str());
    }
    return true;
}

bool write_file(const std::string& path, const std::string& script) {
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

int print_hints(Arguments& arguments) {
    const std::optional<std::string> answers = read_file(*arguments.from);
    if (!answers) {
        std::fprintf(stderr, "cannot read the answers in %s\n", arguments.from->c_str());
        return kBadArguments;
    }
    const GameEngine dealt = deal_game(arguments.seed);
    HintsFrom hints;
    if (arguments.count) {
        arguments.options.memory_limit = arguments.memory_mb.value_or(kDefaultMemoryMb) << 20;
        hints = counted_hints_from(dealt, *answers, arguments.options);
    } else {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline =
            arguments.seconds
                ? Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(*arguments.seconds))
                : Clock::time_point::max();
        hints = hints_from(dealt, *answers,
                           arguments.memory_mb.value_or(kDefaultHintMemory >> 20) << 20, deadline);
    }
    if (hints.out_of_memory) {
        std::fprintf(stderr,
                     "stopped: counting every way on needs more memory than its budget of %zu MB "
                     "(--memory MB sets it)\n",
                     arguments.memory_mb.value_or(kDefaultMemoryMb));
        return kOutOfMemory;
    }
    if (!hints.broken_promise.empty()) {
        std::printf("BROKEN PROMISE: %s\n", hints.broken_promise.c_str());
        return kBrokenPromise;
    }
    std::fputs(hints_text(hints).c_str(), stdout);
    return hints.all_proven() ? 0 : kNotProven;
}

int cannot_write(const char* what, const std::string& path) {
    std::fprintf(stderr, "cannot write the %s to %s\n", what, path.c_str());
    return kBadArguments;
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
        std::fputs("(morvek-explore --help says what each option does)\n", stderr);
        return kBadArguments;
    }
    if (arguments.help) {
        print_help();
        return 0;
    }
    if (arguments.from) {
        return print_hints(arguments);
    }
    // The files it will write are checked before the search, not after.
    if (!can_write(arguments.script_path)) {
        return cannot_write("script", arguments.script_path);
    }
    if (arguments.summary && !can_write(*arguments.summary)) {
        return cannot_write("summary", *arguments.summary);
    }
    ExploreOptions& options = arguments.options;
    options.progress = print_room;
    options.memory_limit = arguments.memory_mb.value_or(kDefaultMemoryMb) << 20;
    const auto start = std::chrono::steady_clock::now();
    const Exploration exploration = explore(deal_game(arguments.seed), options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (exploration.out_of_memory) {
        std::fflush(stdout);
        report_out_of_memory(exploration, arguments.memory_mb.value_or(kDefaultMemoryMb),
                             took.count());
        return kOutOfMemory;
    }
    report(exploration, took.count(), options.threads, options.memory_limit);
    if (!exploration.broken_promise.empty()) {
        std::printf("BROKEN PROMISE: %s\nanswers that lead to it, a room to a line:\n%s",
                    exploration.broken_promise.c_str(), exploration.broken_script.c_str());
        return kBrokenPromise;
    }
    if (exploration.endings > 0) {
        if (!write_file(arguments.script_path, exploration.best_script)) {
            return cannot_write("script", arguments.script_path);
        }
        std::printf("script written to %s\n", arguments.script_path.c_str());
    }
    if (arguments.summary) {
        if (!write_file(*arguments.summary, summary_json(exploration, arguments.seed))) {
            return cannot_write("summary", *arguments.summary);
        }
        std::printf("summary written to %s\n", arguments.summary->c_str());
    }
    return 0;
}
