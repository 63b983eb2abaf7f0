#include "lookahead/hint_search.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <optional>
#include <string>
#include <utility>

// --- Bounds ----------------------------------------------------------------

namespace {

bool is_card(const Card& card, char suit, int value) {
    return card.suit == suit && card.value == value;
}

// A treasure that draws more treasures from the hand deck once resolved: the
// Genie of Luck, or Morvek found (whose prize is drawn).
bool draws_more(const Card& treasure) {
    return is_card(treasure, DIAMONDS, KING) || treasure.value == JOKER;
}

bool is_white_queen(const Card& card) {
    return card.value == QUEEN && !is_black_suit(card.suit);
}

bool is_fight(int encounter) {
    return encounter >= 2 && encounter <= JACK;
}

// Whether a room's treasure can come to be held: resolved, a number card, an
// ace or a jack is; a trader offers anything but a diamond and a sorceress
// for sale, and a card bought is held whatever it is.
bool can_be_held(const Room& room) {
    const Card& treasure = room.treasure;
    const int met = room.encounter.value;
    const bool trader = met == JACK || met == KING;
    return treasure.value <= JACK ||
           (trader && treasure.suit != DIAMONDS && !is_sorceress(treasure));
}

// Whether a room's treasure can come to be resolved (a priestess healing, a
// genie's gift, Morvek's game): not when a merchant keeps it (sold, or
// bought into the inventory) or a robbing priestess sends it to the hand deck.
bool can_be_resolved(const Room& room) {
    const Card& met = room.encounter;
    return met.value != KING && !is_sorceress(met);
}

// Cards as a set: a bit for each card's place in the master deck.
using CardSet = std::uint64_t;
CardSet bit(const Card& card) {
    return CardSet{1} << master_position(card);
}
constexpr CardSet kEveryCard = ~CardSet{0};

CardSet cards_where(bool (*keep)(const Card&)) {
    CardSet set = 0;
    for (const Card& card : CARDS) {
        set |= keep(card) ? bit(card) : 0;
    }
    return set;
}

constexpr int kStrongest = 10;  // a monster's strength is its value, at most 10
constexpr int kLifeRaise = 2;
constexpr int kMorvekLoss = 5;
// A room's treasure that draws starts a chain of treasures resolved one
// within another: Morvek's prize, or the Genie of Luck's three gifts (Morvek
// among them plays again at every win, and draws nothing). No card is drawn
// twice, so the Genie of Life is among them once at most, and the chain takes
// at most nine cards from the back of the hand deck (the Luck's gifts pass
// over up to four queens).
constexpr int kLivesAChain = 1;
constexpr std::size_t kDrawnAChain = 9;
constexpr std::size_t kMostCards = 64;

const CardSet kLuck = cards_where([](const Card& c) { return is_card(c, DIAMONDS, KING); });

// The sum of the `count` highest values of `suit` among the items of `set`.
int most_of(CardSet set, char suit, int count) {
    const auto& places = MASTER_POSITIONS[static_cast<unsigned char>(suit)];
    int sum = 0;
    for (int value = JACK; value > 0 && count > 0; --value) {
        if (((set >> places[static_cast<std::size_t>(value)]) & 1U) != 0) {
            sum += value;
            --count;
        }
    }
    return sum;
}

// What a room's chain of draws can come to: its treasure Morvek (whose prize
// is the first card drawn) or the Genie of Luck (whose gifts are drawn one
// after another), the cards it may draw first and those it may draw later.
struct Chain {
    bool raises = false;  // the Genie of Life among the cards resolved
    bool heals = false;   // a white queen drawn as Morvek's prize
    int morvek_games = 0;
    // A joker drawn, whose game a win plays again: games that may draw any
    // number of random numbers before one is lost.
    bool joker_drawn = false;

