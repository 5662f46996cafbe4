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
# with a table of them and the run's own time (asan and fuzz run beside the
# other stages, see below). The run ends with how many of its compilations
# the compiler cache served.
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
# The stages run beside the others (below): their process group and output.
beside_pid=""
beside_log="$(mktemp)"
# shellcheck disable=SC2317  # called by the trap
end_run() {
  [ -z "$beside_pid" ] || kill -- "-$beside_pid" 2>/dev/null || true
  rm -f "$DROVANE_APT_REFRESH_STAMP" "$beside_log"
}
trap end_run EXIT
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
run_stage() {
  echo "== stage $1"
  local started=$SECONDS
  "stage_$1"
  times+=("$1 $((SECONDS - started))")
  echo "== stage $1 passed in $((SECONDS - started)) s"
}

# The sanitized tests and the fuzzers build and run in trees of their own
# (build-asan/, build-fuzz/) and keep the processor busy, while the windows
# and packages stages mostly wait on Wine, X, dpkg and the network. So in a
# run with both kinds, asan and fuzz run beside the others, as a run of this
# script of their own in a process group of its own, from the end of the
# unit stage on (the windows stage then reconfigures build/, which the unit
# stage uses). Their output comes in one piece when they end.
beside=()
alone=()
for stage in "${selected[@]}"; do
  case "$stage" in
    asan | fuzz) beside+=("$stage") ;;
    *) alone+=("$stage") ;;
  esac
done
if [ -n "${DROVANE_TEST_BESIDE:-}" ] || [ "${#beside[@]}" -eq 0 ] || [ "${#alone[@]}" -eq 0 ]; then
  alone=("${selected[@]}")
  beside=()
fi
start_beside() {
  [ "${#beside[@]}" -gt 0 ] && [ -z "$beside_pid" ] || return 0
  echo "== stages ${beside[*]} start beside the others; their output follows when they end"
  DROVANE_TEST_BESIDE=1 setsid bash scripts/test.sh "${beside[@]}" </dev/null >"$beside_log" 2>&1 &
  beside_pid=$!
}
finish_beside() {
  [ -n "$beside_pid" ] || return 0
  local status=0 stage seconds
  wait "$beside_pid" || status=$?
  beside_pid=""
  cat "$beside_log"
  while read -r stage seconds; do times+=("$stage $seconds"); done < <(
    sed -n 's/^== stage \([a-z]*\) passed in \([0-9]*\) s$/\1 \2/p' "$beside_log")
  [ "$status" -eq 0 ] || { echo "$0: stages ${beside[*]} failed" >&2; exit 1; }
}

run_started=$SECONDS
for stage in "${alone[@]}"; do
  [ "$stage" = unit ] || start_beside
  run_stage "$stage"
done
start_beside
finish_beside
if [ "${#times[@]}" -gt 1 ] && [ -z "${DROVANE_TEST_BESIDE:-}" ]; then
  echo "== stage times"
  printf '%s\n' "${times[@]}" | awk '{ printf "%-10s %5d s  %d:%02d\n", $1, $2, $2 / 60, $2 % 60 }'
  wall=$((SECONDS - run_started))
  printf '%-10s %5d s  %d:%02d%s\n' total "$wall" $((wall / 60)) $((wall % 60)) \
    "${beside[*]:+  (${beside[*]} beside the others)}"
fi
[ -n "${DROVANE_TEST_BESIDE:-}" ] || report_compiler_cache "$cache_served_before" "$cache_missed_before"
