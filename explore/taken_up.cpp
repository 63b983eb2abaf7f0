#include "explore/taken_up.hpp"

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
// is noted.
class PlayersAnswers : public AnswerSource {
  public:
    PlayersAnswers(std::istream& in, std::size_t rooms, AnswersPlayed& played)
        : terminal_(in), given_(rooms), played_(played) {}

    [[nodiscard]] const std::vector<std::vector<Answer>>& given() const { return given_; }

  private:
    Answer answer(const Menu& menu, const Position& position) override {
        const std::size_t room = room_of(position);
        const Answer read = terminal_.answer(menu, position);
        if (read.kind == Answer::Kind::EndOfInput) {
            played_.taken_up.room = room;
            played_.header = menu_header(menu.health, menu.damage_bonus);
            played_.question = menu.question;
            played_.options = menu.options.size();
            return {Answer::Kind::Stop, 0};
        }
        ++played_.answers;
        given_.at(room).push_back(read);
        return read;
    }

    TerminalAnswers terminal_;
    std::vector<std::vector<Answer>> given_;
    AnswersPlayed& played_;
};

}  // namespace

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

namespace {

// The dungeon played through its first `rooms` rooms on the player's
// answers, as the explorer plays it: the state at the end, and why it ended.
GameState play_through(const Dungeon& dungeon, AnswerSource& answers, int rooms, RoomSettler settle,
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
    const auto walked =
        std::min(static_cast<std::size_t>(std::max(rooms, 0)), dungeon.state.rooms.size());
    ended = RunEnd::LastRoom;
    try {
        for (std::size_t room = 0; room < walked; ++room) {
            walk_room(engine, room, settle);
        }
    } catch (const RunEnded& run_ended) {
        ended = run_ended.why;
    }
    return engine.state;
}

}  // namespace

AnswersPlayed play_answers(const Dungeon& dungeon, std::istream& input, int rooms,
                           RoomSettler settle) {
    AnswersPlayed played;
    PlayersAnswers answers(input, dungeon.state.rooms.size(), played);
    const GameState end = play_through(dungeon, answers, rooms, settle, played.ended);
    played.health = end.health;
    played.max_health = end.max_health;
    if (played.ended == RunEnd::Stopped) {
        const std::size_t room = played.taken_up.room;
        played.taken_up.state = state_entering(dungeon, room, answers.given(), settle);
        played.taken_up.given = answers.given()[room];
    }
    return played;
}
