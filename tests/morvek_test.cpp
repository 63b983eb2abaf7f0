/*
 * Plays Morvek's gamble in isolation: each table row sets up a room, a health, a hand deck,
 * scripted answers and scripted random numbers, and one test runs the handler on it. The test then
 * compares the whole transcript and the state left behind: inventory, hand deck and health. Rows
 * share nothing, since a fresh scripted engine is built for each. The expected texts and card
 * lists are written out by hand, so a change to the wording or to the order in which cards move
 * shows up here.
 */
#include <gtest/gtest.h>

#include "support/scripted_engine_menus.hpp"

namespace {

// A card of face 14, in either suit used here, is Morvek. As the encounter he is met, and a win
// gives the room's own treasure; as the treasure he is found, and a win draws from the hand deck
// instead.
struct MorvekCase {
    const char* name;
    // Also picks the name in the death line: C5 gives "Morvek Evil Magician kills you", H1 gives
    // "Morvek Empty Room kills you".
    Card encounter;
    Card treasure;
    int health;
    // One answer for each menu shown: 1 plays, while 2 or an unlisted number runs away.
    std::string answers;
    // One number for each game played: even wins, odd loses. With {2, 4, 5} Morvek is beaten twice
    // and then wins.
    std::vector<int> randoms;
    // Listed front to back. Draws take the last card and returned cards go on the end, so (S4)(H9)
    // gives up H9 and, once C14 is returned, reads (S4)(C14).
    Cards hand_deck;
    // A loss costs 5 health and kills at zero or below: 6 leaves 1 and lives, 5 leaves 0 and dies.
    // On death the treasure does not go back to the hand deck.
    bool dies;
    std::string transcript;
    // In the order gained: the Genie of Luck's draws from the back give (C4)(C3)(C2).
    std::string inventory_after;
    std::string hand_after;
    // Not clamped at zero: a loss at 3 health leaves -2.
    int health_after;
};

std::vector<MorvekCase> morvek_cases() {
    // The menu text depends on the health, so this one serves only while health is 15. Wins cost
    // nothing, which is why it can repeat between games in the row where both cards are Morvek.
    const std::string menu15 = morvek_menu(15);
    const Cards s4_h9 = hand({{'S', 4}, {'H', 9}});
    return {
        {"met, run away: no number drawn, the treasure goes back",
         card('C', 14),
         card('H', 7),
         15,
         "2",
         {},
         s4_h9,
         false,
         menu15 + lines({"(H7) is discarded to hand deck"}),
         "",
         "(S4)(H9)(H7)",
         15},
        {"an unlisted answer runs away",
         card('C', 14),
         card('H', 7),
         15,
         "7",
         {},
         s4_h9,
         false,
         menu15 + lines({"(H7) is discarded to hand deck"}),
         "",
         "(S4)(H9)(H7)",
         15},
        {"met, lost and lived: the treasure goes back",
         card('C', 14),
         card('H', 7),
         6,
         "1",
         {3},
         s4_h9,
         false,
         morvek_menu(6) +
             lines({"You lose and take 5 points of damage!", "(H7) is discarded to hand deck"}),
         "",
         "(S4)(H9)(H7)",
         1},
        {"met and won: the room's own treasure",
         card('C', 14),
         card('H', 7),
         15,
         "1",
         {8},
         s4_h9,
         false,
         menu15 + lines({"You win and get a treasure!", "You find... Health Potion (7)",
                         "(H7) added to inventory"}),
         "(H7)",
         "(S4)(H9)",
         15},
        {"found and won: the back of the hand deck, then the joker goes back",
         card('H', 1),
         card('C', 14),
         15,
         "1",
         {0},
         s4_h9,
         false,
         menu15 + lines({"You win and get a treasure!", "You find... Health Potion (9)",
                         "(H9) added to inventory", "(C14) is discarded to hand deck"}),
         "(H9)",
         "(S4)(C14)",
         15},
        {"found and won: the drawn Genie of Luck gives its three treasures",
         card('H', 1),
         card('C', 14),
         15,
         "1",
         {6},
         hand({{'C', 2}, {'C', 3}, {'C', 4}, {'D', 13}}),
         false,
         menu15 + lines({"You win and get a treasure!", "You find... Genie of Luck (13)",
                         "The Genie grants you 3 treasures!", "You find... Magic Potion (4)",
                         "(C4) added to inventory", "You find... Magic Potion (3)",
                         "(C3) added to inventory", "You find... Magic Potion (2)",
                         "(C2) added to inventory", "(D13) is discarded to hand deck",
                         "(C14) is discarded to hand deck"}),
         "(C4)(C3)(C2)",
         "(D13)(C14)",
         15},
        {"found and won on an empty hand deck: nothing to draw",
         card('H', 1),
         card('C', 14),
         15,
         "1",
         {2},
         {},
         false,
         menu15 + lines({"You win and get a treasure!", "(C14) is discarded to hand deck"}),
         "",
         "(C14)",
         15},
        {"both cards Morvek: wins only offer more games",
         card('C', 14),
         card('D', 14),
         15,
         "1 1 1",
         {2, 4, 5},
         s4_h9,
         false,
         menu15 + lines({"You win and get a treasure!", "You find... Morvek (14)"}) + menu15 +
             lines({"You win and get a treasure!", "You find... Morvek (14)"}) + menu15 +
             lines({"You lose and take 5 points of damage!", "(D14) is discarded to hand deck"}),
         "",
         "(S4)(H9)(D14)",
         10},
        {"met at 5 health and lost",
         card('C', 14),
         card('H', 7),
         5,
         "1",
         {1},
         s4_h9,
         true,
         morvek_menu(5) + lines({"You lose and take 5 points of damage!", "Morvek Morvek kills you",
                                 "You die!"}),
         "",
         "(S4)(H9)",
         0},
        {"found behind an empty room and lost",
         card('H', 1),
         card('D', 14),
         3,
         "1",
         {7},
         s4_h9,
         true,
         morvek_menu(3) + lines({"You lose and take 5 points of damage!",
                                 "Morvek Empty Room kills you", "You die!"}),
         "",
         "(S4)(H9)",
         -2},
        {"found after a fight and lost",
         card('C', 5),
         card('D', 14),
         5,
         "1",
         {9},
         s4_h9,
         true,
         morvek_menu(5) + lines({"You lose and take 5 points of damage!",
                                 "Morvek Evil Magician kills you", "You die!"}),
         "",
         "(S4)(H9)",
         0},
    };
}

TEST(HandleMorvek, PlaysTheGambleForEveryKindOfRoom) {
    for (const auto& c : morvek_cases()) {
        SCOPED_TRACE(c.name);
        ScriptedEngine t(c.answers, c.randoms);
        // The starting state has to be in place before the run, as the handler reads and changes
        // it from there.
        t.start.health = c.health;
        t.start.hand_deck = c.hand_deck;
        const Room room{c.encounter, c.treasure, false};
        // The run reports whether the gamble ended in death, so surviving rows check that too.
        EXPECT_EQ(t.run([&] { t.engine.handle_morvek(room); }), c.dies);
        if (c.dies) {
            EXPECT_EQ(t.ended(), RunEnd::Death);
        }
        EXPECT_EQ(t.transcript(), c.transcript);
        EXPECT_EQ(face_list(t.engine.state().inventory), c.inventory_after);
        EXPECT_EQ(face_list(t.engine.state().hand_deck), c.hand_after);
        EXPECT_EQ(t.engine.state().health, c.health_after);
        // A leftover number would mean fewer games were played than the row scripts, even if the
        // other results happened to agree.
        EXPECT_EQ(t.randoms_left(), 0u);
    }
}

}  // namespace
