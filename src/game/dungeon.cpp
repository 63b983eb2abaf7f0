// Start-up and the walk through the rooms.
#include <algorithm>
#include <istream>
#include <ostream>

#include "engine/text.hpp"
#include "game/game.hpp"
#include "game/random.hpp"

namespace {

constexpr unsigned kSeed = 10;

// Each room not yet entered still holds its two cards.
std::size_t unvisited_cards(const GameEngine& engine) {
    const auto rooms = std::count_if(engine.rooms.begin(), engine.rooms.end(),
                                     [](const Room& room) { return !room.visited; });
    return 2 * static_cast<std::size_t>(rooms);
}

// Writes the "D: I: H:" line and returns the card count it shows.
std::size_t write_status(GameEngine& engine) {
    const std::size_t in_rooms = unvisited_cards(engine);
    engine.write_line(
        text::words("D:", in_rooms, "I:", engine.inventory.size(), "H:", engine.hand_deck.size()));
    return in_rooms + engine.inventory.size() + engine.hand_deck.size();
}

void write_holdings(GameEngine& engine) {
    engine.write_line(text::words("Your health is at", engine.health, "of", engine.max_health));
    engine.write_line("You are holding:");
    if (engine.inventory.empty()) {
        engine.write_line("  Nothing");
    }
    for (const auto& card : engine.inventory) {
        engine.write_line("  " + text::item_text(card));
    }
    engine.write_line("");
}

void walk_room(GameEngine& engine, Room& room, RoomSettler settle) {
    const std::size_t before = write_status(engine);
    room.visited = true;
    engine.write_line(text::words("You enter the room and see", room.encounter.encounter_name,
                                  room.encounter.value));
    settle(engine, room);
    engine.discard_card(room.encounter);
    const std::size_t after = write_status(engine);
    if (after != before) {
        engine.write_line(text::words(before, after));
        engine.write_line("*** We Lost a Card Somewhere! ***");
    }
    write_holdings(engine);
}

}  // namespace

void write_banner(GameEngine& engine) {
    engine.write_line("------------------------------");
    engine.write_line("| WELCOME TO MORVEKS DUNGEON |");
    engine.write_line("------------------------------");
}

void walk_rooms(GameEngine& engine, RoomSettler settle) {
    for (int i = 0; i < DUNGEON_SIZE && static_cast<std::size_t>(i) < engine.rooms.size(); ++i) {
        walk_room(engine, engine.rooms[static_cast<std::size_t>(i)], settle);
    }
}

int run_game(std::istream& in, std::ostream& out, EndOfRun end_of_run) {
    seed_random(kSeed);
    if (CARDS.empty()) {
        build_deck();
    }
    GameEngine engine(in, out, draw_random, std::move(end_of_run));
    engine.deck = CARDS;
    engine.setup_dungeon();
    write_banner(engine);
    walk_rooms(engine);
    return 0;
}