    static Chain of(bool morvek, CardSet first, CardSet later) {
        static const CardSet kJokers = cards_where([](const Card& c) { return c.value == JOKER; });
        static const CardSet kWhiteQueens = cards_where(is_white_queen);
        static const CardSet kLife =
            cards_where([](const Card& c) { return is_card(c, HEARTS, KING); });
        const auto has = [](CardSet set, CardSet of) { return (set & of) != 0; };
        Chain chain;
        // Morvek's prize is one card: the Genie of Life, a white queen who
        // heals, the Genie of Luck, or the other joker. The Genie of Luck's
        // gifts may be the Genie of Life and the jokers; the queens it draws
        // heal no one. So a chain raises the maximum or heals, never both.
        const bool luck = !morvek || has(first, kLuck);
        const bool other_joker = luck && has(later, kJokers);
        chain.raises = (morvek && has(first, kLife)) || (luck && has(later, kLife));
        chain.heals = morvek && has(first, kWhiteQueens);
        const bool joker_prize = morvek && has(first, kJokers);
        chain.morvek_games = (morvek ? 1 : 0) + (joker_prize ? 1 : 0) + (other_joker ? 2 : 0);
        chain.joker_drawn = joker_prize || other_joker;
        return chain;
    }
};

// What the rooms not yet entered hold, what the player holds, and what can
// still come of them: the facts the bounds are made of.
class Ahead {
  public:
    // `draws` from `drawn` on: the random numbers Morvek's games ahead draw.
    Ahead(const GameState& state, const NextDraws& draws, std::uint32_t drawn)
        : health_(state.health), max_health_(state.max_health), draws_(draws), drawn_(drawn) {
        // The hand deck, front first: what the fights draw, in order.
        std::array<CardSet, kMostCards + 1> drawn_first{};  // the first n cards
        for (const Card& card : state.hand_deck) {
            if (deck_size_ < deck_.size()) {
                deck_[deck_size_] = card.value;
                drawn_first[deck_size_ + 1] = drawn_first[deck_size_] | bit(card);
                ++deck_size_;
            }
        }
        CardSet at_the_back = 0;
        for (std::size_t i = deck_size_ > kDrawnAChain ? deck_size_ - kDrawnAChain : 0;
             i < state.hand_deck.size() && i < kMostCards; ++i) {
            at_the_back |= bit(state.hand_deck[i]);
        }
        CardSet held = 0;
        Items holding;
        for (const Card& card : state.inventory) {
            held |= bit(card);
            holding.add(card);
        }
        // The rooms in order. A room's chain of draws takes cards from the
        // back of the hand deck: what can be there by then is what the fights
        // before it drew (no more than every fight drawing until its first
        // winning card), what the rooms before it put there, what is held or
        // can be, and what is at the back now. A second room of draws may
        // find anything there.
        std::size_t fights_drew = 0;  // cards, at the most
        // The fights before that surely draw, each one card at least: a
        // fellow adventurer may be traded with instead.
        std::size_t fights_before = 0;
        bool past_the_known = false;
        CardSet met_before = 0;
        CardSet found_before = 0;
        CardSet back_card = deck_size_ > 0 ? bit(state.hand_deck.back()) : 0;
        int last_fight = -1;
        int last_heal = -1;
        // The Genies of Life each room can resolve.
        std::array<int, DUNGEON_SIZE> raised_in{};
        for (std::size_t i = 0; i < state.rooms.size(); ++i) {
            if (state.rooms.visited(i)) {
                continue;
            }
            const Room room = state.rooms[i];
            const int met = room.encounter.value;
            const Card& treasure = room.treasure;
            const auto here = static_cast<int>(i);
            // A fight's last draw, which wins it, is the card at the back of
            // the hand deck once it is won; otherwise the card there is the
            // encounter card the room before discarded last.
            CardSet first_drawn = back_card;
            if (is_fight(met) && fights_ < strength_.size()) {
                const int strength = std::min(met, kStrongest);
                strength_[fights_] = strength;
                fight_room_[fights_] = here;
                optional_[fights_] = met == JACK;
                ++fights_;
                last_fight = here;
                for (; fights_drew < deck_size_ && deck_[fights_drew] < strength; ++fights_drew) {
                }
                past_the_known = past_the_known || fights_drew >= deck_size_;
                ++fights_drew;
                const std::size_t from = std::min(fights_before, deck_size_);
                first_drawn = drawn_first[std::min(fights_drew, deck_size_)] & ~drawn_first[from];
                fights_before += met == JACK ? 0 : 1;
            }
            // Morvek met gives up what he guards only to a game won.
            const bool given = met != JOKER || can_win(jokers_met_ + morvek_drawn_);
            Items& found = found_in_[i];
            if (given && can_be_held(room)) {
                found.add(treasure);
            }
            jokers_met_ += met == JOKER ? 1 : 0;
            // Morvek met guarding the other joker plays again at every win.
            games_repeat_ = games_repeat_ || (met == JOKER && treasure.value == JOKER);
            priestess_met_ = priestess_met_ || is_white_queen(room.encounter);
            const bool resolved = given && can_be_resolved(room);
            if (resolved && is_white_queen(treasure)) {
                last_heal = here;  // found, she heals to the maximum
                // A monster's treasure, or an empty room's, is always found.
                if (met == ACE || (is_fight(met) && met != JACK)) {
                    healed_before_fight_ = fights_;
                    healed_at_card_ = {std::min(fights_before, deck_size_),
                                       past_the_known ? deck_size_ : fights_drew};
                }
            }
            if (resolved && is_card(treasure, HEARTS, KING)) {
                raised_in[i] += 1;
            }
            if (resolved && treasure.value == JOKER && !can_win(jokers_met_ + morvek_drawn_)) {
                morvek_drawn_ += 1;  // Morvek found, who can only lose: no prize drawn
            } else if (resolved && draws_more(treasure)) {
                // Later draws of the chain take what is further back.
                const CardSet later = (draw_rooms_ > 0 || past_the_known
                                           ? kEveryCard
                                           : drawn_first[std::min(fights_drew, deck_size_)] |
                                                 at_the_back | met_before | found_before | held) &
                                      ~bit(treasure);
                const CardSet first = past_the_known ? later : first_drawn & ~bit(treasure);
                ++draw_rooms_;
                const Chain chain = Chain::of(treasure.value == JOKER, first, later);
                morvek_drawn_ += chain.morvek_games;
                games_repeat_ = games_repeat_ || chain.joker_drawn;
                if (chain.raises) {
                    raised_in[i] += kLivesAChain;
                }
                if (chain.heals) {
                    last_heal = here;
                }
                // The cards it can put into the inventory: Morvek's prize
                // alone, or the Genie of Luck's three gifts (a joker among
                // them giving its prize in its place).
                const bool luck = treasure.value != JOKER || (first & kLuck) != 0;
                const CardSet items = luck ? first | later : first;
                const int most_items = luck ? 3 : 1;
                found.hearts += most_of(items, HEARTS, most_items);
                found.spades += most_of(items, SPADES, most_items);
            }
            met_before |= bit(room.encounter);
            found_before |= bit(treasure);
            back_card = bit(room.encounter);
        }
        // The bonus a fight can have had: the spades held before its room.
        int bonus = holding.spades;
        for (std::size_t fight = 0, room = 0; fight < fights_; ++fight) {
            for (; static_cast<int>(room) < fight_room_[fight]; ++room) {
                bonus += found_in_[room].spades;
            }
            bonus_by_[fight] = bonus;
        }
        // An item serves only a fight after it is found.
        for (int i = 0; i < last_fight; ++i) {
            holding.hearts += found_in_[static_cast<std::size_t>(i)].hearts;
            holding.spades += found_in_[static_cast<std::size_t>(i)].spades;
        }
        hearts_ = holding.hearts;
        spades_ = holding.spades;
        full_heal_ = last_heal >= 0;
        // A raised maximum only matters to a heal in a room after it: a
        // fight's (for the hearts held), or a priestess found's.
        for (int i = 0; i < std::max(last_fight, last_heal); ++i) {
            lives_ += raised_in[static_cast<std::size_t>(i)];
        }
    }

