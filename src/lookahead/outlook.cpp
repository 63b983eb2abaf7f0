#include "lookahead/outlook.hpp"

#include <algorithm>

void Outlook::add_ending(int health) {
    best = std::max(best, health);
    worst = std::min(worst, health);
}

void Outlook::add(const Outlook& other) {
    if (other.any_ending()) {
        add_ending(other.best);
        worst = std::min(worst, other.worst);
    }
    can_die = can_die || other.can_die;
}

OutlookTable::OutlookTable(std::vector<Entry> entries) : entries_(std::move(entries)) {
    std::sort(entries_.begin(), entries_.end());
}

namespace {

constexpr unsigned kRoomBits = 4;
constexpr unsigned kHealthBits = 5;
constexpr unsigned kNone = (1U << kHealthBits) - 1;  // best and worst when every way dies

bool fits(unsigned value, unsigned bits) {
    return value < (1U << bits);
}

}  // namespace

std::optional<std::string> OutlookTable::packed() const {
    std::string bytes;
    bytes.reserve(entries_.size() * kPackedBytes);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        const Outlook& o = entry.outlook;
        const unsigned room = entry.room + 1;
        const unsigned best = o.any_ending() ? static_cast<unsigned>(o.best) : kNone;
        const unsigned worst = o.any_ending() ? static_cast<unsigned>(o.worst) : kNone;
        const bool shared = i > 0 && entries_[i - 1].room == entry.room &&
                            entries_[i - 1].fingerprint == entry.fingerprint;
        const bool sound = o.any_ending() ? o.worst >= 0 && o.worst <= o.best && best < kNone
                                          : o.can_die;  // with no ending, every way dies
        if (shared || !fits(room, kRoomBits) || !sound) {
            return std::nullopt;
        }
        const unsigned bits = room | best << kRoomBits | worst << (kRoomBits + kHealthBits) |
                              (o.can_die ? 1U : 0U) << (kRoomBits + 2 * kHealthBits);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes += static_cast<char>((entry.fingerprint >> shift) & 0xFFU);
        }
        bytes += static_cast<char>(bits & 0xFFU);
        bytes += static_cast<char>((bits >> 8) & 0xFFU);
    }
    return bytes;
}

bool OutlookTable::unpack(std::string_view bytes) {
    entries_.clear();
    if (bytes.size() % kPackedBytes != 0) {
        return false;
    }
    const auto byte = [&bytes](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]));
    };
    for (std::size_t at = 0; at < bytes.size(); at += kPackedBytes) {
        Entry entry{};
        for (int i = 0; i < 4; ++i) {
            entry.fingerprint |= byte(at + static_cast<std::size_t>(i)) << (8 * i);
        }
        const unsigned bits = byte(at + 4) | byte(at + 5) << 8;
        const unsigned room = bits & ((1U << kRoomBits) - 1);
        const unsigned best = (bits >> kRoomBits) & kNone;
        const unsigned worst = (bits >> (kRoomBits + kHealthBits)) & kNone;
        entry.outlook.can_die = ((bits >> (kRoomBits + 2 * kHealthBits)) & 1U) != 0;
        const bool none = best == kNone && worst == kNone;
        if (!none) {
            entry.outlook.best = static_cast<int>(best);
            entry.outlook.worst = static_cast<int>(worst);
        }
        const bool sound = room > 0 && bits >> (kRoomBits + 2 * kHealthBits + 1) == 0 &&
                           (none ? entry.outlook.can_die : best != kNone && worst <= best);
        entry.room = room - 1;
        if (!sound || (!entries_.empty() && !(entries_.back() < entry))) {
            entries_.clear();
            return false;
        }
        entries_.push_back(entry);
    }
    return true;
}

const Outlook* OutlookTable::find(std::size_t room, const KeyFingerprint& fingerprint) const {
    const Entry sought{static_cast<std::uint32_t>(room), high_bits(fingerprint), {}};
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), sought);
    const bool found =
        at != entries_.end() && at->room == sought.room && at->fingerprint == sought.fingerprint;
    return found ? &at->outlook : nullptr;
}

// An outlook searched, and whether its can_die is sure: a search that knew of
// a death before it may have stopped once it had the best.
struct Lookahead::Known {
    Outlook outlook;
    bool deaths_sought = false;
};

// The outlooks of the games already searched from one room's start.
struct Lookahead::Room {
    std::unordered_map<std::string, Known> known;
    std::unordered_map<std::string, bool> dies;  // some way on from the game dies
};

