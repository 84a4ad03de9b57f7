#!/usr/bin/env python3
"""Before and after: one benchmark program timed against two builds of the
library, alternately, pinned to one core, and the medians side by side.

    bench/compare.py --before DIR --after DIR [--runs 3] [--core 5]
        [--filter REGEX] [--min-time 0.1] [--bench build/release/bench/tessaly_bench]

DIR is a directory holding libtessaly.so.0 (a build's src/ folder). The
program loads the library through its run path, which LD_LIBRARY_PATH
overrides, so that both runs time the same benchmark code. Prints a
Markdown table: ns per element before and after, and after / before.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile


def run_once(bench, library_dir, core, pattern, min_time, out):
    environment = dict(os.environ, LD_LIBRARY_PATH=library_dir)
    command = ["taskset", "-c", str(core), bench, f"--benchmark_filter={pattern}",
               f"--benchmark_min_time={min_time}", f"--benchmark_out={out}",
               "--benchmark_out_format=json"]
    subprocess.run(command, env=environment, check=True, stdout=subprocess.DEVNULL)
    with open(out) as f:
        report = json.load(f)
    figures = {}
    for entry in report["benchmarks"]:
        if entry.get("run_type") == "aggregate":
            continue
        figures[entry["name"]] = entry["time_per_element"] * 1e9
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--before", required=True)
    parser.add_argument("--after", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--core", type=int, default=5)
    parser.add_argument("--filter", default="^(tessaly|closed_form|floor)/")
    parser.add_argument("--min-time", default="0.1")
    parser.add_argument("--bench", default="build/release/bench/tessaly_bench")
    args = parser.parse_args()

    runs = {"before": [], "after": []}
    with tempfile.TemporaryDirectory() as work:
        for k in range(args.runs):
            for side in ("before", "after"):
                out = os.path.join(work, f"{side}-{k}.json")
                directory = os.path.abspath(getattr(args, side))
                runs[side].append(run_once(args.bench, directory, args.core, args.filter,
                                           args.min_time, out))
                print(f"run {k + 1} {side} done", file=sys.stderr)

    def median(side, name):
        values = [r[name] for r in runs[side] if name in r]
        return statistics.median(values) if values else float("nan")

    names = list(runs["after"][0])
    print("| benchmark | before ns | after ns | after / before |")
    print("|---|---:|---:|---:|")
    for name in names:
        before, after = median("before", name), median("after", name)
        print(f"| {name} | {before:.2f} | {after:.2f} | {after / before:.2f} |")


if __name__ == "__main__":
    main()
