"""The Hindu calendars through the package: each day as people write it
(paksha, tithi, adhika day) beside the month as people number it, both ways
over every day of 1900 to 2100, in numpy, sequences, single dates and
pandas frames; the reasons a date in that form is none; the festivals in
the holidays against the published days of the generator's test data."""

import datetime
import os

import numpy
import pandas
import pytest

import tessaly
import tessaly.pandas as tp

HERE = os.path.dirname(os.path.abspath(__file__))
PUBLISHED = os.path.join(HERE, "..", "..", "tools", "hindu", "tests", "data")
EPOCH = datetime.date(1970, 1, 1)
FIRST, LAST = datetime.date(1900, 1, 1), datetime.date(2100, 12, 31)


def read_published(name):
    with open(os.path.join(PUBLISHED, name), encoding="utf-8") as f:
        header, *rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    return [dict(zip(header, row)) for row in rows]


def unix(day):
    return (day - EPOCH).days


def test_each_day_as_people_write_it():
    # Krishna Janmashtami 2025: Shravana (amanta) or Bhadrapada (purnimanta)
    # Krishna Ashtami; the adhika Shravana of 2023 from 18 July.
    one = tessaly.to_calendar(datetime.date(2025, 8, 16), "hindu-lunar")
    assert one == (1947, 5, 23)
    assert (one.ordinary_month, one.leap_month, one.paksha, one.tithi, one.adhika_day) == \
        (5, False, 2, 8, False)
    assert "paksha=2, tithi=8, adhika_day=False" in repr(one)
    days = numpy.array(["2025-08-16", "2023-07-18", "NaT"], dtype="datetime64[D]")
    vikram = tessaly.to_calendar(days, "vikram")
    assert vikram.ordinary_month.tolist() == [6, 5, None]
    assert vikram.leap_month.tolist() == [False, True, None]
    assert vikram.paksha.tolist() == [2, 1, None]
    assert vikram.tithi.tolist() == [8, 1, None]
    raw = tessaly.to_calendar(days, "vikram", raw=True)
    assert raw.tithi.tolist() == [8, 1, 0]
    listed = tessaly.to_calendar([unix(datetime.date(2025, 8, 16))], "hindu-lunar")
    assert (list(listed.paksha), list(listed.tithi), list(listed.adhika_day)) == \
        ([2], [8], [False])
    # Other calendars have none.
    assert tessaly.to_calendar(0, "tamil").paksha is None
    assert tessaly.to_calendar(days, "hebrew").tithi is None


@pytest.mark.parametrize("calendar", ["hindu-lunar", "vikram"])
def test_every_day_from_1900_to_2100_both_ways(calendar):
    days = numpy.arange(unix(FIRST), unix(LAST) + 1, dtype=numpy.int32)
    dates = tessaly.to_calendar(days, calendar, raw=True)
    assert (dates.day > 0).all()
    back = tessaly.from_calendar(dates.year, dates.ordinary_month, dates.tithi, calendar,
                                 months="ordinary", leap_month=dates.leap_month,
                                 paksha=dates.paksha, adhika_day=dates.adhika_day, raw=True,
                                 errors="raise")
    assert numpy.array_equal(back, days)
    assert dates.adhika_day.sum() > 1000
    # As positions too, and every date of the people's form is valid.
    assert numpy.array_equal(tessaly.from_calendar(dates.year, dates.month, dates.day, calendar,
                                                   raw=True), days)
    assert tessaly.is_valid(dates.year, dates.ordinary_month, dates.tithi, calendar,
                            months="ordinary", leap_month=dates.leap_month, paksha=dates.paksha,
                            adhika_day=dates.adhika_day).all()


def test_frames_as_people_write_them():
    s = pandas.Series(pandas.to_datetime(["2025-08-16", "2023-07-18", None]))
    frame = tp.to_calendar(s, "hindu-lunar")
    assert list(frame.columns) == ["year", "month", "day", "leap_month", "ordinary_month",
                                   "paksha", "tithi", "adhika_day"]
    assert frame["tithi"].tolist() == [8, 1, pandas.NA]
    back = tp.from_calendar(frame, "hindu-lunar", months="ordinary")
    assert back.iloc[:2].tolist() == s.iloc[:2].tolist()
    assert pandas.isna(back.iloc[2])
    # A frame of its own: the tithi as the day.
    own = pandas.DataFrame({"year": [1947], "month": [5], "day": [8], "paksha": [2]})
    assert tp.from_calendar(own, "hindu-lunar", months="ordinary", unix_days=True).tolist() == \
        [unix(datetime.date(2025, 8, 16))]
    assert "paksha" not in tp.to_calendar(s, "tamil").columns


