// The hint search against the explorer's count of every way on: the same best
// and worst at the menus of dealt dungeons small enough to count, its bounds
// never short of what the ways on reach, its intervals always true while it
// searches, and its table and its memory kept as they say.
#include "lookahead/hint_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "explore/explorer.hpp"
#include "game/game.hpp"

namespace {

// Dungeons dealt from these seeds have Morvek and genies in their rooms, and
// few enough ways through to count them all.
struct Small {
    const char* what;
    unsigned seed;
};
const Small kSmall[] = {
    {"best 15, some ways die", 2},
    {"best 14", 5},
    {"best 17, the Genie of Life found", 13},
    {"best 10, worst 4", 87},
    {"no way dies, best 17", 122},
    {"best 6, worst 2", 123},
    {"every way dies", 19},
};

// What counting every way on from each option of the menu says: the best
// and worst health at the end, kDeath where every way dies (for the best) or
// some way does (for the worst).
std::vector<OptionHint> counted(const GameEngine& dealt, const GameEngine& at) {
    ExploreOptions options;
    options.threads = 1;
    const Exploration explored = explore_from(dealt, at, options);
    std::vector<OptionHint> hints;
    for (const Exploration::OptionFigures& o : explored.by_option) {
        const Health best = o.endings > 0 ? o.best_health : kDeath;
        const Health worst = o.deaths > 0 || o.endings == 0 ? kDeath : o.worst_health;
        hints.push_back({{best, best}, {worst, worst}});
    }
    return hints;
}

// Menus met along random walks through a dungeon, every `every` menus.
std::vector<GameEngine> menus_along(const GameEngine& dealt, unsigned walks, std::size_t every) {
    std::mt19937 generator(dealt.random().drawn() + walks);
    std::vector<GameEngine> menus;
    for (unsigned walk = 0; walk < walks; ++walk) {
        GameEngine game = dealt;
        std::size_t met = 0;
        for (play_to_menu(game, nullptr); game.waiting().at_menu(); play_to_menu(game, nullptr)) {
            if (met++ % every == 0) {
                menus.push_back(game);
            }
            std::uniform_int_distribution<int> option(1, static_cast<int>(game.option_count()));
            game.give(Answer::typed(option(generator)), nullptr);
        }
    }
    return menus;
}

TEST(HintSearch, ProvesWhatCountingEveryWayOnFindsAtTheMenusOfSmallDungeons) {
    std::size_t compared = 0;
    for (const Small& small : kSmall) {
        SCOPED_TRACE(small.what);
        const GameEngine dealt = deal_game(small.seed);
        for (const GameEngine& at : menus_along(dealt, 3, 4)) {
            SCOPED_TRACE("at a menu of room " + std::to_string(at.room().value_or(0) + 1));
            EXPECT_EQ(prove_hints(at), counted(dealt, at));
            ++compared;
        }
    }
    EXPECT_GT(compared, 30u);
}

// The best and the worst health every way on from a game paused before a
// room ends with, counted.
std::pair<Health, Health> every_way_on(const GameEngine& dealt, const GameEngine& paused) {
    GameEngine on = paused;
    play_to_menu(on, nullptr);
    if (!on.waiting().at_menu()) {
        const Health end = on.waiting().ended() == RunEnd::Death ? kDeath : on.state().health;
        return {end, end};
    }
    const std::vector<OptionHint> ways = counted(dealt, on);
    Health best = kDeath;
    Health worst = kUnbounded;
    for (const OptionHint& way : ways) {
        best = std::max(best, way.best.low);
        worst = std::min(worst, way.worst.low);
    }
    return {best, worst};
}

// Going on from a pause before a room, every way on ends within the bounds:
// no better than the most, no worse than the least.
TEST(HintSearch, BoundsHoldEveryWayOnFromARoomsStart) {
    std::size_t checked = 0;
    for (const Small& small : kSmall) {
        SCOPED_TRACE(small.what);
        const GameEngine dealt = deal_game(small.seed);
        std::mt19937 generator(small.seed);
        for (unsigned walk = 0; walk < 3; ++walk) {
            GameEngine game = dealt;
            while (!game.waiting().over()) {
                if (game.waiting().at_menu()) {
                    std::uniform_int_distribution<int> option(
                        1, static_cast<int>(game.option_count()));
                    game.give(Answer::typed(option(generator)), nullptr);
                    continue;
                }
                // The room's start: every way on, whatever the first menu.
                const auto [best, worst] = every_way_on(dealt, game);
                SCOPED_TRACE("before room " + std::to_string(game.room() ? *game.room() + 2 : 1));
                EXPECT_GE(most_health(game), best);
                EXPECT_LE(least_health(game), worst);
                ++checked;
                game.go_on(nullptr);
            }
        }
    }
    EXPECT_GT(checked, 60u);
}

// Rooms ahead where a bound once fell short of a way on, each reached by
// playing its answers through a dealt dungeon.
struct RoomAhead {
    const char* what;
    unsigned seed;
    std::vector<int> answers;  // from the first menu to the pause before the room
};
const RoomAhead kRoomsAhead[] = {
    {"the Genie of Luck's gifts draw Morvek, who plays again at every win, "
     "however many even numbers come first",
     60,
     {1, 2, 1, 2, 2, 1, 1, 2, 2, 2, 1, 2, 2, 1, 1, 2, 1, 2, 1, 1, 2, 3, 1}},
    {"Morvek found behind a fight gives as his prize the card that won it, a potion",
     43,
     {1, 1, 2, 1, 1, 1, 1, 1, 1, 2, 2, 1, 2, 1, 2, 2, 1, 2, 3, 1, 1}},
    {"a fellow adventurer attacked gives up Morvek, whose prize may be the Genie of Life",
     181,
     {1, 1, 2, 1, 2, 1, 1, 1, 2, 2, 2, 1, 1}},
    {"a strength potion spent on an attack that still loses spares as much damage",
     73,
     {2, 1, 2, 2, 2, 1, 2, 2, 1, 1, 1, 1, 1, 2, 3, 1, 2, 5, 1, 2, 3, 2, 3, 1}},
    {"a fellow adventurer traded with draws no card, so the fight after him may draw the "
     "Genie of Life, Morvek's prize",
     591,
     {1, 1, 1, 1, 1, 2, 1, 2, 2, 2, 1, 2, 2, 1, 1, 2, 2, 1, 1, 1, 2, 3, 2,
      2, 2, 1, 2, 1, 1, 2, 1, 1, 2, 2, 2, 2, 1, 2, 1, 1, 2, 2, 2, 2, 1}},
    {"a strength potion held wins the last fight at its first draw",
     28,
     {2, 2, 1, 2, 1, 2, 2, 2, 2, 1, 2, 1, 2, 1, 1, 2, 1, 2, 3, 2, 1,
      2, 3, 1, 2, 2, 1, 2, 2, 1, 2, 1, 1, 3, 2, 3, 2, 2, 2, 2, 1, 1}},
    {"Morvek met gives up the strength potion he guards to a game won with the next number",
     1,
     {2, 1, 1, 2, 1, 2, 2, 2, 2, 2, 1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 1, 1, 1}},
    {"a potion found in the room before the last fight still heals in it",
     16,
     {2, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 1, 2, 1, 1, 1, 1, 2}},
};

TEST(HintSearch, BoundsHoldFromRoomsWhereTheyOnceFellShort) {
    for (const RoomAhead& ahead : kRoomsAhead) {
        SCOPED_TRACE(ahead.what);
        const GameEngine dealt = deal_game(ahead.seed);
        GameEngine game = dealt;
        for (const int answer : ahead.answers) {
            play_to_menu(game, nullptr);
            ASSERT_TRUE(game.waiting().at_menu());
            game.give(Answer::typed(answer), nullptr);
        }
        ASSERT_TRUE(game.waiting().paused());
        const auto [best, worst] = every_way_on(dealt, game);
        EXPECT_GE(most_health(game), best);
        EXPECT_LE(least_health(game), worst);
    }
}

// Stopped again and again, the search says at each stop an interval that
// holds what it proves in the end, and calls a hint proven only once the
// ends of its intervals meet.
TEST(HintSearch, SaysTrueIntervalsWheneverItIsStoppedAndProvenOnlyWhereTheyMeet) {
    for (const unsigned seed : {13U, 122U, 5U}) {
        SCOPED_TRACE(seed);
        GameEngine game = deal_game(seed);
        play_to_menu(game, nullptr);
        const std::vector<OptionHint> proven = prove_hints(game);
        BoundsTable table(std::size_t{16} << 20);
        HintSearch search(game, table);
        std::size_t stops = 0;
        for (bool done = false; !done; ++stops) {
            done = search.run_until(std::chrono::steady_clock::now());
            const std::vector<OptionHint> now = search.hints();
            ASSERT_EQ(now.size(), proven.size());
            bool all_exact = true;
            for (std::size_t i = 0; i < now.size(); ++i) {
                SCOPED_TRACE("option " + std::to_string(i + 1));
                EXPECT_LE(now[i].best.low, proven[i].best.low);
                EXPECT_GE(now[i].best.high, proven[i].best.high);
                EXPECT_LE(now[i].worst.low, proven[i].worst.low);
                EXPECT_GE(now[i].worst.high, proven[i].worst.high);
                all_exact = all_exact && now[i].exact();
            }
            EXPECT_EQ(done, all_exact);
            EXPECT_EQ(search.proven(), all_exact);
        }
        EXPECT_EQ(search.hints(), proven);
        EXPECT_GT(stops, 3u) << "stopped often enough to see intervals narrow";
    }
}

// Given too little memory for a room it must search, the search says so,
// keeps its table within what it was given, and still says only what is
// true.
TEST(HintSearch, KeepsWithinTheMemoryGivenAndSaysWhatItCouldNotProve) {
    GameEngine game = deal_game(98);  // rooms of many thousand menus
    play_to_menu(game, nullptr);
    const std::size_t bytes = std::size_t{1} << 20;
    const HintMemory shares = HintMemory::within(bytes);
    BoundsTable table(shares.table);
    EXPECT_LE(table.bytes(), shares.table);
    EXPECT_GT(table.capacity(), 0U);
    HintSearch search(game, table, shares.search);
    EXPECT_FALSE(search.run());
    EXPECT_TRUE(search.done());
    EXPECT_GT(search.figures().undecided, 0u);
    // Proven in memory enough: the ranges said hold it.
    const std::vector<OptionHint> short_of = search.hints();
    const std::vector<OptionHint> proven = prove_hints(game);
    ASSERT_EQ(short_of.size(), proven.size());
    for (std::size_t i = 0; i < proven.size(); ++i) {
        ASSERT_TRUE(proven[i].exact());
        EXPECT_LE(short_of[i].best.low, proven[i].best.low);
        EXPECT_GE(short_of[i].best.high, proven[i].best.high);
        EXPECT_LE(short_of[i].worst.low, proven[i].worst.low);
        EXPECT_GE(short_of[i].worst.high, proven[i].worst.high);
    }
}

// The table finds a game only by its whole fingerprint, narrows what it
// holds, and, full, lets a game of a later room give way to an earlier one's.
TEST(BoundsTable, FindsOnlyTheGameItNarrowedAndKeepsEarlierRoomsWhenFull) {
    BoundsTable table(std::size_t{1} << 12);
    const std::uint64_t buckets = table.capacity() / 4;  // of four entries each
    const KeyFingerprint game{0x1234, 5};
    const BoundsTable::Bounds nothing = table.find(game);
    EXPECT_EQ(nothing.best, (Proven{kDeath, kUnbounded}));
    EXPECT_EQ(nothing.worst, (Proven{kDeath, kUnbounded}));
    table.narrow(game, {{3, 15}, {kDeath, kUnbounded}}, 4);
    table.narrow(game, {{kDeath, 12}, {2, 9}}, 4);
    EXPECT_EQ(table.find(game).best, (Proven{3, 12}));
    EXPECT_EQ(table.find(game).worst, (Proven{2, 9}));
    // Games in the same bucket, their fingerprints alike but for a bit of either half.
    for (const KeyFingerprint& other :
         {KeyFingerprint{0x1234, 5 + buckets}, KeyFingerprint{0x1235, 5}, KeyFingerprint{0, 5}}) {
        EXPECT_EQ(table.find(other).best, (Proven{kDeath, kUnbounded}));
    }
    // The bucket full: the latest room's game gives way.
    for (std::uint64_t i = 1; i <= 3; ++i) {
        table.narrow({i, 5 + i * buckets}, {{7, 7}, {7, 7}}, i == 2 ? 11 : 1);
    }
    table.narrow({9, 5 + 9 * buckets}, {{8, 8}, {8, 8}}, 3);
    EXPECT_EQ(table.find({2, 5 + 2 * buckets}).best, (Proven{kDeath, kUnbounded}));
    EXPECT_EQ(table.find({9, 5 + 9 * buckets}).best, (Proven{8, 8}));
    EXPECT_EQ(table.find(game).best, (Proven{3, 12}));
    EXPECT_EQ(table.find({1, 5 + buckets}).best, (Proven{7, 7}));
}

}  // namespace
