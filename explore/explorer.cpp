#include "explore/explorer.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <sstream>
#include <thread>

#include "engine/terminal_answers.hpp"
#include "explore/endings.hpp"
#include "explore/room_search.hpp"
#include "explore/watchdog.hpp"

namespace {

// Starts searched side by side before their results are merged, in order.
constexpr std::size_t kChunk = 1024;

class Explorer {
  public:
    Explorer(const Dungeon& dungeon, const TakenUp* taken_up, const ExploreOptions& options)
        : dungeon_(dungeon),
          taken_up_(taken_up),
          first_room_(taken_up != nullptr ? taken_up->room : 0),
          options_(options) {
        for (unsigned i = 0; i < std::max(options.threads, 1U); ++i) {
            pulses_.emplace_back();
        }
    }

    Exploration run();

  private:
    void explore_room(std::size_t room, bool last);
    void search_chunk(std::size_t room, std::size_t begin, std::vector<RoomSearch>& results);
    void search_side(std::size_t room, std::size_t begin, std::vector<RoomSearch>& results,
                     std::atomic<std::size_t>& next, SearchPulse& pulse);
    bool merge(RoomSearch& found, std::size_t room, std::uint32_t from, bool last,
               RoomFigures& figures);
    void tally_layer(const Layer& layer);
    void summarise_endings();
    [[nodiscard]] RoomStart room_start(const GameState& state, std::size_t room) const;
    [[nodiscard]] std::vector<Answers> path_to(std::size_t depth, std::uint32_t node) const;
    [[nodiscard]] std::string script_to(std::size_t room, std::uint32_t from,
                                        const Answers& answers) const;
    void stuck(const SearchPulse& pulse) const;
    // The games at the start of `room`.
    Layer& layer(std::size_t room) { return layers_[room - first_room_]; }
    [[nodiscard]] const Layer& layer(std::size_t room) const { return layers_[room - first_room_]; }

