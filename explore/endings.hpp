// The games at the end of a room, each kept once with the shortest way to it:
// whole, for a room the search goes on from, or only counted and ranked, for
// the last room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "explore/fingerprints.hpp"
#include "lookahead/room_search.hpp"

// One game at the end of a room, and how the shortest script reached it.
// Once the next room is explored only the way back is kept.
struct Node {
    std::string key;           // the game's key
    std::uint32_t parent = 0;  // in the layer before
    std::uint32_t total_answers = 0;
    Answers answers;  // in this room
    // The options explored that lead to the game: bit k for option k + 1 of
    // the menu a game taken up waits at (bit 0 alone for a whole run).
    std::uint64_t options = 1;
};

// A game as a layer keeps it.
struct NodeView {
    std::string_view key;
    std::uint32_t parent;
    std::uint32_t total_answers;
    std::span<const std::uint8_t> answers;
    std::uint64_t options;
};

// The games of a layer, their keys and answers kept end to end. The index
// looks into the layer's own games, so a layer stays where it was made: it is
// neither copied nor moved.
class Layer {
  public:
    Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    [[nodiscard]] std::size_t size() const { return kept_.size(); }
    [[nodiscard]] NodeView operator[](std::size_t i) const;

    // Keeps the game, or the shorter of the two ways to it (the first of two
    // equally short ones), and the options of both. Returns where the game
    // is kept.
    std::uint32_t record(const Node& node);
    // After the next room: only the way back is needed.
    void forget_games();
    // Its games, their keys and answers and its index; while games are still
    // recorded, room for the next growth of whichever grows most at once.
    [[nodiscard]] Footprint footprint() const;
    // Once the games before `game` have been searched: their keys are not
    // needed any more (no more games are recorded in the layer then).
    void forget_keys_before(std::size_t game);

  private:
    struct Kept {
        std::uint32_t key_at;
        std::uint32_t key_size;
        std::uint32_t answers_at;
        std::uint32_t answers_size;
        std::uint32_t parent;
        std::uint32_t total_answers;
        std::uint64_t options;
    };
    // The keys are kept in blocks that are never moved once made, so that a
    // growing layer never holds its keys twice; a key is never split.
    static constexpr std::uint32_t kBlockBits = 20;
    [[nodiscard]] std::string_view key_of(std::uint32_t i) const {
        const Kept& kept = kept_[i];
        const std::size_t block_number = kept.key_at >> kBlockBits;
        if (kept.key_size == 0 || block_number >= key_blocks_.size() ||
            key_blocks_[block_number].empty()) {
            return {};  // forgotten
        }
        const std::string& block = key_blocks_[block_number];
        return std::string_view(block).substr(kept.key_at & ((1U << kBlockBits) - 1),
                                              kept.key_size);
    }
    std::uint32_t keep_key(std::string_view key);
    // Where the game with `key` is kept, or where it would go in the index.
    std::uint32_t& slot_for(std::string_view key);
    void grow_index();

    static constexpr std::uint32_t kNoGame = 0xFFFFFFFF;
    std::deque<Kept> kept_;  // grows without moving what it holds
    std::vector<std::string> key_blocks_;
    std::size_t key_blocks_held_ = 0;              // not yet forgotten
    std::vector<std::uint32_t> block_first_game_;  // the first game whose key is in each block
    std::vector<std::uint8_t> answers_;
    std::vector<std::uint32_t> index_;  // open addressing: a game's place, or kNoGame
};

// The last room's endings, which need only be counted and ranked: each is kept
// as a fingerprint of its key with the fewest answers that reach it and the
// order in which it was first recorded; the best one, and the answers of its
// shortest script in the last room, are followed as the endings come.
class EndingTally {
  public:
    // With `options` > 1, each ending is also counted and ranked for each of
    // that many options it is reached from.
    explicit EndingTally(std::size_t options = 1);

    // An ending reached from game `from` of the last room's layer, by
    // `total` answers in all, of which answers_of() gives those in that room
    // (asked for only when it is the best so far), from the options `options`.
    template <typename AnswersOf>
    void record(const KeyFingerprint& fingerprint, int health, std::uint32_t from,
                std::uint32_t total, std::uint64_t options, AnswersOf answers_of) {
        const FingerprintSet::Found found = endings_.insert(fingerprint);
        if (by_option_.size() > 1) {
            count_for_options(found.order, health, options);
        }
        if (found.added) {
            count_health(health);
        } else if (total >= *found.total) {
            return;
        }
        *found.total = static_cast<std::uint16_t>(total);
        if (ranks_better(health, total, found.order)) {
            best_health_ = health;
            best_order_ = found.order;
            best_ = Best{from, total, answers_of()};
        }
    }

    [[nodiscard]] std::size_t size() const { return endings_.size(); }
    [[nodiscard]] Footprint footprint() const;
    [[nodiscard]] int best_health() const { return best_health_; }
    [[nodiscard]] int worst_health() const { return worst_health_; }
    [[nodiscard]] std::uint32_t most_answers() const;
    // How many endings leave each health: [h] for health h.
    [[nodiscard]] const std::vector<std::size_t>& by_health() const { return by_health_; }

    // The best ending: the best health, then the fewest answers, then the
    // first recorded; where its shortest way starts, and its answers from there.
    struct Best {
        std::uint32_t from = 0;  // in the layer of the last room's starts
        std::uint32_t total = 0;
        Answers answers;  // in the last room
    };
    [[nodiscard]] const Best& best() const { return best_; }

    // The endings reached from one option: how many, the best and worst health.
    struct OptionEndings {
        std::size_t count = 0;
        int best_health = 0;
        int worst_health = 0;
    };
    [[nodiscard]] const std::vector<OptionEndings>& by_option() const { return by_option_; }

  private:
    void count_health(int health);
    void count_for_options(std::uint32_t ending, int health, std::uint64_t options);
    [[nodiscard]] bool ranks_better(int health, std::uint32_t total, std::uint32_t order) const;

    FingerprintSet endings_;
    int best_health_;
    int worst_health_;
    std::uint32_t best_order_ = 0;
    Best best_;
    std::vector<std::size_t> by_health_;
    std::vector<OptionEndings> by_option_;
    std::vector<std::uint64_t> options_of_;  // of each ending, in the order recorded
};
