#!/usr/bin/env bash
# Saves a picture of drovane.exe's batch window under Wine once it has
# converted a forum post of links mixed with text against the simulator
# (two of them to a port where nothing answers, the mouse on one of those
# for its tip), on a virtual X server: docs/batch-window-wine.png or the
# file given. Needs the Windows build (build-windows) with its Wine prefix,
# as scripts/test-windows.sh leaves them, and the default build's simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-docs/batch-window-wine.png}")"
work="$(mktemp -d)"
script="$(basename "$0")"
# shellcheck source=lib.sh
source scripts/lib.sh
wine_run=build-windows/wine-run.sh
[ -x build-windows/ui/win32/drovane.exe ] && [ -x "$simulator_program" ] ||
  fail "run scripts/test-windows.sh first: it builds the Windows programs and the simulator"

start_simulator --every-share
{
  printf '旧链接已失效：http://127.0.0.1:9/s/Gone1 和 http://127.0.0.1:9/s/Gone2\r\n'
  forum_post "$base" 24 | sed 's/$/\r/'
} >"$work/post.txt"

# Wine's desktop belongs to the display that was there when it started.
start_virtual_display 1024x768
WINEPREFIX="$PWD/build-windows/wineprefix" timeout 60 wineserver -k 2>/dev/null || true

# Fast settings for a picture, where the program keeps them, removed after.
key='HKCU\Software\drovane\drovane\batch'
for setting in jobs=8 perHost=8 rate=100 retries=0; do
  DROVANE_WINE_TIME_LIMIT=60 "$wine_run" reg add "$key" /v "${setting%=*}" /d "${setting#*=}" /f >/dev/null
done
cleanups+=("DROVANE_WINE_TIME_LIMIT=60 $wine_run reg delete '$key' /f >/dev/null 2>&1")

DROVANE_WINE_TIME_LIMIT=120 "$wine_run" build-windows/ui/win32/drovane.exe --batch "Z:${work//\//\\}\\post.txt" &
cleanups+=("kill $! 2>/dev/null")
# The window by its caption (xdotool's own search does not match Wine's
# Chinese titles).
wid=""
for _ in $(seq 120); do
  for candidate in $(xdotool search --onlyvisible --class drovane.exe 2>/dev/null); do
    [ "$(xdotool getwindowname "$candidate" 2>/dev/null)" = "批量转换" ] && wid=$candidate
  done
  [ -n "$wid" ] && break
  sleep 0.5
done
[ -n "$wid" ] || fail "the batch window did not show"
xdotool windowfocus --sync "$wid"
xdotool key Return
# Every link answers at once or is refused at once; a few seconds cover them.
sleep 5
# The mouse on the first row, a failed one, for the tip with its reason.
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + 80)) $((Y + 252))
sleep 2
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "saved $out"
