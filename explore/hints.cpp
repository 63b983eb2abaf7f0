#include "explore/hints.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <streambuf>
#include <variant>

#include "engine/terminal_answers.hpp"
#include "explore/room_player.hpp"
#include "game/additive_feedback.hpp"

namespace {

// Where the game's text goes while the player's answers are played: nowhere.
class Discarded : public std::streambuf {
  protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char* /*s*/, std::streamsize n) override { return n; }
};

// The room a position is in: the room loop's, the first step pending.
std::size_t room_of(const Position& position) {
    for (const Pending& pending : position.pending) {
        if (const auto* walk = std::get_if<step::WalkRoom>(&pending)) {
            return walk->index;
        }
    }
    throw std::logic_error("a menu outside every room");
}

// The player's answers, read as the game reads them, kept room by room as
// they were read; where they run out the game stops, and the menu it waits at
// is noted in the hints.
class PlayersAnswers : public AnswerSource {
  public:
    PlayersAnswers(std::istream& in, std::size_t rooms, Hints& hints)
        : terminal_(in), given_(rooms), hints_(hints) {}

    [[nodiscard]] const std::vector<std::vector<Answer>>& given() const { return given_; }

  private:
    Answer answer(const Menu& menu, const Position& position) override {
        const std::size_t room = room_of(position);
        const Answer read = terminal_.answer(menu, position);
        if (read.kind == Answer::Kind::EndOfInput) {
            hints_.room = room;
            hints_.header = menu_header(menu.health, menu.damage_bonus);
            hints_.question = menu.question;
            hints_.options.resize(menu.options.size());
            return {Answer::Kind::Stop, 0};
        }
        ++hints_.answers;
        given_.at(room).push_back(read);
        return read;
    }

    TerminalAnswers terminal_;
    std::vector<std::vector<Answer>> given_;
    Hints& hints_;
};

// The state at the start of room `room`, the player's answers played through
// every room before it.
GameState state_entering(const Dungeon& dungeon, std::size_t room,
                         const std::vector<std::vector<Answer>>& given, RoomSettler settle) {
    GameState state = dungeon.state;
    const Answers none;
    const BeyondScript stop = [](int /*options*/) { return 0; };
    for (std::size_t before = 0; before < room; ++before) {
        RoomPlayer player(dungeon, before, settle);
        player.start_from(state, given[before]);
        if (player.play(none, stop) != Outcome::RoomEnd) {
            throw std::logic_error("the player's answers play differently room by room");
        }
        state = player.state();
    }
    return state;
}

// The dungeon played through the rooms explored on the player's answers, as
// the explorer plays it: the state at the end, and why it ended.
GameState play_through(const Dungeon& dungeon, AnswerSource& answers, const ExploreOptions& options,
                       RunEnd& ended) {
    AdditiveFeedbackGenerator generator(dungeon.seed);
    for (std::uint32_t drawn = 0; drawn < dungeon.state.draws; ++drawn) {
        generator.next();
    }
    Discarded nowhere;
    std::ostream out(&nowhere);
    GameEngine engine(
        answers, out, [&generator] { return generator.next(); }, end_run_by_throwing);
    engine.state = dungeon.state;
    const auto rooms = std::min(static_cast<std::size_t>(std::max(options.room_count, 0)),
                                dungeon.state.rooms.size());
    ended = RunEnd::LastRoom;
    try {
        for (std::size_t room = 0; room < rooms; ++room) {
            walk_room(engine, room, options.settle);
        }
    } catch (const RunEnded& run_ended) {
        ended = run_ended.why;
    }
    return engine.state;
}

OptionOutlook outlook(const Exploration& explored) {
    return OptionOutlook{explored.endings, explored.deaths, explored.best_health,
                         explored.worst_health, explored.most_answers_to_an_ending};
}

}  // namespace

Hints hints_from(const Dungeon& dungeon, std::istream& input, const ExploreOptions& options) {
    Hints hints;
    PlayersAnswers answers(input, dungeon.state.rooms.size(), hints);
    const GameState end = play_through(dungeon, answers, options, hints.ended);
    hints.health = end.health;
    hints.max_health = end.max_health;
    if (hints.ended != RunEnd::Stopped) {
        return hints;
    }
    TakenUp taken_up{hints.room,
                     state_entering(dungeon, hints.room, answers.given(), options.settle),
                     answers.given()[hints.room], 0};
    for (std::size_t option = 0; option < hints.options.size(); ++option) {
        taken_up.option = static_cast<int>(option + 1);
        const Exploration explored = explore_from(dungeon, taken_up, options);
        if (!explored.broken_promise.empty()) {
            hints.broken_promise = explored.broken_promise;
            return hints;
        }
        hints.options[option] = outlook(explored);
    }
    return hints;
}

std::string hints_text(const Hints& hints) {
    if (hints.ended == RunEnd::Death) {
        return "over: death\n";
    }
    if (hints.ended != RunEnd::Stopped) {
        return "over: health " + std::to_string(hints.health) + " of " +
               std::to_string(hints.max_health) + "\n";
    }
    std::string text = "after " + std::to_string(hints.answers) + " answers, room " +
                       std::to_string(hints.room + 1) + ": " + hints.header + " " + hints.question +
                       "\n";
    for (std::size_t option = 0; option < hints.options.size(); ++option) {
        const OptionOutlook& o = hints.options[option];
        text += "option " + std::to_string(option + 1) + ": best " +
                (o.endings > 0 ? std::to_string(o.best_health) : "death") + ", worst " +
                (o.deaths > 0 ? "death" : std::to_string(o.worst_health)) + ", endings " +
                std::to_string(o.endings) + ", deaths " + std::to_string(o.deaths) + "\n";
    }
    return text;
}
