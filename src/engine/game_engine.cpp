// The game as a value: dealing, the steps run one after another until the
// game waits, discarding, the end of a run, the game's lines and its key.
#include "engine/game_engine.hpp"

#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/lines.hpp"

GameEngine::GameEngine(const RandomSource& random, const RoomLoop* room_loop)
    : random_(random), room_loop_(room_loop) {}

// --- Dealing ----------------------------------------------------------------

void GameEngine::setup_dungeon() {
    shuffle_deck();
    deal_dungeon();
}

// One draw for every position after the first.
void GameEngine::shuffle_deck() {
    for (std::size_t i = 1; i < deck.size(); ++i) {
        const auto k = static_cast<std::size_t>(static_cast<unsigned>(draw_random())) % (i + 1);
        if (k != i) {
            deck.swap(i, k);
        }
    }
}

// Deals from the back, encounter first, then treasure; the rest goes to the
// hand deck, last card first.
void GameEngine::deal_dungeon(int room_count) {
    for (int dealt = 0; dealt < room_count && deck.size() >= 2; ++dealt) {
        Room next;
        next.encounter = deck.back();
        deck.pop_back();
        next.treasure = deck.back();
        deck.pop_back();
        state.rooms.push_back(next);
    }
    while (!deck.empty()) {
        state.hand_deck.push_back(deck.back());
        deck.pop_back();
    }
}

int GameEngine::draw_random() {
    ++state.draws;
    return random_.next();
}

// --- Running the steps ------------------------------------------------------

// A game begins once: one under way, or over, is left as it is.
void GameEngine::begin(LineOut out) {
    if (!steps_.empty() || waiting_ || ended_) {
        return;
    }
    out_ = out;
    if (room_loop_ != nullptr) {
        room_loop_->begin(*this);
    }
    run_steps();
    out_ = {};
}

void GameEngine::run(LineOut out) {
    out_ = out;
    between_rooms_ = false;
    run_steps();
    out_ = {};
}

// Each step on top runs on until the game waits (for an answer, or between
// rooms), the run ends, or no step is left.
void GameEngine::run_steps() {
    while (!waiting_ && !ended_ && !between_rooms_ && !steps_.empty()) {
        std::visit([this](auto& step) { resume(step); }, steps_.top());
    }
}

void GameEngine::start_at_room(std::size_t index) {
    steps_.clear();
    steps_.push(step::WalkRoom{static_cast<std::uint8_t>(index), 0, step::WalkRoom::Phase::Enter});
    waiting_ = false;
    between_rooms_ = false;
    ended_.reset();
}

std::optional<std::size_t> GameEngine::room() const {
    if (steps_.empty()) {
        return std::nullopt;
    }
    if (const auto* walk = std::get_if<step::WalkRoom>(&steps_[0])) {
        return walk->index;
    }
    return std::nullopt;
}

// The room loop's steps are the room loop's own.
void GameEngine::resume(step::WalkRoom& walk) {
    if (room_loop_ == nullptr) {
        steps_.pop();
        return;
    }
    const bool leaving = walk.phase == step::WalkRoom::Phase::Leave;
    room_loop_->walk(*this, walk);
    if (leaving && pauses_between_rooms_ && !ended_) {
        between_rooms_ = true;
    }
}

void GameEngine::resume(const step::MeetAdventurer& meet) {
    if (meet.answered || room_loop_ == nullptr) {
        steps_.pop();  // the fight or the trade is over
        return;
    }
    give_choice(*room_loop_->attack_or_barter);
}

void GameEngine::answered(step::MeetAdventurer& meet, int choice) {
    meet.answered = true;
    room_loop_->answer_adventurer(*this, meet.room.room(), choice);
}

void GameEngine::end_run(RunEnd why) {
    ended_ = why;
    steps_.clear();
    waiting_ = false;
    between_rooms_ = false;
}

// --- What the handlers share ------------------------------------------------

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

// --- Lines ------------------------------------------------------------------

// Kept from line to line and from game to game, so that a line needs no
// allocation; never part of a game.
std::string& GameEngine::line_buffer() {
    thread_local std::string line;
    return line;
}

void GameEngine::send_line() {
    std::string& line = line_buffer();
    line += '\n';
    out_.send(line);
}

// --- The game as a value ----------------------------------------------------

namespace {

template <typename Step>
void append_bytes(std::string& key, const Step& step) {
    if constexpr (std::is_empty_v<Step>) {
        return;  // nothing held
    }
    const std::size_t at = key.size();
    key.resize(at + sizeof(Step));
    std::memcpy(key.data() + at, &step, sizeof(Step));
}

}  // namespace

void GameEngine::append_key(std::string& key) const {
    append_state_key(key, state);
    key += '\xff';  // no room's byte: the state ends here
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        key += static_cast<char>(steps_[i].index());
        std::visit([&key](const auto& step) { append_bytes(key, step); }, steps_[i]);
    }
    for (std::size_t i = 0; i < deck.size(); ++i) {
        key += static_cast<char>(deck.place(i));
    }
    key += '\xff';
    const unsigned flags = (waiting_ ? 1U : 0U) | (pauses_between_rooms_ ? 2U : 0U) |
                           (between_rooms_ ? 4U : 0U) | (ended_ ? 8U : 0U);
    key += static_cast<char>(flags);
    key += static_cast<char>(menu_kind_);
    key += static_cast<char>(ended_ ? static_cast<int>(*ended_) : 0xff);
}

std::string GameEngine::key() const {
    std::string key;
    append_key(key);
    return key;
}

bool operator==(const GameEngine& a, const GameEngine& b) {
    return a.state == b.state && a.deck == b.deck && a.steps_ == b.steps_ &&
           a.random_ == b.random_ && a.room_loop_ == b.room_loop_ &&
           a.fixed_menu_ == b.fixed_menu_ && a.menu_kind_ == b.menu_kind_ &&
           a.waiting_ == b.waiting_ && a.pauses_between_rooms_ == b.pauses_between_rooms_ &&
           a.between_rooms_ == b.between_rooms_ && a.ended_ == b.ended_;
}
