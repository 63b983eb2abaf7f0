#include "explore/explorer.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <sstream>
#include <thread>

#include "explore/endings.hpp"
#include "explore/footprint.hpp"
#include "explore/watchdog.hpp"

namespace {

// Starts searched side by side before their results are merged, in order.
constexpr std::size_t kChunk = 256;

// What a search's results hold of the heap, once it is done.
std::size_t held_by(const RoomSearch& search) {
    std::size_t held =
        vector_footprint(search.endings, false).held + vector_footprint(search.links, false).held +
        vector_footprint(search.broken_answers, false).held + string_block(search.broken);
    for (const RoomEnding& ending : search.endings) {
        held += string_block(ending.key);
    }
    return held;
}

// What a thread's searcher holds between searches, on a cache line of its
// own, which that thread alone writes.
struct alignas(64) SearcherHeld {
    std::atomic<std::size_t> bytes{0};
};

// A chunk's searches, and what each held when last counted.
struct Chunk {
    std::vector<RoomSearch> searches;
    std::vector<std::size_t> held;
};

class Explorer {
  public:
    Explorer(const GameEngine& dealt, const GameEngine* taken_up, const ExploreOptions& options)
        : dealt_(dealt),
          taken_up_(taken_up),
          first_room_(taken_up != nullptr ? taken_up->room().value_or(0) : 0),
          option_count_(taken_up != nullptr ? taken_up->option_count() : 1),
          options_(options),
          tally_(option_count_),
          option_deaths_(option_count_, 0) {
        for (unsigned i = 0; i < std::max(options.threads, 1U); ++i) {
            pulses_.emplace_back();
            searchers_.emplace_back();
            searcher_held_.emplace_back();
        }
    }

    Exploration run();

  private:
    void explore_room(std::size_t room, bool last);
    void start_chunk(std::size_t room, std::size_t begin, bool last, Chunk& chunk);
    void finish_chunk();
    void stop_chunk();
    void search_side(std::size_t room, std::size_t begin, bool last, Chunk& chunk,
                     std::size_t side);
    // Counts again what a search of the chunk holds, once searched or merged.
    void count_held(Chunk& chunk, std::size_t search);
    [[nodiscard]] Footprint footprint() const;
    // False when the explorer's structures need more memory than the budget;
    // the room's figures keep the most they needed.
    bool within_budget(RoomFigures& figures) const;
    [[nodiscard]] std::size_t states_after(bool last) const {
        return last ? tally_.size() : layers_.back().size();
    }
    bool merge(RoomSearch& found, std::size_t room, std::uint32_t search, bool last,
               RoomFigures& figures);
    void tally_layer(const Layer& layer);
    void summarise_endings();
    void search_from(std::size_t room, std::size_t game, bool last, std::size_t side,
                     RoomSearch& into);
    // The searches of a room: one for each game of its layer, but in the room
    // a game was taken up in, one for each option of its menu, from its one game.
    [[nodiscard]] std::size_t searches_in(std::size_t room) const;
    [[nodiscard]] bool options_searched(std::size_t room) const {
        return taken_up_ != nullptr && room == first_room_;
    }
    [[nodiscard]] std::vector<Answers> path_to(std::size_t depth, std::uint32_t node) const;
    [[nodiscard]] std::vector<Answers> answers_to(std::size_t room, std::uint32_t from,
                                                  const Answers& answers) const;
    void stuck(const SearchPulse& pulse) const;
    // The game a layer keeps as its key.
    [[nodiscard]] GameEngine game_of(std::string_view key) const {
        return GameEngine::from_key(key, dealt_.room_loop()).value();
    }
    // The games at the start of `room`.
    Layer& layer(std::size_t room) { return layers_[room - first_room_]; }
    [[nodiscard]] const Layer& layer(std::size_t room) const { return layers_[room - first_room_]; }

