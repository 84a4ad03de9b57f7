"""Japanese era dates in the package: numpy columns, pandas Series and
frames, scalars and sequences, against an independent rendering of the
three written forms (datetime and the eras' first days), both ways."""

import array
import datetime

import numpy
import pandas
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import tessaly
import tessaly.pandas as tp

# Era, kanji, letter, the Gregorian year of its year 1, its first day (Meiji:
# the first day the Gregorian calendar was Japan's).
ERAS = [
    ("Meiji", "明治", "M", 1868, datetime.date(1873, 1, 1)),
    ("Taishō", "大正", "T", 1912, datetime.date(1912, 7, 30)),
    ("Shōwa", "昭和", "S", 1926, datetime.date(1926, 12, 25)),
    ("Heisei", "平成", "H", 1989, datetime.date(1989, 1, 8)),
    ("Reiwa", "令和", "R", 2019, datetime.date(2019, 5, 1)),
]
EPOCH = datetime.date(1970, 1, 1)
FIRST, LAST = datetime.date(1873, 1, 1), datetime.date(2100, 12, 31)


def era_date(day):
    number = max(i for i, era in enumerate(ERAS) if era[4] <= day)
    return number + 1, day.year - ERAS[number][3] + 1, day.month, day.day


def written(day, form):
    era, year, month, d = era_date(day)
    name, kanji, letter, _, _ = ERAS[era - 1]
    if form == "kanji":
        return f"{kanji}{'元' if year == 1 else year}年{month}月{d}日"
    if form == "letter":
        return f"{letter}{year}.{month}.{d}"
    return f"{name} {year}-{month:02}-{d:02}"


def unix(day):
    return (day - EPOCH).days


DAYS = [FIRST + datetime.timedelta(n) for n in range((LAST - FIRST).days + 1)]
UNIX_DAYS = numpy.array([unix(d) for d in DAYS], dtype=numpy.int32)


def test_eras():
    eras = tessaly.japanese_eras()
    assert [(e.name, e.kanji, e.letter) for e in eras] == [e[:3] for e in ERAS]
    assert [e.first_day for e in eras] == [unix(e[4]) for e in ERAS]
    assert [e.last_day for e in eras] == [unix(e[4]) - 1 for e in ERAS[1:]] + [None]


def test_every_day_of_1873_to_2100_both_ways():
    result = tessaly.to_japanese(UNIX_DAYS)
    expected = numpy.array([era_date(d) for d in DAYS], dtype=numpy.int32).T
    for column, values in zip(result, expected):
        assert not numpy.ma.getmaskarray(column).any()
        numpy.testing.assert_array_equal(numpy.ma.getdata(column), values)
    back = tessaly.from_japanese(*result, raw=True)
    numpy.testing.assert_array_equal(back, UNIX_DAYS)
    for form in ("kanji", "letter", "romaji"):
        texts = tessaly.japanese_text(UNIX_DAYS, form)
        assert texts.tolist() == [written(d, form) for d in DAYS], form
        numpy.testing.assert_array_equal(tessaly.read_japanese(texts.data, raw=True), UNIX_DAYS)


def test_missing_and_days_without_an_era_date():
    days = numpy.array(["2019-04-30", "NaT", "1872-12-31", "2019-05-01"], dtype="datetime64[D]")
    result = tessaly.to_japanese(days)
    assert numpy.ma.getmaskarray(result.era).tolist() == [False, True, True, False]
    assert result.year.tolist() == [31, None, None, 1]
    raw = tessaly.to_japanese(days, raw=True)
    assert raw.era.tolist() == [4, 0, 0, 5]
    texts = tessaly.japanese_text(days, "letter")
    assert texts.tolist() == ["H31.4.30", None, None, "R1.5.1"]
    masked = numpy.ma.MaskedArray([0, 1], mask=[True, False])
    assert tessaly.to_japanese(masked).day.tolist() == [None, 2]


