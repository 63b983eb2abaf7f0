// The numbered menu, asked through a real step: a fellow adventurer's, whose
// menu and whose answer the test gives the engine (as RoomLoop lets it), so
// that every number typed comes back as the step is given it.
#include <gtest/gtest.h>

#include "support/scripted_engine.hpp"

namespace {

// UTF-8's byte-order mark, which Windows editors write at the start of a file.
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
const std::vector<std::string> kTwo{"Attack that knave!", "Propose a trade"};
const std::string kMenu =
    lines({"15hp> Attack or Barter?", "", "1 Attack that knave!", "2 Propose a trade"});
const std::string kJunk = "Please enter a number.\n";
const std::string kGoodbye = "No more input. Goodbye!\n";
const Room kAdventurer{card('H', 11), card('H', 2), false};

// What the step that asked was given: the number typed minus 1, unchecked.
std::vector<int>& choices() {
    thread_local std::vector<int> given;
    return given;
}

void record_choice(GameEngine& /*engine*/, const Room& /*room*/, int choice) {
    choices().push_back(choice);
}

// A menu as a test writes it, kept for as long as an engine asks it.
class TestMenu {
  public:
    TestMenu(std::string question, std::vector<std::string> options)
        : question_(std::move(question)),
          texts_(std::move(options)),
          options_(texts_.begin(), texts_.end()) {}

    // The room loop whose fellow adventurer asks this menu and records the answer.
    [[nodiscard]] RoomLoop rules() {
        menu_ = FixedMenu{MenuKind::AttackOrBarter, question_, options_};
        return {nullptr, walk_room, &menu_, record_choice};
    }

