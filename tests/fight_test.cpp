/*
 * Plays the engine's fight handler on a single room, with scripted answers and a hand deck stacked
 * in advance, then compares the transcript and the state left behind. Each test fills t.start
 * before it calls t.run and reads the engine's state afterwards. t.run returns true when the run
 * ended inside the handler, by death or for want of input, and false when the handler returned by
 * itself.
 */
#include <gtest/gtest.h>

#include "support/scripted_engine_menus.hpp"

namespace {

// Winning is not a field: the test takes it from health_after being equal to health, so a lost row
// must cost at least 1.
struct AttackCase {
    const char* name;
    Card monster;
    Card drawn;
    int bonus;
    int health;
    std::string result_line;
    int health_after;
};

// One attack, won or lost without dying.
TEST(HandleFight, AttacksCompareTheDrawWithTheCappedStrength) {
    // Damage is the strength, capped at 10, less the draw and the bonus: a C9 against a 4 with +3
    // costs 9 - 4 - 3 = 2, so 15 becomes 13.
    const AttackCase table[] = {
        {"an adventurer fights at 10: a 10 wins", card('H', 11), card('C', 10), 0, 15,
         "You draw 10 and defeat the Fellow Adventurer", 15},
        {"an adventurer fights at 10: a 9 costs 1", card('H', 11), card('C', 9), 0, 15,
         "You draw 9 and take 1 damage", 14},
        {"a tie wins", card('D', 7), card('S', 7), 0, 15,
         "You draw 7 and defeat the Summoned Demon", 15},
        {"a face card always wins", card('H', 10), card('S', 12), 0, 15,
         "You draw 12 and defeat the Amazon Warrior", 15},
        {"an ace loses", card('C', 2), card('H', 1), 0, 15, "You draw 1 and take 1 damage", 14},
        {"a bonus shows after the value", card('C', 9), card('D', 4), 3, 15,
         "You draw 4 (+3) and take 2 damage", 13},
        {"a bonus is spent even when not needed", card('C', 3), card('D', 9), 4, 15,
         "You draw 9 (+4) and defeat the Evil Magician", 15},
        {"a bonus can make an ace win", card('C', 5), card('D', 1), 4, 15,
         "You draw 1 (+4) and defeat the Evil Magician", 15},
        {"health left at 1 goes on", card('S', 10), card('D', 2), 0, 9,
         "You draw 2 and take 8 damage", 1},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        // After a lost attack the menu comes back; no more input ends the run there.
        ScriptedEngine t("1");
        t.start.health = c.health;
        t.start.damage_bonus = c.bonus;
        // The H2 must stay undrawn: the check on the deck below then shows that the draw comes off
        // the front and the discard goes to the back.
        t.start.hand_deck = {c.drawn, card('H', 2)};
        const Room room{c.monster, card('S', 5), false};
        const bool ended = t.run([&] { t.engine.handle_fight(room); });
        const bool won = c.health_after == c.health;
        EXPECT_EQ(ended, !won);
        std::string expected =
            fight_menu(c.health, c.bonus) +
            lines({c.drawn.get_card() + " is discarded to hand deck", c.result_line});
        expected += won ? lines({"You find... Strength Potion (5)", "(S5) added to inventory"})
                        : fight_menu(c.health_after) + lines({"No more input. Goodbye!"});
        EXPECT_EQ(t.transcript(), expected);
        EXPECT_EQ(t.engine.state().health, c.health_after);
        EXPECT_EQ(t.engine.state().damage_bonus, 0);
        EXPECT_EQ(face_list(t.engine.state().hand_deck), "(H2)" + c.drawn.get_card());
    }
}

TEST(HandleFight, DeathEndsTheGameWithTheMonsterNamed) {
    ScriptedEngine t("1");
    // 7 - 4 = 3 takes exactly the health there is, so this pins that 0 is already death.
    t.start.health = 3;
    t.start.hand_deck = {card('H', 4)};
    const Room room{card('D', 7), card('S', 5), false};
    EXPECT_TRUE(t.run([&] { t.engine.handle_fight(room); }));
    // Running out of input would make t.run return true as well; the reason tells the two apart.
    EXPECT_EQ(t.ended(), RunEnd::Death);
    EXPECT_EQ(t.transcript(), fight_menu(3) + lines({"(H4) is discarded to hand deck",
                                                     "You draw 4 and take 3 damage",
                                                     "The Summoned Demon kills you", "You die!"}));
    EXPECT_EQ(t.engine.state().health, 0);
}

TEST(HandleFight, ItemsBetweenAttacksAndUnlistedAnswers) {
    // 2: use an item (the strength potion), 9: not listed, 1: fight with the bonus.
    ScriptedEngine t("2 1 9 1");
    t.start.inventory = {card('S', 4)};
    // The potion's 4 turns the drawn 3 into 7, enough for the C6.
    t.start.hand_deck = {card('H', 3), card('C', 8)};
    const Room room{card('C', 6), card('H', 2), false};
    EXPECT_FALSE(t.run([&] { t.engine.handle_fight(room); }));
    EXPECT_EQ(
        t.transcript(),
        fight_menu(15) + menu(15, "Use which item?", {"Strength Potion (4)", "Cancel"}) +
            lines({"You use Strength Potion (4)", "Using Strength Potion (4)",
                   "(S4) is discarded to hand deck"}) +
            fight_menu(15, 4) + fight_menu(15, 4) +
            lines({"(H3) is discarded to hand deck", "You draw 3 (+4) and defeat the Evil Magician",
                   "You find... Health Potion (2)", "(H2) added to inventory"}));
    // Discards lie in the order they were made, the potion on use and then the H3 on the attack,
    // both behind the undrawn C8.
    EXPECT_EQ(face_list(t.engine.state().hand_deck), "(C8)(S4)(H3)");
    EXPECT_EQ(face_list(t.engine.state().inventory), "(H2)");
}

// With no card to draw the attack counts as 0, so the C5 deals its full 5 and no discard line is
// written.
TEST(HandleFight, AnEmptyHandDeckDrawsNothing) {
    ScriptedEngine t("1");
    const Room room{card('C', 5), card('H', 2), false};
    EXPECT_TRUE(t.run([&] { t.engine.handle_fight(room); }));
    EXPECT_EQ(t.transcript(), fight_menu(15) + lines({"You draw 0 and take 5 damage"}) +
                                  fight_menu(10) + lines({"No more input. Goodbye!"}));
    EXPECT_TRUE(t.engine.state().hand_deck.empty());
}

}  // namespace
