#!/usr/bin/env bash
# Makes again the data the explorer makes for the page, into OUT-DIR (this
# folder unless given): CI makes it into a scratch folder and fails on any
# difference with what is here.
# - dungeon.json: what the explorer found of the fixed dungeon (its endings
#   by final health, its ways to die, its Best line), which the page reads
#   through web/data.mjs (the format is written down above summary_json in
#   explore/explorer.hpp);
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

"$explorer" --script "$scratch/best.answers" --summary "$out/dungeon.json" > "$scratch/explore.log"

for game_file in "$golden"/*.answers; do
  game=$(basename "$game_file" .answers)
  read -r -d '' -a words < "$game_file" || true  # every answer, whatever the lines
  for ((count = 0; count <= ${#words[@]}; ++count)); do
    printf '%s\n' "${words[@]:0:count}" | sed '/^$/d' > "$scratch/answers"
    printf '== %s %d\n' "$game" "$count"
    "$explorer" --from "$scratch/answers"
  done
done > "$out/golden-hints.txt"
