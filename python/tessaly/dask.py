"""Tessaly for dask DataFrames: the conversions of tessaly.pandas, partition
by partition (`map_partitions`), on whatever workers the dask scheduler has.

    import dask.dataframe as dd, tessaly.dask
    frame = tessaly.dask.to_calendar(ddf["date"], "hebrew")  # lazy: year, month, day
    days = tessaly.dask.from_calendar(frame, "hebrew")        # lazy datetimes

Workers need the package installed, as the client has it. Chinese
conversions carry the client's Chinese table (as it was when the graph was
built) with the tasks, so that every worker converts with it; a worker
converts a partition with that table without making it its own, so that a
process that builds graphs and computes them in threads keeps the table it
chose since.
"""

from __future__ import annotations

import contextlib
from typing import Any, Iterator, Optional

import numpy
import pandas

from . import _api
from ._calendars import CalendarLike
from . import pandas as tessaly_pandas

__all__ = ["to_calendar", "from_calendar"]


def _chinese_table(number: int) -> Optional[bytes]:
    """The client's Chinese table, for the tasks of a Chinese conversion."""
    if not _api._is_chinese(number):
        return None
    state = _api._state()
    _api._ensure_chinese_table(state)
    with state.lock:
        return None if state.chinese_table is None else bytes(state.chinese_table)


@contextlib.contextmanager
def _converting_with(table: Optional[bytes]) -> Iterator[None]:
    """Converts with the graph's Chinese table: the process's own table,
    when it is the same, or the graph's in its place for as long as the
    partition takes, under the lock that every Chinese conversion of the
    process holds, so that no other conversion sees the exchange; the
    process's own choice (a table, none, or not chosen yet) is restored
    afterwards, whatever the partition raised."""
    if table is None:
        yield
        return
    state = _api._state()
    with state.lock:
        current, chosen = state.chinese_table, state.chinese_table_chosen
        if current is not None and bytes(current) == table:
            yield
            return
        state.install_chinese_table(table)
        try:
            yield
        finally:
            state.install_chinese_table(None if current is None else bytes(current))
            state.chinese_table_chosen = chosen


def _to_calendar_partition(part: pandas.Series, number: int, table: Optional[bytes],
                           years: str = "era"):
    with _converting_with(table):
        return tessaly_pandas.to_calendar(part, number, years=years)


def _from_calendar_partition(part: pandas.DataFrame, number: int, table: Optional[bytes],
                             options: dict):
    with _converting_with(table):
        return tessaly_pandas.from_calendar(part, number, **options)


def _meta_dates(number: int) -> pandas.DataFrame:
    columns = {name: pandas.Series([], dtype="Int32") for name in ("year", "month", "day")}
    columns["leap_month"] = pandas.Series([], dtype="boolean")
    columns["ordinary_month"] = pandas.Series([], dtype="Int32")
    return pandas.DataFrame(columns)


def to_calendar(series: Any, calendar: CalendarLike, *, years: str = "era") -> Any:
    """A dask Series of dates (as tessaly.pandas.to_calendar takes them) to
    a dask DataFrame of `year`, `month`, `day` (Int32, <NA> where missing or
    failed); nothing is computed until asked."""
    import dask.dataframe

    if not isinstance(series, dask.dataframe.Series):
        raise TypeError(f"series must be a dask Series, not {type(series).__name__}")
    number = _api._number(calendar)
    meta = _meta_dates(number)
    return series.map_partitions(
        _to_calendar_partition, number, _chinese_table(number), years, meta=meta
    )


def from_calendar(frame: Any, calendar: CalendarLike, *, errors: str = "ignore",
                  unix_days: bool = False) -> Any:
    """A dask DataFrame's `year`, `month` and `day` columns back to a dask
    Series of datetimes (or Int32 Unix days), as
    tessaly.pandas.from_calendar does for each partition."""
    import dask.dataframe

    if not isinstance(frame, dask.dataframe.DataFrame):
        raise TypeError(f"frame must be a dask DataFrame, not {type(frame).__name__}")
    if errors not in _api._ERRORS:
        raise ValueError(f"errors must be one of {', '.join(_api._ERRORS)}, not {errors!r}")
    number = _api._number(calendar)
    missing = [c for c in ("year", "month", "day") if c not in frame.columns]
    if missing:
        raise ValueError(f"frame lacks the columns {', '.join(missing)}")
    if unix_days:
        meta = pandas.Series([], dtype="Int32")
    else:
        unit = "s" if tessaly_pandas._PANDAS_2 else "ns"
        meta = pandas.Series(numpy.array([], dtype=f"datetime64[{unit}]"))
    options = {"errors": errors, "unix_days": unix_days}
    return frame[["year", "month", "day"]].map_partitions(
        _from_calendar_partition, number, _chinese_table(number), options, meta=meta
    )
