# shellcheck shell=bash
# What the project's scripts share. A script sources this file after making
# its scratch folder $work (mktemp -d) and naming itself in $script; the
# exit trap then stops every simulator it started and removes $work.
: "${work:?the sourcing script makes its scratch folder first}"
: "${script:=$(basename "$0")}"

# The share-service simulator a script runs: the default build's, unless the
# script names another build's before it starts one.
: "${simulator_program:=build/simulator/drovane-simulator}"
simulators=()
# The exit trap's work; a script that needs more appends commands to this.
cleanups=()
# shellcheck disable=SC2317  # called by the trap
cleanup() {
  local pid command
  for pid in "${simulators[@]}"; do kill "$pid" 2>/dev/null || true; done
  for command in "${cleanups[@]}"; do eval "$command" || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Configures the default build and builds the targets named, quietly.
build_default() {
  cmake --preset default >/dev/null
  cmake --build --preset default --target "$@" >/dev/null
}

fail() {
  echo "$script: $*" >&2
  exit 1
}

# Starts a simulator on a free loopback port with the given options; its base
# URL lands in $base. Fails the script when it names none within 10 s.
start_simulator() {
  local urlfile="$work/simulator${#simulators[@]}.url"
  "$simulator_program" --port 0 "$@" >"$urlfile" &
  simulators+=($!)
  for _ in $(seq 100); do [ -s "$urlfile" ] && break; sleep 0.1; done
  base="$(head -n 1 "$urlfile")"
  [ -n "$base" ] || fail "the simulator did not start"
}

# The shares the simulator knows, from its own source: sample_codes,
# sample_ids and sample_keys, in the same order.
sample_codes=()
sample_ids=()
sample_keys=()
while read -r code id key; do
  sample_codes+=("$code")
  sample_ids+=("$id")
  sample_keys+=("$key")
done < <(sed -n 's/^ *{"\([A-Za-z0-9]*\)", "\([0-9]*\)", "\([0-9]*\)"}.*/\1 \2 \3/p' \
  simulator/sample_shares.h)
[ "${#sample_codes[@]}" -gt 0 ] || fail "no sample shares in simulator/sample_shares.h"

# The long link the sample share at index $1 converts to.
sample_long_link() { echo "http://pan.teskora.com/share/link?shareid=${sample_ids[$1]}&uk=${sample_keys[$1]}"; }

# The main window's outer size in pixels, from the layout every frontend
# draws: window_width and window_height.
window_width="$(sed -n 's/.*WindowOuterWidth = \([0-9]*\);.*/\1/p' ui/main/window_layout.h)"
window_height="$(sed -n 's/.*WindowOuterHeight = \([0-9]*\);.*/\1/p' ui/main/window_layout.h)"

# The first X display number from 90 on that nothing holds, in $display_number.
find_free_display() {
  for display_number in $(seq 90 120); do
    [ -e "/tmp/.X$display_number-lock" ] || [ -e "/tmp/.X11-unix/X$display_number" ] || return 0
  done
  fail "no free X display between :90 and :120"
}

# Starts a virtual X server on a free display (screen size $1, e.g.
# 1024x768), stopped by the exit trap, waits until it takes connections and
# exports DISPLAY. Without -noreset an X server starts itself anew each time
# its last client goes, and a client that connects meanwhile (as the next
# Wine program does, once Wine's desktop of the one before has ended) sees
# its connection broken: it failed a test run once in a few.
start_virtual_display() {  # size
  find_free_display
  Xvfb ":$display_number" -screen 0 "$1x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  cleanups+=("kill $!")
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display_number" ] && break; sleep 0.1; done
  [ -e "/tmp/.X11-unix/X$display_number" ] || fail "Xvfb did not start on :$display_number"
  export DISPLAY=":$display_number"
}

# Runs the command (the arguments after NAME and EXPECTED): it must succeed
# and print EXPECTED, not counting the carriage returns that Windows
# programs write.
expect_output() {
  local what="$1" wanted="$2" got status=0
  shift 2
  got="$("$@")" || status=$?
  got="$(tr -d '\r' <<<"$got")"
  [ "$status" -eq 0 ] || fail "$what: exited with $status, having printed '$got'"
  [ "$got" = "$wanted" ] || fail "$what: wanted '$wanted', got '$got'"
  echo "ok: $what"
}

# Runs the command until it succeeds, at most tries times a quarter second apart.
retry() {
  local tries="$1"
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.25
  done
  return 1
}

# Runs a command with its output in $work/out and its errors in $work/err;
# prints "wall-seconds cpu-seconds peak-RSS-KiB". Exit code 1 (some link did
# not convert) is a result; any other failure ends the script.
timed() {
  local start end
  start=$EPOCHREALTIME
  /usr/bin/time -f '%U %S %M' -o "$work/usage" "$@" >"$work/out" 2>"$work/err" || [ $? -eq 1 ] || {
    echo "$script: failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  }
  end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" '{ printf "%.6f %.2f %d\n", b - a, $1 + $2, $3 }' <(tail -n 1 "$work/usage")
}

# The median of the numbers given as arguments.
median_of() {
  printf '%s\n' "$@" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a / b }'; }

# Prints "label value (goal op limit)", with MISSED and missed=1 when the
# value does not meet the goal (op is <= or >=).
missed=0
report() {
  local label="$1" value="$2" op="$3" limit="$4"
  if awk -v v="$value" -v l="$limit" -v op="$op" 'BEGIN { exit !((op == "<=") ? v <= l : v >= l) }'; then
    printf '%-52s %10.2f  (goal %s %s)\n' "$label" "$value" "$op" "$limit"
  else
    printf '%-52s %10.2f  (goal %s %s)  MISSED\n' "$label" "$value" "$op" "$limit"
    missed=1
  fi
}

# A forum post of $2 share links to the simulator at $1, mixed with Chinese
# text, full-width punctuation, brackets and quotes as people write them:
# short links and long links in turn, each once.
forum_post() {  # base count
  local i
  echo "【资源合集】整理了一些分享，失效请留言。"
  for i in $(seq 1 "$2"); do
    case $((i % 4)) in
      0) echo "第${i}个：$1/s/Post${i}x 提取码：ab${i}" ;;
      1) echo "链接（$1/share/link?shareid=${i}00&uk=${i}01）已更新" ;;
      2) echo "[备用]($1/s/Post${i}y)，“$1/share/link?shareid=${i}02&amp;uk=${i}03”" ;;
      3) echo "<a href=\"$1/s/Post${i}z\">下载</a> 谢谢！" ;;
    esac
  done
}

# Starts the Qt batch window of program $1 on the links of file $2, with
# settings for a run against a local server (8 at once, no bound per host,
# no rate bound, no retries) kept where the program keeps them, and presses
# Enter in it to start the run: $window is its process, $wid its X window.
start_fast_batch_window() {  # program file
  mkdir -p "$work/config/drovane"
  printf '[batch]\njobs=8\nperHost=8\nrate=0\nretries=0\n' >"$work/config/drovane/drovane.conf"
  XDG_CONFIG_HOME="$work/config" "$1" --batch "$2" &
  window=$!
  cleanups+=("kill $window 2>/dev/null")
  wid="$(timeout 20 xdotool search --sync --name '批量转换' | head -n 1)"
  [ -n "$wid" ] || fail "the batch window of $1 did not open"
  xdotool windowfocus --sync "$wid"
  xdotool key Return
}
