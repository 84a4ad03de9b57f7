"""Tessaly for pandas: a Series of dates to a DataFrame of `year`, `month`,
`day` in a calendar (nullable Int32, <NA> where a date is missing or does not
convert), and such a frame back to datetimes.

    import pandas as pd, tessaly.pandas
    s = pd.Series(pd.to_datetime(["2024-03-15", None]))
    frame = tessaly.pandas.to_calendar(s, "hebrew")
    tessaly.pandas.from_calendar(frame, "hebrew")
    s.tessaly.to("hebrew")                  # the same, as an accessor
    frame.tessaly.days("hebrew")
    tessaly.pandas.japanese_text(s)         # 令和6年3月15日, <NA>

Importing this module registers the `.tessaly` accessors of Series and
DataFrame.
"""

from __future__ import annotations

from typing import Optional, Union

import numpy
import pandas

from . import _api, _japanese
from ._calendars import CalendarLike

__all__ = ["to_calendar", "from_calendar", "is_valid", "month_names", "date_problems",
           "holidays", "to_japanese", "from_japanese", "japanese_text", "read_japanese"]

_PANDAS_2 = int(pandas.__version__.split(".")[0]) >= 2
_NS_PER_DAY = 86_400 * 10**9
# The whole days that datetime64[ns] holds (pandas 1 has no other unit).
_FIRST_NS_DAY = -(-pandas.Timestamp.min.value // _NS_PER_DAY)
_LAST_NS_DAY = pandas.Timestamp.max.value // _NS_PER_DAY


def _masked(values: numpy.ndarray, mask: Optional[numpy.ndarray]):
    if mask is None or not mask.any():
        return values
    return numpy.ma.MaskedArray(values, mask=mask)


def _series_values(values, name: str):
    """A Series or Index of dates as a numpy (masked) array of datetime64
    or integer Unix days."""
    if isinstance(values, pandas.DataFrame):
        raise TypeError(f"{name} must be a Series or Index of dates, not a DataFrame")
    if not isinstance(values, (pandas.Series, pandas.Index)):
        raise TypeError(f"{name} must be a Series or Index, not {type(values).__name__}")
    dtype = values.dtype
    if isinstance(dtype, pandas.CategoricalDtype):
        return _categorical(values, lambda c: _series_values(c, name))
    if isinstance(dtype, pandas.DatetimeTZDtype):
        # The date on the wall clock of the values' own time zone.
        accessor = values.dt if isinstance(values, pandas.Series) else values
        local = accessor.tz_localize(None)
        return numpy.asarray(local.to_numpy())
    if dtype.kind == "M":
        return values.to_numpy()
    if isinstance(dtype, pandas.api.extensions.ExtensionDtype) and dtype.kind in "iu":
        return _extension_integers(values)
    if dtype.kind in "iu":
        return values.to_numpy()
    if dtype == object:
        # Missing values (None, NaN, pd.NaT, pd.NA) are missing dates: numpy
        # reads None as NaT, and NaT is masked.
        objects = values.to_numpy(dtype=object)
        missing = numpy.asarray(values.isna())
        if missing.any():
            objects = objects.copy()
            objects[missing] = None
        try:
            return numpy.array(objects, dtype="datetime64[D]")
        except (TypeError, ValueError) as error:
            raise TypeError(f"{name}: the objects are not dates ({error})") from None
    raise TypeError(f"{name} must hold datetimes or integer Unix days, not {dtype}")


def _categorical(values, convert):
    """A categorical Series or Index through its categories: each category
    converted once (`convert`), taken by the codes; missing where the code
    is -1 (a missing value) or the category is missing."""
    categorical = values.array
    codes = numpy.asarray(categorical.codes)
    missing = codes < 0
    if len(categorical.categories) == 0:
        return _masked(numpy.zeros(len(codes), dtype=numpy.int32), missing)
    converted = convert(categorical.categories)
    index = numpy.where(missing, 0, codes)
    taken = numpy.ma.getdata(converted).take(index)
    return _masked(taken, missing | numpy.ma.getmaskarray(converted).take(index))


def _extension_integers(values):
    """A nullable integer Series or Index as a numpy (masked) array."""
    mask = numpy.asarray(values.isna())
    # pandas' masked arrays hold their values and mask as numpy arrays: use
    # the values as they are rather than through an int64 copy.
    data = getattr(values.array, "_data", None)
    if not (isinstance(data, numpy.ndarray) and data.dtype.kind in "iu"
            and data.shape == mask.shape):
        data = values.to_numpy(dtype="int64", na_value=0)
    return _masked(data, mask)


def _int_column(frame: pandas.DataFrame, column: str):
    try:
        values = frame[column]
    except KeyError:
        raise ValueError(
            f"frame lacks the column {column!r} (it has {', '.join(map(str, frame.columns))})"
        ) from None
    return _integers(values, f"frame[{column!r}]")


def _integers(values, name: str):
    """A Series or Index of integers (nullable, or whole floats with NaN)
    as a numpy (masked) array."""
    dtype = values.dtype
    if isinstance(dtype, pandas.CategoricalDtype):
        return _categorical(values, lambda c: _integers(c, name))
    if dtype.kind == "b" or dtype == object:
        raise TypeError(f"{name} must hold integers, not {dtype}")
    mask = numpy.asarray(values.isna())
    if dtype.kind == "f":
        data = values.to_numpy(dtype="float64", na_value=0.0)
        data = numpy.where(mask, 0.0, data)
        if not numpy.all(numpy.isfinite(data)) or numpy.any(data != numpy.floor(data)):
            raise ValueError(f"{name} holds numbers that are not whole")
        if data.size and (data.min() < -(2**31) or data.max() > 2**31 - 1):
            raise _api.OutOfRangeError(f"{name} holds numbers beyond 32 bits")
        return _masked(data.astype(numpy.int32), mask)
    if dtype.kind not in "iu":
        raise TypeError(f"{name} must hold integers, not {dtype}")
    if isinstance(dtype, pandas.api.extensions.ExtensionDtype):
        return _extension_integers(values)
    return values.to_numpy()


def _int32_array(column) -> pandas.arrays.IntegerArray:
    return pandas.arrays.IntegerArray(
        numpy.ma.getdata(column), numpy.ma.getmaskarray(column).copy()
    )


def to_calendar(values: Union[pandas.Series, pandas.Index], calendar: CalendarLike, *,
                years: str = "era") -> pandas.DataFrame:
    """A Series (or Index) of dates to a DataFrame of `year`, `month`, `day`
    (Int32, <NA> where the date is missing or does not convert), with the
    same index. Dates are datetimes (any unit, time zones by their wall
    clock, times floored to the day), datetime.date objects, or integer
    Unix days. Beside the month's position, `ordinary_month` (Int32) and
    `leap_month` (boolean) give each month as people number it;
    `years="gregorian"` counts Chinese, Korean and Vietnamese years by the
    Gregorian year in which each begins. For the Hindu lunisolar calendars
    (hindu-lunar, vikram) `paksha`, `tithi` (Int32) and `adhika_day`
    (boolean) give each day as people write it."""
    array = _series_values(values, "values")
    result = _api.to_calendar(array, calendar, years=years)
    columns = {name: _int32_array(getattr(result, name)) for name in ("year", "month", "day")}
    if isinstance(result, _api.ConvertedDates):
        leap = result.leap_month
        columns["leap_month"] = pandas.arrays.BooleanArray(
            numpy.ma.getdata(leap), numpy.ma.getmaskarray(leap).copy()
        )
        columns["ordinary_month"] = _int32_array(result.ordinary_month)
        if result.paksha is not None:
            # The Hindu lunisolar calendars: each day as people write it.
            columns["paksha"] = _int32_array(result.paksha)
            columns["tithi"] = _int32_array(result.tithi)
            adhika = result.adhika_day
            columns["adhika_day"] = pandas.arrays.BooleanArray(
                numpy.ma.getdata(adhika), numpy.ma.getmaskarray(adhika).copy()
            )
    index = values.index if isinstance(values, pandas.Series) else pandas.RangeIndex(len(values))
    return pandas.DataFrame(columns, index=index, copy=False)


def _frame_dates(frame, calendar, errors: str, months: str = "position", years: str = "era"):
    if not isinstance(frame, pandas.DataFrame):
        raise TypeError(f"frame must be a DataFrame, not {type(frame).__name__}")
    leap = adhika = paksha = None
    day_column = "day"

    def flags_of(column):
        flags = frame[column]
        return numpy.ma.MaskedArray(flags.fillna(False).to_numpy(dtype=bool),
                                    mask=numpy.asarray(flags.isna()))

    if months == "ordinary":
        # The frame to_calendar gives has both; a frame of its own may have
        # the ordinary months as `month`, and no leap months.
        month_column = "ordinary_month" if "ordinary_month" in frame.columns else "month"
        if "leap_month" in frame.columns:
            leap = flags_of("leap_month")
        # A Hindu lunisolar date as people write it: its paksha and tithi
        # (the `tithi` column, else `day`), and its adhika day.
        if "paksha" in frame.columns:
            paksha = _int_column(frame, "paksha")
            day_column = "tithi" if "tithi" in frame.columns else "day"
            if "adhika_day" in frame.columns:
                adhika = flags_of("adhika_day")
    else:
        month_column = "month"
    year, month, day = (_int_column(frame, c) for c in ("year", month_column, day_column))
    return _api.from_calendar(year, month, day, calendar, errors=errors, months=months,
                              leap_month=leap, years=years, paksha=paksha, adhika_day=adhika)


def from_calendar(frame: pandas.DataFrame, calendar: CalendarLike, *, errors: str = "ignore",
                  unix_days: bool = False, months: str = "position",
                  years: str = "era") -> pandas.Series:
    """The `year`, `month` and `day` columns of `frame`, dates of
    `calendar`, as a Series of datetimes with the frame's index (NaT where
    a value is missing or the year does not lay out).

    Days are whole: the values are datetime64[D] floored into pandas' own
    unit (datetime64[s] with pandas 2; datetime64[ns] with pandas 1, which
    holds only 1677-09-22 to 2262-04-11, and dates beyond raise
    ValueError). `unix_days=True` gives Int32 Unix days instead, for any
    date. `errors` as in tessaly.from_calendar: "ignore" lets days run on
    into the next month as the library does, "coerce" makes invalid dates
    NaT, "raise" raises ValueError with the first one's problem.
    `months="ordinary"` reads the months as people number them: the
    `ordinary_month` column where the frame has one (else `month`), with
    its `leap_month` column where it has one, and for the Hindu lunisolar
    calendars the days as people write them: the `paksha` column with the
    `tithi` column (else `day`) and `adhika_day` where the frame has it;
    `years="gregorian"` as in to_calendar.
    """
    dates = _frame_dates(frame, calendar, errors, months, years)
    return _datetimes(dates, frame.index, unix_days, "frame", "tessaly.from_calendar")


def _datetimes(dates, index, unix_days: bool, what: str, numpy_function: str) -> pandas.Series:
    """A masked datetime64[D] array as a Series of datetimes in pandas' own
    unit (NaT where masked), or of Int32 Unix days."""
    mask = numpy.ma.getmaskarray(dates)
    days = numpy.ma.getdata(dates).view(numpy.int64)
    if unix_days:
        data = numpy.where(mask, 0, days).astype(numpy.int32)
        return pandas.Series(pandas.arrays.IntegerArray(data, mask.copy()), index=index)
    if _PANDAS_2:
        values = numpy.ma.getdata(dates).astype("datetime64[s]")
    else:
        outside = ~mask & ((days < _FIRST_NS_DAY) | (days > _LAST_NS_DAY))
        if outside.any():
            row = int(numpy.flatnonzero(outside)[0])
            raise ValueError(
                f"{what}: the date of row {index[row]!r} "
                f"({numpy.ma.getdata(dates)[row]}) lies outside what pandas' datetime64[ns] "
                "holds (1677-09-22 to 2262-04-11); use unix_days=True, or "
                f"{numpy_function} for numpy's datetime64[D]"
            )
        # Days to nanoseconds by one multiplication (numpy's cast is slower);
        # the range is checked above.
        ticks = numpy.where(mask, 0, days) * _NS_PER_DAY
        ticks[mask] = numpy.iinfo(numpy.int64).min
        values = ticks.view("datetime64[ns]")
    return pandas.Series(values, index=index)


def is_valid(frame: pandas.DataFrame, calendar: CalendarLike) -> pandas.Series:
    """Whether each row's `year`, `month`, `day` is a date of `calendar`
    (False where a value is missing)."""
    dates = _frame_dates(frame, calendar, "coerce")
    return pandas.Series(~numpy.ma.getmaskarray(dates), index=frame.index)


def date_problems(frame: pandas.DataFrame, calendar: CalendarLike) -> pandas.Series:
    """For each row, why it is not a date of `calendar` (the command's
    messages), or <NA> when it is one or a value is missing."""
    if not isinstance(frame, pandas.DataFrame):
        raise TypeError(f"frame must be a DataFrame, not {type(frame).__name__}")
    columns = [_int_column(frame, c) for c in ("year", "month", "day")]
    valid = is_valid(frame, calendar).to_numpy()
    missing = numpy.zeros(len(frame), dtype=bool)
    for c in columns:
        missing |= numpy.ma.getmaskarray(c)
    problems = numpy.full(len(frame), None, dtype=object)
    for i in numpy.flatnonzero(~valid & ~missing).tolist():
        y, m, d = (int(numpy.ma.getdata(c)[i]) for c in columns)
        problems[i] = _api.date_problem(y, m, d, calendar)
    return pandas.Series(problems, index=frame.index, dtype="string")


def month_names(frame: pandas.DataFrame, calendar: CalendarLike, *, short: bool = False
                ) -> pandas.Series:
    """The name of each row's month (`year` and `month` columns) in
    `calendar` ("Adar I" in a Hebrew leap year), <NA> where the year has no
    such month or a value is missing."""
    if not isinstance(frame, pandas.DataFrame):
        raise TypeError(f"frame must be a DataFrame, not {type(frame).__name__}")
    year, month = (_int_column(frame, c) for c in ("year", "month"))
    missing = numpy.ma.getmaskarray(year) | numpy.ma.getmaskarray(month)
    pairs = numpy.stack([numpy.ma.getdata(year), numpy.ma.getdata(month)]).astype(numpy.int64)
    names = numpy.full(len(frame), None, dtype=object)
    if len(frame):
        unique, inverse = numpy.unique(pairs[:, ~missing], axis=1, return_inverse=True)
        looked_up = numpy.array(
            [_api.month_name(calendar, int(y), int(m), short=short) for y, m in unique.T]
            + [None],
            dtype=object,
        )
        names[~missing] = looked_up[inverse.reshape(-1)]
    return pandas.Series(names, index=frame.index, dtype="string")


def holidays(years, calendar: Optional[CalendarLike] = None, *, where: Optional[str] = None,
             region: Optional[str] = None) -> pandas.DataFrame:
    """The holidays of one Gregorian year or of several, as tessaly.holidays
    gives them, one row each: `key`, `name`, `calendar` (its name), the
    date in that calendar (`year`, `month`, `day`), `date` (its first day,
    a datetime), `days`, and `where` and `region` (the same: "everywhere",
    "diaspora" or "israel")."""
    if isinstance(years, (int, numpy.integer)):
        years = [years]
    rows = [h for y in years for h in _api.holidays(y, calendar, where=where, region=region)]
    frame = pandas.DataFrame(
        {
            "key": pandas.array([h.key for h in rows], dtype="string"),
            "name": pandas.array([h.name for h in rows], dtype="string"),
            "calendar": pandas.array([str(h.calendar) for h in rows], dtype="string"),
            "year": pandas.array([h.year for h in rows], dtype="Int32"),
            "month": pandas.array([h.month for h in rows], dtype="Int32"),
            "day": pandas.array([h.day for h in rows], dtype="Int32"),
            "date": pandas.to_datetime(
                numpy.array([h.first_day for h in rows], dtype="int64").astype("datetime64[D]")),
            "days": pandas.array([h.days for h in rows], dtype="Int32"),
            "where": pandas.array([h.where for h in rows], dtype="string"),
            "region": pandas.array([h.where for h in rows], dtype="string"),
        }
    )
    return frame


def _index_of(values):
    return values.index if isinstance(values, pandas.Series) else pandas.RangeIndex(len(values))


def to_japanese(values: Union[pandas.Series, pandas.Index]) -> pandas.DataFrame:
    """A Series (or Index) of dates, as to_calendar takes them, to a
    DataFrame of Japanese era dates: `era` (1 Meiji to 5 Reiwa), `era_name`
    ("Shōwa"), `year` (of the era), `month` and `day`, <NA> where a date is
    missing or has no era date (before 1873)."""
    result = _japanese.to_japanese(_series_values(values, "values"))
    columns = {name: _int32_array(getattr(result, name))
               for name in ("era", "year", "month", "day")}
    names = numpy.array([None] + [e.name for e in _japanese.japanese_eras()], dtype=object)
    eras = numpy.ma.getdata(result.era)
    columns["era_name"] = pandas.array(
        names[numpy.where(numpy.ma.getmaskarray(result.era), 0, eras)], dtype="string")
    frame = pandas.DataFrame(columns, index=_index_of(values), copy=False)
    return frame[["era", "era_name", "year", "month", "day"]]


def from_japanese(frame: pandas.DataFrame, *, errors: str = "coerce", unix_days: bool = False
                  ) -> pandas.Series:
    """The `era` (numbers, or names in any form: "令和", "R", "Reiwa"),
    `year`, `month` and `day` columns of `frame` as a Series of datetimes
    (NaT where a value is missing or the row is not an era date;
    errors="raise" raises ValueError with the first one's problem), or of
    Int32 Unix days with unix_days=True."""
    if not isinstance(frame, pandas.DataFrame):
        raise TypeError(f"frame must be a DataFrame, not {type(frame).__name__}")
    if "era" not in frame.columns:
        raise ValueError(f"frame lacks the column 'era' (it has {', '.join(map(str, frame.columns))})")
    year, month, day = (_int_column(frame, c) for c in ("year", "month", "day"))
    dates = _japanese.from_japanese(frame["era"], year, month, day, errors=errors)
    return _datetimes(dates, frame.index, unix_days, "frame", "tessaly.from_japanese")


def japanese_text(values: Union[pandas.Series, pandas.Index], form: str = "kanji"
                  ) -> pandas.Series:
    """Dates written as Japanese era dates in a form ("kanji":
    令和8年12月25日, "letter": R8.12.25, "romaji": Reiwa 8-12-25), a string
    Series with <NA> where a date is missing or has none."""
    texts = _japanese.japanese_text(_series_values(values, "values"), form)
    data = numpy.ma.getdata(texts).astype(object)
    data[numpy.ma.getmaskarray(texts)] = None
    return pandas.Series(data, index=_index_of(values), dtype="string")


def read_japanese(values: Union[pandas.Series, pandas.Index], *, errors: str = "coerce",
                  unix_days: bool = False) -> pandas.Series:
    """A Series of era dates written in any of the forms to datetimes (NaT
    where a text is missing or not an era date; errors="raise" raises
    ValueError with its problem), or Int32 Unix days with unix_days=True."""
    if not isinstance(values, (pandas.Series, pandas.Index)):
        raise TypeError(f"values must be a Series or Index, not {type(values).__name__}")
    dates = _japanese.read_japanese(values, errors=errors)
    return _datetimes(dates, _index_of(values), unix_days, "values", "tessaly.read_japanese")


@pandas.api.extensions.register_series_accessor("tessaly")
class SeriesAccessor:
    """`series.tessaly.to(calendar)`: the dates in a calendar."""

    def __init__(self, series: pandas.Series):
        self._series = series

    def to(self, calendar) -> pandas.DataFrame:
        return to_calendar(self._series, calendar)

    def to_japanese(self) -> pandas.DataFrame:
        return to_japanese(self._series)

    def japanese_text(self, form: str = "kanji") -> pandas.Series:
        return japanese_text(self._series, form)


@pandas.api.extensions.register_dataframe_accessor("tessaly")
class FrameAccessor:
    """`frame.tessaly.days(calendar)` and friends, over the frame's `year`,
    `month` and `day` columns."""

    def __init__(self, frame: pandas.DataFrame):
        self._frame = frame

    def days(self, calendar, **options) -> pandas.Series:
        return from_calendar(self._frame, calendar, **options)

    def is_valid(self, calendar) -> pandas.Series:
        return is_valid(self._frame, calendar)

    def date_problems(self, calendar) -> pandas.Series:
        return date_problems(self._frame, calendar)

    def month_names(self, calendar, *, short: bool = False) -> pandas.Series:
        return month_names(self._frame, calendar, short=short)

    def japanese_days(self, **options) -> pandas.Series:
        return from_japanese(self._frame, **options)