def test_scalars_and_sequences():
    assert tessaly.to_japanese(datetime.date(2026, 12, 25)) == (5, 8, 12, 25)
    assert tessaly.to_japanese(numpy.datetime64("1989-01-07")) == (3, 64, 1, 7)
    assert tessaly.to_japanese(numpy.datetime64("NaT")) is None
    assert tessaly.to_japanese(unix(datetime.date(1872, 12, 31))) is None
    sequence = tessaly.to_japanese([0, unix(datetime.date(1800, 1, 1))])
    assert all(isinstance(c, array.array) for c in sequence)
    assert [c.tolist() for c in sequence] == [[3, 0], [45, 0], [1, 0], [1, 0]]
    assert tessaly.japanese_text(datetime.date(2019, 5, 1)) == "令和元年5月1日"
    assert tessaly.japanese_text(0, "romaji") == "Shōwa 45-01-01"
    assert tessaly.japanese_text([0, -40000], "letter") == ["S45.1.1", None]
    assert tessaly.from_japanese("令和", 8, 12, 25) == unix(datetime.date(2026, 12, 25))
    assert tessaly.from_japanese(5, 8, 12, 25) == unix(datetime.date(2026, 12, 25))
    assert tessaly.from_japanese("Showa", 65, 1, 1) is None
    assert tessaly.from_japanese(["R", "showa"], [1, 64], [5, 1], [1, 7]).tolist() == [
        unix(datetime.date(2019, 5, 1)), unix(datetime.date(1989, 1, 7))]
    assert tessaly.from_japanese("H", [1, 31], [1, 4], [8, 30]).tolist() == [6947, 18016]
    assert tessaly.read_japanese("Ｒ８．１２．２５") is None  # full-width letters are not read
    assert tessaly.read_japanese("令和８年１２月２５日") == unix(datetime.date(2026, 12, 25))
    assert tessaly.read_japanese(["R1.5.1", "S65.1.1"]).tolist() == [
        unix(datetime.date(2019, 5, 1)), tessaly.NO_JAPANESE_DAY]


def test_refusals():
    problem = "Shōwa 65-01-01 does not exist: Shōwa ended on 7 January 1989"
    assert tessaly.japanese_problem("S", 65, 1, 1).startswith(problem)
    assert tessaly.japanese_problem(5, 1, 5, 1) is None
    assert "is not a Japanese era" in tessaly.japanese_problem("Kyoho", 1, 1, 1)
    with pytest.raises(ValueError, match="Shōwa ended"):
        tessaly.from_japanese("S", 65, 1, 1, errors="raise")
    with pytest.raises(ValueError, match="row 1: Reiwa 1-04-30 does not exist"):
        tessaly.from_japanese(numpy.array([5, 5]), 1, numpy.array([5, 4]), 30, errors="raise")
    with pytest.raises(ValueError, match="'Kyoho' is not a Japanese era"):
        tessaly.from_japanese(["Kyoho"], [1], [1], [1], errors="raise")
    with pytest.raises(ValueError, match="row 1: 'R8' is not a Japanese era date"):
        tessaly.read_japanese(numpy.array(["R8.1.1", "R8"]), errors="raise")
    with pytest.raises(ValueError, match="before 1 January 1873"):
        tessaly.read_japanese("Meiji 5-12-02", errors="raise")
    dates = tessaly.from_japanese(numpy.array(["R", "X", "S"], dtype=object), [1, 1, 65], 5, 1)
    assert numpy.ma.getmaskarray(dates).tolist() == [False, True, True]


