#include "explore/room_search.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "engine/lines.hpp"
#include "promises/promises.hpp"

namespace {

// Where an answer leads.
struct Edge {
    enum class To : std::uint8_t { Unexplored, Menu, Death, Ending };
    To to = To::Unexplored;
    std::uint32_t index = 0;  // of the menu, or of the ending in the order found

    static Edge menu(std::size_t menu) { return {To::Menu, static_cast<std::uint32_t>(menu)}; }
    static Edge ending(std::size_t ending) {
        return {To::Ending, static_cast<std::uint32_t>(ending)};
    }
    static Edge death() { return {To::Death, 0}; }
};

// The menus of one room and where each answer leads. A game is played on
// from the last menu on its way with an answer left to try. Beyond its script
// it takes, at every menu, the next answer not yet tried there; at a menu
// whose answers have all been tried it follows answers already played
// towards the nearest menu that still has one. It goes on until it dies,
// leaves the room, or no answer is left within reach. So every answer at every
// menu is played once, and few games are stopped from inside, which costs far
// more than playing on. Edge 0 is where the room leads before any answer.
class RoomGraph {
  public:
    RoomGraph(RoomPlayer& player, std::size_t room, SearchPulse& pulse, StopAt stop)
        : player_(player), room_(room), pulse_(pulse), stop_(stop) {}

    RoomSearch search(const RoomStart& start);

  private:
    struct Menu {
        std::size_t first_edge;
        int options;
        int taken;  // answers 1 to `taken` have been played, or are being played
    };

    int beyond_script(int options);
    int take_next_answer(std::size_t menu);
    // What a game at a menu whose answers have all been tried looks for.
    enum class Wanted { UntriedAnswer, WayOut };
    int answer_towards(std::size_t menu, Wanted wanted);
    [[nodiscard]] int way_out(std::size_t menu) const;
    [[nodiscard]] Edge edge_of(std::size_t menu, int answer) const {
        return edges_[menus_[menu].first_edge + static_cast<std::size_t>(answer - 1)];
    }
    int follow(std::size_t menu, int answer);
    void settle(Outcome outcome);
    [[nodiscard]] std::string broken_by_death() const;
    [[nodiscard]] std::string broken_by_ending() const;
    void record_ending();
    void fail(std::string what);
    [[nodiscard]] bool enough_found() const;
    bool next_path();
    void order_endings();

