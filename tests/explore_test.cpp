// The explorer against a plain enumeration of answer scripts on small made-up
// dungeons, against a planted fault, and against the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>

#include "engine/lines.hpp"
#include "explore/endings.hpp"
#include "explore/explorer.hpp"
#include "explore/hints.hpp"
#include "game/random.hpp"
#include "support/files.hpp"
#include "support/played_game.hpp"
#include "support/scripted_engine.hpp"
#include "support/terminal_answers.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#ifdef MORVEK_BINARY
#include <sys/wait.h>

#include "support/child_process.hpp"
#endif

namespace {

struct MadeUpRoom {
    Card encounter;
    Card treasure;
};

// Rooms from the given cards; the hand deck holds every other card of the
// master deck in its order, then `at_the_back` last, so that all 54 are in
// play. Played by `room_loop`: the game's own, or one with a fault planted.
GameEngine made_up(const std::vector<MadeUpRoom>& rooms, const std::vector<Card>& at_the_back,
                   unsigned seed, int health, const RoomLoop& room_loop = ROOM_LOOP) {
    GameState state;
    state.health = health;
    std::vector<Card> placed = at_the_back;
    for (const auto& room : rooms) {
        state.rooms.push_back(Room{room.encounter, room.treasure, false});
        placed.push_back(room.encounter);
        placed.push_back(room.treasure);
    }
    for (const auto& c : CARDS) {
        if (std::find(placed.begin(), placed.end(), c) == placed.end()) {
            state.hand_deck.push_back(c);
        }
    }
    for (const Card& c : at_the_back) {
        state.hand_deck.push_back(c);
    }
    return GameEngine(state, RandomSource::seeded(seed), &room_loop);
}

// Morvek guards a Genie of Luck, whose draws start another game with Morvek;
// then a merchant sells a card that two held cards together can pay for.
GameEngine morvek_genie_and_trade(const RoomLoop& room_loop = ROOM_LOOP) {
    return made_up({{card('C', 1), card('H', 5)},
                    {card('D', 14), card('D', 13)},
                    {card('C', 13), card('S', 6)}},
                   {card('S', 2), card('H', 13), card('C', 14), card('S', 12)}, 8, 15, room_loop);
}

// An adventurer to attack or trade with at low health, a priestess, a fight
// with a strength potion to use.
GameEngine adventurer_priestess_and_fight(const RoomLoop& room_loop = ROOM_LOOP) {
    return made_up({{card('S', 11), card('C', 10)},
                    {card('D', 12), card('S', 5)},
                    {card('S', 7), card('H', 2)}},
                   {}, 3, 8, room_loop);
}

// Morvek twice: a game played in the first room draws a number, one refused
// does not, so the second room is met with two different counts of draws
// (with this seed, the first game is won and the second lost).
GameEngine morvek_twice() {
    return made_up({{card('C', 14), card('H', 5)}, {card('D', 14), card('S', 6)}}, {}, 2, 15);
}

// Morvek, then an empty room whose Genie of Luck draws his joker back for
// another game, then Morvek again: the third room is met after 0, 1 or 2
// games, in an order where fewer follow more.
GameEngine morvek_luck_and_morvek() {
    return made_up({{card('C', 14), card('H', 5)},
                    {card('C', 1), card('D', 13)},
                    {card('D', 14), card('S', 6)}},
                   {}, 2, 15);
}

ExploreOptions first_rooms(int count) {
    ExploreOptions options;
    options.room_count = count;
    return options;
}

struct Played {
    bool finished = false;
    RunEnd ended = RunEnd::LastRoom;
    std::size_t options_at_end = 0;  // of the menu the answers ran out at
    std::string transcript;
    std::string ending;
};

// Plays the dungeon, or its first `rooms` rooms, with the given answers, as
// typed: the game taken room by room, as the explorer takes it.
Played play(const GameEngine& dungeon, const std::string& answers, int rooms = DUNGEON_SIZE) {
    std::istringstream in(answers);
    TerminalAnswers typed(in);
    std::ostringstream out;
    GameEngine game = dungeon;
    game.go_on(&out);
    const auto walked = std::min(static_cast<std::size_t>(rooms), dungeon.state().rooms.size());
    Played played;
    for (;;) {
        const Waiting& waiting = game.waiting();
        if (waiting.at_menu()) {
            played.options_at_end = game.option_count();
            game.give(typed.next(), &out);
        } else if (waiting.paused() && game.room().value_or(0) + 1 < walked) {
            game.go_on(&out);
        } else if (waiting.paused() || waiting.end == RunEnd::LastRoom) {
            played.finished = true;
            played.ending = describe_ending(game);
            break;
        } else {
            played.ended = waiting.end;
            break;
        }
    }
    played.transcript = out.str();
    return played;
}

// Each ending, and the fewest answers that reach it.
using Endings = std::map<std::string, std::size_t>;

struct Finished {
    std::string script;
    std::size_t answers = 0;
    std::string ending;  // empty for a death
};

// Every script of listed answers, up to `length` answers, that starts with
// the answers `from` ("1 2 " or none), played from the start through the first `rooms` rooms,
// shortest first and, among scripts of one length, in answer order; a script is made longer, by
// each option of the menu where it ran out, only while the game asks for more, so a script that
// finishes the game used every answer it has. Those that finish it, in that
// order.
std::vector<Finished> scripts_in_turn(const GameEngine& dungeon, std::size_t length,
                                      int rooms = DUNGEON_SIZE, bool with_deaths = false,
                                      const std::string& from = "") {
    std::vector<Finished> finished;
    std::vector<std::string> frontier{from};
    const auto given = static_cast<std::size_t>(std::count(from.begin(), from.end(), ' '));
    for (std::size_t answers = given; answers <= length && !frontier.empty(); ++answers) {
        std::vector<std::string> longer;
        for (const auto& script : frontier) {
            const Played played = play(dungeon, script, rooms);
            if (played.finished) {
                finished.push_back({script, answers, played.ending});
            } else if (with_deaths && played.ended == RunEnd::Death) {
                finished.push_back({script, answers, ""});
            } else if (played.ended == RunEnd::EndOfInput) {
                for (std::size_t a = 1; a <= played.options_at_end; ++a) {
                    longer.push_back(script + std::to_string(a) + " ");
                }
            }
        }
        frontier = std::move(longer);
    }
    return finished;
}

Endings endings_by_enumeration(const GameEngine& dungeon, std::size_t length,
                               int rooms = DUNGEON_SIZE) {
    Endings endings;
    for (const Finished& game : scripts_in_turn(dungeon, length, rooms)) {
        endings.try_emplace(game.ending, game.answers);
    }
    return endings;
}

// The endings an exploration kept, each with the fewest answers to it.
Endings endings_kept(const Exploration& explored) {
    Endings endings;
    for (std::size_t i = 0; i < explored.endings_described.size(); ++i) {
        const auto [place, added] =
            endings.try_emplace(explored.endings_described[i], explored.endings_answers[i]);
        place->second = std::min(place->second, explored.endings_answers[i]);
    }
    return endings;
}

// The worst and best health among endings, which their descriptions start with.
std::pair<int, int> health_range(const Endings& endings) {
    std::pair<int, int> range{INT_MAX, INT_MIN};
    for (const auto& [ending, answers] : endings) {
        const int health = std::stoi(ending);
        range = {std::min(range.first, health), std::max(range.second, health)};
    }
    return range;
}

TEST(Explorer, FindsTheSameEndingsAsEveryScriptPlayedInTurn) {
    struct Case {
        const char* name;
        GameEngine dungeon;
    };
    for (const auto& [name, dungeon] :
         {Case{"Morvek, a genie and a trade", morvek_genie_and_trade()},
          Case{"an adventurer, a priestess and a fight", adventurer_priestess_and_fight()},
          Case{"Morvek twice, played or not", morvek_twice()},
          Case{"Morvek, a Genie of Luck and Morvek", morvek_luck_and_morvek()}}) {
        SCOPED_TRACE(name);
        const Exploration explored = explore(dungeon, [] {
            ExploreOptions options = first_rooms(3);
            options.keep_endings = true;
            return options;
        }());
        ASSERT_EQ(explored.broken_promise, "") << explored.broken_script;
        const Endings by_explorer = endings_kept(explored);
        // No two endings read alike.
        EXPECT_EQ(by_explorer.size(), explored.endings);
        // Every ending is reached within 9 answers, so the enumeration sees
        // every ending.
        ASSERT_LE(explored.most_answers_to_an_ending, 9u);
        const Endings enumerated = endings_by_enumeration(dungeon, 9);
        EXPECT_EQ(by_explorer, enumerated);
        EXPECT_GT(by_explorer.size(), 1u);
        // The best and worst health at the end, whether the last room's
        // endings are kept whole or only tallied.
        const auto [worst, best] = health_range(enumerated);
        const Exploration tallied = explore(dungeon, first_rooms(3));
        EXPECT_EQ(tallied.endings, explored.endings);
        for (const Exploration* figures : {&explored, &tallied}) {
            EXPECT_EQ(figures->best_health, best);
            EXPECT_EQ(figures->worst_health, worst);
        }
    }
}

// Dungeons dealt as the game deals them, from other seeds: between them the
// first rooms hold a genie of every kind, Morvek met and found, a priestess,
// an adventurer and fights. Menus with equal positions are merged however
// they were reached, so any step a handler holds and the position leaves out
// shows here as an ending missed or one too many.
TEST(Explorer, FindsTheSameEndingsAsEveryScriptOnDealtDungeons) {
    struct Case {
        unsigned seed;
        int rooms;
        std::size_t most_answers;  // to any ending
    };
    for (const Case& c :
         {Case{885, 5, 13}, Case{91, 2, 10}, Case{939, 4, 11}, Case{117, 5, 11}, Case{646, 5, 11},
          Case{1173, 3, 7}, Case{710, 5, 10}, Case{1354, 5, 11}}) {
        SCOPED_TRACE(c.seed);
        const GameEngine dungeon = deal_game(c.seed);
        ExploreOptions options = first_rooms(c.rooms);
        options.keep_endings = true;
        const Exploration explored = explore(dungeon, options);
        ASSERT_EQ(explored.broken_promise, "") << explored.broken_script;
        ASSERT_LE(explored.most_answers_to_an_ending, c.most_answers);
        const Endings by_explorer = endings_kept(explored);
        const Endings enumerated = endings_by_enumeration(dungeon, c.most_answers, c.rooms);
        EXPECT_EQ(by_explorer, enumerated);
        EXPECT_GT(by_explorer.size(), 1u);
        const auto [worst, best] = health_range(enumerated);
        const Exploration tallied = explore(dungeon, first_rooms(c.rooms));
        EXPECT_EQ(tallied.endings, explored.endings);
        for (const Exploration* figures : {&explored, &tallied}) {
            EXPECT_EQ(figures->best_health, best);
            EXPECT_EQ(figures->worst_health, worst);
        }
        // The endings by health, every health listed up to the most a game
        // starts with, or ends with when a genie raised it.
        std::vector<std::size_t> by_health(static_cast<std::size_t>(dungeon.state().max_health) +
                                           1);
        for (const auto& [ending, answers] : enumerated) {
            const auto health = static_cast<std::size_t>(std::stoi(ending));
            by_health.resize(std::max(by_health.size(), health + 1));
            ++by_health[health];
        }
        EXPECT_EQ(tallied.endings_by_health, by_health);
    }
}

// Hints from a menu against every script played on through each of its
// options: the distinct endings, the best and worst health among them, and
// whether any way dies. The menus are every one met on the way to an ending
// within `length` answers, from the first menu on, whose options cover the
// whole dungeon (none for length 0: only the table's game as dealt is
// compared with the whole run).
// Every way on through the first `rooms` rooms from the answers `from`
// ("1 2 "), played in turn, shortest first: the scripts are made longer
// until nine lengths in a row find no ending and no death not found before
// (some deaths come only after going round a menu) or none goes on.
struct WaysOn {
    std::set<std::string> endings;
    std::set<int> healths;
    bool dies = false;
};
WaysOn ways_on(const GameEngine& dungeon, int rooms, const std::string& from) {
    WaysOn found;
    std::vector<std::string> frontier{from};
    for (std::size_t quiet = 0; quiet < 9 && !frontier.empty(); ++quiet) {
        std::vector<std::string> longer;
        for (const auto& script : frontier) {
            const Played played = play(dungeon, script, rooms);
            if (played.finished && found.endings.insert(played.ending).second) {
                found.healths.insert(std::stoi(played.ending));
                quiet = 0;
            } else if (played.ended == RunEnd::Death && !found.dies) {
                found.dies = true;
                quiet = 0;
            } else if (played.ended == RunEnd::EndOfInput) {
                for (std::size_t a = 1; a <= played.options_at_end; ++a) {
                    longer.push_back(script + std::to_string(a) + " ");
                }
            }
        }
        frontier = std::move(longer);
    }
    return found;
}

#ifdef MORVEK_UNDER_EMULATOR
constexpr bool kUnderEmulator = true;
#else
constexpr bool kUnderEmulator = false;
#endif

// At the menus the scripts of a dungeon's first rooms meet, the hints
// counted, and, on dungeons made of those rooms alone, the hints proven, say
// what every script played on through each option finds. The deepest case
// plays every script through five rooms: some ten seconds here, several
// minutes under an emulator, where the other cases check the same code on
// that machine, so it is played natively only.
TEST(Hints, AgreeWithEveryScriptPlayedOnThroughEachOption) {
    struct Case {
        const char* name;
        GameEngine dungeon;
        int rooms;
        std::size_t length;
    };
    for (const auto& [name, dungeon, rooms, length] :
         {Case{"Morvek, a genie and a trade", morvek_genie_and_trade(), 3, 6},
          Case{"an adventurer, a priestess and a fight", adventurer_priestess_and_fight(), 3, 6},
          Case{"Morvek, a Genie of Luck and Morvek", morvek_luck_and_morvek(), 3, 6},
          Case{"dealt from seed 885", deal_game(885), 3, 6},
          Case{"dealt from seed 1173", deal_game(1173), 3, 5},
          Case{"dealt from seed 939, whose only deaths are in room 4 of 5", deal_game(939), 5,
               0}}) {
        if (kUnderEmulator && rooms > 3) {
            continue;
        }
        SCOPED_TRACE(name);
        const bool whole = dungeon.state().rooms.size() == static_cast<std::size_t>(rooms);
        std::set<std::string> starts;  // of scripts, as typed: "2 1 "
        starts.insert("");
        for (const Finished& way : scripts_in_turn(dungeon, length, rooms, true)) {
            for (std::size_t end = 0; end < way.script.size(); end += 2) {
                starts.insert(way.script.substr(0, end));
            }
        }
        for (const std::string& start : starts) {
            SCOPED_TRACE("after \"" + start + "\"");
            const HintsFrom hints = counted_hints_from(dungeon, start, first_rooms(rooms));
            ASSERT_TRUE(hints.played.waits());
            ASSERT_EQ(hints.broken_promise, "");
            ASSERT_EQ(hints.played.answers, start.size() / 2);
            ASSERT_EQ(hints.counted.size(), hints.played.game.option_count());
            const std::vector<OptionHint> proven =
                whole ? prove_hints(hints.played.game) : std::vector<OptionHint>{};
            for (std::size_t option = 0; option < hints.counted.size(); ++option) {
                SCOPED_TRACE("option " + std::to_string(option + 1));
                const Exploration::OptionFigures& o = hints.counted[option];
                const WaysOn found =
                    ways_on(dungeon, rooms, start + std::to_string(option + 1) + " ");
                EXPECT_EQ(o.endings, found.endings.size());
                EXPECT_EQ(o.deaths > 0, found.dies);
                if (!found.healths.empty()) {
                    EXPECT_EQ(o.best_health, *found.healths.rbegin());
                    EXPECT_EQ(o.worst_health, *found.healths.begin());
                }
                if (whole) {
                    const Health best = found.healths.empty() ? kDeath : *found.healths.rbegin();
                    const Health worst = found.dies ? kDeath : *found.healths.begin();
                    EXPECT_EQ(proven[option], (OptionHint{{best, best}, {worst, worst}}));
                }
            }
        }
    }
}

// The options of a menu explored together say of each what the game after
// it, explored on its own, says: the games several options lead to are
// searched once, and still counted for each.
TEST(Hints, ExploredTogetherAsEachOptionAlone) {
    const GameEngine dungeon = deal_game(885);
    for (const std::string start : {"", "1 ", "2 1 ", "1 1 1 "}) {
        SCOPED_TRACE("after \"" + start + "\"");
        const HintsFrom hints = counted_hints_from(dungeon, start, first_rooms(4));
        ASSERT_TRUE(hints.played.waits());
        for (std::size_t option = 0; option < hints.counted.size(); ++option) {
            SCOPED_TRACE("option " + std::to_string(option + 1));
            const AnswersPlayed on = play_answers(dungeon, start + std::to_string(option + 1), 4);
            if (!on.waits()) {
                continue;  // the option ends the game
            }
            const Exploration alone = explore_from(dungeon, on.game, first_rooms(4));
            const Exploration::OptionFigures& together = hints.counted[option];
            EXPECT_EQ(together.endings, alone.endings);
            if (alone.endings > 0) {
                EXPECT_EQ(together.best_health, alone.best_health);
                EXPECT_EQ(together.worst_health, alone.worst_health);
            }
            EXPECT_EQ(together.deaths > 0, alone.deaths > 0);
        }
    }
}

// The answers the page's best line gives before the last room's menu.
constexpr const char* kFourteenAnswers = "1 2 1 1 2 2 1 2 2 1 1 2 1 1\n";

// The answers are read as the game reads them, and the menu named is the one
// the game shows last before it says goodbye; answers that end the game say
// how it ended.
TEST(Hints, ReadTheAnswersAsTheGameDoesAndNameTheMenuWhereTheyRunOut) {
    struct Case {
        const char* name;
        std::string answers;
        std::size_t answers_read;
    };
    const std::string fourteen = kFourteenAnswers;
    std::string one_a_line = fourteen;
    std::replace(one_a_line.begin(), one_a_line.end(), ' ', '\n');
    const HintsFrom expected = counted_hints_from(deal_game(), fourteen, {});
    ASSERT_TRUE(expected.played.waits());
    EXPECT_EQ(hints_text(expected).substr(0, hints_text(expected).find('\n')),
              "after 14 answers, room 12: 15hp> Attack or Barter?");
    for (const auto& [name, answers, answers_read] :
         {Case{"one answer a line", one_a_line, 14},
          Case{"a byte-order mark first", "\xEF\xBB\xBF" + fourteen, 14},
          Case{"zeros and words between", "0\n1 2 0 1\nfive 6\n1 2 2 1 2 2 1 1 2 1 1", 17},
          Case{"carriage returns", "1\r\n2 1 1\r\n2 2 1 2 2 1 1 2 1 1\r\n", 14}}) {
        SCOPED_TRACE(name);
        const HintsFrom hints = counted_hints_from(deal_game(), answers, {});
        ASSERT_TRUE(hints.played.waits());
        EXPECT_EQ(hints.played.answers, answers_read);
        EXPECT_EQ(hints.played.room(), expected.played.room());
        EXPECT_TRUE(hints.played.game == expected.played.game);
        ASSERT_EQ(hints.counted.size(), expected.counted.size());
        for (std::size_t option = 0; option < hints.counted.size(); ++option) {
            EXPECT_EQ(hints.counted[option].endings, expected.counted[option].endings);
            EXPECT_EQ(hints.counted[option].best_health, expected.counted[option].best_health);
        }
    }
    // The golden games: two the answers end, one that stops in a trade (of
    // whose dungeon four rooms are explored).
    for (const std::string& game : golden_games()) {
        SCOPED_TRACE(game);
        const std::string transcript = golden_file(game + ".transcript");
        const PlayedGame played = play_in_process(golden_file(game + ".answers"));
        const HintsFrom hints = counted_hints_from(
            deal_game(), golden_file(game + ".answers"),
            played.ended == RunEnd::EndOfInput ? first_rooms(4) : ExploreOptions{});
        if (played.ended == RunEnd::Death) {
            EXPECT_EQ(hints_text(hints), "over: death\n");
        } else if (played.ended == RunEnd::LastRoom) {
            EXPECT_EQ(hints.played.ended, RunEnd::LastRoom);
            const GameState& end = hints.played.game.state();
            EXPECT_NE(transcript.find("Your health is at " + std::to_string(end.health) + " of " +
                                      std::to_string(end.max_health) + "\n"),
                      std::string::npos);
            EXPECT_EQ(hints_text(hints).rfind("over: health ", 0), 0u);
        } else {
            ASSERT_TRUE(hints.played.waits());
            const Menu menu = hints.played.game.menu();
            const std::size_t last_menu = transcript.rfind("hp");
            const std::size_t line = transcript.rfind('\n', last_menu) + 1;
            EXPECT_EQ(
                transcript.substr(line, transcript.find('\n', line) - line),
                menu_header(menu.health, menu.damage_bonus) + " " + std::string(menu.question));
            EXPECT_EQ(hints.counted.size(),
                      static_cast<std::size_t>(
                          std::count(transcript.begin() + static_cast<std::ptrdiff_t>(line),
                                     transcript.end(), '\n')) -
                          3);  // the header's line, a blank line and the goodbye
        }
    }
}

TEST(Explorer, CountsTheMenusOfNestedGamesAndTheWaysToDie) {
    const Exploration morvek = explore(morvek_genie_and_trade(), first_rooms(3));
    const Exploration fights = explore(adventurer_priestess_and_fight(), first_rooms(3));
    ASSERT_EQ(morvek.rooms.size(), 3u);
    ASSERT_EQ(fights.rooms.size(), 3u);
    // Room 2: Morvek's own game, then the genie's drawn joker starts games
    // that seed 8 (even, even, even, odd) wins twice before losing: four
    // distinct menus, each after one more random number.
    EXPECT_EQ(morvek.rooms[1].menus, 4u);
    // Room 1 at health 8: attacking draws a 2 against strength 10 and dies;
    // "Use Item" with nothing held brings back the same menu. One way to die.
    EXPECT_EQ(fights.rooms[0].deaths, 1u);
}

// The answers of a script, whichever way they are spread over lines.
std::vector<int> answers_in(const std::string& script) {
    std::istringstream in(script);
    std::vector<int> answers;
    for (int answer = 0; in >> answer;) {
        answers.push_back(answer);
    }
    return answers;
}

// Of equally short scripts to the best ending, the explorer keeps the first in
// answer order, whether they meet in the last room (where the endings are only
// tallied) or in a room before it (where the games go on from each room's end).
TEST(Explorer, KeepsTheFirstOfEquallyShortScriptsToTheBestEnding) {
    struct Case {
        const char* name;
        unsigned seed;
        int rooms;
    };
    for (const auto& [name, seed, rooms] :
         {Case{"in the last room: the priestess of room 3 heals, or the one of room 4 heals "
               "after the Genie of Destiny of room 3, which does nothing",
               25550, 4},
          Case{"in room 2 of 4: Morvek's game is lost in room 1, or in room 2, where a Genie "
               "of Luck draws his joker",
               3141, 4}}) {
        SCOPED_TRACE(name);
        const GameEngine dungeon = deal_game(seed);
        const Exploration explored = explore(dungeon, first_rooms(rooms));
        ASSERT_EQ(explored.broken_promise, "") << explored.broken_script;
        const std::string best = play(dungeon, explored.best_script, rooms).ending;
        std::vector<std::vector<int>> to_best;  // shortest first, in answer order
        for (const Finished& game : scripts_in_turn(dungeon, explored.best_script_answers, rooms)) {
            if (game.ending == best) {
                to_best.push_back(answers_in(game.script));
            }
        }
        ASSERT_GE(to_best.size(), 2u);
        EXPECT_EQ(to_best[0].size(), to_best[1].size());  // two equally short ones
        EXPECT_EQ(answers_in(explored.best_script), to_best[0]);
    }
}

// A bound on the states stops the search after the first room that ends in
// more states than the bound; a room that ends in as many goes on.
TEST(Explorer, StopsAfterTheFirstRoomToEndInMoreStatesThanTheBound) {
    const Exploration whole = explore(deal_game(), first_rooms(4));
    ASSERT_EQ(whole.rooms.size(), 4u);
    const std::size_t third = whole.rooms[2].states_after;
    // The rooms before end in fewer, so the bound is met first in the third.
    ASSERT_LT(std::max(whole.rooms[0].states_after, whole.rooms[1].states_after), third);
    struct Case {
        std::size_t bound;
        std::size_t rooms_explored;
        bool stopped_early;
        std::size_t endings;
    };
    for (const auto& [bound, rooms_explored, stopped_early, endings] :
         {Case{third, 4, false, whole.endings}, Case{third - 1, 3, true, third}}) {
        SCOPED_TRACE(bound);
        ExploreOptions options = first_rooms(4);
        options.max_states = bound;
        const Exploration bounded = explore(deal_game(), options);
        EXPECT_EQ(bounded.rooms.size(), rooms_explored);
        EXPECT_EQ(bounded.stopped_early, stopped_early);
        EXPECT_EQ(bounded.endings, endings);
    }
}

// The games after room 10 kept whole, as when rooms follow it.
ExploreOptions ten_rooms_kept() {
    ExploreOptions options = first_rooms(10);
    options.keep_endings = true;
    return options;
}

// A budget of memory stops the search in the first room whose structures
// would need more, as soon as a search merged takes them past it: the rooms
// before it are whole, and what the room found so far is told, never passed
// off as its endings.
TEST(Explorer, StopsInTheRoomWhoseStructuresWouldNeedMoreMemoryThanTheBudget) {
    const Exploration whole = explore(deal_game(), ten_rooms_kept());
    ASSERT_EQ(whole.rooms.size(), 10u);
    EXPECT_FALSE(whole.out_of_memory.has_value());
    // Room 1 holds the first layers and the tally; room 10 holds 43,425
    // games' keys, several times what any room before it needs.
    for (const std::size_t room : {1U, 10U}) {
        SCOPED_TRACE("room " + std::to_string(room));
        std::size_t before = 0;
        for (std::size_t r = 0; r + 1 < room; ++r) {
            before = std::max(before, whole.rooms[r].memory);
        }
        const std::size_t needs = whole.rooms[room - 1].memory;
        ASSERT_GT(needs, before + before / 2);
        ExploreOptions options = ten_rooms_kept();
        options.memory_limit = before + (needs - before) / 2;
        options.threads = 2;
        const Exploration stopped = explore(deal_game(), options);
        ASSERT_TRUE(stopped.out_of_memory.has_value());
        EXPECT_EQ(stopped.out_of_memory->room, room);
        ASSERT_EQ(stopped.rooms.size(), room);
        for (std::size_t r = 0; r + 1 < room; ++r) {
            EXPECT_EQ(stopped.rooms[r].states_after, whole.rooms[r].states_after);
            EXPECT_EQ(stopped.rooms[r].menus, whole.rooms[r].menus);
        }
        // Stopped at the search that took it past the budget: some of the
        // room's games searched, its states so far among those it ends in.
        const RoomFigures& so_far = stopped.rooms.back();
        EXPECT_GT(so_far.memory, options.memory_limit);
        EXPECT_EQ(stopped.out_of_memory->searches,
                  room == 1 ? 1 : whole.rooms[room - 2].states_after);
        EXPECT_GE(stopped.out_of_memory->searched, 1u);
        EXPECT_LE(stopped.out_of_memory->searched, stopped.out_of_memory->searches);
        EXPECT_GE(so_far.states_after, 1u);
        EXPECT_LE(so_far.states_after, whole.rooms[room - 1].states_after);
        if (room > 1) {
            EXPECT_LT(stopped.out_of_memory->searched, stopped.out_of_memory->searches);
            EXPECT_LT(so_far.states_after, whole.rooms[room - 1].states_after);
        }
        EXPECT_EQ(stopped.endings, 0u);
        EXPECT_EQ(stopped.best_script, "");
    }
}

// glibc tells the heap in use (mallinfo2, from 2.33 on), but not through
// AddressSanitizer's allocator.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#if __GLIBC_PREREQ(2, 33)
#define MORVEK_HEAP_IN_USE
#endif
#endif

#ifdef MORVEK_HEAP_IN_USE
// The heap's blocks in use, in every arena, mapped on their own or not.
std::size_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// What the explorer counts against its budget is what its structures take of
// the heap: never less than the heap it holds at a room's end, and not much
// more than the heap at its peak.
TEST(Explorer, CountsAgainstItsBudgetWhatItsStructuresTakeOfTheHeap) {
    const std::size_t before = heap_in_use();
    struct Seen {
        std::size_t in_use;
        std::size_t counted;
    };
    std::vector<Seen> seen;
    seen.reserve(16);
    ExploreOptions options = ten_rooms_kept();
    options.threads = 2;
    options.progress = [&](std::size_t, const RoomFigures& figures, double) {
        seen.push_back({heap_in_use() - before, figures.memory});
    };
    explore(deal_game(), options);
    ASSERT_EQ(seen.size(), 10u);
    for (std::size_t room = 0; room < seen.size(); ++room) {
        SCOPED_TRACE("room " + std::to_string(room + 1));
        EXPECT_GE(seen[room].counted, seen[room].in_use);
        EXPECT_LE(seen[room].counted, 2 * seen[room].in_use);
    }
}

// Each of the explorer's large structures counts what it holds as the heap it
// takes, within a twentieth, grown as the explorer grows it.
TEST(Explorer, CountsWhatEachOfItsStructuresHoldsOfTheHeap) {
    const std::string key = deal_game().key();
    struct Case {
        const char* name;
        std::function<std::pair<std::size_t, std::size_t>()> in_use_and_counted;
    };
    const auto layer_of = [&key](Layer& layer, std::uint32_t games) {
        for (std::uint32_t game = 0; game < games; ++game) {
            layer.record(Node{key + std::to_string(game), game, 12, Answers(9, 1), 1});
        }
    };
    for (const auto& [name, in_use_and_counted] : std::vector<Case>{
             {"a room's 300,000 games, with their keys, answers and index",
              [&] {
                  const std::size_t before = heap_in_use();
                  Layer layer;
                  layer_of(layer, 300000);
                  return std::pair{heap_in_use() - before, layer.footprint().held};
              }},
             {"the same games once only the way back is kept",
              [&] {
                  const std::size_t before = heap_in_use();
                  Layer layer;
                  layer_of(layer, 300000);
                  layer.forget_games();
                  return std::pair{heap_in_use() - before, layer.footprint().held};
              }},
             {"the last room's 500,000 endings, counted for three options",
              [&] {
                  const std::size_t before = heap_in_use();
                  EndingTally tally(3);
                  for (std::uint32_t ending = 0; ending < 500000; ++ending) {
                      tally.record(fingerprint_of(key + std::to_string(ending)),
                                   static_cast<int>(ending % 15) + 1, 0, 20, 1U << (ending % 3),
                                   [] { return Answers(6, 2); });
                  }
                  return std::pair{heap_in_use() - before, tally.footprint().held};
              }},
             {"a searcher after the last room's fight, its items used in every order", [&] {
                  const GameEngine start = play_answers(deal_game(), kFourteenAnswers).game;
                  const std::size_t before = heap_in_use();
                  RoomSearcher searcher;
                  EXPECT_GT(searcher.search(start, 0, {}).menus, 1u);
                  return std::pair{heap_in_use() - before, searcher.held_bytes()};
              }}}) {
        SCOPED_TRACE(name);
        const auto [in_use, counted] = in_use_and_counted();
        EXPECT_GE(counted + in_use / 20, in_use);
        EXPECT_LE(counted, in_use + in_use / 20);
    }
}
#endif

// Each room's figures worked out apart from the explorer's layers, chunks and
// merges: every distinct game at the room's start searched alone, its menus
// and ways to die added up, and the states it ends in gathered in a set.
std::vector<RoomFigures> added_up_room_by_room(const GameEngine& dungeon, int rooms) {
    std::vector<RoomFigures> figures;
    std::set<std::string> starts{dungeon.key()};
    for (std::size_t room = 0; room < static_cast<std::size_t>(rooms); ++room) {
        RoomFigures& added = figures.emplace_back();
        std::set<std::string> ends;
        for (const std::string& start : starts) {
            const RoomSearch found =
                search_room(GameEngine::from_key(start, dungeon.room_loop()).value());
            added.menus += found.menus;
            added.deaths += found.deaths;
            for (const RoomEnding& ending : found.endings) {
                ends.insert(ending.key);
            }
        }
        added.states_after = ends.size();
        starts = std::move(ends);
    }
    return figures;
}

// A room's figures are those of all its games: in rooms with one game at
// the start and with thousands, searched in many chunks, on one thread or two.
TEST(Explorer, AddsUpEachRoomsFiguresOverEveryGameAtItsStart) {
    struct Case {
        const char* name;
        GameEngine dungeon;
        int rooms;
    };
    for (const auto& [name, dungeon, rooms] :
         {Case{"the fixed dungeon: 549 games at the start of room 9, 4,728 of room 10", deal_game(),
               10},
          Case{"dealt from seed 939, whose only deaths are in room 4 of 5", deal_game(939), 5},
          Case{"an adventurer, a priestess and a fight", adventurer_priestess_and_fight(), 3}}) {
        SCOPED_TRACE(name);
        const std::vector<RoomFigures> added = added_up_room_by_room(dungeon, rooms);
        for (const unsigned threads : {1U, 2U}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            ExploreOptions options = first_rooms(rooms);
            options.threads = threads;
            const Exploration explored = explore(dungeon, options);
            ASSERT_EQ(explored.rooms.size(), added.size());
            for (std::size_t room = 0; room < added.size(); ++room) {
                SCOPED_TRACE("room " + std::to_string(room + 1));
                EXPECT_EQ(explored.rooms[room].menus, added[room].menus);
                EXPECT_EQ(explored.rooms[room].deaths, added[room].deaths);
                EXPECT_EQ(explored.rooms[room].states_after, added[room].states_after);
            }
        }
    }
}

// What every handler still has to do is in the steps of a game at a menu,
// down to the Genie of Luck's gifts and the joker it drew.
TEST(Steps, NameEveryStepUnderWayAtAMenu) {
    const GameEngine dungeon = morvek_genie_and_trade();
    // Every menu answered 1, up to the first "Will you buy it?".
    GameEngine game = dungeon;
    std::vector<std::vector<Step>> at_menus;
    for (play_to_menu(game, nullptr); game.waiting().at_menu(); play_to_menu(game, nullptr)) {
        const Steps& steps = game.steps();
        at_menus.emplace_back();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            at_menus.back().push_back(steps[i]);
        }
        if (game.waiting().menu == MenuKind::Buy) {
            break;
        }
        game.give(Answer::typed(1), nullptr);
    }
    // Room 2: Morvek's own game is won; the Genie of Luck he guards draws the
    // joker of C from the back of the hand deck, whose game is the genie's
    // second gift; then room 3's merchant.
    ASSERT_GE(at_menus.size(), 3u);
    const RoomCards room2 = RoomCards::of(dungeon.state().rooms[1]);
    const RoomCards joker = RoomCards::of(Room{card('C', 14), card('C', 14), false});
    // Room 1 put its encounter card, an ace, at the back of the hand deck:
    // the genie's first gift. It passed the queen in front of it, then drew
    // the joker.
    const auto untouched = static_cast<std::uint8_t>(dungeon.state().hand_deck.size() + 1 - 3);
    using Phase = step::WalkRoom::Phase;
    EXPECT_EQ(at_menus[0], (std::vector<Step>{step::WalkRoom{1, 54, Phase::Leave},
                                              step::Morvek{room2, false, false}}));
    EXPECT_EQ(at_menus[1], (std::vector<Step>{step::WalkRoom{1, 54, Phase::Leave},
                                              step::Morvek{room2, true, true},
                                              step::Treasure{room2, step::Treasure::Phase::Genie},
                                              step::Luck{1, untouched, true},
                                              step::Treasure{joker, step::Treasure::Phase::Morvek},
                                              step::Morvek{joker, false, false}}));
    EXPECT_EQ(at_menus.back(),
              (std::vector<Step>{step::WalkRoom{2, 54, Phase::Leave},
                                 step::Trade{master_position(card('S', 6)), false, {}}}));
}

