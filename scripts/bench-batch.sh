#!/usr/bin/env bash
# Measures drovane-cli on batches at scale, side by side with ApacheBench in
# the same run, and prints the ratios against their goals:
#   1. 100,000 short links with -j 32 against the simulator on loopback vs
#      ab -n 100000 -c 32 on the same page (a new connection per request,
#      as drovane-cli makes): links a second over requests a second, the
#      median of three rounds in turn;
#   2. peak memory of that run against a run of 1,000 links of the same kind;
#   3. --resume of a 100,000-line JSON output: the time to check and skip
#      the kept lines, for a file that is all done (nothing left to fetch)
#      and for one that is half done (minus a fresh run of the other half);
#   4. HTTPS: 5,000 short links to 64 KiB pages with their markers in the
#      middle, drovane-cli -j 32 vs ab -c 32 and curl -Z --parallel-max 32 on
#      the same pages, three rounds in turn: links a second, and CPU time
#      (user + system) per link against ab's per request;
#   5. the CPU time of one conversion over HTTPS against one over HTTP
#      (drovane-cli run once for each, the median of 11 runs);
#   6. peak memory of 100,000 HTTPS links against 1,000.
# Every link names a page of its own (a query makes it unique), so that no
# line repeats another and every one is fetched. Starts its own simulators,
# the HTTPS ones with the test certificates of the build; drovane-cli and
# curl trust the test authority through a bundle of the system's authorities
# and it (SSL_CERT_FILE, --cacert), so that they read as much as they would
# from the system's own; the machine's trusted certificates are not touched.
# Exits 1 when a goal is missed.
# Usage: scripts/bench-batch.sh [links [https-links [https-memory-links]]]
# DROVANE_CLI=PATH measures another build of drovane-cli (such as an older
# one, for a before-and-after comparison); BENCH_ONLY="4 5" runs only those
# (1 to 3 run together).
set -euo pipefail
cd "$(dirname "$0")/.."
links="${1:-100000}"
https_links="${2:-5000}"
https_memory_links="${3:-100000}"
jobs=32

cmake --preset default >/dev/null
cmake --build --preset default --target drovane-cli drovane-simulator drovane_test_certificates >/dev/null
cli="${DROVANE_CLI:-build/cli/drovane-cli}"
certs=build/testsupport/certs

work="$(mktemp -d)"
# shellcheck source=scripts/lib.sh
source scripts/lib.sh
command -v ab >/dev/null || fail "ab is missing (apt-get install apache2-utils)"

# N unique short links to the simulator at $1, one a line.
unique_links() {  # base count
  for i in $(seq 0 $(($2 - 1))); do echo "$1/s/${sample_codes[i % ${#sample_codes[@]}]}?n=$i"; done
}

wanted() { [ -z "${BENCH_ONLY:-}" ] || [[ " $BENCH_ONLY " == *" $1 "* ]]; }

# The two share the machine's cores with the simulator, and a shared
# machine's speed drifts from one second to the next, so they take turns,
# and the median of the rounds' ratios is the figure.
rounds=3

