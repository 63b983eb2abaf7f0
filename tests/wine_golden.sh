#!/usr/bin/env bash
# Every golden game played by the Windows program under Wine, from each answer
# script as it is and as a Windows editor saves it (a UTF-8 byte-order mark,
# "\r\n" line ends, no line end after the last line): standard error must be
# the transcript byte for byte, standard output empty, the exit status 0.
# Usage: wine_golden.sh PROGRAM.exe GOLDEN_DIR EMULATOR [ARGUMENTS...]
set -euo pipefail
exe=$1
golden=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=0
games=0
for answers in "$golden"/*.answers; do
  game=$(basename "$answers" .answers)
  cp "$answers" "$scratch/$game.as-written"
  { printf '\xef\xbb\xbf'; sed -z 's/\n/\r\n/g; s/\r\n$//' "$answers"; } > "$scratch/$game.saved-on-windows"
  for script in "$scratch/$game.as-written" "$scratch/$game.saved-on-windows"; do
    games=$((games + 1))
    status=0
    "$@" "$exe" < "$script" > "$scratch/out" 2> "$scratch/err" || status=$?
    if [ "$status" -eq 0 ] && [ ! -s "$scratch/out" ] && cmp -s "$scratch/err" "$golden/$game.transcript"; then
      echo "ok   $(basename "$script")"
      continue
    fi
    failed=$((failed + 1))
    echo "FAIL $(basename "$script"): exit status $status, $(wc -c < "$scratch/out") bytes on standard output"
    cmp "$scratch/err" "$golden/$game.transcript" || true
    diff <(od -c "$scratch/err") <(od -c "$golden/$game.transcript") | head -n 8 || true
  done
done
if [ "$games" -eq 0 ]; then
  echo "no golden games in $golden"
  exit 1
fi
echo "$((games - failed)) of $games games byte for byte"
[ "$failed" -eq 0 ]
