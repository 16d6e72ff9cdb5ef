#!/bin/sh
# Times a whole in-game day of 24 hours of 60 minutes (518,400 passes),
# headless, on a copy of the demo game with that clock file.
# Usage: time_day.sh BUILD_DIR [GAME_DIR]
set -eu
build=$1
game=${2:-game}
day=$(mktemp -d "${TMPDIR:-/tmp}/quillmarsh-day-XXXXXX")
trap 'rm -rf "$day"' EXIT
cp -R "$game"/. "$day"
{
  printf '60\r\n24\r\n'
  for h in 1 2 3 4 5 6; do printf -- '-1\r\n'; done
  for h in 1 2 3 4 5 6 7 8 9 10 11 12 13 14; do printf '1\r\n'; done
  for h in 1 2 3 4; do printf -- '-1\r\n'; done
} > "$day/data/date/date.txt"
start=$(date +%s.%N)
"$build/quillmarsh" --headless --game-dir "$day" --keys bench/opening.keys --frames 518401 --seed 1 >/dev/null
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" 'BEGIN { printf "bench: day_24x60 seconds=%.2f\n", e - s }'
