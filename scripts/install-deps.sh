#!/usr/bin/env bash
# Installs what building, running and testing Drovane needs on Debian 12.
# Usage: scripts/install-deps.sh [--windows] [--packages]
#   (none)      the Linux build, its tests, benchmarks and fuzzers
#   --windows   the Windows programs cross-built with mingw-w64 and tested
#               under Wine: the cross compiler, GoogleTest's sources (built
#               for Windows), libcsv built for Windows from Debian's source
#               package, Wine, NSIS, and xdotool for driving the windows
#   --packages  what the package tests use beside those
# Safe to run again: only what is missing is installed, and the package lists
# are refreshed at most once.
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev ccache
  libcurl4-openssl-dev libssl-dev openssl curl
  libcli11-dev nlohmann-json3-dev libcpp-httplib-dev libcsv-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev fonts-wqy-microhei xvfb xauth imagemagick
  python3 time apache2-utils
  libxcb1-dev librsvg2-bin lintian fakeroot file
)
windows=0
for group in "$@"; do
  case "$group" in
    --windows)
      windows=1
      packages+=(
        g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 googletest
        wine wine64 fonts-wine fonts-liberation xdotool nsis dpkg-dev
      ) ;;
    --packages)
      packages+=(xdotool xclip desktop-file-utils appstream bash-completion zsh fish unzip debootstrap) ;;
    *)
      echo "usage: $0 [--windows] [--packages]" >&2
      exit 2 ;;
  esac
done

# libcsv's source comes through apt-get source: its source entries go in
# before the lists are refreshed, so that one refresh brings both.
if [ "$windows" -eq 1 ]; then bash apt-sources.sh; fi
bash apt-install.sh "${packages[@]}"
if [ "$windows" -eq 1 ]; then bash build-mingw-libcsv.sh; fi

# One compiler cache for every clone and build tree of this user, in ccache's
# own configuration: large enough for all the trees of a test run, so that
# what one clone compiled is still there for the next. A larger size, or no
# limit (0), that the user set stays.
cache_size=8G
current_size="$(ccache --get-config max_size)"
if [ "$current_size" != 0 ] &&
  [ "$(numfmt --from=iec "$current_size")" -lt "$(numfmt --from=iec "$cache_size")" ]; then
  ccache --max-size "$cache_size" >/dev/null
fi
