// What stands in a room, decided by the value of its encounter card.
#include "game/game.hpp"

namespace {

void meet_empty_room(GameEngine& engine, const Room& room) {
    engine.write_line("The room was empty! You snag the treasure");
    engine.handle_treasure(room);
}

void meet_adventurer(GameEngine& engine, const Room& room) {
    engine.write_line("There's another adventurer in the room! Do you want to barter with them?");
    const GameEngine::PendingStep pending(engine, step::MeetAdventurer{room});
    static const std::string kAttackOrBarter = "Attack or Barter?";
    static const std::vector<std::string> kOptions{"Attack that knave!", "Propose a trade"};
    if (engine.choose_first(MenuKind::AttackOrBarter, kAttackOrBarter, kOptions)) {
        engine.handle_fight(room);
    } else {
        engine.handle_trade(room.treasure);
    }
}

void meet_merchant(GameEngine& engine, const Room& room) {
    engine.write_line("There's a merchant in the room!");
    engine.handle_trade(room.treasure);
}

void meet_morvek(GameEngine& engine, const Room& room) {
    engine.write_line("Morvek is here!");
    engine.handle_morvek(room);
}

void meet_monster(GameEngine& engine, const Room& room) {
    engine.write_line("Let the battle begin!");
    engine.handle_fight(room);
}

}  // namespace

void settle_room(GameEngine& engine, const Room& room) {
    switch (room.encounter.value) {
        case ACE:
            meet_empty_room(engine, room);
            break;
        case JACK:
            meet_adventurer(engine, room);
            break;
        case QUEEN:
            engine.handle_priestess(room);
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