@pytest.mark.parametrize(
    "call, error",
    [
        (lambda: tessaly.japanese_text(0, "kana"), ValueError),
        (lambda: tessaly.from_japanese(b"R", 1, 1, 1), TypeError),
        (lambda: tessaly.from_japanese(1.5, 1, 1, 1), TypeError),
        (lambda: tessaly.from_japanese("R", 1, 1, 1, errors="ignore"), ValueError),
        (lambda: tessaly.from_japanese(["R", "R"], [1], [1], [1]), ValueError),
        (lambda: tessaly.from_japanese(numpy.array([5, 5]), numpy.array([1, 1, 1]), 1, 1),
         ValueError),
        (lambda: tessaly.from_japanese(5, 2**31, 1, 1), OverflowError),
        (lambda: tessaly.to_japanese(numpy.zeros((2, 2), dtype=numpy.int32)), TypeError),
        (lambda: tessaly.to_japanese("2024-01-01"), TypeError),
        (lambda: tessaly.read_japanese(b"R8.1.1"), TypeError),
        (lambda: tessaly.read_japanese([1]), TypeError),
        (lambda: tessaly.read_japanese(numpy.array([1, 2])), TypeError),
        (lambda: tessaly.read_japanese(None), TypeError),
    ],
)
def test_wrong_types_and_values(call, error):
    with pytest.raises(error):
        call()


@settings(max_examples=300, deadline=None)
@given(st.lists(st.tuples(st.integers(-3, 8), st.integers(-2, 70), st.integers(-1, 14),
                          st.integers(-1, 33)), max_size=40))
def test_era_dates_convert_exactly_when_they_are_dates(rows):
    era, year, month, day = (numpy.array(c, dtype=numpy.int32).reshape(-1)
                             for c in zip(*rows)) if rows else [numpy.array([], numpy.int32)] * 4
    days = tessaly.from_japanese(era, year, month, day, raw=True)
    for i, (e, y, m, d) in enumerate(rows):
        try:
            expected = unix(datetime.date(ERAS[e - 1][3] + y - 1, m, d)) if 1 <= e <= 5 and y >= 1 \
                else None
        except ValueError:
            expected = None
        if expected is not None and (expected < unix(FIRST) or
                                     era_date(EPOCH + datetime.timedelta(expected))[0] != e):
            expected = None
        assert days[i] == (tessaly.NO_JAPANESE_DAY if expected is None else expected), rows[i]
        assert (tessaly.japanese_problem(e, y, m, d) is None) == (expected is not None)


def test_pandas():
    series = pandas.Series(pandas.to_datetime(["2019-04-30", None, "1989-01-08"]),
                           index=["a", "b", "c"])
    frame = tp.to_japanese(series)
    assert list(frame.columns) == ["era", "era_name", "year", "month", "day"]
    assert frame.index.tolist() == ["a", "b", "c"]
    assert str(frame["era"].dtype) == "Int32" and str(frame["era_name"].dtype) == "string"
    assert frame["era_name"].tolist() == ["Heisei", pandas.NA, "Heisei"]
    assert frame["year"].tolist() == [31, pandas.NA, 1]
    back = tp.from_japanese(frame)
    assert back.tolist()[0] == pandas.Timestamp("2019-04-30") and back.isna().tolist() == [
        False, True, False]
    assert tp.from_japanese(frame, unix_days=True).tolist() == [18016, pandas.NA, 6947]
    names = pandas.DataFrame({"era": ["令和", None, "Showa"], "year": [8, 1, 65],
                              "month": [12, 1, 1], "day": [25, 1, 1]})
    assert tp.from_japanese(names, unix_days=True).tolist() == [20812, pandas.NA, pandas.NA]
    with pytest.raises(ValueError, match="row 2"):
        tp.from_japanese(names, errors="raise")
    texts = tp.japanese_text(series, "kanji")
    assert texts.tolist() == ["平成31年4月30日", pandas.NA, "平成元年1月8日"]
    assert str(texts.dtype) == "string"
    assert series.tessaly.japanese_text("letter").tolist() == ["H31.4.30", pandas.NA, "H1.1.8"]
    read = tp.read_japanese(pandas.Series(["R8.12.25", None, "nonsense"], dtype="string"),
                            unix_days=True)
    assert read.tolist() == [20812, pandas.NA, pandas.NA]
    assert tp.read_japanese(texts).tolist()[2] == pandas.Timestamp("1989-01-08")
    assert frame.tessaly.japanese_days(unix_days=True).tolist() == [18016, pandas.NA, 6947]
    assert tessaly.to_japanese(series).era.tolist() == [4, None, 4]
    assert tp.to_japanese(pandas.Series([], dtype="datetime64[ns]")).empty