    // The most: its maximum (raised by every Genie of Life that can still be
    // found and then healed to), where a priestess can still heal fully;
    // otherwise its health and all the healing it can still hold, less the
    // damage no bonus can spare it.
    [[nodiscard]] Health most() const {
        const int ceiling =
            std::min(max_health_ + kLifeRaise * lives_, static_cast<int>(kUnbounded));
        if (full_heal_) {
            return ceiling;
        }
        // Held hearts heal only when used in a fight.
        const int healing = fights_ > 0 ? hearts_ : 0;
        if (priestess_met_) {
            // Met, a priestess heals to 15, which may be before the damage ahead.
            return std::clamp(std::max(health_, START_HEALTH) + healing, static_cast<int>(kDeath),
                              ceiling);
        }
        return std::clamp(health_ + healing - least_damage(), static_cast<int>(kDeath), ceiling);
    }

    // The least: its health, less the most damage the fights and Morvek's
    // games ahead can do. A game ends at its first loss, so the games lost
    // are no more than the games; and no more than the odd numbers among
    // those they draw, unless a game played again at every win can take any
    // number of them first.
    [[nodiscard]] Health least() const {
        const int games = jokers_met_ + morvek_drawn_;
        const int lost = kMorvekLoss * (games_repeat_ ? games : draws_.odd(drawn_, games));
        const int fights = damage<true>();
        int least = fights >= kUnbounded ? kDeath : health_ - fights - lost;
        // A white queen found where nothing can keep her from being resolved
        // heals to the maximum: after her, only the fights after her count.
        if (healed_before_fight_) {
            const int before = damage_from<true>(0, *healed_before_fight_)[0];
            if (before < kUnbounded && health_ - before - lost > 0) {
                // The fights after her start where those before can leave the deck.
                const std::array<int, kMostCards + 1> after =
                    damage_from<true>(*healed_before_fight_, fights_);
                const std::size_t last = std::min(healed_at_card_.second, sure_cards());
                const int most_after =
                    healed_at_card_.first > last
                        ? after[last]
                        : *std::max_element(after.begin() + healed_at_card_.first,
                                            after.begin() + last + 1);
                if (most_after < kUnbounded) {
                    least = std::max(least, max_health_ - most_after - lost);
                }
            }
        }
        return std::clamp(least, static_cast<int>(kDeath), static_cast<int>(kUnbounded));
    }

  private:
    // Whether a game of Morvek's after `games` others can be won: one of the
    // numbers it can draw is even (each game before it drew one, or none if
    // run away from), or a game played again at every win came before.
    [[nodiscard]] bool can_win(int games) const {
        return games_repeat_ || draws_.any_even(drawn_, games + 1);
    }

    // What items can heal (hearts) and add to a draw (spades).
    struct Items {
        int hearts = 0;
        int spades = 0;
        void add(const Card& card) {
            hearts += card.suit == HEARTS ? card.value : 0;
            spades += card.suit == SPADES ? card.value : 0;
        }
    };
    std::array<Items, DUNGEON_SIZE> found_in_{};  // what each room can give

