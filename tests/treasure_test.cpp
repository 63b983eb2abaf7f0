#include <gtest/gtest.h>

#include "support/scripted_engine_menus.hpp"

namespace {

struct TreasureCase {
    Card treasure;
    std::string transcript;
    std::string inventory_after;
    std::string hand_after;
    int health_after;
    int max_after;
};

TEST(HandleTreasure, ResolvesEachKindOfCard) {
    // Every case starts at 9 of 15 health, holding S2, with C3 in the hand deck.
    const TreasureCase table[] = {
        {card('H', 7), lines({"You find... Health Potion (7)", "(H7) added to inventory"}),
         "(S2)(H7)", "(C3)", 9, 15},
        {card('H', 1), lines({"You find... Ruby of Gaza (1)", "(H1) added to inventory"}),
         "(S2)(H1)", "(C3)", 9, 15},
        {card('C', 11), lines({"You find... Prisoner (11)", "(C11) added to inventory"}),
         "(S2)(C11)", "(C3)", 9, 15},
        {card('H', 12),
         lines({"You find... White Magic Priestess (12)", "The priestess heals you!",
                "(H12) is discarded to hand deck"}),
         "(S2)", "(C3)(H12)", 15, 15},
        {card('S', 12),
         lines({"You find... Black Magic Sorceress (12)", "The priestess steals your stuff. Damn",
                "(S12) is discarded to hand deck"}),
         "(S2)", "(C3)(S12)", 9, 15},
        {card('H', 13),
         lines({"You find... Genie of Life (13)", "The Genie raises your maximum health!",
                "(H13) is discarded to hand deck"}),
         "(S2)", "(C3)(H13)", 9, 17},
        {card('C', 13),
         lines({"You find... Genie of Destiny (13)",
                "The Genie casts God Vision and the whole dungeon is illuminated",
                "(C13) is discarded to hand deck"}),
         "(S2)", "(C3)(C13)", 9, 15},
        {card('S', 13),
         lines({"You find... Genie of Death (13)",
                "The Genie grants you 3 turns of incredible power!",
                "(S13) is discarded to hand deck"}),
         "(S2)", "(C3)(S13)", 9, 15},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.treasure.get_card());
        ScriptedEngine t;
        t.engine.state.health = 9;
        t.engine.state.inventory = {card('S', 2)};
        t.engine.state.hand_deck = {card('C', 3)};
        Room room{card('H', 1), c.treasure, false};
        t.engine.handle_treasure(room);
        EXPECT_EQ(t.transcript(), c.transcript);
        EXPECT_EQ(face_list(t.engine.state.inventory), c.inventory_after);
        EXPECT_EQ(face_list(t.engine.state.hand_deck), c.hand_after);
        EXPECT_EQ(t.engine.state.health, c.health_after);
        EXPECT_EQ(t.engine.state.max_health, c.max_after);
    }
}

TEST(HandleTreasure, WhitePriestessHealsToTheMaximumRaisedOrNot) {
    struct Case {
        int health, max_health;
    };
    for (const auto c : {Case{10, 17}, Case{17, 17}, Case{3, 15}}) {
        SCOPED_TRACE(std::to_string(c.health) + " of " + std::to_string(c.max_health));
        ScriptedEngine t;
        t.engine.state.health = c.health;
        t.engine.state.max_health = c.max_health;
        Room room{card('H', 1), card('D', 12), false};
        t.engine.handle_treasure(room);
        EXPECT_EQ(t.engine.state.health, c.max_health);
    }
}

