/*
 * Plays single barters from start to finish on scripted answers and checks what was written and
 * where each card ended up. A test gives the whole input up front as one string, sets the starting
 * cards in t.start before t.run, and reads the transcript and final state only after it. Because
 * unlisted numbers also repeat a menu, the expected transcripts count every menu shown.
 */
#include <gtest/gtest.h>

#include "support/scripted_engine_menus.hpp"

namespace {

std::string offering(int total) {
    return "You are offering:  " + std::to_string(total) + "\n";
}

std::string sell_menu(std::initializer_list<std::string> options) {
    return menu(15, "Sell which item?", options);
}

TEST(DoBarter, RefusingDiscardsTheOffer) {
    // 3 names no option: the question is asked again.
    ScriptedEngine t("3 2");
    // The H5 is there to show that a refusal costs nothing: only the D7 on offer moves.
    t.start.inventory = {card('H', 5)};
    t.run([&] { t.engine.do_barter(card('D', 7)); });
    EXPECT_EQ(t.transcript(), buy_menu() + buy_menu() + lines({"(D7) is discarded to hand deck"}));
    EXPECT_EQ(face_list(t.engine.state().inventory), "(H5)");
    EXPECT_EQ(face_list(t.engine.state().hand_deck), "(D7)");
}

TEST(DoBarter, NothingToTradeWithAnEmptyInventory) {
    // The single 1 accepts the barter. With nothing held no sell menu follows, so no second answer
    // is needed, and the H9 is discarded just as after a refusal.
    ScriptedEngine t("1");
    t.run([&] { t.engine.do_barter(card('H', 9)); });
    EXPECT_EQ(t.transcript(), buy_menu() + lines({"You have no items to trade!",
                                                  "(H9) is discarded to hand deck"}));
    EXPECT_EQ(face_list(t.engine.state().hand_deck), "(H9)");
}

TEST(DoBarter, MakeTradeAppearsOnlyWhileTheOfferIsEnough) {
    // Put up the 9 (enough for the 9 on offer), take it back, try the place
    // after Cancel (not listed), then cancel.
    ScriptedEngine t("1 1 1 3 2");
    t.start.inventory = {card('H', 9)};
    t.run([&] { t.engine.do_barter(card('S', 9)); });
    // With one item held, Cancel is 2 in both menus, since Make Trade is listed after it. That is
    // why 3 trades only while the 9 is put up.
    const std::string without = sell_menu({"Add Health Potion (9)", "Cancel"});
    EXPECT_EQ(t.transcript(), buy_menu() + offering(0) + without + offering(9) +
                                  sell_menu({"Remove Health Potion (9)", "Cancel", "Make Trade"}) +
                                  offering(0) + without + offering(0) + without +
                                  lines({"Canceling", "(S9) is discarded to hand deck"}));
    EXPECT_EQ(face_list(t.engine.state().inventory), "(H9)");
    EXPECT_EQ(face_list(t.engine.state().hand_deck), "(S9)");
}

TEST(DoBarter, CompletedTradeGivesUpEveryCardPutUpHighestPositionFirst) {
    // Put up position 2, then 0 (the order does not matter), unlisted -4, trade.
    ScriptedEngine t("1 3 1 -4 5");
    t.start.inventory = hand({{'H', 5}, {'C', 7}, {'S', 6}});
    // The D2 already in the hand deck shows that discards join at the back.
    t.start.hand_deck = {card('D', 2)};
    t.run([&] { t.engine.do_barter(card('C', 11)); });
    const std::string last_menu = sell_menu({"Remove Health Potion (5)", "Add Magic Potion (7)",
                                             "Remove Strength Potion (6)", "Cancel", "Make Trade"});
    EXPECT_EQ(t.transcript(),
              buy_menu() + offering(0) +
                  sell_menu({"Add Health Potion (5)", "Add Magic Potion (7)",
                             "Add Strength Potion (6)", "Cancel"}) +
                  offering(6) +
                  sell_menu({"Add Health Potion (5)", "Add Magic Potion (7)",
                             "Remove Strength Potion (6)", "Cancel"}) +
                  offering(11) + last_menu + offering(11) + last_menu +
                  lines({"Finalizing!", "(S6) is discarded to hand deck",
                         "(H5) is discarded to hand deck", "(C11) added to inventory"}));
    // S6 and H5 make 6 + 5 = 11, exactly the value of the C11. Position 2 leaves before position
    // 0, so the removal shifts no card still to be given up.
    EXPECT_EQ(face_list(t.engine.state().inventory), "(C7)(C11)");
    EXPECT_EQ(face_list(t.engine.state().hand_deck), "(D2)(S6)(H5)");
}

TEST(DoBarter, NoChangeIsGivenForAnOfferAboveTheValue) {
    // Accept, put up the S10, then the H10, then trade as 4, after Cancel at 3. The offer of 20
    // buys a 3, and both tens are gone.
    ScriptedEngine t("1 1 2 4");
    t.start.inventory = hand({{'S', 10}, {'H', 10}});
    t.run([&] { t.engine.do_barter(card('H', 3)); });
    EXPECT_EQ(face_list(t.engine.state().inventory), "(H3)");
    EXPECT_EQ(face_list(t.engine.state().hand_deck), "(H10)(S10)");
}

}  // namespace
