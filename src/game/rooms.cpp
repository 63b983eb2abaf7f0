// What stands in a room, decided by the value of its encounter card.
#include <array>

#include "game/game.hpp"

namespace {

// This is the place of the attack option in kAttackOrTrade; the two must change together.
constexpr int kAttack = 0;

constexpr std::array<std::string_view, 2> kAttackOrTrade{"Attack that knave!", "Propose a trade"};
constexpr FixedMenu kAttackOrBarter{MenuKind::AttackOrBarter, "Attack or Barter?", kAttackOrTrade};

void meet_empty_room(GameEngine& engine, const Room& room) {
    engine.write_line("The room was empty! You snag the treasure");
    engine.handle_treasure(room);
}

// "Attack or Barter?" is asked next (see ROOM_LOOP); its answer comes back to
// answer_adventurer.
void meet_adventurer(GameEngine& engine, const Room& room) {
    engine.write_line("There's another adventurer in the room! Do you want to barter with them?");
    // The step keeps the room as its two cards' places in the master deck, with the question still
    // open.
    engine.push_step(step::MeetAdventurer{RoomCards::of(room), false});
}

void meet_merchant(GameEngine& engine, const Room& room) {
    // A merchant offers the room's treasure itself, so the trade needs that card alone and not the
    // room.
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

// Only the card's value decides; its suit plays no part here. Values not named below, such as a 7,
// are monsters to fight.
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

// Any answer but the first proposes a trade.
void answer_adventurer(GameEngine& engine, const Room& room, int choice) {
    // Choice 0 fights for the room's treasure; 1 tries to buy it, and so would any other number,
    // such as 5 or -1, since no range is checked here.
    if (choice == kAttack) {
        engine.handle_fight(room);
    } else {
        engine.handle_trade(room.treasure);
    }
}

// The extern declaration in game.hpp gives this constant external linkage; a const at namespace
// scope would otherwise be visible in this file alone.
const RoomLoop ROOM_LOOP{begin_game, walk_room, &kAttackOrBarter, answer_adventurer};