TEST(GenieOfLuck, GivesTheLastThreeCardsOfTheHandDeckLastFirst) {
    ScriptedEngine t;
    t.engine.state.hand_deck = hand({{'C', 9}, {'H', 2}, {'S', 3}, {'C', 4}});
    Room room{card('H', 1), card('D', 13), false};
    t.engine.handle_treasure(room);
    EXPECT_EQ(t.transcript(),
              lines({"You find... Genie of Luck (13)", "The Genie grants you 3 treasures!",
                     "You find... Magic Potion (4)", "(C4) added to inventory",
                     "You find... Strength Potion (3)", "(S3) added to inventory",
                     "You find... Health Potion (2)", "(H2) added to inventory",
                     "(D13) is discarded to hand deck"}));
    EXPECT_EQ(face_list(t.engine.state.inventory), "(C4)(S3)(H2)");
    EXPECT_EQ(face_list(t.engine.state.hand_deck), "(C9)(D13)");
}

TEST(GenieOfLuck, SkipsQueensAndNeverDrawsACardItPutBack) {
    ScriptedEngine t;
    t.engine.state.hand_deck = hand({{'C', 9}, {'S', 3}, {'H', 13}, {'D', 12}, {'H', 5}});
    Room room{card('H', 1), card('D', 13), false};
    t.engine.handle_treasure(room);
    EXPECT_EQ(t.transcript(),
              lines({"You find... Genie of Luck (13)", "The Genie grants you 3 treasures!",
                     "You find... Health Potion (5)", "(H5) added to inventory",
                     "(D12) is discarded to hand deck", "You find... Genie of Life (13)",
                     "The Genie raises your maximum health!", "(H13) is discarded to hand deck",
                     "You find... Strength Potion (3)", "(S3) added to inventory",
                     "(D13) is discarded to hand deck"}));
    EXPECT_EQ(t.engine.state.max_health, 17);  // the Genie of Life acted once
    EXPECT_EQ(face_list(t.engine.state.inventory), "(H5)(S3)");
    EXPECT_EQ(face_list(t.engine.state.hand_deck), "(C9)(D12)(H13)(D13)");
}

TEST(GenieOfLuck, PlaysMorvekForADrawnJokerAndStopsWhenNothingIsLeft) {
    // The joker's game: won (Morvek again), then run away.
    ScriptedEngine t("1 2", {4});
    t.engine.state.hand_deck = hand({{'S', 12}, {'H', 2}, {'C', 14}});
    Room room{card('H', 1), card('D', 13), false};
    t.engine.handle_treasure(room);
    EXPECT_EQ(t.transcript(),
              lines({"You find... Genie of Luck (13)", "The Genie grants you 3 treasures!",
                     "You find... Morvek (14)"}) +
                  morvek_menu(15) +
                  lines({"You win and get a treasure!", "You find... Morvek (14)"}) +
                  morvek_menu(15) +
                  lines({"(C14) is discarded to hand deck", "You find... Health Potion (2)",
                         "(H2) added to inventory", "(S12) is discarded to hand deck",
                         "(D13) is discarded to hand deck"}));
    EXPECT_EQ(face_list(t.engine.state.inventory), "(H2)");
    EXPECT_EQ(face_list(t.engine.state.hand_deck), "(C14)(S12)(D13)");
}

TEST(GenieOfLuck, ASecondGenieOfLuckInAMadeUpDeckNeverReadsPastTheEnd) {
    ScriptedEngine t;
    t.engine.state.hand_deck = hand({{'H', 2}, {'H', 3}, {'D', 13}});
    Room room{card('H', 1), card('D', 13), false};
    t.engine.handle_treasure(room);
    EXPECT_EQ(face_list(t.engine.state.inventory), "(H3)(H2)");
    EXPECT_EQ(face_list(t.engine.state.hand_deck), "(D13)(D13)");
}

TEST(GenieOfLuck, EmptyHandDeckGivesNothing) {
    ScriptedEngine t;
    Room room{card('H', 1), card('D', 13), false};
    t.engine.handle_treasure(room);
    EXPECT_EQ(t.transcript(),
              lines({"You find... Genie of Luck (13)", "The Genie grants you 3 treasures!",
                     "(D13) is discarded to hand deck"}));
    EXPECT_EQ(face_list(t.engine.state.hand_deck), "(D13)");
}

}  // namespace
