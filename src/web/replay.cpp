// Replaying a game for the page: the answers handed over as a terminal hands
// them over, and the menu the game waits at kept as the game asked it.
#include "web/replay.hpp"

#include <algorithm>
#include <istream>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <utility>

#include "engine/terminal_answers.hpp"
#include "game/game.hpp"

namespace {

// The game's output, kept whole.
class TranscriptSink : public std::streambuf {
  public:
    // Up to date at any moment, even in the middle of the game: the sink sets up no put area, so
    // characters reach `text_` at once. AnswerLines depends on this when it notes the size.
    const std::string& text() const { return text_; }

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            text_ += traits_type::to_char_type(c);
        }
        // not_eof keeps the result from looking like a failure, which would make the stream stop
        // writing; this also holds when `c` itself is eof.
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text_.append(s, static_cast<std::size_t>(n));
        return n;
    }

  private:
    std::string text_;
};

// The game's input: the answers, handed over a line at a time and only when
// the game asks for more, as a terminal does. Notes how much had been written
// when each line was taken; past the last line, the input ends.
class AnswerLines : public std::streambuf {
  public:
    // Neither the answers nor the sink is copied, so both must outlive this buffer.
    AnswerLines(std::string_view answers, const TranscriptSink& written)
        : rest_(answers), written_(written) {}

    const std::vector<std::size_t>& taken_at() const { return taken_at_; }

  protected:
    int_type underflow() override {
        // Only a rest with nothing in it ends the input. A blank line still has its line end, so
        // it is handed over as a line.
        if (rest_.empty()) {
            return traits_type::eof();
        }
        const std::size_t end = rest_.find('\n');
        line_.assign(rest_.substr(0, end));
        // The line end was cut off by the find above, or was missing on the last line; either way
        // the reader gets a complete line.
        line_ += '\n';
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        // The stream reads straight out of `line_`, so the pointers are set only once the string
        // is final: appending to it afterwards could move its characters.
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        // Marks where the transcript is to be cut. What was written before this line was taken,
        // the menu's text included, falls to the earlier piece.
        taken_at_.push_back(written_.text().size());
        // to_int_type keeps a character such as 0xFF from being taken for the end of input.
        return traits_type::to_int_type(line_.front());
    }

  private:
    std::string_view rest_;
    std::string line_;
    const TranscriptSink& written_;
    std::vector<std::size_t> taken_at_;
};

// The answers typed so far, read as the terminal reads them; where they end
// the game stops at the menu it asked last, which is kept.
class ReplayAnswers : public AnswerSource {
  public:
    explicit ReplayAnswers(std::istream& in) : typed_(in) {}

    // Typed answers pass through unchanged. Only the end of the input is replaced, by an answer
    // that stops the game, after the menu it was asked for has been saved.
    Answer answer(const Menu& menu, const Position& position) override {
        const Answer typed = typed_.answer(menu, position);
        if (typed.kind != Answer::Kind::EndOfInput) {
            return typed;
        }
        // The question and options are copied into strings of their own, since replay_answers
        // reads them after this call has returned.
        waiting_ = WaitingMenu{menu_header(menu.health, menu.damage_bonus),
                               std::string(menu.question),
                               {menu.options.begin(), menu.options.end()}};
        return {Answer::Kind::Stop, 0};
    }

    // Not const, so that replay_answers can move the menu out instead of copying it.
    WaitingMenu& waiting() { return waiting_; }

  private:
    TerminalAnswers typed_;
    WaitingMenu waiting_;
};

CardCounts counts_of(const GameState& state) {
    const auto unvisited = std::count_if(state.rooms.begin(), state.rooms.end(),
                                         [](const Room& room) { return !room.visited; });
    // Each room not yet visited counts for two cards, its encounter and its treasure: 11 such
    // rooms give 22.
    return {2 * static_cast<std::size_t>(unvisited), state.inventory.size(),
            state.hand_deck.size()};
}

// The game played as play_game plays it, noting the counts each status line
// is about to show: before each room is entered, and after the last.
RunEnd play_noting_counts(GameEngine& engine, CardCounts& shown) {
    // A run can end deep inside a room, and the exception carries the reason out to here. `shown`
    // is a reference, so the counts noted before that room are still there for the caller.
    try {
        write_banner(engine);
        // Never walks past the rooms the state holds, should there be fewer than DUNGEON_SIZE.
        const std::size_t rooms = std::min(engine.state.rooms.size(), std::size_t{DUNGEON_SIZE});
        for (std::size_t i = 0; i < rooms; ++i) {
            // Noted before walk_room, which changes the state; noted afterwards, the counts would
            // be missing for a run that ends inside the room.
            shown = counts_of(engine.state);
            walk_room(engine, i);
        }
        shown = counts_of(engine.state);
        return RunEnd::LastRoom;
    } catch (const RunEnded& ended) {
        return ended.why;
    }
}

ShownCard shown_card(const Card& card, std::string_view name) {
    std::string face = card.get_card();  // "(H8)"
    return {face.substr(1, face.size() - 2), card.suit, card.value, std::string(name)};
}

