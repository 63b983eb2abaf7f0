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

}  // namespace fixed_lines
