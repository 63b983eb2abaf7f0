/*
 * Keeps the distinct games reached at the end of a room, merging those with equal keys and holding
 * on to the shortest way to each. A layer stores games in the order first recorded and finds them
 * by key through a hash index, which must still exist while games are recorded; keys, then
 * everything but the way back, can be dropped later. The tally for the last room keeps counts,
 * ranks and the best ending instead of whole games.
 */
#include "explore/endings.hpp"

#include <algorithm>
#include <functional>
#include <limits>

Layer::Layer() : index_(64, kNoGame) {}

// Linear probing, wrapping by the mask, so the index size must stay a power of two. The search
// ends because record() keeps at least half the slots empty.
std::uint32_t& Layer::slot_for(std::string_view key) {
    const std::size_t mask = index_.size() - 1;
    for (std::size_t at = std::hash<std::string_view>{}(key)&mask;; at = (at + 1) & mask) {
        std::uint32_t& slot = index_[at];
        if (slot == kNoGame || key_of(slot) == key) {
            return slot;
        }
    }
}

void Layer::grow_index() {
    std::vector<std::uint32_t> old(index_.size() * 2, kNoGame);
    // Swapped before rehashing, so that slot_for() probes the larger, empty table.
    old.swap(index_);
    for (const std::uint32_t game : old) {
        if (game != kNoGame) {
            slot_for(key_of(game)) = game;
        }
    }
}

// The views point into the layer: recording another game may move the answers, and forgetting keys
// ends the key's view.
NodeView Layer::operator[](std::size_t i) const {
    const Kept& kept = kept_[i];
    return NodeView{key_of(static_cast<std::uint32_t>(i)), kept.parent, kept.total_answers,
                    std::span(answers_).subspan(kept.answers_at, kept.answers_size), kept.options};
}

// Where the key now is: a block's number, then its place in the block.
std::uint32_t Layer::keep_key(std::string_view key) {
    constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;
    if (key_blocks_.empty() || key_blocks_.back().size() + key.size() > kBlock) {
        key_blocks_.emplace_back().reserve(kBlock);
        ++key_blocks_held_;
        // record() calls this before the game is added, so the count is the new game's own number.
        block_first_game_.push_back(static_cast<std::uint32_t>(kept_.size()));
    }
    std::string& block = key_blocks_.back();
    // With 20 offset bits, offset 5 in block 2 becomes 2 * 1048576 + 5 = 2097157.
    const auto at =
        static_cast<std::uint32_t>(((key_blocks_.size() - 1) << kBlockBits) | block.size());
    block += key;
    return at;
}

std::uint32_t Layer::record(const Node& node) {
    const auto keep_answers = [this, &node](Kept& kept) {
        kept.answers_at = static_cast<std::uint32_t>(answers_.size());
        kept.answers_size = static_cast<std::uint32_t>(node.answers.size());
        answers_.insert(answers_.end(), node.answers.begin(), node.answers.end());
    };
    std::uint32_t& slot = slot_for(node.key);
    if (slot != kNoGame) {
        Kept& known = kept_[slot];
        known.options |= node.options;
        // On a tie the first way stays. A shorter way's answers are appended, and the replaced
        // ones remain unused in answers_.
        if (node.total_answers < known.total_answers) {
            known.parent = node.parent;
            known.total_answers = node.total_answers;
            keep_answers(known);
        }
        return slot;
    }
    const auto at = static_cast<std::uint32_t>(kept_.size());
    slot = at;
    kept_.push_back(Kept{keep_key(node.key), static_cast<std::uint32_t>(node.key.size()), 0, 0,
                         node.parent, node.total_answers, node.options});
    keep_answers(kept_.back());
    // The 33rd game doubles the first 64 slots to 128. The reference `slot` is dead after this.
    if (kept_.size() * 2 > index_.size()) {
        grow_index();
    }
    return at;
}

void Layer::forget_keys_before(std::size_t game) {
    std::vector<std::uint32_t>().swap(index_);
    for (std::size_t block = 0; block + 1 < key_blocks_.size(); ++block) {
        // A block goes only when the next one starts at or before `game`. With blocks starting at
        // games 0, 100 and 250, 249 frees the first and 250 the first two. Emptied blocks keep
        // their place, so later block numbers still hold.
        if (block_first_game_[block + 1] <= game && !key_blocks_[block].empty()) {
            std::string().swap(key_blocks_[block]);
            --key_blocks_held_;
        }
    }
}

void Layer::forget_games() {
    std::vector<std::uint32_t>().swap(index_);
    for (Kept& kept : kept_) {
        kept.key_at = 0;
        kept.key_size = 0;
    }
    std::vector<std::string>().swap(key_blocks_);
    key_blocks_held_ = 0;
    block_first_game_.clear();
}

Footprint Layer::footprint() const {
    // Games are recorded only while the layer has its index.
    const bool growing = !index_.empty();
    // A deque holds its games in blocks (of 512 bytes in libstdc++), the last
    // partly filled, and a map of them.
    constexpr std::size_t kDequeBlock = 512;
    const std::size_t deque_blocks = kept_.size() * sizeof(Kept) / kDequeBlock + 1;
    Footprint footprint{deque_blocks * (heap_block(kDequeBlock) + sizeof(void*)), 0};
    // One byte more than the block, for the string's terminator.
    constexpr std::size_t kKeyBlock = heap_block((std::size_t{1} << kBlockBits) + 1);
    footprint += Footprint{key_blocks_held_ * kKeyBlock, growing ? kKeyBlock : 0};
    footprint += vector_footprint(key_blocks_, growing);
    footprint += vector_footprint(block_first_game_, growing);
    footprint += vector_footprint(answers_, growing);
    footprint += vector_footprint(index_, growing);  // grown twice as large
    return footprint;
}

EndingTally::EndingTally(std::size_t options)
    : best_health_(std::numeric_limits<int>::min()),
      worst_health_(std::numeric_limits<int>::max()),
      by_option_(std::max<std::size_t>(options, 1)) {}

void EndingTally::count_for_options(std::uint32_t ending, int health, std::uint64_t options) {
    if (ending >= options_of_.size()) {
        options_of_.resize(ending + 1, 0);
    }
    // Only options new to this ending count: 0b110 after 0b010 adds just 0b100, the third option.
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
    // Health below zero is counted at 0, though worst_health_ keeps the real value.
    const auto at = static_cast<std::size_t>(std::max(health, 0));
    by_health_.resize(std::max(by_health_.size(), at + 1), 0);
    ++by_health_[at];
}

// An ending is recorded, or reached by fewer answers than before: it may now
// be the best. Its rank only ever improves, so the best so far stays the best
// of all.
bool EndingTally::ranks_better(int health, std::uint32_t total, std::uint32_t order) const {
    // The best ending itself passes again when reached by fewer answers, which refreshes its
    // script.
    return health > best_health_ ||
           (health == best_health_ &&
            (total < best_.total || (total == best_.total && order < best_order_)));
}

Footprint EndingTally::footprint() const {
    Footprint footprint = endings_.footprint();
    footprint += vector_footprint(options_of_, true);
    footprint += vector_footprint(by_health_, true);
    footprint += vector_footprint(by_option_, false);
    footprint += vector_footprint(best_.answers, true);
    return footprint;
}

// The largest of the endings' fewest answers, or 0 with no endings.
std::uint32_t EndingTally::most_answers() const {
    std::uint32_t most = 0;
    endings_.for_each(
        [&most](std::uint16_t total) { most = std::max<std::uint32_t>(most, total); });
    return most;
}
