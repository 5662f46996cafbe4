#!/usr/bin/env bash
# drovane-cli's fetching against the plainest clients there are, on loopback
# nginx, in one run, and a batch that waits on a slow server:
#   1. HTTP: LINKS distinct short links (100,000) at -j 32 vs ab -c 32 (one
#      connection per request, as drovane-cli makes): links a second against
#      ab's requests a second, and CPU time per link against ab's per request;
#   2. HTTPS: TLS_LINKS distinct links (5,000) to 64 KiB pages with their
#      markers in the middle, vs ab and curl -Z --parallel-max 32: the same,
#      with what libcurl 7.88 spends on every connection that ab does not
#      (bench/tls_setup_cost.cpp) set beside ab's CPU per link; then again
#      to a server that resumes TLS sessions, as services do (nginx's own
#      default keeps none; ab resumes none either way);
#   3. peak memory of LINKS links, and MEMORY_LINKS (100,000) over HTTPS,
#      against 1,000 links, each fetched (--fetch-repeats), and beside it
#      the memory with each link remembered so that a repeat is fetched once;
#   4. -j 512 against nginx holding each answer 200 ms: 5,000 links against
#      5,000 / 512 × 0.2 s, and the most threads the process had.
# Beside drovane-cli in 1 and 2, the floors under it on the same links
# (bench/fetch_floor.cpp): libcurl alone, and Drovane's event loop alone.
# The clients take turns, three rounds, and each figure is the median of its
# rounds' ratios, since a shared machine's speed drifts from one second to
# the next. The CPU time of a client is its process's (user + system), its
# children's included. With DROVANE_CLI_BEFORE=PATH (another build, such as
# one from before a change) that drovane-cli takes its turns too, and its
# figures are printed beside.
# Every link names a page of its own (a query makes it unique), so that no
# line repeats another and every one is fetched. drovane-cli and curl trust
# the test authority through a bundle of the system's authorities and it
# (SSL_CERT_FILE, --cacert), so that they read as much as they would from the
# system's own.
# Exits 1 when a goal is missed.
# Usage: bench/fetch_engine.sh [links [tls-links [memory-links]]]
set -euo pipefail
cd "$(dirname "$0")/.."
links="${1:-100000}"
tls_links="${2:-5000}"
memory_links="${3:-100000}"
jobs=32
rounds=3

work="$(mktemp -d)"
# shellcheck source=scripts/lib.sh
source scripts/lib.sh
build_default drovane-cli drovane-simulator drovane_test_certificates fetch_floor tls_setup_cost
cli="${DROVANE_CLI:-build/cli/drovane-cli}"
before="${DROVANE_CLI_BEFORE:-}"
certs=build/testsupport/certs
command -v ab >/dev/null || fail "ab is missing (apt-get install apache2-utils)"
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || fail "nginx is missing (apt-get install nginx-light)"
nginx_program="$(command -v nginx || echo /usr/sbin/nginx)"
# Holds answers back without a thread each, as the simulator cannot.
echo_module=/usr/lib/nginx/modules/ngx_http_echo_module.so
[ -f "$echo_module" ] || fail "nginx's echo module is missing (apt-get install libnginx-mod-http-echo)"

# N unique short links under base $1, one a line.
unique_links() {  # base count
  for i in $(seq 0 $(($2 - 1))); do echo "$1/s/${sample_codes[i % ${#sample_codes[@]}]}?n=$i"; done
}

