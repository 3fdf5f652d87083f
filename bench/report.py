#!/usr/bin/env python3
"""Turns the JSON output of the benchmark programs into Markdown tables.

    report.py bench_core.json bench_plots.json bench_window.json bench_diagram.json
        one table: the median time at the design size and at 4K (and at
        3840 x 2160 for the floors that have it) in ms, or in us for the
        benchmarks of single orbits, and the allocations per operation;
        then the ratios of the targets.

    report.py LABEL=DIR LABEL=DIR ...
        the same for several runs side by side (each DIR holding the four
        JSON files), e.g. before=... after=...: one column per run and size,
        then the ratios of every run.
"""
import json
import os
import re
import sys

DESIGN = {"440", "497"}
FOUR_K = {"3640", "3700"}
FULL = {"3840"}
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
PROGRAMS = ["bench_core", "bench_plots", "bench_window", "bench_diagram"]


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


def load(paths):
    """{benchmark: {column: (ms, allocs)}} and the order of first appearance."""
    rows = {}
    order = []
    for path in paths:
        if not os.path.exists(path):
            continue
        with open(path) as f:
            try:
                data = json.load(f)
            except json.JSONDecodeError:
                print(f"{path}: not a complete run, left out", file=sys.stderr)
                continue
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
    return rows, order


def cell(r, c):
    if c not in r:
        return ""
    ms = r[c][0]
    if c == "any":
        ms *= 1000.0
    return f"{ms:.4f}" if ms < 0.1 else f"{ms:.3f}" if ms < 10 else f"{ms:.1f}"


def allocs_of(runs, key):
    allocs = set()
    for rows in runs:
        for ms, a in rows.get(key, {}).values():
            if a is not None:
                allocs.add(int(round(a)))
    return "/".join(str(a) for a in sorted(allocs))


def ratio(rows, num, den, col):
    """num / den at a size, or None when either is missing."""
    if col in rows.get(num, {}) and col in rows.get(den, {}):
        return rows[num][col][0] / rows[den][col][0]
    return None


# (what, numerator, denominator, sizes, how it reads)
RATIOS = [
    ("worst strip, one-orbit floor / strip", "Floor_Strip/worst", "DrawBasins/worst", ["design", "4K"], "x faster"),
    ("worst strip / throughput limit", "DrawBasins/worst", "Limit_Strip/worst", ["design", "4K"], "x"),
    ("default strip, one-orbit floor / strip", "Floor_Strip/default", "DrawBasins/default", ["design", "4K"],
     "x faster"),
    ("default strip / throughput limit", "DrawBasins/default", "Limit_Strip/default", ["design", "4K"], "x"),
    ("fresh sweep, Kvo 1000, floor / DrawDiagram", "Floor_Sweep/fresh_kvo1000", "DrawDiagram/fresh_kvo1000",
     ["design", "4K"], "x faster"),
    ("fresh sweep, floor / DrawDiagram", "Floor_Sweep/fresh", "DrawDiagram/fresh", ["design", "4K"], "x faster"),
    ("carry-over sweep / its floor", "DrawDiagram/carry", "Floor_Sweep/carry", ["design", "4K"], "x"),
    ("carry-over sweep, Kvo 1000 / its floor", "DrawDiagram/carry_kvo1000", "Floor_Sweep/carry_kvo1000",
     ["design", "4K"], "x"),
    ("A = 4 keystroke on screen / default one", "Keystroke/basins_A4_onScreen", "Keystroke/basins_onScreen",
     ["design", "4K"], "x"),
]


def print_ratios(runs, labels):
    head = "| ratio | " + " | ".join(f"{l} {c}" for l in labels for c in ("design", "4K")) + " |"
    print(head)
    print("|---|" + "---:|" * (2 * len(labels)))
    for what, num, den, cols, unit in RATIOS:
        cells = []
        for rows in runs:
            for c in ("design", "4K"):
                r = ratio(rows, num, den, c) if c in cols else None
                cells.append("" if r is None else f"{r:.2f} {unit}")
        print(f"| {what} | " + " | ".join(cells) + " |")


def main(argv):
    if argv and all("=" in a for a in argv):
        labels, runs = [], []
        for a in argv:
            label, d = a.split("=", 1)
            rows, order = load([os.path.join(d, p + ".json") for p in PROGRAMS])
            labels.append(label)
            runs.append((rows, order))
        order = []
        for _, o in runs:
            order += [k for k in o if k not in order]
        cols = ["any", "design", "4K"]
        used = [c for c in cols if any(c in r for rows, _ in runs for r in rows.values())]
        head = {"any": "per call (us)", "design": "design (ms)", "4K": "4K (ms)"}
        print("| benchmark | " + " | ".join(f"{l}: {head[c]}" for c in used for l in labels) + " | allocs |")
        print("|---|" + "---:|" * (len(used) * len(labels)) + "---:|")
        for key in order:
            cells = [cell(rows.get(key, {}), c) for c in used for rows, _ in runs]
            print(f"| {key} | " + " | ".join(cells) + " | " + allocs_of([r for r, _ in runs], key) + " |")
        print()
        print_ratios([r for r, _ in runs], labels)
        return

    rows, order = load(argv)
    cols = ["any", "design", "4K", "3840x2160"]
    used = [c for c in cols if any(c in r for r in rows.values())]
    head = {"any": "per call (us)", "design": "design size (ms)", "4K": "4K (ms)", "3840x2160": "3840 x 2160 (ms)"}
    print("| benchmark | " + " | ".join(head[c] for c in used) + " | allocs |")
    print("|---|" + "---:|" * len(used) + "---:|")
    for key in order:
        r = rows[key]
        print(f"| {key} | " + " | ".join(cell(r, c) for c in used) + " | " + allocs_of([rows], key) + " |")
    print()
    print_ratios([rows], ["this run"])


if __name__ == "__main__":
    main(sys.argv[1:])
