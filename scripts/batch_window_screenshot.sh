#!/usr/bin/env bash
# Saves a picture of the batch window once it has converted a forum post of
# links mixed with text against the simulator (two of them to a port where
# nothing answers), drawn on a virtual X server with the installed Chinese
# font: docs/batch-window.png or the file given.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-docs/batch-window.png}")"
work="$(mktemp -d)"
script="$(basename "$0")"
# shellcheck source=lib.sh
source scripts/lib.sh

cmake --preset default >/dev/null
cmake --build --preset default --target drovane drovane-simulator
start_simulator --every-share
{
  echo "旧链接已失效：http://127.0.0.1:9/s/Gone1 和 http://127.0.0.1:9/s/Gone2"
  forum_post "$base" 32
} >"$work/post.txt"
# Fast settings for a picture, kept where the program keeps them.
mkdir -p "$work/config/drovane"
printf '[batch]\njobs=8\nperHost=8\nrate=0\nretries=0\n' >"$work/config/drovane/drovane.conf"

start_virtual_display 1280x900
export XDG_CONFIG_HOME="$work/config"
build/ui/qt/drovane --batch "$work/post.txt" &
cleanups+=("kill $! 2>/dev/null")
wid="$(timeout 20 xdotool search --sync --name '批量转换' | head -n 1)"
[ -n "$wid" ] || fail "the batch window did not show"
xdotool windowfocus --sync "$wid"
xdotool key Return
# Every link answers at once or is refused at once; a moment covers them.
sleep 3
import -window "$wid" "$out"
echo "saved $out"