# A free loopback port.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# nginx on four free loopback ports serving the simulator's share page for
# every link: plain HTTP with the small page, HTTPS with the 64 KiB one
# (without a session cache, and with one), and plain HTTP with the small
# page 200 ms after each request. Sets http_base, https_base,
# resuming_base and delayed_base.
start_nginx() {
  start_simulator
  curl -sf "$base/s/${sample_codes[0]}" >"$work/small.html"
  start_simulator --page-bytes 65536 --markers-middle
  curl -sf "$base/s/${sample_codes[0]}" >"$work/large.html"
  mkdir -p "$work/nginx/small" "$work/nginx/large"
  # nginx started as root serves as another user, who must reach the pages.
  chmod a+rx "$work" "$work/nginx"
  cp "$work/small.html" "$work/nginx/small/page.html"
  cp "$work/large.html" "$work/nginx/large/page.html"
  local http_port https_port resuming_port delayed_port
  http_port="$(free_port)"
  https_port="$(free_port)"
  resuming_port="$(free_port)"
  delayed_port="$(free_port)"
  cat >"$work/nginx/nginx.conf" <<EOF
load_module $echo_module;
worker_processes 1;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  default_type text/html;
  client_body_temp_path $work/nginx;
  proxy_temp_path $work/nginx;
  fastcgi_temp_path $work/nginx;
  uwsgi_temp_path $work/nginx;
  scgi_temp_path $work/nginx;
  server {
    listen 127.0.0.1:$http_port;
    root $work/nginx/small;
    location / { try_files /page.html =404; }
  }
  server {
    listen 127.0.0.1:$https_port ssl;
    ssl_certificate $PWD/$certs/server.pem;
    ssl_certificate_key $PWD/$certs/server.key;
    root $work/nginx/large;
    location / { try_files /page.html =404; }
  }
  server {
    listen 127.0.0.1:$resuming_port ssl;
    ssl_certificate $PWD/$certs/server.pem;
    ssl_certificate_key $PWD/$certs/server.key;
    ssl_session_cache shared:resumed:10m;
    root $work/nginx/large;
    location / { try_files /page.html =404; }
  }
  server {
    listen 127.0.0.1:$delayed_port;
    root $work/nginx/small;
    location / { echo_sleep 0.2; echo_exec /page.html; }
    location = /page.html { }
  }
}
EOF
  "$nginx_program" -c "$work/nginx/nginx.conf" -p "$work/nginx" 2>"$work/nginx/stderr" &
  cleanups+=("kill $!")
  http_base="http://127.0.0.1:$http_port"
  https_base="https://localhost:$https_port"
  resuming_base="https://localhost:$resuming_port"
  delayed_base="http://127.0.0.1:$delayed_port"
  for _ in $(seq 100); do curl -sf -o /dev/null "$http_base/s/x" && return; sleep 0.1; done
  fail "nginx did not start: $(cat "$work/nginx/stderr" "$work/nginx/error.log" 2>/dev/null)"
}

per_second() { awk -v n="$1" -v t="$2" 'BEGIN { printf "%.1f", n / t }'; }
per_link_us() { awk -v c="$1" -v n="$2" 'BEGIN { printf "%.0f", c * 1e6 / n }'; }
converted_all() {  # count
  [ "$(grep -c . "$work/out")" -eq "$1" ] || { head "$work/err" >&2; fail "not every link converted"; }
}

# One round of drovane-cli ($1, with any option) over the links in file $2 ($3 of them);
# prints "rate cpu-seconds peak-RSS-KiB".
cli_round() {  # program links-file count
  local time cpu rss
  # shellcheck disable=SC2086  # the program may come with an option
  read -r time cpu rss <<<"$(timed env SSL_CERT_FILE="$work/trust.pem" $1 -j "$jobs" s2l <"$2")"
  converted_all "$3"
  echo "$(per_second "$3" "$time") $cpu $rss"
}

