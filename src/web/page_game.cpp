// The game for the page: kept between lines of answers, and shown as JSON.
#include "web/page_game.hpp"

#include <algorithm>
#include <utility>

#include "engine/answer_reader.hpp"
#include "game/game.hpp"

namespace {

// What is neither held nor in the hand deck must lie in the rooms: of 54 cards with 1 held and 31
// in the hand deck, 22 are left for the dungeon.
CardCounts counts_of(const GameState& state) {
    const std::size_t all = card_count(state);
    const std::size_t held = state.inventory.size();
    const std::size_t hand = state.hand_deck.size();
    return {all - held - hand, held, hand};
}

ShownCard shown_card(const Card& card, std::string_view name) {
    std::string face = card.get_card();  // "(H8)"
    // Drops the first and last characters, the brackets, so a face of any length comes out whole.
    return {face.substr(1, face.size() - 2), card.suit, card.value, std::string(name)};
}

}  // namespace

Glance glance_at(const GameEngine& game, const CardCounts& counts) {
    const GameState& state = game.state();
    // The values follow the order in which Glance declares its members; the three empty ones are
    // the inventory, the rooms and the current room, filled in below.
    Glance glance{state.health, state.max_health, state.damage_bonus, counts, {}, {}, {}};
    for (const Card& card : state.inventory) {
        glance.inventory.push_back(shown_card(card, card.item_name));
    }
    for (std::size_t i = 0; i < state.rooms.size(); ++i) {
        if (state.rooms.visited(i)) {
            const Card& encounter = CARDS[state.rooms.encounter_place(i)];
            glance.rooms.emplace_back(shown_card(encounter, encounter.encounter_name));
        } else {
            // An unvisited room still takes its place in the list, so that an index into `rooms`
            // stays the room's number, and its card is not given away to the page.
            glance.rooms.emplace_back(std::nullopt);
        }
    }
    if (!game.waiting().over()) {
        glance.current_room = game.room();
    }
    return glance;
}

PageGame::PageGame(unsigned seed, std::string* first)
    : seed_(seed), now_{deal_game(seed), {}, false} {
    play_to_menu(first);
}

// The game pauses before its banner and at every room's end but the last,
// where the status line it has just written shows the cards as they are, and
// the next room's first status line shows them the same; so does the last
// room's at the end of the run.
void PageGame::play_to_menu(std::string* written) {
    while (now_.game.waiting().paused()) {
        // The counts are taken before going on, because go_on changes the state they are read
        // from. When the game then stops at a menu in the middle of a room, they still tell what
        // its last status line showed.
        now_.counts = counts_of(now_.game.state());
        now_.game.go_on(written);
    }
    if (now_.game.waiting().ended() == RunEnd::LastRoom) {
        now_.counts = counts_of(now_.game.state());
    }
}

bool PageGame::give_line(std::string_view line, std::string* written) {
    if (!now_.game.waiting().at_menu()) {
        return false;
    }
    if (lines_.size() % kKeptEvery == 0) {
        kept_.push_back(now_);
    }
    // The line is stored as a string of its own, since take_back may have to play it again long
    // after the caller's buffer is gone.
    lines_.emplace_back(line);
    play_line(line, written);
    return true;
}

void PageGame::give_lines(std::string_view lines, std::vector<std::string>& pieces) {
    // A line end closes a line and opens no new one: "1\n2" and "1\n2\n" both give two lines. A
    // blank line in between is still given, as an empty one.
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        std::string piece;
        // Without a further line end, `end` is npos and substr takes the whole rest. A refused
        // line adds no piece, and the lines after it are dropped.
        if (!give_line(lines.substr(0, end), &piece)) {
            return;
        }
        pieces.push_back(std::move(piece));
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
}

