"""tessaly.pandas: Series to frames of year, month and day, and back."""

import datetime

import numpy
import pandas
import pytest

import tessaly
import tessaly.pandas as tp


def test_importing_the_package_imports_no_pandas():
    from test_package import fresh_python

    out = fresh_python("import sys, tessaly\ntessaly.to_calendar([0], 1)\n"
                       "print('pandas' in sys.modules)")
    assert out.strip() == "False"


@pytest.mark.parametrize(
    "series",
    [
        pandas.Series(pandas.to_datetime(["2024-03-15 18:30", None, "1970-01-01"])),
        pandas.Series([19797, None, 0], dtype="Int32"),
        pandas.Series([19797, None, 0], dtype="Int64"),
        pandas.Series([datetime.date(2024, 3, 15), None, datetime.date(1970, 1, 1)]),
        pandas.Series(pandas.to_datetime(["2024-03-15 23:30", None, "1970-01-01 00:10"])
                      .tz_localize("Asia/Tokyo")),  # the wall-clock date
    ],
    ids=["datetime64", "Int32", "Int64", "date objects", "time zone"],
)
def test_series_to_a_frame_of_nullable_integers(series):
    series.index = ["a", "b", "c"]
    frame = tp.to_calendar(series, "hebrew")
    assert list(frame.columns) == ["year", "month", "day", "leap_month", "ordinary_month"]
    assert [str(t) for t in frame.dtypes] == ["Int32", "Int32", "Int32", "boolean", "Int32"]
    assert list(frame.index) == ["a", "b", "c"]
    assert frame.loc["a"].tolist() == [5784, 7, 5, False, 6]
    assert frame.loc["b"].isna().all()
    assert frame.loc["c"].tolist() == [5730, 4, 23, False, 4]
    assert frame.equals(series.tessaly.to("hebrew"))


def test_frames_back_to_datetimes():
    series = pandas.Series(pandas.to_datetime(["2024-03-15", None, "1900-02-28"]))
    frame = tp.to_calendar(series, "islamic")
    back = tp.from_calendar(frame, "islamic")
    assert str(back.dtype).startswith("datetime64")
    assert back.equals(series)
    assert frame.tessaly.days("islamic").equals(back)
    days = tp.from_calendar(frame, "islamic", unix_days=True)
    assert str(days.dtype) == "Int32" and days.tolist() == [19797, pandas.NA, -25509]


def test_failed_conversions_are_na():
    frame = tp.to_calendar(pandas.Series([0, 400_000]), "persian")  # beyond its years
    assert frame.iloc[1].isna().all() and not frame.iloc[0].isna().any()
    back = tp.from_calendar(pandas.DataFrame({"year": [1348, 2400], "month": [10, 1],
                                              "day": [11, 1]}), "persian")
    assert back.iloc[0] == pandas.Timestamp("1970-01-01") and pandas.isna(back.iloc[1])


def test_columns_of_other_types():
    frame = pandas.DataFrame({"year": [2024.0, numpy.nan], "month": numpy.array([3, 1], "i8"),
                              "day": pandas.Series([15, 1], dtype="UInt8"), "note": ["x", "y"]})
    assert tp.from_calendar(frame, 1, unix_days=True).tolist() == [19797, pandas.NA]
    with pytest.raises(ValueError, match="not whole"):
        tp.from_calendar(frame.assign(year=[2024.5, 1.0]), 1)
    with pytest.raises(TypeError, match="frame\\['month'\\]"):
        tp.from_calendar(frame.assign(month=["3", "1"]), 1)
    with pytest.raises(ValueError, match="lacks the column 'day'"):
        tp.from_calendar(frame.drop(columns="day"), 1)
    with pytest.raises(TypeError, match="DataFrame"):
        tp.from_calendar({"year": [1]}, 1)
    with pytest.raises(TypeError, match="Series"):
        tp.to_calendar(frame, 1)
    with pytest.raises(TypeError, match="values"):
        tp.to_calendar(pandas.Series(["not a date"]), 1)
    with pytest.raises(TypeError, match="float64"):
        tp.to_calendar(pandas.Series([1.5]), 1)


def test_dates_beyond_nanoseconds():
    frame = pandas.DataFrame({"year": [1000], "month": [1], "day": [1]})
    if tp._PANDAS_2:
        assert tp.from_calendar(frame, "gregorian").iloc[0] == pandas.Timestamp("1000-01-01")
    else:
        with pytest.raises(ValueError, match="unix_days=True"):
            tp.from_calendar(frame, "gregorian")
    assert tp.from_calendar(frame, "gregorian", unix_days=True).iloc[0] == -354285


def test_validation_and_month_names():
    frame = pandas.DataFrame({"year": pandas.array([5784, 5785, 5785, None], dtype="Int32"),
                              "month": [6, 6, 7, 1], "day": [30, 29, 1, 1]})
    assert frame.tessaly.is_valid("hebrew").tolist() == [True, True, False, False]
    problems = frame.tessaly.date_problems("hebrew")
    assert problems.isna().tolist() == [True, True, False, True]
    assert problems.iloc[2] == tessaly.date_problem(5785, 7, 1, "hebrew")
    names = frame.tessaly.month_names("hebrew")
    assert names.tolist()[:2] == ["Adar I", "Adar"]
    assert names.isna().tolist() == [False, False, True, True]
    coerced = tp.from_calendar(frame, "hebrew", errors="coerce")
    assert coerced.isna().tolist() == [False, False, True, True]
    with pytest.raises(ValueError, match="row 2"):
        tp.from_calendar(frame, "hebrew", errors="raise")


def test_chinese_columns(chinese_reference):
    series = pandas.Series(pandas.to_datetime(["2023-03-22", "2023-04-20", None]))
    frame = tp.to_calendar(series, "chinese")
    assert list(frame.columns) == ["year", "month", "day", "leap_month", "ordinary_month"]
    assert frame["leap_month"].tolist() == [True, False, pandas.NA]
    assert frame["ordinary_month"].tolist() == [2, 3, pandas.NA]
    assert tp.from_calendar(frame, "chinese").equals(series)


def test_empty_series():
    frame = tp.to_calendar(pandas.Series([], dtype="datetime64[ns]"), "hebrew")
    assert len(frame) == 0 and list(frame.columns) == ["year", "month", "day", "leap_month",
                                                       "ordinary_month"]
    assert len(tp.from_calendar(frame, "hebrew")) == 0


def test_the_numpy_functions_take_series_too():
    series = pandas.Series(pandas.to_datetime(["2024-03-15", None]))
    year, month, day = tessaly.to_calendar(series, "hebrew")
    assert year.tolist() == [5784, None] and isinstance(year, numpy.ma.MaskedArray)
    back = tessaly.from_calendar(pandas.Series(year.filled(0)).astype("Int32").where(~year.mask),
                                 pandas.Series(month.filled(0)), pandas.Series(day.filled(0)),
                                 "hebrew")
    assert back.mask.tolist() == [False, True]
    assert back[0] == numpy.datetime64("2024-03-15")


def test_holidays_as_a_frame():
    frame = tp.holidays([2023, 2024], "hebrew", where="diaspora")
    assert list(frame.columns) == ["key", "name", "calendar", "year", "month", "day", "date",
                                   "days", "where", "region"]
    passover = frame[frame["key"] == "passover"]
    assert passover["date"].dt.strftime("%Y-%m-%d").tolist() == ["2023-04-06", "2024-04-23"]
    assert passover["days"].tolist() == [8, 8]
    assert set(frame["calendar"]) == {"hebrew"}
    assert len(tp.holidays(2024)) == len(tessaly.holidays(2024))
