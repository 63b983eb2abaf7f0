// The game as a value: its random numbers, dealing, the steps run one after
// another until the game waits, discarding, the end of a run, the game's lines
// and its key.
#include "engine/game_engine.hpp"

#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/lines.hpp"

// --- Random numbers ---------------------------------------------------------

RandomSource RandomSource::seeded(unsigned seed, std::uint32_t drawn) {
    RandomSource source;
    source.seed_ = seed;
    source.generator_.seed_with(seed);
    for (std::uint32_t i = 0; i < drawn; ++i) {
        source.next();
    }
    return source;
}

RandomSource RandomSource::given(std::span<const int> numbers) {
    RandomSource source;
    source.given_ = numbers;
    source.from_list_ = true;
    return source;
}

int RandomSource::next() {
    ++drawn_;
    if (draw_ != nullptr) {
        return draw_();
    }
    if (from_list_) {
        return drawn_ <= given_.size() ? given_[drawn_ - 1] : 0;
    }
    return generator_.next();
}

namespace {

enum class Source : unsigned char { Seeded, Given, Outside };

void append_number(std::string& key, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        key += static_cast<char>((value >> shift) & 0xFFU);
    }
}

}  // namespace

void RandomSource::append_key(std::string& key) const {
    const Source source = draw_ != nullptr ? Source::Outside
                          : from_list_     ? Source::Given
                                           : Source::Seeded;
    key += static_cast<char>(source);
    append_number(key, source == Source::Seeded ? seed_ : 0);
    append_number(key, drawn_);
}

// Only a seeded generator can be made again from its bytes.
std::optional<RandomSource::Seeded> RandomSource::read_key(KeyReader& reader) {
    const unsigned char kind = reader.byte();
    const std::uint32_t seed = reader.number();
    const std::uint32_t count = reader.number();
    if (kind != static_cast<unsigned char>(Source::Seeded)) {
        return std::nullopt;
    }
    return Seeded{seed, count};
}

// --- Dealing ----------------------------------------------------------------

GameEngine::GameEngine(const GameState& state, const RandomSource& random,
                       const RoomLoop* room_loop)
    : state_(state), random_(random), room_loop_(room_loop) {}

GameEngine GameEngine::dealt(const Cards& deck, const RandomSource& random,
                             const RoomLoop* room_loop) {
    GameEngine game({}, random, room_loop);
    game.setup_dungeon(deck);
    return game;
}

void shuffle_deck(Cards& deck, RandomSource& random) {
    for (std::size_t i = 1; i < deck.size(); ++i) {
        const auto k = static_cast<std::size_t>(static_cast<unsigned>(random.next())) % (i + 1);
        if (k != i) {
            deck.swap(i, k);
        }
    }
}

// Deals from the back, encounter first, then treasure; the rest goes to the
// hand deck, last card first.
void GameEngine::setup_dungeon(Cards deck) {
    shuffle_deck(deck, random_);
    for (int rooms = 0; rooms < DUNGEON_SIZE && deck.size() >= 2; ++rooms) {
        Room next;
        next.encounter = deck.back();
        deck.pop_back();
        next.treasure = deck.back();
        deck.pop_back();
        state_.rooms.push_back(next);
    }
    while (!deck.empty()) {
        state_.hand_deck.push_back(deck.back());
        deck.pop_back();
    }
}

// --- Running the steps ------------------------------------------------------

// Plays until the game waits for something: each step on top runs on until
// the game waits at a menu or a pause, the run ends, or no step is left,
// which ends the run too.
void GameEngine::play(LineOut out) {
    out_ = out;
    run_steps();
    if (playing()) {
        end_run(RunEnd::LastRoom);
    }
    out_ = {};
}

void GameEngine::run_steps() {
    while (playing() && !steps_.empty()) {
        std::visit([this](auto& step) { resume(step); }, steps_.top());
    }
}