// The answers on the line, one after another, until the game has read the
// whole line (the end of the line is the end of the input, for now) or is over.
void PageGame::play_line(std::string_view line, std::string* written) {
    const std::string text = std::string(line) + '\n';
    // Only the first text ever read counts as the start of the input, where a byte-order mark may
    // be skipped; for later lines this flag is false.
    TextAnswers answers(text, !now_.read_any);
    // Pauses are played through before the first answer and again after each one, so the loop body
    // only meets menus. It ends when the game does, even with answers left on the line.
    for (play_to_menu(written); now_.game.waiting().at_menu(); play_to_menu(written)) {
        const Answer answer = answers.next();
        if (answer.kind == Answer::Kind::EndOfInput) {
            break;  // the line is read: the game waits for the next
        }
        now_.game.give(answer, written);
    }
    // Once true, this stays true for later lines. It is part of Kept, so going back to an older
    // copy also brings back the value it had then.
    now_.read_any = now_.read_any || answers.read_any();
}

bool PageGame::take_back() {
    if (lines_.empty()) {
        return false;
    }
    lines_.pop_back();
    const std::size_t from = lines_.size() / kKeptEvery * kKeptEvery;
    // This must come before the resize below, which may remove the very copy being restored.
    now_ = kept_[from / kKeptEvery];
    kept_.resize(from / kKeptEvery + (lines_.size() > from ? 1 : 0));
    for (std::size_t i = from; i < lines_.size(); ++i) {
        // play_line is used rather than give_line, as these lines are already stored and their
        // copy already kept. Their text was handed out the first time, so none is collected.
        play_line(lines_[i], nullptr);
    }
    return true;
}

WaitingMenu PageGame::waiting_menu() const {
    if (!now_.game.waiting().at_menu()) {
        return {};
    }
    Menu menu = now_.game.menu();
    return WaitingMenu{menu_header(menu.health, menu.damage_bonus), std::string(menu.question),
                       std::move(menu.options)};
}

Replay replay_answers(std::string_view answers, unsigned seed) {
    Replay replay;
    replay.dungeon = seed;
    std::string first;
    PageGame game(seed, &first);
    // The text up to the first menu must go in before give_lines adds its pieces, so that
    // pieces[k] belongs to line k, counted from 1.
    replay.pieces.push_back(std::move(first));
    game.give_lines(answers, replay.pieces);
    replay.ended = game.game().waiting().ended();
    replay.menu = game.waiting_menu();
    replay.glance = game.glance();
    return replay;
}

std::string transcript_of(const Replay& replay) {
    std::string transcript;
    for (const auto& piece : replay.pieces) {
        transcript += piece;
    }
    return transcript;
}

namespace {

// A JSON string. The game writes plain text, so the runs between the bytes to
// escape are appended whole: a long game's transcript is megabytes.
void append_json(std::string& json, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto needs_escape = [](char c) {
        // Where char is signed, a byte from 0x80 up is negative and would pass for a control
        // character; the cast keeps such bytes, as in UTF-8 text, unescaped.
        return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    };
    json += '"';
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (!needs_escape(c)) {
            continue;
        }
        // Appends the run of plain bytes before this one, which is empty when two escaped bytes
        // stand side by side.
        json.append(text.substr(from, at - from));
        from = at + 1;
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (c == '\n') {
            json += "\\n";
        } else {
            json += "\\u00";
            json += kHex[byte >> 4];
            json += kHex[byte & 0xf];
        }
    }
    // The run after the last escaped byte is still to be written; for a text with nothing to
    // escape, that is the whole text.
    json.append(text.substr(from));
    json += '"';
}

void append_json(std::string& json, std::span<const std::string> texts) {
    json += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            json += ',';
        }
        append_json(json, texts[i]);
    }
    json += ']';
}

void append_json(std::string& json, const ShownCard& card) {
    json += "{\"face\":";
    append_json(json, card.face);
    json += ",\"suit\":";
    // The suit is a single char with no terminator, so the view is given its length of 1.
    append_json(json, std::string_view(&card.suit, 1));
    json += ",\"value\":";
    json += std::to_string(card.value);
    json += ",\"name\":";
    append_json(json, card.name);
    json += '}';
}

