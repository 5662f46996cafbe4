#!/usr/bin/env bash
# Measures drovane-cli on batches at scale, side by side with ApacheBench in
# the same run, and prints the ratios against their goals:
#   1. 100,000 short links with -j 32 against the simulator on loopback vs
#      ab -n 100000 -c 32 on the same page (a new connection per request,
#      as drovane-cli makes): links a second over requests a second, the
#      median of three rounds in turn;
#   2. peak memory of that run against a run of 1,000 links of the same kind;
#   3. --resume of a 100,000-line JSON output: the time to check and skip
#      the kept lines, for a file that is all done (nothing left to fetch)
#      and for one that is half done (minus a fresh run of the other half).
# Starts its own simulator. Exits 1 when a goal is missed.
# Usage: scripts/bench-batch.sh [links]
set -euo pipefail
cd "$(dirname "$0")/.."
links="${1:-100000}"
jobs=32
codes=(aB3dE5fG Zx9Yw8Vu Qm2Np4Rs)
missed=0

cmake --preset default >/dev/null
cmake --build --preset default --target drovane-cli drovane-simulator >/dev/null
cli=build/cli/drovane-cli
command -v ab >/dev/null || { echo "bench-batch.sh: ab is missing (apt-get install apache2-utils)" >&2; exit 1; }

work="$(mktemp -d)"
simulator=""
# shellcheck disable=SC2317  # called by the trap
cleanup() {
  [ -z "$simulator" ] || kill "$simulator" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

build/testsupport/simulator/drovane-simulator --port 0 >"$work/url" &
simulator=$!
for _ in $(seq 100); do [ -s "$work/url" ] && break; sleep 0.1; done
base="$(head -n 1 "$work/url")"
[ -n "$base" ] || { echo "bench-batch.sh: the simulator did not start" >&2; exit 1; }

# Seconds and peak RSS (KiB) of a command whose output goes to $work/out.
timed() {
  local start end
  start=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/out" 2>"$work/err" || [ $? -eq 1 ] || {
    echo "bench-batch.sh: failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  end=$EPOCHREALTIME
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }') $(tail -n 1 "$work/rss")"
}

verdict() {  # label value op limit
  if awk -v v="$2" -v l="$4" -v op="$3" 'BEGIN { exit !((op == "<=") ? v <= l : v >= l) }'; then
    printf '%-52s %10.2f  (goal %s %s)\n' "$1" "$2" "$3" "$4"
  else
    printf '%-52s %10.2f  (goal %s %s)  MISSED\n' "$1" "$2" "$3" "$4"
    missed=1
  fi
}

for i in $(seq 0 $((links - 1))); do echo "$base/s/${codes[i % 3]}"; done >"$work/links"
head -n 1000 "$work/links" >"$work/links1k"

# The two share the machine's cores with the simulator, and a shared
# machine's speed drifts from one second to the next, so they take turns,
# and the median of the rounds' ratios is the figure.
rounds=3
echo "== 1. $links short links on loopback: drovane-cli -j $jobs vs ab -c $jobs, $rounds rounds in turn"
ratios=()
for round in $(seq "$rounds"); do
  ab_rate="$(ab -q -n "$links" -c "$jobs" "$base/s/${codes[0]}" | awk '/^Requests per second/ { print $4 }')"
  read -r cli_time cli_rss <<<"$(timed "$cli" -j "$jobs" s2l <"$work/links")"
  [ "$(grep -c . "$work/out")" -eq "$links" ] || { echo "bench-batch.sh: not every link converted" >&2; exit 1; }
  cli_rate="$(awk -v n="$links" -v t="$cli_time" 'BEGIN { printf "%.1f", n / t }')"
  ratios+=("$(awk -v a="$cli_rate" -v b="$ab_rate" 'BEGIN { printf "%.3f", a / b }')")
  printf 'round %d: ab %s requests/s; drovane-cli %s links/s (%.2f s); ratio %s\n' \
    "$round" "$ab_rate" "$cli_rate" "$cli_time" "${ratios[-1]}"
done
verdict "rate drovane-cli / ab (median)" "$(printf '%s\n' "${ratios[@]}" | sort -n | sed -n "$(((rounds + 1) / 2))p")" ">=" 0.9

echo
echo "== 2. peak memory: $links links vs 1,000 links"
read -r _ small_rss <<<"$(timed "$cli" -j "$jobs" s2l <"$work/links1k")"
printf 'drovane-cli peak RSS: %d KiB for %d links, %d KiB for 1,000\n' "$cli_rss" "$links" "$small_rss"
verdict "peak RSS growth (KiB)" "$((cli_rss - small_rss))" "<=" 2048

echo
echo "== 3. --resume of a $links-line JSON output"
"$cli" --json -j "$jobs" -o "$work/whole.jsonl" s2l <"$work/links" 2>/dev/null || true
cp "$work/whole.jsonl" "$work/done.jsonl"
read -r done_time _ <<<"$(timed "$cli" --json -o "$work/done.jsonl" --resume s2l <"$work/links")"
cmp -s "$work/done.jsonl" "$work/whole.jsonl" || { echo "bench-batch.sh: resume changed a finished file" >&2; exit 1; }
half=$((links / 2))
head -n "$half" "$work/whole.jsonl" >"$work/half.jsonl"
tail -n +$((half + 1)) "$work/links" >"$work/rest"
read -r half_time _ <<<"$(timed "$cli" --json -j "$jobs" -o "$work/half.jsonl" --resume s2l <"$work/links")"
read -r rest_time _ <<<"$(timed "$cli" --json -j "$jobs" s2l <"$work/rest")"
printf 'all done: %.3f s; half done: %.3f s, its other half afresh: %.3f s\n' "$done_time" "$half_time" "$rest_time"
verdict "skipping $links done lines (s)" "$done_time" "<=" 1
verdict "skipping $half of $links lines (s, difference)" \
  "$(awk -v a="$half_time" -v b="$rest_time" 'BEGIN { d = a - b; print (d < 0) ? 0 : d }')" "<=" 1

echo
if [ "$missed" -eq 0 ]; then echo "bench-batch.sh: every goal met"; else echo "bench-batch.sh: some goal missed" >&2; fi
exit "$missed"
