// The game for the page, natively (the suite runs it under the sanitizers
// too): the golden games replayed, stopped after every line of their answers,
// what a line that is no number does, and the game the page keeps between
// lines, given lines and taking them back.
#include "web/page_game.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <sstream>
#include <string_view>

#include "engine/lines.hpp"
#include "game/game.hpp"
#include "support/files.hpp"
#include "support/played_game.hpp"
#include "support/terminal_answers.hpp"

namespace {

const std::string kGoodbye = std::string(fixed_lines::kGoodbye) + '\n';

std::vector<std::string> answer_lines(const std::string& answers) {
    std::vector<std::string> lines;
    std::istringstream in(answers);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += lines[i] + '\n';
    }
    return text;
}

std::string menu_lines(const WaitingMenu& menu) {
    std::string text = menu.header + ' ' + menu.question + "\n\n";
    for (std::size_t i = 0; i < menu.options.size(); ++i) {
        text += std::to_string(i + 1) + ' ' + menu.options[i] + '\n';
    }
    return text;
}

// A line is read where a menu ends: after a whole line "k Option".
bool ends_with_option(const std::string& piece) {
    if (!piece.ends_with('\n')) {
        return false;
    }
    const std::size_t start = piece.rfind('\n', piece.size() - 2) + 1;
    const std::size_t digits = piece.find_first_not_of("0123456789", start);
    return digits > start && piece[digits] == ' ';
}

// The rooms as dealt, for what the replay must not tell of a room not entered.
std::vector<Room> dealt_rooms() {
    const Rooms rooms = deal_game(DUNGEON_SEED).state().rooms;
    return {rooms.begin(), rooms.end()};
}

std::string face_of(const Card& card) {
    const std::string face = card.get_card();  // "(H8)"
    return face.substr(1, face.size() - 2);
}

std::size_t occurrences(const std::string& text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// The counts of the transcript's last status line, "D: 22 I: 1 H: 31".
CardCounts last_status_line(const std::string& text) {
    const std::size_t at = text.rfind("\nD: ");
    CardCounts counts;
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) {
        EXPECT_EQ(std::sscanf(text.c_str() + at, "\nD: %zu I: %zu H: %zu\n", &counts.dungeon,
                              &counts.inventory, &counts.hand),
                  3);
    }
    return counts;
}