    // The hand deck's cards that no draw from its back can take before the
    // fights reach them.
    [[nodiscard]] std::size_t sure_cards() const {
        const std::size_t drawn = static_cast<std::size_t>(draw_rooms_) * kDrawnAChain;
        return deck_size_ > drawn ? deck_size_ - drawn : 0;
    }

    // The fights ahead draw the hand deck from its front, each until a draw
    // reaches the monster's strength; a bonus (no more than every spade)
    // may make a draw reach it sooner. The most damage or the least that the
    // fights ahead can do, every lost attack taking its full difference (the
    // least counting the bonus a win takes, which spares no lost attack);
    // `kUnbounded` where they may draw past the cards known (for the most),
    // and nothing more counted there (for the least).
    template <bool Most>
    [[nodiscard]] int damage() const {
        return damage_from<Most>(0, fights_)[0];
    }

    // The least damage the fights ahead can do: a draw wins where it reaches
    // the monster's strength, or where the bonus left makes up the
    // difference, the bonus it takes spent. A fight has no more bonus in all
    // than the spades that can be held before its room add. A bonus spent on
    // a lost attack spares as much damage: the bonus left at the end is taken
    // off what was taken, as if it had been. Past the cards known, nothing
    // more is counted.
    [[nodiscard]] int least_damage() const {
        const std::size_t known = sure_cards();
        // No draw is short of a strength by more than this.
        constexpr int kMostNeed = kStrongest - 1;
        const int bonus = std::min(spades_, kMostNeed * static_cast<int>(fights_));
        const auto width = static_cast<std::size_t>(bonus) + 1;
        // damage[p * width + b]: the least damage so far, the next draw the
        // card at p, b bonus spent. Kept for the next call.
        thread_local std::vector<int> damage;
        thread_local std::vector<int> next;
        damage.assign((known + 1) * width, kUnbounded);
        next.assign(damage.size(), kUnbounded);
        damage[0] = 0;
        // What a way that has taken this much, this much bonus spent, comes to.
        const auto spared = [bonus](int taken, std::size_t spent) {
            return std::max(0, taken - (bonus - static_cast<int>(spent)));
        };
        int fewest = kUnbounded;  // of the ways that run past the cards known
        // The cards the next draw can be at, and the most bonus spent so far.
        std::size_t first = 0;
        std::size_t last = 0;
        std::size_t most_spent = 0;
        for (std::size_t fight = 0; fight < fights_; ++fight) {
            const int s = strength_[fight];
            const auto can_spend = static_cast<std::size_t>(std::min(bonus, bonus_by_[fight]));
            std::size_t next_first = known;
            std::size_t next_last = 0;
            for (std::size_t at = first; at <= last; ++at) {
                // A way with more bonus spent and no less damage taken does
                // no better.
                int least_yet = kUnbounded;
                for (std::size_t spent = 0; spent <= most_spent; ++spent) {
                    int& cell = damage[at * width + spent];
                    int taken = cell;
                    cell = kUnbounded;  // left clean for the fight after next
                    if (taken >= least_yet || spared(taken, spent) >= fewest) {
                        continue;
                    }
                    least_yet = taken;
                    const auto reach = [&](std::size_t card, std::size_t spent_then,
                                           int damage_then) {
                        int& won = next[card * width + spent_then];
                        won = std::min(won, damage_then);
                        next_first = std::min(next_first, card);
                        next_last = std::max(next_last, card);
                    };
                    if (optional_[fight]) {
                        reach(at, spent, taken);
                    }
                    for (std::size_t card = at;; ++card) {
                        if (card >= known) {
                            fewest = std::min(fewest, spared(taken, spent));
                            break;
                        }
                        const auto need = static_cast<std::size_t>(std::max(0, s - deck_[card]));
                        if (spent + need <= can_spend) {
                            reach(card + 1, spent + need, taken);
                        }
                        if (need == 0) {
                            break;
                        }
                        taken += static_cast<int>(need);
                    }
                }
            }
            damage.swap(next);
            if (next_first > next_last) {
                return fewest;  // every way ran past the cards known
            }
            first = next_first;
            last = next_last;
            most_spent = std::max(most_spent, std::min(can_spend, width - 1));
        }
        for (std::size_t at = first; at <= last; ++at) {
            for (std::size_t spent = 0; spent <= most_spent; ++spent) {
                const int taken = damage[at * width + spent];
                if (taken < kUnbounded) {
                    fewest = std::min(fewest, spared(taken, spent));
                }
            }
        }
        return fewest;
    }

