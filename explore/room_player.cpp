#include "explore/room_player.hpp"

namespace {

// A room that writes more than this is taken to never end.
constexpr std::size_t kMaxRoomTranscript = std::size_t{16} << 20;

// Thrown by the transcript when a room writes far more than any room can.
struct Flooded {};

}  // namespace

RoomTranscript::int_type RoomTranscript::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        const char one = traits_type::to_char_type(c);
        xsputn(&one, 1);
    }
    return traits_type::not_eof(c);
}

std::streamsize RoomTranscript::xsputn(const char* s, std::streamsize n) {
    text_.append(s, static_cast<std::size_t>(n));
    if (text_.size() > kMaxRoomTranscript) {
        throw Flooded{};
    }
    return n;
}

RoomPlayer::RoomPlayer(const Dungeon& dungeon, std::size_t room, RoomSettler settle,
                       Promises promises)
    : seed_(dungeon.seed),
      room_(room),
      settle_(settle),
      promises_(promises),
      start_generator_(dungeon.seed),
      out_(checks_promises() ? &transcript_ : nullptr),
      engine_(
          *this, out_, [this] { return generator_.next(); }, end_run_by_throwing) {
    if (checks_promises()) {
        // The stream lets what the transcript throws through instead of only
        // marking itself bad.
        out_.exceptions(std::ios::badbit);
    }
}

// The games of a room have mostly drawn about as many numbers: the generator
// goes on from the last start when that one has drawn no more, and is seeded
// again only when it has.
void RoomPlayer::start_from(const GameState& start, std::span<const Answer> given) {
    start_ = start;
    given_ = given;
    if (start.draws < start_draws_) {
        start_generator_.seed_with(seed_);
        start_draws_ = 0;
    }
    for (; start_draws_ < start.draws; ++start_draws_) {
        start_generator_.next();
    }
}

Outcome RoomPlayer::play(const Answers& script, const BeyondScript& beyond) {
    engine_.state = start_;
    generator_ = start_generator_;
    script_ = &script;
    beyond_ = &beyond;
    next_given_ = 0;
    next_answer_ = 0;
    transcript_.clear();
    out_.clear();  // stays bad without a buffer, so nothing is written
    try {
        walk_room(engine_, room_, settle_);
        return Outcome::RoomEnd;
    } catch (const RunEnded& ended) {
        return ended.why == RunEnd::Death ? Outcome::Death : Outcome::Stopped;
    } catch (const Flooded&) {
        return Outcome::NeverEnds;
    }
}

void RoomPlayer::menu_key(std::string& key) const {
    key.clear();
    key += static_cast<char>(menu_->kind);
    append_position_key(key, *position_);
}

Answer RoomPlayer::answer(const Menu& menu, const Position& position) {
    if (next_given_ < given_.size()) {
        return given_[next_given_++];
    }
    if (next_answer_ < script_->size()) {
        return Answer::typed((*script_)[next_answer_++]);
    }
    menu_ = &menu;
    position_ = &position;
    const int chosen = (*beyond_)(static_cast<int>(menu.options.size()));
    if (chosen == 0) {
        return {Answer::Kind::Stop, 0};
    }
    ++next_answer_;  // the script may have grown by this answer
    return Answer::typed(chosen);
}
