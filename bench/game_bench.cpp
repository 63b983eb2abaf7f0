// How fast a whole scripted game and a single menu answer are, in-process.
#include <benchmark/benchmark.h>

#include <string_view>

#include "engine/answer_reader.hpp"
#include "explore/explorer.hpp"
#include "game/game.hpp"
#include "support/files.hpp"

namespace {

// Takes every line, as standard error does, and keeps none.
struct Discard {
    [[nodiscard]] bool write_line(std::string_view /*line*/) const { return true; }
};

void BM_WholeScriptedGame(benchmark::State& state) {
    const std::string answers = read_file(BENCH_GOLDEN_DIR "/full_game.answers");
    Discard out;
    for (auto _ : state) {
        TextAnswers typed(answers);
        GameEngine game = deal_game(DUNGEON_SEED);
        if (play_game(game, typed, &out) != RunEnd::LastRoom) {
            state.SkipWithError("the scripted game did not reach its end");
            break;
        }
    }
}
BENCHMARK(BM_WholeScriptedGame);

// An answer that names no option at the first room's fight: the menu is
// written again, as a player sees it.
void BM_AnswerOneMenu(benchmark::State& state) {
    Discard out;
    GameEngine game = deal_game(DUNGEON_SEED);
    play_to_menu(game, &out);
    for (auto _ : state) {
        game.give(Answer::typed(3), &out);
    }
    benchmark::DoNotOptimize(game.waiting());
}
BENCHMARK(BM_AnswerOneMenu);

// A copy of the game at a menu given one answer: what a search does at every
// menu, with no text.
void BM_CopyAndAnswer(benchmark::State& state) {
    GameEngine game = deal_game(DUNGEON_SEED);
    play_to_menu(game, nullptr);
    for (auto _ : state) {
        GameEngine next = game;
        next.give(Answer::typed(1), nullptr);
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_CopyAndAnswer);

// The explorer on the first nine rooms of the fixed dungeon: menus a second.
void BM_ExploreNineRooms(benchmark::State& state) {
    const GameEngine dungeon = deal_game();
    ExploreOptions nine_rooms;
    nine_rooms.room_count = 9;
    std::size_t menus = 0;
    for (auto _ : state) {
        const Exploration explored = explore(dungeon, nine_rooms);
        for (const auto& room : explored.rooms) {
            menus += room.menus;
        }
    }
    state.counters["menus"] =
        benchmark::Counter(static_cast<double>(menus), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExploreNineRooms)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
