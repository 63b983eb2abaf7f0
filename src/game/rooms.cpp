// What stands in a room, decided by the value of its encounter card.
#include <algorithm>

#include "engine/text.hpp"
#include "game/game.hpp"

namespace {

constexpr int kHealingTo = 15;

// A trader's answer before the offer; true when the treasure is still for sale.
bool offer_treasure(GameEngine& engine, const Room& room) {
    const Card& treasure = room.treasure;
    if (treasure.suit == 'D') {
        engine.write_line("They already sold their treasure, better luck next time");
        engine.discard_card(treasure);
        return false;
    }
    if (treasure.value == QUEEN && is_black_suit(treasure.suit)) {
        engine.write_line(
            "They are holding a Black Magic Priestess, you run away as fast as you can");
        engine.discard_card(treasure);
        return false;
    }
    engine.write_line(text::words("They are offering", text::item_text(treasure)));
    return true;
}

void trade_for_treasure(GameEngine& engine, const Room& room) {
    if (offer_treasure(engine, room)) {
        engine.do_barter(room.treasure);
    }
}

void meet_empty_room(GameEngine& engine, Room& room) {
    engine.write_line("The room was empty! You snag the treasure");
    engine.handle_treasure(room);
}

void meet_adventurer(GameEngine& engine, Room& room) {
    engine.write_line("There's another adventurer in the room! Do you want to barter with them?");
    if (engine.give_choice("Attack or Barter?", {"Attack that knave!", "Propose a trade"}) == 0) {
        engine.handle_fight(room);
    } else {
        trade_for_treasure(engine, room);
    }
}

void meet_priestess(GameEngine& engine, Room& room) {
    if (is_black_suit(room.encounter.suit)) {
        engine.write_line("The priestess steals your stuff. Damn");
        engine.discard_card(room.treasure);
        return;
    }
    const int choice = engine.give_choice("Do you want to be healed or take the treasure?",
                                          {"Heal me!", "Take the treasure"});
    if (choice != 0) {
        engine.handle_treasure(room);
        return;
    }
    engine.write_line("The priestess heals you!");
    // Healing never takes away health the player already has.
    engine.health = std::max(engine.health, kHealingTo);
    engine.discard_card(room.treasure);
}

void meet_merchant(GameEngine& engine, const Room& room) {
    engine.write_line("There's a merchant in the room!");
    trade_for_treasure(engine, room);
}

void meet_morvek(GameEngine& engine, Room& room) {
    engine.write_line("Morvek is here!");
    engine.handle_morvek(room);
}

void meet_monster(GameEngine& engine, Room& room) {
    engine.write_line("Let the battle begin!");
    engine.handle_fight(room);
}

}  // namespace

void settle_room(GameEngine& engine, Room& room) {
    switch (room.encounter.value) {
        case ACE:
            meet_empty_room(engine, room);
            break;
        case JACK:
            meet_adventurer(engine, room);
            break;
        case QUEEN:
            meet_priestess(engine, room);
            break;
        case KING:
            meet_merchant(engine, room);
            break;
        case JOKER:
            meet_morvek(engine, room);
            break;
        default:
            meet_monster(engine, room);
            break;
    }
}
