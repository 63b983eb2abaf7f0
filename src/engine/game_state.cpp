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

// Marks the end of the inventory, of the hand deck and of the rooms: no
// card's place.
constexpr unsigned char kEnd = 0xFF;

constexpr std::size_t kRoomBytes = 3;
constexpr std::size_t kNumberBytes = sizeof(std::uint32_t);

// Three numbers, two lists of cards and the rooms, each with its end mark.
std::size_t key_size(const GameState& state) {
    return 3 * kNumberBytes + state.inventory.size() + 1 + state.hand_deck.size() + 1 +
           kRoomBytes * state.rooms.size() + 1;
}

}  // namespace

// Three numbers (health, maximum health, damage bonus: four bytes each,
// lowest first), the inventory's and the hand deck's places each with an end
// mark, and three bytes a room (encounter, treasure, visited) with an end
// mark. A card's place is below 54, so no card is taken for an end mark.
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
    out = state.inventory.copy_places(out);
    *out++ = kEnd;
    out = state.hand_deck.copy_places(out);
    *out++ = kEnd;
    for (std::size_t i = 0; i < state.rooms.size(); ++i) {
        *out++ = state.rooms.encounter_place(i);
        *out++ = state.rooms.treasure_place(i);
        *out++ = state.rooms.visited(i) ? 1 : 0;
    }
    *out++ = kEnd;
    assert(reinterpret_cast<char*>(out) == key.data() + key.size());
}

std::uint32_t KeyReader::number() {
    std::uint32_t number = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        number |= static_cast<std::uint32_t>(byte()) << shift;
    }
    return number;
}

void KeyReader::bytes(void* into, std::size_t size) {
    if (size > key_.size() - at_) {
        overrun_ = true;
        at_ = key_.size();
        return;
    }
    std::memcpy(into, key_.data() + at_, size);
    at_ += size;
}

namespace {

// Cards up to the end mark; false for a byte that is no card's place, or
// more cards than the deck has.
bool read_cards(KeyReader& reader, Cards& into) {
    into.clear();
    for (unsigned char place = reader.byte(); place != kEnd; place = reader.byte()) {
        if (place >= CARDS.size() || into.size() >= CARDS.size()) {
            return false;
        }
        into.push_back(CARDS[place]);
    }
    return true;
}

}  // namespace

bool read_state_key(KeyReader& reader, GameState& state) {
    state.health = static_cast<int>(reader.number());
    state.max_health = static_cast<int>(reader.number());
    state.damage_bonus = static_cast<int>(reader.number());
    if (!read_cards(reader, state.inventory) || !read_cards(reader, state.hand_deck)) {
        return false;
    }
    state.rooms.clear();
    for (unsigned char encounter = reader.byte(); encounter != kEnd; encounter = reader.byte()) {
        const unsigned char treasure = reader.byte();
        const unsigned char visited = reader.byte();
        if (encounter >= CARDS.size() || treasure >= CARDS.size() || visited > 1 ||
            state.rooms.size() >= Rooms::kCapacity) {
            return false;
        }
        state.rooms.push_back(Room{CARDS[encounter], CARDS[treasure], visited == 1});
    }
    return true;
}
