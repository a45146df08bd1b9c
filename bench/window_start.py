#!/usr/bin/env python3
"""Window start under Xvfb: wall time from the process start to its first presented frame, and its peak
memory then. bench/window_start.py ZARVA [RUNS] [OPTION...] (medians and ranges over the runs; the options go to
the game, e.g. --renderer soft)."""
import os, statistics, subprocess, sys, tempfile, time

EXTRA = sys.argv[3:]  # options for the game, e.g. --renderer soft

def one(zarva, display):
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, DISPLAY=display)
        t0 = time.monotonic()
        p = subprocess.Popen([zarva, "--data-dir", data, *EXTRA], stderr=subprocess.PIPE, text=True, env=env)
        try:
            for line in p.stderr:
                if "first frame presented" in line:
                    wall = time.monotonic() - t0
                    with open(f"/proc/{p.pid}/status") as f:
                        peak = next(int(l.split()[1]) for l in f if l.startswith("VmHWM"))
                    return wall, peak / 1024
        finally:
            p.terminate()
            p.wait()
    raise SystemExit("no first frame in the log")

def main():
    zarva, runs = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 7
    display = f":{90 + os.getpid() % 100}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "800x1200x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        one(zarva, display)  # warm-up
        got = [one(zarva, display) for _ in range(runs)]
    finally:
        xvfb.terminate()
    walls, peaks = [g[0] * 1000 for g in got], [g[1] for g in got]
    print(f"first frame: median {statistics.median(walls):.0f} ms (min {min(walls):.0f}, max {max(walls):.0f})")
    print(f"peak memory then: median {statistics.median(peaks):.1f} MiB (min {min(peaks):.1f}, max {max(peaks):.1f})")

main()
