# Turns the explorer's table of outlooks (outlooks.txt: one game at the start
# of a room a line, "<room> <fingerprint> <best> <worst> <death|safe>") into a
# C++ source that hands the page's module the same table, packed. Stops the
# build on a line the explorer does not write.
# Usage: cmake -DIN=outlooks.txt -DOUT=outlooks_table.cpp -P outlooks.cmake
file(STRINGS "${IN}" lines)
set(fingerprints "")
set(outlooks "")
set(count 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9]+) ([0-9a-f]+) ([0-9]+|none) ([0-9]+|none) (death|safe)$")
    message(FATAL_ERROR "${IN}: a line the explorer does not write: ${line}")
  endif()
  set(room "${CMAKE_MATCH_1}")
  set(best "${CMAKE_MATCH_3}")
  set(worst "${CMAKE_MATCH_4}")
  string(SUBSTRING "${CMAKE_MATCH_2}" 0 8 high)
  string(APPEND fingerprints "0x${high}U,\n")
  if(best STREQUAL "none")
    set(best 31)
    set(worst 31)
  endif()
  set(dies 0)
  if(CMAKE_MATCH_5 STREQUAL "death")
    set(dies 1)
  endif()
  if(room GREATER 15 OR best GREATER 31 OR worst GREATER 31)
    message(FATAL_ERROR "${IN}: does not pack into 16 bits: ${line}")
  endif()
  math(EXPR packed "${room} | (${best} << 4) | (${worst} << 9) | (${dies} << 14)")
  string(APPEND outlooks "${packed},\n")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE "${OUT}" "// Made from the explorer's outlooks.txt by outlooks.cmake: do not edit.
#include \"web/outlooks_table.hpp\"

#include <cstdint>

namespace {

// The high 32 bits of each game's fingerprint.
constexpr std::uint32_t kFingerprints[${count}] = {
${fingerprints}};

// Each game's room (from 1, 4 bits), best and worst health (5 bits each, 31:
// none) and whether it can die, from the lowest bits up.
constexpr std::uint16_t kOutlooks[${count}] = {
${outlooks}};

}  // namespace

OutlookTable page_outlook_table() {
    return unpacked_outlook_table(kFingerprints, kOutlooks);
}
")
