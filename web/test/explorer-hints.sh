#!/usr/bin/env bash
# The explorer's hints at every menu of the golden games in rooms FIRST to
# LAST (5 to 12 unless given), which the page's tests check its hints
# against: for each game and each count of its answers given (one answer a
# line), "== GAME COUNT" and then what `morvek-explore --from` prints there.
# golden-hints.txt holds rooms 5 to 12 and CI makes it again on every run;
# golden-hints-early.txt holds rooms 1 to 4, where the explorer takes about a
# minute a menu (some sixteen minutes in all), so it is made by hand, when the
# game or the explorer changes what it prints.
# The game itself says which room a menu is in (a status line starts and ends
# each room), before the explorer is asked.
# Usage: explorer-hints.sh MORVEK-EXPLORE MORVEKS-DUNGEON GOLDEN-DIR [FIRST LAST] > FILE
set -euo pipefail
explorer=$1
game_program=$2
golden=$3
first=${4:-5}
last=${5:-12}
answers=$(mktemp)
trap 'rm -f "$answers"' EXIT
for game_file in "$golden"/*.answers; do
  game=$(basename "$game_file" .answers)
  read -r -d '' -a words < "$game_file" || true  # every answer, whatever the lines
  for ((count = 0; count <= ${#words[@]}; ++count)); do
    printf '%s\n' "${words[@]:0:count}" | sed '/^$/d' > "$answers"
    status_lines=$("$game_program" < "$answers" 2>&1 | grep -c '^D: ' || true)
    room=$(((status_lines + 1) / 2))
    if ((room >= first && room <= last)); then
      printf '== %s %d\n' "$game" "$count"
      "$explorer" --from "$answers"
    fi
  done
done
