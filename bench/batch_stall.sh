#!/usr/bin/env bash
# What links that stall cost a batch: drovane-cli -j 32 over short links to
# one simulator that answers at once, with some of them sent instead to a
# second simulator that holds each answer for the stall time (5 s, or the
# number of seconds given; below the 30 s a silent server is waited for).
# Prints the times and the goals, each scaled by the stall time:
#   - 400 links, 4 of them stalled (the first, the oldest, among them): at
#     most 1.2 times the stall time;
#   - 10,000 links, 1 % of them stalled (every hundredth), with -j 128: at
#     most 1.2 times (the same links without stalls + one stall time).
# A stalled fetch holds its place among the -j links in flight for the whole
# stall, so stalls beyond -j wait for a place: at -j 32 the 10,000 links
# cannot end before the stall time once for every 32 stalled links, which
# is printed for that run; at -j 128 every stalled link has a place at once.
# Exits 1 when a goal is missed.
# Usage: bench/batch_stall.sh [stall-seconds]
# DROVANE_CLI=PATH measures another build of drovane-cli (such as an older
# one, for a before-and-after comparison).
set -euo pipefail
cd "$(dirname "$0")/.."
stall_seconds="${1:-5}"
jobs=32
wide_jobs=128

cmake --preset default >/dev/null
cmake --build --preset default --target drovane-cli drovane-simulator >/dev/null
cli="${DROVANE_CLI:-build/cli/drovane-cli}"

work="$(mktemp -d)"
# shellcheck source=scripts/lib.sh
source scripts/lib.sh

start_simulator --every-share
fast="$base"
# A simulator answers at most 64 requests at once, so the stalled links are
# shared by two: the 100 of the long run then all stall at the same time.
start_simulator --every-share --delay-ms "$((stall_seconds * 1000))"
slow=("$base")
start_simulator --every-share --delay-ms "$((stall_seconds * 1000))"
slow+=("$base")

# COUNT unique short links, each STRIDE-th (from the first) to a stalling
# simulator, in turn, the others to the fast one; STRIDE 0 stalls none.
links() {  # count stride
  local i host
  for i in $(seq 0 $(($1 - 1))); do
    host="$fast"
    if [ "$2" -gt 0 ] && [ $((i % $2)) -eq 0 ]; then host="${slow[$((i / $2 % 2))]}"; fi
    echo "$host/s/Stall$i"
  done
}

# Runs drovane-cli -j $2 (or $jobs) on the links of file $1, checks that
# every one converted, and prints the time it took.
run_batch() {  # file [jobs]
  local time count
  read -r time _ <<<"$(timed "$cli" -j "${2:-$jobs}" --no-progress s2l <"$1")"
  count="$(wc -l <"$1")"
  [ "$(grep -c . "$work/out")" -eq "$count" ] || { cat "$work/err" >&2; fail "not every link of $1 converted"; }
  echo "$time"
}

links 400 100 >"$work/few"
links 10000 100 >"$work/many"
links 10000 0 >"$work/many_fast"

echo "== drovane-cli -j $jobs, stalled links held ${stall_seconds} s each"
few_time="$(run_batch "$work/few")"
printf '400 links, 4 stalled: %.2f s\n' "$few_time"
report "400 links, 4 stalled / stall time" "$(ratio "$few_time" "$stall_seconds")" "<=" 1.2

fast_time="$(run_batch "$work/many_fast")"
many_time="$(run_batch "$work/many")"
stall_rounds=$(((100 + jobs - 1) / jobs))
printf '10,000 links: %.2f s without stalls, %.2f s with 100 stalled\n' "$fast_time" "$many_time"
printf '%-52s %10.2f  (the floor: a stall for every %d stalled links)\n' \
  "10,000 links, 100 stalled / (no stalls + $stall_rounds stalls)" \
  "$(awk -v t="$many_time" -v f="$fast_time" -v s="$stall_seconds" -v r="$stall_rounds" \
    'BEGIN { printf "%.4f", t / (f + r * s) }')" "$jobs"

# With room for every stalled link at once, which costs a connection each
# and no thread, a run of stalls costs one stall time.
echo "== drovane-cli -j $wide_jobs, the same links"
fast_time="$(run_batch "$work/many_fast" "$wide_jobs")"
many_time="$(run_batch "$work/many" "$wide_jobs")"
printf '10,000 links: %.2f s without stalls, %.2f s with 100 stalled\n' "$fast_time" "$many_time"
report "10,000 links, 100 stalled / (no stalls + stall)" \
  "$(awk -v t="$many_time" -v f="$fast_time" -v s="$stall_seconds" 'BEGIN { printf "%.4f", t / (f + s) }')" "<=" 1.2
exit "$missed"
