// What a game is between two answers: the player's health, the cards held,
// the hand deck and the rooms. Every
// card of the game is one of the master deck's 54, so the places that hold
// cards hold them as their places in the master deck, a byte each: a whole
// state is a couple of hundred bytes that copy at once, with nothing to
// allocate, and a search of every way through the dungeon copies it millions
// of times.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "cards/card.hpp"

// A room as dealt: the card met on entering it and the card it keeps.
struct Room {
    Card encounter;        // its value decides what stands in the room
    Card treasure;         // what the player can win there
    bool visited = false;  // set as the player enters; never cleared

    friend bool operator==(const Room&, const Room&) = default;
};

// Walks one of the containers below front to back, through its
// operator[]: by reference where it holds what it gives (the cards), by value
// where it makes it (the rooms).
template <typename Container, typename Value, typename Reference>
class IndexIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Reference;

    IndexIterator() = default;
    IndexIterator(const Container* container, std::size_t index)
        : container_(container), index_(index) {}
    reference operator*() const { return (*container_)[index_]; }
    IndexIterator& operator++() {
        ++index_;
        return *this;
    }
    IndexIterator operator++(int) {
        IndexIterator was = *this;
        ++index_;
        return was;
    }
    friend bool operator==(const IndexIterator& a, const IndexIterator& b) {
        return a.index_ == b.index_;
    }

  private:
    const Container* container_ = nullptr;
    std::size_t index_ = 0;
};

// Cards in a row, front to back: the inventory, the hand deck, the deck before
// the deal. Taken from and added to at either end, and at any place. It holds
// at most the whole deck; a card that is not one of the deck's is not held.
class Cards {
  public:
    static constexpr std::size_t kCapacity = 64;  // a power of two, above the deck's 54

    Cards() = default;
    Cards(std::initializer_list<Card> cards);
    template <typename Iterator>
    Cards(Iterator first, Iterator last) {
        for (; first != last; ++first) {
            push_back(*first);
        }
    }

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    // The card at `index` from the front, as the master deck holds it.
    const Card& operator[](std::size_t index) const { return CARDS[place(index)]; }
    [[nodiscard]] const Card& front() const { return (*this)[0]; }
    [[nodiscard]] const Card& back() const { return (*this)[size_ - 1]; }
    // The card's place in the master deck.
    [[nodiscard]] std::uint8_t place(std::size_t index) const {
        return places_[(first_ + index) % kCapacity];
    }
    // Every card's place, front to back, written from `out` on; returns the
    // end of what was written.
    std::uint8_t* copy_places(std::uint8_t* out) const;

    void push_back(const Card& card);
    void push_front(const Card& card);
    void pop_back() { --size_; }
    void pop_front() {
        first_ = static_cast<std::uint8_t>((first_ + 1) % kCapacity);
        --size_;
    }
    // Takes out the card at `index`; those behind it move up by one.
    void erase_at(std::size_t index);
    // Exchanges the cards at two places.
    void swap(std::size_t a, std::size_t b) {
        std::swap(places_[(first_ + a) % kCapacity], places_[(first_ + b) % kCapacity]);
    }
    void clear() { size_ = 0; }

    using const_iterator = IndexIterator<Cards, Card, const Card&>;
    using iterator = const_iterator;

    [[nodiscard]] const_iterator begin() const { return {this, 0}; }
    [[nodiscard]] const_iterator end() const { return {this, size_}; }

    friend bool operator==(const Cards& a, const Cards& b);

  private:
    std::array<std::uint8_t, kCapacity> places_{};
    std::uint8_t first_ = 0;  // where the front card is in places_
    std::uint8_t size_ = 0;
};

// The dungeon's rooms in dealing order, each as its two cards and whether it
// has been entered.
class Rooms {
  public:
    static constexpr std::size_t kCapacity = 27;  // two cards a room, from 54

    Rooms() = default;
    Rooms(std::initializer_list<Room> rooms);

    [[nodiscard]] std::size_t size() const { return size_; }
    Room operator[](std::size_t index) const {
        return Room{CARDS[encounters_[index]], CARDS[treasures_[index]], visited(index)};
    }
    [[nodiscard]] bool visited(std::size_t index) const { return ((visited_ >> index) & 1U) != 0; }
    [[nodiscard]] std::uint8_t encounter_place(std::size_t index) const {
        return encounters_[index];
    }
    [[nodiscard]] std::uint8_t treasure_place(std::size_t index) const { return treasures_[index]; }

    void push_back(const Room& room);
    void visit(std::size_t index) { visited_ |= std::uint32_t{1} << index; }
    void clear() {
        size_ = 0;
        visited_ = 0;
    }

    using const_iterator = IndexIterator<Rooms, Room, Room>;

    [[nodiscard]] const_iterator begin() const { return {this, 0}; }
    [[nodiscard]] const_iterator end() const { return {this, size_}; }

    friend bool operator==(const Rooms& a, const Rooms& b);

  private:
    std::array<std::uint8_t, kCapacity> encounters_{};
    std::array<std::uint8_t, kCapacity> treasures_{};
    std::uint32_t visited_ = 0;  // bit i: room i has been entered
    std::uint8_t size_ = 0;
};

// Every game starts at this health, of this maximum.
inline constexpr int START_HEALTH = 15;

struct GameState {
    int health = START_HEALTH;      // 0 or less is death
    int max_health = START_HEALTH;  // raised by the Genie of Life
    // Added to the next draw of a fight (strength potions), then spent.
    int damage_bonus = 0;
    // The cards held, in the order they were taken; used and traded from any place.
    Cards inventory;
    // The hand deck. Fights draw from its front and put the drawn card at its
    // back; every discard goes to its back too. The Genie of Luck and Morvek's
    // prize draw from its back: the cards most recently put there.
    Cards hand_deck;
    // The twelve rooms in dealing order, walked from the first.
    Rooms rooms;

    friend bool operator==(const GameState&, const GameState&) = default;
};

// The cards in the rooms not yet entered (two a room), held, and in the hand
// deck: what a status line shows, and 54 in every game.
std::size_t card_count(const GameState& state);

// The state as a short string of bytes, the same on every platform, appended
// to `key`: equal bytes for equal states and for no others. Cards are written
// as their place in the master deck. It is the first part of a game's key.
void append_state_key(std::string& key, const GameState& state);

// Reads a key's bytes in turn, as the key's writers wrote them; past its end,
// every byte read is 0xFF.
class KeyReader {
  public:
    explicit KeyReader(std::string_view key) : key_(key) {}

    unsigned char byte() {
        if (at_ < key_.size()) {
            return static_cast<unsigned char>(key_[at_++]);
        }
        overrun_ = true;
        return 0xFF;
    }
    std::uint32_t number();  // four bytes, lowest first
    // The bytes of a value that is made of bytes alone.
    void bytes(void* into, std::size_t size);
    [[nodiscard]] bool done() const { return at_ >= key_.size(); }
    // Every byte was read, and none past the end.
    [[nodiscard]] bool read_exactly() const { return at_ == key_.size() && !overrun_; }

  private:
    std::string_view key_;
    std::size_t at_ = 0;
    bool overrun_ = false;
};

// The state whose bytes the reader is at, as append_state_key wrote them.
// False when they are not such a state (and then `state` is unspecified).
bool read_state_key(KeyReader& reader, GameState& state);
