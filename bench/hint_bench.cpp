// How fast the hints are proven at the first menu of many dungeons: the fixed
// one and those dealt from a range of seeds, one search at a time on one
// thread. For each, how long until every option has a first interval, and
// until every hint is proven (or not within the time given); then the
// distribution over the dungeons, the ten slowest, and the peak memory.
//
// Each dungeon's memory is measured as if its search ran alone: before it,
// the heap the searches before it freed is given back to the system and the
// process's high-water mark is reset (on Linux; elsewhere the process's peak
// over all of them is printed).
//
//   hint_bench [--deals FIRST-LAST] [--fixed] [--seconds S] [--memory MB] [--list]
//
// Exit status: 0, or 2 for bad arguments.
#include <sys/resource.h>

#ifdef __linux__
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.hpp"
#include "lookahead/hint_search.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: hint_bench [--deals FIRST-LAST] [--fixed] [--seconds S] [--memory MB] [--list]\n";

constexpr const char* kHelp =
    "Proves the hints at the first menu of dungeons, one after another on one\n"
    "thread, and prints how long each took: until every option had a first\n"
    "interval, and until every hint was proven; then the distribution, the ten\n"
    "slowest and the peak memory.\n\n"
    "  --deals FIRST-LAST  the dungeons dealt from the seeds FIRST to LAST (1-1000\n"
    "                      unless --fixed alone is given)\n"
    "  --fixed             the fixed dungeon, the game's own\n"
    "  --seconds S         the time each may take to be proven, 10 by default\n"
    "  --memory MB         the memory each search may take, 256 by default\n"
    "  --list              a line for each dungeon as well\n"
    "  --help              print this help and exit\n\n"
    "Exit status: 0, or 2 for bad arguments.\n";

struct Arguments {
    unsigned first = 1;
    unsigned last = 1000;
    bool deals_given = false;
    bool fixed = false;
    double seconds = 10;
    std::size_t memory_mb = kDefaultHintMemory >> 20;
    bool list = false;
    bool help = false;
};

std::optional<unsigned long long> number(std::string_view text) {
    unsigned long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

// False, with the reason written, for anything else.
bool parse(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        const bool takes_value =
            option == "--deals" || option == "--seconds" || option == "--memory";
        if (takes_value && i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", argv[i]);
            return false;
        }
        const std::string_view value = takes_value ? std::string_view(argv[++i]) : "";
        if (option == "--help" || option == "-h") {
            arguments.help = true;
        } else if (option == "--fixed") {
            arguments.fixed = true;
        } else if (option == "--list") {
            arguments.list = true;
        } else if (option == "--deals") {
            const std::size_t dash = value.find('-');
            const auto first = number(value.substr(0, dash));
            const auto last =
                dash == std::string_view::npos ? first : number(value.substr(dash + 1));
            if (!first || !last || *first > *last || *last > 4294967295ULL) {
                std::fprintf(stderr, "bad value for --deals: '%s'\n", argv[i]);
                return false;
            }
            arguments.first = static_cast<unsigned>(*first);
            arguments.last = static_cast<unsigned>(*last);
            arguments.deals_given = true;
        } else if (option == "--seconds") {
            const auto seconds = number(value);
            if (!seconds || *seconds == 0 || *seconds > 86400) {
                std::fprintf(stderr, "bad value for --seconds: '%s'\n", argv[i]);
                return false;
            }
            arguments.seconds = static_cast<double>(*seconds);
        } else if (option == "--memory") {
            const auto megabytes = number(value);
            if (!megabytes || *megabytes == 0 || *megabytes > (std::size_t{1} << 20)) {
                std::fprintf(stderr, "bad value for --memory: '%s'\n", argv[i]);
                return false;
            }
            arguments.memory_mb = static_cast<std::size_t>(*megabytes);
        } else {
            std::fprintf(stderr, "unknown option: %s\n", argv[i]);
            return false;
        }
    }
    return true;
}

struct Timed {
    unsigned seed = 0;
    bool fixed = false;
    double first = 0;  // seconds until every option had a first interval
    double exact = 0;  // until every hint was proven, or the time given
    bool proven = false;
    long peak_kb = 0;  // the process's peak during its search
    std::vector<OptionHint> hints;
};

// The process's peak memory from here on, in kB, as far as the system
// can tell: reset_peak() marks where it starts, read_peak_kb() reads it.
#ifdef __linux__
void reset_peak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