# Rounds of ab, curl -Z (HTTPS only) and drovane-cli (and the build before,
# if any) over COUNT links under BASE; prints the rounds and reports the
# medians against the goals RATE-GOAL and CPU-GOAL. Sets ab_us_per_link,
# the median of ab's CPU per request in microseconds.
compare_rounds() {  # label base count rate-goal cpu-goal
  local label="$1" base="$2" count="$3" rate_goal="$4" cpu_goal="$5"
  unique_links "$base" "$count" >"$work/links"
  sed 's/.*/url = "&"\noutput = "\/dev\/null"/' "$work/links" >"$work/curl.config"
  local rate_ratios=() cpu_ratios=() before_rates=() before_cpus=() curl_rates=() ab_us=()
  local round ab_cpu ab_rate curl_time curl_cpu rate cpu line floor floor_time floor_cpu
  local -A floor_rates=() floor_cpus=()
  for round in $(seq "$rounds"); do
    read -r _ ab_cpu _ <<<"$(timed ab -q -n "$count" -c "$jobs" "$base/s/${sample_codes[0]}")"
    grep -q '^Failed requests: *0$' "$work/out" || fail "ab saw failures"
    ab_rate="$(awk '/^Requests per second/ { print $4 }' "$work/out")"
    ab_us+=("$(per_link_us "$ab_cpu" "$count")")
    line="round $round: ab $ab_rate req/s, ${ab_us[-1]} us CPU/req"
    if [[ "$base" == https:* ]]; then
      read -r curl_time curl_cpu _ <<<"$(timed curl -sS -Z --parallel-max "$jobs" --cacert "$work/trust.pem" \
        -K "$work/curl.config")"
      curl_rates+=("$(ratio "$(per_second "$count" "$curl_time")" "$ab_rate")")
      line+="; curl -Z $(per_second "$count" "$curl_time") links/s, $(per_link_us "$curl_cpu" "$count") us CPU/link"
    fi
    read -r rate cpu _ <<<"$(cli_round "$cli" "$work/links" "$count")"
    rate_ratios+=("$(ratio "$rate" "$ab_rate")")
    cpu_ratios+=("$(ratio "$cpu" "$ab_cpu")")
    line+="; drovane-cli $rate links/s, $(per_link_us "$cpu" "$count") us CPU/link"
    for floor in libcurl loop; do
      read -r floor_time floor_cpu _ <<<"$(timed env SSL_CERT_FILE="$work/trust.pem" build/bench/fetch_floor "$floor" \
        "$work/links")"
      floor_rates[$floor]+=" $(ratio "$(per_second "$count" "$floor_time")" "$ab_rate")"
      floor_cpus[$floor]+=" $(ratio "$floor_cpu" "$ab_cpu")"
      line+="; $floor alone $(per_second "$count" "$floor_time") links/s, $(per_link_us "$floor_cpu" "$count") us CPU/link"
    done
    if [ -n "$before" ]; then
      read -r rate cpu _ <<<"$(cli_round "$before" "$work/links" "$count")"
      before_rates+=("$(ratio "$rate" "$ab_rate")")
      before_cpus+=("$(ratio "$cpu" "$ab_cpu")")
      line+="; before $rate links/s, $(per_link_us "$cpu" "$count") us CPU/link"
    fi
    echo "$line"
  done
  ab_us_per_link="$(median_of "${ab_us[@]}")"
  [ "${#curl_rates[@]}" -eq 0 ] || echo "$label rate curl -Z / ab (median): $(median_of "${curl_rates[@]}")"
  if [ -n "$before" ]; then
    echo "$label before: rate / ab $(median_of "${before_rates[@]}"), CPU per link / ab $(median_of "${before_cpus[@]}")"
  fi
  for floor in libcurl loop; do
    # shellcheck disable=SC2086  # the ratios, one word each
    echo "$label $floor alone: rate / ab $(median_of ${floor_rates[$floor]}), CPU per link / ab" \
      "$(median_of ${floor_cpus[$floor]})"
  done
  report "$label rate drovane-cli / ab (median)" "$(median_of "${rate_ratios[@]}")" ">=" "$rate_goal"
  report "$label CPU per link drovane-cli / ab (median)" "$(median_of "${cpu_ratios[@]}")" "<=" "$cpu_goal"
}

