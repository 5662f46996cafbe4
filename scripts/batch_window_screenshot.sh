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
start_virtual_display 1280x900
start_fast_batch_window build/ui/qt/drovane "$work/post.txt"
# Every link answers at once or is refused at once; a moment covers them.
sleep 3
import -window "$wid" "$out"
echo "saved $out"
