#!/usr/bin/env bash
# Builds the Windows programs with mingw-w64 and tests them under Wine:
# the portable unit tests cross-built; the WinINet fetch and drovane-cli.exe
# against loopback servers of a native build; drovane.exe on an Xvfb display,
# driven from outside. Leaves drovane.exe, drovane-cli.exe and a screenshot
# of the window (window-wine.png) in build-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

bash scripts/install-deps.sh
bash scripts/install-windows-deps.sh

echo "== windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows

# Wine's first start makes its prefix (build-windows/wineprefix), bounded so
# that a stuck start cannot hold the run. Wine is told to draw the window
# frames itself, as Windows does: Xvfb has no window manager to draw them.
echo "== wine prefix"
DROVANE_WINE_TIME_LIMIT=180 build-windows/wine-run.sh wineboot --init
DROVANE_WINE_TIME_LIMIT=60 build-windows/wine-run.sh reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null

# An X display of our own for the window tests, on the first free number.
for number in $(seq 90 120); do
  [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] || break
done
Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
export DISPLAY=":$number"

echo "== windows unit tests under wine"
ctest --preset windows

echo "== windows programs under wine against loopback servers"
cmake --preset wine-tests >/dev/null
cmake --build --preset wine-tests
ctest --preset wine-tests

# The window as it opens, centred on the 1024 x 768 screen.
echo "== screenshot"
build-windows/wine-run.sh build-windows/ui/win32/drovane.exe &
window=$!
sleep 8
import -window root -crop 481x177+271+295 +repage build-windows/window-wine.png
kill "$window"
wait "$window" 2>/dev/null || true
echo "build-windows/window-wine.png"

echo "== windows tests done in $((SECONDS - started)) s"
