// The explorer against a plain enumeration of answer scripts on small made-up
// dungeons, against a planted fault, and against the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/lines.hpp"
#include "engine/terminal_answers.hpp"
#include "explore/explorer.hpp"
#include "explore/hints.hpp"
#include "engine/additive_feedback.hpp"
#include "game/random.hpp"
#include "support/files.hpp"
#include "support/played_game.hpp"
#include "support/scripted_engine.hpp"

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
// master deck in its order, then `at_the_back` last, so that all 54 are in play.
Dungeon made_up(const std::vector<MadeUpRoom>& rooms, const std::vector<Card>& at_the_back,
                unsigned seed, int health) {
    Dungeon dungeon;
    dungeon.seed = seed;
    GameState& state = dungeon.state;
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
    state.hand_deck.insert(state.hand_deck.end(), at_the_back.begin(), at_the_back.end());
    return dungeon;
}

// Morvek guards a Genie of Luck, whose draws start another game with Morvek;
// then a merchant sells a card that two held cards together can pay for.
Dungeon morvek_genie_and_trade() {
    return made_up({{card('C', 1), card('H', 5)},
                    {card('D', 14), card('D', 13)},
                    {card('C', 13), card('S', 6)}},
                   {card('S', 2), card('H', 13), card('C', 14), card('S', 12)}, 8, 15);
}

// An adventurer to attack or trade with at low health, a priestess, a fight
// with a strength potion to use.
Dungeon adventurer_priestess_and_fight() {
    return made_up({{card('S', 11), card('C', 10)},
                    {card('D', 12), card('S', 5)},
                    {card('S', 7), card('H', 2)}},
                   {}, 3, 8);
}

// Morvek twice: a game played in the first room draws a number, one refused
// does not, so the second room is met with two different counts of draws
// (with this seed, the first game is won and the second lost).
Dungeon morvek_twice() {
    return made_up({{card('C', 14), card('H', 5)}, {card('D', 14), card('S', 6)}}, {}, 2, 15);
}

