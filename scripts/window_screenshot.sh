#!/usr/bin/env bash
# Saves a picture of the window, drawn on a virtual X server with the
# installed Chinese font, to docs/window.png or the file given.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-docs/window.png}")"

cmake --preset default >/dev/null
cmake --build --preset default --target drovane
xvfb-run -a -s "-screen 0 1024x768x24" build/ui/qt/drovane --screenshot "$out"
echo "saved $out"
