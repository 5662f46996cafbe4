#!/usr/bin/env bash
# Sets everything up, shows a conversion both ways with the command-line tool
# against the bundled share-service simulator (no internet needed), then opens
# the window. The simulator keeps running while the window is open, so its
# sample links can be pasted into it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target drovane drovane-cli drovane-simulator

urlfile="$(mktemp)"
build/testsupport/simulator/drovane-simulator --port 0 >"$urlfile" &
simulator=$!
trap 'kill "$simulator" 2>/dev/null; rm -f "$urlfile"' EXIT
for _ in $(seq 50); do [ -s "$urlfile" ] && break; sleep 0.1; done
base="$(head -n 1 "$urlfile")"

short="$base/s/aB3dE5fG"
long="$base/share/link?shareid=12345678&uk=3456789012"
echo "Share-service simulator at $base"
echo
echo "\$ drovane-cli s2l $short"
build/cli/drovane-cli s2l "$short"
echo "\$ drovane-cli l2s '$long'"
build/cli/drovane-cli l2s "$long"
echo
echo "Paste into the window: $short   or   $long"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  build/ui/qt/drovane
else
  echo "No desktop display: drawing the window on a virtual X server into build/window.png"
  xvfb-run -a build/ui/qt/drovane --screenshot build/window.png
fi
