/*
 * Checks what handle_use_item does to a player's state and what it prints, by running it on a
 * scripted engine. Each test fills t.start and gives the menu answers as a string, then calls the
 * handler through t.run, and only afterwards reads the transcript and engine.state(). Setup has to
 * come before the run, since the handler acts on the state that t.start describes.
 */
#include <gtest/gtest.h>

#include "support/scripted_engine_menus.hpp"

namespace {

// One row per item used from the same starting position, so rows differ only in the card and its
// effects. A bonus of 1 and a 3 turn into 4, and health 12 with a heart of 5 stops at 15.
struct UseCase {
    Card item;
    std::string lines_after_menu;
    // True only for the gem, which is refused: it keeps its place in the inventory and the hand
    // deck gains nothing.
    bool stays_held;
    int health_after;  // health starts at 12 of 15
    int bonus_after;   // bonus starts at 1
};

TEST(HandleUseItem, EachSuitDoesItsThing) {
    const UseCase table[] = {
        {card('H', 5),
         lines({"You use Health Potion (5)", "Using Health Potion (5)",
                "(H5) is discarded to hand deck"}),
         false, 15, 1},
        {card('H', 1),
         lines({"You use Ruby of Gaza (1)", "Using Ruby of Gaza (1)",
                "(H1) is discarded to hand deck"}),
         false, 13, 1},
        {card('D', 4), lines({"You use Gems (4)", "Using Gems (4)", "You can't use gems!"}), true,
         12, 1},
        {card('C', 6),
         lines({"You use Magic Potion (6)", "Using Magic Potion (6)", "You have no magic potions!",
                "(C6) is discarded to hand deck"}),
         false, 12, 1},
        {card('S', 3),
         lines({"You use Strength Potion (3)", "Using Strength Potion (3)",
                "(S3) is discarded to hand deck"}),
         false, 12, 4},
        {card('S', 11),
         lines({"You use Prisoner (11)", "Using Prisoner (11)", "(S11) is discarded to hand deck"}),
         false, 12, 12},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.item.get_card());
        ScriptedEngine t("2");
        t.start.health = 12;
        t.start.damage_bonus = 1;
        // The item sits between two other cards, so answer 2 picks it, and removing the wrong card
        // or reordering the rest would show in the face lists below.
        t.start.inventory = {card('C', 9), c.item, card('H', 4)};
        // A card already in the hand deck shows that the used one is added after it.
        t.start.hand_deck = {card('S', 9)};
        EXPECT_FALSE(t.run([&] { t.engine.handle_use_item(); }));
        const std::string item =
            std::string(c.item.item_name) + " (" + std::to_string(c.item.value) + ")";
        EXPECT_EQ(t.transcript(),
                  menu(12, "Use which item?",
                       {"Magic Potion (9)", item, "Health Potion (4)", "Cancel"}, 1) +
                      c.lines_after_menu);
        EXPECT_EQ(t.engine.state().health, c.health_after);
        EXPECT_EQ(t.engine.state().damage_bonus, c.bonus_after);
        if (c.stays_held) {
            EXPECT_EQ(face_list(t.engine.state().inventory), "(C9)" + c.item.get_card() + "(H4)");
            EXPECT_EQ(face_list(t.engine.state().hand_deck), "(S9)");
        } else {
            EXPECT_EQ(face_list(t.engine.state().inventory), "(C9)(H4)");
            EXPECT_EQ(face_list(t.engine.state().hand_deck), "(S9)" + c.item.get_card());
        }
    }
}

TEST(HandleUseItem, HealingStopsAtTheMaximumRaisedOrNotAndAlwaysSpendsTheCard) {
    struct Case {
        int health, max_health, heart, health_after;
    };
    // In turn: 12 + 5 = 17 fits under 19; 16 + 5 = 21 stops at 17; 12 + 5 stops at 15; at full
    // health the 9 heals nothing, yet the card is still spent.
    for (const auto c :
         {Case{12, 19, 5, 17}, Case{16, 17, 5, 17}, Case{12, 15, 5, 15}, Case{15, 15, 9, 15}}) {
        SCOPED_TRACE(std::to_string(c.health) + " of " + std::to_string(c.max_health));
        ScriptedEngine t("1");
        t.start.health = c.health;
        t.start.max_health = c.max_health;
        t.start.inventory = {card('H', c.heart)};
        t.run([&] { t.engine.handle_use_item(); });
        EXPECT_EQ(t.engine.state().health, c.health_after);
        EXPECT_TRUE(t.engine.state().inventory.empty());
        EXPECT_EQ(face_list(t.engine.state().hand_deck), card('H', c.heart).get_card());
    }
}

TEST(HandleUseItem, StrengthBonusesAddUp) {
    // Both answers are 1 because using the 7 moves the 3 up to first place; the bonuses then sum
    // to 10.
    ScriptedEngine t("1 1");
    t.start.inventory = hand({{'S', 7}, {'S', 3}});
    t.run([&] { t.engine.handle_use_item(); });
    t.run([&] { t.engine.handle_use_item(); });
    EXPECT_EQ(t.engine.state().damage_bonus, 10);
}

TEST(HandleUseItem, CancelAndUnlistedAnswersChangeNothing) {
    // -1 and 4 name no option: the menu comes back; then 3 is Cancel.
    ScriptedEngine t("-1 4 3");
    t.start.inventory = hand({{'H', 5}, {'S', 2}});
    EXPECT_FALSE(t.run([&] { t.engine.handle_use_item(); }));
    const std::string items =
        menu(15, "Use which item?", {"Health Potion (5)", "Strength Potion (2)", "Cancel"});
    // One menu for each of the three answers, with no message between them.
    EXPECT_EQ(t.transcript(), items + items + items);
    EXPECT_EQ(face_list(t.engine.state().inventory), "(H5)(S2)");
    EXPECT_TRUE(t.engine.state().hand_deck.empty());
    EXPECT_EQ(t.engine.state().damage_bonus, 0);
}

TEST(HandleUseItem, EmptyInventoryShowsNoMenu) {
    ScriptedEngine t;
    EXPECT_FALSE(t.run([&] { t.engine.handle_use_item(); }));
    EXPECT_EQ(t.transcript(), lines({"You have no items to use!"}));
    EXPECT_TRUE(t.engine.steps().empty());
}

}  // namespace
