/*
 * Checks a game for lost or doubled cards, either from its transcript or from its state, and
 * answers with the first fault found as text, or an empty string. The transcript check parses the
 * status lines and adds up their counts. The state checks mark each card's master-deck place in
 * one set shared by rooms, inventory and hand deck, so a card in two of them is noticed, and a
 * full set then means that none is missing.
 */
#include "promises/promises.hpp"

#include <bitset>
#include <charconv>

#include "engine/lines.hpp"

namespace {

constexpr std::size_t kDeckSize = 54;

// Reads "LABEL N" from the front of `line`, and the blank after it if any.
bool read_count(std::string_view& line, std::string_view label, int& count) {
    if (!line.starts_with(label)) {
        return false;
    }
    line.remove_prefix(label.size());
    const char* end = line.data() + line.size();
    // from_chars skips no blanks, so the digits must follow the label directly. On failure the
    // label is already gone from `line`, so a caller can't try again with the same view.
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
    // The order matters, since each read moves `line` on to the next label: 22 + 1 + 31 = 54
    // passes. What follows the third count is not looked at.
    return read_count(line, "D: ", d) && read_count(line, "I: ", i) && read_count(line, "H: ", h) &&
           d + i + h == static_cast<int>(kDeckSize);
}

// Each card's place in the master deck, seen at most once.
class Places {
  public:
    bool see(std::size_t place) {
        // The range is tested first because bitset::test throws for a place past the end.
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

std::string held_twice(Places& places, const Cards& cards) {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!places.see(cards.place(i))) {
            return "a card is held twice: " + cards[i].get_card();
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
        // The check above made sure of a final line end, so this find always succeeds and the
        // length is that of the line alone.
        const std::string_view line =
            transcript.substr(start, transcript.find('\n', start) - start);
        if (!status_line_counts_every_card(line)) {
            return "the cards do not add up to 54: " + std::string(line);
        }
    }
    return {};
}

std::string cards_out_of_place(const GameState& state, std::size_t rooms_done) {
    Places places;
    for (std::size_t i = rooms_done; i < state.rooms.size(); ++i) {
        if (!places.see(state.rooms.encounter_place(i)) ||
            !places.see(state.rooms.treasure_place(i))) {
            return "a card of an unvisited room is held twice";
        }
    }
    // `places` already holds the unvisited rooms' cards, so this also catches a held card that
    // still lies in a room.
    std::string twice = held_twice(places, state.inventory);
    if (twice.empty()) {
        twice = held_twice(places, state.hand_deck);
    }
    if (!twice.empty()) {
        return twice;
    }
    // Repeats were refused above, so a count of 54 can only mean 54 different places.
    if (places.count() != kDeckSize) {
        return "a card is missing: " + std::to_string(places.count()) + " of 54 are in the game";
    }
    return {};
}

std::string broken_at_room_end(const GameEngine& game, std::size_t room) {
    const GameState& state = game.state();
    const std::size_t count = card_count(state);
    // The outermost step must be the room's walk, since it carries the card count to compare with.
    const auto* walk =
        game.steps().empty() ? nullptr : std::get_if<step::WalkRoom>(&game.steps()[0]);
    if (walk == nullptr) {
        return "the game is not at a room's end";
    }
    if (walk->cards_before != count) {
        return "a card was lost";
    }
    if (count != kDeckSize) {
        const std::size_t held = state.inventory.size() + state.hand_deck.size();
        return "the cards do not add up to 54: D: " + std::to_string(count - held) +
               " I: " + std::to_string(state.inventory.size()) +
               " H: " + std::to_string(state.hand_deck.size());
    }
    return cards_out_of_place(state, room + 1);
}
