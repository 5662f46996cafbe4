#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one, starting from its
# seed corpus in fuzz/corpus, for an equal share of a bounded total time.
# Prints executions per second per target and the whole run's time; fails on
# any crash, sanitizer report, leak, time-out or memory blow-up.
# Usage: scripts/fuzz.sh [total seconds, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
total_seconds="${1:-60}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzzers >/dev/null

fuzzers=(build-fuzz/fuzz/*_fuzzer)
seconds=$((total_seconds / ${#fuzzers[@]}))
[ "$seconds" -ge 1 ] || seconds=1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
started=$SECONDS
for fuzzer in "${fuzzers[@]}"; do
  name="$(basename "$fuzzer" _fuzzer)"
  mkdir -p "$work/$name"
  cp -r "fuzz/corpus/$name/." "$work/$name/"
  status=0
  "$fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/$name-" -print_final_stats=1 "$work/$name" >"$work/$name.log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name.log")"
  printf '%-18s %4ds  %10s runs  %8s exec/s\n' "$name" "$seconds" "${runs:-?}" "${rate:-?}"
  if [ "$status" -ne 0 ] || compgen -G "$work/$name-*" >/dev/null; then
    tail -n 40 "$work/$name.log" >&2
    for artifact in "$work/$name"-*; do
      [ -e "$artifact" ] && cp "$artifact" build-fuzz/ && echo "fuzz.sh: failing input kept as build-fuzz/$(basename "$artifact")" >&2
    done
    echo "fuzz.sh: $name failed" >&2
    exit 1
  fi
done
echo "fuzz.sh: ${#fuzzers[@]} targets, $((SECONDS - started))s of fuzzing, no failure"
