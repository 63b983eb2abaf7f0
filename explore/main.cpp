// Explores every way through the fixed dungeon and reports what it found:
//
//   morvek-explore [--rooms N] [--max-states S] [--script FILE]
//
// --rooms stops after the first N rooms; --max-states stops after the first
// room that ends in more than S distinct states; --script names the file that gets one
// shortest answer script reaching the best ending (best.answers by default),
// which replays through the game: morveks-dungeon < best.answers
// Exit status: 0 when every promise held, 1 when one was broken.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "explore/explorer.hpp"

namespace {

long peak_memory_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void print_room(std::size_t room, const RoomFigures& r, double seconds) {
    if (room == 1) {
        std::printf("room  states after  deaths      menus    replays   seconds  peak kB\n");
    }
    std::printf("%4zu %13zu %7zu %10zu %10zu %9.2f %8ld\n", room, r.states_after, r.deaths, r.menus,
                r.replays, seconds, peak_memory_kb());
    std::fflush(stdout);
}

void report(const Exploration& e, double seconds) {
    std::size_t states = 0;
    for (const auto& room : e.rooms) {
        states += room.states_after;
    }
    if (e.stopped_early) {
        std::printf("stopped after room %zu: more states than the bound\n", e.rooms.size());
    }
    std::printf("distinct endings after room %zu: %zu\n", e.rooms.size(), e.endings);
    if (e.endings > 0) {
        std::printf("best health at the end: %d, worst: %d\n", e.best_health, e.worst_health);
        std::printf("shortest script to the best ending: %zu answers\n", e.best_script_answers);
    }
    std::printf("time: %.2f s, %.0f room-end states a second, peak memory %ld kB\n", seconds,
                seconds > 0 ? static_cast<double>(states) / seconds : 0.0, peak_memory_kb());
}

}  // namespace

int main(int argc, char** argv) {
    ExploreOptions options;
    options.progress = print_room;
    std::string script_path = "best.answers";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--rooms") {
            options.room_count = std::atoi(argv[i + 1]);
        } else if (option == "--max-states") {
            options.max_states = std::strtoul(argv[i + 1], nullptr, 10);
        } else if (option == "--script") {
            script_path = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: %s [--rooms N] [--max-states S] [--script FILE]\n",
                         argv[0]);
            return 2;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    const Exploration exploration = explore(fixed_dungeon(), options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    report(exploration, took.count());
    if (!exploration.broken_promise.empty()) {
        std::printf("BROKEN PROMISE: %s\nanswers that lead to it, a room to a line:\n%s",
                    exploration.broken_promise.c_str(), exploration.broken_script.c_str());
        return 1;
    }
    if (exploration.endings > 0) {
        std::ofstream(script_path, std::ios::binary) << exploration.best_script;
        std::printf("script written to %s\n", script_path.c_str());
    }
    return 0;
}