bench_http() {
  start_simulator
  unique_links "$base" "$links" >"$work/links"
  head -n 1000 "$work/links" >"$work/links1k"
  echo "== 1. $links short links on loopback: drovane-cli -j $jobs vs ab -c $jobs, $rounds rounds in turn"
  ratios=()
  for round in $(seq "$rounds"); do
    ab_rate="$(ab -q -n "$links" -c "$jobs" "$base/s/${sample_codes[0]}" | awk '/^Requests per second/ { print $4 }')"
    read -r cli_time _ cli_rss <<<"$(timed "$cli" -j "$jobs" s2l <"$work/links")"
    converted_all "$links"
    cli_rate="$(awk -v n="$links" -v t="$cli_time" 'BEGIN { printf "%.1f", n / t }')"
    ratios+=("$(awk -v a="$cli_rate" -v b="$ab_rate" 'BEGIN { printf "%.3f", a / b }')")
    printf 'round %d: ab %s requests/s; drovane-cli %s links/s (%.2f s); ratio %s\n' \
      "$round" "$ab_rate" "$cli_rate" "$cli_time" "${ratios[-1]}"
  done
  report "rate drovane-cli / ab (median)" "$(median_of "${ratios[@]}")" ">=" 0.9

  echo
  echo "== 2. peak memory: $links links vs 1,000 links"
  read -r _ _ small_rss <<<"$(timed "$cli" -j "$jobs" s2l <"$work/links1k")"
  printf 'drovane-cli peak RSS: %d KiB for %d links, %d KiB for 1,000\n' "$cli_rss" "$links" "$small_rss"
  report "peak RSS growth (KiB)" "$((cli_rss - small_rss))" "<=" 2048

  echo
  echo "== 3. --resume of a $links-line JSON output"
  "$cli" --json -j "$jobs" -o "$work/whole.jsonl" s2l <"$work/links" 2>/dev/null || true
  cp "$work/whole.jsonl" "$work/done.jsonl"
  read -r done_time _ <<<"$(timed "$cli" --json -o "$work/done.jsonl" --resume s2l <"$work/links")"
  cmp -s "$work/done.jsonl" "$work/whole.jsonl" || fail "resume changed a finished file"
  half=$((links / 2))
  head -n "$half" "$work/whole.jsonl" >"$work/half.jsonl"
  tail -n +$((half + 1)) "$work/links" >"$work/rest"
  read -r half_time _ <<<"$(timed "$cli" --json -j "$jobs" -o "$work/half.jsonl" --resume s2l <"$work/links")"
  read -r rest_time _ <<<"$(timed "$cli" --json -j "$jobs" s2l <"$work/rest")"
  printf 'all done: %.3f s; half done: %.3f s, its other half afresh: %.3f s\n' "$done_time" "$half_time" "$rest_time"
  report "skipping $links done lines (s)" "$done_time" "<=" 1
  report "skipping $half of $links lines (s, difference)" \
    "$(awk -v a="$half_time" -v b="$rest_time" 'BEGIN { d = a - b; print (d < 0) ? 0 : d }')" "<=" 1
}

per_second() { awk -v n="$1" -v t="$2" 'BEGIN { printf "%.1f", n / t }'; }
converted_all() {  # count
  [ "$(grep -c . "$work/out")" -eq "$1" ] || { cat "$work/err" >&2; fail "not every link converted"; }
}

bench_https_rates() {
  start_simulator --tls "$certs/server.pem" "$certs/server.key" --page-bytes 65536 --markers-middle
  local tls_base="$base" round
  cat /etc/ssl/certs/ca-certificates.crt "$certs/ca.pem" >"$work/trust.pem"
  unique_links "$tls_base" "$https_links" >"$work/tls_links"
  sed 's/.*/url = "&"\noutput = "\/dev\/null"/' "$work/tls_links" >"$work/curl.config"
  echo "== 4. HTTPS, $https_links links to 64 KiB pages, markers in the middle: drovane-cli -j $jobs vs ab -c $jobs"
  echo "   and curl -Z --parallel-max $jobs (which keeps its connections open), $rounds rounds in turn"
  local ab_ratios=() curl_ratios=() cpu_ratios=()
  for round in $(seq "$rounds"); do
    local ab_cpu curl_time curl_cpu cli_time cli_cpu ab_rate curl_rate cli_rate
    read -r _ ab_cpu _ <<<"$(timed ab -q -n "$https_links" -c "$jobs" "$tls_base/s/${sample_codes[0]}")"
    grep -q '^Failed requests: *0$' "$work/out" || fail "ab saw failures"
    ab_rate="$(awk '/^Requests per second/ { print $4 }' "$work/out")"
    # A kept connection that the simulator closes as curl reuses it breaks
    # that transfer; curl tries it again, as a user's script would.
    read -r curl_time curl_cpu _ <<<"$(timed curl -sS -Z --parallel-max "$jobs" --retry 3 --retry-all-errors \
      --retry-delay 0 --cacert "$work/trust.pem" -K "$work/curl.config")"
    curl_rate="$(per_second "$https_links" "$curl_time")"
    read -r cli_time cli_cpu _ <<<"$(timed env SSL_CERT_FILE="$work/trust.pem" "$cli" -j "$jobs" s2l <"$work/tls_links")"
    converted_all "$https_links"
    cli_rate="$(per_second "$https_links" "$cli_time")"
    ab_ratios+=("$(ratio "$cli_rate" "$ab_rate")")
    curl_ratios+=("$(ratio "$cli_rate" "$curl_rate")")
    cpu_ratios+=("$(ratio "$cli_cpu" "$ab_cpu")")
    printf 'round %d: ab %s req/s, CPU %.0f us/req; curl -Z %s links/s, CPU %.0f us/link; drovane-cli %s links/s, CPU %.0f us/link\n' \
      "$round" "$ab_rate" "$(awk -v c="$ab_cpu" -v n="$https_links" 'BEGIN { print c * 1e6 / n }')" \
      "$curl_rate" "$(awk -v c="$curl_cpu" -v n="$https_links" 'BEGIN { print c * 1e6 / n }')" \
      "$cli_rate" "$(awk -v c="$cli_cpu" -v n="$https_links" 'BEGIN { print c * 1e6 / n }')"
  done
  report "HTTPS rate drovane-cli / ab (median)" "$(median_of "${ab_ratios[@]}")" ">=" 1.0
  report "HTTPS rate drovane-cli / curl -Z (median)" "$(median_of "${curl_ratios[@]}")" ">=" 0.8
  report "HTTPS CPU per link drovane-cli / ab (median)" "$(median_of "${cpu_ratios[@]}")" "<=" 1.0
}

