#!/usr/bin/env python3
"""Measures what a failing line costs the tessaly command in batch mode
(--keep-going) against a good one: Chinese dates and day numbers, 200,000
lines of each kind, random or all alike, with standard error sent nowhere,
to a file, or into the output (2>&1). Prints the CPU time of each run (user
and system, best of several) and the ratio to the good lines; asserts
nothing.

    bench/tessaly-failing-lines.py [path/to/tessaly]   (default: the release build)
"""

import os
import random
import resource
import subprocess
import sys
import tempfile

LINES = 200_000
RUNS = 15
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TESSALY = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    ROOT, "build", "release", "tools", "tessaly", "tessaly")
TABLE = ["--chinese-table", os.path.join(ROOT, "data", "chinese-4282-4942.bin")]
DATES = ["--from", "chinese", "--to", "gregorian", "-k"]
DAYS = ["--from", "day-number", "--to", "chinese", "-k"]


def inputs(rng):
    def column(make):
        return "".join(make() + "\n" for _ in range(LINES))

    def date(day):
        return f"{rng.randint(4300, 4900)}-{rng.randint(1, 12):02d}-{day:02d}"

    # (name, lines, arguments, the name of the good lines to compare with)
    return [
        ("good dates", column(lambda: date(rng.randint(1, 29))), DATES, None),
        ("days past their month", column(lambda: date(rng.randint(31, 39))), DATES,
         "good dates"),
        ("month 13 of common years", column(lambda: "4661-13-01"), DATES, "good dates"),
        ("years outside the table", column(lambda: "4000-01-01"), DATES, "good dates"),
        ("not dates", column(lambda: "4661-0x-01"), DATES, "good dates"),
        ("good day numbers", column(lambda: str(rng.randint(2400000, 2480000))), DAYS, None),
        ("day numbers without a Chinese date", column(lambda: str(rng.randint(2560000, 2600000))),
         DAYS, "good day numbers"),
    ]


def cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def best_run(path, args, errors):
    best = None
    for _ in range(RUNS):
        with open(path, "rb") as lines, open(os.devnull, "wb") as nowhere, \
                tempfile.TemporaryFile() as file:
            stdout = file if errors == "2>&1" else nowhere
            stderr = {"nowhere": nowhere, "a file": file, "2>&1": file}[errors]
            start = cpu_seconds()
            subprocess.run([TESSALY, *TABLE, *args], stdin=lines, stdout=stdout, stderr=stderr)
            elapsed = cpu_seconds() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    rng = random.Random(1)
    print(f"{LINES} lines each, CPU time, best of {RUNS}")
    with tempfile.TemporaryDirectory() as directory:
        figures = {}
        for name, text, args, good in inputs(rng):
            path = os.path.join(directory, "lines.txt")
            with open(path, "w") as f:
                f.write(text)
            shown = []
            for errors in ("nowhere", "a file", "2>&1"):
                seconds = best_run(path, args, errors)
                figures[name, errors] = seconds
                ratio = f" ({seconds / figures[good, errors]:.1f}x)" if good else ""
                shown.append(f"stderr {errors}: {seconds * 1000:6.1f} ms{ratio}")
            print(f"{name:36s} " + "   ".join(shown))


if __name__ == "__main__":
    main()