// "Your health is at 12 of 15", the last such line.
std::string last_health_line(const std::string& text) {
    const std::size_t at = text.rfind("Your health is at ");
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

// The last "You are holding:" list, as names and values.
std::vector<std::string> last_holdings(const std::string& text) {
    std::vector<std::string> held;
    std::istringstream lines(text.substr(text.rfind("You are holding:\n") + 17));
    for (std::string line; std::getline(lines, line) && line.starts_with("  ");) {
        if (line != "  Nothing") {
            held.push_back(line.substr(2));
        }
    }
    return held;
}

class GoldenReplay : public testing::TestWithParam<std::string> {
  protected:
    std::string answers() const { return golden_file(GetParam() + ".answers"); }
    std::string transcript() const { return golden_file(GetParam() + ".transcript"); }
};

// The program's transcript, less the goodbye it writes where its input ends:
// the replay waits at the menu there instead.
TEST_P(GoldenReplay, GivesTheProgramsTranscriptAndWaitsWhereTheAnswersEnd) {
    std::string expected = transcript();
    // The program said goodbye where its input ended; the replay stops there.
    const RunEnd program_ended = play_in_process(answers()).ended;
    const bool waits = program_ended == RunEnd::EndOfInput;
    ASSERT_EQ(expected.ends_with(kGoodbye), waits);
    if (waits) {
        expected.resize(expected.size() - kGoodbye.size());
    }
    const Replay replay = replay_answers(answers());
    EXPECT_EQ(transcript_of(replay), expected);
    EXPECT_EQ(replay.ended, waits ? std::nullopt : std::optional(program_ended));
    EXPECT_EQ(replay.over(), !waits);
    if (waits) {
        EXPECT_TRUE(expected.ends_with(menu_lines(replay.menu)));
    }
}

TEST_P(GoldenReplay, StopsAtAMenuAfterEveryLineOfAnswers) {
    const std::vector<std::string> lines = answer_lines(answers());
    const std::string whole = transcript();
    std::string before;
    std::vector<std::string> pieces_before;
    for (std::size_t count = 0; count <= lines.size(); ++count) {
        const Replay replay = replay_answers(joined(lines, count));
        const std::string text = transcript_of(replay);
        ASSERT_TRUE(whole.starts_with(text)) << count << " lines";
        ASSERT_TRUE(text.starts_with(before)) << count << " lines";
        // A line more changes no piece but the last: the page keeps the others.
        ASSERT_GE(replay.pieces.size(), pieces_before.size()) << count << " lines";
        for (std::size_t i = 0; i + 1 < pieces_before.size(); ++i) {
            ASSERT_EQ(replay.pieces[i], pieces_before[i]) << count << " lines, piece " << i;
        }
        pieces_before = replay.pieces;
        if (!replay.over()) {
            ASSERT_FALSE(replay.menu.options.empty()) << count << " lines";
            EXPECT_TRUE(text.ends_with(menu_lines(replay.menu))) << count << " lines";
            EXPECT_EQ(replay.pieces.size(), count + 1) << "a piece for each line read";
            for (std::size_t i = 0; i + 1 < replay.pieces.size(); ++i) {
                EXPECT_TRUE(ends_with_option(replay.pieces[i])) << "line " << i + 1;
            }
        }
        before = text;
    }
}

// After every line of answers: the counts of the last status line, the
// menu's health and bonus, the rooms entered, with the one being played, and
// of the rooms not entered no card at all, in the state or anywhere in the
// JSON the page is given.
TEST_P(GoldenReplay, GlanceShowsWhatTheTranscriptShowsAndNothingOfRoomsNotEntered) {
    const std::vector<Room> rooms = dealt_rooms();
    const std::vector<std::string> lines = answer_lines(answers());
    for (std::size_t count = 0; count <= lines.size(); ++count) {
        SCOPED_TRACE(std::to_string(count) + " lines");
        const Replay replay = replay_answers(joined(lines, count));
        const Glance& glance = replay.glance;
        const std::string text = transcript_of(replay);
        const std::string json = to_json(replay);
        const std::size_t entered = occurrences(text, "You enter the room and see ");
        EXPECT_EQ(glance.counts, last_status_line(text));
        ASSERT_EQ(glance.rooms.size(), rooms.size());
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            const Card& encounter = rooms[i].encounter;
            if (i < entered) {
                ASSERT_TRUE(glance.rooms[i].has_value()) << "room " << i + 1;
                EXPECT_EQ(*glance.rooms[i],
                          (ShownCard{face_of(encounter), encounter.suit, encounter.value,
                                     std::string(encounter.encounter_name)}));
                continue;
            }
            EXPECT_FALSE(glance.rooms[i].has_value()) << "room " << i + 1;
            for (const Card& card : {rooms[i].encounter, rooms[i].treasure}) {
                EXPECT_EQ(json.find('"' + face_of(card) + '"'), std::string::npos)
                    << "room " << i + 1 << " not entered gives away " << face_of(card);
            }
        }
        if (!replay.over()) {
            EXPECT_EQ(menu_header(glance.health, glance.damage_bonus), replay.menu.header);
            EXPECT_EQ(glance.current_room, entered - 1);
        } else {
            EXPECT_EQ(glance.current_room, std::nullopt);
        }
        if (replay.ended == RunEnd::Death) {
            EXPECT_LE(glance.health, 0);
        }
        if (replay.ended == RunEnd::LastRoom) {
            EXPECT_EQ(last_health_line(text), "Your health is at " + std::to_string(glance.health) +
                                                  " of " + std::to_string(glance.max_health));
            std::vector<std::string> held;
            for (const ShownCard& card : glance.inventory) {
                held.push_back(card.name + " (" + std::to_string(card.value) + ")");
            }
            EXPECT_EQ(held, last_holdings(text));
        }
    }
}

// A golden game's answers a word a line, each followed by an empty line and
// a 0 (the menu shown again): the same game, read over three times as many
// lines, so that it passes the games the page keeps every 16 lines.
std::vector<std::string> lines_word_by_word(const std::string& answers) {
    std::vector<std::string> lines;
    std::istringstream words(answers);
    for (std::string word; words >> word;) {
        lines.insert(lines.end(), {word, "", "0"});
    }
    return lines;
}

// The page's game given `count` lines, one at a time, and the pieces it wrote.
struct Kept {
    PageGame page;
    std::vector<std::string> pieces;
};

Kept kept_after(const std::vector<std::string>& lines, std::size_t count) {
    std::vector<std::string> pieces(1);
    PageGame page(DUNGEON_SEED, &pieces[0]);
    for (std::size_t i = 0; i < count; ++i) {
        std::string piece;
        if (!page.give_line(lines[i], &piece)) {
            break;
        }
        pieces.push_back(piece);
    }
    return {std::move(page), std::move(pieces)};
}

