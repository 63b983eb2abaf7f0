/*
 * Settles single rooms without the room loop around them, and checks what the player reads and
 * where the cards and the health end up. `room_cases()` pairs an encounter card with a treasure
 * and scripted answers; the first test passes each pair to `settle_room` on a new `ScriptedEngine`
 * and compares the transcript and the hand deck. The second test looks at health alone, for a
 * priestess who heals. Since `settle_room` is called directly, the transcripts hold no banner,
 * status line or discard of the encounter card.
 */
#include <gtest/gtest.h>

#include "game/game.hpp"
#include "support/scripted_engine_menus.hpp"

namespace {

// The 15 here and in the fight and Morvek menus is the player's health: the cases set none, so the
// engine's starting health has to be 15 for these texts to match.
const std::string kAttackOrBarter =
    menu(15, "Attack or Barter?", {"Attack that knave!", "Propose a trade"});
const std::string kHealOrTreasure =
    menu(15, "Do you want to be healed or take the treasure?", {"Heal me!", "Take the treasure"});
// Comes right before `kAttackOrBarter` in the transcripts: the question is a plain line, and the
// menu below it takes the answer.
const std::string kAdventurer =
    "There's another adventurer in the room! Do you want to barter with them?\n";

// The encounter card decides who is in the room, and the treasure's suit and rank can change what
// that occupant does with it.
struct RoomCase {
    const char* name;
    Card encounter;
    Card treasure;
    std::string answers;
    std::string transcript;  // "No more input. Goodbye!" where the room waits for more
    std::string hand_after;  // the hand deck starts as (C9)
};

// The treasure shows up in `hand_after` just where the room discards it: not while a merchant
// still offers it, nor once it is in the inventory. The encounter card never does, since
// discarding it is left to the room loop. The suit matters too: a diamond treasure, (D14) or (D6),
// counts as already sold, and an adventurer's (C12) makes the player flee where (H12) is offered
// for trade. At the two-way menus 1 picks the first choice and other numbers the second, so -3
// proposes a trade and 3 takes the treasure.
std::vector<RoomCase> room_cases() {
    const std::string bye = "No more input. Goodbye!\n";
    return {
        {"a merchant offers at once", card('D', 13), card('S', 1), "",
         lines({"There's a merchant in the room!", "They are offering Bracelet of Armok (1)"}) +
             buy_menu() + bye,
         "(C9)"},
        {"a merchant offering the C joker", card('C', 13), card('C', 14), "",
         lines({"There's a merchant in the room!", "They are offering Morvek (14)"}) + buy_menu() +
             bye,
         "(C9)"},
        {"a merchant whose treasure is a diamond has sold it", card('H', 13), card('D', 14), "",
         lines({"There's a merchant in the room!",
                "They already sold their treasure, better luck next time",
                "(D14) is discarded to hand deck"}),
         "(C9)(D14)"},
        {"an adventurer holding a black queen", card('S', 11), card('C', 12), "2",
         kAdventurer + kAttackOrBarter +
             lines({"They are holding a Black Magic Priestess, you run away as fast as you can",
                    "(C12) is discarded to hand deck"}),
         "(C9)(C12)"},
        {"an adventurer holding a white queen trades it", card('S', 11), card('H', 12), "2",
         kAdventurer + kAttackOrBarter + lines({"They are offering White Magic Priestess (12)"}) +
             buy_menu() + bye,
         "(C9)"},
        {"an adventurer that sold its treasure", card('D', 11), card('D', 6), "2",
         kAdventurer + kAttackOrBarter +
             lines({"They already sold their treasure, better luck next time",
                    "(D6) is discarded to hand deck"}),
         "(C9)(D6)"},
        {"any answer but the first proposes a trade", card('D', 11), card('D', 6), "-3",
         kAdventurer + kAttackOrBarter +
             lines({"They already sold their treasure, better luck next time",
                    "(D6) is discarded to hand deck"}),
         "(C9)(D6)"},
        {"attacking an adventurer starts the fight at once", card('H', 11), card('H', 2), "1",
         kAdventurer + kAttackOrBarter + fight_menu(15) + bye, "(C9)"},
        {"an empty room gives its treasure", card('H', 1), card('C', 2), "",
         lines({"The room was empty! You snag the treasure", "You find... Magic Potion (2)",
                "(C2) added to inventory"}),
         "(C9)"},
        {"a monster fights", card('S', 6), card('H', 8), "",
         lines({"Let the battle begin!"}) + fight_menu(15) + bye, "(C9)"},
        {"Morvek offers his game", card('C', 14), card('H', 8), "2",
         lines({"Morvek is here!"}) + morvek_menu(15) + lines({"(H8) is discarded to hand deck"}),
         "(C9)(H8)"},
        {"a black priestess robs", card('S', 12), card('H', 8), "",
         lines({"The priestess steals your stuff. Damn", "(H8) is discarded to hand deck"}),
         "(C9)(H8)"},
        {"a white priestess can give her treasure", card('D', 12), card('H', 8), "2",
         kHealOrTreasure + lines({"You find... Health Potion (8)", "(H8) added to inventory"}),
         "(C9)"},
        {"any answer but the first takes the treasure", card('H', 12), card('H', 8), "3",
         kHealOrTreasure + lines({"You find... Health Potion (8)", "(H8) added to inventory"}),
         "(C9)"},
        {"a white priestess heals", card('H', 12), card('H', 8), "1",
         kHealOrTreasure + lines({"The priestess heals you!", "(H8) is discarded to hand deck"}),
         "(C9)(H8)"},
    };
}

TEST(SettleRoom, EveryKindOfOccupant) {
    for (const auto& c : room_cases()) {
        SCOPED_TRACE(c.name);
        ScriptedEngine t(c.answers);
        // A known card in front, so that whatever the room discards appears after it: (H8) robbed
        // by the priestess gives "(C9)(H8)".
        t.start.hand_deck = {card('C', 9)};
        const Room room{c.encounter, c.treasure, false};
        // The result of `run` is not checked, because some cases finish the room while others stop
        // at a menu when the answers run out; the transcript tells the two apart.
        t.run([&] { settle_room(t.engine, room); });
        EXPECT_EQ(t.transcript(), c.transcript);
        EXPECT_EQ(face_list(t.engine.state().hand_deck), c.hand_after);
    }
}

// Healing brings health up to 15, not to the maximum, and leaves a higher value alone.
TEST(SettleRoom, HealingPriestessNeverLowersHealth) {
    struct Case {
        int health, max_health, health_after;
    };
    // From 4 of 17 the player gets 15, not 17. At 17 of 17 and 16 of 19 health is already above
    // 15, so setting it flatly to 15 would cost 2 points and 1 point.
    for (const auto c : {Case{4, 17, 15}, Case{17, 17, 17}, Case{16, 19, 16}}) {
        // The answer 1 picks "Heal me!"; another number would take the treasure and leave the
        // health untested.
        ScriptedEngine t("1");
        t.start.health = c.health;
        t.start.max_health = c.max_health;
        const Room room{card('D', 12), card('S', 4), false};
        t.run([&] { settle_room(t.engine, room); });
        EXPECT_EQ(t.engine.state().health, c.health_after) << c.health << " of " << c.max_health;
    }
}

}  // namespace
