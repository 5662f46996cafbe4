# shellcheck shell=bash
# The simulators of a benchmark script, which sources this file after making
# its scratch folder $work: start_simulator starts one, and the exit trap
# stops them all and removes $work.
: "${work:?the sourcing script makes its scratch folder first}"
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
  [ -n "$base" ] || { echo "$(basename "$0"): the simulator did not start" >&2; exit 1; }
}
