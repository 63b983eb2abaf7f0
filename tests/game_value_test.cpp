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
#include "engine/terminal_answers.hpp"
#include "game/game.hpp"
#include "support/files.hpp"
#include "support/scripted_engine.hpp"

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
    if (!game.waits_at_menu()) {
        game.begin(&out);
    }
    while (game.waits_at_menu()) {
        played.menus.push_back({game, static_cast<std::size_t>(out.tellp())});
        played.answers.push_back(typed.next());
        game.give(played.answers.back(), &out);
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
            ASSERT_TRUE(copy.waits_at_menu()) << "answer " << i;
            copy.give(played.answers[i], &out);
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
        const Rooms& rooms = game.state.rooms;
        if (std::none_of(rooms.begin(), rooms.end(),
                         [](const Room& room) { return room.encounter.value == JOKER; })) {
            continue;
        }
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Played played =
            play_keeping_every_menu(game, random_answers(generator, 300, kMostlyFirst));
        games_of_morvek_played += played.end->state.draws - game.state.draws;
        expect_every_copy_plays_on_alike(played);
    }
    EXPECT_GE(games_of_morvek_played, 12u)
        << "Morvek's game must be played for this to prove anything";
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
        GameEngine game = deal_game();
        game.deck.push_back(card('H', 5));
        GameEngine changed = game;
        changed.deck.push_back(card('H', 6));
        add("the deck", {std::move(game), std::move(changed)});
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
        changed.pause_between_rooms();
        add("pausing between rooms", {std::move(game), std::move(changed)});
    }
    {
        // A room loop that only leaves its room, to stop there with nothing under way.
        static const RoomLoop kLeaving{
            nullptr, [](GameEngine& e, step::WalkRoom&) { e.pop_step(); }, nullptr, nullptr};
        GameEngine game(RandomSource::seeded(DUNGEON_SEED), &kLeaving);
        game.pause_between_rooms();
        game.push_step(step::WalkRoom{0, 0, Phase::Leave});
        game.run(nullptr);
        GameEngine changed = game;
        changed.run(nullptr);
        add("between rooms", {std::move(changed), std::move(game)});
    }
    {
        GameEngine game = deal_game();
        GameEngine changed = game;
        changed.end_run(RunEnd::LastRoom);
        add("over", {std::move(game), std::move(changed)});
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
        GameEngine game(RandomSource::seeded(DUNGEON_SEED), &ROOM_LOOP);
        game.state.rooms = {c.room};
        game.state.inventory = c.inventory;
        game.state.hand_deck = c.hand_deck;
        game.begin(nullptr);
        for (const int answer : c.answers) {
            game.give(Answer::typed(answer), nullptr);
        }
        ASSERT_TRUE(game.waits_at_menu());
        Steps expected;
        for (const Step& s : c.steps) {
            expected.push(s);
        }
        EXPECT_TRUE(game.steps() == expected);
        EXPECT_EQ(game.room(), 0u);
    }
}

// --- The program's game --------------------------------------------------

// The program deals the fixed dungeon with the C library's generator where
// that is the GNU one, and plays on with it; a game dealt with the same seed
// and its own generator writes the same bytes and ends the same way.
TEST_P(GoldenValue, TheProgramsGameWritesWhatADealtGameWrites) {
    std::istringstream program_in(answers());
    TerminalAnswers program_answers(program_in);
    std::ostringstream program_out;
    GameEngine program = deal_program_game();
    const RunEnd program_ended = play_game(program, program_answers, &program_out);

    std::istringstream dealt_in(answers());
    TerminalAnswers dealt_answers(dealt_in);
    std::ostringstream dealt_out;
    GameEngine dealt = deal_game(DUNGEON_SEED);
    const RunEnd dealt_ended = play_game(dealt, dealt_answers, &dealt_out);

    EXPECT_EQ(program_out.str(), dealt_out.str());
    EXPECT_EQ(program_out.str(), transcript());
    EXPECT_EQ(program_ended, dealt_ended);
    EXPECT_TRUE(program.state == dealt.state);
    EXPECT_EQ(program.key(), dealt.key());
}

// A game begins once: begun again, under way or over, it writes nothing and
// stays as it was.
TEST(GameValue, BeginsOnce) {
    GameEngine game = deal_game(DUNGEON_SEED);
    std::ostringstream out;
    game.begin(&out);
    const std::string first = out.str();
    ASSERT_TRUE(game.waits_at_menu());
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over ? "over" : "under way");
        if (over) {
            game.give(Answer{}, &out);  // the end of the input
            ASSERT_TRUE(game.over());
        }
        const GameEngine before = game;
        const std::string written = out.str();
        game.begin(&out);
        EXPECT_EQ(out.str(), written);
        EXPECT_TRUE(game == before);
    }
    // The first begin wrote the banner, and the game up to its first menu.
    const std::string banner = std::string(fixed_lines::kBannerRule) + '\n' +
                               std::string(fixed_lines::kBannerTitle) + '\n';
    EXPECT_TRUE(first.starts_with(banner)) << first;
}

}  // namespace