Lookahead::Lookahead(const GameEngine& dealt, const OutlookTable* table, int rooms)
    : room_loop_(dealt.room_loop()),
      table_(table),
      rooms_(std::min(static_cast<std::size_t>(std::max(rooms, 0)), dealt.state().rooms.size())) {
    for (std::size_t room = 0; room < rooms_; ++room) {
        searched_.push_back(std::make_unique<Room>());
    }
}

Lookahead::~Lookahead() = default;

const Outlook* Lookahead::tabled(std::size_t room, const std::string& key) const {
    return table_ != nullptr ? table_->find(room, fingerprint_of(key)) : nullptr;
}

Outlook Lookahead::from_start(std::size_t room, const std::string& key, bool dies_before) {
    if (const Outlook* outlook = tabled(room, key)) {
        return *outlook;
    }
    Room& searched = *searched_[room];
    if (const auto known = searched.known.find(key); known != searched.known.end()) {
        const Known& entry = known->second;
        if (entry.deaths_sought || entry.outlook.can_die || dies_before) {
            return entry.outlook;
        }
    }
    ++starts_searched_;
    const Outlook outlook = after(
        room, search(room, *GameEngine::from_key(key, room_loop_), 0, dies_before), dies_before);
    searched.known.insert_or_assign(key, Known{outlook, !dies_before});
    return outlook;
}

Outlook Lookahead::from_option(const GameEngine& game, int option) {
    const std::size_t room = game.room().value_or(0);
    if (room >= rooms_ || !game.waiting().at_menu()) {
        return Outlook{};
    }
    const RoomSearch searched = search(room, game, option, false);
    // Knowing first whether some way dies lets the search for the best stop
    // as soon as it is found.
    const bool dies = enough_ != INT_MAX && dies_after(room, searched);
    Outlook outlook = after(room, searched, dies);
    outlook.can_die = outlook.can_die || dies;
    return outlook;
}

// The last room's search stops once it has found all that is sought.
RoomSearch Lookahead::search(std::size_t room, const GameEngine& start, int option,
                             bool dies_before) {
    SearchOptions options;
    options.promises = Promises::Unchecked;
    if (room + 1 == rooms_) {
        options.stop = StopAt{enough_, dies_before};
    }
    return search_room(start, option, options);
}

// Whether some way on dies: the least healthy endings first, as they die
// soonest, and no further than the first death.
bool Lookahead::dies_after(std::size_t room, const RoomSearch& search) {
    if (search.deaths > 0) {
        return true;
    }
    if (room + 1 == rooms_) {
        return false;
    }
    std::vector<const RoomEnding*> endings = by_health(search);
    return std::any_of(endings.rbegin(), endings.rend(), [&](const RoomEnding* ending) {
        return some_way_dies(room + 1, ending->key);
    });
}

bool Lookahead::some_way_dies(std::size_t room, const std::string& key) {
    if (const Outlook* outlook = tabled(room, key)) {
        return outlook->can_die;
    }
    if (room + 1 == rooms_) {
        // The last room's search answers for its deaths and its best at
        // once: kept as the game's outlook, it is not searched again.
        return from_start(room, key).can_die;
    }
    Room& searched = *searched_[room];
    if (const auto known = searched.dies.find(key); known != searched.dies.end()) {
        return known->second;
    }
    const bool some_way_dies =
        dies_after(room, search(room, *GameEngine::from_key(key, room_loop_), 0, false));
    searched.dies.emplace(key, some_way_dies);
    return some_way_dies;
}

// A room's endings, the healthiest first.
std::vector<const RoomEnding*> Lookahead::by_health(const RoomSearch& search) {
    std::vector<const RoomEnding*> endings;
    endings.reserve(search.endings.size());
    for (const RoomEnding& ending : search.endings) {
        endings.push_back(&ending);
    }
    std::stable_sort(endings.begin(), endings.end(), [](const RoomEnding* a, const RoomEnding* b) {
        return a->health > b->health;
    });
    return endings;
}

// The outlook after a room's search: its deaths, and every ending's outlook
// from the room after, or its health after the last room. The healthiest
// endings go first: where the search stops at a health, they reach it soonest.
Outlook Lookahead::after(std::size_t room, const RoomSearch& search, bool dies_before) {
    Outlook outlook;
    outlook.can_die = search.deaths > 0;
    for (const RoomEnding* ending : by_health(search)) {
        const bool dies = dies_before || outlook.can_die;
        if (dies && outlook.best >= enough_) {
            break;
        }
        if (room + 1 == rooms_) {
            outlook.add_ending(ending->health);
        } else {
            outlook.add(from_start(room + 1, ending->key, dies));
        }
    }
    return outlook;
}
