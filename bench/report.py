#!/usr/bin/env python3
"""Turns the JSON output of the benchmark programs into one Markdown table:
one row per benchmark, the median time at the design size and at 4K (and at
3840 x 2160 for the floors that have it) in ms, or in us for the benchmarks
of single orbits, and the allocations per operation where counted.

    report.py bench_core.json bench_plots.json bench_window.json bench_diagram.json
"""
import json
import re
import sys

DESIGN = {"440", "497"}
FOUR_K = {"3640", "3700"}
FULL = {"3840"}
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def size_of(args):
    """The column of a run from the arguments in its name."""
    for a in args:
        v = a.split(":")[-1]
        if v in DESIGN:
            return "design"
        if v in FOUR_K:
            return "4K"
        if v in FULL:
            return "3840x2160"
    return "any"


def main(paths):
    rows = {}
    order = []
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        for b in data["benchmarks"]:
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            if b.get("error_occurred"):
                continue
            name = b.get("run_name", b["name"])
            parts = name.split("/")
            base = [p for p in parts if not re.fullmatch(r"(\w+:)?\d+", p)]
            args = [p for p in parts if re.fullmatch(r"(\w+:)?\d+", p)]
            key = "/".join(base).removeprefix("BM_")
            col = size_of(args)
            # A second size in the same column (the bifurcation box beside
            # the plot) gets a row of its own, named by its size.
            if key in rows and col in rows[key]:
                key = key + " " + "x".join(a.split(":")[-1] for a in args)
            if key not in rows:
                rows[key] = {}
                order.append(key)
            ms = b["real_time"] * TO_MS[b["time_unit"]]
            rows[key][col] = (ms, b.get("allocs"))
    cols = ["any", "design", "4K", "3840x2160"]
    used = [c for c in cols if any(c in r for r in rows.values())]
    head = {"any": "per call (us)", "design": "design size (ms)", "4K": "4K (ms)", "3840x2160": "3840 x 2160 (ms)"}
    print("| benchmark | " + " | ".join(head[c] for c in used) + " | allocs |")
    print("|---|" + "---:|" * len(used) + "---:|")
    for key in order:
        r = rows[key]
        cells = []
        allocs = set()
        for c in used:
            if c in r:
                ms, a = r[c]
                if c == "any":
                    ms *= 1000.0
                cells.append(f"{ms:.4f}" if ms < 0.1 else f"{ms:.3f}" if ms < 10 else f"{ms:.1f}")
                if a is not None:
                    allocs.add(int(round(a)))
            else:
                cells.append("")
        print(f"| {key} | " + " | ".join(cells) + " | " + "/".join(str(a) for a in sorted(allocs)) + " |")


if __name__ == "__main__":
    main(sys.argv[1:])
