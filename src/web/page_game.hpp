// The game for the page in a browser: kept between answers, a line of answers
// at a time, as a terminal hands its input over; what the page shows of it;
// and the JSON the page is given.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_engine.hpp"
#include "game/game.hpp"
#include "lookahead/hint_search.hpp"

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

// The game at a glance: what the player knows, and nothing of a room not yet
// entered.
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

// The glance at a game: `counts` as the last status line showed them.
Glance glance_at(const GameEngine& game, const CardCounts& counts);

// A dungeon's game (the fixed dungeon's, or one dealt from another seed),
// played a line of answers at a time and kept between lines. Games from
// before earlier lines are kept too (one every few lines), so that taking a
// line back replays at most those few.
class PageGame {
  public:
    // Dealt from `seed`, and played up to its first menu; `first` gets what
    // it writes.
    explicit PageGame(unsigned seed = DUNGEON_SEED, std::string* first = nullptr);

    // Plays one line of answers, read as a terminal reads it, until the game
    // waits for more or is over: what it writes is appended to `written`. A
    // line given once the game is over is not read: false.
    bool give_line(std::string_view line, std::string* written = nullptr);
    // Each line of `lines` (lines end at "\n") given in turn, what each
    // writes added to `pieces`, until one is not read.
    void give_lines(std::string_view lines, std::vector<std::string>& pieces);
    // The game as it was before the last line read: false when there is none.
    bool take_back();

    [[nodiscard]] std::size_t lines_read() const { return lines_.size(); }
    [[nodiscard]] unsigned seed() const { return seed_; }
    [[nodiscard]] const GameEngine& game() const { return now_.game; }
    [[nodiscard]] Glance glance() const { return glance_at(now_.game, now_.counts); }
    [[nodiscard]] WaitingMenu waiting_menu() const;

  private:
    // The game, the counts its last status line showed, and whether anything
    // has been read yet (a byte-order mark is skipped only at the start).
    struct Kept {
        GameEngine game;
        CardCounts counts;
        bool read_any = false;
    };
    static constexpr std::size_t kKeptEvery = 16;

    void play_line(std::string_view line, std::string* written);
    void play_to_menu(std::string* written);

    unsigned seed_;
    Kept now_;
    std::vector<Kept> kept_;          // kept_[k]: before line k * kKeptEvery
    std::vector<std::string> lines_;  // read so far
};

// A whole game played on lines of answers (a last line without a line end
// counts as entered): the pieces of its transcript and where it stands.
struct Replay {
    unsigned dungeon = DUNGEON_SEED;  // the seed it was dealt from
    // Everything the game wrote, cut where it read each line of answers:
    // pieces[0] was written before the first line was read, pieces[k] after
    // line k. Joined, they are the transcript.
    std::vector<std::string> pieces;
    // Where the answers ran out, while the game is not over.
    WaitingMenu menu;
    // Why the game ended: death or the end of the last room; nothing while it
    // waits where the answers ran out.
    std::optional<RunEnd> ended;
    Glance glance;

    [[nodiscard]] bool over() const { return ended.has_value(); }
};

Replay replay_answers(std::string_view answers, unsigned seed = DUNGEON_SEED);

// The transcript: the pieces joined.
std::string transcript_of(const Replay& replay);

// {"dungeon": 10, "pieces": [...], "from": 0, "over": false, "ended": null, "menu": {"header":
// ..., "question": ..., "options": [...]}, "state": {...}}, with "menu": null
// once the game is over, and "ended" then "death" or "last room". "pieces"
// holds the pieces from index `from` on: a page that shows a game keeps its
// pieces before `from` and puts these after them.
// The state: {"health": 15, "max_health": 15, "bonus": 0, "counts":
// {"dungeon": 24, "inventory": 0, "hand": 30}, "inventory": [card...],
// "rooms": [card or null, twelve of them], "room": 0 or null}, where a card is
// {"face": "H8", "suit": "H", "value": 8, "name": "Health Potion"}.
std::string to_json(const Replay& replay, std::size_t from = 0);
// The same for a game kept by the page, with the pieces given.
std::string to_json(const PageGame& game, std::span<const std::string> pieces, std::size_t from);

// [{"best":15,"worst":12},{"best":15,"worst":"death"},{"best":"death","worst":"death"}]:
// "death" for a best where every way dies, and for a worst where some way
// does; a hint not proven yet is the range it is known to lie in, as
// [low, high] ("best":[15,17], "worst":["death",9]).
std::string to_json(const std::vector<OptionHint>& options);