// The game kept by the page, however it got there, is the game of the same
// lines given from the start: equal, with the same JSON as their replay,
// whole and from its last piece (as the page asks after every line).
void expect_as_replayed(const PageGame& page, const std::vector<std::string>& pieces,
                        const std::vector<std::string>& lines, std::size_t count) {
    SCOPED_TRACE(std::to_string(count) + " lines");
    const Kept fresh = kept_after(lines, count);
    EXPECT_TRUE(page.game() == fresh.page.game());
    EXPECT_EQ(page.lines_read(), fresh.page.lines_read());
    EXPECT_EQ(pieces, fresh.pieces);
    const Replay replay = replay_answers(joined(lines, count));
    EXPECT_EQ(to_json(page, pieces, 0), to_json(replay));
    const std::size_t last = pieces.size() - 1;
    EXPECT_EQ(to_json(page, std::span(pieces).subspan(last), last), to_json(replay, last));
}

TEST_P(GoldenReplay, TheKeptGameGivenLinesAndTakingThemBackIsTheReplayedGame) {
    const std::vector<std::string> lines = lines_word_by_word(answers());
    std::vector<std::string> pieces(1);
    PageGame page(DUNGEON_SEED, &pieces[0]);
    expect_as_replayed(page, pieces, lines, 0);
    std::size_t given = 0;
    for (; given < lines.size(); ++given) {
        std::string piece;
        if (!page.give_line(lines[given], &piece)) {
            break;  // over
        }
        pieces.push_back(piece);
        expect_as_replayed(page, pieces, lines, given + 1);
    }
    // A line given once the game is over is not read.
    if (page.game().waiting().over()) {
        const GameEngine over = page.game();
        std::string piece;
        EXPECT_FALSE(page.give_line("1", &piece));
        EXPECT_EQ(piece, "");
        EXPECT_TRUE(page.game() == over);
        EXPECT_EQ(page.lines_read(), given);
    }
    // Every line taken back, the last first, across the games kept every 16
    // lines; then another way on from halfway, and back again.
    while (given > 0) {
        ASSERT_TRUE(page.take_back());
        pieces.pop_back();
        expect_as_replayed(page, pieces, lines, --given);
    }
    EXPECT_FALSE(page.take_back());
    expect_as_replayed(page, pieces, lines, 0);
}

// Lines taken back and given again, in turns that end on every side of a
// kept game: the kept game is the replayed one all along.
TEST(PageGame, TakingBackAndGivingAgainAroundTheKeptGames) {
    std::vector<std::string> lines = lines_word_by_word(golden_file("full_game.answers"));
    ASSERT_GT(lines.size(), 48u);
    std::vector<std::string> pieces(1);
    PageGame page(DUNGEON_SEED, &pieces[0]);
    std::size_t given = 0;
    const auto give = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i, ++given) {
            std::string piece;
            ASSERT_TRUE(page.give_line(lines[given], &piece));
            pieces.push_back(piece);
        }
    };
    const auto take_back = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i, --given) {
            ASSERT_TRUE(page.take_back());
            pieces.pop_back();
        }
    };
    // Through 17, 15, 33, 31, 32, 31, 33, 16, 17, 48, 16, 0, 40 and 39 lines.
    const struct {
        std::size_t give;
        std::size_t take_back;
    } turns[] = {{17, 2}, {18, 2}, {1, 1}, {2, 17}, {1, 0}, {31, 32}, {0, 16}, {40, 1}};
    for (const auto& turn : turns) {
        give(turn.give);
        expect_as_replayed(page, pieces, lines, given);
        take_back(turn.take_back);
        expect_as_replayed(page, pieces, lines, given);
    }
    // Another line in place of one taken back: the game goes another way.
    take_back(1);
    lines[given] = "9";
    give(1);
    expect_as_replayed(page, pieces, lines, given);
}

// Test names such as full_game.
INSTANTIATE_TEST_SUITE_P(Games, GoldenReplay, testing::ValuesIn(golden_games()),
                         [](const testing::TestParamInfo<std::string>& game) {
                             return game.param;
                         });

