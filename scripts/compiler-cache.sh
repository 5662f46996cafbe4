# shellcheck shell=bash
# The compiler cache's counters, read around a run of builds, so that a run
# can say how many of its compilations the cache served. The counters are the
# cache's own, for every build of this user: a build of another clone that
# runs at the same time is counted too.

# Prints "SERVED MISSED": the compilations the cache has served and those it
# had to compile, since its counters were last zeroed (0 0 without ccache).
compiler_cache_counts() {
  if ! command -v ccache >/dev/null; then
    echo "0 0"
    return
  fi
  ccache --print-stats | awk -F '\t' '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { served += $2 }
    $1 == "cache_miss" { missed += $2 }
    END { print served + 0, missed + 0 }'
}

# Prints how many compilations the cache served since the counts given
# (from compiler_cache_counts) were read.
report_compiler_cache() {  # served-before missed-before
  local served missed
  read -r served missed < <(compiler_cache_counts)
  served=$((served - $1))
  missed=$((missed - $2))
  if [ $((served + missed)) -eq 0 ]; then
    echo "compiler cache: no compilation in this run"
  else
    awk -v s="$served" -v m="$missed" 'BEGIN {
      printf "compiler cache: served %d of %d compilations (%.1f %%)\n", s, s + m, 100 * s / (s + m) }'
  fi
}
