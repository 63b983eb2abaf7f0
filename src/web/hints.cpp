#include "web/hints.hpp"

#include <sstream>

PageHints::PageHints(const OutlookTable& table)
    : dungeon_(fixed_dungeon()), lookahead_(dungeon_, &table) {}

std::vector<Outlook> PageHints::at_menu(std::string_view answers) {
    std::istringstream input{std::string(answers)};
    const AnswersPlayed played = play_answers(dungeon_, input);
    std::vector<Outlook> options;
    if (played.ended != RunEnd::Stopped) {
        return options;
    }
    const TakenUp& at = played.taken_up;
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
