#include "lookahead/room_search.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

#include "promises/promises.hpp"

namespace {

std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// The keys seen in one search, each with a number, kept as 128-bit
// fingerprints of the keys (two keys of one search sharing one: a chance of
// about one in 10^28 for the largest search of the fixed dungeon). Each search
// starts with a small table, so that a small search stays within a few cache
// lines however large an earlier one grew; and nothing is allocated from one
// search to the next unless a search grows larger than any before.
class KeyIndex {
  public:
    [[nodiscard]] std::size_t held_bytes() const {
        return (slots_.capacity() + spare_.capacity()) * sizeof(Slot);
    }

    void clear() {
        count_ = 0;
        if (size_ > kKeptSlots) {
            // A very large search: its tables go, rather than stay for good.
            std::vector<Slot>().swap(slots_);
            std::vector<Slot>().swap(spare_);
        }
        size_ = kFirstSlots;
        next_generation();
        ensure(slots_, size_);
    }

    // The number the key with fingerprint `print` has, and whether it was
    // just given `next`.
    std::pair<std::uint32_t, bool> find_or_add(const KeyFingerprint& print, std::uint32_t next) {
        if ((count_ + 1) * 4 > size_ * 3) {
            grow();
        }
        const std::size_t mask = size_ - 1;
        for (std::size_t at = static_cast<std::size_t>(print.low) & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.generation != generation_) {
                slot = Slot{print, next, generation_};
                ++count_;
                return {next, true};
            }
            if (slot.print == print) {
                return {slot.number, false};
            }
        }
    }

  private:
    static constexpr std::size_t kFirstSlots = 64;
    static constexpr std::size_t kKeptSlots = std::size_t{1} << 16;

    struct Slot {
        KeyFingerprint print;
        std::uint32_t number = 0;
        std::uint32_t generation = 0;  // of the table it was taken in
    };

    static void ensure(std::vector<Slot>& slots, std::size_t size) {
        if (slots.size() < size) {
            slots.resize(size);
        }
    }

    void next_generation() {
        if (generation_ ==
            std::numeric_limits<std::uint32_t>::max()) {  // once in four billion tables
            std::fill(slots_.begin(), slots_.end(), Slot{});
            std::fill(spare_.begin(), spare_.end(), Slot{});
            generation_ = 0;
        }
        ++generation_;
    }

    // Twice the size, in the spare table, which then takes over.
    void grow() {
        const std::uint32_t old_generation = generation_;
        const std::size_t old_size = size_;
        size_ *= 2;
        next_generation();
        ensure(spare_, size_);
        const std::size_t mask = size_ - 1;
        for (std::size_t i = 0; i < old_size; ++i) {
            const Slot& slot = slots_[i];
            if (slot.generation != old_generation) {
                continue;
            }
            std::size_t at = static_cast<std::size_t>(slot.print.low) & mask;
            while (spare_[at].generation == generation_) {
                at = (at + 1) & mask;
            }
            spare_[at] = slot;
            spare_[at].generation = generation_;
        }
        slots_.swap(spare_);
    }

    std::vector<Slot> slots_;
    std::vector<Slot> spare_;
    std::size_t size_ = kFirstSlots;  // of the table in use: the first slots of slots_
    std::size_t count_ = 0;
    std::uint32_t generation_ = 1;
};

}  // namespace