// Room loops with a fault planted: one that loses the card a trade bought,
// one that gives a card of the hand deck a twin in place of another, one
// that goes round and round without writing or asking anything once the
// priestess of room 2 has healed.
void walk_and_lose_a_bought_card(GameEngine& engine, GameState& state, step::WalkRoom& walk) {
    if (walk.phase == step::WalkRoom::Phase::Leave && !state.inventory.empty() &&
        state.inventory.back() == card('S', 6)) {
        state.inventory.pop_back();
    }
    walk_room(engine, state, walk);
}

void walk_and_copy_a_card(GameEngine& engine, GameState& state, step::WalkRoom& walk) {
    if (walk.phase == step::WalkRoom::Phase::Leave && walk.index == 2) {
        Cards& hand = state.hand_deck;
        hand.pop_back();
        hand.push_back(hand.front());
    }
    walk_room(engine, state, walk);
}

void walk_and_loop_silently_after_healing(GameEngine& engine, GameState& state,
                                          step::WalkRoom& walk) {
    while (walk.phase == step::WalkRoom::Phase::Leave && state.health == START_HEALTH) {
        state.hand_deck.push_back(state.hand_deck.front());
        state.hand_deck.pop_front();
    }
    walk_room(engine, state, walk);
}

RoomLoop planted(void (*walk)(GameEngine&, GameState&, step::WalkRoom&)) {
    RoomLoop loop = ROOM_LOOP;
    loop.walk = walk;
    return loop;
}