# What libcurl 7.88 spends on every HTTPS connection and ab does not, each
# against ab's CPU per request in the last rounds.
tls_setup_share() {
  local context check
  read -r context check <<<"$(SSL_CERT_FILE="$work/trust.pem" build/bench/tls_setup_cost "$certs/server.pem")"
  echo "HTTPS per connection, beside ab's $ab_us_per_link us CPU per request:" \
    "libcurl's TLS context of its own $context us ($(ratio "$context" "$ab_us_per_link") of it)," \
    "the check of the server's certificate $check us ($(ratio "$check" "$ab_us_per_link"))"
}

# Peak RSS growth from 1,000 links to COUNT, in KiB, of the fetching alone:
# with --fetch-repeats, since remembering each distinct link so as to fetch
# a repeat once costs its own 32 to 64 bytes a link (docs/command-line.md),
# which is printed beside.
memory_growth() {  # label base count goal-KiB
  unique_links "$2" 1000 >"$work/links1k"
  unique_links "$2" "$3" >"$work/links"
  local small_rss large_rss remembering_rss
  read -r _ _ small_rss <<<"$(cli_round "$cli --fetch-repeats" "$work/links1k" 1000)"
  read -r _ _ large_rss <<<"$(cli_round "$cli --fetch-repeats" "$work/links" "$3")"
  read -r _ _ remembering_rss <<<"$(cli_round "$cli" "$work/links" "$3")"
  printf '%s peak RSS: %d KiB for %d links, %d KiB for 1,000; %d KiB remembering each link\n' \
    "$1" "$large_rss" "$3" "$small_rss" "$remembering_rss"
  report "$1 peak RSS growth (KiB)" "$((large_rss - small_rss))" "<=" "$4"
}

# -j 512 against a server that holds each answer 200 ms, with the process's
# threads counted every 10 ms while it runs; ab -c 512 on the same server
# shows how near the server itself comes to the floor.
bench_wide() {
  local count=5000 wide=512
  unique_links "$delayed_base" "$count" >"$work/wide_links"
  local start end pid threads most=0 ab_time
  start=$EPOCHREALTIME
  "$cli" -j "$wide" s2l <"$work/wide_links" >"$work/out" 2>"$work/err" &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    threads="$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)"
    [ "${threads:-0}" -gt "$most" ] && most="$threads"
    sleep 0.01
  done
  wait "$pid" || true
  end=$EPOCHREALTIME
  converted_all "$count"
  read -r ab_time _ <<<"$(timed ab -q -n "$count" -c "$wide" "$delayed_base/s/${sample_codes[0]}")"
  local floor
  floor="$(awk -v n="$count" -v j="$wide" 'BEGIN { print n / j * 0.2 }')"
  echo "== 4. $count links at -j $wide, each answer held 200 ms (floor $floor s; ab -c $wide: $(ratio "$ab_time" "$floor") of it)"
  report "time / floor" "$(awk -v a="$start" -v b="$end" -v f="$floor" 'BEGIN { print (b - a) / f }')" "<=" 1.2
  report "most threads in the process" "$most" "<=" 4
}

start_nginx
cat /etc/ssl/certs/ca-certificates.crt "$certs/ca.pem" >"$work/trust.pem"
echo "== 1. HTTP, $links links at -j $jobs on loopback nginx"
compare_rounds "HTTP" "$http_base" "$links" 1.0 1.5
memory_growth "HTTP" "$http_base" "$links" 2048
echo
echo "== 2. HTTPS, $tls_links links to 64 KiB pages at -j $jobs on loopback nginx"
compare_rounds "HTTPS" "$https_base" "$tls_links" 1.0 1.3
tls_setup_share
echo "== 2b. the same to a server that resumes TLS sessions (ab resumes none)"
compare_rounds "HTTPS resumed" "$resuming_base" "$tls_links" 1.0 1.3
memory_growth "HTTPS" "$https_base" "$memory_links" 4096
echo
bench_wide

echo
if [ "$missed" -eq 0 ]; then echo "fetch_engine.sh: every goal met"; else echo "fetch_engine.sh: some goal missed" >&2; fi
exit "$missed"
