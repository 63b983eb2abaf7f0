// The game's fixed lines that tools and tests name, in one place.
#pragma once

#include <string_view>

namespace fixed_lines {

inline constexpr std::string_view kBannerRule = "------------------------------";
inline constexpr std::string_view kBannerTitle = "| WELCOME TO MORVEKS DUNGEON |";
inline constexpr std::string_view kYouDie = "You die!";
inline constexpr std::string_view kGoodbye = "No more input. Goodbye!";
inline constexpr std::string_view kNotANumber = "Please enter a number.";
inline constexpr std::string_view kLostCard = "*** We Lost a Card Somewhere! ***";

// True when `transcript` ends with `line`, its line end included.
inline bool ends_with_line(std::string_view transcript, std::string_view line) {
    return transcript.ends_with('\n') &&
           transcript.substr(0, transcript.size() - 1).ends_with(line);
}

}  // namespace fixed_lines