// The explorer checks every game from its values at the end of every room,
// and gives the answers that break a promise, which replay through the same
// faulty rooms to show it in the text.
TEST(Explorer, ReportsAPlantedFaultWithTheAnswersThatReachIt) {
    static const RoomLoop loses = planted(walk_and_lose_a_bought_card);
    static const RoomLoop copies = planted(walk_and_copy_a_card);
    struct Case {
        const char* name;
        GameEngine dungeon;
        std::string promise;
        std::string shown;  // in the replayed transcript, where the text shows it at all
    };
    for (const auto& [name, dungeon, promise, shown] :
         {Case{"a bought card lost", morvek_genie_and_trade(loses), "room 3: a card was lost",
               "(S6) added to inventory"},
          Case{"a card with a twin: the status lines still count 54",
               adventurer_priestess_and_fight(copies), "room 3: a card is held twice: (C4)", ""}}) {
        SCOPED_TRACE(name);
        const Exploration explored = explore(dungeon, first_rooms(3));
        EXPECT_EQ(explored.broken_promise, promise);
        const Played replayed = play(dungeon, explored.broken_script);
        EXPECT_TRUE(replayed.finished);
        EXPECT_NE(replayed.transcript.find(shown), std::string::npos) << replayed.transcript;
        const bool lost = replayed.transcript.find(fixed_lines::kLostCard) != std::string::npos;
        EXPECT_EQ(lost, promise.ends_with("lost"));
    }
}