    // The same for the fights from `first` up to `last`, from each card on.
    template <bool Most>
    [[nodiscard]] std::array<int, kMostCards + 1> damage_from(std::size_t first,
                                                              std::size_t last) const {
        const std::size_t known = sure_cards();
        // after[p]: the fights after the one worked on, from card p on.
        std::array<int, kMostCards + 1> after{};
        std::array<int, kMostCards + 1> from{};
        for (std::size_t fight = last; fight-- > first;) {
            const int s = strength_[fight];
            for (std::size_t at = 0; at <= known; ++at) {
                int outcome = optional_[fight] ? after[at] : (Most ? -1 : kUnbounded);
                const auto take = [&outcome](int damage) {
                    outcome = Most ? std::max(outcome, damage) : std::min(outcome, damage);
                };
                int taken = 0;
                for (std::size_t card = at;; ++card) {
                    if (card >= known) {
                        take(Most ? kUnbounded : taken);
                        break;
                    }
                    const int value = deck_[card];
                    if (value >= s || value + spades_ >= s) {
                        const int need = Most ? 0 : std::max(0, s - value);
                        const int later = after[card + 1];
                        take(Most && later >= kUnbounded ? kUnbounded : taken + need + later);
                    }
                    if (value >= s) {
                        break;
                    }
                    taken += s - value;
                }
                from[at] = std::min(outcome, static_cast<int>(kUnbounded));
            }
            after = from;
        }
        return after;
    }

    int health_;
    int max_health_;
    const NextDraws& draws_;
    std::uint32_t drawn_;
    std::array<int, DUNGEON_SIZE> strength_{};
    std::array<bool, DUNGEON_SIZE> optional_{};
    std::array<int, DUNGEON_SIZE> fight_room_{};
    std::array<int, DUNGEON_SIZE> bonus_by_{};  // the spades a fight can have had
    std::size_t fights_ = 0;
    std::array<int, kMostCards> deck_{};
    std::size_t deck_size_ = 0;
    int draw_rooms_ = 0;
    int lives_ = 0;         // Genies of Life that can still be resolved and healed to
    int jokers_met_ = 0;    // Morvek met in a room
    int morvek_drawn_ = 0;  // Morvek found, or drawn in a chain
    bool games_repeat_ = false;
    int hearts_ = 0;  // what every heart that can be held heals
    int spades_ = 0;  // the most bonus every spade that can be held adds
    bool priestess_met_ = false;
    // The fights before the last white queen that is surely found, who heals
    // to the maximum, and the cards of the hand deck they may have drawn by
    // then, at the least and at the most.
    std::optional<std::size_t> healed_before_fight_;
    std::pair<std::size_t, std::size_t> healed_at_card_{};
    bool full_heal_ = false;  // a priestess can be found, who heals to the maximum
};

}  // namespace

NextDraws::NextDraws(const RandomSource& from, std::size_t count) : first_(from.drawn()) {
    RandomSource drawing = from;
    odd_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        odd_.push_back((drawing.next() & 1) != 0);
    }
}

bool NextDraws::any_even(std::uint32_t drawn, int games) const {
    for (int game = 0; game < games; ++game) {
        const std::uint32_t at = drawn - first_ + static_cast<std::uint32_t>(game);
        if (drawn < first_ || at >= odd_.size() || !odd_[at]) {
            return true;
        }
    }
    return false;
}

int NextDraws::odd(std::uint32_t drawn, int games) const {
    int odd = 0;
    for (int game = 0; game < games; ++game) {
        const std::uint32_t at = drawn - first_ + static_cast<std::uint32_t>(game);
        odd += drawn < first_ || at >= odd_.size() || odd_[at] ? 1 : 0;
    }
    return odd;
}

namespace {

// Enough numbers for the games of any dungeon's rooms ahead.
constexpr std::size_t kMostGames = 64;

}  // namespace

Health most_health(const GameEngine& game) {
    const NextDraws draws(game.random(), kMostGames);
    return Ahead(game.state(), draws, game.random().drawn()).most();
}

Health least_health(const GameEngine& game) {
    const NextDraws draws(game.random(), kMostGames);
    return Ahead(game.state(), draws, game.random().drawn()).least();
}

// --- The table ---------------------------------------------------------------

namespace {

Proven proven_from(std::uint8_t low, std::uint8_t high) {
    return {low, high};
}

}  // namespace

BoundsTable::BoundsTable(std::size_t bytes) {
    std::size_t buckets = 1;
    while (buckets * 2 * kWays * sizeof(Entry) <= bytes) {
        buckets *= 2;
    }
    entries_.reset(static_cast<Entry*>(std::calloc(buckets * kWays, sizeof(Entry))));
    size_ = entries_ ? buckets * kWays : 0;
}

std::size_t BoundsTable::bucket(const KeyFingerprint& print) const {
    return static_cast<std::size_t>(print.low & (size_ / kWays - 1)) * kWays;
}

BoundsTable::Bounds BoundsTable::find(const KeyFingerprint& print) const {
    if (size_ == 0) {
        return {};
    }
    const std::size_t first = bucket(print);
    for (std::size_t i = first; i < first + kWays; ++i) {
        const Entry& entry = entries_[i];
        if (entry.used && entry.high == print.high && entry.low == print.low) {
            return {proven_from(entry.best_low, entry.best_high),
                    proven_from(entry.worst_low, entry.worst_high)};
        }
    }
    return {};
}

