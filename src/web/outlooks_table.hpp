// The explorer's table of outlooks, built into the page's module.
#pragma once

#include <cstdint>
#include <span>

#include "explore/outlook.hpp"

// The table as the build packed it from web/outlooks.txt.
OutlookTable page_outlook_table();

// A table packed a game to two numbers: the high 32 bits of its fingerprint,
// and its room (from 1, 4 bits), best and worst health (5 bits each, 31:
// none) and whether it can die (1 bit), from the lowest bits up. Games are
// looked up by the high bits of their fingerprints.
OutlookTable unpacked_outlook_table(std::span<const std::uint32_t> fingerprints,
                                    std::span<const std::uint16_t> outlooks);
