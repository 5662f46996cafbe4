#!/usr/bin/env bash
# Sets up and runs the tests, by stage. Usage: scripts/test.sh [STAGE...]
#   quick     the default build's fast unit tests (ctest -L quick): the inner loop
#   unit      the default build and all its tests (quick, slow, net, gui)
#   asan      the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz      a bounded run of every fuzz target
#   windows   the Windows programs cross-built, their tests under Wine
#   packages  the Debian package, the Windows zip and installer, built and
#             tested installed, also in a clean Debian root
#   all       every stage but quick, in that order (the default)
# Each stage prints its time at its end; a run of more than one stage ends
# with a table of them. The run ends with how many of its compilations the
# compiler cache served.
set -euo pipefail
cd "$(dirname "$0")/.."

all_stages=(unit asan fuzz windows packages)
stages=("$@")
[ "${#stages[@]}" -gt 0 ] || stages=(all)
selected=()
for stage in "${stages[@]}"; do
  case "$stage" in
    all) selected+=("${all_stages[@]}") ;;
    quick | unit | asan | fuzz | windows | packages) selected+=("$stage") ;;
    *)
      echo "usage: $0 [quick|unit|asan|fuzz|windows|packages|all]..." >&2
      exit 2 ;;
  esac
done

# What the stages need, installed once, before any of them, with the package
# lists refreshed at most once in the run.
groups=()
for stage in "${selected[@]}"; do
  case "$stage" in
    windows) groups+=(--windows) ;;
    packages) groups+=(--windows --packages) ;;
  esac
done
DROVANE_APT_REFRESH_STAMP="$(mktemp)"
export DROVANE_APT_REFRESH_STAMP
trap 'rm -f "$DROVANE_APT_REFRESH_STAMP"' EXIT
bash scripts/install-deps.sh $(printf '%s\n' "${groups[@]}" | sort -u)

jobs="$(nproc)"
# Configures and builds a preset's tree (the targets given, or all).
build() {  # preset [target...]
  local preset="$1"
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs" ${1:+--target "$@"}
}

stage_quick() {
  build default quick_tests
  ctest --preset default -L quick -j "$jobs"
}
stage_unit() {
  build default
  ctest --preset default -j "$jobs"
}
stage_asan() {
  build asan
  ctest --preset asan -j "$jobs"
}
stage_fuzz() { bash scripts/fuzz.sh 60; }
stage_windows() { bash scripts/test-windows.sh; }
stage_packages() {
  bash scripts/package.sh
  bash scripts/test-packages.sh
  bash scripts/test-clean-root.sh
}

# shellcheck source=scripts/compiler-cache.sh
source scripts/compiler-cache.sh
read -r cache_served_before cache_missed_before < <(compiler_cache_counts)

times=()
for stage in "${selected[@]}"; do
  echo "== stage $stage"
  started=$SECONDS
  "stage_$stage"
  times+=("$stage $((SECONDS - started))")
  echo "== stage $stage passed in $((SECONDS - started)) s"
done
if [ "${#times[@]}" -gt 1 ]; then
  echo "== stage times"
  printf '%s\n' "${times[@]}" | awk '{ printf "%-10s %5d s  %d:%02d\n", $1, $2, $2 / 60, $2 % 60; total += $2 }
    END { printf "%-10s %5d s  %d:%02d\n", "total", total, total / 60, total % 60 }'
fi
report_compiler_cache "$cache_served_before" "$cache_missed_before"
