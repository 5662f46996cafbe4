#!/usr/bin/env bash
# Peak memory of a million distinct links, each met twice, against a
# thousand, for --find-links listing and for a conversion run's memory of
# repeats (in process, with a scripted conversion: a million fetches from
# the simulator take too long for a benchmark), beside the goals. Exits 1
# when a goal is missed.
# Usage: bench/repeat_memory.sh [links]
set -euo pipefail
cd "$(dirname "$0")/.."
links="${1:-1000000}"
cmake --preset default >/dev/null
cmake --build --preset default --target repeat_memory >/dev/null
program=build/bench/repeat_memory
status=0
for mode_goal in find:40 convert:64; do
  mode="${mode_goal%%:*}"
  goal_mib="${mode_goal##*:}"
  many="$("$program" "$mode" "$links")"
  few="$("$program" "$mode" 1000)"
  growth_mib="$(awk -v a="$many" -v b="$few" 'BEGIN { printf "%.1f", (a - b) / 1024 }')"
  verdict=met
  awk -v g="$growth_mib" -v m="$goal_mib" 'BEGIN { exit !(g <= m) }' || { verdict=MISSED; status=1; }
  printf '%-8s peak RSS %d KiB for %d links, %d KiB for 1,000: %s MiB more (goal <= %s MiB) %s\n' \
    "$mode" "$many" "$links" "$few" "$growth_mib" "$goal_mib" "$verdict"
done
exit "$status"