// Thirty-two bytes at a time, in four lanes that do not wait on each other,
// folded into two 64-bit halves.
KeyFingerprint fingerprint_of(std::string_view key) {
    constexpr std::uint64_t kMultiplier = 0xff51afd7ed558ccdULL;
    std::array<std::uint64_t, 4> lanes{0x9e3779b97f4a7c15ULL ^ key.size(), 0xc2b2ae3d27d4eb4fULL,
                                       0x165667b19e3779f9ULL, 0x27d4eb2f165667c5ULL};
    std::size_t at = 0;
    for (; at + 32 <= key.size(); at += 32) {
        for (std::size_t lane = 0; lane < 4; ++lane) {
            std::uint64_t word = 0;
            std::memcpy(&word, key.data() + at + 8 * lane, 8);
            lanes[lane] = (lanes[lane] ^ word) * kMultiplier;
            lanes[lane] ^= lanes[lane] >> 29;
        }
    }
    for (std::size_t lane = 0; at < key.size(); at += 8, ++lane) {
        std::uint64_t word = 0;
        std::memcpy(&word, key.data() + at, std::min<std::size_t>(8, key.size() - at));
        lanes[lane] = (lanes[lane] ^ word) * kMultiplier;
        lanes[lane] ^= lanes[lane] >> 29;
    }
    const std::uint64_t a = mix(lanes[0] ^ mix(lanes[1] + 0x2545f4914f6cdd1dULL));
    const std::uint64_t b = mix(lanes[2] ^ mix(lanes[3] ^ a));
    return {mix(a ^ b), b};
}

Answers RoomSearch::answers_to(const RoomEnding& ending) const {
    Answers answers;
    if (ending.menu == kStart) {
        return answers;
    }
    answers.push_back(ending.answer);
    for (std::uint32_t at = ending.menu; links[at].from != kStart; at = links[at].from) {
        answers.push_back(links[at].answer);
    }
    std::reverse(answers.begin(), answers.end());
    return answers;
}

// The room's menus and where each answer leads. The search goes depth first,
// a copy of the game for each answer, along a path of games no longer than
// the room's longest script: every answer at every distinct menu is played
// once. The endings are then put in the order of their shortest scripts,
// breadth first over the menus found.
class RoomSearcher::Graph {
  public:
    void search(const GameEngine& start, int option, const SearchOptions& options,
                RoomSearch& into);
    [[nodiscard]] std::size_t held_bytes() const;

  private:
    // Where an answer leads.
    struct Edge {
        enum class To : std::uint8_t { Unplayed, Menu, Death, Ending };
        To to = To::Unplayed;
        std::uint32_t index = 0;  // of the menu, or of the ending in the order found
    };
    struct MenuFound {
        std::uint32_t first_edge;
        std::uint32_t options;
    };
    // A game on the path being played, at a menu, and its next answer.
    struct OnPath {
        GameEngine game;
        std::uint32_t menu;
        std::uint32_t next_answer;
    };

    Edge reach(const GameEngine& game);
    Edge record_ending(const GameEngine& game);
    void fail(std::string what);
    void order_endings();
    [[nodiscard]] bool enough_found() const {
        return best_ >= options_->stop.health &&
               (options_->stop.dies_before || result_->deaths > 0);
    }

    static constexpr std::uint32_t kStart = RoomSearch::kStart;

    const SearchOptions* options_ = nullptr;
    std::size_t room_ = 0;
    std::vector<OnPath> path_;
    std::vector<MenuFound> menus_;
    std::vector<Edge> edges_;  // edges_[0]: where the room leads before any answer
    KeyIndex menu_keys_;
    KeyIndex ending_keys_;
    std::vector<RoomEnding> found_;  // in the order found
    std::string key_;                // made again in the same place for every key
    Answers script_;                 // to the game being played
    int best_ = INT_MIN;
    RoomSearch* result_ = nullptr;  // being found
    // Scratch for order_endings.
    std::vector<std::uint32_t> queue_;
    std::vector<bool> reached_;
    std::vector<bool> ending_reached_;
};