bench_one_conversion_cpu() {
  start_simulator --tls "$certs/server.pem" "$certs/server.key" --page-bytes 65536 --markers-middle
  local tls_link="$base/s/${sample_codes[0]}"
  start_simulator --page-bytes 65536 --markers-middle
  local plain_link="$base/s/${sample_codes[0]}"
  cat /etc/ssl/certs/ca-certificates.crt "$certs/ca.pem" >"$work/trust.pem"
  echo "== 5. CPU time of one conversion (64 KiB page): HTTPS vs HTTP, median of 11 runs"
  local https_cpu=() http_cpu=() cpu
  for _ in $(seq 11); do
    read -r _ cpu _ <<<"$(timed env SSL_CERT_FILE="$work/trust.pem" "$cli" s2l "$tls_link")"
    converted_all 1
    https_cpu+=("$cpu")
    read -r _ cpu _ <<<"$(timed "$cli" s2l "$plain_link")"
    converted_all 1
    http_cpu+=("$cpu")
  done
  printf 'drovane-cli CPU: HTTPS %.3f s, HTTP %.3f s; ratio %s\n' "$(median_of "${https_cpu[@]}")" \
    "$(median_of "${http_cpu[@]}")" "$(ratio "$(median_of "${https_cpu[@]}")" "$(median_of "${http_cpu[@]}")")"
}

bench_https_memory() {
  start_simulator --tls "$certs/server.pem" "$certs/server.key"
  cat /etc/ssl/certs/ca-certificates.crt "$certs/ca.pem" >"$work/trust.pem"
  unique_links "$base" "$https_memory_links" >"$work/tls_many"
  unique_links "$base" 1000 >"$work/tls_1k"
  echo "== 6. peak memory over HTTPS: $https_memory_links links vs 1,000 links"
  local many_time many_rss small_rss
  read -r many_time _ many_rss <<<"$(timed env SSL_CERT_FILE="$work/trust.pem" "$cli" -j "$jobs" s2l <"$work/tls_many")"
  converted_all "$https_memory_links"
  read -r _ _ small_rss <<<"$(timed env SSL_CERT_FILE="$work/trust.pem" "$cli" -j "$jobs" s2l <"$work/tls_1k")"
  printf 'drovane-cli peak RSS: %d KiB for %d links (%s links/s), %d KiB for 1,000\n' "$many_rss" \
    "$https_memory_links" "$(per_second "$https_memory_links" "$many_time")" "$small_rss"
  report "HTTPS peak RSS growth (KiB)" "$((many_rss - small_rss))" "<=" 4096
}

if wanted 1 || wanted 2 || wanted 3; then bench_http; echo; fi
if wanted 4; then bench_https_rates; echo; fi
if wanted 5; then bench_one_conversion_cpu; echo; fi
if wanted 6; then bench_https_memory; echo; fi

echo
if [ "$missed" -eq 0 ]; then echo "bench-batch.sh: every goal met"; else echo "bench-batch.sh: some goal missed" >&2; fi
exit "$missed"
