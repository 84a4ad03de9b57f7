#!/usr/bin/env python3
"""Measures tessaly.dask on a local cluster of worker processes: rows per
second converting a dask column of 10^7 dates to Hebrew year, month and day
on 1 and 4 workers (one thread each), with the column generated on the
workers, and against one process converting the same rows with
tessaly.pandas. Prints a Markdown table; asserts nothing.

    bench/python-dask.py [--rows N] [--calendar NAME] [--workers 1,4]
"""

import argparse
import time

import dask.dataframe as dd
import distributed
import numpy
import pandas

import tessaly.dask
import tessaly.pandas

PARTITIONS = 32


def partition(i, rows):
    rng = numpy.random.default_rng(i)
    days = rng.integers(-100_000, 100_000, rows // PARTITIONS, dtype=numpy.int64)
    return pandas.Series(days.astype("datetime64[D]").astype("datetime64[ns]"))


def best_of(function, repeat=3):
    times = []
    for run in range(repeat):
        start = time.perf_counter()
        function(run)
        times.append(time.perf_counter() - start)
    return min(times)


def same(series, run):
    return series


def fresh(column, run):
    # New keys for every run: dask would otherwise hand back results it
    # still holds from the run before.
    return column.map_partitions(same, run, meta=column._meta)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rows", type=int, default=10**7)
    parser.add_argument("--calendar", default="hebrew")
    parser.add_argument("--workers", default="1,4")
    arguments = parser.parse_args()
    rows, calendar = arguments.rows, arguments.calendar

    whole = pandas.concat([partition(i, rows) for i in range(PARTITIONS)], ignore_index=True)
    single = best_of(lambda run: tessaly.pandas.to_calendar(whole, calendar))
    results = [("one process, tessaly.pandas", single, None)]
    for workers in [int(w) for w in arguments.workers.split(",")]:
        with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                      dashboard_address=None, silence_logs=40) as cluster, \
                distributed.Client(cluster):
            column = dd.from_map(partition, range(PARTITIONS), rows=rows,
                                 meta=pandas.Series([], dtype="datetime64[ns]")).persist()
            distributed.wait(column)

            def on_workers(run):
                distributed.wait(tessaly.dask.to_calendar(fresh(column, run), calendar).persist())

            def to_client(run):
                tessaly.dask.to_calendar(fresh(column, 100 + run), calendar).compute()

            on_workers(-1)  # the workers import the package and load the library

            results.append((f"{workers} workers, results kept on the workers",
                            best_of(on_workers), workers))
            results.append((f"{workers} workers, results gathered to the client",
                            best_of(to_client), workers))

    print(f"| {rows:,} rows to {calendar} | seconds | M rows/s |")
    print("|---|---:|---:|")
    for label, seconds, _ in results:
        print(f"| {label} | {seconds:.3f} | {rows / seconds / 1e6:.1f} |")


if __name__ == "__main__":
    main()
