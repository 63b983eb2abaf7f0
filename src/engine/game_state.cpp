#include "engine/game_state.hpp"

#include <cassert>

namespace {

// Marks the end of the inventory and of the hand deck: no card's place.
constexpr char kEndOfCards = '\xff';

// Where the key's bytes go: a string, or a hash that needs no string.
class Fnv1a {
  public:
    Fnv1a& operator+=(char c) {
        value_ = (value_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        return *this;
    }
    [[nodiscard]] std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

template <typename Sink>
void append_number(Sink& key, std::uint32_t number) {
    for (int shift = 0; shift < 32; shift += 8) {
        key += static_cast<char>((number >> shift) & 0xFFU);
    }
}

template <typename Sink, typename Cards>
void append_cards(Sink& key, const Cards& cards) {
    for (const Card& card : cards) {
        key += static_cast<char>(master_position(card));
    }
    key += kEndOfCards;
}

template <typename Sink>
void append_room(Sink& key, const Room& room) {
    key += static_cast<char>(master_position(room.encounter));
    key += static_cast<char>(master_position(room.treasure));
    key += static_cast<char>(room.visited ? 1 : 0);
}

constexpr std::size_t kRoomBytes = 3;
constexpr std::size_t kNumberBytes = sizeof(std::uint32_t);

template <typename Sink>
void write_key(Sink& key, const GameState& state) {
    append_number(key, static_cast<std::uint32_t>(state.health));
    append_number(key, static_cast<std::uint32_t>(state.max_health));
    append_number(key, static_cast<std::uint32_t>(state.damage_bonus));
    append_number(key, state.draws);
    append_cards(key, state.inventory);
    append_cards(key, state.hand_deck);
    for (const Room& room : state.rooms) {
        append_room(key, room);
    }
}

// Writes the key's bytes in place, into room made for them beforehand: as
// many bytes as key_size counts.
class KeyWriter {
  public:
    explicit KeyWriter(char* at) : at_(at) {}
    KeyWriter& operator+=(char c) {
        *at_++ = c;
        return *this;
    }
    [[nodiscard]] const char* at() const { return at_; }

  private:
    char* at_;
};

// Four numbers, two lists of cards with their end marks, three bytes a room.
std::size_t key_size(const GameState& state) {
    return 4 * kNumberBytes + state.inventory.size() + 1 + state.hand_deck.size() + 1 +
           kRoomBytes * state.rooms.size();
}

}  // namespace

void append_state_key(std::string& key, const GameState& state) {
    const std::size_t at = key.size();
    key.resize(at + key_size(state));
    KeyWriter writer(key.data() + at);
    write_key(writer, state);
    assert(writer.at() == key.data() + key.size());
}

std::string state_key(const GameState& state) {
    std::string key;
    append_state_key(key, state);
    return key;
}

namespace {

class KeyReader {
  public:
    explicit KeyReader(std::string_view key) : key_(key) {}

    std::uint32_t number() {
        std::uint32_t number = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            number |= static_cast<std::uint32_t>(byte()) << shift;
        }
        return number;
    }
    int signed_number() { return static_cast<int>(number()); }
    // Cards up to the end mark.
    template <typename Cards>
    void cards(Cards& into) {
        for (unsigned char place = byte(); place != static_cast<unsigned char>(kEndOfCards);
             place = byte()) {
            into.push_back(CARDS[place]);
        }
    }
    [[nodiscard]] bool done() const { return at_ >= key_.size(); }
    unsigned char byte() { return static_cast<unsigned char>(key_[at_++]); }

  private:
    std::string_view key_;
    std::size_t at_ = 0;
};

}  // namespace

GameState state_from_key(std::string_view key) {
    GameState state;
    KeyReader reader(key);
    state.health = reader.signed_number();
    state.max_health = reader.signed_number();
    state.damage_bonus = reader.signed_number();
    state.draws = reader.number();
    reader.cards(state.inventory);
    reader.cards(state.hand_deck);
    while (!reader.done()) {
        Room room;
        room.encounter = CARDS[reader.byte()];
        room.treasure = CARDS[reader.byte()];
        room.visited = reader.byte() != 0;
        state.rooms.push_back(room);
    }
    return state;
}

std::size_t GameStateHash::operator()(const GameState& state) const noexcept {
    Fnv1a hash;
    write_key(hash, state);
    return static_cast<std::size_t>(hash.value());
}

namespace {

// Each step as its kind, then what it holds; and how many bytes that takes.
template <typename Sink>
struct StepKey {
    Sink& key;

    void operator()(const step::WalkRoom& s) const {
        append_number(key, s.index);
        append_number(key, s.cards_before);
    }
    void operator()(const step::MeetAdventurer& s) const { append_room(key, s.room); }
    void operator()(const step::MeetPriestess& s) const { append_room(key, s.room); }
    void operator()(const step::Fight& s) const { append_room(key, s.room); }
    void operator()(const step::UseItem&) const {}
    void operator()(const step::Treasure& s) const { append_room(key, s.room); }
    void operator()(const step::Luck& s) const {
        append_number(key, s.given);
        append_number(key, s.untouched);
    }
    void operator()(const step::Morvek& s) const { append_room(key, s.room); }
    void operator()(const step::Trade& s) const {
        key += static_cast<char>(master_position(s.offered));
        append_number(key, static_cast<std::uint32_t>(s.put_up));
        append_number(key, static_cast<std::uint32_t>(s.put_up >> 32));
    }
};

struct StepKeySize {
    std::size_t operator()(const step::WalkRoom&) const { return 2 * kNumberBytes; }
    std::size_t operator()(const step::UseItem&) const { return 0; }
    std::size_t operator()(const step::Luck&) const { return 2 * kNumberBytes; }
    std::size_t operator()(const step::Trade&) const { return 1 + 2 * kNumberBytes; }
    // The others hold a room.
    template <typename Step>
    std::size_t operator()(const Step&) const {
        return kRoomBytes;
    }
};

}  // namespace

// Written in place, like the state's key: the menus of a search are many.
void append_position_key(std::string& key, const Position& position) {
    std::size_t size = key_size(position.state) + 1;
    for (const Pending& pending : position.pending) {
        size += 1 + std::visit(StepKeySize{}, pending);
    }
    const std::size_t at = key.size();
    key.resize(at + size);
    KeyWriter writer(key.data() + at);
    write_key(writer, position.state);
    writer += kEndOfCards;  // no room's byte: the state ends here
    for (const Pending& pending : position.pending) {
        writer += static_cast<char>(pending.index());
        std::visit(StepKey<KeyWriter>{writer}, pending);
    }
    assert(writer.at() == key.data() + key.size());
}
