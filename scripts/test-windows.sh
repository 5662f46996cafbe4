#!/usr/bin/env bash
# Builds the Windows programs with mingw-w64 and runs their tests under Wine:
# the portable unit tests cross-built, and the WinINet fetch against loopback
# servers. The .exe files stay in build-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/install-windows-deps.sh

echo "== windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows

# Wine's first start makes its prefix (build-windows/wineprefix); bounded so
# that a stuck start cannot hold the run.
echo "== wine prefix"
DROVANE_WINE_TIME_LIMIT=180 build-windows/wine-run.sh wineboot --init

echo "== windows tests under wine"
ctest --preset windows

# The Linux side: loopback servers and drivers that run the Windows programs
# under Wine and check what they do.
echo "== wine driver tests"
cmake --preset wine-tests >/dev/null
cmake --build --preset wine-tests
ctest --preset wine-tests
