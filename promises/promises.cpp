/*
 * Checks a game in two independent ways, each returning the first breach found as text, or an
 * empty string when there is none. One way reads only the printed transcript: how it ends, the
 * lost-card line and the sums in its status lines. The other reads the game state and ticks each
 * card off in a set of deck positions, which must end up full.
 */
#include "promises/promises.hpp"

#include <bitset>
#include <charconv>

#include "engine/lines.hpp"

namespace {

constexpr std::size_t kDeckSize = 54;

// Reads "LABEL N" from the front of `line`, and the blank after it if any.
bool read_count(std::string_view& line, std::string_view label, int& count) {
    // On success the label, number and one blank are cut from `line`, so calls can be chained;
    // after a failed number the label is already gone.
    if (!line.starts_with(label)) {
        return false;
    }
    line.remove_prefix(label.size());
    const char* end = line.data() + line.size();
    const auto [stop, error] = std::from_chars(line.data(), end, count);
    if (error != std::errc{} || stop == line.data()) {
        return false;
    }
    line.remove_prefix(static_cast<std::size_t>(stop - line.data()));
    if (line.starts_with(' ')) {
        line.remove_prefix(1);
    }
    return true;
}

// "D: 22 I: 1 H: 31" must count all the cards.
bool status_line_counts_every_card(std::string_view line) {
    int d = 0;
    int i = 0;
    int h = 0;
    // The calls must run in this order, since each one starts where the last stopped: 22 + 1 + 31
    // = 54 passes. Text after the third count is ignored.
    return read_count(line, "D: ", d) && read_count(line, "I: ", i) && read_count(line, "H: ", h) &&
           d + i + h == static_cast<int>(kDeckSize);
}

// Each card's place in the master deck, seen at most once.
class Places {
  public:
    bool see(const Card& card) {
        const std::size_t place = master_position(card);
        // A card outside the deck has position 0xFF, which is 255; the bound check must come first
        // because test() throws beyond 53.
        if (place >= kDeckSize || seen_.test(place)) {
            return false;
        }
        seen_.set(place);
        return true;
    }
    [[nodiscard]] std::size_t count() const { return seen_.count(); }

  private:
    std::bitset<kDeckSize> seen_;
};

template <typename Cards>
std::string held_twice(Places& places, const Cards& cards) {
    for (const Card& card : cards) {
        if (!places.see(card)) {
            return "a card is held twice: " + card.get_card();
        }
    }
    return {};
}

}  // namespace

std::string broken_promise(std::string_view transcript) {
    if (transcript.empty() || transcript.back() != '\n') {
        return "the transcript must end with a whole line";
    }
    if (transcript.find(fixed_lines::kLostCard) != std::string_view::npos) {
        return "a card was lost";
    }
    // Status lines only: from each "D: " that starts a line.
    constexpr std::string_view kStatus = "D: ";
    for (std::size_t start = transcript.find(kStatus); start != std::string_view::npos;
         start = transcript.find(kStatus, start + 1)) {
        if (start > 0 && transcript[start - 1] != '\n') {
            continue;
        }
        // The check for a final newline above guarantees that find() succeeds here.
        const std::string_view line =
            transcript.substr(start, transcript.find('\n', start) - start);
        if (!status_line_counts_every_card(line)) {
            return "the cards do not add up to 54: " + std::string(line);
        }
    }
    return {};
}

std::string cards_out_of_place(const GameState& state, std::size_t rooms_done) {
    // One set is shared by rooms, inventory and hand, so a card held in two of these places is
    // caught as well.
    Places places;
    for (std::size_t i = rooms_done; i < state.rooms.size(); ++i) {
        if (!places.see(state.rooms[i].encounter) || !places.see(state.rooms[i].treasure)) {
            return "a card of an unvisited room is held twice";
        }
    }
    std::string twice = held_twice(places, state.inventory);
    if (twice.empty()) {
        twice = held_twice(places, state.hand_deck);
    }
    if (!twice.empty()) {
        return twice;
    }
    // Repeats have already returned, so a count of 54 means that each card is held exactly once.
    if (places.count() != kDeckSize) {
        return "a card is missing: " + std::to_string(places.count()) + " of 54 are in the game";
    }
    return {};
}
