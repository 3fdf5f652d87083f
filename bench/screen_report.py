#!/usr/bin/env python3
"""The tables of bench/README.md's on-screen section from the JSON that
run_screen_benchmark writes: the session on the X server (min, median, p95 of
each measure, and the median as a ratio to one copy of the 4K canvas measured
in the same program), the offscreen paths as ratios to the copy measured right
after them, and what a 4K frame clears and copies.

    screen_report.py bench_screen.json bench_window_screen.json \
        bench_plots_floor.json bench_frames.json
"""
import json
import re
import sys

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load(path):
    with open(path) as f:
        return json.load(f)["benchmarks"]


def aggregates(rows):
    """{base name: {aggregate: row}}, the base name without the run suffixes."""
    out = {}
    for r in rows:
        if r.get("run_type") != "aggregate":
            continue
        base = re.sub(r"(/iterations:\d+)?(/repeats:\d+)?(/manual_time)?_[a-z0-9]+$", "", r["name"])
        out.setdefault(base, {})[r["aggregate_name"]] = r
    return out


def ms(row):
    return row["real_time"] * TO_MS[row["time_unit"]]


def main(screen, window, floor, frames=None):
    s = aggregates(load(screen))
    copy = ms(s["Floor_ImageCopy/3640/2000"]["median"])
    print(f"On the X server: one copy of the 3640 x 2000 canvas {copy:.2f} ms (median).\n")
    print("| measure | min | median | p95 | median / copy |")
    print("|---|---:|---:|---:|---:|")
    measures = [
        ("Screen/key_A3.2", "key to first damage, A = 3,2 ↔ 3,3 (ms)", None),
        ("Screen/key_A3.2", "key to last damage (ms)", "last_ms"),
        ("Screen/key_A3.2", "program's processor time per key (ms)", "cpu_ms"),
        ("Screen/key_A3.2", "X server's processor time per key (ms)", "server_cpu_ms"),
        ("Screen/key_A4", "key to first damage, A = 3,9 ↔ 4 (ms)", None),
        ("Screen/key_A4", "key to last damage (ms)", "last_ms"),
        ("Screen/key_A4", "program's processor time per key (ms)", "cpu_ms"),
        ("Screen/key_A4", "X server's processor time per key (ms)", "server_cpu_ms"),
        ("Screen/drag", "drag: lag after the last motion (ms)", None),
        ("Screen/drag", "drag: frames per second", "fps"),
        ("Screen/drag", "drag: motions per frame", "motions_per_frame"),
        ("Screen/drag", "drag: processor time per motion (ms)", "cpu_ms_per_motion"),
        ("Screen/sweep", "sweep key to first damage (ms)", None),
        ("Screen/sweep", "sweep key to last damage (ms)", "last_ms"),
        ("Screen/sweep", "sweep: processor time (ms)", "cpu_ms"),
    ]
    for name, label, counter in measures:
        a = s.get(name)
        if not a:
            continue
        v = {k: (ms(a[k]) if counter is None else a[k][counter]) for k in ("min", "median", "p95")}
        timed = counter is None or counter.endswith("_ms") or counter == "cpu_ms_per_motion"
        ratio = f"{v['median'] / copy:.2f} ×" if timed else ""
        print(f"| {label} | {v['min']:.2f} | {v['median']:.2f} | {v['p95']:.2f} | {ratio} |")

    w = aggregates(load(window))
    f = aggregates(load(floor))
    offcopy = ms(f["BM_Floor_ImageCopy/3640/2000"]["median"])
    print(f"\nOffscreen: one copy {offcopy:.2f} ms (median of 30).\n")
    print("| benchmark | median (ms) | / copy |")
    print("|---|---:|---:|")
    for name, a in sorted(w.items()):
        print(f"| {name.removeprefix('BM_')} | {ms(a['median']):.3f} | {ms(a['median']) / offcopy:.2f} × |")

    if not frames:
        return
    fr = aggregates(load(frames))
    print("\n| frame benchmark | median (ms) | cleared | copied |")
    print("|---|---:|---:|---:|")
    for name, a in fr.items():
        m = a["median"]
        cleared = f"{m['cleared']:.1%}" if "cleared" in m else ""
        copied = f"{m['copied']:.1%}" if "copied" in m else ""
        print(f"| {name.removeprefix('BM_')} | {ms(m):.3f} | {cleared} | {copied} |")


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    main(*sys.argv[1:])