void BoundsTable::narrow(const KeyFingerprint& print, const Bounds& bounds, std::size_t room) {
    if (size_ == 0) {
        return;  // no memory: nothing is kept
    }
    const std::size_t first = bucket(print);
    Entry* slot = &entries_[first];
    for (std::size_t i = first; i < first + kWays; ++i) {
        Entry& entry = entries_[i];
        if (entry.used && entry.high == print.high && entry.low == print.low) {
            slot = &entry;
            break;
        }
        // Otherwise the first empty entry, or the one of the latest room.
        if (slot->used && (!entry.used || entry.room > slot->room)) {
            slot = &entry;
        }
    }
    Entry& entry = *slot;
    if (!entry.used || entry.high != print.high || entry.low != print.low) {
        entry = Entry{
            print.high, print.low, 0, kUnbounded, 0, kUnbounded, static_cast<std::uint8_t>(room),
            true};
    }
    const auto narrowed = [](std::uint8_t& low, std::uint8_t& high, const Proven& by) {
        low = static_cast<std::uint8_t>(std::max<int>(low, by.low));
        high = static_cast<std::uint8_t>(std::min<int>(high, by.high));
        assert(low <= high);  // two true intervals always meet
    };
    narrowed(entry.best_low, entry.best_high, bounds.best);
    narrowed(entry.worst_low, entry.worst_high, bounds.worst);
}

// --- The search ----------------------------------------------------------------

namespace {

enum class Goal { Best, Worst };

// The random numbers looked at ahead for Morvek's games: enough for any game.
constexpr std::size_t kDrawsLookedAt = 4096;

// The bytes a room search takes for each menu it meets, at most, on average:
// the games on its path, its menus and answers, their keys and its endings.
constexpr std::size_t kBytesPerMenu = 256;

// The room a game is in, at a menu, or the room it goes on into, at a pause.
std::size_t room_of(const GameEngine& game) {
    if (game.waiting().paused()) {
        return game.room() ? *game.room() + 1 : 0;
    }
    return game.room().value_or(0);
}

// A game's key ends with the count of its random numbers drawn.
std::uint32_t drawn_of_key(std::string_view key) {
    std::uint32_t drawn = 0;
    for (std::size_t i = 0; i < 4 && i < key.size(); ++i) {
        drawn |= static_cast<std::uint32_t>(static_cast<unsigned char>(key[key.size() - 4 + i]))
                 << (8 * i);
    }
    return drawn;
}

GameState state_of_key(std::string_view key) {
    KeyReader reader(key);
    GameState state;
    read_state_key(reader, state);
    return state;
}

}  // namespace

// The search for one answer (the best or the worst of one option): depth
// first through the rooms, from the game after the option, each room searched
// whole from the game at its start; a room's endings tried the likeliest first
// (the healthiest for the best, the least healthy for the worst), and an
// ending whose bound cannot beat what has been found left untried.
class HintSearch::Task {
  public:
    Task(const GameEngine& game, int option, Goal goal, BoundsTable& table, RoomSearcher& searcher,
         std::size_t most_menus, HintSearch::Figures& figures)
        : root_(game),
          option_(option),
          goal_(goal),
          table_(table),
          searcher_(searcher),
          most_menus_(most_menus),
          figures_(figures),
          draws_(game.random(), kDrawsLookedAt),
          incumbent_(goal == Goal::Best ? kDeath : kUnbounded) {}

    [[nodiscard]] bool done() const { return done_; }
    [[nodiscard]] bool started() const { return started_; }

    // Searches one more room, or finishes what its search found; true once
    // the task is done.
    bool step() {
        if (done_) {
            return true;
        }
        if (!started_) {
            started_ = true;
            if (!expand(root_, option_, std::nullopt)) {
                done_ = true;  // too large: nothing is proven
            }
            return done_;
        }
        Frame& frame = stack_.back();
        while (frame.next < frame.children.size()) {
            Child& child = frame.children[frame.next++];
            if (child.last) {
                leaf(frame, child.health);
                continue;
            }
            const BoundsTable::Bounds known = table_.find(child.print);
            const Proven& mine = goal_ == Goal::Best ? known.best : known.worst;
            if (mine.exact()) {
                ++figures_.known;
                leaf(frame, mine.low);
                continue;
            }
            note_found(frame, mine);
            const Health bound = tighter(child.bound, mine);
            if (!beats(bound, incumbent_)) {
                ++figures_.cut;
                frame.cut = outer(frame.cut, bound);
                continue;
            }
            const GameEngine game = GameEngine::from_key(child.key, root_.room_loop()).value();
            if (!expand(game, 0, child.print)) {
                ++figures_.undecided;
                frame.cut = outer(frame.cut, bound);
                continue;
            }
            return false;
        }
        finish();
        return done_;
    }

