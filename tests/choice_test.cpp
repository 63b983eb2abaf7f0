#include <gtest/gtest.h>

#include "support/scripted_engine.hpp"

namespace {

// UTF-8's byte-order mark, which Windows editors write at the start of a file.
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
const std::vector<std::string> kTwo{"Attack that knave!", "Propose a trade"};
const std::string kMenu =
    lines({"15hp> Attack or Barter?", "", "1 Attack that knave!", "2 Propose a trade"});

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
    const std::string junk = "Please enter a number.\n";
    const std::string goodbye = "No more input. Goodbye!\n";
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
         "Attack or Barter?", kTwo, false, 1, kMenu + junk + kMenu, " 4\n"},
        {"digits stop at the first other character", "2abc\n", 0, "Attack or Barter?", kTwo, false,
         1, kMenu, "abc\n"},
        {"a sign alone is not a number", "- 2\n1\n", 0, "Attack or Barter?", kTwo, false, 0,
         kMenu + junk + kMenu, "\n"},
        {"the largest number is taken", "2147483647", 0, "Attack or Barter?", kTwo, false,
         2147483646, kMenu, ""},
        {"the smallest allowed number is taken", "-2147483647", 0, "Attack or Barter?", kTwo, false,
         -2147483647 - 1, kMenu, ""},
        {"a number beyond 32 bits is not a number", "99999999999999999999999 7\n1\n", 0,
         "Attack or Barter?", kTwo, false, 0, kMenu + junk + kMenu, "\n"},
        {"the lowest 32-bit number is not a number", "-2147483648\n2\n", 0, "Attack or Barter?",
         kTwo, false, 1, kMenu + junk + kMenu, "\n"},
        {"no input at all ends the run", "", 0, "Attack or Barter?", kTwo, true, 0, kMenu + goodbye,
         ""},
        {"white space alone ends the run", " \n\t\r\n", 0, "Attack or Barter?", kTwo, true, 0,
         kMenu + goodbye, ""},
        {"a word as the last input is answered, then the run ends", "abc", 0, "Attack or Barter?",
         kTwo, true, 0, kMenu + junk + kMenu + goodbye, ""},
        {"a sign as the last input is answered, then the run ends", "-", 0, "Attack or Barter?",
         kTwo, true, 0, kMenu + junk + kMenu + goodbye, ""},
        {"zeros then nothing end the run", "0 0", 0, "Attack or Barter?", kTwo, true, 0,
         kMenu + kMenu + kMenu + goodbye, ""},
        {"a NUL byte is not a number", std::string("\0\n1", 3), 0, "Attack or Barter?", kTwo, false,
         0, kMenu + junk + kMenu, ""},
        {"CR LF line ends are white space", "0\r\n2\r\n", 0, "Attack or Barter?", kTwo, false, 1,
         kMenu + kMenu, "\r\n"},
        {"a vertical tab is white space", "\v0\v2\v", 0, "Attack or Barter?", kTwo, false, 1,
         kMenu + kMenu, "\v"},
        {"a form feed is white space", "\f0\f2\f", 0, "Attack or Barter?", kTwo, false, 1,
         kMenu + kMenu, "\f"},
        {"vertical tabs and form feeds alone end the run", "\v\f\n\f\v", 0, "Attack or Barter?",
         kTwo, true, 0, kMenu + goodbye, ""},
        {"a byte-order mark at the very start is not read", bom + "2\r\n", 0, "Attack or Barter?",
         kTwo, false, 1, kMenu, "\r\n"},
        {"a byte-order mark and nothing else ends the run", bom, 0, "Attack or Barter?", kTwo, true,
         0, kMenu + goodbye, ""},
        {"only one byte-order mark is skipped", bom + bom + "2\n1\n", 0, "Attack or Barter?", kTwo,
         false, 0, kMenu + junk + kMenu, "\n"},
        {"part of a byte-order mark is not a number", bom.substr(0, 2) + "2\n1\n", 0,
         "Attack or Barter?", kTwo, false, 0, kMenu + junk + kMenu, "\n"},
        {"after the first byte of a mark, a whole one is not skipped",
         bom.substr(0, 1) + "2\n" + bom + "2\n1\n", 0, "Attack or Barter?", kTwo, false, 0,
         kMenu + junk + kMenu + junk + kMenu, "\n"},
        {"after two bytes of a mark, a whole one is not skipped",
         bom.substr(0, 2) + "2\n" + bom + "2\n1\n", 0, "Attack or Barter?", kTwo, false, 0,
         kMenu + junk + kMenu + junk + kMenu, "\n"},
    };
}

