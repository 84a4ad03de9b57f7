#!/usr/bin/env python3
"""Measures the tessaly command's batch mode: lines per second on a million
lines, for a few conversions and output formats. Prints its figures; asserts
nothing.

    bench/tessaly-batch.py [path/to/tessaly]   (default: the release build)
"""

import datetime
import os
import random
import subprocess
import sys
import tempfile
import time

LINES = 1_000_000
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TESSALY = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    ROOT, "build", "release", "tools", "tessaly", "tessaly")

CASES = [
    ("dates", ["--to", "day-number", "--format", "csv"]),
    ("dates", ["--to", "gregorian", "--format", "csv"]),
    ("dates", ["--to", "hebrew", "--format", "csv"]),
    ("dates", ["--to", "islamic", "--format", "jsonl"]),
    ("dates", ["--to", "hebrew,islamic,persian-modern"]),
    ("dates", ["--format", "csv"]),
    ("day numbers", ["--from", "day-number", "--to", "gregorian", "--format", "csv"]),
    ("day numbers", ["--from", "day-number", "--to", "hebrew", "--format", "csv"]),
    ("day numbers", ["--from", "day-number", "--to", "chinese", "--format", "csv"]),
    # CSV rows of three columns (id, date, a quoted note), every column kept.
    ("csv", ["--column", "date", "--to", "hebrew", "--format", "csv"]),
    ("csv", ["--column", "date", "--to", "gregorian", "--format", "csv", "--replace"]),
]


def main():
    rng = random.Random(1)
    first = datetime.date(1000, 1, 1).toordinal()
    last = datetime.date(2999, 12, 31).toordinal()
    with tempfile.TemporaryDirectory() as directory:
        inputs = {"dates": os.path.join(directory, "dates.txt"),
                  "day numbers": os.path.join(directory, "day-numbers.txt"),
                  "csv": os.path.join(directory, "rows.csv")}
        with open(inputs["dates"], "w") as f:
            for _ in range(LINES):
                f.write(datetime.date.fromordinal(rng.randint(first, last)).isoformat() + "\n")
        with open(inputs["day numbers"], "w") as f:
            for _ in range(LINES):
                f.write(f"{rng.randint(2419451, 2487961)}\n")
        with open(inputs["csv"], "w") as f:
            f.write("id,date,note\n")
            for i in range(LINES):
                day = datetime.date.fromordinal(rng.randint(first, last)).isoformat()
                f.write(f'{i},{day},"a, b"\n')
        print(f"{LINES} lines each, best of 3, output to /dev/null")
        for kind, args in CASES:
            best = None
            for _ in range(3):
                with open(inputs[kind], "rb") as lines:
                    start = time.perf_counter()
                    subprocess.run([TESSALY, *args], stdin=lines, stdout=subprocess.DEVNULL,
                                   check=True)
                    elapsed = time.perf_counter() - start
                best = elapsed if best is None else min(best, elapsed)
            print(f"{LINES / best / 1e6:6.2f} million lines/s  {best:6.3f} s  "
                  f"{kind}: tessaly {' '.join(args)}")


if __name__ == "__main__":
    main()
