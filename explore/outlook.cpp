#include "explore/outlook.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "explore/room_search.hpp"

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

std::uint64_t key_fingerprint(std::string_view key) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : key) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

OutlookTable::OutlookTable(std::vector<Entry> entries) : entries_(std::move(entries)) {
    std::sort(entries_.begin(), entries_.end());
}

namespace {

// The next word of a line, and the rest after its blank.
std::string_view next_word(std::string_view& line) {
    const std::size_t blank = line.find(' ');
    const std::string_view word = line.substr(0, blank);
    line = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
    return word;
}

template <typename Number>
bool read_number(std::string_view word, Number& number, int base = 10) {
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, number, base);
    return !word.empty() && error == std::errc{} && stop == end;
}

bool read_entry(std::string_view line, OutlookTable::Entry& entry) {
    std::uint32_t room = 0;
    if (!read_number(next_word(line), room) || room == 0) {
        return false;
    }
    entry.room = room - 1;
    const std::string_view hex = next_word(line);
    const std::string_view best = next_word(line);
    const std::string_view worst = next_word(line);
    const std::string_view dies = next_word(line);
    entry.outlook = Outlook{};
    if (hex.size() != 16 || !read_number(hex, entry.fingerprint, 16) || !line.empty()) {
        return false;
    }
    const bool none = best == "none" && worst == "none";
    if (!none &&
        !(read_number(best, entry.outlook.best) && read_number(worst, entry.outlook.worst) &&
          entry.outlook.best >= 0 && entry.outlook.worst <= entry.outlook.best)) {
        return false;
    }
    entry.outlook.can_die = dies == "death";
    return (dies == "death" || dies == "safe") && (entry.outlook.can_die || !none);
}

}  // namespace

bool OutlookTable::read(std::string_view text) {
    entries_.clear();
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            entries_.clear();
            return false;
        }
        Entry entry{};
        if (!read_entry(text.substr(0, end), entry) ||
            (!entries_.empty() && !(entries_.back() < entry))) {
            entries_.clear();
            return false;
        }
        entries_.push_back(entry);
        text.remove_prefix(end + 1);
    }
    return true;
}

std::string OutlookTable::text() const {
    std::string text;
    char hex[17];
    for (const Entry& entry : entries_) {
        std::snprintf(hex, sizeof hex, "%016llx",
                      static_cast<unsigned long long>(entry.fingerprint));
        const Outlook& o = entry.outlook;
        text += std::to_string(entry.room + 1) + ' ' + hex + ' ';
        text +=
            o.any_ending() ? std::to_string(o.best) + ' ' + std::to_string(o.worst) : "none none";
        text += o.can_die ? " death\n" : " safe\n";
    }
    return text;
}

OutlookTable OutlookTable::cut_to_high_bits() const {
    OutlookTable cut;
    cut.kept_bits_ = kHighBits;
    cut.entries_ = entries_;
    for (Entry& entry : cut.entries_) {
        entry.fingerprint &= kHighBits;
    }
    std::sort(cut.entries_.begin(), cut.entries_.end());
    return cut;
}

bool OutlookTable::distinct() const {
    return std::adjacent_find(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
               return a.room == b.room && a.fingerprint == b.fingerprint;
           }) == entries_.end();
}

const Outlook* OutlookTable::find(std::size_t room, std::uint64_t fingerprint) const {
    const Entry sought{static_cast<std::uint32_t>(room), fingerprint & kept_bits_, {}};
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), sought);
    const bool found =
        at != entries_.end() && at->room == sought.room && at->fingerprint == sought.fingerprint;
    return found ? &at->outlook : nullptr;
}

namespace {

// An outlook searched, and whether its can_die is sure: a search that knew of
// a death before it may have stopped once it had the best.
struct Known {
    Outlook outlook;
    bool deaths_sought = false;
};

}  // namespace

// One room's player, and the outlooks of the games already searched from its
// start.
struct Lookahead::Room {
    Room(const Dungeon& dungeon, std::size_t room, RoomSettler settle)
        : player(dungeon, room, settle, Promises::Unchecked) {}
    RoomPlayer player;
    std::unordered_map<std::string, Known> known;
    std::unordered_map<std::string, bool> dies;  // some way on from the game dies
    SearchPulse pulse;
};

Lookahead::Lookahead(const Dungeon& dungeon, const OutlookTable* table, int rooms,
                     RoomSettler settle)
    : dungeon_(dungeon),
      table_(table),
      rooms_(std::min(static_cast<std::size_t>(std::max(rooms, 0)), dungeon.state.rooms.size())),
      settle_(settle) {
    for (std::size_t room = 0; room < rooms_; ++room) {
        searched_.push_back(std::make_unique<Room>(dungeon_, room, settle_));
    }
}

Lookahead::~Lookahead() = default;

const Outlook* Lookahead::tabled(std::size_t room, const std::string& key) const {
    return table_ != nullptr ? table_->find(room, key_fingerprint(key)) : nullptr;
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
    const GameState start = state_from_key(key);
    const Outlook outlook = after(room, search(room, RoomStart{start}, dies_before), dies_before);
    searched.known.insert_or_assign(key, Known{outlook, !dies_before});
    return outlook;
}

Outlook Lookahead::from_option(std::size_t room, const GameState& start,
                               std::span<const Answer> given, int option) {
    const RoomSearch searched = search(room, RoomStart{start, given, option}, false);
    // Knowing first whether some way dies lets the search for the best stop
    // as soon as it is found.
    const bool dies = enough_ != INT_MAX && dies_after(room, searched);
    Outlook outlook = after(room, searched, dies);
    outlook.can_die = outlook.can_die || dies;
    return outlook;
}

// The last room's search stops once it has found all that is sought.
RoomSearch Lookahead::search(std::size_t room, const RoomStart& start, bool dies_before) {
    Room& searched = *searched_[room];
    const StopAt stop = room + 1 == rooms_ ? StopAt{enough_, dies_before} : StopAt{};
    return search_room(searched.player, start, room, searched.pulse, stop);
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
    const GameState start = state_from_key(key);
    const bool some_way_dies = dies_after(room, search(room, RoomStart{start}, false));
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
