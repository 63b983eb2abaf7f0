/*
 * Turns a player's answers into an outlook for each option of the menu they lead to, and writes
 * those outlooks as JSON. The answers are played on the fixed dungeon, then one lookahead, kept
 * between calls, searches on from each option with the help of a table unpacked from two parallel
 * arrays.
 */
#include "web/hints.hpp"

#include <climits>
#include <sstream>

#include "web/outlooks_table.hpp"

namespace {

// No game can end the dungeon with more health than the best of its endings,
// the outlook of the game at the first room's start; without it in the
// table, no search stops early.
int best_of_dungeon(const OutlookTable& table, const Dungeon& dungeon) {
    const Outlook* whole = table.find(0, key_fingerprint(state_key(dungeon.state)));
    return whole != nullptr && whole->any_ending() ? whole->best : INT_MAX;
}

}  // namespace

PageHints::PageHints(const OutlookTable& table)
    : dungeon_(fixed_dungeon()), lookahead_(dungeon_, &table) {
    // Set before the first search, so that each one can stop at this bound; INT_MAX leaves it
    // without effect.
    lookahead_.stop_at(best_of_dungeon(table, dungeon_));
}

std::vector<Outlook> PageHints::at_menu(std::string_view answers) {
    std::istringstream input{std::string(answers)};
    const AnswersPlayed played = play_answers(dungeon_, input);
    std::vector<Outlook> options;
    if (played.ended != RunEnd::Stopped) {
        return options;
    }
    const TakenUp& at = played.taken_up;
    // Options count from 1, as the player types them.
    for (std::size_t option = 1; option <= played.options; ++option) {
        options.push_back(
            lookahead_.from_option(at.room, at.state, at.given, static_cast<int>(option)));
    }
    return options;
}

std::string to_json(const std::vector<Outlook>& options) {
    std::string json = "[";
    for (const Outlook& o : options) {
        if (json.size() > 1) {
            json += ',';
        }
        json += "{\"best\":";
        json += o.any_ending() ? std::to_string(o.best) : "\"death\"";
        json += ",\"worst\":";
        json += o.can_die ? "\"death\"" : std::to_string(o.worst);
        json += '}';
    }
    json += ']';
    return json;
}

OutlookTable unpacked_outlook_table(std::span<const std::uint32_t> fingerprints,
                                    std::span<const std::uint16_t> outlooks) {
    constexpr unsigned kNone = 31;
    std::vector<OutlookTable::Entry> entries;
    // The arrays are read in pairs, and the surplus of a longer one is ignored.
    for (std::size_t i = 0; i < fingerprints.size() && i < outlooks.size(); ++i) {
        const unsigned packed = outlooks[i];
        // Best takes bits 4 to 8, worst bits 9 to 13, and bit 14 tells whether a way dies. So 6385
        // = 1 + (15 << 4) + (12 << 9) gives best 15, worst 12 and no death.
        const unsigned best = (packed >> 4) & 31;
        Outlook outlook;
        if (best != kNone) {
            outlook.best = static_cast<int>(best);
            outlook.worst = static_cast<int>((packed >> 9) & 31);
        }
        outlook.can_die = ((packed >> 14) & 1) != 0;
        // The 32 stored bits become the high half of the 64-bit fingerprint, and the low half is
        // zero.
        entries.push_back({(packed & 15) - 1, std::uint64_t{fingerprints[i]} << 32, outlook});
    }
    return OutlookTable(std::move(entries)).cut_to_high_bits();
}
