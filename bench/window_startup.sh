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
    """Wall time to the first paint (and exit), and the CPU time it took."""
    start = time.perf_counter()
    child = subprocess.Popen([program, "--close-after-first-paint"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{program} ended with {child.returncode}")
    return wall, usage.ru_utime + usage.ru_stime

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

def report(label, pick, index):
    d = pick(t[index] for t in times[drovane])
    b = pick(t[index] for t in times[baseline])
    print(f"{label}: drovane {d * 1000:.1f} ms, empty Qt window {b * 1000:.1f} ms, ratio {d / b:.2f}")

# The machine may be busy with other work: the fastest run shows what the
# program needs, the median what a user typically waits.
report(f"first paint, wall time, median of {runs}", statistics.median, 0)
report(f"first paint, wall time, fastest of {runs}", min, 0)
report(f"first paint, CPU time, median of {runs}", statistics.median, 1)
print("goal: wall-time ratio <= 1.30")
rd, rb = resident_kib(drovane), resident_kib(baseline)
print(f"memory at rest (RSS): drovane {rd / 1024:.1f} MiB, empty Qt window {rb / 1024:.1f} MiB, ratio {rd / rb:.2f}")
PY
