"""Dates in the terms people write them: months as people number them and
years by the Gregorian year they begin in, both ways; whole columns checked
at once; names in each calendar's own script."""

import numpy
import pandas
import pytest

import tessaly
import tessaly.pandas as tp

rng = numpy.random.default_rng(22)


@pytest.fixture(autouse=True)
def shipped_table():
    tessaly.use_chinese_table()
    yield
    tessaly.use_chinese_table()


def test_every_result_has_its_months_as_people_number_them():
    days = numpy.array(["2024-02-14", "2024-03-15", "NaT", "2025-07-25"], dtype="datetime64[D]")
    hebrew = tessaly.to_calendar(days, "hebrew")
    assert hebrew.month.tolist() == [6, 7, None, 11]
    assert hebrew.ordinary_month.tolist() == [6, 6, None, 10]
    assert hebrew.leap_month.tolist() == [True, False, None, False]
    raw = tessaly.to_calendar(days, "hebrew", raw=True)
    assert raw.ordinary_month.tolist() == [6, 6, 0, 10]
    chinese = tessaly.to_calendar(days, "chinese", years="gregorian")
    assert chinese.year.tolist() == [2024, 2024, None, 2025]
    assert chinese.ordinary_month.tolist() == [1, 2, None, 6]
    assert chinese.leap_month.tolist() == [False, False, None, True]
    # Sequences and single days too; unpacking still gives three.
    year, month, day = tessaly.to_calendar([19767, 19797], "hebrew")
    assert list(tessaly.to_calendar([19767, 19797], "hebrew").leap_month) == [True, False]
    one = tessaly.to_calendar(19767, "hebrew")
    assert (one.ordinary_month, one.leap_month) == (6, True)
    assert tessaly.to_calendar(20294, "chinese", years="gregorian") == (2025, 7, 1)
    with pytest.raises(ValueError, match="years='gregorian' is for the calendars"):
        tessaly.to_calendar(0, "hebrew", years="gregorian")
    with pytest.raises(ValueError, match="years must be one of era, gregorian"):
        tessaly.to_calendar(0, "chinese", years="lunar")


@pytest.mark.parametrize("calendar, years", [("hebrew", "era"), ("chinese", "era"),
                                             ("chinese", "gregorian"), ("gregorian", "era"),
                                             ("coptic", "era")])
def test_ordinary_form_round_trips(calendar, years):
    days = rng.integers(-20000, 45000, 50_000).astype(numpy.int32)
    dates = tessaly.to_calendar(days, calendar, raw=True, years=years)
    back = tessaly.from_calendar(dates.year, dates.ordinary_month, dates.day, calendar,
                                 months="ordinary", leap_month=dates.leap_month, years=years,
                                 raw=True, errors="raise")
    assert numpy.array_equal(back, days)
    # Read as positions, the leap months of those years come out elsewhere.
    if calendar in ("hebrew", "chinese") and years == "era":
        wrong = tessaly.from_calendar(dates.year, dates.ordinary_month, dates.day, calendar,
                                      raw=True)
        assert not numpy.array_equal(wrong, days)


def test_a_lunar_birthday_as_people_write_it():
    tessaly.use_chinese_table("korea")
    # The 15th of the 8th month of 2025's lunar year, after a leap sixth.
    assert tessaly.from_calendar(2025, 8, 15, "chinese", months="ordinary",
                                 years="gregorian") == 20367  # 2025-10-06
    assert tessaly.from_calendar(4662, 8, 15, "chinese") == 20337  # the position: 2025-09-06
    # The same birthday in the Korean calendar, which needs no table.
    assert tessaly.from_calendar(2025, 8, 15, "korean", months="ordinary",
                                 years="gregorian") == 20367


def test_the_korean_and_vietnamese_holidays():
    def first_days(calendar, key):
        return [h.first_day for h in tessaly.holidays(2025, calendar) if h.key == key]
    assert first_days("korean", "seollal") == [20117]  # 2025-01-29
    assert first_days("korean", "chuseok") == [20367]  # 2025-10-06
    assert first_days("vietnamese", "tet") == [20117]


def test_months_the_year_does_not_have():
    year = numpy.array([5784, 5785, 5785, 5784])
    leap = numpy.array([True, True, False, False])
    days = tessaly.from_calendar(year, 6, 1, "hebrew", months="ordinary", leap_month=leap)
    assert numpy.ma.getmaskarray(days).tolist() == [False, True, False, False]
    with pytest.raises(ValueError, match="row 1: leap month 6 does not exist in 5785, a year "
                                         "without a leap month"):
        tessaly.from_calendar(year, 6, 1, "hebrew", months="ordinary", leap_month=leap,
                              errors="raise")
    assert tessaly.from_calendar(5785, 6, 1, "hebrew", months="ordinary", leap_month=True) is None
    assert tessaly.date_problem(5784, 6, 30, "hebrew", months="ordinary") == \
        "day 30 does not exist: month 6 (Adar II) of 5784 has 29 days"
    assert tessaly.is_valid([5784, 5785], [6, 6], [30, 30], "hebrew", months="ordinary",
                            leap_month=[True, True]) == [True, False]
    with pytest.raises(ValueError, match="leap_month is for months='ordinary'"):
        tessaly.from_calendar(5784, 6, 1, "hebrew", leap_month=True)
    with pytest.raises(ValueError, match="the year that began in 2025 is 4662"):
        tessaly.check_date(2025, 8, 15, "chinese")


