#!/usr/bin/env bash
# Start-up of the window against the least Qt Widgets program, in one run on
# one virtual X server: the time from starting each program to its first
# painted window (each closes itself right after that paint; the time runs
# to its exit), and the memory each holds at rest once shown.
# Usage: bench/window_startup.sh [runs per program, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-20}"

cmake --preset default >/dev/null
cmake --build --preset default --target drovane bench_empty_window >/dev/null

export DROVANE_BENCH_RUNS="$runs"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
exec xvfb-run -a -s "-screen 0 1024x768x24" python3 - build/ui/qt/drovane build/bench/bench_empty_window <<'PY'
import os, statistics, subprocess, sys, time

drovane, baseline = sys.argv[1], sys.argv[2]
runs = int(os.environ["DROVANE_BENCH_RUNS"])

def first_paint_seconds(program):
    start = time.perf_counter()
    subprocess.run([program, "--close-after-first-paint"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    return time.perf_counter() - start

def resident_kib(program):
    child = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.5)
        with open(f"/proc/{child.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    finally:
        child.terminate()
        child.wait(timeout=10)

for program in (drovane, baseline):  # warm the caches once
    first_paint_seconds(program)
times = {drovane: [], baseline: []}
for _ in range(runs):  # interleaved, so that drift hits both alike
    for program in (drovane, baseline):
        times[program].append(first_paint_seconds(program))

d, b = statistics.median(times[drovane]), statistics.median(times[baseline])
print(f"first paint, median of {runs}: drovane {d * 1000:.1f} ms, empty Qt window {b * 1000:.1f} ms, "
      f"ratio {d / b:.2f} (goal <= 1.30)")
rd, rb = resident_kib(drovane), resident_kib(baseline)
print(f"memory at rest (RSS): drovane {rd / 1024:.1f} MiB, empty Qt window {rb / 1024:.1f} MiB, ratio {rd / rb:.2f}")
PY