TEST(GiveChoice, AnswersEveryKindOfInput) {
    for (const auto& c : prompt_cases()) {
        SCOPED_TRACE(c.name);
        ScriptedEngine table(c.input);
        table.engine.state.damage_bonus = c.damage_bonus;
        int result = 0;
        const bool ended = table.run([&] {
            result = table.engine.give_choice(MenuKind::AttackOrBarter, c.prompt, c.options);
        });
        EXPECT_EQ(ended, c.ends_run);
        if (!c.ends_run) {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(table.transcript(), c.transcript);
        EXPECT_EQ(table.input_left(), c.input_left);
    }
}

TEST(GiveChoice, AByteOrderMarkAfterTheFirstAnswerIsNotANumber) {
    // Right after the first answer, where nothing is skipped before the mark.
    ScriptedEngine table("1" + std::string(kByteOrderMark) + "2\n1\n");
    EXPECT_EQ(table.engine.give_choice(MenuKind::AttackOrBarter, "", kTwo), 0);
    EXPECT_EQ(table.engine.give_choice(MenuKind::AttackOrBarter, "", kTwo), 0);
    EXPECT_EQ(table.transcript(),
              lines({"1 Attack that knave!", "2 Propose a trade", "1 Attack that knave!",
                     "2 Propose a trade", "Please enter a number.", "1 Attack that knave!",
                     "2 Propose a trade"}));
}

TEST(GiveChoice, HeaderShowsCurrentHealthAndBonus) {
    ScriptedEngine table("1 1");
    table.engine.state.health = 7;
    table.engine.state.damage_bonus = 2;
    table.engine.give_choice(MenuKind::AttackOrBarter, "Q?", {});
    table.engine.state.damage_bonus = 0;
    table.engine.give_choice(MenuKind::AttackOrBarter, "Q?", {});
    EXPECT_EQ(table.transcript(), lines({"7hp dmg+2> Q?", "", "7hp> Q?", ""}));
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

TEST(GiveChoice, AReadErrorEndsTheRunLikeTheEndOfInput) {
    for (const char* before_error : {"", "0 ", "abc", "12"}) {
        SCOPED_TRACE(before_error);
        FailingInput failing(before_error);
        std::istream in(&failing);
        TerminalAnswers answers(in);
        std::ostringstream out;
        GameEngine engine(
            answers, out, [] { return 0; }, end_run_by_throwing);
        EXPECT_THROW(engine.give_choice(MenuKind::AttackOrBarter, "", {"x"}), RunEnded);
        EXPECT_TRUE(out.str().ends_with("1 x\nNo more input. Goodbye!\n")) << out.str();
    }
}

// A list of answers answers as a terminal would: 0 shows the menu again, and
// past the list the input has ended.
TEST(GiveChoice, AnswersFromAListInTurnThenTheEndOfInput) {
    const int numbers[] = {0, 2};
    ListedAnswers listed(numbers);
    std::ostringstream out;
    GameEngine engine(
        listed, out, [] { return 0; }, end_run_by_throwing);
    EXPECT_EQ(engine.give_choice(MenuKind::AttackOrBarter, "Attack or Barter?", kTwo), 1);
    EXPECT_EQ(out.str(), kMenu + kMenu);
    try {
        engine.give_choice(MenuKind::AttackOrBarter, "Attack or Barter?", kTwo);
        ADD_FAILURE() << "the run went on past the list";
    } catch (const RunEnded& ended) {
        EXPECT_EQ(ended.why, RunEnd::EndOfInput);
    }
    EXPECT_EQ(out.str(), kMenu + kMenu + kMenu + "No more input. Goodbye!\n");
}

TEST(GiveChoice, LongRunsOfZerosNeitherRecurseNorGrow) {
    std::string zeros;
    for (int i = 0; i < 200000; ++i) {
        zeros += "0\n";
    }
    ScriptedEngine table(zeros + "2\n");
    EXPECT_EQ(table.engine.give_choice(MenuKind::AttackOrBarter, "", {"x"}), 1);
    EXPECT_EQ(table.transcript().size(), 200001u * 4u);
}

}  // namespace