def test_whole_columns_checked_at_once_agree_with_each_message():
    n = 20_000
    for calendar, years in (("hebrew", (5700, 5800)), ("gregorian", (1900, 2100)),
                            ("chinese", (4600, 4700))):
        year = rng.integers(*years, n).astype(numpy.int32)
        month = rng.integers(0, 15, n).astype(numpy.int32)
        day = rng.integers(0, 32, n).astype(numpy.int32)
        valid = tessaly.is_valid(year, month, day, calendar)
        for i in rng.choice(n, 300, replace=False):
            problem = tessaly.date_problem(int(year[i]), int(month[i]), int(day[i]), calendar)
            assert valid[i] == (problem is None), (calendar, year[i], month[i], day[i], problem)


def test_names_in_each_calendars_own_script():
    assert tessaly.written_date(5784, 7, 5, "hebrew") == "ה׳ באדר ב׳ תשפ״ד"
    assert tessaly.written_date(1445, 9, 5, "islamic") == "٥ رمضان ١٤٤٥ هـ"
    assert tessaly.written_date([1445, 1446], 9, 5, "islamic", locale="ar-u-nu-latn") == \
        ["5 رمضان 1445 هـ", "5 رمضان 1446 هـ"]
    assert tessaly.written_date(2025, 6, 15, "chinese", months="ordinary", leap_month=True,
                                years="gregorian") == "2025乙巳年闰六月十五"
    assert tessaly.written_date(5784, 7, 5, "hebrew", locale="en") == "5 Adar II 5784"
    assert tessaly.written_date(5785, 7, 5, "hebrew") is None
    assert tessaly.month_name("hebrew", 5784, 6, locale="native") == "אדר א׳"
    assert tessaly.month_names("chinese", 4662, locale="zh")[6] == "闰六月"
    assert tessaly.year_name("chinese", 2025, years="gregorian") == "乙巳"
    assert tessaly.year_name("chinese", 4662, locale="en") == "Yisi"
    assert tessaly.native_locale("minguo") == "zh-Hant"
    with pytest.raises(ValueError, match="hebrew is written here in 'he'"):
        tessaly.written_date(5784, 7, 5, "hebrew", locale="ar")


def test_names_of_more_than_one_calendar_and_holidays_everywhere():
    with pytest.raises(ValueError, match='"hijri" is used for more than one calendar'):
        tessaly.to_calendar(0, "hijri")
    assert tessaly.to_calendar(0, "islamic-civil") == tessaly.to_calendar(0, "islamic")
    eid = [h for h in tessaly.holidays(2025, "umm-al-qura") if h.key == "eid-al-fitr"]
    assert [h.first_day for h in eid] == [20177]  # 2025-03-30
    with pytest.raises(ValueError, match="has no holidays of its own"):
        tessaly.holidays(2025, "thai-solar")
    frame = tp.holidays(2025, "hebrew", region="israel")
    assert set(frame["region"]) == {"everywhere", "israel"}


def test_frames_in_ordinary_form():
    series = pandas.Series(pandas.to_datetime(["2024-02-14", None, "2025-07-25"]))
    frame = tp.to_calendar(series, "chinese")
    assert frame["leap_month"].tolist() == [False, pandas.NA, True]
    back = tp.from_calendar(frame, "chinese", months="ordinary")
    assert back.equals(tp.from_calendar(frame, "chinese"))
    # A frame of one's own, with the months as people number them.
    own = pandas.DataFrame({"year": [2025], "month": [8], "day": [15]})
    assert tp.from_calendar(own, "chinese", months="ordinary", years="gregorian",
                            unix_days=True).tolist() == [20367]


def test_months_worked_out_later_use_the_table_of_the_conversion():
    # Every day of 1980 to 1999; China and Korea differ in some of those
    # years' leap months (1987: China's leap sixth, Korea's leap seventh).
    days = numpy.arange(3652, 10957, dtype=numpy.int32)
    expected, later = {}, {}
    for table in ("china", "korea"):
        tessaly.use_chinese_table(table)
        at_once = tessaly.to_calendar(days.tolist(), "chinese")  # sequences: at once
        expected[table] = (list(at_once.ordinary_month), list(at_once.leap_month))
        later[table] = tessaly.to_calendar(days, "chinese", raw=True)
    tessaly.use_chinese_table("vietnam")
    assert expected["china"] != expected["korea"]
    for table, result in later.items():
        assert (result.ordinary_month.tolist(), result.leap_month.tolist()) == expected[table]
