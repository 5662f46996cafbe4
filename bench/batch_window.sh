#!/usr/bin/env bash
# The batch window at scale: 10,000 distinct short links (or the number
# given) against the simulator with 32 fetches at once and no bound per
# host, in the window (bench_batch_window: the window shown on a virtual X
# server, the file opened, Start pressed) and in drovane-cli -j 32 on the
# same file, three rounds in turn. Prints each round and the goals:
#   - the window's run takes at most 1.3 times drovane-cli's (median ratio);
#   - the window's event loop never waits longer than 50 ms;
#   - the window's peak memory is at most 25 MiB over its idle size.
# Usage: bench/batch_window.sh [links]
set -euo pipefail
cd "$(dirname "$0")/.."
links="${1:-10000}"
jobs=32
rounds=3

cmake --preset default >/dev/null
cmake --build --preset default --target drovane-cli drovane-simulator bench_batch_window >/dev/null

work="$(mktemp -d)"
# shellcheck source=scripts/lib.sh
source scripts/lib.sh

start_simulator --every-share
# The window's fetch threads run below normal priority (env/background_env.h)
# so that its own thread gets the processor first; a server on the same two
# cores at normal priority would then take it from them too, which a real
# server, elsewhere, never does. The simulator runs below normal priority as
# well, for drovane-cli's rounds and the window's alike.
for task in "/proc/${simulators[-1]}/task/"*; do renice -n 10 -p "${task##*/}" >/dev/null; done
for i in $(seq 1 "$links"); do echo "$base/s/Bench$i"; done >"$work/links"

start_virtual_display 1280x900
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work}"

echo "== $links links, $jobs at once: the batch window vs drovane-cli -j $jobs, $rounds rounds in turn"
ratios=()
waits=()
growths=()
for round in $(seq "$rounds"); do
  read -r cli_time _ <<<"$(timed build/cli/drovane-cli -j "$jobs" s2l <"$work/links")"
  [ "$(grep -c . "$work/out")" -eq "$links" ] || fail "drovane-cli did not convert every link"
  line="$(build/bench/bench_batch_window "$work/links" "$jobs")"
  [ "$(sed -n 's/^converted=\([0-9]*\).*/\1/p' <<<"$line")" = "$links" ] || fail "the window did not convert every link: $line"
  window_time="$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<<"$line")"
  waits+=("$(sed -n 's/.*longest_wait_ms=\([0-9]*\).*/\1/p' <<<"$line")")
  idle="$(sed -n 's/.*idle_kib=\([0-9]*\).*/\1/p' <<<"$line")"
  peak="$(sed -n 's/.*peak_kib=\([0-9]*\).*/\1/p' <<<"$line")"
  growths+=("$(awk -v p="$peak" -v i="$idle" 'BEGIN { printf "%.1f", (p - i) / 1024 }')")
  ratios+=("$(ratio "$window_time" "$cli_time")")
  printf 'round %d: drovane-cli %.2f s; window %.2f s (ratio %s), longest wait %s ms, memory +%s MiB\n' \
    "$round" "$cli_time" "$window_time" "${ratios[-1]}" "${waits[-1]}" "${growths[-1]}"
done
report "time, window / drovane-cli (median)" "$(median_of "${ratios[@]}")" "<=" 1.3
report "longest event-loop wait, ms (worst round)" "$(printf '%s\n' "${waits[@]}" | sort -g | tail -n 1)" "<=" 50
report "memory over idle, MiB (worst round)" "$(printf '%s\n' "${growths[@]}" | sort -g | tail -n 1)" "<=" 25
exit "$missed"
