#!/usr/bin/env bash
# Sets everything up and runs every test: the optimised build, then the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, a bounded fuzz
# run, the Windows programs cross-built and tested under Wine, and the
# packages built and tested (scripts/test-packages.sh), also in a clean
# Debian root (scripts/test-clean-root.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

# Everything every step needs, once: the scripts run below skip their own
# installs (and apt-install.sh its refresh of the package lists) when
# DROVANE_DEPENDENCIES_INSTALLED is set.
bash scripts/install-deps.sh
bash scripts/install-windows-deps.sh
export DROVANE_DEPENDENCIES_INSTALLED=1

for preset in default asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

echo "== fuzzing"
bash scripts/fuzz.sh 60

echo "== windows"
bash scripts/test-windows.sh

echo "== packages"
bash scripts/package.sh
bash scripts/test-packages.sh
bash scripts/test-clean-root.sh
