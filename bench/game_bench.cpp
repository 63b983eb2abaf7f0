// How fast a whole scripted game and a single menu answer are, in-process.
#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>
#include <streambuf>

#include "engine/terminal_answers.hpp"
#include "explore/explorer.hpp"
#include "game/game.hpp"
#include "support/files.hpp"

namespace {

// Swallows everything written to it.
class NullBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Answers "1" to every menu, forever.
class EndlessOnes : public std::streambuf {
  public:
    EndlessOnes() { setg(text_, text_, text_ + 2); }

  protected:
    int_type underflow() override {
        setg(text_, text_, text_ + 2);
        return traits_type::to_int_type(text_[0]);
    }

  private:
    char text_[2] = {'1', '\n'};
};

void BM_WholeScriptedGame(benchmark::State& state) {
    const std::string answers = read_file(BENCH_GOLDEN_DIR "/full_game.answers");
    NullBuffer sink;
    std::ostream out(&sink);
    for (auto _ : state) {
        std::istringstream in(answers);
        TerminalAnswers typed(in);
        GameEngine engine = deal_game(DUNGEON_SEED, typed, out, end_run_by_throwing);
        if (play_game(engine) != RunEnd::LastRoom) {
            state.SkipWithError("the scripted game did not reach its end");
            break;
        }
    }
}
BENCHMARK(BM_WholeScriptedGame);

void BM_AnswerOneMenu(benchmark::State& state) {
    EndlessOnes ones;
    std::istream in(&ones);
    TerminalAnswers answers(in);
    NullBuffer sink;
    std::ostream out(&sink);
    GameEngine engine(answers, out, [] { return 0; });
    const std::vector<std::string> options{"Fight", "Use Item"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.give_choice(MenuKind::Fight, "What will you do?", options));
    }
}
BENCHMARK(BM_AnswerOneMenu);

// The explorer on the first nine rooms of the fixed dungeon: room-end states a second.
void BM_ExploreNineRooms(benchmark::State& state) {
    const Dungeon dungeon = fixed_dungeon();
    ExploreOptions nine_rooms;
    nine_rooms.room_count = 9;
    std::size_t states = 0;
    for (auto _ : state) {
        const Exploration explored = explore(dungeon, nine_rooms);
        for (const auto& room : explored.rooms) {
            states += room.states_after;
        }
    }
    state.counters["states"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExploreNineRooms)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
