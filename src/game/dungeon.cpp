// Start-up and the walk through the rooms.
#include <algorithm>
#include <cstdint>
#include <istream>
#include <ostream>

#include "engine/lines.hpp"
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
    engine.write_line("D: ", in_rooms, " I: ", engine.state.inventory.size(),
                      " H: ", engine.state.hand_deck.size());
    return in_rooms + engine.state.inventory.size() + engine.state.hand_deck.size();
}

void write_holdings(GameEngine& engine) {
    engine.write_line("Your health is at ", engine.state.health, " of ", engine.state.max_health);
    engine.write_line("You are holding:");
    if (engine.state.inventory.empty()) {
        engine.write_line("  Nothing");
    }
    for (const auto& card : engine.state.inventory) {
        engine.write_line("  ", text::Item{card});
    }
    engine.write_line();
}

}  // namespace

GameEngine deal_game(unsigned seed, AnswerSource& answers, std::ostream& out, EndOfRun end_of_run) {
    seed_random(seed);
    GameEngine engine(answers, out, draw_random, std::move(end_of_run));
    engine.deck = CARDS;
    engine.setup_dungeon();
    return engine;
}

RunEnd play_game(GameEngine& engine) {
    try {
        write_banner(engine);
        walk_rooms(engine);
        return RunEnd::LastRoom;
    } catch (const RunEnded& ended) {
        return ended.why;
    }
}

void write_banner(GameEngine& engine) {
    engine.write_line(fixed_lines::kBannerRule);
    engine.write_line(fixed_lines::kBannerTitle);
    engine.write_line(fixed_lines::kBannerRule);
}

void walk_room(GameEngine& engine, std::size_t index, RoomSettler settle) {
    const std::size_t before = write_status(engine);
    const GameEngine::PendingStep pending(
        engine,
        step::WalkRoom{static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(before)});
    Room& room = engine.state.rooms[index];
    room.visited = true;
    engine.write_line("You enter the room and see ", room.encounter.encounter_name, ' ',
                      room.encounter.value);
    settle(engine, room);
    engine.discard_card(room.encounter);
    const std::size_t after = write_status(engine);
    if (after != before) {
        engine.write_line(before, ' ', after);
        engine.write_line(fixed_lines::kLostCard);
    }
    write_holdings(engine);
}

void walk_rooms(GameEngine& engine, RoomSettler settle) {
    const std::size_t rooms = std::min(engine.state.rooms.size(), std::size_t{DUNGEON_SIZE});
    for (std::size_t i = 0; i < rooms; ++i) {
        walk_room(engine, i, settle);
    }
}