// Before the banner nothing is under way: the room loop begins the game.
void GameEngine::go_on(LineOut out) {
    if (!waiting_.paused()) {
        return;
    }
    out_ = out;
    waiting_ = Waiting{Waiting::Kind::Playing};
    if (steps_.empty() && room_loop_ != nullptr) {
        room_loop_->begin(*this);
    }
    play(out);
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

// The room loop's steps are the room loop's own; once a room is left, the
// game pauses before the next.
void GameEngine::resume(step::WalkRoom& walk) {
    if (room_loop_ == nullptr) {
        steps_.pop();
        return;
    }
    const bool leaving = walk.phase == step::WalkRoom::Phase::Leave;
    room_loop_->walk(*this, state_, walk);
    if (leaving && walk.phase == step::WalkRoom::Phase::Left && playing()) {
        waiting_ = Waiting{Waiting::Kind::Pause};
    }
}

void GameEngine::resume(const step::MeetAdventurer& meet) {
    if (meet.answered || room_loop_ == nullptr) {
        steps_.pop();  // the fight or the trade is over
        return;
    }
    give_choice(MenuKind::AttackOrBarter);
}

void GameEngine::answered(step::MeetAdventurer& meet, int choice) {
    meet.answered = true;
    room_loop_->answer_adventurer(*this, meet.room.room(), choice);
}

// No handler is under way any more; the room loop's step stays, to say which
// room the run ended in.
void GameEngine::end_run(RunEnd why) {
    while (steps_.size() > 1 ||
           (!steps_.empty() && !std::holds_alternative<step::WalkRoom>(steps_.top()))) {
        steps_.pop();
    }
    waiting_ = Waiting{Waiting::Kind::End, MenuKind::Fight, why};
}

// --- What the handlers share ------------------------------------------------

void GameEngine::discard_card(const Card& card) {
    write_line(text::Face{card}, " is discarded to hand deck");
    state_.hand_deck.push_back(card);
}

void GameEngine::take_into_inventory(const Card& card) {
    write_line(text::Face{card}, " added to inventory");
    state_.inventory.push_back(card);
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

// Marks the end of the steps: no step's kind.
constexpr unsigned char kEndOfSteps = 0xFF;

template <typename Step>
void append_bytes(std::string& key, const Step& step) {
    if constexpr (std::is_empty_v<Step>) {
        return;  // nothing held
    }
    const std::size_t at = key.size();
    key.resize(at + sizeof(Step));
    std::memcpy(key.data() + at, &step, sizeof(Step));
}

// The step of kind `index` whose bytes the reader is at.
template <std::size_t Index = 0>
bool read_step(KeyReader& reader, std::size_t index, Step& step) {
    if constexpr (Index < std::variant_size_v<Step>) {
        if (index != Index) {
            return read_step<Index + 1>(reader, index, step);
        }
        using Kind = std::variant_alternative_t<Index, Step>;
        Kind kind{};
        if constexpr (!std::is_empty_v<Kind>) {
            reader.bytes(&kind, sizeof(Kind));
        }
        step = kind;
        return true;
    } else {
        return false;
    }
}

bool sound_room(const RoomCards& room) {
    return room.encounter < CARDS.size() && room.treasure < CARDS.size();
}

// Whether the byte of a flag read from a key is one a flag can hold: its
// bytes are looked at, not its value.
bool flag(const bool& member) {
    unsigned char byte = 0;
    std::memcpy(&byte, &member, 1);
    return byte <= 1;
}

// A step as the handlers make them: every card one of the deck's, every
// phase one of its own.
bool sound_step(const Step& step, const GameState& state) {
    return std::visit(
        [&state](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, step::WalkRoom>) {
                return kind.index < state.rooms.size() && kind.phase <= step::WalkRoom::Phase::Left;
            } else if constexpr (std::is_same_v<Kind, step::MeetAdventurer> ||
                                 std::is_same_v<Kind, step::MeetPriestess>) {
                return sound_room(kind.room) && flag(kind.answered);
            } else if constexpr (std::is_same_v<Kind, step::Fight>) {
                return sound_room(kind.room) && flag(kind.won);
            } else if constexpr (std::is_same_v<Kind, step::Treasure>) {
                return sound_room(kind.room) && kind.phase <= step::Treasure::Phase::Morvek;
            } else if constexpr (std::is_same_v<Kind, step::Luck>) {
                return flag(kind.giving);
            } else if constexpr (std::is_same_v<Kind, step::Morvek>) {
                return sound_room(kind.room) && flag(kind.prize_given) &&
                       flag(kind.treasure_settled);
            } else if constexpr (std::is_same_v<Kind, step::Trade>) {
                return kind.offered < CARDS.size() && flag(kind.selling);
            } else {
                return std::is_empty_v<Kind>;
            }
        },
        step);
}

bool sound_waiting(const Waiting& waiting) {
    return waiting.kind < Waiting::Kind::Playing && waiting.menu <= MenuKind::Morvek &&
           waiting.end <= RunEnd::LastRoom;
}

}  // namespace

// The state's bytes; each step's kind and bytes, then an end mark; what the
// game waits for (three bytes); and where its random numbers stand.
void GameEngine::append_key(std::string& key) const {
    append_state_key(key, state_);
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        key += static_cast<char>(steps_[i].index());
        std::visit([&key](const auto& step) { append_bytes(key, step); }, steps_[i]);
    }
    key += static_cast<char>(kEndOfSteps);
    key += static_cast<char>(waiting_.kind);
    key += static_cast<char>(waiting_.menu);
    key += static_cast<char>(waiting_.end);
    random_.append_key(key);
}

std::string GameEngine::key() const {
    std::string key;
    append_key(key);
    return key;
}

std::optional<GameEngine> GameEngine::from_key(std::string_view key, const RoomLoop* room_loop) {
    KeyReader reader(key);
    GameEngine game({}, {}, room_loop);
    if (!read_state_key(reader, game.state_)) {
        return std::nullopt;
    }
    for (unsigned char index = reader.byte(); index != kEndOfSteps; index = reader.byte()) {
        Step step;
        if (game.steps_.size() == Steps::kCapacity || !read_step(reader, index, step) ||
            !sound_step(step, game.state_)) {
            return std::nullopt;
        }
        game.steps_.push(step);
    }
    game.waiting_.kind = static_cast<Waiting::Kind>(reader.byte());
    game.waiting_.menu = static_cast<MenuKind>(reader.byte());
    game.waiting_.end = static_cast<RunEnd>(reader.byte());
    const std::optional<RandomSource::Seeded> source = RandomSource::read_key(reader);
    if (!sound_waiting(game.waiting_) || !source || !reader.read_exactly()) {
        return std::nullopt;
    }
    // Every byte read was sound: the numbers are drawn again up to where they stood.
    game.random_ = RandomSource::seeded(source->seed, source->drawn);
    if (game.key() != key) {
        return std::nullopt;
    }
    return game;
}

bool operator==(const GameEngine& a, const GameEngine& b) {
    return a.state_ == b.state_ && a.steps_ == b.steps_ && a.random_ == b.random_ &&
           a.room_loop_ == b.room_loop_ && a.waiting_ == b.waiting_;
}

// --- A game drawing from outside ----------------------------------------------

RandomSource RandomSource::drawn_by(Draw draw) {
    RandomSource drawing;
    drawing.draw_ = draw;
    return drawing;
}

DrawnGame::DrawnGame(Draw draw, const RoomLoop* room_loop)
    : game_(GameEngine::dealt(Cards(CARDS.begin(), CARDS.end()), RandomSource::drawn_by(draw),
                              room_loop)) {}
