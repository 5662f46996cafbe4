#!/usr/bin/env bash
# Measures Drovane's speed on this machine, side by side with curl, and prints
# each figure with its ratio and goal. Every benchmark is one function below,
# run from the list at the end; a benchmark of its own script is one more
# line there. Starts its own share-service simulators on loopback. Exits 1
# when a goal is missed.
#   1. a 16 MiB page, markers at its end: drovane-cli s2l vs curl fetching it
#      (median time; peak memory against curl's);
#   2. a 16 MiB page, markers in its first 64 KiB, sent at 20 MB/s:
#      drovane-cli vs drovane-cli on a page of only those 64 KiB (the floor)
#      and vs curl fetching the whole page; peak memory against curl's;
#   3. a batch of short links converted by drovane-cli -j 16 against pages
#      delayed by 50 ms vs a shell loop of curl fetching them one at a time;
#   4. the page-scan benchmark: findText vs memmem, and each conversion's scan;
#   5. bench/single_page.sh: the 16 MiB page of 1 from a small Python server
#      that is not the simulator, drovane-cli vs curl taking turns.
# Usage: scripts/bench.sh [repetitions for 1 and 2] [links for 3]
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions="${1:-11}"
links="${2:-1000}"

page_bytes=$((16 << 20))
first_bytes=$((64 << 10))
network_rate=20000000  # bytes per second
delay_ms=50
jobs=16

cmake --preset default >/dev/null
cmake --build --preset default --target drovane-cli drovane-simulator page_scan_benchmark >/dev/null
cli=build/cli/drovane-cli

work="$(mktemp -d)"
# shellcheck source=scripts/lib.sh
source scripts/lib.sh

# Measures a command $repetitions times into $work/NAME.times, a line
# "wall-seconds cpu-seconds peak-RSS-KiB" each.
measure_repeatedly() {
  local name="$1"
  shift
  : >"$work/$name.times"
  for _ in $(seq "$repetitions"); do timed "$@" >>"$work/$name.times"; done
}

# shellcheck disable=SC2046  # one number a word
median_time() { median_of $(cut -d' ' -f1 "$work/$1.times"); }
largest_rss() { cut -d' ' -f3 "$work/$1.times" | sort -g | tail -n 1; }
mebibytes_more() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", (a - b) / 1024 }'; }

# Checks that drovane-cli converts the link at all before timing it.
check_converts() {
  [ -n "$("$cli" s2l "$1")" ] || fail "$1 did not convert"
}

print_times() {
  for name in "$@"; do
    printf '  %-22s median %.3f s, peak RSS %d KiB\n' "$name" "$(median_time "$name")" "$(largest_rss "$name")"
  done
}

bench_markers_at_end() {
  echo "== 1. a 16 MiB page, markers at its end: drovane-cli s2l vs curl, median of $repetitions runs"
  start_simulator --page-bytes "$page_bytes"
  local link="$base/s/${sample_codes[0]}"
  check_converts "$link"
  measure_repeatedly cli_end "$cli" s2l "$link"
  measure_repeatedly curl_end curl -s -o /dev/null "$link"
  print_times cli_end curl_end
  report "time drovane-cli / curl" "$(ratio "$(median_time cli_end)" "$(median_time curl_end)")" "<=" 1.0
  report "peak RSS drovane-cli - curl (MiB)" "$(mebibytes_more "$(largest_rss cli_end)" "$(largest_rss curl_end)")" "<=" 4
}

bench_markers_first() {
  echo "== 2. a 16 MiB page, markers in its first 64 KiB, sent at $((network_rate / 1000000)) MB/s, median of $repetitions runs"
  start_simulator --page-bytes "$page_bytes" --markers-first --bytes-per-second "$network_rate"
  local link="$base/s/${sample_codes[0]}"
  start_simulator --page-bytes "$first_bytes" --markers-first --bytes-per-second "$network_rate"
  local floor_link="$base/s/${sample_codes[0]}"
  check_converts "$link"
  measure_repeatedly cli_first "$cli" s2l "$link"
  measure_repeatedly cli_floor "$cli" s2l "$floor_link"
  measure_repeatedly curl_first curl -s -o /dev/null "$link"
  print_times cli_first cli_floor curl_first
  report "time drovane-cli / drovane-cli on 64 KiB" "$(ratio "$(median_time cli_first)" "$(median_time cli_floor)")" "<=" 1.2
  report "speed drovane-cli / curl on the whole page" "$(ratio "$(median_time curl_first)" "$(median_time cli_first)")" ">=" 10
  report "peak RSS drovane-cli - curl (MiB)" "$(mebibytes_more "$(largest_rss cli_first)" "$(largest_rss curl_first)")" "<=" 4
}

bench_batch() {
  echo "== 3. $links short links, each page delayed ${delay_ms} ms: drovane-cli -j $jobs vs a curl loop"
  start_simulator --delay-ms "$delay_ms"
  # Each link unique (a query), so that none is a repeat drovane-cli fetches once.
  for i in $(seq 0 $((links - 1))); do echo "$base/s/${sample_codes[i % ${#sample_codes[@]}]}?n=$i"; done >"$work/links"
  local batch loop batch_time batch_rss loop_time loop_rss converted
  batch="$(timed "$cli" -j "$jobs" s2l - <"$work/links")"
  read -r batch_time _ batch_rss <<<"$batch"
  converted="$(grep -c . "$work/out" || true)"
  [ "$converted" -eq "$links" ] || fail "only $converted of $links links converted"
  # shellcheck disable=SC2016  # the loop's variables belong to the inner shell
  loop="$(timed bash -c 'failed=0
    while read -r link; do curl -s -o /dev/null "$link" || { failed=$((failed + 1)); echo "curl: $link: exit $?" >&2; }; done
    [ "$failed" -eq 0 ]' <"$work/links")"
  read -r loop_time _ loop_rss <<<"$loop"
  printf '  drovane-cli -j %d %.2f s, peak RSS %d KiB; curl loop %.2f s, peak RSS %d KiB\n' \
    "$jobs" "$batch_time" "$batch_rss" "$loop_time" "$loop_rss"
  report "speed drovane-cli -j $jobs / curl loop" "$(ratio "$loop_time" "$batch_time")" ">=" 10
}

bench_page_scan() {
  echo "== 4. page scan over 16 MiB: findText vs memmem"
  build/bench/page_scan_benchmark || missed=1
}

bench_markers_at_end; echo
bench_markers_first; echo
bench_batch; echo
bench_page_scan; echo

bash bench/single_page.sh || missed=1
echo
bash scripts/bench-batch.sh || missed=1
echo
if [ "$missed" -eq 0 ]; then echo "bench.sh: every goal met"; else echo "bench.sh: some goal missed" >&2; fi
exit "$missed"