    // What is proven of the answer so far.
    [[nodiscard]] Proven proven() const {
        if (done_) {
            return result_;
        }
        if (!started_ || stack_.empty()) {
            return {};
        }
        Health rest = goal_ == Goal::Best ? kDeath : kUnbounded;
        for (const Frame& frame : stack_) {
            rest = outer(rest, frame.cut);
            if (frame.next < frame.rest.size()) {
                rest = outer(rest, frame.rest[frame.next]);
            }
        }
        return goal_ == Goal::Best ? Proven{incumbent_, std::max(incumbent_, rest)}
                                   : Proven{std::min(incumbent_, rest), incumbent_};
    }

  private:
    struct Child {
        KeyFingerprint print;
        std::string key;
        Health health = kDeath;
        bool last = false;
        Health bound = kDeath;  // beyond which no way on from it goes
    };
    // A game whose room has been searched, and its endings tried so far.
    struct Frame {
        std::optional<KeyFingerprint> print;  // none for the game after the option
        std::size_t room = 0;
        std::vector<Child> children;  // in the order tried
        std::vector<Health> rest;     // the outermost bound from each child on
        std::size_t next = 0;
        Health found = kDeath;  // the outermost value found below: a way reaches it
        Health cut = kDeath;    // the outermost bound of the children left untried
    };

    // Better for this answer: higher for the best, lower for the worst.
    [[nodiscard]] bool beats(Health a, Health b) const {
        return goal_ == Goal::Best ? a > b : a < b;
    }
    [[nodiscard]] Health outer(Health a, Health b) const { return beats(a, b) ? a : b; }
    [[nodiscard]] Health tighter(Health bound, const Proven& known) const {
        return goal_ == Goal::Best ? std::min(bound, known.high) : std::max(bound, known.low);
    }
    // The end of a game's interval that a way on from it is known to reach.
    void note_found(Frame& frame, const Proven& known) {
        const Health reached = goal_ == Goal::Best ? known.low : known.high;
        frame.found = outer(frame.found, reached);
        incumbent_ = outer(incumbent_, reached);
    }

    void leaf(Frame& frame, Health value) {
        frame.found = outer(frame.found, value);
        incumbent_ = outer(incumbent_, value);
    }

    Frame empty_frame() const {
        Frame frame;
        frame.found = goal_ == Goal::Best ? kDeath : kUnbounded;
        frame.cut = frame.found;
        return frame;
    }

    // Searches the room `game` is in (after option `option`, when given) and
    // puts its endings on the stack; false when the room is too large for
    // the memory given. A room searched is searched to its end, in no more
    // time than its menus take: the search is stopped between rooms.
    bool expand(const GameEngine& game, int option, std::optional<KeyFingerprint> print) {
        const std::size_t room = room_of(game);
        const bool last_room = room + 1 >= game.state().rooms.size();
        SearchOptions options;
        options.promises = Promises::Unchecked;
        options.whole_keys = !last_room;
        options.most_menus = most_menus_;
        if (goal_ == Goal::Worst) {
            options.stop = StopAt{INT_MIN, false};  // at the first death
        } else if (last_room && print) {
            // The first way to the game's bound is the best there is.
            options.stop = StopAt{most_health(game), true};
        }
        searcher_.search(game, option, options, found_);
        ++figures_.rooms_searched;
        figures_.menus += found_.menus;
        if (found_.abandoned) {
            return false;
        }
        Frame frame = empty_frame();
        frame.print = print;
        frame.room = room;
        if (found_.deaths > 0) {
            leaf(frame, kDeath);
        }
        frame.children.reserve(found_.endings.size());
        for (RoomEnding& ending : found_.endings) {
            Child child{ending.fingerprint, std::move(ending.key), ending.health, ending.last, {}};
            if (!child.last) {
                const Ahead ahead(state_of_key(child.key), draws_, drawn_of_key(child.key));
                child.bound = goal_ == Goal::Best ? ahead.most() : ahead.least();
            } else {
                child.bound = child.health;
            }
            frame.children.push_back(std::move(child));
        }
        // The likeliest first: the healthiest for the best, the least healthy
        // for the worst.
        std::stable_sort(
            frame.children.begin(), frame.children.end(), [this](const Child& a, const Child& b) {
                return a.health != b.health ? beats(a.health, b.health) : beats(a.bound, b.bound);
            });
        frame.rest.assign(frame.children.size() + 1, frame.cut);
        for (std::size_t i = frame.children.size(); i-- > 0;) {
            frame.rest[i] = outer(frame.rest[i + 1], frame.children[i].bound);
        }
        stack_.push_back(std::move(frame));
        return true;
    }

