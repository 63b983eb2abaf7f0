#!/usr/bin/env bash
# Makes again the data the explorer makes for the page, into OUT-DIR (this
# folder unless given): CI makes it into a scratch folder and fails on any
# difference with what is here. The whole dungeon is explored once.
# - dungeon.json: what the explorer found of the fixed dungeon (its endings by
#   health, its ways to die, the best and worst health, and the answers of the
#   shortest script to the best ending), as `morvek-explore --summary` writes
#   it: the page's chart of endings and its Best line;
# - golden-hints.txt: at every menu of the golden games, the hints counted by
#   `morvek-explore --from FILE --count`, which the page's proven hints are
#   checked against: for each game and each count of its answers given (one
#   answer a line), "== GAME COUNT" and then the explorer's lines;
# - golden-dealt-hints.txt: likewise for the golden games of dealt dungeons
#   (TESTS-DIR/golden-dealt), the hints `morvek-explore --from FILE --deal
#   SEED` proves, which the page's hints on those dungeons are checked against.
# The explorer's report of the whole dungeon goes to REPORT, and its best
# script beside it (REPORT.answers), when REPORT is given.
# Usage: web/data/make.sh MORVEK-EXPLORE TESTS-DIR [OUT-DIR [REPORT]]
set -euo pipefail
explorer=$1
tests=$2
out=${3:-$(dirname "$0")}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
report=${4:-$scratch/explore.log}

"$explorer" --script "$report.answers" --summary "$out/dungeon.json" > "$report"

# For the golden game GAME-FILE and each count of its answers, "== GAME COUNT"
# and then what the explorer prints given the first COUNT answers (and the
# explorer's other arguments, ARGS).
hints_of() {
  local game_file=$1 game count words
  shift
  game=$(basename "$game_file" .answers)
  read -r -d '' -a words < "$game_file" || true  # every answer, whatever the lines
  for ((count = 0; count <= ${#words[@]}; ++count)); do
    printf '%s\n' "${words[@]:0:count}" | sed '/^$/d' > "$scratch/answers"
    printf '== %s %d\n' "$game" "$count"
    "$explorer" --from "$scratch/answers" "$@"
  done
}

for game_file in "$tests/golden"/*.answers; do
  hints_of "$game_file" --count
done > "$out/golden-hints.txt"

# A dealt game's name says its seed: deal_SEED_WHAT.
for game_file in "$tests/golden-dealt"/*.answers; do
  seed=$(basename "$game_file" .answers)
  seed=${seed#deal_}
  hints_of "$game_file" --deal "${seed%%_*}"
done > "$out/golden-dealt-hints.txt"