TEST(ExplorerDeathTest, ReportsARoomThatLoopsSilentlyAndEndsTheProcess) {
#ifdef MORVEK_UNDER_EMULATOR
    // A thread-safe death test starts the test program again with execv(),
    // which only the emulator can run: there, the child is forked instead (this
    // process has no other thread to lose).
    GTEST_FLAG_SET(death_test_style, "fast");
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
    static const RoomLoop loops = planted(walk_and_loop_silently_after_healing);
    const GameEngine dungeon = adventurer_priestess_and_fight(loops);
    ExploreOptions options = first_rooms(3);
    options.silence_limit = 0.5;
    EXPECT_EXIT(explore(dungeon, options), testing::ExitedWithCode(1),
                "BROKEN PROMISE: room 2: the room never ends\n"
                "answers that lead to it, a room to a line:\n"
                "2 1\n1\n");
}

// Another seed deals another dungeon exactly as the program deals its own
// from its seed, with the C library's generator where that is the GNU one.
TEST(DealtDungeon, IsWhatTheProgramsRandomNumbersDealFromTheSeed) {
    const DrawnGame program = deal_program_game();
    EXPECT_TRUE(program.state() == deal_game().state());
    EXPECT_EQ(deal_game().random().drawn(), 53u);
    for (const unsigned seed : {7U, 0U, 4294967295U}) {
        SCOPED_TRACE(seed);
        const DrawnGame dealt(program_draw(seed), &ROOM_LOOP);
        EXPECT_TRUE(dealt.state() == deal_game(seed).state());
        EXPECT_EQ(deal_game(seed).random(), RandomSource::seeded(seed, 53));
    }
    EXPECT_FALSE(deal_game(7).state() == deal_game().state());
}

