/*
 * Sets up games whose random generator stands where their state's draw count says, so a game taken
 * up at any room draws the numbers due there.
 */
#include "lookahead/dungeon.hpp"

GameEngine Dungeon::at_room_start(const GameState& state, std::size_t room) const {
    GameEngine game = dealt;
    if (state.draws > dealt.state.draws) {
        // The copy is already past the deal's draws, so 60 wanted after 52 skips 8.
        game.skip_random(state.draws - dealt.state.draws);
    } else if (state.draws < dealt.state.draws) {
        game = made_dungeon(state, seed, *dealt.room_loop())
                   .dealt;  // drawn fewer: the numbers from the seed on
    }
    game.state = state;
    game.start_at_room(room);
    game.pause_between_rooms();
    return game;
}

Dungeon dealt_dungeon(unsigned seed, const RoomLoop& room_loop) {
    return Dungeon{deal_game(seed, room_loop), seed};
}

Dungeon fixed_dungeon() {
    return dealt_dungeon(DUNGEON_SEED);
}

Dungeon made_dungeon(const GameState& state, unsigned seed, const RoomLoop& room_loop) {
    GameEngine game(RandomSource::seeded(seed), &room_loop);
    // Freshly seeded, the generator has drawn nothing yet: the full count is skipped.
    game.skip_random(state.draws);
    game.state = state;
    return Dungeon{game, seed};
}
