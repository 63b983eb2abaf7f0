#include "engine/game_state.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

Cards::Cards(std::initializer_list<Card> cards) : Cards(cards.begin(), cards.end()) {}

void Cards::push_back(const Card& card) {
    const std::uint8_t at = master_position(card);
    assert(at < CARDS.size() && size_ < CARDS.size());
    if (at >= CARDS.size() || size_ >= CARDS.size()) {
        return;  // no card of the deck, or more cards than the deck has
    }
    places_[(first_ + size_) % kCapacity] = at;
    ++size_;
}

void Cards::push_front(const Card& card) {
    const std::uint8_t at = master_position(card);
    assert(at < CARDS.size() && size_ < CARDS.size());
    if (at >= CARDS.size() || size_ >= CARDS.size()) {
        return;
    }
    first_ = static_cast<std::uint8_t>((first_ + kCapacity - 1) % kCapacity);
    places_[first_] = at;
    ++size_;
}

std::uint8_t* Cards::copy_places(std::uint8_t* out) const {
    const std::size_t to_end = std::min<std::size_t>(size_, kCapacity - first_);
    std::memcpy(out, places_.data() + first_, to_end);
    std::memcpy(out + to_end, places_.data(), size_ - to_end);
    return out + size_;
}

void Cards::erase_at(std::size_t index) {
    for (std::size_t i = index; i + 1 < size_; ++i) {
        places_[(first_ + i) % kCapacity] = places_[(first_ + i + 1) % kCapacity];
    }
    --size_;
}

bool operator==(const Cards& a, const Cards& b) {
    if (a.size_ != b.size_) {
        return false;
    }
    for (std::size_t i = 0; i < a.size_; ++i) {
        if (a.place(i) != b.place(i)) {
            return false;
        }
    }
    return true;
}

Rooms::Rooms(std::initializer_list<Room> rooms) {
    for (const Room& room : rooms) {
        push_back(room);
    }
}

void Rooms::push_back(const Room& room) {
    assert(size_ < kCapacity);
    if (size_ >= kCapacity) {
        return;
    }
    encounters_[size_] = master_position(room.encounter);
    treasures_[size_] = master_position(room.treasure);
    if (room.visited) {
        visit(size_);
    }
    ++size_;
}

bool operator==(const Rooms& a, const Rooms& b) {
    const auto n = static_cast<std::ptrdiff_t>(a.size_);
    const std::uint32_t used = a.size_ >= 32 ? ~0U : (std::uint32_t{1} << a.size_) - 1;
    return a.size_ == b.size_ && (a.visited_ & used) == (b.visited_ & used) &&
           std::equal(a.encounters_.begin(), a.encounters_.begin() + n, b.encounters_.begin()) &&
           std::equal(a.treasures_.begin(), a.treasures_.begin() + n, b.treasures_.begin());
}

std::size_t card_count(const GameState& state) {
    std::size_t unvisited = 0;
    for (std::size_t i = 0; i < state.rooms.size(); ++i) {
        unvisited += state.rooms.visited(i) ? 0 : 1;
    }
    return 2 * unvisited + state.inventory.size() + state.hand_deck.size();
}

namespace {

// Marks the end of the inventory and of the hand deck: no card's place.
constexpr char kEndOfCards = '\xff';

constexpr std::size_t kRoomBytes = 3;
constexpr std::size_t kNumberBytes = sizeof(std::uint32_t);

// Four numbers, two lists of cards with their end marks, three bytes a room.
std::size_t key_size(const GameState& state) {
    return 4 * kNumberBytes + state.inventory.size() + 1 + state.hand_deck.size() + 1 +
           kRoomBytes * state.rooms.size();
}

}  // namespace

// Four numbers (health, maximum health, damage bonus, draws: four bytes
// each, lowest first), the inventory's and the hand deck's places each with
// an end mark, and three bytes a room (encounter, treasure, visited).
void append_state_key(std::string& key, const GameState& state) {
    const std::size_t at = key.size();
    key.resize(at + key_size(state));
    auto* out = reinterpret_cast<std::uint8_t*>(key.data() + at);
    const auto number = [&out](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            *out++ = static_cast<std::uint8_t>((value >> shift) & 0xFFU);
        }
    };
    number(static_cast<std::uint32_t>(state.health));
    number(static_cast<std::uint32_t>(state.max_health));
    number(static_cast<std::uint32_t>(state.damage_bonus));
    number(state.draws);
    out = state.inventory.copy_places(out);
    *out++ = static_cast<std::uint8_t>(kEndOfCards);
    out = state.hand_deck.copy_places(out);
    *out++ = static_cast<std::uint8_t>(kEndOfCards);
    for (std::size_t i = 0; i < state.rooms.size(); ++i) {
        *out++ = state.rooms.encounter_place(i);
        *out++ = state.rooms.treasure_place(i);
        *out++ = state.rooms.visited(i) ? 1 : 0;
    }
    assert(reinterpret_cast<char*>(out) == key.data() + key.size());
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
    void cards(Cards& into) {
        for (unsigned char place = byte(); place != static_cast<unsigned char>(kEndOfCards);
             place = byte()) {
            into.push_back(CARDS[place]);
        }
    }
    [[nodiscard]] bool done() const { return at_ >= key_.size(); }
    unsigned char byte() {
        return at_ < key_.size() ? static_cast<unsigned char>(key_[at_++]) : 0xFF;
    }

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
        const unsigned char encounter = reader.byte();
        const unsigned char treasure = reader.byte();
        const bool visited = reader.byte() != 0;
        state.rooms.push_back(Room{CARDS[encounter], CARDS[treasure], visited});
    }
    return state;
}
