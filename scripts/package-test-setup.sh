# shellcheck shell=bash
# What the package tests share, sourced by each: the version the packages in
# dist/ carry, a scratch folder with the script helpers (lib.sh), the package
# build's simulator started (scripts/package.sh builds it beside the
# programs, not into the packages), and a sample short link in $short with
# the long link it converts to in $expected_long, reached without a proxy.
version="$(sed -n 's/^project(Drovane VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)"
work="$(mktemp -d)"
simulator_program=build-deb/simulator/drovane-simulator
# shellcheck source=scripts/lib.sh
source scripts/lib.sh
start_simulator
short="$base/s/${sample_codes[0]}"
expected_long="$(sample_long_link 0)"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
