// A game replayed from the answers given so far and stopped where it waits for
// the next one: what the page in a browser shows after every answer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/menu.hpp"

// The menu a game waits at, as its lines show it.
struct WaitingMenu {
    std::string header;    // "15hp>", or "13hp dmg+4>" with a fight bonus
    std::string question;  // "Attack or Barter?"
    std::vector<std::string> options;
};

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

// {"pieces": [...], "from": 0, "skipped": 0, "over": false, "menu": {"header":
// ..., "question": ..., "options": [...]}}, with "menu": null
// once the game is over. "pieces" holds the pieces from `from` on (at most all
// but the last left out): the same lines of answers always give the same
// pieces, so a page that shows a game and is given more lines needs only the
// pieces from its last one on. "skipped" counts the bytes of those left out.
std::string to_json(const Replay& replay, std::size_t from = 0);
