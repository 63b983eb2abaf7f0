// Replaying a game for the page: the answers handed over as a terminal hands
// them over, and the menu the game waits at read from the end of its transcript.
#include "web/replay.hpp"

#include <charconv>
#include <istream>
#include <ostream>
#include <streambuf>

#include "game/game.hpp"

namespace {

// Thrown from the answers when the game asks for a line that was not given.
// It is no stream failure, so the prompt lets it through to replay_answers.
struct AnswersRunOut {};

// The game's output, kept whole.
class TranscriptSink : public std::streambuf {
  public:
    const std::string& text() const { return text_; }

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            text_ += traits_type::to_char_type(c);
        }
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
// when each line was taken; asked for a line past the last, it throws.
class AnswerLines : public std::streambuf {
  public:
    AnswerLines(std::string_view answers, const TranscriptSink& written)
        : rest_(answers), written_(written) {}

    const std::vector<std::size_t>& taken_at() const { return taken_at_; }

  protected:
    int_type underflow() override {
        if (rest_.empty()) {
            throw AnswersRunOut{};
        }
        const std::size_t end = rest_.find('\n');
        line_.assign(rest_.substr(0, end));
        line_ += '\n';
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        taken_at_.push_back(written_.text().size());
        return traits_type::to_int_type(line_.front());
    }

  private:
    std::string_view rest_;
    std::string line_;
    const TranscriptSink& written_;
    std::vector<std::size_t> taken_at_;
};

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// The number an option line starts with ("3 Make Trade" is 3), or 0.
std::size_t option_number(std::string_view line) {
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
    const bool numbered = error == std::errc{} && end != line.data() + line.size() && *end == ' ';
    return numbered ? number : 0;
}

// A menu ends the transcript when the game waits: the header line, an empty
// line, and the options numbered from 1, the last line of all. A transcript
// that ends otherwise gives an empty menu.
WaitingMenu menu_at_end(std::string_view transcript) {
    const std::vector<std::string_view> lines = lines_of(transcript);
    const std::size_t count = lines.empty() ? 0 : option_number(lines.back());
    if (count == 0 || lines.size() < 2 || count > lines.size() - 2) {
        return {};
    }
    const std::size_t first = lines.size() - count;
    const std::string_view header = lines[first - 2];
    const std::size_t question = header.find("> ");
    if (!lines[first - 1].empty() || question == std::string_view::npos) {
        return {};
    }
    WaitingMenu menu{
        std::string(header.substr(0, question + 1)), std::string(header.substr(question + 2)), {}};
    for (std::size_t k = 1; k <= count; ++k) {
        const std::string_view line = lines[first + k - 1];
        if (option_number(line) != k) {
            return {};
        }
        menu.options.emplace_back(line.substr(line.find(' ') + 1));
    }
    return menu;
}

std::vector<std::string> cut(const std::string& text, const std::vector<std::size_t>& at) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (const std::size_t to : at) {
        pieces.push_back(text.substr(from, to - from));
        from = to;
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

void append_json(std::string& json, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    json += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (c == '\n') {
            json += "\\n";
        } else if (byte < 0x20) {
            json += "\\u00";
            json += kHex[byte >> 4];
            json += kHex[byte & 0xf];
        } else {
            json += c;
        }
    }
    json += '"';
}

void append_json(std::string& json, const std::vector<std::string>& texts) {
    json += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            json += ',';
        }
        append_json(json, texts[i]);
    }
    json += ']';
}

}  // namespace

Replay replay_answers(std::string_view answers) {
    TranscriptSink written;
    std::ostream out(&written);
    AnswerLines lines(answers, written);
    std::istream in(&lines);
    Replay replay;
    try {
        GameEngine engine = deal_fixed_dungeon(in, out, end_run_by_throwing);
        write_banner(engine);
        walk_rooms(engine);
        replay.over = true;
    } catch (const RunEnded&) {
        replay.over = true;
    } catch (const AnswersRunOut&) {
        replay.menu = menu_at_end(written.text());
    }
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

std::string to_json(const Replay& replay) {
    std::string json = "{\"pieces\":";
    append_json(json, replay.pieces);
    json += ",\"over\":";
    json += replay.over ? "true" : "false";
    json += ",\"menu\":";
    if (replay.over) {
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
    json += '}';
    return json;
}
