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

work="$(mktemp -d)"
# shellcheck source=scripts/lib.sh
source scripts/lib.sh
start_simulator

short="$base/s/${sample_codes[0]}"
long="$base/share/link?shareid=${sample_ids[0]}&uk=${sample_keys[0]}"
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