long read_peak_kb() {
    std::ifstream status("/proc/self/status");
    std::string field;
    long kb = 0;
    while (status >> field) {
        if (field == "VmHWM:" && status >> kb) {
            return kb;
        }
    }
    return kb;
}
#else
void reset_peak() {}

long read_peak_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
#endif

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A first interval: each end bounded, by what the search has met so far.
bool bounded(const std::vector<OptionHint>& hints) {
    return std::all_of(hints.begin(), hints.end(), [](const OptionHint& h) {
        return h.best.high < kUnbounded && h.worst.high < kUnbounded;
    });
}

Timed prove(unsigned seed, bool fixed, const Arguments& arguments) {
    Timed timed{seed, fixed, 0, 0, false, 0, {}};
    reset_peak();
    GameEngine game = deal_game(seed);
    play_to_menu(game, nullptr);
    if (!game.waiting().at_menu()) {
        timed.proven = true;
        return timed;
    }
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(arguments.seconds));
    const HintMemory shares = HintMemory::within(arguments.memory_mb << 20);
    BoundsTable table(shares.table);
    HintSearch search(game, table, shares.search);
    // In short turns until the first intervals, then on to the end.
    while (!search.done() && !bounded(search.hints()) && Clock::now() < deadline) {
        search.run_until(Clock::now());
    }
    timed.first = since(start);
    timed.proven = search.run_until(deadline);
    timed.exact = since(start);
    timed.hints = search.hints();
    timed.peak_kb = read_peak_kb();
    return timed;
}

std::string health_text(Health health) {
    return health == kDeath ? "death" : std::to_string(health);
}

std::string proven_text(const Proven& proven) {
    return proven.exact() ? health_text(proven.low)
                          : health_text(proven.low) + ".." + health_text(proven.high);
}

void print(const Timed& t) {
    std::string hints;
    for (const OptionHint& h : t.hints) {
        hints += " [" + proven_text(h.best) + " / " + proven_text(h.worst) + "]";
    }
    std::printf("%-12s %8.3f s %8.3f s %8ld kB  %-9s%s\n",
                t.fixed ? "fixed" : ("deal " + std::to_string(t.seed)).c_str(), t.first, t.exact,
                t.peak_kb, t.proven ? "proven" : "NOT", hints.c_str());
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (arguments.help) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    std::vector<Timed> all;
    if (arguments.fixed) {
        all.push_back(prove(DUNGEON_SEED, true, arguments));
    }
    if (!arguments.fixed || arguments.deals_given) {
        for (unsigned seed = arguments.first;; ++seed) {
            all.push_back(prove(seed, false, arguments));
            if (arguments.list) {
                print(all.back());
                std::fflush(stdout);
            }
            if (seed == arguments.last) {
                break;
            }
        }
    }
    std::vector<double> firsts;
    std::vector<double> exacts;
    std::size_t proven = 0;
    for (const Timed& t : all) {
        firsts.push_back(t.first);
        exacts.push_back(t.exact);
        proven += t.proven ? 1 : 0;
    }
    const auto most = std::max_element(all.begin(), all.end(), [](const Timed& a, const Timed& b) {
        return a.peak_kb < b.peak_kb;
    });
    std::printf("dungeons: %zu, proven within %.0f s: %zu (%.1f%%), memory %zu MB each\n",
                all.size(), arguments.seconds, proven,
                100.0 * static_cast<double>(proven) / static_cast<double>(all.size()),
                arguments.memory_mb);
    std::printf("first intervals: median %.4f s, 99%% %.4f s, slowest %.4f s\n",
                percentile(firsts, 0.5), percentile(firsts, 0.99),
                *std::max_element(firsts.begin(), firsts.end()));
    std::printf("proven: median %.4f s, 90%% %.3f s, 99%% %.3f s, slowest %.3f s\n",
                percentile(exacts, 0.5), percentile(exacts, 0.9), percentile(exacts, 0.99),
                *std::max_element(exacts.begin(), exacts.end()));
    std::printf("peak memory: %ld kB, at %s\n", most->peak_kb,
                most->fixed ? "the fixed dungeon" : ("deal " + std::to_string(most->seed)).c_str());
    std::printf("the ten slowest:          first    proven      peak\n");
    std::sort(all.begin(), all.end(),
              [](const Timed& a, const Timed& b) { return a.exact > b.exact; });
    for (std::size_t i = 0; i < all.size() && i < 10; ++i) {
        print(all[i]);
    }
    return 0;
}