#ifdef MORVEK_BINARY
TEST(ProgramExplorer, BestScriptReplaysThroughTheGameToTheReportedHealth) {
    // Nine rooms explore in well under a second; the script answers those
    // nine rooms, and the game then waits for the tenth.
    const Exploration explored = explore(deal_game(), first_rooms(9));
    ASSERT_EQ(explored.broken_promise, "");
    ASSERT_EQ(explored.rooms.size(), 9u);
    const ProgramRun run = run_program(MORVEK_BINARY, explored.best_script, 20.0);
    ASSERT_TRUE(run.finished);
    const std::string last_room_end = "D: 6 I: ";
    const std::size_t end_of_ninth = run.err.find(last_room_end);
    ASSERT_NE(end_of_ninth, std::string::npos);
    const std::size_t health_line = run.err.find("Your health is at ", end_of_ninth);
    ASSERT_NE(health_line, std::string::npos);
    EXPECT_EQ(run.err.substr(health_line, 21 + std::to_string(explored.best_health).size()),
              "Your health is at " + std::to_string(explored.best_health) + " of");
    EXPECT_TRUE(fixed_lines::ends_with_line(run.err, fixed_lines::kGoodbye));
}

struct ExplorerRun {
    int status = -1;
    std::string out;
    std::string err;
};

