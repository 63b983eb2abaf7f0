#include "explore/endings.hpp"

#include <algorithm>
#include <functional>
#include <limits>

Layer::Layer() : index_(0, Hash{&nodes_}, Same{&nodes_}) {}

std::size_t Layer::Hash::operator()(std::uint32_t i) const {
    return std::hash<std::string>{}((*nodes)[i].key);
}

bool Layer::Same::operator()(std::uint32_t a, std::uint32_t b) const {
    return (*nodes)[a].key == (*nodes)[b].key;
}

std::uint32_t Layer::record(Node node) {
    nodes_.push_back(std::move(node));
    const auto [place, added] = index_.insert(static_cast<std::uint32_t>(nodes_.size() - 1));
    if (added) {
        return *place;
    }
    Node& known = nodes_[*place];
    Node& again = nodes_.back();
    known.options |= again.options;
    if (again.total_answers < known.total_answers) {
        known.parent = again.parent;
        known.total_answers = again.total_answers;
        known.answers = std::move(again.answers);
    }
    nodes_.pop_back();
    return *place;
}

void Layer::forget_games() {
    index_.clear();
    for (Node& node : nodes_) {
        std::string().swap(node.key);
    }
}

EndingTally::EndingTally(std::size_t options)
    : best_health_(std::numeric_limits<int>::min()),
      worst_health_(std::numeric_limits<int>::max()),
      by_option_(std::max<std::size_t>(options, 1)) {}

void EndingTally::count_for_options(std::uint32_t ending, int health, std::uint64_t options) {
    if (ending >= options_of_.size()) {
        options_of_.resize(ending + 1, 0);
    }
    const std::uint64_t added = options & ~options_of_[ending];
    options_of_[ending] |= options;
    for (std::size_t option = 0; option < by_option_.size(); ++option) {
        if (((added >> option) & 1U) == 0) {
            continue;
        }
        OptionEndings& endings = by_option_[option];
        endings.best_health = endings.count == 0 ? health : std::max(endings.best_health, health);
        endings.worst_health = endings.count == 0 ? health : std::min(endings.worst_health, health);
        ++endings.count;
    }
}

void EndingTally::count_health(int health) {
    worst_health_ = std::min(worst_health_, health);
    const auto at = static_cast<std::size_t>(std::max(health, 0));
    by_health_.resize(std::max(by_health_.size(), at + 1), 0);
    ++by_health_[at];
}

// An ending is recorded, or reached by fewer answers than before: it may now
// be the best. Its rank only ever improves, so the best so far stays the best
// of all.
bool EndingTally::ranks_better(int health, std::uint32_t total, std::uint32_t order) const {
    return health > best_health_ ||
           (health == best_health_ &&
            (total < best_.total || (total == best_.total && order < best_order_)));
}

std::uint32_t EndingTally::most_answers() const {
    std::uint32_t most = 0;
    endings_.for_each(
        [&most](std::uint16_t total) { most = std::max<std::uint32_t>(most, total); });
    return most;
}