// Morvek, then an empty room whose Genie of Luck draws his joker back for
// another game, then Morvek again: the third room is met after 0, 1 or 2
// games, in an order where fewer follow more.
Dungeon morvek_luck_and_morvek() {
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

// Typed answers, and how many options the last menu asked had.
class CountingAnswers : public AnswerSource {
  public:
    explicit CountingAnswers(std::istream& in) : typed_(in) {}
    Answer answer(const Menu& menu, const Position& position) override {
        last_options = menu.options.size();
        return typed_.answer(menu, position);
    }
    std::size_t last_options = 0;

  private:
    TerminalAnswers typed_;
};

// Plays the dungeon, or its first `rooms` rooms, with the given answers.
Played play(const Dungeon& dungeon, const std::string& answers, RoomSettler settle = settle_room,
            int rooms = DUNGEON_SIZE) {
    std::istringstream in(answers);
    CountingAnswers typed(in);
    std::ostringstream out;
    AdditiveFeedbackGenerator generator(dungeon.seed);
    for (std::uint32_t i = 0; i < dungeon.state.draws; ++i) {
        generator.next();
    }
    GameEngine engine(
        typed, out, [&generator] { return generator.next(); }, end_run_by_throwing);
    engine.state = dungeon.state;
    Played played;
    try {
        const auto walked = std::min(static_cast<std::size_t>(rooms), engine.state.rooms.size());
        for (std::size_t room = 0; room < walked; ++room) {
            walk_room(engine, room, settle);
        }
        played.finished = true;
        played.ending = describe_ending(engine.state);
    } catch (const RunEnded& ended) {
        played.ended = ended.why;
    }
    played.options_at_end = typed.last_options;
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
std::vector<Finished> scripts_in_turn(const Dungeon& dungeon, std::size_t length,
                                      RoomSettler settle = settle_room, int rooms = DUNGEON_SIZE,
                                      bool with_deaths = false, const std::string& from = "") {
    std::vector<Finished> finished;
    std::vector<std::string> frontier{from};
    const auto given = static_cast<std::size_t>(std::count(from.begin(), from.end(), ' '));
    for (std::size_t answers = given; answers <= length && !frontier.empty(); ++answers) {
        std::vector<std::string> longer;
        for (const auto& script : frontier) {
            const Played played = play(dungeon, script, settle, rooms);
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

Endings endings_by_enumeration(const Dungeon& dungeon, std::size_t length, int rooms = DUNGEON_SIZE,
                               RoomSettler settle = settle_room) {
    Endings endings;
    for (const Finished& game : scripts_in_turn(dungeon, length, settle, rooms)) {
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
        Dungeon dungeon;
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
        const Dungeon dungeon = dealt_dungeon(c.seed);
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
        std::vector<std::size_t> by_health(static_cast<std::size_t>(dungeon.state.max_health) + 1);
        for (const auto& [ending, answers] : enumerated) {
            const auto health = static_cast<std::size_t>(std::stoi(ending));
            by_health.resize(std::max(by_health.size(), health + 1));
            ++by_health[health];
        }
        EXPECT_EQ(tallied.endings_by_health, by_health);
    }
}

// Hints from a menu against every script played on through each of its
// options, long enough to reach every ending on from it and eight answers
// more (some deaths come only after going round a menu): the distinct endings, the best and worst
// health among them, and whether any way dies. The menus are every one met on the way to an ending
// within `length` answers, from the first menu on, whose options cover the
// whole dungeon (none for length 0: only the table's game as dealt is
// compared with the whole run).
// An option of a menu, and what every script played on through it finds.
struct Asked {
    TakenUp at;
    int option;
    Outlook expected;
};

// What a lookahead says of the option: all of it, or, for one that stops
// early, its worst only where no way dies.
void expect_outlook(Lookahead& ahead, const Asked& asked, bool stops_early) {
    const TakenUp& at = asked.at;
    const Outlook outlook = ahead.from_option(at.room, at.state, at.given, asked.option);
    EXPECT_EQ(outlook.can_die, asked.expected.can_die);
    EXPECT_EQ(outlook.best, asked.expected.best);
    if (!stops_early || !asked.expected.can_die) {
        EXPECT_EQ(outlook.worst, asked.expected.worst);
    }
}

TEST(Hints, AgreeWithEveryScriptPlayedOnThroughEachOption) {
    struct Case {
        const char* name;
        Dungeon dungeon;
        int rooms;
        std::size_t length;
    };
    for (const auto& [name, dungeon, rooms, length] :
         {Case{"Morvek, a genie and a trade", morvek_genie_and_trade(), 3, 6},
          Case{"an adventurer, a priestess and a fight", adventurer_priestess_and_fight(), 3, 6},
          Case{"Morvek, a Genie of Luck and Morvek", morvek_luck_and_morvek(), 3, 6},
          Case{"dealt from seed 885", dealt_dungeon(885), 3, 6},
          Case{"dealt from seed 1173", dealt_dungeon(1173), 3, 5},
          Case{"dealt from seed 939, whose only deaths are in room 4 of 5", dealt_dungeon(939), 5,
               0}}) {
        SCOPED_TRACE(name);
        // The page's way to the same figures: one room searched on from the
        // option, and the games at the start of later rooms looked up in the
        // explorer's table (all rooms but the last) or searched on.
        ExploreOptions tabling = first_rooms(rooms);
        tabling.outlook_rooms = static_cast<std::size_t>(rooms - 1);
        const Exploration explored = explore(dungeon, tabling);
        OutlookTable table;
        ASSERT_TRUE(table.read(explored.outlooks.text()));
        std::size_t tabled_games = 1;  // the game as dealt, then those after each room
        for (std::size_t room = 0; room + 1 < tabling.outlook_rooms; ++room) {
            tabled_games += explored.rooms[room].states_after;
        }
        ASSERT_EQ(table.size(), tabled_games);
        Lookahead tabled(dungeon, &table, rooms);
        Lookahead searched(dungeon, nullptr, rooms);
        // Stops where nothing more could change what the page shows, and
        // remembers what it stopped short of for later menus.
        Lookahead stopping(dungeon, nullptr, rooms);
        stopping.stop_at(explored.best_health);
        std::vector<Asked> asked;
        const std::string dealt = state_key(dungeon.state);
        const Outlook* whole = table.find(0, key_fingerprint(dealt));
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(*whole, searched.from_start(0, dealt));
        EXPECT_EQ(whole->best, explored.best_health);
        EXPECT_EQ(whole->worst, explored.worst_health);
        EXPECT_EQ(whole->can_die, explored.deaths > 0);
        // Asked first for the best alone (as where a death is known), it
        // stops short; asked later for all, it still finds every death.
        EXPECT_EQ(stopping.from_start(0, dealt, true).best, whole->best);
        std::set<std::string> starts;  // of scripts, as typed: "2 1 "
        if (length > 0) {
            starts.insert("");
        }
        for (const Finished& way : scripts_in_turn(dungeon, length, settle_room, rooms, true)) {
            for (std::size_t end = 0; end < way.script.size(); end += 2) {
                starts.insert(way.script.substr(0, end));
            }
        }
        for (const std::string& start : starts) {
            SCOPED_TRACE("after \"" + start + "\"");
            std::istringstream input(start);
            const Hints hints = hints_from(dungeon, input, first_rooms(rooms));
            ASSERT_EQ(hints.played.ended, RunEnd::Stopped);
            ASSERT_EQ(hints.broken_promise, "");
            ASSERT_EQ(hints.played.answers, start.size() / 2);
            for (std::size_t option = 0; option < hints.options.size(); ++option) {
                SCOPED_TRACE("option " + std::to_string(option + 1));
                const OptionOutlook& o = hints.options[option];
                const std::string chosen = start + std::to_string(option + 1) + " ";
                std::set<int> healths;
                std::set<std::string> endings;
                bool dies = false;
                for (const Finished& way :
                     scripts_in_turn(dungeon, hints.played.answers + 1 + o.most_answers + 8,
                                     settle_room, rooms, true, chosen)) {
                    dies |= way.ending.empty();
                    if (!way.ending.empty()) {
                        endings.insert(way.ending);
                        healths.insert(std::stoi(way.ending));
                    }
                }
                EXPECT_EQ(o.endings, endings.size());
                EXPECT_EQ(o.deaths > 0, dies);
                if (!healths.empty()) {
                    EXPECT_EQ(o.best_health, *healths.rbegin());
                    EXPECT_EQ(o.worst_health, *healths.begin());
                }
                const TakenUp& at = hints.played.taken_up;
                const Outlook expected = healths.empty()
                                             ? Outlook{Outlook::kNoEnding, INT_MAX, dies}
                                             : Outlook{*healths.rbegin(), *healths.begin(), dies};
                asked.push_back({at, static_cast<int>(option + 1), expected});
                for (Lookahead* ahead : {&tabled, &searched, &stopping}) {
                    expect_outlook(*ahead, asked.back(), ahead == &stopping);
                }
            }
        }
        // Asked again, the last first, of the lookahead that stopped short
        // of much of what it met before.
        for (auto again = asked.rbegin(); again != asked.rend(); ++again) {
            expect_outlook(stopping, *again, true);
        }
        const Outlook all = stopping.from_start(0, dealt);
        EXPECT_EQ(all.best, whole->best);
        EXPECT_EQ(all.can_die, whole->can_die);
    }
}

// A table is read back as written, and anything else is refused whole.
TEST(OutlookTable, ReadsWhatItWritesAndRefusesAnythingElse) {
    const OutlookTable table({{2, 0xfedcba9876543210, {15, 3, true}},
                              {0, 0x1, {Outlook::kNoEnding, INT_MAX, true}},
                              {2, 0x2, {9, 9, false}}});
    const std::string text = table.text();
    EXPECT_EQ(text,
              "1 0000000000000001 none none death\n"
              "3 0000000000000002 9 9 safe\n"
              "3 fedcba9876543210 15 3 death\n");
    OutlookTable read;
    ASSERT_TRUE(read.read(text));
    EXPECT_EQ(read.text(), text);
    ASSERT_NE(read.find(2, 0xfedcba9876543210), nullptr);
    EXPECT_EQ(*read.find(2, 0xfedcba9876543210), (Outlook{15, 3, true}));
    EXPECT_EQ(read.find(1, 0xfedcba9876543210), nullptr);
    for (const char* bad : {"1 0000000000000001 none none safe\n", "0 0000000000000001 9 9 safe\n",
                            "1 000000000000001 9 9 safe\n", "1 0000000000000001 9 10 safe\n",
                            "1 0000000000000001 9 9 safe", "1 0000000000000001 9 9 maybe\n",
                            "1 0000000000000001 9 9 safe extra\n", "1 000000000000000g 9 9 safe\n",
                            "2 0000000000000001 9 9 safe\n1 0000000000000001 9 9 safe\n",
                            "1 0000000000000001 9 9 safe\n1 0000000000000001 9 9 safe\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(read.read(bad));
        EXPECT_EQ(read.size(), 0u);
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
    std::istringstream plain(fourteen);
    const Hints expected = hints_from(fixed_dungeon(), plain, {});
    ASSERT_EQ(expected.played.ended, RunEnd::Stopped);
    EXPECT_EQ(hints_text(expected).substr(0, hints_text(expected).find('\n')),
              "after 14 answers, room 12: 15hp> Attack or Barter?");
    for (const auto& [name, answers, answers_read] :
         {Case{"one answer a line", one_a_line, 14},
          Case{"a byte-order mark first", "\xEF\xBB\xBF" + fourteen, 14},
          Case{"zeros and words between", "0\n1 2 0 1\nfive 6\n1 2 2 1 2 2 1 1 2 1 1", 17},
          Case{"carriage returns", "1\r\n2 1 1\r\n2 2 1 2 2 1 1 2 1 1\r\n", 14}}) {
        SCOPED_TRACE(name);
        std::istringstream input(answers);
        const Hints hints = hints_from(fixed_dungeon(), input, {});
        ASSERT_EQ(hints.played.ended, RunEnd::Stopped);
        EXPECT_EQ(hints.played.answers, answers_read);
        EXPECT_EQ(hints.played.taken_up.room, expected.played.taken_up.room);
        EXPECT_EQ(hints.played.header + hints.played.question,
                  expected.played.header + expected.played.question);
        ASSERT_EQ(hints.options.size(), expected.options.size());
        for (std::size_t option = 0; option < hints.options.size(); ++option) {
            EXPECT_EQ(hints.options[option].endings, expected.options[option].endings);
            EXPECT_EQ(hints.options[option].best_health, expected.options[option].best_health);
        }
    }
    // The golden games: two the answers end, one that stops in a trade (of
    // whose dungeon four rooms are explored).
    for (const std::string& game : golden_games()) {
        SCOPED_TRACE(game);
        const std::string transcript = golden_file(game + ".transcript");
        const PlayedGame played = play_in_process(golden_file(game + ".answers"));
        std::istringstream input(golden_file(game + ".answers"));
        const Hints hints =
            hints_from(fixed_dungeon(), input,
                       played.ended == RunEnd::EndOfInput ? first_rooms(4) : ExploreOptions{});
        if (played.ended == RunEnd::Death) {
            EXPECT_EQ(hints_text(hints), "over: death\n");
        } else if (played.ended == RunEnd::LastRoom) {
            EXPECT_EQ(hints.played.ended, RunEnd::LastRoom);
            EXPECT_NE(transcript.find("Your health is at " + std::to_string(hints.played.health) +
                                      " of " + std::to_string(hints.played.max_health) + "\n"),
                      std::string::npos);
            EXPECT_EQ(hints_text(hints).rfind("over: health ", 0), 0u);
        } else {
            ASSERT_EQ(hints.played.ended, RunEnd::Stopped);
            const std::size_t last_menu = transcript.rfind("hp");
            const std::size_t line = transcript.rfind('\n', last_menu) + 1;
            EXPECT_EQ(transcript.substr(line, transcript.find('\n', line) - line),
                      hints.played.header + " " + hints.played.question);
            EXPECT_EQ(hints.options.size(),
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
        const Dungeon dungeon = dealt_dungeon(seed);
        const Exploration explored = explore(dungeon, first_rooms(rooms));
        ASSERT_EQ(explored.broken_promise, "") << explored.broken_script;
        const std::string best = play(dungeon, explored.best_script, settle_room, rooms).ending;
        std::vector<std::vector<int>> to_best;  // shortest first, in answer order
        for (const Finished& game :
             scripts_in_turn(dungeon, explored.best_script_answers, settle_room, rooms)) {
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
    const Exploration whole = explore(fixed_dungeon(), first_rooms(4));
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
        const Exploration bounded = explore(fixed_dungeon(), options);
        EXPECT_EQ(bounded.rooms.size(), rooms_explored);
        EXPECT_EQ(bounded.stopped_early, stopped_early);
        EXPECT_EQ(bounded.endings, endings);
    }
}

// Answers every menu with 1 and notes what the engine reports with it, up to
// the first menu of the given kind.
class NotingAnswers : public AnswerSource {
  public:
    explicit NotingAnswers(MenuKind last) : last_(last) {}

    Answer answer(const Menu& menu, const Position& position) override {
        kinds.push_back(menu.kind);
        pending.emplace_back(position.pending.begin(), position.pending.end());
        return menu.kind == last_ ? Answer{Answer::Kind::Stop, 0} : Answer::typed(1);
    }

    std::vector<MenuKind> kinds;
    std::vector<std::vector<Pending>> pending;

  private:
    MenuKind last_;
};

// What every handler still has to do is in the position told with a menu,
// down to the Genie of Luck's gifts and the joker it drew.
TEST(Position, NamesEveryStepPendingAtAMenu) {
    const Dungeon dungeon = morvek_genie_and_trade();
    NotingAnswers noting(MenuKind::Buy);
    std::ostringstream out;
    AdditiveFeedbackGenerator generator(dungeon.seed);
    GameEngine engine(
        noting, out, [&generator] { return generator.next(); }, end_run_by_throwing);
    engine.state = dungeon.state;
    EXPECT_THROW(walk_rooms(engine), RunEnded);
    // Room 2: Morvek's own game is won; the Genie of Luck he guards draws the
    // joker of C from the back of the hand deck, whose game is the genie's
    // second gift; then room 3's merchant.
    ASSERT_GE(noting.kinds.size(), 3u);
    Room room2 = dungeon.state.rooms[1];
    room2.visited = true;
    const Room joker{card('C', 14), card('C', 14), false};
    // Room 1 put its encounter card, an ace, at the back of the hand deck:
    // the genie's first gift. It passed the queen in front of it, then drew
    // the joker.
    const auto untouched = static_cast<std::uint32_t>(dungeon.state.hand_deck.size() + 1 - 3);
    EXPECT_EQ(noting.pending[0],
              (std::vector<Pending>{step::WalkRoom{1, 54}, step::Morvek{room2}}));
    EXPECT_EQ(noting.pending[1],
              (std::vector<Pending>{step::WalkRoom{1, 54}, step::Morvek{room2},
                                    step::Treasure{room2}, step::Luck{1, untouched},
                                    step::Treasure{joker}, step::Morvek{joker}}));
    EXPECT_EQ(noting.kinds.back(), MenuKind::Buy);
    EXPECT_EQ(noting.pending.back(),
              (std::vector<Pending>{step::WalkRoom{2, 54},
                                    step::Trade{dungeon.state.rooms[2].treasure, 0}}));
}

// A room loop whose trade loses the card it bought.
void settle_and_lose_a_bought_card(GameEngine& engine, const Room& room) {
    settle_room(engine, room);
    if (!engine.state.inventory.empty() && engine.state.inventory.back() == card('S', 6)) {
        engine.state.inventory.pop_back();
    }
}

TEST(Explorer, ReportsAPlantedLostCardWithTheAnswersThatReachIt) {
    const Dungeon dungeon = morvek_genie_and_trade();
    ExploreOptions planted = first_rooms(3);
    planted.settle = settle_and_lose_a_bought_card;
    const Exploration explored = explore(dungeon, planted);
    EXPECT_EQ(explored.broken_promise, "room 3: a card was lost");
    const Played replayed = play(dungeon, explored.broken_script, settle_and_lose_a_bought_card);
    EXPECT_NE(replayed.transcript.find("(S6) added to inventory"), std::string::npos);
    EXPECT_NE(replayed.transcript.find("*** We Lost a Card Somewhere! ***"), std::string::npos);
}

// Rooms that never end once the priestess of room 2 has healed: one writes
// far more than any room can (and then stops, so that a replay ends), the
// other goes round and round without writing or asking anything.
void settle_and_flood_after_healing(GameEngine& engine, const Room& room) {
    settle_room(engine, room);
    for (int line = 0; line < 400000 && engine.state.health == START_HEALTH; ++line) {
        engine.write_line("The priestess sings on and on and on and on and on");
    }
}

void settle_and_loop_silently_after_healing(GameEngine& engine, const Room& room) {
    settle_room(engine, room);
    while (engine.state.health == START_HEALTH) {
        engine.state.hand_deck.push_back(engine.state.hand_deck.front());
        engine.state.hand_deck.pop_front();
    }
}

// Room 1 ends after trading with nothing to trade ("2 1"); room 2 heals ("1").
constexpr const char* kToTheHealing = "2 1\n1\n";

TEST(Explorer, ReportsARoomThatWritesWithoutEndWithTheAnswersThatReachIt) {
    const Dungeon dungeon = adventurer_priestess_and_fight();
    ExploreOptions planted = first_rooms(3);
    planted.settle = settle_and_flood_after_healing;
    const Exploration explored = explore(dungeon, planted);
    EXPECT_EQ(explored.broken_promise, "room 2: the room never ends");
    EXPECT_EQ(explored.broken_script, kToTheHealing);
    const Played replayed = play(dungeon, explored.broken_script, settle_and_flood_after_healing);
    const std::size_t healed = replayed.transcript.find("The priestess heals you!");
    ASSERT_NE(healed, std::string::npos);
    EXPECT_NE(replayed.transcript.find("The priestess sings", healed), std::string::npos);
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
    const Dungeon dungeon = adventurer_priestess_and_fight();
    ExploreOptions planted = first_rooms(3);
    planted.settle = settle_and_loop_silently_after_healing;
    planted.silence_limit = 0.5;
    EXPECT_EXIT(explore(dungeon, planted), testing::ExitedWithCode(1),
                "BROKEN PROMISE: room 2: the room never ends\n"
                "answers that lead to it, a room to a line:\n"
                "2 1\n1\n");
}

// Another seed deals another dungeon exactly as the game deals its own, and
// as the explorer's own generator, which plays the rooms, deals it.
TEST(DealtDungeon, IsWhatTheGamesRandomNumbersDealFromTheSeed) {
    for (const unsigned seed : {DUNGEON_SEED, 7U, 0U, 4294967295U}) {
        SCOPED_TRACE(seed);
        AdditiveFeedbackGenerator generator(seed);
        ListedAnswers none({});
        std::ostringstream out;
        GameEngine game(
            none, out, [&generator] { return generator.next(); }, end_run_by_throwing);
        game.deck = CARDS;
        game.setup_dungeon();
        const Dungeon dealt = dealt_dungeon(seed);
        EXPECT_TRUE(dealt.state == game.state);
        EXPECT_EQ(dealt.state.draws, 53u);
        EXPECT_EQ(dealt.seed, seed);
    }
    EXPECT_FALSE(dealt_dungeon(7).state == fixed_dungeon().state);
}

#ifdef MORVEK_BINARY
TEST(ProgramExplorer, BestScriptReplaysThroughTheGameToTheReportedHealth) {
    // Nine rooms explore in well under a second; the script answers those
    // nine rooms, and the game then waits for the tenth.
    const Exploration explored = explore(fixed_dungeon(), first_rooms(9));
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

TEST(ProgramExplorer, RejectsBadArgumentsWithAUsageLineAndExploresNothing) {
    const auto refused = [](const std::string& arguments) {
        SCOPED_TRACE(arguments);
        const ExplorerRun run = run_explorer(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage: morvek-explore"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    };
    for (const char* arguments :
         {"--help", "--rooms", "--rooms 0", "--rooms 13", "--rooms 3x", "--rooms -1", "--rooms ''",
          "--rooms 99999999999999999999", "--max-states 0", "--threads 0", "--threads 65",
          "--script ''", "--deal", "--bogus 1", "2"}) {
        refused(arguments);
    }
    // A bad seed comes with a bound of one room, so that a seed wrongly taken
    // explores one room rather than the whole dungeon.
    for (const char* seed : {"x", "-1", "4294967296", "1e3", "''"}) {
        refused(std::string("--deal ") + seed + " --rooms 1");
    }
}

TEST(ProgramExplorer, WritesTheBestScriptOrSaysItCouldNot) {
    const std::string script = testing::TempDir() + "two_rooms.answers";
    const ExplorerRun written = run_explorer("--rooms 2 --threads 1 --script " + script);
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(read_file(script), "1\n2\n");
    EXPECT_NE(written.out.find("script written to " + script), std::string::npos);

    const ExplorerRun failed = run_explorer("--rooms 2 --script /nonexistent/dir/best.answers");
    EXPECT_EQ(failed.status, 2);
    EXPECT_NE(failed.err.find("cannot write the script to /nonexistent/dir/best.answers"),
              std::string::npos);
    EXPECT_EQ(failed.out.find("script written"), std::string::npos);
}

TEST(ProgramExplorer, PrintsTheBestAndWorstHealthAtTheEnd) {
    // The fixed dungeon's first three rooms end at more than one health.
    ExploreOptions kept = first_rooms(3);
    kept.keep_endings = true;
    const auto [worst, best] = health_range(endings_kept(explore(fixed_dungeon(), kept)));
    ASSERT_LT(worst, best);
    const ExplorerRun run = run_explorer("--rooms 3 --threads 1 --script " + testing::TempDir() +
                                         "three_rooms.answers");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("best health at the end: " + std::to_string(best) +
                           ", worst: " + std::to_string(worst) + "\n"),
              std::string::npos)
        << run.out;
}

TEST(ProgramExplorer, ExploresTheDungeonDealtFromAnotherSeed) {
    const Exploration fixed = explore(fixed_dungeon(), first_rooms(2));
    // Seed 7's first two rooms end otherwise than the fixed dungeon's.
    ASSERT_NE(explore(dealt_dungeon(7), first_rooms(2)).best_script, fixed.best_script);
    const std::string script = testing::TempDir() + "dealt.answers";
    for (const unsigned seed : {7U, 0U, 4294967295U}) {
        SCOPED_TRACE(seed);
        const Exploration dealt = explore(dealt_dungeon(seed), first_rooms(2));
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
    std::istringstream input(kFourteenAnswers);
    const ExplorerRun run = run_explorer("--threads 1 --from " + file);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, hints_text(hints_from(fixed_dungeon(), input, {})));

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
