#!/usr/bin/env python3
"""What the Python package costs over the C calls, for 10^6 elements of
every calendar: tessaly.to_calendar (masked default and raw=True, and the
months as people number them) against the C vector call into arrays made
beforehand ("warm") and into three arrays allocated for the call and first
touched by it ("fresh", as a C program that keeps its results pays), and
whole columns validated (tessaly.is_valid) against converting them.

    bench/python-columns.py [--repeat N] [--discard] [calendar ...]

Results are kept, as a caller keeps what it converted, so that every call
pays for fresh memory; --discard drops each result before the next call
(the allocator then hands back the memory just freed). Prints Markdown
tables of medians; asserts nothing. Run with the package installed, or
with PYTHONPATH, TESSALY_LIBRARY and TESSALY_SUPPORT_LIBRARY pointing into
a build.
"""

import argparse
import ctypes
import statistics
import time

import numpy

import tessaly

N = 1_000_000


def median_ms(function, repeat, keep):
    times, kept = [], []
    for _ in range(repeat):
        start = time.perf_counter()
        result = function()
        times.append(time.perf_counter() - start)
        if keep:
            kept.append(result)
        del result
    return statistics.median(times) * 1e3


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repeat", type=int, default=11)
    parser.add_argument("--discard", action="store_true")
    parser.add_argument("calendars", nargs="*")
    arguments = parser.parse_args()
    keep = not arguments.discard
    names = arguments.calendars or [c.name for c in tessaly.calendars()]
    cdll = tessaly.library()._cdll
    calls = {}
    for name in ("to_calendar", "from_calendar"):
        calls[name] = cdll[name]
        calls[name].restype = None
        calls[name].argtypes = [ctypes.c_void_p] * 6
    lock = tessaly.library()._state.lock
    tessaly.use_chinese_table()
    rng = numpy.random.default_rng(1)
    conversions, checks = [], []
    for name in names:
        info = next(c for c in tessaly.calendars() if c.name == name)
        if info.first_year is None:
            continue
        number = int(info.calendar)
        span = (-21000, 45000) if name == "chinese" else (-100_000, 100_000)
        days = rng.integers(*span, N).astype(numpy.int32)
        if name == "umm-al-qura":
            days = rng.integers(-32000, 70000, N).astype(numpy.int32)  # AH 1383 to 1600
        n, calendar = ctypes.c_int32(N), ctypes.c_int32(number)
        warm = [numpy.empty(N, numpy.int32) for _ in range(3)]

        def c_to(outputs):
            with lock:  # as the package holds it for Chinese conversions
                calls["to_calendar"](days.ctypes.data, ctypes.addressof(n),
                                     ctypes.addressof(calendar), outputs[2].ctypes.data,
                                     outputs[1].ctypes.data, outputs[0].ctypes.data)
            return outputs

        def c_fresh():
            return c_to([numpy.empty(N, numpy.int32) for _ in range(3)])

        c_to(warm)
        year, month, day = warm
        unix = numpy.empty(N, numpy.int32)

        def c_from():
            with lock:
                calls["from_calendar"](unix.ctypes.data, ctypes.addressof(n),
                                       ctypes.addressof(calendar), day.ctypes.data,
                                       month.ctypes.data, year.ctypes.data)

        def masked_with_months():
            result = tessaly.to_calendar(days, name)
            return result, result.ordinary_month, result.leap_month

        timed = {
            "C warm": lambda: c_to(warm),
            "C fresh": c_fresh,
            "masked": lambda: tessaly.to_calendar(days, name),
            "raw": lambda: tessaly.to_calendar(days, name, raw=True),
            "masked + ordinary": masked_with_months,
        }
        for f in timed.values():
            f()  # warm up
        ms = {label: median_ms(f, arguments.repeat, keep) for label, f in timed.items()}
        conversions.append((name, ms))
        c_from()
        convert = median_ms(c_from, arguments.repeat, False)
        valid = median_ms(lambda: tessaly.is_valid(year, month, day, name), arguments.repeat,
                          keep)
        checks.append((name, convert, valid))

    kept = "dropped before the next call" if arguments.discard else "kept"
    print(f"to_calendar of {N:,} days, ms (median of {arguments.repeat}; results {kept}); "
          "ratios to the fresh and warm C calls")
    print()
    print("| calendar | C warm | C fresh | masked | raw | masked + ordinary "
          "| masked / fresh | masked / warm | raw / fresh | raw / warm |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for name, ms in conversions:
        print(f"| {name} | {ms['C warm']:.2f} | {ms['C fresh']:.2f} | {ms['masked']:.2f} | "
              f"{ms['raw']:.2f} | {ms['masked + ordinary']:.2f} | "
              f"{ms['masked'] / ms['C fresh']:.2f} | {ms['masked'] / ms['C warm']:.2f} | "
              f"{ms['raw'] / ms['C fresh']:.2f} | {ms['raw'] / ms['C warm']:.2f} |")
    print()
    print(f"Validating {N:,} dates (tessaly.is_valid) against converting them (the C "
          "from_calendar), ms")
    print()
    print("| calendar | C from_calendar | is_valid | ratio |")
    print("|---|---:|---:|---:|")
    for name, convert, valid in checks:
        print(f"| {name} | {convert:.2f} | {valid:.2f} | {valid / convert:.2f} |")


if __name__ == "__main__":
    main()