// `at` holds offsets into `text` in rising order, and n of them give n + 1 pieces. A text of 100
// bytes cut at 40 and 70 gives bytes 0 to 39, 40 to 69 and 70 to 99. Two equal offsets give an
// empty piece, which keeps the piece numbers in step with the lines.
std::vector<std::string> cut(const std::string& text, const std::vector<std::size_t>& at) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (const std::size_t to : at) {
        pieces.push_back(text.substr(from, to - from));
        from = to;
    }
    // The piece after the last cut is added even when empty, so the result has at least one piece.
    pieces.push_back(text.substr(from));
    return pieces;
}

// A JSON string. The game writes plain text, so the runs between the bytes to
// escape are appended whole: a long game's transcript is megabytes.
void append_json(std::string& json, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto needs_escape = [](char c) {
        // Without the cast, bytes from 0x80 up would count as below 0x20 where char is signed, and
        // would be escaped one by one.
        return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    };
    json += '"';
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (!needs_escape(c)) {
            continue;
        }
        json.append(text.substr(from, at - from));
        // The next plain run starts after the escaped byte, which is written separately below.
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
    json.append(text.substr(from));
    json += '"';
}

// The element calls pick the string_view overload, so each text is quoted and escaped there; an
// empty span gives [].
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
    // The room number counts from 0, so room 0 is written as 0, while null means that there is no
    // current room.
    json += glance.current_room ? std::to_string(*glance.current_room) : "null";
    json += '}';
}

}  // namespace

Glance glance_at(const GameState& state, const CardCounts& counts, bool waiting) {
    Glance glance{state.health, state.max_health, state.damage_bonus, counts, {}, {}, {}};
    for (const Card& card : state.inventory) {
        glance.inventory.push_back(shown_card(card, card.item_name));
    }
    for (std::size_t i = 0; i < state.rooms.size(); ++i) {
        const Room& room = state.rooms[i];
        if (room.visited) {
            glance.rooms.emplace_back(shown_card(room.encounter, room.encounter.encounter_name));
            if (waiting) {
                // Each visited room overwrites the one before, so the highest visited index
                // remains. When the game isn't waiting, the field stays empty.
                glance.current_room = i;  // rooms are entered in order: the last is played
            }
        } else {
            glance.rooms.emplace_back(std::nullopt);
        }
    }
    return glance;
}

Replay replay_answers(std::string_view answers) {
    // The order of these declarations matters: each object refers to one above it, and they are
    // destroyed in reverse. `lines` in particular needs `written` to know how much text stood
    // there when a line was taken.
    TranscriptSink written;
    std::ostream out(&written);
    AnswerLines lines(answers, written);
    std::istream in(&lines);
    ReplayAnswers replayed(in);
    Replay replay;
    // The engine is told to end a run by throwing, which is what play_noting_counts catches.
    GameEngine engine = deal_game(DUNGEON_SEED, replayed, out, end_run_by_throwing);
    CardCounts counts;
    replay.ended = play_noting_counts(engine, counts);
    if (!replay.over()) {
        replay.menu = std::move(replayed.waiting());
    }
    replay.glance = glance_at(engine.state, counts, !replay.over());
    // Cut only now, when the transcript and the list of offsets are both complete.
    replay.pieces = cut(written.text(), lines.taken_at());
    return replay;
}

std::string transcript_of(const Replay& replay) {
    std::string transcript;
    for (const auto& piece : replay.pieces) {
        transcript += piece;
    }
    return transcript;
}

std::string to_json(const Replay& replay, std::size_t from) {
    // Stops at the last piece, so at least one is sent whenever there are any: with 3 pieces, a
    // `from` of 9 becomes 2. The empty case is handled apart, because size() - 1 would wrap around
    // to a huge number.
    from = replay.pieces.empty() ? 0 : std::min(from, replay.pieces.size() - 1);
    const std::span<const std::string> sent = std::span(replay.pieces).subspan(from);
    // Counts the bytes of the pieces left out, before any JSON escaping, so it is an offset into
    // the joined transcript.
    std::size_t skipped = 0;
    for (const auto& piece : std::span(replay.pieces).first(from)) {
        skipped += piece.size();
    }
    std::size_t sent_bytes = 0;
    for (const auto& piece : sent) {
        sent_bytes += piece.size();
    }
    std::string json;
    json.reserve(sent_bytes + sent_bytes / 4 + 4096);  // line ends, quotes, commas, the state
    json += "{\"pieces\":";
    append_json(json, sent);
    json += ",\"from\":" + std::to_string(from);
    json += ",\"skipped\":" + std::to_string(skipped);
    json += ",\"over\":";
    json += replay.over() ? "true" : "false";
    json += ",\"ended\":";
    // Any other reason, or none, is written as null.
    json += replay.ended == RunEnd::Death      ? "\"death\""
            : replay.ended == RunEnd::LastRoom ? "\"last room\""
                                               : "null";
    json += ",\"menu\":";
    if (replay.over()) {
        json += "null";
    } else {
        json += "{\"header\":";
        append_json(json, replay.menu.header);
        json += ",\"question\":";
        append_json(json, replay.menu.question);
        json += ",\"options\":";
        append_json(json, replay.menu.options);
        json += '}';
    }
    json += ",\"state\":";
    append_json(json, replay.glance);
    json += '}';
    return json;
}
