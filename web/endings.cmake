# Turns the explorer's figures of the dungeon's endings (endings.txt: the
# distinct endings after the last room, the endings by final health, the ways
# to die) into endings.js, which the page's chart of endings reads. Stops the
# build if the file is not as the explorer prints it, or does not add up.
# Usage: cmake -DIN=endings.txt -DOUT=endings.js -P endings.cmake
file(STRINGS "${IN}" lines)
set(total "")
set(by_health "")
set(deaths "")
foreach(line IN LISTS lines)
  if(line MATCHES "^distinct endings after room 12: ([0-9]+)$")
    set(total "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^endings by health: (([0-9]+:[0-9]+ ?)+)$")
    set(by_health "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ways to die: ([0-9]+)$")
    set(deaths "${CMAKE_MATCH_1}")
  else()
    message(FATAL_ERROR "${IN}: a line the explorer does not print: ${line}")
  endif()
endforeach()
if(total STREQUAL "" OR by_health STREQUAL "" OR deaths STREQUAL "")
  message(FATAL_ERROR "${IN}: the endings, by health, or the ways to die are missing")
endif()

string(STRIP "${by_health}" by_health)
string(REPLACE " " ";" pairs "${by_health}")
set(sum 0)
set(json "")
foreach(pair IN LISTS pairs)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 health)
  list(GET pair 1 count)
  math(EXPR sum "${sum} + ${count}")
  if(NOT json STREQUAL "")
    string(APPEND json ", ")
  endif()
  string(APPEND json "[${health}, ${count}]")
endforeach()
if(NOT sum EQUAL total)
  message(FATAL_ERROR "${IN}: the endings by health add up to ${sum}, not ${total}")
endif()

file(WRITE "${OUT}" "// The dungeon's endings, as the explorer counts them: made from endings.txt
// when the page is built. byHealth: [final health, endings] in order of health.
'use strict';
const MORVEK_ENDINGS = { total: ${total}, byHealth: [${json}], deaths: ${deaths} };
")
