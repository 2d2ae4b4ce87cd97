#!/usr/bin/env python3
"""Prints the results of Google Benchmark programs (their JSON files) as one table: every
figure (the time of a benchmark and each of its counters) beside the same figure of the
baseline the benchmark names in its label ("vs BM_NAME", from the same program and run) and
their ratio. A benchmark run with repetitions shows its median."""

import json
import os
import sys

FIXED = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type",
    "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time",
    "time_unit", "label", "aggregate_name", "aggregate_unit", "error_occurred",
    "error_message",
}
NS_PER = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def runs(path):
    """The runs of one program by name: the median of repeated ones, else the run."""
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data.get("benchmarks", []):
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                out[name] = b
        elif b.get("repetitions", 1) <= 1 or name not in out:
            out.setdefault(name, b)
    return out


def shown_name(run_name):
    """A run's name without the iteration and repetition counts it was run with."""
    parts = [p for p in run_name.split("/")
             if not p.startswith("iterations:") and not p.startswith("repeats:")]
    return "/".join(parts)


def baseline_of(name, label, by_name):
    """The run a label "... vs NAME" points at: NAME itself, or the run of family NAME with
    the most of the same arguments (BM_A/1000 against BM_B/1000), or else its first run."""
    words = label.split()
    if len(words) < 2 or words[-2] != "vs":
        return None
    wanted = words[-1]
    shown = {shown_name(n): r for n, r in by_name.items()}
    if wanted in shown:
        return shown[wanted]
    args = shown_name(name).split("/")[1:]
    for k in range(len(args), -1, -1):
        same = "/".join([wanted] + args[:k])
        if same in shown:
            return shown[same]
    return next((r for n, r in shown.items() if n.split("/")[0] == wanted), None)


def figures(b):
    """(figure, value, shown) of a run: its wall time in nanoseconds, then its counters."""
    unit = b.get("time_unit", "ns")
    t = b["real_time"]
    yield "time", t * NS_PER[unit], f"{t:.4g} {unit}"
    for k, v in b.items():
        if k not in FIXED and isinstance(v, (int, float)):
            yield k, float(v), f"{v:.4g}"


def main(paths):
    rows = []
    for path in paths:
        program = os.path.splitext(os.path.basename(path))[0]
        try:
            by_name = runs(path)
        except (OSError, ValueError) as e:
            rows.append((f"{program}", "no results", f"({e})", "", ""))
            continue
        for name, b in by_name.items():
            short = shown_name(name)
            if b.get("error_occurred"):
                rows.append((f"{program} {short}", "skipped", b.get("error_message", ""), "", ""))
                continue
            base = baseline_of(name, b.get("label", ""), by_name)
            base_figures = {f: (v, s) for f, v, s in figures(base)} if base else {}
            for fig, value, shown in figures(b):
                bv, bs = base_figures.get(fig, (None, ""))
                ratio = f"{value / bv:.3g}" if bv else ""
                rows.append((f"{program} {short}", fig, shown, bs, ratio))
    head = ("benchmark", "figure", "value", "baseline", "ratio")
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(5)]
    fmt = "  ".join(["{:<%d}" % widths[0], "{:<%d}" % widths[1], "{:>%d}" % widths[2],
                     "{:>%d}" % widths[3], "{:>%d}" % widths[4]])
    print(fmt.format(*head))
    for r in rows:
        print(fmt.format(*r))


if __name__ == "__main__":
    main(sys.argv[1:])
