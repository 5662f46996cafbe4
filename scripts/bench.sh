#!/usr/bin/env bash
# Measures Drovane's speed on this machine, side by side with curl, and prints
# the ratios against their goals:
#   1. drovane-cli converting a short link whose page is 16 MiB (markers at its
#      end) vs curl fetching the same page: median time ratio, and peak memory
#      against the page size;
#   2. a batch of short links converted by drovane-cli -j 16 against pages
#      delayed by 50 ms vs a shell loop of curl fetching them one at a time;
#   3. the page-scan benchmark: findText vs memmem, and each conversion's scan.
# Starts its own share-service simulators on loopback. Exits 1 when a goal is
# missed. Usage: scripts/bench.sh [repetitions for 1] [links for 2]
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions="${1:-11}"
links="${2:-1000}"

page_bytes=$((16 << 20))
delay_ms=50
jobs=16
codes=(aB3dE5fG Zx9Yw8Vu Qm2Np4Rs)  # shares the simulator knows
missed=0

cmake --preset default >/dev/null
cmake --build --preset default --target drovane-cli drovane-simulator page_scan_benchmark >/dev/null
cli=build/cli/drovane-cli

work="$(mktemp -d)"
simulators=()
# shellcheck disable=SC2317  # called by the trap
cleanup() {
  for pid in "${simulators[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a simulator with the given options; its base URL lands in $base.
start_simulator() {
  local urlfile="$work/simulator${#simulators[@]}.url"
  build/testsupport/simulator/drovane-simulator --port 0 "$@" >"$urlfile" &
  simulators+=($!)
  for _ in $(seq 100); do [ -s "$urlfile" ] && break; sleep 0.1; done
  base="$(head -n 1 "$urlfile")"
  [ -n "$base" ] || { echo "bench.sh: the simulator did not start" >&2; exit 1; }
}

# Runs a command with its output in $work/out; prints "seconds peak-RSS-KiB".
# Fails when the command fails.
measure() {
  local start end
  start=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/out" 2>"$work/stderr" || {
    echo "bench.sh: failed: $*" >&2
    cat "$work/stderr" >&2
    exit 1
  }
  end=$EPOCHREALTIME
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }') $(tail -n 1 "$work/rss")"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
largest() { sort -g | tail -n 1; }

# Prints "label: ratio (goal op limit)" and notes a missed goal.
report_ratio() {
  local label="$1" ratio="$2" op="$3" limit="$4"
  if awk -v r="$ratio" -v l="$limit" -v op="$op" 'BEGIN { exit !((op == "<=") ? r <= l : r >= l) }'; then
    printf '%-44s %8.2f  (goal %s %s)\n' "$label" "$ratio" "$op" "$limit"
  else
    printf '%-44s %8.2f  (goal %s %s)  MISSED\n' "$label" "$ratio" "$op" "$limit"
    missed=1
  fi
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a / b }'; }

echo "== 1. a 16 MiB page: drovane-cli s2l vs curl, median of $repetitions runs"
start_simulator --page-bytes "$page_bytes"
link="$base/s/${codes[0]}"
[ -n "$("$cli" s2l "$link")" ] || { echo "bench.sh: the 16 MiB page did not convert" >&2; exit 1; }
: >"$work/cli.times"; : >"$work/curl.times"
for _ in $(seq "$repetitions"); do
  measure "$cli" s2l "$link" >>"$work/cli.times"
  measure curl -s -o /dev/null "$link" >>"$work/curl.times"
done
cli_time="$(cut -d' ' -f1 "$work/cli.times" | median)"
curl_time="$(cut -d' ' -f1 "$work/curl.times" | median)"
cli_rss="$(cut -d' ' -f2 "$work/cli.times" | largest)"
curl_rss="$(cut -d' ' -f2 "$work/curl.times" | largest)"
printf 'drovane-cli %.3f s, peak RSS %d KiB; curl %.3f s, peak RSS %d KiB; page %d KiB\n' \
  "$cli_time" "$cli_rss" "$curl_time" "$curl_rss" $((page_bytes / 1024))
report_ratio "time drovane-cli / curl" "$(ratio "$cli_time" "$curl_time")" "<=" 1.1
report_ratio "peak RSS drovane-cli / page size" "$(ratio "$cli_rss" $((page_bytes / 1024)))" "<=" 2.5

echo
echo "== 2. $links short links, each page delayed ${delay_ms} ms: drovane-cli -j $jobs vs a curl loop"
start_simulator --delay-ms "$delay_ms"
for i in $(seq 0 $((links - 1))); do echo "$base/s/${codes[i % ${#codes[@]}]}"; done >"$work/links"
batch="$(measure "$cli" -j "$jobs" s2l - <"$work/links")"
read -r batch_time batch_rss <<<"$batch"
converted="$(grep -c . "$work/out" || true)"
[ "$converted" -eq "$links" ] || { echo "bench.sh: only $converted of $links links converted" >&2; exit 1; }
# shellcheck disable=SC2016  # the loop's variables belong to the inner shell
loop="$(measure bash -c 'failed=0
  while read -r link; do curl -s -o /dev/null "$link" || { failed=$((failed + 1)); echo "curl: $link: exit $?" >&2; }; done
  [ "$failed" -eq 0 ]' <"$work/links")"
read -r loop_time loop_rss <<<"$loop"
printf 'drovane-cli -j %d %.2f s, peak RSS %d KiB; curl loop %.2f s, peak RSS %d KiB\n' \
  "$jobs" "$batch_time" "$batch_rss" "$loop_time" "$loop_rss"
report_ratio "speed drovane-cli -j $jobs / curl loop" "$(ratio "$loop_time" "$batch_time")" ">=" 10

echo
echo "== 3. page scan over 16 MiB: findText vs memmem"
build/bench/page_scan_benchmark || missed=1

bash scripts/bench-batch.sh || missed=1
echo
if [ "$missed" -eq 0 ]; then echo "bench.sh: every goal met"; else echo "bench.sh: some goal missed" >&2; fi
exit "$missed"
