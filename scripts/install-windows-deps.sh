#!/usr/bin/env bash
# Installs what building the Windows programs and testing them under Wine
# needs on Debian 12, on top of install-deps.sh: the mingw-w64 cross
# compiler, GoogleTest's sources (built for Windows), libcsv built for
# Windows from Debian's source package, Wine, and Xvfb with ImageMagick for
# the window tests and the screenshot (xdotool waits for its window).
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  googletest
  wine wine64 fonts-wine fonts-liberation fonts-wqy-microhei
  xvfb xauth imagemagick xdotool
  nsis
  dpkg-dev libcsv-dev
)

bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
bash "$(dirname "$0")/build-mingw-libcsv.sh"