    const GameEngine& dealt_;     // before its banner
    const GameEngine* taken_up_;  // or the dealt game from its first room
    std::size_t first_room_;
    std::size_t option_count_;  // of the menu the game taken up waits at; 1 for a whole run
    ExploreOptions options_;
    std::deque<Layer> layers_;  // a deque keeps every layer where it was made
    EndingTally tally_;
    std::vector<std::size_t> option_deaths_;
    std::deque<SearchPulse> pulses_;          // one for each thread
    std::deque<RoomSearcher> searchers_;      // likewise
    std::deque<SearcherHeld> searcher_held_;  // likewise
    std::vector<std::thread> searching_;      // the threads searching a chunk
    std::atomic<std::size_t> next_game_{0};   // of the chunk, to be searched next
    std::atomic<std::size_t> chunk_held_{0};  // by the searches of both chunks
    // The most they have held at once: the many small blocks of their endings'
    // keys, once freed, mostly stay with the allocator for the searches after.
    std::atomic<std::size_t> chunk_held_most_{0};
    Exploration result_;
};

Exploration Explorer::run() {
    const Watchdog watchdog(pulses_, options_.silence_limit,
                            [this](const SearchPulse& pulse) { stuck(pulse); });
    const GameEngine& start = taken_up_ != nullptr ? *taken_up_ : dealt_;
    const std::uint64_t every_option =
        option_count_ >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << option_count_) - 1;
    layers_.emplace_back().record(Node{start.key(), 0, 0, {}, every_option});
    const auto rooms = std::min(static_cast<std::size_t>(std::max(options_.room_count, 0)),
                                dealt_.state().rooms.size());
    const auto began = std::chrono::steady_clock::now();
    for (std::size_t room = first_room_; room < rooms; ++room) {
        const bool last = room + 1 == rooms && !options_.keep_endings;
        explore_room(room, last);
        if (result_.out_of_memory) {
            return result_;
        }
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
    // Each chunk is merged while the next one is searched.
    Chunk searched;
    Chunk merging;
    chunk_held_.store(0);  // the last room's chunks are gone
    const std::size_t games = searches_in(room);
    if (games > 0) {
        start_chunk(room, 0, last, searched);
    }
    for (std::size_t begin = 0; begin < games; begin += kChunk) {
        finish_chunk();
        std::swap(searched, merging);
        if (begin + kChunk < games) {
            start_chunk(room, begin + kChunk, last, searched);
        }
        for (std::size_t i = 0; i < merging.searches.size(); ++i) {
            if (!merge(merging.searches[i], room, static_cast<std::uint32_t>(begin + i), last,
                       figures)) {
                finish_chunk();
                result_.rooms.push_back(figures);
                return;
            }
            count_held(merging, i);
            if (!within_budget(figures)) {
                stop_chunk();
                figures.states_after = states_after(last);
                result_.rooms.push_back(figures);
                result_.out_of_memory = Exploration::MemoryStop{room + 1, begin + i + 1, games};
                return;
            }
        }
        if (!options_searched(room)) {
            layer(room).forget_keys_before(begin);  // the chunk being searched still needs its own
        }
    }
    figures.states_after = states_after(last);
    result_.rooms.push_back(figures);
}

// Searches the chunk of the layer from `begin` on, on every thread.
void Explorer::start_chunk(std::size_t room, std::size_t begin, bool last, Chunk& chunk) {
    const std::size_t searches = std::min(kChunk, searches_in(room) - begin);
    for (std::size_t i = searches; i < chunk.held.size(); ++i) {
        chunk_held_ -= chunk.held[i];
    }
    chunk.searches.resize(searches);  // each searched into again
    chunk.held.resize(searches, 0);
    next_game_.store(0);
    for (std::size_t side = 0; side < pulses_.size(); ++side) {
        searching_.emplace_back([this, room, begin, last, &chunk, side] {
            search_side(room, begin, last, chunk, side);
        });
    }
}

void Explorer::finish_chunk() {
    for (std::thread& thread : searching_) {
        thread.join();
    }
    searching_.clear();
}

// The searches under way are finished, and no more are started.
void Explorer::stop_chunk() {
    next_game_.store(kChunk);
    finish_chunk();
}

void Explorer::search_side(std::size_t room, std::size_t begin, bool last, Chunk& chunk,
                           std::size_t side) {
    SearchPulse& pulse = pulses_[side];
    pulse.room.store(room);
    for (std::size_t i = next_game_++; i < chunk.searches.size(); i = next_game_++) {
        pulse.from.store(begin + i);
        pulse.searching.store(true, std::memory_order_release);
        search_from(room, begin + i, last, side, chunk.searches[i]);
        pulse.searching.store(false, std::memory_order_release);
        count_held(chunk, i);
        searcher_held_[side].bytes.store(searchers_[side].held_bytes());
    }
}

// By the thread that searched it, or once merged.
void Explorer::count_held(Chunk& chunk, std::size_t search) {
    const std::size_t held = held_by(chunk.searches[search]);
    // Added in one step, modulo the size_t: the search may hold less than before.
    const std::size_t now =
        chunk_held_.fetch_add(held - chunk.held[search]) + held - chunk.held[search];
    chunk.held[search] = held;
    std::size_t most = chunk_held_most_.load();
    while (now > most && !chunk_held_most_.compare_exchange_weak(most, now)) {
    }
}

Footprint Explorer::footprint() const {
    Footprint footprint = tally_.footprint();
    for (const Layer& games : layers_) {
        footprint += games.footprint();
    }
    footprint.held += chunk_held_most_.load();
    for (const SearcherHeld& held : searcher_held_) {
        footprint.held += held.bytes.load();
    }
    return footprint;
}

bool Explorer::within_budget(RoomFigures& figures) const {
    const std::size_t needed = footprint().needed();
    figures.memory = std::max(figures.memory, needed);
    return options_.memory_limit == 0 || needed <= options_.memory_limit;
}

// A game of the layer of `room`, searched through the room: the game taken
// up goes on from the option explored. The last room's endings are only
// counted and ranked: their fingerprints are enough.
void Explorer::search_from(std::size_t room, std::size_t game, bool last, std::size_t side,
                           RoomSearch& into) {
    SearchOptions search;
    search.pulse = &pulses_[side];
    search.whole_keys = !last;
    if (options_searched(room)) {
        searchers_[side].search(*taken_up_, static_cast<int>(game + 1), search, into);
        return;
    }
    searchers_[side].search(game_of(layer(room)[game].key), 0, search, into);
}

std::size_t Explorer::searches_in(std::size_t room) const {
    return options_searched(room) ? option_count_ : layer(room).size();
}

// False when a promise was broken. `search` is the search's place among the
// room's searches.
bool Explorer::merge(RoomSearch& found, std::size_t room, std::uint32_t search, bool last,
                     RoomFigures& figures) {
    figures.deaths += found.deaths;
    figures.menus += found.menus;
    // The game searched from, and the options that lead to it.
    const std::uint32_t from = options_searched(room) ? 0 : search;
    const std::uint64_t options =
        options_searched(room) ? std::uint64_t{1} << search : layer(room)[from].options;
    for (std::size_t option = 0; option < option_count_ && option < 64; ++option) {
        if (((options >> option) & 1U) != 0) {
            option_deaths_[option] += found.deaths;
        }
    }
    if (!found.broken.empty()) {
        result_.broken_promise = "room " + std::to_string(room + 1) + ": " + found.broken;
        const Answers first =
            options_searched(room) ? Answers{static_cast<std::uint8_t>(search + 1)} : Answers{};
        Answers answers = first;
        answers.insert(answers.end(), found.broken_answers.begin(), found.broken_answers.end());
        result_.broken_script = script_text(answers_to(room, from, answers));
        return false;
    }
    const std::uint32_t before = layer(room)[from].total_answers;
    // The scripts from a game taken up start with the option searched.
    const std::uint32_t option_answer = options_searched(room) ? search + 1 : 0;
    const auto script_of = [&](const RoomEnding& ending) {
        Answers answers = found.answers_to(ending);
        if (option_answer > 0) {
            answers.insert(answers.begin(), static_cast<std::uint8_t>(option_answer));
        }
        return answers;
    };
    for (RoomEnding& ending : found.endings) {
        const auto total =
            static_cast<std::uint32_t>(before + ending.answer_count + (option_answer > 0 ? 1 : 0));
        if (last) {
            tally_.record(ending.fingerprint, ending.health, from, total, options,
                          [&] { return script_of(ending); });
        } else {
            layers_.back().record(Node{ending.key, from, total, script_of(ending), options});
        }
    }
    // A search kept for the next chunk keeps the room its vectors took,
    // unless it was one of the few very large ones.
    constexpr std::size_t kKept = 128;
    if (found.endings.capacity() > kKept) {
        std::vector<RoomEnding>().swap(found.endings);
    }
    if (found.links.capacity() > 4 * kKept) {
        std::vector<RoomSearch::Link>().swap(found.links);
    }
    return true;
}

// Endings kept whole (for a test, or when the search stopped early) are
// counted and ranked like those of a last room.
void Explorer::tally_layer(const Layer& layer) {
    for (std::uint32_t i = 0; i < layer.size(); ++i) {
        const NodeView node = layer[i];
        const GameEngine game = game_of(node.key);
        tally_.record(fingerprint_of(node.key), game.state().health, node.parent,
                      node.total_answers, node.options,
                      [&node] { return Answers(node.answers.begin(), node.answers.end()); });
        if (options_.keep_endings) {
            result_.endings_described.push_back(describe_ending(game));
            result_.endings_answers.push_back(node.total_answers);
        }
    }
}

void Explorer::summarise_endings() {
    result_.endings = tally_.size();
    for (const RoomFigures& room : result_.rooms) {
        result_.deaths += room.deaths;
    }
    result_.by_option.resize(option_count_);
    for (std::size_t option = 0; option < option_count_; ++option) {
        Exploration::OptionFigures& figures = result_.by_option[option];
        figures.deaths = option_deaths_[option];
        if (option_count_ == 1) {
            figures.endings = tally_.size();
            figures.best_health = tally_.size() > 0 ? tally_.best_health() : 0;
            figures.worst_health = tally_.size() > 0 ? tally_.worst_health() : 0;
        } else {
            const EndingTally::OptionEndings& endings = tally_.by_option()[option];
            figures.endings = endings.count;
            figures.best_health = endings.best_health;
            figures.worst_health = endings.worst_health;
        }
    }
    // Every health a game can end with is listed, with no ending or with some.
    result_.endings_by_health = tally_.by_health();
    result_.endings_by_health.resize(
        std::max(result_.endings_by_health.size(),
                 static_cast<std::size_t>(std::max(dealt_.state().max_health, 0)) + 1),
        0);
    if (tally_.size() == 0) {
        return;
    }
    result_.best_health = tally_.best_health();
    result_.worst_health = tally_.worst_health();
    result_.most_answers_to_an_ending = tally_.most_answers();
    const EndingTally::Best& best = tally_.best();
    const std::size_t room = first_room_ + result_.rooms.size() - 1;
    result_.best_answers = answers_to(room, best.from, best.answers);
    result_.best_script = script_text(result_.best_answers);
    result_.best_script_answers = best.total;
}

// The answers of every room explored up to the given game of the layer
// `depth` rooms after the first.
std::vector<Answers> Explorer::path_to(std::size_t depth, std::uint32_t node) const {
    std::vector<Answers> rooms(depth);
    for (std::size_t l = depth; l > 0; --l) {
        const NodeView n = layers_[l][node];
        rooms[l - 1].assign(n.answers.begin(), n.answers.end());
        node = n.parent;
    }
    return rooms;
}

// From the first room explored on: the way to a game at the start of `room`, then
// `answers` in that room; a room's answers each.
std::vector<Answers> Explorer::answers_to(std::size_t room, std::uint32_t from,
                                          const Answers& answers) const {
    std::vector<Answers> rooms = path_to(room - first_room_, from);
    rooms.push_back(answers);
    return rooms;
}

void Explorer::stuck(const SearchPulse& pulse) const {
    const std::size_t room = pulse.room.load();
    options_.on_stuck("room " + std::to_string(room + 1) + ": the room never ends",
                      script_text(answers_to(room, static_cast<std::uint32_t>(pulse.from.load()),
                                             *pulse.script)));
    std::_Exit(1);  // in case it returns: nothing can stop the game that loops
}

}  // namespace

