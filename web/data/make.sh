#!/usr/bin/env bash
# Makes again the data the explorer makes for the page, into OUT-DIR (this
# folder unless given): CI makes it into a scratch folder and fails on any
# difference with what is here.
# - outlooks.bin: the outlook of every game at the start of rooms 1 to 10, as
#   the page carries it (the format is written down in src/lookahead/outlook.hpp);
# - endings.txt: the dungeon's endings by final health and its ways to die,
#   which the page's chart of endings draws;
# - golden-hints.txt: at every menu of the golden games, what
#   `morvek-explore --from` prints, which the page's hints are checked
#   against: for each game and each count of its answers given (one answer a
#   line), "== GAME COUNT" and then the explorer's lines.
# Usage: web/data/make.sh MORVEK-EXPLORE GOLDEN-DIR [OUT-DIR]
set -euo pipefail
explorer=$1
golden=$2
out=${3:-$(dirname "$0")}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$explorer" --script "$scratch/best.answers" --outlooks "$out/outlooks.bin" > "$scratch/explore.log"
grep -E '^(distinct endings after room 12|endings by health|ways to die): ' "$scratch/explore.log" \
  > "$out/endings.txt"

for game_file in "$golden"/*.answers; do
  game=$(basename "$game_file" .answers)
  read -r -d '' -a words < "$game_file" || true  # every answer, whatever the lines
  for ((count = 0; count <= ${#words[@]}; ++count)); do
    printf '%s\n' "${words[@]:0:count}" | sed '/^$/d' > "$scratch/answers"
    printf '== %s %d\n' "$game" "$count"
    "$explorer" --from "$scratch/answers"
  done
done > "$out/golden-hints.txt"
