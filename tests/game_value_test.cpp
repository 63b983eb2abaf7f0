// A game is a value: a copy at any menu plays on exactly as the original;
// games with equal keys are equal and play alike, and whatever a game holds
// is in its key; the program's game, drawing from the C library, plays as a
// game dealt with its own generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/game_engine.hpp"
#include "engine/lines.hpp"
#include "game/game.hpp"
#include "support/files.hpp"
#include "support/scripted_engine.hpp"
#include "support/terminal_answers.hpp"

namespace {

// Answers as a careless player types them: mostly small numbers, now and
// then 0, a number beyond the options, a negative one or a word.
const std::vector<std::string> kCareless{"1", "1", "1", "2",  "2", "3",
                                         "4", "5", "0", "-1", "9", "x"};
// Answers that mostly take the first option: fight, buy, play Morvek's game.
const std::vector<std::string> kMostlyFirst{"1", "1", "1", "1", "1", "1", "2", "3", "0", "9"};

std::string random_answers(std::mt19937& generator, int count,
                           const std::vector<std::string>& tokens = kCareless) {
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
    std::string answers;
    for (int i = 0; i < count; ++i) {
        answers += tokens[pick(generator)];
        answers += (i % 5 == 4) ? '\n' : ' ';
    }
    return answers;
}

// A game played to its end on answers read as a terminal reads them (from its
// start, or on from the menu it waits at), with a copy of the game taken at
// every menu.
struct AtMenu {
    GameEngine game;
    std::size_t written;  // bytes of the transcript before this menu's answer
};

struct Played {
    std::vector<AtMenu> menus;    // menus[i] waits for answers[i]
    std::vector<Answer> answers;  // as they were read
    std::optional<GameEngine> end;
    std::string transcript;
};

Played play_keeping_every_menu(GameEngine game, const std::string& answers) {
    std::istringstream in(answers);
    TerminalAnswers typed(in);
    std::ostringstream out;
    Played played;
    play_to_menu(game, &out);
    while (game.waiting().at_menu()) {
        played.menus.push_back({game, static_cast<std::size_t>(out.tellp())});
        played.answers.push_back(typed.next());
        game.give(played.answers.back(), &out);
        play_to_menu(game, &out);
    }
    played.end = game;
    played.transcript = out.str();
    return played;
}

// Each copy, given the answers the original was given from there on, goes
// through the same games, writes the same bytes and ends equal to it.
void expect_every_copy_plays_on_alike(const Played& played) {
    ASSERT_FALSE(played.menus.empty());
    for (std::size_t at = 0; at < played.menus.size(); ++at) {
        SCOPED_TRACE("copied at menu " + std::to_string(at));
        GameEngine copy = played.menus[at].game;
        std::ostringstream out;
        for (std::size_t i = at; i < played.answers.size(); ++i) {
            ASSERT_TRUE(copy.waiting().at_menu()) << "answer " << i;
            copy.give(played.answers[i], &out);
            play_to_menu(copy, &out);
            if (i + 1 < played.menus.size()) {
                ASSERT_TRUE(copy == played.menus[i + 1].game) << "after answer " << i;
            }
        }
        EXPECT_EQ(out.str(), played.transcript.substr(played.menus[at].written));
        EXPECT_TRUE(copy == *played.end);
        EXPECT_EQ(copy.key(), played.end->key());
    }
}

class GoldenValue : public testing::TestWithParam<std::string> {
  protected:
    std::string answers() const { return golden_file(GetParam() + ".answers"); }
    std::string transcript() const { return golden_file(GetParam() + ".transcript"); }
};

TEST_P(GoldenValue, ACopyAtAnyMenuPlaysOnAsTheOriginal) {
    const Played played = play_keeping_every_menu(deal_game(), answers());
    ASSERT_EQ(played.transcript, transcript());
    expect_every_copy_plays_on_alike(played);
}

// The golden games never meet Morvek, whose game draws a random number as it
// is played: dungeons whose rooms hold him, played on random answers, do.
TEST(GameValue, ACopyAtAnyMenuDrawsTheRandomNumbersTheOriginalDraws) {
    std::mt19937 generator(14);
    std::uint32_t games_of_morvek_played = 0;
    for (unsigned seed = 1; games_of_morvek_played < 12 && seed < 1000; ++seed) {
        GameEngine game = deal_game(seed);
        const Rooms& rooms = game.state().rooms;
        if (std::none_of(rooms.begin(), rooms.end(),
                         [](const Room& room) { return room.encounter.value == JOKER; })) {
            continue;
        }
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Played played =
            play_keeping_every_menu(game, random_answers(generator, 300, kMostlyFirst));
        games_of_morvek_played += played.end->random().drawn() - game.random().drawn();
        expect_every_copy_plays_on_alike(played);
    }
    EXPECT_GE(games_of_morvek_played, 12u)
        << "Morvek's game must be played for this to prove anything";
}

// Numbers given to a game (as the tests give them) are a value too: a copy
// taken where Morvek's game is offered draws the number the original draws,
// however often the original has drawn since.
TEST(GameValue, ACopyDrawsTheNumbersGivenWhereTheOriginalStands) {
    const std::vector<int> numbers{1, 2, 4};  // a loss, then wins
    GameState state;
    state.rooms = {Room{card('C', 14), card('H', 5), false}};
    state.hand_deck = {card('S', 2)};
    GameEngine game(state, RandomSource::given(numbers), &ROOM_LOOP);
    play_to_menu(game, nullptr);
    ASSERT_EQ(game.waiting().menu, MenuKind::Morvek);
    const GameEngine copy = game;
    std::string first;
    game.give(Answer::typed(1), &first);
    GameEngine later = copy;
    std::string second;
    later.give(Answer::typed(1), &second);
    EXPECT_EQ(second, first);
    EXPECT_NE(first.find("You lose and take 5 points of damage!"), std::string::npos) << first;
    EXPECT_EQ(later.random().drawn(), 1u);
    EXPECT_TRUE(later == game);
}

// Test names such as full_game.
INSTANTIATE_TEST_SUITE_P(Games, GoldenValue, testing::ValuesIn(golden_games()),
                         [](const testing::TestParamInfo<std::string>& game) {
                             return game.param;
                         });

// Games met at every menu of many random answer scripts on the fixed dungeon,
// grouped by key: in a group, the games are equal and, given the same
// answers from there on, write the same bytes and end equal. From one menu to
// the next of a script, the key changes exactly when the game does.
TEST(GameValue, GamesWithEqualKeysAreEqualAndPlayAlike) {
    struct Met {
        GameEngine game;
        std::size_t script;
    };
    std::map<std::string, std::vector<Met>> by_key;
    std::mt19937 generator(2026);
    constexpr std::size_t kScripts = 300;
    for (std::size_t script = 0; script < kScripts; ++script) {
        const Played played = play_keeping_every_menu(deal_game(), random_answers(generator, 60));
        for (std::size_t i = 0; i < played.menus.size(); ++i) {
            const GameEngine& game = played.menus[i].game;
            if (i > 0) {
                const GameEngine& before = played.menus[i - 1].game;
                ASSERT_EQ(game.key() == before.key(), game == before)
                    << "script " << script << ", menu " << i;
            }
            std::vector<Met>& met = by_key[game.key()];
            if (met.size() < 3) {
                met.push_back({game, script});
            }
        }
    }
    std::size_t met_from_other_scripts = 0;
    std::size_t groups_played = 0;
    for (const auto& [key, met] : by_key) {
        if (met.size() < 2) {
            continue;
        }
        met_from_other_scripts += met.front().script != met.back().script ? 1 : 0;
        for (const Met& other : met) {
            ASSERT_TRUE(other.game == met.front().game);
        }
        if (groups_played++ % 4 != 0) {
            continue;  // every fourth group is played on, which is plenty
        }
        const std::string more = random_answers(generator, 40);
        std::optional<Played> first;
        for (const Met& other : met) {
            Played on = play_keeping_every_menu(other.game, more);
            if (!first) {
                first = std::move(on);
                continue;
            }
            EXPECT_EQ(on.transcript, first->transcript);
            EXPECT_TRUE(*on.end == *first->end);
        }
    }
    EXPECT_GT(met_from_other_scripts, 100u) << "games met by different scripts, alike";
}

// --- Every part of a game is in its key ----------------------------------

constexpr RoomCards kRoom{40, 24};  // the queen of C guarding the 8 of H, as places

RoomCards with_encounter(std::uint8_t place) {
    return {place, kRoom.treasure};
}
RoomCards with_treasure(std::uint8_t place) {
    return {kRoom.encounter, place};
}

PutUp put_up(std::initializer_list<std::size_t> places) {
    PutUp put;
    for (const std::size_t place : places) {
        put.flip(place);
    }
    return put;
}

// A game of the fixed dungeon with the given steps under way, the room loop's
// first, over the first room's.
GameEngine under_way(std::initializer_list<Step> steps) {
    GameEngine game = deal_game();
    game.push_step(step::WalkRoom{3, 54, step::WalkRoom::Phase::Leave});
    for (const Step& s : steps) {
        game.push_step(s);
    }
    return game;
}

using Phase = step::WalkRoom::Phase;
using TreasurePhase = step::Treasure::Phase;

struct FieldCase {
    const char* field;
    GameEngine game;
    GameEngine changed;  // the same game, but for that field
};

std::vector<FieldCase> field_cases() {
    const auto one_step = [](const Step& a, const Step& b) -> std::pair<GameEngine, GameEngine> {
        return {under_way({a}), under_way({b})};
    };
    std::vector<FieldCase> cases;
    const auto add = [&](const char* field, std::pair<GameEngine, GameEngine> games) {
        cases.push_back({field, std::move(games.first), std::move(games.second)});
    };
    // The room loop's step.
    const auto walk = [](const step::WalkRoom& w) {
        GameEngine game = deal_game();
        game.push_step(w);
        return game;
    };
    add("WalkRoom::index", {walk({3, 54, Phase::Leave}), walk({4, 54, Phase::Leave})});
    add("WalkRoom::cards_before", {walk({3, 54, Phase::Leave}), walk({3, 53, Phase::Leave})});
    add("WalkRoom::phase", {walk({3, 54, Phase::Enter}), walk({3, 54, Phase::Leave})});
    add("WalkRoom::phase, left", {walk({3, 54, Phase::Leave}), walk({3, 54, Phase::Left})});
    // The handlers' steps, over it.
    add("MeetAdventurer::room.encounter",
        one_step(step::MeetAdventurer{kRoom, false},
                 step::MeetAdventurer{with_encounter(39), false}));
    add("MeetAdventurer::room.treasure", one_step(step::MeetAdventurer{kRoom, false},
                                                  step::MeetAdventurer{with_treasure(25), false}));
    add("MeetAdventurer::answered",
        one_step(step::MeetAdventurer{kRoom, false}, step::MeetAdventurer{kRoom, true}));
    add("MeetPriestess::room.encounter", one_step(step::MeetPriestess{kRoom, false},
                                                  step::MeetPriestess{with_encounter(41), false}));
    add("MeetPriestess::room.treasure",
        one_step(step::MeetPriestess{kRoom, false}, step::MeetPriestess{with_treasure(23), false}));
    add("MeetPriestess::answered",
        one_step(step::MeetPriestess{kRoom, false}, step::MeetPriestess{kRoom, true}));
    add("Fight::room.encounter",
        one_step(step::Fight{kRoom, false}, step::Fight{with_encounter(0), false}));
    add("Fight::room.treasure",
        one_step(step::Fight{kRoom, false}, step::Fight{with_treasure(53), false}));
    add("Fight::won", one_step(step::Fight{kRoom, false}, step::Fight{kRoom, true}));
    add("UseItem, there or not", {under_way({step::Fight{kRoom, false}}),
                                  under_way({step::Fight{kRoom, false}, step::UseItem{}})});
    add("Treasure::room.encounter",
        one_step(step::Treasure{kRoom, TreasurePhase::Find},
                 step::Treasure{with_encounter(52), TreasurePhase::Find}));
    add("Treasure::room.treasure",
        one_step(step::Treasure{kRoom, TreasurePhase::Find},
                 step::Treasure{with_treasure(45), TreasurePhase::Find}));
    add("Treasure::phase, genie", one_step(step::Treasure{kRoom, TreasurePhase::Find},
                                           step::Treasure{kRoom, TreasurePhase::Genie}));
    add("Treasure::phase, Morvek", one_step(step::Treasure{kRoom, TreasurePhase::Genie},
                                            step::Treasure{kRoom, TreasurePhase::Morvek}));
    add("Luck::given", one_step(step::Luck{1, 20, false}, step::Luck{2, 20, false}));
    add("Luck::untouched", one_step(step::Luck{1, 20, false}, step::Luck{1, 19, false}));
    add("Luck::giving", one_step(step::Luck{1, 20, false}, step::Luck{1, 20, true}));
    add("Morvek::room.encounter", one_step(step::Morvek{kRoom, false, false},
                                           step::Morvek{with_encounter(53), false, false}));
    add("Morvek::room.treasure",
        one_step(step::Morvek{kRoom, false, false}, step::Morvek{with_treasure(52), false, false}));
    add("Morvek::prize_given",
        one_step(step::Morvek{kRoom, false, false}, step::Morvek{kRoom, true, false}));
    add("Morvek::treasure_settled",
        one_step(step::Morvek{kRoom, true, false}, step::Morvek{kRoom, true, true}));
    add("Trade::offered", one_step(step::Trade{24, false, {}}, step::Trade{25, false, {}}));
    add("Trade::selling", one_step(step::Trade{24, false, {}}, step::Trade{24, true, {}}));
    add("Trade::put_up, the first place",
        one_step(step::Trade{24, true, {}}, step::Trade{24, true, put_up({0})}));
    add("Trade::put_up, a place far along",
        one_step(step::Trade{24, true, put_up({0})}, step::Trade{24, true, put_up({0, 40})}));
    add("Trade::put_up, the last place",
        one_step(step::Trade{24, true, put_up({3})}, step::Trade{24, true, put_up({3, 63})}));
    // The same bytes held by another kind of step.
    add("the kind: Fight or Treasure",
        one_step(step::Fight{kRoom, false}, step::Treasure{kRoom, TreasurePhase::Find}));
    add("the kind: MeetAdventurer or MeetPriestess",
        one_step(step::MeetAdventurer{kRoom, false}, step::MeetPriestess{kRoom, false}));
    add("the kind: Fight or MeetAdventurer",
        one_step(step::Fight{kRoom, true}, step::MeetAdventurer{kRoom, true}));
    add("the order of the steps",
        {under_way({step::Fight{kRoom, false}, step::Luck{0, 0, false}}),
         under_way({step::Luck{0, 0, false}, step::Fight{kRoom, false}})});
    // The rest of the game, beside its state and steps.
    {
        const GameEngine game = deal_game();
        add("the random numbers drawn",
            {game, GameEngine(game.state(), RandomSource::seeded(DUNGEON_SEED, 54), &ROOM_LOOP)});
        add("the seed", {game, GameEngine(game.state(), RandomSource::seeded(11, 53), &ROOM_LOOP)});
    }
    {
        // The menu a game waits at before it waits at any is the fight's.
        GameEngine game = under_way({step::Fight{kRoom, false}});
        GameEngine changed = game;
        changed.give_choice(MenuKind::Fight);
        add("waiting at a menu", {std::move(game), std::move(changed)});
    }
    {
        GameEngine game = under_way({step::Trade{24, true, {}}});
        GameEngine changed = game;
        game.give_choice(MenuKind::UseItem);
        changed.give_choice(MenuKind::Sell);
        add("the menu waited at", {std::move(game), std::move(changed)});
    }
    {
        GameEngine game = deal_game();
        GameEngine changed = game;
        changed.end_run(RunEnd::LastRoom);
        add("paused, or over", {std::move(game), std::move(changed)});
    }
    {
        GameEngine game = deal_game();
        GameEngine changed = game;
        game.end_run(RunEnd::LastRoom);
        changed.end_run(RunEnd::Death);
        add("why it is over", {std::move(game), std::move(changed)});
    }
    return cases;
}

TEST(GameKey, EveryFieldOfEveryStepAndOfTheGameChangesIt) {
    for (const FieldCase& c : field_cases()) {
        SCOPED_TRACE(c.field);
        EXPECT_FALSE(c.game == c.changed);
        EXPECT_TRUE(c.game.key() != c.changed.key());  // (keys are long bytes, not to print)
    }
}

// The engine makes a game again from its key alone, given the rules it plays
// by; bytes that are no game's key make none.
TEST(GameKey, MakesTheGameAgainAndNothingFromBytesThatAreNoKey) {
    for (const FieldCase& c : field_cases()) {
        SCOPED_TRACE(c.field);
        for (const GameEngine* game : {&c.game, &c.changed}) {
            const std::optional<GameEngine> made = GameEngine::from_key(game->key(), &ROOM_LOOP);
            ASSERT_TRUE(made.has_value());
            EXPECT_TRUE(*made == *game);
        }
    }
    const GameEngine trading = under_way({step::Trade{24, true, put_up({0})}});
    const std::string key = trading.key();
    // The trade's kind follows the state and the room loop's step (its kind
    // and three bytes).
    std::string state_bytes;
    append_state_key(state_bytes, trading.state());
    const std::size_t steps_at = state_bytes.size() + 1 + sizeof(step::WalkRoom);
    ASSERT_EQ(key[steps_at], '\x08');
    struct Bad {
        const char* name;
        std::string bytes;
    };
    const Bad bad[] = {
        {"nothing", ""},
        {"a byte short", key.substr(0, key.size() - 1)},
        {"a byte more", key + '\0'},
        {"a step of no kind", key.substr(0, steps_at) + '\x20' + key.substr(steps_at + 1)},
        {"a card that is none", key.substr(0, steps_at + 1) + '\x40' + key.substr(steps_at + 2)},
        {"a flag that is neither", key.substr(0, steps_at + 2) + '\x07' + key.substr(steps_at + 3)},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(GameEngine::from_key(b.bytes, &ROOM_LOOP).has_value());
    }
    // A game drawing numbers given in a list cannot be made again from its key.
    const std::vector<int> numbers{1};
    EXPECT_FALSE(GameEngine::from_key(
                     GameEngine({}, RandomSource::given(numbers), &ROOM_LOOP).key(), &ROOM_LOOP)
                     .has_value());
}

TEST(GameKey, AppendsAfterWhatTheKeyAlreadySays) {
    const GameEngine game = under_way({step::Fight{kRoom, false}});
    std::string key = "outlook:";
    game.append_key(key);
    EXPECT_EQ(key, "outlook:" + game.key());
}

// --- The steps of a waiting game ------------------------------------------

// What each handler under way holds, while the game waits at a menu: the
// steps nest as the handlers call each other, the room loop's first.
TEST(GameSteps, NestAsTheHandlersDoWhileAGameWaits) {
    const auto room_cards = [](const Room& room) { return RoomCards::of(room); };
    const Room monster{card('S', 6), card('H', 8), false};
    const Room adventurer{card('H', 11), card('H', 2), false};
    const Room priestess{card('D', 12), card('H', 8), false};
    const Room luck{card('H', 1), card('D', 13), false};
    const Room joker{card('C', 14), card('C', 14), false};
    const auto walk = [](std::uint8_t cards) {
        return step::WalkRoom{0, cards, step::WalkRoom::Phase::Leave};
    };
    struct Case {
        const char* name;
        Room room;
        Cards inventory;
        Cards hand_deck;
        std::vector<int> answers;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a fight",
         monster,
         {},
         hand({{'S', 2}}),
         {},
         {walk(3), step::Fight{room_cards(monster), false}}},
        {"an item to use in a fight",
         monster,
         hand({{'H', 5}}),
         hand({{'S', 2}}),
         {2},
         {walk(4), step::Fight{room_cards(monster), false}, step::UseItem{}}},
        {"an adventurer",
         adventurer,
         hand({{'H', 5}}),
         {},
         {},
         {walk(3), step::MeetAdventurer{room_cards(adventurer), false}}},
        {"the adventurer's trade",
         adventurer,
         hand({{'H', 5}}),
         {},
         {2},
         {walk(3), step::MeetAdventurer{room_cards(adventurer), true},
          step::Trade{master_position(card('H', 2)), false, {}}}},
        {"a card put up for it",
         adventurer,
         hand({{'H', 5}}),
         {},
         {2, 1, 1},
         {walk(3), step::MeetAdventurer{room_cards(adventurer), true},
          step::Trade{master_position(card('H', 2)), true, put_up({0})}}},
        {"a priestess",
         priestess,
         {},
         {},
         {},
         {walk(2), step::MeetPriestess{room_cards(priestess), false}}},
        {"Morvek drawn by the Genie of Luck",
         luck,
         {},
         hand({{'S', 2}, {'C', 14}}),
         {},
         {walk(4), step::Treasure{room_cards(luck), step::Treasure::Phase::Genie},
          step::Luck{0, 1, true}, step::Treasure{room_cards(joker), step::Treasure::Phase::Morvek},
          step::Morvek{room_cards(joker), false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state;
        state.rooms = {c.room};
        state.inventory = c.inventory;
        state.hand_deck = c.hand_deck;
        GameEngine game(state, RandomSource::seeded(DUNGEON_SEED), &ROOM_LOOP);
        game.go_on(nullptr);
        for (const int answer : c.answers) {
            game.give(Answer::typed(answer), nullptr);
        }
        ASSERT_TRUE(game.waiting().at_menu());
        Steps expected;
        for (const Step& s : c.steps) {
            expected.push(s);
        }
        EXPECT_TRUE(game.steps() == expected);
        EXPECT_EQ(game.room(), 0u);
    }
}

// A step pushed past the nesting bound is a fault of the handlers: the
// process stops at once rather than play on without it.
TEST(GameStepsDeathTest, APushPastTheBoundStopsTheProcess) {
#ifndef MORVEK_UNDER_EMULATOR
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // an emulator cannot start it again
#endif
    Steps steps;
    for (std::size_t i = 0; i < Steps::kCapacity; ++i) {
        steps.push(step::UseItem{});
    }
    EXPECT_EQ(steps.size(), Steps::kCapacity);
    EXPECT_DEATH(steps.push(step::UseItem{}), "");
}

// --- The program's game --------------------------------------------------

// The program deals the fixed dungeon with the C library's generator where
// that is the GNU one, and plays on with it; a game dealt with the same seed
// and its own generator writes the same bytes and ends the same way.
TEST_P(GoldenValue, TheProgramsGameWritesWhatADealtGameWrites) {
    std::istringstream program_in(answers());
    TerminalAnswers program_answers(program_in);
    std::ostringstream program_out;
    DrawnGame program = deal_program_game();
    const RunEnd program_ended = play_game(program, program_answers, &program_out);

    std::istringstream dealt_in(answers());
    TerminalAnswers dealt_answers(dealt_in);
    std::ostringstream dealt_out;
    GameEngine dealt = deal_game(DUNGEON_SEED);
    const RunEnd dealt_ended = play_game(dealt, dealt_answers, &dealt_out);

    EXPECT_EQ(program_out.str(), dealt_out.str());
    EXPECT_EQ(program_out.str(), transcript());
    EXPECT_EQ(program_ended, dealt_ended);
    EXPECT_TRUE(program.state() == dealt.state());
    EXPECT_EQ(program.drawn(), dealt.random().drawn());
}

// The program's game draws from the C library's generator, which the whole
// process shares: it cannot be copied. Every game that can be is a value.
static_assert(!std::is_copy_constructible_v<DrawnGame> && !std::is_copy_assignable_v<DrawnGame>);
static_assert(std::is_copy_constructible_v<GameEngine>);

// A dealt game waits before its banner, and going on from there writes the
// banner and plays to its first menu. Going on at a menu or at the end, and
// an answer given where no menu waits, write nothing and change nothing.
TEST(GameValue, GoesOnOnlyFromAPauseAndTakesAnswersOnlyAtAMenu) {
    GameEngine game = deal_game(DUNGEON_SEED);
    std::ostringstream out;
    const GameEngine dealt = game;
    game.give(Answer::typed(1), &out);
    EXPECT_TRUE(game == dealt);
    game.go_on(&out);
    const std::string first = out.str();
    ASSERT_TRUE(game.waiting().at_menu());
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over ? "over" : "at a menu");
        if (over) {
            game.give(Answer{}, &out);  // the end of the input
            ASSERT_TRUE(game.waiting().over());
            const GameEngine before = game;
            game.give(Answer::typed(1), &out);
            EXPECT_TRUE(game == before);
        }
        const GameEngine before = game;
        const std::string written = out.str();
        game.go_on(&out);
        EXPECT_EQ(out.str(), written);
        EXPECT_TRUE(game == before);
    }
    // Going on from before the banner wrote it, and the game up to its first menu.
    const std::string banner = std::string(fixed_lines::kBannerRule) + '\n' +
                               std::string(fixed_lines::kBannerTitle) + '\n';
    EXPECT_TRUE(first.starts_with(banner)) << first;
    EXPECT_TRUE(first.ends_with("1 Fight\n2 Use Item\n")) << first;
}

}  // namespace