  private:
    std::string question_;
    std::vector<std::string> texts_;
    std::vector<std::string_view> options_;  // texts_, as the menu names them
    FixedMenu menu_{};
};

// Asks the menu once; true when the run ended instead of the answer coming back.
bool ask(ScriptedEngine& t) {
    return t.run([&] {
        t.engine.push_step(step::MeetAdventurer{RoomCards::of(kAdventurer), false});
    });
}

struct PromptCase {
    const char* name;
    std::string input;
    int damage_bonus;
    std::string prompt;
    std::vector<std::string> options;
    bool ends_run;           // the answer never comes back: the run ends
    int result;              // when it does come back
    std::string transcript;  // everything written
    std::string input_left;  // what the next menu would read
};

std::vector<PromptCase> prompt_cases() {
    const std::string bom = kByteOrderMark;
    return {
        {"one is the first option", "1\n", 0, "Attack or Barter?", kTwo, false, 0, kMenu, "\n"},
        {"two is the second option", "2", 0, "Attack or Barter?", kTwo, false, 1, kMenu, ""},
        {"zero shows the menu again", "0\n2\n", 0, "Attack or Barter?", kTwo, false, 1,
         kMenu + kMenu, "\n"},
        {"numbers beyond the list are not checked", "5", 0, "Attack or Barter?", kTwo, false, 4,
         kMenu, ""},
        {"negative numbers are not checked", "-1", 0, "Attack or Barter?", kTwo, false, -2, kMenu,
         ""},
        {"a plus sign is allowed", "  \t+2", 0, "Attack or Barter?", kTwo, false, 1, kMenu, ""},
        {"several answers on one line", "3 1\n", 0, "Attack or Barter?", kTwo, false, 2, kMenu,
         " 1\n"},
        {"the bonus shows in the header", "1", 3, "Attack or Barter?", kTwo, false, 0,
         lines({"15hp dmg+3> Attack or Barter?", "", "1 Attack that knave!", "2 Propose a trade"}),
         ""},
        {"an empty prompt writes the options alone", "1", 0, "", kTwo, false, 0,
         lines({"1 Attack that knave!", "2 Propose a trade"}), ""},
        {"empty options still read a number",
         "7",
         0,
         "Anything?",
         {},
         false,
         6,
         lines({"15hp> Anything?", ""}),
         ""},
        {"a word is not a number; the rest of its line goes", "abc 3\n2 4\n", 0,
         "Attack or Barter?", kTwo, false, 1, kMenu + kJunk + kMenu, " 4\n"},
        {"digits stop at the first other character", "2abc\n", 0, "Attack or Barter?", kTwo, false,
         1, kMenu, "abc\n"},
        {"a sign alone is not a number", "- 2\n1\n", 0, "Attack or Barter?", kTwo, false, 0,
         kMenu + kJunk + kMenu, "\n"},
        {"the largest number is taken", "2147483647", 0, "Attack or Barter?", kTwo, false,
         2147483646, kMenu, ""},
        {"the smallest allowed number is taken", "-2147483647", 0, "Attack or Barter?", kTwo, false,
         -2147483647 - 1, kMenu, ""},
        {"a number beyond 32 bits is not a number", "99999999999999999999999 7\n1\n", 0,
         "Attack or Barter?", kTwo, false, 0, kMenu + kJunk + kMenu, "\n"},
        {"the lowest 32-bit number is not a number", "-2147483648\n2\n", 0, "Attack or Barter?",
         kTwo, false, 1, kMenu + kJunk + kMenu, "\n"},
        {"no input at all ends the run", "", 0, "Attack or Barter?", kTwo, true, 0,
         kMenu + kGoodbye, ""},
        {"white space alone ends the run", " \n\t\r\n", 0, "Attack or Barter?", kTwo, true, 0,
         kMenu + kGoodbye, ""},
        {"a word as the last input is answered, then the run ends", "abc", 0, "Attack or Barter?",
         kTwo, true, 0, kMenu + kJunk + kMenu + kGoodbye, ""},
        {"a sign as the last input is answered, then the run ends", "-", 0, "Attack or Barter?",
         kTwo, true, 0, kMenu + kJunk + kMenu + kGoodbye, ""},
        {"zeros then nothing end the run", "0 0", 0, "Attack or Barter?", kTwo, true, 0,
         kMenu + kMenu + kMenu + kGoodbye, ""},
        {"a NUL byte is not a number", std::string("\0\n1", 3), 0, "Attack or Barter?", kTwo, false,
         0, kMenu + kJunk + kMenu, ""},
        {"CR LF line ends are white space", "0\r\n2\r\n", 0, "Attack or Barter?", kTwo, false, 1,
         kMenu + kMenu, "\r\n"},
        {"a vertical tab is white space", "\v0\v2\v", 0, "Attack or Barter?", kTwo, false, 1,
         kMenu + kMenu, "\v"},
        {"a form feed is white space", "\f0\f2\f", 0, "Attack or Barter?", kTwo, false, 1,
         kMenu + kMenu, "\f"},
        {"vertical tabs and form feeds alone end the run", "\v\f\n\f\v", 0, "Attack or Barter?",
         kTwo, true, 0, kMenu + kGoodbye, ""},
        {"a byte-order mark at the very start is not read", bom + "2\r\n", 0, "Attack or Barter?",
         kTwo, false, 1, kMenu, "\r\n"},
        {"a byte-order mark and nothing else ends the run", bom, 0, "Attack or Barter?", kTwo, true,
         0, kMenu + kGoodbye, ""},
        {"only one byte-order mark is skipped", bom + bom + "2\n1\n", 0, "Attack or Barter?", kTwo,
         false, 0, kMenu + kJunk + kMenu, "\n"},
        {"part of a byte-order mark is not a number", bom.substr(0, 2) + "2\n1\n", 0,
         "Attack or Barter?", kTwo, false, 0, kMenu + kJunk + kMenu, "\n"},
        {"after the first byte of a mark, a whole one is not skipped",
         bom.substr(0, 1) + "2\n" + bom + "2\n1\n", 0, "Attack or Barter?", kTwo, false, 0,
         kMenu + kJunk + kMenu + kJunk + kMenu, "\n"},
        {"after two bytes of a mark, a whole one is not skipped",
         bom.substr(0, 2) + "2\n" + bom + "2\n1\n", 0, "Attack or Barter?", kTwo, false, 0,
         kMenu + kJunk + kMenu + kJunk + kMenu, "\n"},
    };
}

TEST(GiveChoice, AnswersEveryKindOfInput) {
    for (const auto& c : prompt_cases()) {
        SCOPED_TRACE(c.name);
        TestMenu menu(c.prompt, c.options);
        ScriptedEngine t(c.input, {}, menu.rules());
        t.start.damage_bonus = c.damage_bonus;
        choices().clear();
        const bool ended = ask(t);
        EXPECT_EQ(ended, c.ends_run);
        if (c.ends_run) {
            EXPECT_EQ(t.ended(), RunEnd::EndOfInput);
            EXPECT_TRUE(choices().empty());
        } else {
            EXPECT_EQ(choices(), std::vector<int>{c.result});
        }
        EXPECT_EQ(t.transcript(), c.transcript);
        EXPECT_EQ(t.input_left(), c.input_left);
    }
}

TEST(GiveChoice, AByteOrderMarkAfterTheFirstAnswerIsNotANumber) {
    // Right after the first answer, where nothing is skipped before the mark.
    TestMenu menu("", kTwo);
    ScriptedEngine t("1" + std::string(kByteOrderMark) + "2\n1\n", {}, menu.rules());
    choices().clear();
    EXPECT_FALSE(ask(t));
    EXPECT_FALSE(ask(t));
    EXPECT_EQ(choices(), (std::vector<int>{0, 0}));
    EXPECT_EQ(t.transcript(),
              lines({"1 Attack that knave!", "2 Propose a trade", "1 Attack that knave!",
                     "2 Propose a trade", "Please enter a number.", "1 Attack that knave!",
                     "2 Propose a trade"}));
}

TEST(GiveChoice, HeaderShowsCurrentHealthAndBonus) {
    TestMenu menu("Q?", {});
    for (const auto& [bonus, header] : {std::pair{2, "7hp dmg+2> Q?"}, {0, "7hp> Q?"}}) {
        ScriptedEngine t("1", {}, menu.rules());
        t.start.health = 7;
        t.start.damage_bonus = bonus;
        ask(t);
        EXPECT_EQ(t.transcript(), lines({header, ""}));
    }
}

// Gives some characters, then fails the way a file stream does on a read error.
class FailingInput : public std::streambuf {
  public:
    explicit FailingInput(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

  protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }

  private:
    std::string text_;
};

void ask_adventurer(GameEngine& engine) {
    engine.push_step(step::MeetAdventurer{RoomCards::of(kAdventurer), false});
}

// As the program plays: play_game, reading a stream that fails.
TEST(GiveChoice, AReadErrorEndsTheRunLikeTheEndOfInput) {
    TestMenu menu("", {"x"});
    RoomLoop rules = menu.rules();
    rules.begin = ask_adventurer;
    for (const char* before_error : {"", "0 ", "abc", "12"}) {
        SCOPED_TRACE(before_error);
        FailingInput failing(before_error);
        std::istream in(&failing);
        TerminalAnswers answers(in);
        std::ostringstream out;
        GameEngine engine({}, {}, &rules);
        choices().clear();
        EXPECT_EQ(play_game(engine, answers, &out), RunEnd::EndOfInput);
        EXPECT_TRUE(choices().empty());
        EXPECT_TRUE(out.str().ends_with("1 x\nNo more input. Goodbye!\n")) << out.str();
    }
}

// Answers given to a game as values, as a page or a search gives them: 0 and
// something that is no number show the menu again, a number goes to the step
// that asked, the end of the input ends the run; a game that waits for
// nothing takes no answer.
TEST(GiveAnswer, EachKindOfAnswerAsAValue) {
    TestMenu menu("Attack or Barter?", kTwo);
    RoomLoop rules = menu.rules();
    rules.begin = [](GameEngine& engine) {
        ask_adventurer(engine);
        ask_adventurer(engine);
    };
    GameEngine game({}, {}, &rules);
    std::ostringstream out;
    choices().clear();
    game.go_on(&out);
    ASSERT_TRUE(game.waiting().at_menu());
    EXPECT_EQ(game.waiting().menu, MenuKind::AttackOrBarter);
    EXPECT_EQ(game.option_count(), 2u);
    const Menu shown = game.menu();
    EXPECT_EQ(shown.question, "Attack or Barter?");
    EXPECT_EQ(shown.options, kTwo);
    EXPECT_EQ(menu_header(shown.health, shown.damage_bonus), "15hp>");
    const struct {
        Answer answer;
        std::string written;
        std::vector<int> chosen;
        bool waits;
    } steps[] = {
        {Answer::typed(0), kMenu, {}, true},
        {Answer{Answer::Kind::NotANumber, 0}, kJunk + kMenu, {}, true},
        {Answer::typed(2), kMenu, {1}, true},  // the second adventurer asks
        {Answer{Answer::Kind::EndOfInput, 0}, kGoodbye, {1}, false},
        {Answer::typed(1), "", {1}, false},
    };
    std::string expected = kMenu;
    for (const auto& s : steps) {
        SCOPED_TRACE(expected.size());
        game.give(s.answer, &out);
        expected += s.written;
        EXPECT_EQ(out.str(), expected);
        EXPECT_EQ(choices(), s.chosen);
        EXPECT_EQ(game.waiting().at_menu(), s.waits);
    }
    EXPECT_EQ(game.waiting().ended(), RunEnd::EndOfInput);
    EXPECT_EQ(game.option_count(), 0u);
    EXPECT_TRUE(game.menu().options.empty());
}

TEST(GiveChoice, LongRunsOfZerosNeitherRecurseNorGrow) {
    std::string zeros;
    for (int i = 0; i < 200000; ++i) {
        zeros += "0\n";
    }
    TestMenu menu("", {"x"});
    ScriptedEngine t(zeros + "2\n", {}, menu.rules());
    choices().clear();
    EXPECT_FALSE(ask(t));
    EXPECT_EQ(choices(), std::vector<int>{1});
    EXPECT_EQ(t.transcript().size(), 200001u * 4u);
}

}  // namespace
