#include "engine/game_engine.hpp"

#include <cstdlib>
#include <ostream>
#include <utility>

#include "engine/lines.hpp"

void exit_process(RunEnd /*why*/) {
    std::exit(0);
}

void end_run_by_throwing(RunEnd why) {
    throw RunEnded{why};
}

GameEngine::GameEngine(AnswerSource& answers, std::ostream& out, RandomSource random,
                       EndOfRun end_of_run)
    : answers_(answers),
      out_(out),
      random_(std::move(random)),
      end_of_run_(std::move(end_of_run)) {}

bool GameEngine::takes_lines() const {
    return out_.rdbuf() != nullptr && out_.good();
}

// Straight to the stream's buffer, as the stream's own write and flush would
// do it, without their checks around every line: once the stream has failed,
// nothing more is written.
void GameEngine::send_line() {
    line_ += '\n';
    std::streambuf* sink = out_.rdbuf();
    const auto size = static_cast<std::streamsize>(line_.size());
    if (sink->sputn(line_.data(), size) != size || sink->pubsync() == -1) {
        out_.setstate(std::ios::badbit);
    }
}

int GameEngine::draw_random() {
    ++state.draws;
    return random_();
}

void GameEngine::setup_dungeon() {
    shuffle_deck();
    deal_dungeon();
}

// One draw for every position after the first.
void GameEngine::shuffle_deck() {
    for (std::size_t i = 1; i < deck.size(); ++i) {
        const auto k = static_cast<std::size_t>(static_cast<unsigned>(draw_random())) % (i + 1);
        if (k != i) {
            std::swap(deck[i], deck[k]);
        }
    }
}

// Deals from the back, encounter first, then treasure; the rest goes to the
// hand deck, last card first.
void GameEngine::deal_dungeon(int room_count) {
    for (int dealt = 0; dealt < room_count && deck.size() >= 2; ++dealt) {
        Room room;
        room.encounter = deck.back();
        deck.pop_back();
        room.treasure = deck.back();
        deck.pop_back();
        state.rooms.push_back(room);
    }
    while (!deck.empty()) {
        state.hand_deck.push_back(deck.back());
        deck.pop_back();
    }
}

void GameEngine::discard_card(const Card& card) {
    write_line(text::Face{card}, " is discarded to hand deck");
    state.hand_deck.push_back(card);
}

void GameEngine::take_into_inventory(const Card& card) {
    write_line(text::Face{card}, " added to inventory");
    state.inventory.push_back(card);
}

void GameEngine::end_game() {
    write_line(fixed_lines::kYouDie);
    end_run(RunEnd::Death);
}

void GameEngine::end_run(RunEnd why) {
    end_of_run_(why);
    // The action must not come back; should it, the run still ends here.
    std::exit(0);
}