void append_json(std::string& json, const Glance& glance) {
    json += "{\"health\":" + std::to_string(glance.health);
    json += ",\"max_health\":" + std::to_string(glance.max_health);
    json += ",\"bonus\":" + std::to_string(glance.damage_bonus);
    json += ",\"counts\":{\"dungeon\":" + std::to_string(glance.counts.dungeon);
    json += ",\"inventory\":" + std::to_string(glance.counts.inventory);
    json += ",\"hand\":" + std::to_string(glance.counts.hand);
    json += "},\"inventory\":[";
    for (std::size_t i = 0; i < glance.inventory.size(); ++i) {
        json += i > 0 ? "," : "";
        append_json(json, glance.inventory[i]);
    }
    json += "],\"rooms\":[";
    for (std::size_t i = 0; i < glance.rooms.size(); ++i) {
        json += i > 0 ? "," : "";
        if (glance.rooms[i]) {
            append_json(json, *glance.rooms[i]);
        } else {
            json += "null";
        }
    }
    json += "],\"room\":";
    json += glance.current_room ? std::to_string(*glance.current_room) : "null";
    json += '}';
}

std::string json_of(unsigned dungeon, std::span<const std::string> pieces, std::size_t from,
                    const std::optional<RunEnd>& ended, const WaitingMenu& menu,
                    const Glance& glance) {
    std::size_t sent_bytes = 0;
    for (const auto& piece : pieces) {
        sent_bytes += piece.size();
    }
    std::string json;
    // An estimate that saves regrowing the string, not a limit: 8000 bytes of pieces reserve 8000
    // + 2000 + 4096 = 14096.
    json.reserve(sent_bytes + sent_bytes / 4 + 4096);  // line ends, quotes, commas, the state
    json += "{\"dungeon\":" + std::to_string(dungeon) + ",\"pieces\":";
    append_json(json, pieces);
    json += ",\"from\":" + std::to_string(from);
    json += ",\"over\":";
    json += ended ? "true" : "false";
    json += ",\"ended\":";
    // An empty optional equals neither value, so a game still waiting falls through to null.
    json += ended == RunEnd::Death      ? "\"death\""
            : ended == RunEnd::LastRoom ? "\"last room\""
                                        : "null";
    json += ",\"menu\":";
    if (ended) {
        json += "null";
    } else {
        json += "{\"header\":";
        append_json(json, menu.header);
        json += ",\"question\":";
        append_json(json, menu.question);
        json += ",\"options\":";
        append_json(json, menu.options);
        json += '}';
    }
    json += ",\"state\":";
    append_json(json, glance);
    json += '}';
    return json;
}

}  // namespace

std::string to_json(const Replay& replay, std::size_t from) {
    // Clamping keeps subspan within its bounds. A `from` equal to the number of pieces is allowed
    // and sends an empty list.
    from = std::min(from, replay.pieces.size());
    return json_of(replay.dungeon, std::span(replay.pieces).subspan(from), from, replay.ended,
                   replay.menu, replay.glance);
}

std::string to_json(const PageGame& game, std::span<const std::string> pieces, std::size_t from) {
    // `pieces` and `from` are passed on as given, with no check against the game, so the caller
    // must keep them in step.
    return json_of(game.seed(), pieces, from, game.game().waiting().ended(), game.waiting_menu(),
                   game.glance());
}

namespace {

void append_health(std::string& json, Health health) {
    json += health == kDeath ? "\"death\"" : std::to_string(health);
}

void append_proven(std::string& json, const Proven& proven) {
    // A proven value is written alone and an open one as a pair with the low end first. Either end
    // can be death, so both go through append_health.
    if (proven.exact()) {
        append_health(json, proven.low);
        return;
    }
    json += '[';
    append_health(json, proven.low);
    json += ',';
    append_health(json, proven.high);
    json += ']';
}

}  // namespace

std::string to_json(const std::vector<OptionHint>& options) {
    std::string json = "[";
    for (const OptionHint& o : options) {
        // More than the opening bracket means that an option has already been written, so a comma
        // is due.
        if (json.size() > 1) {
            json += ',';
        }
        json += "{\"best\":";
        append_proven(json, o.best);
        json += ",\"worst\":";
        append_proven(json, o.worst);
        json += '}';
    }
    json += ']';
    return json;
}