ExplorerRun run_explorer(const std::string& arguments) {
    // Named after the test, so that tests run side by side keep apart.
    const std::string name =
        testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string out = name + ".out";
    const std::string err = name + ".err";
    const std::string command = "timeout 60 " + program_command(MORVEK_EXPLORER) + " " + arguments +
                                " > " + out + " 2> " + err;
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out), read_file(err)};
}

// The first line the program wrote to standard error.
std::string first_line(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Each argument refused says why, first: an option unknown as unknown, a
// known one's value that it does not take as a bad value, then the usage;
// nothing is explored.
TEST(ProgramExplorer, RejectsBadArgumentsSayingWhyWithAUsageAndExploresNothing) {
    struct Case {
        std::string arguments;
        std::string why;
    };
    const std::string file = testing::TempDir() + "refused.answers";
    for (const auto& [arguments, why] : std::vector<Case>{
             {"--frob 1", "unknown option: --frob"},
             {"--rooms 1 --frob=1", "unknown option: --frob"},
             {"-r 1", "unknown option: -r"},
             {"2", "not an option: 2"},
             {"--rooms", "--rooms needs a value"},
             {"--rooms 1 --deal", "--deal needs a value"},
             {"--rooms 0", "bad value for --rooms: '0'"},
             {"--rooms 13", "bad value for --rooms: '13'"},
             {"--rooms=13", "bad value for --rooms: '13'"},
             {"--rooms 3x", "bad value for --rooms: '3x'"},
             {"--rooms -1", "bad value for --rooms: '-1'"},
             {"--rooms ''", "bad value for --rooms: ''"},
             {"--rooms 99999999999999999999", "bad value for --rooms: '99999999999999999999'"},
             {"--max-states 0", "bad value for --max-states: '0'"},
             {"--threads 0", "bad value for --threads: '0'"},
             {"--threads 65", "bad value for --threads: '65'"},
             {"--rooms 1 --memory 0", "bad value for --memory: '0'"},
             {"--rooms 1 --memory 1.5", "bad value for --memory: '1.5'"},
             {"--script ''", "bad value for --script: ''"},
             {"--from ''", "bad value for --from: ''"},
             {"--from " + file + " --seconds 0", "bad value for --seconds: '0'"},
             {"--from " + file + " --seconds 1.5", "bad value for --seconds: '1.5'"},
             {"--from " + file + " --rooms 9",
              "--rooms is not taken with --from (without --count)"},
             {"--from " + file + " --threads 2",
              "--threads is not taken with --from (without --count)"},
             {"--from " + file + " --count --seconds 9",
              "--seconds is not taken with --from --count"},
             {"--rooms 1 --seconds 9", "--seconds is not taken without --from"},
             {"--rooms 1 --count", "--count is not taken without --from"},
             // A bad seed comes with a bound of one room, so that a seed
             // wrongly taken explores one room rather than the whole dungeon.
             {"--deal x --rooms 1", "bad value for --deal: 'x'"},
             {"--deal -1 --rooms 1", "bad value for --deal: '-1'"},
             {"--deal 4294967296 --rooms 1", "bad value for --deal: '4294967296'"},
             {"--deal 1e3 --rooms 1", "bad value for --deal: '1e3'"},
             {"--deal '' --rooms 1", "bad value for --deal: ''"}}) {
        SCOPED_TRACE(arguments);
        const ExplorerRun run = run_explorer(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(first_line(run.err), why) << run.err;
        EXPECT_NE(run.err.find("usage: morvek-explore"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// --help (or -h, wherever it stands) prints every option with what it does,
// and the exit statuses, and explores nothing.
TEST(ProgramExplorer, HelpSaysWhatEachOptionDoesAndTheExitStatuses) {
    for (const char* asked : {"--help", "-h", "--rooms 1 --help"}) {
        SCOPED_TRACE(asked);
        const ExplorerRun run = run_explorer(asked);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("usage: morvek-explore ", 0), 0u) << run.out;
        for (const char* option :
             {"--deal SEED", "--rooms N", "--max-states S", "--threads T", "--memory MB",
              "--script FILE", "--from FILE", "--seconds S", "--count", "--help"}) {
            SCOPED_TRACE(option);
            const std::size_t at = run.out.find(std::string("\n  ") + option + " ");
            ASSERT_NE(at, std::string::npos) << run.out;
            // Then what it does, on the same line.
            const std::string line = first_line(run.out.substr(at + 1));
            const std::string what = line.substr(2 + std::string(option).size());
            EXPECT_NE(what.find_first_not_of(' '), std::string::npos) << line;
        }
        for (const char* status :
             {"Exit status: 0 when every promise held", "1 when one was broken", "2 for bad",
              "3 when the search", "4 when\nsome hint was not proven"}) {
            EXPECT_NE(run.out.find(status), std::string::npos) << status;
        }
    }
}

TEST(ProgramExplorer, WritesTheBestScriptOrSaysItCouldNotBeforeExploring) {
    const std::string script = testing::TempDir() + "two_rooms.answers";
    const ExplorerRun written = run_explorer("--rooms 2 --threads 1 --script " + script);
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(read_file(script), "1\n2\n");
    EXPECT_NE(written.out.find("script written to " + script), std::string::npos);

    // A file it could not write is found before the search, not after:
    // nothing is explored, and a file that can be written is left as it was.
    std::ofstream(script) << "kept\n";
    struct Case {
        std::string arguments;
        std::string why;
    };
    for (const auto& [arguments, why] :
         std::vector<Case>{{"--script /nonexistent/dir/best.answers",
                            "cannot write the script to /nonexistent/dir/best.answers"},
                           {"--script " + testing::TempDir(),
                            "cannot write the script to " + testing::TempDir()}}) {
        SCOPED_TRACE(arguments);
        const ExplorerRun failed = run_explorer("--rooms 2 --threads 1 " + arguments);
        EXPECT_EQ(failed.status, 2);
        EXPECT_EQ(first_line(failed.err), why) << failed.err;
        EXPECT_EQ(failed.out, "");
        EXPECT_EQ(read_file(script), "kept\n");
    }
    // A file made only to see that it can be is not left behind when no
    // script comes to be written (here, the search stops at its budget).
    const std::string made = testing::TempDir() + "made_to_see.answers";
    std::remove(made.c_str());
    const ExplorerRun failed = run_explorer("--rooms 2 --memory 1 --script " + made);
    EXPECT_EQ(failed.status, 3);
    EXPECT_FALSE(std::ifstream(made).is_open());
}

TEST(ProgramExplorer, PrintsTheBestAndWorstHealthAtTheEnd) {
    // The fixed dungeon's first three rooms end at more than one health.
    ExploreOptions kept = first_rooms(3);
    kept.keep_endings = true;
    const auto [worst, best] = health_range(endings_kept(explore(deal_game(), kept)));
    ASSERT_LT(worst, best);
    const ExplorerRun run = run_explorer("--rooms 3 --threads 1 --script " + testing::TempDir() +
                                         "three_rooms.answers");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("best health at the end: " + std::to_string(best) +
                           ", worst: " + std::to_string(worst) + "\n"),
              std::string::npos)
        << run.out;
}

// The number after `label` in the report ("menus: 1234, ..."), or -1.
long long figure_after(const std::string& report, const std::string& label) {
    const std::size_t at = report.find(label);
    return at == std::string::npos ? -1 : std::atoll(report.c_str() + at + label.size());
}

// The menus of each room, from the report's rows.
std::vector<long long> menus_by_room(const std::string& report) {
    std::vector<long long> menus;
    std::istringstream rows(report);
    for (std::string row; std::getline(rows, row);) {
        std::istringstream columns(row);
        long long room = 0;
        long long states = 0;
        long long deaths = 0;
        long long room_menus = 0;
        if (columns >> room >> states >> deaths >> room_menus) {
            menus.push_back(room_menus);
        }
    }
    return menus;
}

// Each option of the command line takes its value, within its bounds, after
// it or after '=', and changes in the report what it says it changes.
TEST(ProgramExplorer, EachOptionTakesItsValueAndChangesWhatItSays) {
    const std::string dir = testing::TempDir();
    const std::string script = dir + "options.answers";
    const Exploration three = explore(deal_game(), first_rooms(3));
    long long three_menus = 0;
    for (const RoomFigures& room : three.rooms) {
        three_menus += static_cast<long long>(room.menus);
    }
    // Answers are played on the dungeon dealt: two attacks die in the first
    // room of seed 1001's, and leave the fixed dungeon's game at a menu.
    const std::string answers = dir + "dealt_from.answers";
    std::ofstream(answers) << "1\n1\n";
    ASSERT_TRUE(play_answers(deal_game(), "1\n1\n").waits());
    const std::string none = dir + "no.answers";
    std::ofstream(none) << "";

    struct Case {
        std::string arguments;
        int status;
        std::string said;  // on standard output, or on standard error for a status of 3
    };
    const std::string proving_not_done = "not all proven within the ";
    for (const auto& [arguments, status, said] : std::vector<Case>{
             // The whole dungeon written out is within the bound; a bound of
             // states keeps the run short.
             {"--rooms 12 --max-states 1 --threads 1 --script " + script, 0,
              "stopped after room 2: more states than the bound\n"},
             {"--rooms 3 --threads 2 --script " + script, 0,
              "distinct endings after room 3: " + std::to_string(three.endings) + "\n"},
             {"--rooms=3 --threads=1 --script=" + script, 0,
              "menus: " + std::to_string(three_menus) + ","},
             {"--rooms 1 --threads 1 --script " + script, 0, "script written to " + script + "\n"},
             {"--rooms 2 --threads 1 --memory 1024 --script " + script, 0,
              " of a budget of 1048576 kB,"},
             {"--rooms 2 --threads 1 --memory=3000 --script " + script, 0,
              " of a budget of 3072000 kB,"},
             {"--rooms 2 --threads 1 --memory 1 --script " + script, 3,
              "stopped in room 1: the search needs more memory than its budget of 1 MB"},
             {"--from " + answers + " --deal 1001", 0, "over: death\n"},
             {"--from " + answers, 0,
              "after 2 answers, room 2: 15hp> Sell which item?\n"
              "option 1: best 15, worst death\noption 2: best 15, worst death\n"},
             {"--from " + none + " --deal 2 --count --threads 1", 0,
              "option 2: best 15, worst death, endings 196, deaths 265\n"},
             // Dungeon 74 is not proven in a second, dungeon 98 not in a
             // megabyte: each says so, and gives the ranges proven.
             {"--from " + none + " --deal 74 --seconds 1", 4, proving_not_done + "time given"},
             {"--from=" + none + " --deal=98 --memory=1", 4,
              proving_not_done + "memory given: a hint not proven is the range it lies in\n"
                                 "option 1: best 15, worst 9\noption 2: best 15, worst 2 to 4\n"},
         }) {
        SCOPED_TRACE(arguments);
        const ExplorerRun run = run_explorer(arguments);
        EXPECT_EQ(run.status, status) << run.err;
        const std::string& report = status == 3 ? run.err : run.out;
        EXPECT_NE(report.find(said), std::string::npos) << report;
        // The report's menus are every room's, added up.
        const std::vector<long long> by_room = menus_by_room(run.out);
        if (status == 0 && !by_room.empty()) {
            EXPECT_EQ(figure_after(run.out, "menus: "),
                      std::accumulate(by_room.begin(), by_room.end(), 0LL));
        }
    }
}

// A census too large for its budget of memory stops plainly, with status 3:
// the room it reached, its states so far and the budget, on standard error;
// the rooms before it reported whole, no endings claimed and no script written.
TEST(ProgramExplorer, StopsAtItsMemoryBudgetSayingWhereWithStatusThree) {
    const Exploration whole = explore(deal_game(), ten_rooms_kept());
    ASSERT_EQ(whole.rooms.size(), 10u);
    // A budget, in megabytes, that the first nine rooms keep within and the
    // tenth does not.
    std::size_t nine = 0;
    for (std::size_t room = 0; room < 9; ++room) {
        nine = std::max(nine, whole.rooms[room].memory);
    }
    const std::size_t megabytes = (nine + (whole.rooms[9].memory - nine) / 2) >> 20;
    ASSERT_GT(megabytes << 20, nine + nine / 4);
    ASSERT_LT(megabytes << 20, whole.rooms[9].memory - whole.rooms[9].memory / 4);

    const std::string script = testing::TempDir() + "budget.answers";
    std::remove(script.c_str());
    const ExplorerRun run =
        run_explorer("--memory " + std::to_string(megabytes) + " --threads 1 --script " + script);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(first_line(run.err),
              "stopped in room 10: the search needs more memory than its budget of " +
                  std::to_string(megabytes) + " MB (--memory MB sets it)");
    const std::string so_far = "room 10 so far: ";
    const long long states = figure_after(run.err, so_far);
    EXPECT_GT(states, 0);
    EXPECT_LT(states, static_cast<long long>(whole.rooms[9].states_after));
    const long long searched = figure_after(run.err, " states at its end, from ");
    EXPECT_GT(searched, 0);
    EXPECT_LT(searched, static_cast<long long>(whole.rooms[8].states_after));
    EXPECT_NE(run.err.find(" of the " + std::to_string(whole.rooms[8].states_after) +
                           " games at its start, in "),
              std::string::npos)
        << run.err;
    std::vector<long long> nine_menus;
    for (std::size_t room = 0; room < 9; ++room) {
        nine_menus.push_back(static_cast<long long>(whole.rooms[room].menus));
    }
    EXPECT_EQ(menus_by_room(run.out), nine_menus) << run.out;
    EXPECT_EQ(run.out.find("distinct endings"), std::string::npos) << run.out;
    EXPECT_FALSE(std::ifstream(script).is_open());
}

TEST(ProgramExplorer, ExploresTheDungeonDealtFromAnotherSeed) {
    const Exploration fixed = explore(deal_game(), first_rooms(2));
    // Seed 7's first two rooms end otherwise than the fixed dungeon's.
    ASSERT_NE(explore(deal_game(7), first_rooms(2)).best_script, fixed.best_script);
    const std::string script = testing::TempDir() + "dealt.answers";
    for (const unsigned seed : {7U, 0U, 4294967295U}) {
        SCOPED_TRACE(seed);
        const Exploration dealt = explore(deal_game(seed), first_rooms(2));
        const ExplorerRun run = run_explorer("--deal " + std::to_string(seed) +
                                             " --rooms 2 --threads 1 --script " + script);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(
            run.out.find("distinct endings after room 2: " + std::to_string(dealt.endings) + "\n"),
            std::string::npos)
            << run.out;
        EXPECT_EQ(read_file(script), dealt.best_script);
    }
}

TEST(ProgramExplorer, PrintsHintsFromWhereTheAnswersInAFileRunOut) {
    const std::string file = testing::TempDir() + "fourteen.answers";
    std::ofstream(file) << kFourteenAnswers;
    const ExplorerRun run = run_explorer("--from " + file);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, hints_text(hints_from(deal_game(), kFourteenAnswers, kDefaultHintMemory,
                                             std::chrono::steady_clock::time_point::max())));

    const ExplorerRun best = run_explorer("--from " + file + " --deal 10");
    EXPECT_EQ(best.out, run.out);

    const ExplorerRun unreadable = run_explorer("--from /nonexistent/answers");
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.out, "");
    EXPECT_NE(unreadable.err.find("cannot read the answers in /nonexistent/answers"),
              std::string::npos);
    for (const char* refused : {"--rooms 2", "--max-states 9", "--script x"}) {
        const ExplorerRun mixed = run_explorer("--from " + file + " " + refused);
        EXPECT_EQ(mixed.status, 2) << refused;
        EXPECT_NE(mixed.err.find("usage: morvek-explore"), std::string::npos) << refused;
    }
}

// A bound of 2^32 - 1 states fits every platform's size_t, 32-bit ones too,
// where a bound parsed as `long` once overflowed and refused every number.
TEST(ProgramExplorer, TakesABoundOfStatesAsLargeAsFourBillion) {
    const std::string script = testing::TempDir() + "one_room.answers";
    const ExplorerRun run =
        run_explorer("--rooms 1 --threads 1 --max-states 4294967295 --script " + script);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(script), "1\n");
}
#endif

}  // namespace
