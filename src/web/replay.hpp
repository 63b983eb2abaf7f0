// A game replayed from the answers given so far and stopped where it waits for
// the next one: what the page in a browser shows after every answer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_state.hpp"
#include "engine/menu.hpp"

// The menu a game waits at, as its lines show it.
struct WaitingMenu {
    std::string header;    // "15hp>", or "13hp dmg+4>" with a fight bonus
    std::string question;  // "Attack or Barter?"
    std::vector<std::string> options;
};

// A card as the page draws it: its face ("H8"), suit letter, value, and the
// name it goes by where it is (an item's name when held, an encounter's name
// in a room).
struct ShownCard {
    std::string face;
    char suit = CLUBS;
    int value = 0;
    std::string name;

    friend bool operator==(const ShownCard&, const ShownCard&) = default;
};

// Where the cards are, as the last status line showed them ("D: 22 I: 1 H: 31"):
// cards in the rooms not yet entered, held, and in the hand deck.
struct CardCounts {
    std::size_t dungeon = 0;
    std::size_t inventory = 0;
    std::size_t hand = 0;

    friend bool operator==(const CardCounts&, const CardCounts&) = default;
};

// The game at a glance, where the replay stopped: what the player knows, and
// nothing of a room not yet entered.
struct Glance {
    int health = START_HEALTH;
    int max_health = START_HEALTH;
    int damage_bonus = 0;
    CardCounts counts;
    std::vector<ShownCard> inventory;  // in the order taken
    // Every room in dealing order: its encounter once entered, nothing before.
    std::vector<std::optional<ShownCard>> rooms;
    // The room the game waits in, while it is not over.
    std::optional<std::size_t> current_room;
};

// The glance at a game's state: `counts` as the last status line showed them,
// `waiting` while a menu waits (the room last entered is then the one played).
Glance glance_at(const GameState& state, const CardCounts& counts, bool waiting);

struct Replay {
    // Everything the game wrote, cut where it read each line of answers:
    // pieces[0] was written before the first line was read, pieces[k] after
    // line k. Joined, they are the transcript.
    std::vector<std::string> pieces;
    // Where the answers ran out, while the game is not over.
    WaitingMenu menu;
    // Why the game stopped: death, the end of the last room, or the answers
    // running out at a menu (Stopped).
    RunEnd ended = RunEnd::Stopped;
    // The game where it stopped, or as it ended.
    Glance glance;

    // Death or the end of the last room; the rest of the answers went unread.
    [[nodiscard]] bool over() const { return ended != RunEnd::Stopped; }
};

// Plays the fixed dungeon on `answers`, one line of answers at a time, exactly
// as the program reads them from a terminal (a last line without a line end
// counts as entered). Where the answers run out the game stops at the menu it
// waits at, instead of ending as the program does at the end of its input.
Replay replay_answers(std::string_view answers);

// The transcript: the pieces joined.
std::string transcript_of(const Replay& replay);

// {"pieces": [...], "from": 0, "skipped": 0, "over": false, "ended": null,
// "menu": {"header": ..., "question": ..., "options": [...]}, "state": {...}},
// with "menu": null once the game is over, and "ended" then "death" or "last
// room". "pieces" holds the pieces from `from` on (at most all but the last
// left out): the same lines of answers always give the same pieces, so a page
// that shows a game and is given more lines needs only the pieces from its
// last one on. "skipped" counts the bytes of those left out.
// The state: {"health": 15, "max_health": 15, "bonus": 0, "counts":
// {"dungeon": 24, "inventory": 0, "hand": 30}, "inventory": [card...],
// "rooms": [card or null, twelve of them], "room": 0 or null}, where a card is
// {"face": "H8", "suit": "H", "value": 8, "name": "Health Potion"}.
std::string to_json(const Replay& replay, std::size_t from = 0);