def test_reasons():
    assert tessaly.date_problem(1947, 5, 8, "hindu-lunar", months="ordinary", paksha=2) is None
    assert tessaly.date_problem(1904, 11, 1, "hindu-lunar", months="ordinary", paksha=1) \
        .startswith("month 11 (Magha) does not exist in Shaka 1904, a kshaya year")
    assert "tithi 16 does not exist" in tessaly.date_problem(2082, 5, 16, "vikram",
                                                             months="ordinary", paksha=1)
    with pytest.raises(ValueError, match="holds one sunrise: it has no adhika"):
        tessaly.from_calendar(1947, 5, 8, "hindu-lunar", months="ordinary", paksha=2,
                              adhika_day=True, errors="raise")
    assert tessaly.from_calendar(1947, 5, 8, "hindu-lunar", months="ordinary", paksha=2,
                                 adhika_day=True, errors="coerce") is None
    with pytest.raises(ValueError, match="give paksha"):
        tessaly.from_calendar(1947, 5, 8, "hindu-lunar", months="ordinary")
    with pytest.raises(ValueError, match="paksha and adhika_day are for"):
        tessaly.from_calendar(5785, 6, 1, "hebrew", months="ordinary", paksha=1)
    with pytest.raises(ValueError, match="paksha and adhika_day are for"):
        tessaly.from_calendar(1947, 5, 8, "hindu-lunar", paksha=1)
    with pytest.raises(ValueError, match="paksha has 1 elements"):
        tessaly.from_calendar([1947, 1947], [5, 5], [8, 9], "hindu-lunar", months="ordinary",
                              paksha=[2])
    assert tessaly.is_valid([1947, 1904], [5, 11], [8, 1], "hindu-lunar", months="ordinary",
                            paksha=1) == [True, False]


def test_written_dates():
    assert tessaly.written_date(1947, 5, 23, "hindu-lunar") == "श्रावण कृष्ण अष्टमी, शक 1947"
    assert tessaly.written_date(1947, 5, 8, "hindu-lunar", months="ordinary", paksha=2,
                                locale="en") == "Shravana Krishna Ashtami, Shaka 1947"
    assert tessaly.written_date(2082, [6, 6], [7, 8], "vikram", locale="hi-u-nu-deva")[0] == \
        "भाद्रपद कृष्ण अष्टमी, विक्रम संवत २०८२"
    assert tessaly.written_date(1947, 4, 32, "tamil") == "32 ஆடி 1947"
    assert tessaly.native_locale("tamil") == "ta"


def test_month_names():
    assert tessaly.month_name("hindu-lunar", 1945, 5) == "Adhika Shravana"
    assert tessaly.month_name("vikram", 2080, 1) == "Chaitra Shukla"
    assert tessaly.month_names("vikram", 2039)[15] == "Chaitra Krishna"
    assert len(tessaly.month_names("vikram", 2080)) == 16
    assert tessaly.month_name("tamil", 1947, 10) == "Thai"


def test_festivals_as_published():
    by_year = {}
    for row in read_published("published-festivals.tsv"):
        by_year.setdefault(int(row["published"][:4]), []).append(row)
    for year, rows in by_year.items():
        found = {h.key: h for calendar in ("hindu-lunar", "tamil")
                 for h in tessaly.holidays(year, calendar)}
        for row in rows:
            key = row["festival"].replace("_", "-")
            assert found[key].first_day == unix(datetime.date.fromisoformat(row["ours"])), \
                (key, year, row["source"])
    listed = {h.key: h for h in tessaly.holidays(2025, "vikram")}
    assert listed["janmashtami"].first_day == unix(datetime.date(2025, 8, 16))
    assert {h.key for h in tessaly.holidays(2025)} >= {"diwali", "holi", "puthandu",
                                                       "thai-pongal"}
