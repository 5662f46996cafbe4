#!/usr/bin/env bash
# Installs everything needed to build, run and test Drovane on Debian 12.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libcurl4-openssl-dev libssl-dev openssl curl
  libcli11-dev nlohmann-json3-dev libcpp-httplib-dev libcsv-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev fonts-wqy-microhei xvfb xauth imagemagick
  python3 time apache2-utils
  libxcb1-dev librsvg2-bin lintian fakeroot file
)

bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
