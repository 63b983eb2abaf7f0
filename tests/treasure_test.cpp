/*
 * Runs GameEngine::handle_treasure on one room at a time and pins the lines it writes and the
 * state it leaves. Each case fills in `start` of a new ScriptedEngine, runs the handler as the
 * scripted action, then compares the transcript and engine.state() with what the case expects.
 * `start` has to be complete before run, which builds the engine from it. Cards are compared as
 * face texts, so their order in the inventory and the hand deck counts as well.
 */
#include <gtest/gtest.h>

#include <optional>

#include "support/scripted_engine_menus.hpp"

namespace {

struct TreasureCase {
    Card treasure;
    std::string transcript;
    std::string inventory_after;
    std::string hand_after;
    // Health and its maximum are checked apart, so raising one cannot pass for raising the other:
    // the Genie of Life leaves 9 of 17.
    int health_after;
    int max_after;
};

// Cards that are kept join the back of the inventory, and queens and genies go to the back of the
// hand deck. The S2 and C3 already there show on which side a card was added.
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
        // A new engine for each case keeps one card's effects, such as a raised maximum, out of
        // the next.
        ScriptedEngine t;
        t.start.health = 9;
        t.start.inventory = {card('S', 2)};
        t.start.hand_deck = {card('C', 3)};
        // H1 only fills the room's other place; the handler is run for the treasure alone, and no
        // expectation allows for a second card.
        const Room room{card('H', 1), c.treasure, false};
        // The lambda looks up t.engine when it is called, by which time run has replaced it with
        // an engine built from `start`. The script is empty, so a menu opened by mistake would
        // meet the end of the input and make run return true.
        EXPECT_FALSE(t.run([&] { t.engine.handle_treasure(room); }));
        EXPECT_EQ(t.transcript(), c.transcript);
        EXPECT_EQ(face_list(t.engine.state().inventory), c.inventory_after);
        EXPECT_EQ(face_list(t.engine.state().hand_deck), c.hand_after);
        EXPECT_EQ(t.engine.state().health, c.health_after);
        EXPECT_EQ(t.engine.state().max_health, c.max_after);
    }
}

TEST(HandleTreasure, WhitePriestessHealsToTheMaximumRaisedOrNot) {
    struct Case {
        int health, max_health;
    };
    // 10 of 17 must reach 17, which healing to a fixed 15 would miss; 17 of 17 must not change; 3
    // of 15 covers the maximum nobody raised.
    for (const auto c : {Case{10, 17}, Case{17, 17}, Case{3, 15}}) {
        SCOPED_TRACE(std::to_string(c.health) + " of " + std::to_string(c.max_health));
        ScriptedEngine t;
        t.start.health = c.health;
        t.start.max_health = c.max_health;
        const Room room{card('H', 1), card('D', 12), false};
        t.run([&] { t.engine.handle_treasure(room); });
        EXPECT_EQ(t.engine.state().health, c.max_health);
    }
}

struct LuckCase {
    const char* name;
    // The back of this list is drawn first.
    Cards hand_deck;
    std::string answers;  // for Morvek's game, should a joker be drawn
    // Exactly the numbers the case draws: run fails on one too many, and the check on randoms_left
    // fails on one left over.
    std::vector<int> randoms;
    // After "You find... Genie of Luck (13)" and its gift line; none where
    // only the cards' ends are pinned.
    std::optional<std::string> transcript;
    std::string inventory_after;
    std::string hand_after;
    int max_after;
};

// The cases give no health or inventory, so they rely on the defaults of GameState: 15 of 15, as
// the menus and max_after show, and nothing carried. The room's own D13 is discarded after its
// gifts, so it ends at the back of every expected hand deck.
std::vector<LuckCase> luck_cases() {
    // In the second case H5, D12, H13 and S3 all leave the back of the deck: the three gifts are
    // H5, H13 and S3, while D12 is put back without using one up, and C9 stays untouched. In the
    // joker case answer 1 and the random 4 win a round and answer 2 runs away; running away draws
    // no number, so one is enough for two answers.
    return {
        {"the last three cards of the hand deck, last first",
         hand({{'C', 9}, {'H', 2}, {'S', 3}, {'C', 4}}),
         "",
         {},
         lines({"You find... Magic Potion (4)", "(C4) added to inventory",
                "You find... Strength Potion (3)", "(S3) added to inventory",
                "You find... Health Potion (2)", "(H2) added to inventory",
                "(D13) is discarded to hand deck"}),
         "(C4)(S3)(H2)",
         "(C9)(D13)",
         15},
        {"queens and genies act and go back, and are never drawn again",
         hand({{'C', 9}, {'S', 3}, {'H', 13}, {'D', 12}, {'H', 5}}),
         "",
         {},
         lines({"You find... Health Potion (5)", "(H5) added to inventory",
                "(D12) is discarded to hand deck", "You find... Genie of Life (13)",
                "The Genie raises your maximum health!", "(H13) is discarded to hand deck",
                "You find... Strength Potion (3)", "(S3) added to inventory",
                "(D13) is discarded to hand deck"}),
         "(H5)(S3)",
         "(C9)(D12)(H13)(D13)",
         17},  // the Genie of Life acted once
        {"a drawn joker plays Morvek's game: won (Morvek again), then run away",
         hand({{'S', 12}, {'H', 2}, {'C', 14}}),
         "1 2",
         {4},
         lines({"You find... Morvek (14)"}) + morvek_menu(15) +
             lines({"You win and get a treasure!", "You find... Morvek (14)"}) + morvek_menu(15) +
             lines({"(C14) is discarded to hand deck", "You find... Health Potion (2)",
                    "(H2) added to inventory", "(S12) is discarded to hand deck",
                    "(D13) is discarded to hand deck"}),
         "(H2)",
         "(C14)(S12)(D13)",
         15},
        {"a second Genie of Luck in a made-up deck never reads past the end",
         hand({{'H', 2}, {'H', 3}, {'D', 13}}),
         "",
         {},
         std::nullopt,  // no dealt deck holds two: where each card ends is what counts
         "(H3)(H2)",
         "(D13)(D13)",
         15},
        {"an empty hand deck gives nothing",
         {},
         "",
         {},
         lines({"(D13) is discarded to hand deck"}),
         "",
         "(D13)",
         15},
    };
}

TEST(GenieOfLuck, GivesUpToThreeCardsFromTheBackOfTheHandDeck) {
    for (const auto& c : luck_cases()) {
        SCOPED_TRACE(c.name);
        ScriptedEngine t(c.answers, c.randoms);
        t.start.hand_deck = c.hand_deck;
        const Room room{card('H', 1), card('D', 13), false};
        // False also shows that the script held enough answers, as running out of them would end
        // the run early.
        EXPECT_FALSE(t.run([&] { t.engine.handle_treasure(room); }));
        // A case without a transcript is still held to the checks below on where its cards end.
        if (c.transcript) {
            EXPECT_EQ(t.transcript(), lines({"You find... Genie of Luck (13)",
                                             "The Genie grants you 3 treasures!"}) +
                                          *c.transcript);
        }
        EXPECT_EQ(face_list(t.engine.state().inventory), c.inventory_after);
        EXPECT_EQ(face_list(t.engine.state().hand_deck), c.hand_after);
        EXPECT_EQ(t.engine.state().max_health, c.max_after);
        // Catches a case in which Morvek's game was expected to draw a number and did not.
        EXPECT_EQ(t.randoms_left(), 0u);
    }
}

}  // namespace