    RoomPlayer& player_;
    std::size_t room_;
    SearchPulse& pulse_;
    StopAt stop_;
    int best_ = INT_MIN;  // the highest health an ending found has
    std::vector<Menu> menus_;
    std::vector<Edge> edges_{Edge{}};
    std::unordered_map<std::string, std::size_t> menu_by_key_;
    std::string key_;  // of the menu met, made again in the same place every time
    std::unordered_map<std::string, std::size_t> ending_by_key_;
    std::vector<RoomEnding> found_;  // in the order found
    std::vector<std::size_t> path_;  // the menu each answer of the script is given at
    Answers script_;
    std::size_t edge_ = 0;  // the answer whose game is being played
    // Scratch for answer_towards.
    unsigned search_mark_ = 0;
    std::vector<unsigned> marks_;
    std::vector<int> first_answer_;
    std::vector<std::size_t> queue_;
    RoomSearch result_;
};

RoomSearch RoomGraph::search(const RoomStart& start) {
    player_.start_from(start.state, start.given);
    if (start.option > 0) {
        // Played first in every game, and never changed: it is on no path.
        script_.push_back(static_cast<std::uint8_t>(start.option));
    }
    pulse_.script = &script_;
    const BeyondScript beyond = [this](int options) { return beyond_script(options); };
    do {
        ++result_.replays;
        pulse_.beats.fetch_add(1, std::memory_order_release);
        settle(player_.play(script_, beyond));
    } while (result_.broken.empty() && !enough_found() && next_path());
    result_.menus = menus_.size();
    if (result_.broken.empty()) {
        order_endings();
    }
    return std::move(result_);
}

int RoomGraph::beyond_script(int options) {
    if (script_.size() >= kMaxAnswersInARoom) {
        fail("the room never ends");
        return 0;
    }
    pulse_.beats.fetch_add(1, std::memory_order_release);
    player_.menu_key(key_);
    const auto [seen, added] = menu_by_key_.try_emplace(key_, menus_.size());
    if (!added) {
        const std::size_t menu = seen->second;
        edges_[edge_] = Edge::menu(menu);
        if (menus_[menu].taken < options) {
            return take_next_answer(menu);
        }
        const int onwards = answer_towards(menu, Wanted::UntriedAnswer);
        return follow(menu, onwards > 0 ? onwards : answer_towards(menu, Wanted::WayOut));
    }
    edges_[edge_] = Edge::menu(menus_.size());
    menus_.push_back(Menu{edges_.size(), options, 0});
    edges_.resize(edges_.size() + static_cast<std::size_t>(options), Edge{});
    return take_next_answer(menus_.size() - 1);
}

int RoomGraph::take_next_answer(std::size_t menu) {
    return follow(menu, ++menus_[menu].taken);
}

// Plays `answer` at `menu`, or stops the game for answer 0.
int RoomGraph::follow(std::size_t menu, int answer) {
    if (answer > 0) {
        path_.push_back(menu);
        script_.push_back(static_cast<std::uint8_t>(answer));
        edge_ = menus_[menu].first_edge + static_cast<std::size_t>(answer - 1);
    }
    return answer;
}

// The first answer of the shortest way, through answers already played, from
// `menu` to a menu with an answer not yet tried, or else out of the room: a
// game that has nothing left to try ends the room as played before rather
// than be stopped from inside. 0 when there is no such way.
int RoomGraph::answer_towards(std::size_t menu, Wanted wanted) {
    ++search_mark_;
    marks_.resize(menus_.size(), 0);
    first_answer_.resize(menus_.size(), 0);
    queue_.clear();
    marks_[menu] = search_mark_;
    queue_.push_back(menu);
    for (std::size_t at = 0; at < queue_.size(); ++at) {
        const std::size_t from = queue_[at];
        if (wanted == Wanted::UntriedAnswer && menus_[from].taken < menus_[from].options) {
            return first_answer_[from];
        }
        if (wanted == Wanted::WayOut && way_out(from) > 0) {
            return from == menu ? way_out(from) : first_answer_[from];
        }
        for (int answer = 1; answer <= menus_[from].options; ++answer) {
            const Edge edge = edge_of(from, answer);
            if (edge.to == Edge::To::Menu && marks_[edge.index] != search_mark_) {
                marks_[edge.index] = search_mark_;
                first_answer_[edge.index] = from == menu ? answer : first_answer_[from];
                queue_.push_back(edge.index);
            }
        }
    }
    return 0;
}

// An answer at `menu` known to end the room (not in death); 0 when none is.
int RoomGraph::way_out(std::size_t menu) const {
    for (int answer = 1; answer <= menus_[menu].options; ++answer) {
        if (edge_of(menu, answer).to == Edge::To::Ending) {
            return answer;
        }
    }
    return 0;
}

void RoomGraph::settle(Outcome outcome) {
    switch (outcome) {
        case Outcome::Stopped:
            return;
        case Outcome::NeverEnds:
            fail("the room never ends");
            return;
        case Outcome::Death:
            if (const std::string broken = broken_by_death(); !broken.empty()) {
                fail(broken);
            } else {
                edges_[edge_] = Edge::death();
                ++result_.deaths;
            }
            return;
        case Outcome::RoomEnd:
            record_ending();
            return;
    }
}

// What a game that died broke, where promises are checked.
std::string RoomGraph::broken_by_death() const {
    if (!player_.checks_promises()) {
        return {};
    }
    if (std::string broken = broken_promise(player_.transcript()); !broken.empty()) {
        return broken;
    }
    if (!fixed_lines::ends_with_line(player_.transcript(), fixed_lines::kYouDie)) {
        return "the game ended without a death";
    }
    return {};
}

// What a game that ended the room broke, where promises are checked.
std::string RoomGraph::broken_by_ending() const {
    if (!player_.checks_promises()) {
        return {};
    }
    std::string broken = broken_promise(player_.transcript());
    return broken.empty() ? cards_out_of_place(player_.state(), room_ + 1) : broken;
}

void RoomGraph::record_ending() {
    if (const std::string broken = broken_by_ending(); !broken.empty()) {
        fail(broken);
        return;
    }
    std::string key = state_key(player_.state());
    const auto [place, added] = ending_by_key_.try_emplace(std::move(key), found_.size());
    if (added) {
        found_.push_back(RoomEnding{place->first, player_.state().health, {}});
        best_ = std::max(best_, player_.state().health);
    }
    edges_[edge_] = Edge::ending(place->second);
}

void RoomGraph::fail(std::string what) {
    if (result_.broken.empty()) {
        result_.broken = std::move(what);
        result_.broken_answers = script_;
    }
}

bool RoomGraph::enough_found() const {
    return best_ >= stop_.health && (stop_.dies_before || result_.deaths > 0);
}

// The next answer to try: at the last menu on the way with an answer left.
bool RoomGraph::next_path() {
    while (!path_.empty() && menus_[path_.back()].taken == menus_[path_.back()].options) {
        path_.pop_back();
        script_.pop_back();
    }
    if (path_.empty()) {
        return false;
    }
    const std::size_t menu = path_.back();
    path_.pop_back();
    script_.pop_back();
    take_next_answer(menu);
    return true;
}

// Breadth first over the menus, answers in order: each menu and ending is
// first reached by the first of its shortest scripts, and the endings are
// reached in the order of those scripts.
void RoomGraph::order_endings() {
    struct Way {
        std::size_t from_menu;  // menus_.size() for the room's start
        int answer;
    };
    const std::size_t start = menus_.size();
    std::vector<Way> menu_way(menus_.size(), Way{start, 0});
    std::vector<bool> reached(menus_.size(), false);
    std::vector<Way> ending_way(found_.size(), Way{start, 0});
    std::vector<bool> ending_reached(found_.size(), false);
    std::vector<std::size_t> endings_in_order;
    std::deque<std::size_t> queue;
    auto reach = [&](Edge edge, Way way) {
        if (edge.to == Edge::To::Menu && !reached[edge.index]) {
            reached[edge.index] = true;
            menu_way[edge.index] = way;
            queue.push_back(edge.index);
        } else if (edge.to == Edge::To::Ending && !ending_reached[edge.index]) {
            ending_reached[edge.index] = true;
            ending_way[edge.index] = way;
            endings_in_order.push_back(edge.index);
        }
    };
    reach(edges_[0], Way{start, 0});
    while (!queue.empty()) {
        const std::size_t menu = queue.front();
        queue.pop_front();
        for (int answer = 1; answer <= menus_[menu].options; ++answer) {
            reach(edge_of(menu, answer), Way{menu, answer});
        }
    }
    for (const std::size_t ending : endings_in_order) {
        RoomEnding& found = found_[ending];
        for (Way way = ending_way[ending]; way.from_menu != start; way = menu_way[way.from_menu]) {
            found.answers.push_back(static_cast<std::uint8_t>(way.answer));
        }
        std::reverse(found.answers.begin(), found.answers.end());
        result_.endings.push_back(std::move(found));
    }
}

}  // namespace

RoomSearch search_room(RoomPlayer& player, const RoomStart& start, std::size_t room,
                       SearchPulse& pulse, StopAt stop) {
    return RoomGraph(player, room, pulse, stop).search(start);
}
