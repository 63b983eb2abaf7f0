// Start-up and the walk through the rooms.
#include <algorithm>
#include <cstdint>

#include "engine/lines.hpp"
#include "engine/text.hpp"
#include "game/game.hpp"
#include "game/random.hpp"

namespace {

// Writes the "D: I: H:" line and returns the card count it shows.
std::size_t write_status(GameEngine& engine) {
    // The first figure is what is left of the total once the inventory and the hand deck are taken
    // off: with a count of 54, 3 cards held and 20 in the hand deck, it shows 31.
    const GameState& state = engine.state();
    const std::size_t count = card_count(state);
    const std::size_t in_rooms = count - state.inventory.size() - state.hand_deck.size();
    engine.write_line("D: ", in_rooms, " I: ", state.inventory.size(),
                      " H: ", state.hand_deck.size());
    return count;
}

void write_holdings(GameEngine& engine) {
    const GameState& state = engine.state();
    engine.write_line("Your health is at ", state.health, " of ", state.max_health);
    engine.write_line("You are holding:");
    if (state.inventory.empty()) {
        engine.write_line("  Nothing");
    }
    for (const auto& card : state.inventory) {
        engine.write_line("  ", text::Item{card});
    }
    engine.write_line();
}

std::size_t rooms_to_walk(const GameState& state) {
    // Both ends of the walk use this bound, so begin_game and walk_room agree on which room is the
    // last.
    return std::min(state.rooms.size(), std::size_t{DUNGEON_SIZE});
}

}  // namespace

void begin_game(GameEngine& engine) {
    write_banner(engine);
    // With no room to walk, the run ends right after the banner, and walk_room never indexes an
    // empty dungeon.
    if (rooms_to_walk(engine.state()) == 0) {
        engine.end_run(RunEnd::LastRoom);
        return;
    }
    engine.push_step(step::WalkRoom{0, 0, step::WalkRoom::Phase::Enter});
}

GameEngine deal_with(const RandomSource& random, const RoomLoop& room_loop) {
    return GameEngine::dealt(Cards(CARDS.begin(), CARDS.end()), random, &room_loop);
}

GameEngine deal_game(unsigned seed, const RoomLoop& room_loop) {
    return deal_with(RandomSource::seeded(seed), room_loop);
}

DrawnGame deal_program_game() {
    // The generator is seeded while the argument is evaluated, before the game is constructed with
    // the function that draws from it.
    return DrawnGame(program_draw(DUNGEON_SEED), &ROOM_LOOP);
}

void write_banner(GameEngine& engine) {
    engine.write_line(fixed_lines::kBannerRule);
    engine.write_line(fixed_lines::kBannerTitle);
    engine.write_line(fixed_lines::kBannerRule);
}

// Each call does one phase and returns; the phase left in the step says where the next call goes
// on.
void walk_room(GameEngine& engine, GameState& state, step::WalkRoom& walk) {
    switch (walk.phase) {
        case step::WalkRoom::Phase::Enter: {
            // The count is kept in one byte of the step, so it must stay below 256: a larger one
            // would wrap and look like a lost card on leaving.
            walk.cards_before = static_cast<std::uint8_t>(write_status(engine));
            state.rooms.visit(walk.index);
            const Room room = state.rooms[walk.index];
            engine.write_line("You enter the room and see ", room.encounter.encounter_name, ' ',
                              room.encounter.value);
            // Settling may only push steps and return, with the encounter still to play out. The
            // walk then waits below them and goes on at Leave once they are popped.
            walk.phase = step::WalkRoom::Phase::Leave;
            settle_room(engine, room);
            return;
        }
        case step::WalkRoom::Phase::Leave: {
            // The discard comes before the second count, so that the status line shows the room as
            // it is left.
            engine.discard_card(state.rooms[walk.index].encounter);
            const std::size_t before = walk.cards_before;
            const std::size_t after = write_status(engine);
            // If 54 cards were counted on entering and 53 now, this writes "54 53" and then the
            // lost-card line.
            if (after != before) {
                engine.write_line(before, ' ', after);
                engine.write_line(fixed_lines::kLostCard);
            }
            write_holdings(engine);
            // With 9 rooms to walk, index 7 gives 8 < 9 and pauses, while index 8 gives 9 < 9 and
            // ends the run.
            if (walk.index + std::size_t{1} < rooms_to_walk(state)) {
                walk.phase = step::WalkRoom::Phase::Left;  // a pause before the next room
            } else {
                engine.end_run(RunEnd::LastRoom);
            }
            return;
        }
        case step::WalkRoom::Phase::Left:
            // The index moves only after the pause, during which the step still names the room
            // just left. Leave has already checked that a next room exists.
            ++walk.index;
            walk.phase = step::WalkRoom::Phase::Enter;
            return;
    }
}
