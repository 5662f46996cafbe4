#!/usr/bin/env bash
# One big page, once: drovane-cli converting a short link whose 16 MiB page
# has its markers at its end, against the curl tool fetching the same page,
# from a small Python server on loopback (bench/page_server.py, not the
# project's simulator) that answers with "Connection: close". The two take
# turns, so that the machine's drift falls on both; prints the median times,
# the ratio of the medians and of the fastest runs, beside the goal. Exits 1
# when the goal is missed.
# Usage: bench/single_page.sh [runs]   (DROVANE_CLI=PATH measures another build)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-15}"
page_bytes=$((16 << 20))
goal=1.1

if [ -z "${DROVANE_CLI:-}" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target drovane-cli >/dev/null
fi
cli="${DROVANE_CLI:-build/cli/drovane-cli}"
command -v curl >/dev/null || { echo "single_page.sh: curl is missing; run scripts/install-deps.sh" >&2; exit 1; }

work="$(mktemp -d)"
# shellcheck source=scripts/lib.sh
source scripts/lib.sh

python3 bench/page_server.py "$page_bytes" >"$work/server.url" &
cleanups+=("kill $!")
for _ in $(seq 100); do [ -s "$work/server.url" ] && break; sleep 0.1; done
base="$(head -n 1 "$work/server.url")"
[ -n "$base" ] || fail "the page server did not start"
link="$base/s/aB3dE5fG"
[ -n "$("$cli" s2l "$link")" ] || fail "$link did not convert"

: >"$work/cli.times"
: >"$work/curl.times"
for _ in $(seq "$runs"); do
  timed "$cli" s2l "$link" | cut -d' ' -f1 >>"$work/cli.times"
  timed curl -s -o /dev/null "$link" | cut -d' ' -f1 >>"$work/curl.times"
done

# shellcheck disable=SC2046  # one number a word
cli_median="$(median_of $(cat "$work/cli.times"))"
# shellcheck disable=SC2046
curl_median="$(median_of $(cat "$work/curl.times"))"
cli_fastest="$(sort -g "$work/cli.times" | head -n 1)"
curl_fastest="$(sort -g "$work/curl.times" | head -n 1)"
printf '  drovane-cli s2l  median %.4f s, fastest %.4f s\n' "$cli_median" "$cli_fastest"
printf '  curl             median %.4f s, fastest %.4f s\n' "$curl_median" "$curl_fastest"
printf '  fastest runs: drovane-cli / curl %s\n' "$(ratio "$cli_fastest" "$curl_fastest")"
report "time drovane-cli / curl, median of $runs" "$(ratio "$cli_median" "$curl_median")" "<=" "$goal"
exit "$missed"
