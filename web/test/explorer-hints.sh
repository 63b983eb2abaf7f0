#!/usr/bin/env bash
# The explorer's hints at every menu of the golden games from room 5 on (the
# rooms before take the explorer up to minutes a menu), which the browser
# test checks the page's hints against: for each game and each count of its
# answers given (one answer a line), "== GAME COUNT" and then what
# `morvek-explore --from` prints there.
# The game itself says which room a menu is in (a status line starts and ends
# each room), before the explorer is asked.
# Usage: explorer-hints.sh MORVEK-EXPLORE MORVEKS-DUNGEON GOLDEN-DIR > golden-hints.txt
set -euo pipefail
explorer=$1
game_program=$2
golden=$3
answers=$(mktemp)
trap 'rm -f "$answers"' EXIT
for game_file in "$golden"/*.answers; do
  game=$(basename "$game_file" .answers)
  read -r -d '' -a words < "$game_file" || true  # every answer, whatever the lines
  for ((count = 0; count <= ${#words[@]}; ++count)); do
    printf '%s\n' "${words[@]:0:count}" | sed '/^$/d' > "$answers"
    status_lines=$("$game_program" < "$answers" 2>&1 | grep -c '^D: ' || true)
    if (((status_lines + 1) / 2 >= 5)); then
      printf '== %s %d\n' "$game" "$count"
      "$explorer" --from "$answers"
    fi
  done
done