    const Dungeon& dungeon_;
    const TakenUp* taken_up_;  // or the dungeon from its first room
    std::size_t first_room_;
    ExploreOptions options_;
    std::deque<Layer> layers_;  // a deque keeps every layer where it was made
    EndingTally tally_;
    std::deque<SearchPulse> pulses_;
    Exploration result_;
};

Exploration Explorer::run() {
    const Watchdog watchdog(pulses_, options_.silence_limit,
                            [this](const SearchPulse& pulse) { stuck(pulse); });
    const GameState& start = taken_up_ != nullptr ? taken_up_->state : dungeon_.state;
    layers_.emplace_back().record(Node{state_key(start), 0, 0, {}});
    const auto rooms = std::min(static_cast<std::size_t>(std::max(options_.room_count, 0)),
                                dungeon_.state.rooms.size());
    const auto began = std::chrono::steady_clock::now();
    for (std::size_t room = first_room_; room < rooms; ++room) {
        const bool last = room + 1 == rooms && !options_.keep_endings;
        explore_room(room, last);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
        if (options_.progress) {
            options_.progress(room + 1, result_.rooms.back(), took.count());
        }
        if (!result_.broken_promise.empty()) {
            return result_;
        }
        if (options_.max_states > 0 && layers_.back().size() > options_.max_states &&
            room + 1 < rooms) {
            result_.stopped_early = true;
            break;
        }
    }
    if (layers_.size() > result_.rooms.size()) {
        tally_layer(layers_.back());  // the last room's endings were kept whole
    }
    summarise_endings();
    return result_;
}

// The games at the start of the room are layer `room`; those at its end
// become layer `room + 1`, or, after the last room, are only tallied.
void Explorer::explore_room(std::size_t room, bool last) {
    if (room > first_room_) {
        layer(room - 1).forget_games();  // only the way back is needed now
    }
    RoomFigures figures;
    if (!last) {
        layers_.emplace_back();
    }
    std::vector<RoomSearch> results;
    for (std::size_t begin = 0; begin < layer(room).size(); begin += kChunk) {
        search_chunk(room, begin, results);
        for (std::size_t i = 0; i < results.size(); ++i) {
            if (!merge(results[i], room, static_cast<std::uint32_t>(begin + i), last, figures)) {
                result_.rooms.push_back(figures);
                return;
            }
        }
    }
    figures.states_after = last ? tally_.size() : layers_.back().size();
    result_.rooms.push_back(figures);
}

void Explorer::search_chunk(std::size_t room, std::size_t begin, std::vector<RoomSearch>& results) {
    results.clear();
    results.resize(std::min(kChunk, layer(room).size() - begin));
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> others;
    for (std::size_t side = 1; side < pulses_.size(); ++side) {
        others.emplace_back([&, side] { search_side(room, begin, results, next, pulses_[side]); });
    }
    search_side(room, begin, results, next, pulses_[0]);
    for (std::thread& other : others) {
        other.join();
    }
}

void Explorer::search_side(std::size_t room, std::size_t begin, std::vector<RoomSearch>& results,
                           std::atomic<std::size_t>& next, SearchPulse& pulse) {
    RoomPlayer player(dungeon_, room, options_.settle);
    pulse.room.store(room);
    for (std::size_t i = next++; i < results.size(); i = next++) {
        pulse.from.store(begin + i);
        pulse.searching.store(true, std::memory_order_release);
        const GameState start = state_from_key(layer(room)[begin + i].key);
        results[i] = search_room(player, room_start(start, room), room, pulse);
        pulse.searching.store(false, std::memory_order_release);
    }
}

// False when a promise was broken.
bool Explorer::merge(RoomSearch& found, std::size_t room, std::uint32_t from, bool last,
                     RoomFigures& figures) {
    figures.deaths += found.deaths;
    figures.menus += found.menus;
    figures.replays += found.replays;
    if (!found.broken.empty()) {
        result_.broken_promise = "room " + std::to_string(room + 1) + ": " + found.broken;
        result_.broken_script = script_to(room, from, found.broken_answers);
        return false;
    }
    const std::uint32_t before = layer(room)[from].total_answers;
    for (RoomEnding& ending : found.endings) {
        const auto total = static_cast<std::uint32_t>(before + ending.answers.size());
        if (last) {
            tally_.record(ending.key, ending.health, from, total, ending.answers);
        } else {
            layers_.back().record(
                Node{std::move(ending.key), from, total, std::move(ending.answers)});
        }
    }
    return true;
}

// Endings kept whole (for a test, or when the search stopped early) are
// counted and ranked like those of a last room.
void Explorer::tally_layer(const Layer& layer) {
    for (std::uint32_t i = 0; i < layer.size(); ++i) {
        const Node& node = layer[i];
        const GameState state = state_from_key(node.key);
        tally_.record(node.key, state.health, node.parent, node.total_answers, node.answers);
        if (options_.keep_endings) {
            result_.endings_described.push_back(describe_ending(state));
            result_.endings_answers.push_back(node.total_answers);
        }
    }
}

void Explorer::summarise_endings() {
    result_.endings = tally_.size();
    for (const RoomFigures& room : result_.rooms) {
        result_.deaths += room.deaths;
    }
    // Every health a game can end with is listed, with no ending or with some.
    result_.endings_by_health = tally_.by_health();
    result_.endings_by_health.resize(
        std::max(result_.endings_by_health.size(),
                 static_cast<std::size_t>(std::max(dungeon_.state.max_health, 0)) + 1),
        0);
    if (tally_.size() == 0) {
        return;
    }
    result_.best_health = tally_.best_health();
    result_.worst_health = tally_.worst_health();
    result_.most_answers_to_an_ending = tally_.most_answers();
    const EndingTally::Best& best = tally_.best();
    const std::size_t room = first_room_ + result_.rooms.size() - 1;
    result_.best_script = script_to(room, best.from, best.answers);
    result_.best_script_answers = best.total;
}

// A game of the layer of `room`: the game taken up is taken up where the
// player left it.
RoomStart Explorer::room_start(const GameState& state, std::size_t room) const {
    if (taken_up_ != nullptr && room == first_room_) {
        return RoomStart{state, taken_up_->given, taken_up_->option};
    }
    return RoomStart{state};
}

// The answers of every room explored up to the given game of the layer
// `depth` rooms after the first.
std::vector<Answers> Explorer::path_to(std::size_t depth, std::uint32_t node) const {
    std::vector<Answers> rooms(depth);
    for (std::size_t l = depth; l > 0; --l) {
        const Node& n = layers_[l][node];
        rooms[l - 1] = n.answers;
        node = n.parent;
    }
    return rooms;
}

// From the first room explored on: the way to a game at the start of `room`, then
// `answers` in that room.
std::string Explorer::script_to(std::size_t room, std::uint32_t from,
                                const Answers& answers) const {
    std::vector<Answers> rooms = path_to(room - first_room_, from);
    rooms.push_back(answers);
    return script_text(rooms);
}

void Explorer::stuck(const SearchPulse& pulse) const {
    const std::size_t room = pulse.room.load();
    options_.on_stuck(
        "room " + std::to_string(room + 1) + ": the room never ends",
        script_to(room, static_cast<std::uint32_t>(pulse.from.load()), *pulse.script));
    std::_Exit(1);  // in case it returns: nothing can stop the game that loops
}

}  // namespace

void report_stuck_and_exit(const std::string& promise, const std::string& script) {
    std::fprintf(stderr, "BROKEN PROMISE: %s\nanswers that lead to it, a room to a line:\n%s",
                 promise.c_str(), script.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

Exploration explore(const Dungeon& dungeon, const ExploreOptions& options) {
    return Explorer(dungeon, nullptr, options).run();
}

Exploration explore_from(const Dungeon& dungeon, const TakenUp& taken_up,
                         const ExploreOptions& options) {
    return Explorer(dungeon, &taken_up, options).run();
}

std::string describe_ending(const GameState& state) {
    std::string text = std::to_string(state.health) + "/" + std::to_string(state.max_health);
    text += " I:";
    for (const auto& card : state.inventory) {
        text += card.get_card();
    }
    text += " H:";
    for (const auto& card : state.hand_deck) {
        text += card.get_card();
    }
    text += " drawn:" + std::to_string(state.draws);
    return text;
}

std::string script_text(const std::vector<std::vector<std::uint8_t>>& answers_by_room) {
    std::string text;
    for (const auto& room : answers_by_room) {
        for (std::size_t i = 0; i < room.size(); ++i) {
            if (i > 0) {
                text += ' ';
            }
            text += std::to_string(room[i]);
        }
        text += '\n';
    }
    return text;
}