void report_stuck_and_exit(const std::string& promise, const std::string& script) {
    std::fprintf(stderr, "BROKEN PROMISE: %s\nanswers that lead to it, a room to a line:\n%s",
                 promise.c_str(), script.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

Exploration explore(const GameEngine& dealt, const ExploreOptions& options) {
    return Explorer(dealt, nullptr, options).run();
}

Exploration explore_from(const GameEngine& dealt, const GameEngine& taken_up,
                         const ExploreOptions& options) {
    return Explorer(dealt, &taken_up, options).run();
}

std::string describe_ending(const GameEngine& game) {
    const GameState& state = game.state();
    std::string text = std::to_string(state.health) + "/" + std::to_string(state.max_health);
    text += " I:";
    for (const auto& card : state.inventory) {
        text += card.get_card();
    }
    text += " H:";
    for (const auto& card : state.hand_deck) {
        text += card.get_card();
    }
    text += " drawn:" + std::to_string(game.random().drawn());
    return text;
}

namespace {

template <typename Numbers, typename Each>
void append_list(std::string& json, const Numbers& numbers, Each each) {
    json += '[';
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            json += ',';
        }
        each(numbers[i]);
    }
    json += ']';
}

}  // namespace

std::string summary_json(const Exploration& e, unsigned seed) {
    std::string json = "{\"dungeon\":" + std::to_string(seed) +
                       ",\"endings\":" + std::to_string(e.endings) +
                       ",\"deaths\":" + std::to_string(e.deaths) +
                       ",\"best\":" + std::to_string(e.endings > 0 ? e.best_health : 0) +
                       ",\"worst\":" + std::to_string(e.endings > 0 ? e.worst_health : 0) +
                       ",\"endings_by_health\":";
    append_list(json, e.endings_by_health,
                [&json](std::size_t count) { json += std::to_string(count); });
    json += ",\"best_line\":";
    append_list(json, e.best_answers, [&json](const Answers& room) {
        append_list(json, room, [&json](std::uint8_t answer) { json += std::to_string(answer); });
    });
    json += "}\n";
    return json;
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
