#!/usr/bin/env bash
# Runs the Windows package tests (scripts/test-windows-packages.sh) again and
# again, each on a fresh Wine prefix, to catch a check that fails only now and
# then. Needs what scripts/package.sh leaves (dist/, build-deb's simulator and
# build-windows). Keeps the output of each failed run in
# build-windows/package-loop/RUN.log and ends with "N passed, N failed".
# Usage: scripts/wine-package-loop.sh [runs, default 50]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-50}"
logs=build-windows/package-loop
rm -rf "$logs"
mkdir -p "$logs"
passed=0
failed=0
for run in $(seq "$runs"); do
  started=$SECONDS
  if bash scripts/test-windows-packages.sh >"$logs/$run.log" 2>&1; then
    passed=$((passed + 1))
    rm "$logs/$run.log"
    echo "run $run: passed in $((SECONDS - started)) s"
  else
    failed=$((failed + 1))
    echo "run $run: FAILED in $((SECONDS - started)) s: $(tail -n 1 "$logs/$run.log")"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
