// Start-up and the walk through the rooms.
#include <algorithm>
#include <istream>
#include <ostream>

#include "engine/text.hpp"
#include "game/game.hpp"
#include "game/random.hpp"

namespace {

// Each room not yet entered still holds its two cards.
std::size_t unvisited_cards(const GameEngine& engine) {
    const auto rooms = std::count_if(engine.state.rooms.begin(), engine.state.rooms.end(),
                                     [](const Room& room) { return !room.visited; });
    return 2 * static_cast<std::size_t>(rooms);
}

// Writes the "D: I: H:" line and returns the card count it shows.
std::size_t write_status(GameEngine& engine) {
    const std::size_t in_rooms = unvisited_cards(engine);
    engine.write_words("D:", in_rooms, "I:", engine.state.inventory.size(),
                       "H:", engine.state.hand_deck.size());
    return in_rooms + engine.state.inventory.size() + engine.state.hand_deck.size();
}

void write_holdings(GameEngine& engine) {
    engine.write_words("Your health is at", engine.state.health, "of", engine.state.max_health);
    engine.write_line("You are holding:");
    if (engine.state.inventory.empty()) {
        engine.write_line("  Nothing");
    }
    for (const auto& card : engine.state.inventory) {
        engine.write_words(" ", text::Item{card});  // indented by two blanks
    }
    engine.write_line("");
}

}  // namespace

GameEngine new_game(std::istream& in, std::ostream& out, RandomSource random, EndOfRun end_of_run) {
    GameEngine engine(in, out, std::move(random), std::move(end_of_run));
    engine.deck = CARDS;
    engine.setup_dungeon();
    return engine;
}

GameEngine deal_fixed_dungeon(std::istream& in, std::ostream& out, EndOfRun end_of_run) {
    seed_random(DUNGEON_SEED);
    return new_game(in, out, draw_random, std::move(end_of_run));
}

void write_banner(GameEngine& engine) {
    engine.write_line("------------------------------");
    engine.write_line("| WELCOME TO MORVEKS DUNGEON |");
    engine.write_line("------------------------------");
}

void walk_room(GameEngine& engine, Room& room, RoomSettler settle) {
    const std::size_t before = write_status(engine);
    room.visited = true;
    engine.write_words("You enter the room and see", room.encounter.encounter_name,
                       room.encounter.value);
    settle(engine, room);
    engine.discard_card(room.encounter);
    const std::size_t after = write_status(engine);
    if (after != before) {
        engine.write_words(before, after);
        engine.write_line("*** We Lost a Card Somewhere! ***");
    }
    write_holdings(engine);
}

void walk_rooms(GameEngine& engine, RoomSettler settle) {
    const std::size_t rooms = std::min(engine.state.rooms.size(), std::size_t{DUNGEON_SIZE});
    for (std::size_t i = 0; i < rooms; ++i) {
        walk_room(engine, engine.state.rooms[i], settle);
    }
}

bool play_fixed_dungeon(std::istream& in, std::ostream& out) {
    try {
        GameEngine engine = deal_fixed_dungeon(in, out, end_run_by_throwing);
        write_banner(engine);
        walk_rooms(engine);
        return true;
    } catch (const RunEnded&) {
        return false;
    }
}