    // The frame on top has tried every ending: what it proved goes into the
    // table and to the frame below.
    void finish() {
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        const Proven narrowed = goal_ == Goal::Best
                                    ? Proven{frame.found, std::max(frame.found, frame.cut)}
                                    : Proven{std::min(frame.found, frame.cut), frame.found};
        if (frame.print) {
            BoundsTable::Bounds bounds;
            (goal_ == Goal::Best ? bounds.best : bounds.worst) = narrowed;
            table_.narrow(*frame.print, bounds, frame.room);
        }
        if (stack_.empty()) {
            result_ = goal_ == Goal::Best ? Proven{incumbent_, std::max(incumbent_, narrowed.high)}
                                          : Proven{std::min(incumbent_, narrowed.low), incumbent_};
            done_ = true;
            return;
        }
        Frame& below = stack_.back();
        below.found = outer(below.found, frame.found);
        below.cut = outer(below.cut, goal_ == Goal::Best ? narrowed.high : narrowed.low);
    }

    GameEngine root_;
    int option_;
    Goal goal_;
    BoundsTable& table_;
    RoomSearcher& searcher_;
    std::size_t most_menus_;
    HintSearch::Figures& figures_;
    std::vector<Frame> stack_;
    NextDraws draws_;   // which of the numbers the games ahead draw are odd
    RoomSearch found_;  // used again for every room searched
    Health incumbent_;  // the outermost value a way is known to reach
    Proven result_;
    bool started_ = false;
    bool done_ = false;
};

namespace {

// One searcher for the searches of a thread: what it makes room for is kept.
RoomSearcher& thread_searcher() {
    thread_local RoomSearcher searcher;
    return searcher;
}

}  // namespace

HintSearch::HintSearch(const GameEngine& game, BoundsTable& table, std::size_t memory) {
    if (!game.waiting().at_menu()) {
        return;
    }
    const std::size_t most_menus = std::max<std::size_t>(memory / kBytesPerMenu, 1);
    const auto options = static_cast<int>(game.option_count());
    for (int option = 1; option <= options; ++option) {
        for (const Goal goal : {Goal::Best, Goal::Worst}) {
            tasks_.push_back(std::make_unique<Task>(game, option, goal, table, thread_searcher(),
                                                    most_menus, figures_));
        }
    }
}

HintSearch::~HintSearch() = default;

// The tasks take turns, a few rooms each, so that every answer narrows as
// the search goes on; a search stopped goes on, next time, with the task
// whose turn it was.
bool HintSearch::run_until(std::chrono::steady_clock::time_point deadline) {
    constexpr int kRoomsATurn = 16;
    while (!done()) {
        Task& task = *tasks_[turn_];
        // A task's first turn is its first room alone: every answer has a
        // first interval as soon as it can.
        const int rooms = task.started() ? kRoomsATurn : 1;
        for (int i = 0; i < rooms && !task.step(); ++i) {
        }
        turn_ = (turn_ + 1) % tasks_.size();
        if (std::chrono::steady_clock::now() > deadline) {
            break;
        }
    }
    return proven();
}

std::vector<OptionHint> HintSearch::hints() const {
    std::vector<OptionHint> hints(tasks_.size() / 2);
    for (std::size_t i = 0; i < hints.size(); ++i) {
        OptionHint& hint = hints[i];
        hint = {tasks_[2 * i]->proven(), tasks_[2 * i + 1]->proven()};
        // The least healthy way ends no better than the healthiest.
        hint.worst.high = std::min(hint.worst.high, hint.best.high);
        hint.best.low = std::max(hint.best.low, hint.worst.low);
    }
    return hints;
}

bool HintSearch::done() const {
    return std::all_of(tasks_.begin(), tasks_.end(), [](const auto& task) { return task->done(); });
}

bool HintSearch::proven() const {
    const std::vector<OptionHint> all = hints();
    return std::all_of(all.begin(), all.end(), [](const OptionHint& h) { return h.exact(); });
}

std::vector<OptionHint> prove_hints(const GameEngine& game, std::size_t memory,
                                    std::chrono::steady_clock::time_point deadline) {
    const HintMemory shares = HintMemory::within(memory);
    BoundsTable table(shares.table);
    HintSearch search(game, table, shares.search);
    search.run_until(deadline);
    return search.hints();
}

bool proven_survivable(const GameEngine& dealt, std::size_t memory) {
    GameEngine game = dealt;
    while (game.waiting().paused()) {
        game.go_on(nullptr);
    }
    if (!game.waiting().at_menu()) {
        return game.waiting().end != RunEnd::Death;
    }
    const HintMemory shares = HintMemory::within(memory);
    BoundsTable table(shares.table);
    HintSearch search(game, table, shares.search);
    // A way through alive is most often found at once: the search is looked
    // at between short turns, and stopped as soon as one is.
    constexpr auto kTurn = std::chrono::milliseconds(5);
    for (;;) {
        const bool done = search.run_until(std::chrono::steady_clock::now() + kTurn);
        const std::vector<OptionHint> hints = search.hints();
        if (std::any_of(hints.begin(), hints.end(),
                        [](const OptionHint& h) { return h.best.low > kDeath; })) {
            return true;
        }
        if (done || search.done()) {
            return false;
        }
    }
}