void RoomSearcher::Graph::search(const GameEngine& start, int option, const SearchOptions& options,
                                 RoomSearch& into) {
    options_ = &options;
    // Paused, the game has left a room (or none yet): the next is searched.
    room_ = start.waiting().paused() ? (start.room() ? *start.room() + 1 : 0)
                                     : start.room().value_or(0);
    path_.clear();
    menus_.clear();
    edges_.assign(1, Edge{});
    menu_keys_.clear();
    ending_keys_.clear();
    found_.clear();
    script_.clear();
    best_ = INT_MIN;
    // What `into` held is cleared, but the room it made is kept.
    result_ = &into;
    into.endings.clear();
    into.deaths = 0;
    into.menus = 0;
    into.broken.clear();
    into.broken_answers.clear();
    into.abandoned = false;
    into.links.clear();
    if (options.pulse != nullptr) {
        options.pulse->script = &script_;
    }
    path_.reserve(64);
    path_.push_back(OnPath{start, 0, 1});
    GameEngine& first = path_.back().game;
    first.go_on(nullptr);  // into the room, from a pause before it
    if (option > 0 && first.waiting().at_menu()) {
        // Given first, and on no script: the ways on start after it.
        first.give(Answer::typed(option), nullptr);
    }
    edges_[0] = reach(first);
    if (edges_[0].to == Edge::To::Menu) {
        path_.back().menu = edges_[0].index;
    } else {
        path_.pop_back();
    }
    while (!path_.empty() && result_->broken.empty() && !enough_found()) {
        if (menus_.size() > options.most_menus) {
            result_->abandoned = true;
            break;
        }
        OnPath& at = path_.back();
        const MenuFound menu = menus_[at.menu];
        if (at.next_answer > menu.options) {
            path_.pop_back();
            if (!script_.empty()) {
                script_.pop_back();
            }
            continue;
        }
        const std::uint32_t answer = at.next_answer++;
        script_.push_back(static_cast<std::uint8_t>(answer));
        if (options.pulse != nullptr) {
            // Only this thread writes it: no need to add to it atomically.
            options.pulse->beats.store(options.pulse->beats.load(std::memory_order_relaxed) + 1,
                                       std::memory_order_relaxed);
        }
        if (path_.size() == path_.capacity()) {
            path_.reserve(path_.size() * 2);  // before a copy of one of its own
        }
        path_.push_back(OnPath{path_.back().game, 0, 1});
        GameEngine& next = path_.back().game;
        next.give(Answer::typed(static_cast<int>(answer)), nullptr);
        const std::size_t menus_before = menus_.size();
        const Edge edge = reach(next);
        edges_[menu.first_edge + answer - 1] = edge;
        if (edge.to == Edge::To::Menu && menus_.size() > menus_before) {
            path_.back().menu = edge.index;  // a menu not seen before: played on from there
        } else {
            path_.pop_back();
            script_.pop_back();
        }
    }
    result_->menus = menus_.size();
    if (result_->broken.empty() && !result_->abandoned) {
        order_endings();
    }
}

// Where a game led: a menu of the room (added if not seen before), death, or
// the room's end (a pause before the next room, or the end of the last).
RoomSearcher::Graph::Edge RoomSearcher::Graph::reach(const GameEngine& game) {
    const Waiting& waiting = game.waiting();
    if (waiting.at_menu()) {
        key_.clear();
        game.append_key(key_);
        const auto number = static_cast<std::uint32_t>(menus_.size());
        const auto [found, added] = menu_keys_.find_or_add(fingerprint_of(key_), number);
        if (added) {
            const auto options = static_cast<std::uint32_t>(game.option_count());
            menus_.push_back(MenuFound{static_cast<std::uint32_t>(edges_.size()), options});
            edges_.resize(edges_.size() + options);
        }
        return Edge{Edge::To::Menu, found};
    }
    if (waiting.paused() || waiting.end == RunEnd::LastRoom) {
        return record_ending(game);
    }
    if (waiting.end == RunEnd::Death) {
        ++result_->deaths;
        return Edge{Edge::To::Death, 0};
    }
    if (options_->promises == Promises::Checked) {
        fail("the game ended without a death");
    }
    return Edge{Edge::To::Death, 0};
}

