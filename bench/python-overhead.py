#!/usr/bin/env python3
"""Measures what the Python package adds to the library's vector calls: the
time of tessaly.to_calendar / from_calendar (numpy and pandas paths) on a
million dates against the bare C call on buffers made beforehand. Results
are kept, as a caller keeps them, so every path but `out=` (buffers made
beforehand too) pays for fresh memory. Prints a Markdown table of medians
and ratios; asserts nothing.

    bench/python-overhead.py [--repeat N] [calendar ...]

Run it with the package installed (see the README), or with PYTHONPATH,
TESSALY_LIBRARY and TESSALY_SUPPORT_LIBRARY pointing into a build.
"""

import argparse
import ctypes
import statistics
import time

import numpy
import pandas

import tessaly
import tessaly.pandas

N = 1_000_000


def median_seconds(function, repeat):
    # Every result is kept, as a caller keeps what it converted: each call
    # then pays for fresh memory, never for freeing the one before.
    times, results = [], []
    for _ in range(repeat):
        start = time.perf_counter()
        results.append(function())
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def c_calls():
    cdll = tessaly.library()._cdll
    calls = {}
    for name in ("to_calendar", "from_calendar"):
        function = cdll[name]
        function.restype = None
        function.argtypes = [ctypes.c_void_p] * 6
        calls[name] = function
    return calls


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repeat", type=int, default=15)
    parser.add_argument("calendars", nargs="*",
                        default=["gregorian", "hebrew", "islamic", "persian-modern", "chinese"])
    arguments = parser.parse_args()
    calls = c_calls()
    rng = numpy.random.default_rng(1)
    rows = []
    for name in arguments.calendars:
        number = int(tessaly.Calendar[name.upper().replace("-", "_")])
        if name == "chinese":
            tessaly.use_chinese_table()
            days = rng.integers(-21000, 45000, N).astype(numpy.int32)  # 1912 to 2093
        else:
            days = rng.integers(-100_000, 100_000, N).astype(numpy.int32)  # 1696 to 2243
        dates = days.astype("datetime64[D]")
        series = pandas.Series(dates.astype("datetime64[ns]"))
        year, month, day = (numpy.empty(N, numpy.int32) for _ in range(3))
        out = numpy.empty(N, numpy.int32)
        out2 = numpy.empty(N, numpy.int32)
        outputs = tuple(numpy.empty(N, numpy.int32) for _ in range(3))
        n, calendar = ctypes.c_int32(N), ctypes.c_int32(number)
        lock = tessaly.library()._state.lock

        def c_to():
            with lock:  # as the package holds it for Chinese conversions
                calls["to_calendar"](days.ctypes.data, ctypes.addressof(n),
                                     ctypes.addressof(calendar), day.ctypes.data,
                                     month.ctypes.data, year.ctypes.data)

        c_to()
        frame = tessaly.pandas.to_calendar(series, name)

        def c_from():
            with lock:
                calls["from_calendar"](out.ctypes.data, ctypes.addressof(n),
                                       ctypes.addressof(calendar), day.ctypes.data,
                                       month.ctypes.data, year.ctypes.data)

        def c_to_fresh():
            fresh = [numpy.empty(N, numpy.int32) for _ in range(3)]
            calls["to_calendar"](days.ctypes.data, ctypes.addressof(n),
                                 ctypes.addressof(calendar), fresh[2].ctypes.data,
                                 fresh[1].ctypes.data, fresh[0].ctypes.data)
            return fresh

        def c_from_fresh():
            fresh = numpy.empty(N, numpy.int32)
            calls["from_calendar"](fresh.ctypes.data, ctypes.addressof(n),
                                   ctypes.addressof(calendar), day.ctypes.data,
                                   month.ctypes.data, year.ctypes.data)
            return fresh

        cases = [
            ("to", "C call", c_to),
            ("to", "C call, fresh buffers", c_to_fresh),
            ("to", "numpy int32, out=", lambda: tessaly.to_calendar(days, name, out=outputs)),
            ("to", "numpy int32, raw", lambda: tessaly.to_calendar(days, name, raw=True)),
            ("to", "numpy int32, masked", lambda: tessaly.to_calendar(days, name)),
            ("to", "numpy datetime64[D]", lambda: tessaly.to_calendar(dates, name)),
            ("to", "pandas datetime64[ns]", lambda: tessaly.pandas.to_calendar(series, name)),
            ("from", "C call", c_from),
            ("from", "C call, fresh buffer", c_from_fresh),
            ("from", "numpy int32, out=",
             lambda: tessaly.from_calendar(year, month, day, name, raw=True, out=out2)),
            ("from", "numpy int32, raw",
             lambda: tessaly.from_calendar(year, month, day, name, raw=True)),
            ("from", "numpy to datetime64[D]",
             lambda: tessaly.from_calendar(year, month, day, name)),
            ("from", "pandas Int32 frame", lambda: tessaly.pandas.from_calendar(frame, name)),
        ]
        base = {}
        for direction, label, function in cases:
            function()  # warm
            seconds = median_seconds(function, arguments.repeat)
            base.setdefault(direction, seconds)
            rows.append((name, direction, label, seconds, seconds / base[direction]))

    print(f"| calendar | direction | path | ms per {N:,} | M dates/s | x the C call |")
    print("|---|---|---|---:|---:|---:|")
    for name, direction, label, seconds, ratio in rows:
        print(f"| {name} | {direction} | {label} | {seconds * 1e3:.2f} | "
              f"{N / seconds / 1e6:.1f} | {ratio:.2f} |")


if __name__ == "__main__":
    main()
