#!/usr/bin/env bash
# Builds the Windows programs with mingw-w64 and tests them under Wine:
# the portable unit tests cross-built; the WinINet fetch and drovane-cli.exe
# against loopback servers of a native build; drovane.exe on an Xvfb display,
# driven from outside, in three locales and at three DPIs, and its batch
# window driven the same way against the simulator. Leaves
# drovane.exe, drovane-cli.exe and screenshots of the window in
# build-windows/: window-wine-LOCALE.png in each locale, window-wine.png (the
# English one) and window-wine-144dpi.png.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

bash scripts/install-deps.sh --windows

echo "== windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows --parallel "$(nproc)"

work="$(mktemp -d)"
# shellcheck source=scripts/lib.sh
source scripts/lib.sh

# An X display of our own for the window tests, on the first free number,
# started before Wine: the prefix's desktop, and with it every console the
# tests open, belongs to the display that was there when Wine started.
start_virtual_display 1024x768

# Wine's first start makes its prefix (build-windows/wineprefix), bounded so
# that a stuck start cannot hold the run. Wine is told to draw the window
# frames itself, as Windows does: Xvfb has no window manager to draw them.
echo "== wine prefix"
# A Wine of an earlier run would keep its desktop on that run's display.
WINEPREFIX="$PWD/build-windows/wineprefix" timeout 60 wineserver -k 2>/dev/null || true
DROVANE_WINE_TIME_LIMIT=180 build-windows/wine-run.sh wineboot --init
DROVANE_WINE_TIME_LIMIT=60 build-windows/wine-run.sh reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null
# Windows draws the Chinese texts in any locale by linking the GUI font to
# SimSun; the prefix has no SimSun, so WenQuanYi Micro Hei stands in for it.
DROVANE_WINE_TIME_LIMIT=60 build-windows/wine-run.sh reg add 'HKCU\Software\Wine\Fonts\Replacements' /v SimSun \
  /d 'WenQuanYi Micro Hei' /f >/dev/null

echo "== windows unit tests under wine"
ctest --preset windows -j "$(nproc)"

# The drivers of the Windows programs are Linux programs of the default
# build, told where the Windows build is.
echo "== windows programs under wine against loopback servers"
cmake --preset default -DDROVANE_WINDOWS_BUILD_DIR="$PWD/build-windows" >/dev/null
cmake --build --preset default --parallel "$(nproc)" \
  --target wininet_wire_test cli_wine_test window_wine_test batch_window_wine_test
ctest --preset wine -j "$(nproc)"

# The window as it opens, centred on the 1024 x 768 screen: 481 x 177 at 96
# DPI; at 144 DPI the screen's black around it is trimmed away. The picture
# is taken once the window is shown and has painted: its controls drawn (at
# least 16 colours) and two pictures half a second apart the same but for
# the blinking caret's few pixels; all within a minute. A window that does
# not show or settle, or that ends before it is closed, fails the run.
# Whether the picture $2, taken after $1, shows the controls drawn and
# differs from $1 in no more pixels than a caret has.
painted() {
  local colours differing
  colours="$(identify -format '%k' "$2")"
  differing="$(compare -metric AE "$1" "$2" null: 2>&1)" || true
  awk -v c="$colours" -v d="$differing" 'BEGIN { exit !(c >= 16 && d + 0 <= 100) }'
}
screenshot() { # LOCALE DPI FILE IMPORT-OPTIONS...
  local locale=$1 dpi=$2 file=$3
  shift 3
  DROVANE_WINE_TIME_LIMIT=60 build-windows/wine-run.sh reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
    /t REG_DWORD /d "$dpi" /f >/dev/null
  DROVANE_WINE_LOCALE=$locale DROVANE_WINE_TIME_LIMIT=120 build-windows/wine-run.sh build-windows/ui/win32/drovane.exe &
  local window=$! deadline=$((SECONDS + 60)) status=0
  cleanups+=("kill $window 2>/dev/null")
  timeout 60 xdotool search --sync --onlyvisible --name '^Drovane v1\.0' >/dev/null ||
    fail "drovane.exe in $locale at $dpi DPI showed no window within 60 s"
  import -window root "$@" +repage "$work/shot.png"
  while :; do
    sleep 0.5
    import -window root "$@" +repage "$file"
    painted "$work/shot.png" "$file" && break
    [ "$SECONDS" -lt "$deadline" ] || fail "drovane.exe in $locale at $dpi DPI did not settle within 60 s"
    cp "$file" "$work/shot.png"
  done
  kill -0 "$window" 2>/dev/null || fail "drovane.exe in $locale at $dpi DPI ended before it was closed"
  kill "$window"
  wait "$window" || status=$?
  # Ended by the TERM signal it was sent, and by nothing else.
  [ "$status" -eq 143 ] || fail "drovane.exe in $locale at $dpi DPI ended with $status when closed"
  echo "$file"
}
echo "== screenshots"
for locale in zh_CN en_US ja_JP; do
  screenshot "$locale.UTF-8" 96 "build-windows/window-wine-$locale.png" -crop 481x177+271+295
done
cp build-windows/window-wine-en_US.png build-windows/window-wine.png
screenshot en_US.UTF-8 144 build-windows/window-wine-144dpi.png -trim
DROVANE_WINE_TIME_LIMIT=60 build-windows/wine-run.sh reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
  /t REG_DWORD /d 96 /f >/dev/null

echo "== windows tests done in $((SECONDS - started)) s"