// Any dungeon the page deals plays as the game dealt from the same seed: the
// same bytes, and the seed said in its JSON.
TEST(Replay, ADungeonDealtFromAnotherSeedPlaysAsTheGameDealsIt) {
    const std::string answers = "1\n2 1\n1\n1 1 2\n2\n1\n1\n1\n2\n1 1\n1\n2\n1\n1\n";
    for (const unsigned seed : {13U, 122U, 98U, 4294967295U}) {
        SCOPED_TRACE(seed);
        std::string written;
        GameEngine dealt = deal_game(seed);
        TextAnswers typed(answers);
        play_game(dealt, typed, &written);
        const Replay replay = replay_answers(answers, seed);
        // The replay waits where the answers run out; the program says goodbye.
        EXPECT_EQ(transcript_of(replay) +
                      (replay.over() ? "" : std::string(fixed_lines::kGoodbye) + "\n"),
                  written);
        EXPECT_TRUE(to_json(replay).starts_with("{\"dungeon\":" + std::to_string(seed) + ","));
        PageGame kept(seed);
        std::vector<std::string> pieces;
        kept.give_lines(answers, pieces);
        EXPECT_EQ(kept.game().state(), dealt.state());
    }
}

TEST(Replay, LinesThatAreNoNumberAnswerAsOnTheTerminal) {
    const std::string first = transcript_of(replay_answers(""));
    const std::string menu = first.substr(first.rfind("15hp> What will you do?"));
    const std::string junk = "Please enter a number.\n";
    const struct {
        const char* answers;
        std::string transcript;
    } cases[] = {
        {"abc", first + junk + menu},
        {"abc 1\n", first + junk + menu},
        {"99999999999 1", first + junk + menu},
        {"0", first + menu},
        {"abc\n0\n", first + junk + menu + menu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(transcript_of(replay_answers(c.answers)), c.transcript) << c.answers;
    }
}

TEST(Replay, JsonCarriesPiecesStateAndMenu) {
    EXPECT_EQ(
        to_json(Replay{DUNGEON_SEED,
                       {"a\"b\\c\n", std::string("\x01", 1)},
                       {"15hp>", "Q?", {"X"}},
                       std::nullopt,
                       {}}),
        R"({"dungeon":10,"pieces":["a\"b\\c\n","\u0001"],"from":0,"over":false,"ended":null,)"
        R"("menu":{"header":"15hp>","question":"Q?","options":["X"]},)"
        R"("state":{"health":15,"max_health":15,"bonus":0,)"
        R"("counts":{"dungeon":0,"inventory":0,"hand":0},"inventory":[],"rooms":[],"room":null}})");
    const Glance glance{12,
                        16,
                        3,
                        {20, 1, 33},
                        {{"H8", HEARTS, 8, "Health Potion"}},
                        {ShownCard{"S6", SPADES, 6, "Mercenary Warrior"}, std::nullopt},
                        0};
    EXPECT_EQ(to_json(Replay{4096, {"end\n"}, {}, RunEnd::LastRoom, glance}),
              R"({"dungeon":4096,"pieces":["end\n"],"from":0,"over":true,"ended":"last room",)"
              R"("menu":null,)"
              R"("state":{"health":12,"max_health":16,"bonus":3,)"
              R"("counts":{"dungeon":20,"inventory":1,"hand":33},)"
              R"("inventory":[{"face":"H8","suit":"H","value":8,"name":"Health Potion"}],)"
              R"("rooms":[{"face":"S6","suit":"S","value":6,"name":"Mercenary Warrior"},null],)"
              R"("room":0}})");
    EXPECT_TRUE(
        to_json(Replay{DUNGEON_SEED, {"x\n"}, {}, RunEnd::Death, {}})
            .starts_with(R"({"dungeon":10,"pieces":["x\n"],"from":0,"over":true,"ended":"death",)"
                         R"("menu":null,)"));
}

// The pieces from the one asked for: a page keeps those before it. From past
// the last piece, none.
TEST(Replay, JsonSendsThePiecesFromTheOneAskedFor) {
    const Replay replay{DUNGEON_SEED, {"ab\n", "cde\n", "f\n"}, {}, RunEnd::LastRoom, {}};
    const struct {
        std::size_t from;
        const char* start;
    } cases[] = {
        {0, R"({"dungeon":10,"pieces":["ab\n","cde\n","f\n"],"from":0,"over")"},
        {1, R"({"dungeon":10,"pieces":["cde\n","f\n"],"from":1,"over")"},
        {2, R"({"dungeon":10,"pieces":["f\n"],"from":2,"over")"},
        {3, R"({"dungeon":10,"pieces":[],"from":3,"over")"},
        {1000, R"({"dungeon":10,"pieces":[],"from":3,"over")"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(to_json(replay, c.from).starts_with(c.start))
            << c.from << ": " << to_json(replay, c.from);
    }
}

}  // namespace