RoomSearcher::Graph::Edge RoomSearcher::Graph::record_ending(const GameEngine& game) {
    if (options_->promises == Promises::Checked) {
        if (std::string broken = broken_at_room_end(game, room_); !broken.empty()) {
            fail(std::move(broken));
            return Edge{Edge::To::Death, 0};
        }
    }
    key_.clear();
    game.append_key(key_);
    const auto number = static_cast<std::uint32_t>(found_.size());
    const KeyFingerprint print = fingerprint_of(key_);
    const auto [index, added] = ending_keys_.find_or_add(print, number);
    if (added) {
        RoomEnding& ending = found_.emplace_back();
        if (options_->whole_keys) {
            ending.key = key_;
        }
        ending.fingerprint = print;
        ending.health = game.state().health;
        ending.last = game.waiting().over();
        best_ = std::max(best_, game.state().health);
    }
    return Edge{Edge::To::Ending, index};
}

// Breadth first over the menus, answers in order: each menu and ending is
// first reached by the first of its shortest scripts, and the endings are
// reached in the order of those scripts.
void RoomSearcher::Graph::order_endings() {
    result_->links.assign(menus_.size(), RoomSearch::Link{kStart, 0});
    reached_.assign(menus_.size(), false);
    ending_reached_.assign(found_.size(), false);
    std::vector<std::uint16_t> depth(menus_.size(), 0);
    queue_.clear();
    const auto reach_from = [&](Edge edge, std::uint32_t from, std::uint8_t answer) {
        if (edge.to == Edge::To::Menu && !reached_[edge.index]) {
            reached_[edge.index] = true;
            result_->links[edge.index] = RoomSearch::Link{from, answer};
            depth[edge.index] = static_cast<std::uint16_t>(from == kStart ? 0 : depth[from] + 1);
            queue_.push_back(edge.index);
        } else if (edge.to == Edge::To::Ending && !ending_reached_[edge.index]) {
            ending_reached_[edge.index] = true;
            RoomEnding& ending = found_[edge.index];
            ending.menu = from;
            ending.answer = answer;
            ending.answer_count = from == kStart ? 0 : depth[from] + 1U;
            result_->endings.push_back(std::move(ending));
        }
    };
    reach_from(edges_[0], kStart, 0);
    for (std::size_t at = 0; at < queue_.size(); ++at) {
        const std::uint32_t menu = queue_[at];
        for (std::uint32_t answer = 1; answer <= menus_[menu].options; ++answer) {
            reach_from(edges_[menus_[menu].first_edge + answer - 1], menu,
                       static_cast<std::uint8_t>(answer));
        }
    }
}

std::size_t RoomSearcher::Graph::held_bytes() const {
    std::size_t held = path_.capacity() * sizeof(OnPath) + menus_.capacity() * sizeof(MenuFound) +
                       edges_.capacity() * sizeof(Edge) + menu_keys_.held_bytes() +
                       ending_keys_.held_bytes() + found_.capacity() * sizeof(RoomEnding) +
                       key_.capacity() + script_.capacity() +
                       queue_.capacity() * sizeof(std::uint32_t) +
                       (reached_.capacity() + ending_reached_.capacity()) / CHAR_BIT;
    for (const RoomEnding& ending : found_) {
        held += ending.key.capacity();  // what the results did not take
    }
    return held;
}

void RoomSearcher::Graph::fail(std::string what) {
    if (result_->broken.empty()) {
        result_->broken = std::move(what);
        result_->broken_answers = script_;
    }
}

RoomSearcher::RoomSearcher() : graph_(std::make_unique<Graph>()) {}

RoomSearcher::~RoomSearcher() = default;

std::size_t RoomSearcher::held_bytes() const {
    return graph_->held_bytes();
}

RoomSearch RoomSearcher::search(const GameEngine& start, int option, const SearchOptions& options) {
    RoomSearch found;
    graph_->search(start, option, options, found);
    return found;
}

void RoomSearcher::search(const GameEngine& start, int option, const SearchOptions& options,
                          RoomSearch& into) {
    graph_->search(start, option, options, into);
}

RoomSearch search_room(const GameEngine& start, int option, const SearchOptions& options) {
    RoomSearcher searcher;
    return searcher.search(start, option, options);
}
