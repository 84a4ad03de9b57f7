"""The package's functions: installation, calendar names, numpy columns,
missing values, errors, and what the support library adds (validation,
month names, year layouts, the shipped Chinese table)."""

import array
import datetime
import os
import re
import subprocess
import sys
import threading
import tracemalloc

import numpy
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import tessaly
from tessaly import Calendar

INT32_MIN, INT32_MAX = -(2**31), 2**31 - 1
EPOCH = tessaly.UNIX_EPOCH_DAY_NUMBER
NUMBERS = [int(c) for c in Calendar]


def fresh_python(code, **env):
    """Runs code in a new interpreter with this package and no overrides."""
    environment = {k: v for k, v in os.environ.items() if not k.startswith("TESSALY_")}
    environment.update(env)
    out = subprocess.run([sys.executable, "-c", code], env=environment, capture_output=True,
                         text=True, timeout=60)
    assert out.returncode == 0, out.stderr
    return out.stdout


class TestInstallation:
    def test_found_without_environment_variables(self):
        out = fresh_python(
            "import tessaly, os\n"
            "print(tessaly.library().path)\n"
            "print(sorted(tessaly.chinese_tables()))\n"
            "print(os.path.isfile(os.path.join(os.path.dirname(tessaly.__file__), 'py.typed')))\n"
            "print(tessaly.to_calendar(19797, 'hebrew'))\n"
        )
        path, tables, typed, date = out.splitlines()
        assert os.path.isabs(path)
        assert tessaly.DEFAULT_CHINESE_TABLE in tables
        assert typed == "True"
        assert date == "ConvertedDates(year=5784, month=7, day=5, leap_month=False, ordinary_month=6)"

    def test_plain_sequences_need_no_numpy(self):
        # An interpreter where numpy cannot be imported at all.
        out = fresh_python(
            "import sys, array\n"
            "sys.modules['numpy'] = None\n"
            "import tessaly\n"
            "r = tessaly.to_calendar([0, 19797], 'gregorian')\n"
            "print(type(r.year).__name__, list(r.year), sys.modules['numpy'])\n"
            "print(list(tessaly.from_calendar(array.array('i', [1970]), [1], [1], 1)))\n"
        )
        assert out.splitlines() == ["array [1970, 2024] None", "[0]"]

    def test_library_override_is_reported_when_missing(self):
        out = fresh_python(
            "import tessaly\n"
            "try:\n    tessaly.to_calendar(0, 1)\n"
            "except tessaly.LibraryError as e:\n    print(e)\n",
            TESSALY_LIBRARY="/nonexistent/libtessaly.so",
        )
        assert "/nonexistent/libtessaly.so" in out and "TESSALY_LIBRARY" in out


class TestCalendars:
    def test_every_spelling_means_one_number(self):
        hebrew = int(Calendar.HEBREW)
        for spelling in ("hebrew", "Hebrew", "jewish", " HEBREW ", Calendar.HEBREW, hebrew,
                         numpy.int32(hebrew)):
            assert tessaly.to_calendar(19797, spelling) == (5784, 7, 5), spelling
            assert tessaly.from_calendar(5784, 7, 5, spelling) == 19797, spelling
            assert tessaly.month_name(spelling, 5784, 7) == "Adar II"
            assert tessaly.year_layout(spelling, 5784).calendar is Calendar.HEBREW
        assert Calendar.PERSIAN_ARITHMETIC is Calendar.PERSIAN_MODERN
        assert str(Calendar.PERSIAN_MODERN) == "persian-modern"
        assert Calendar.GREGORIAN.index == 0 and Calendar.GREGORIAN.number == 1

    def test_the_list_is_the_libraries(self):
        listed = tessaly.calendars()
        assert [int(c.calendar) for c in listed] == list(range(1, len(listed) + 1))
        assert len(listed) >= 9
        for info in listed:
            assert Calendar(int(info.calendar)).calendar_name == info.name
            assert tessaly.library()._state.support().calendar_number(info.name.encode()) == int(
                info.calendar)
        persian = next(c for c in listed if c.name == "persian")
        assert (persian.first_year, persian.last_year) == (-1096, 2327)

    @pytest.mark.parametrize(
        "calendar, error, message",
        [
            ("babylonian", ValueError, "calendar: unknown calendar 'babylonian'"),
            ("", ValueError, "unknown calendar"),
            (0, ValueError, "calendar: 0 is not a calendar number"),
            (10**6, ValueError, "is not a calendar number"),
            (-1, ValueError, "is not a calendar number"),
            (3.0, TypeError, "calendar must be"),
            (True, TypeError, "not bool"),
            (None, TypeError, "calendar must be"),
            (b"hebrew", TypeError, "calendar must be"),
        ],
    )
    def test_wrong_calendars(self, calendar, error, message):
        for call in (
            lambda: tessaly.to_calendar([0], calendar),
            lambda: tessaly.from_calendar([1970], [1], [1], calendar),
            lambda: tessaly.year_layout(calendar, 2000),
            lambda: tessaly.month_name(calendar, 2000, 1),
            lambda: tessaly.date_problem(2000, 1, 1, calendar),
        ):
            with pytest.raises(error, match=message):
                call()


class TestNumpy:
    def test_int32_columns_go_in_without_a_copy(self):
        days = numpy.arange(-500_000, 500_000, dtype=numpy.int32)
        tracemalloc.start()
        try:
            tessaly.to_calendar(days, "hebrew", raw=True)
            peak = tracemalloc.get_traced_memory()[1]
        finally:
            tracemalloc.stop()
        assert peak < 3.5 * days.nbytes  # the three outputs, no fourth column

    def test_results_follow_the_input_type(self):
        as_numpy = tessaly.to_calendar(numpy.array([0, 19797], numpy.int32), "gregorian")
        assert all(isinstance(c, numpy.ma.MaskedArray) and c.dtype == numpy.int32
                   for c in as_numpy)
        raw = tessaly.to_calendar(numpy.array([0]), "gregorian", raw=True)
        assert type(raw.year) is numpy.ndarray
        assert isinstance(tessaly.to_calendar(array.array("i", [0]), 1).year, array.array)
        assert isinstance(tessaly.to_calendar((0, 1), 1).year, array.array)
        back = tessaly.from_calendar(*as_numpy, "gregorian")
        assert back.dtype == numpy.dtype("datetime64[D]")
        assert back.tolist() == [datetime.date(1970, 1, 1), datetime.date(2024, 3, 15)]
        assert tessaly.from_calendar(*as_numpy, "gregorian", raw=True).dtype == numpy.int32

    @pytest.mark.parametrize(
        "values, unit, expected",
        [
            (["2024-03-15"], "D", [19797]),
            (["2024-03-15T23:59:59"], "s", [19797]),
            (["1969-12-31T23:59:59.999999999"], "ns", [-1]),  # floored, not truncated
            (["1969-12-31T00:00:00.001"], "ms", [-1]),
            (["1582-10-15T05"], "h", [-141427]),
            (["-4713-11-24"], "D", [-EPOCH]),
        ],
    )
    def test_datetimes_of_a_day_or_finer(self, values, unit, expected):
        dates = numpy.array(values, dtype=f"datetime64[{unit}]")
        reference = tessaly.to_calendar(numpy.array(expected, numpy.int32), "julian-gregorian")
        result = tessaly.to_calendar(dates, "julian-gregorian")
        for got, want in zip(result, reference):
            assert got.tolist() == want.tolist()

    @pytest.mark.parametrize("dtype", ["datetime64[W]", "datetime64[M]", "datetime64[Y]",
                                       "datetime64", "float64", "bool", "object", "U10"])
    def test_other_dtypes_are_type_errors(self, dtype):
        with pytest.raises(TypeError, match="days"):
            tessaly.to_calendar(numpy.zeros(2, dtype=dtype), 1)

    def test_missing_values_are_masked_and_raw_values_stay_available(self):
        days = numpy.ma.MaskedArray(
            numpy.array(["2024-03-15", "NaT", "2000-01-01", "2999-01-01"], "datetime64[D]"),
            mask=[False, False, True, False],
        )
        year, month, day = tessaly.to_calendar(days, "persian")  # 2999 is past its range
        assert year.mask.tolist() == [False, True, True, True]
        assert (year[0], month[0], day[0]) == (1402, 12, 25)
        raw = tessaly.to_calendar(days, "persian", raw=True)
        assert raw.day.tolist()[1:] == [-1, -1, -1] and raw.month.tolist()[1:] == [0, 0, 0]
        # Back again: masked where an input is masked or the year fails.
        back = tessaly.from_calendar(year, month, day, "persian")
        assert back.mask.tolist() == [False, True, True, True]
        assert back[0] == numpy.datetime64("2024-03-15")
        assert numpy.isnat(back.data[1:]).all()
        years = numpy.array([1402, 3000], numpy.int32)
        assert tessaly.from_calendar(years, 1, 1, "persian", raw=True)[1] == tessaly.FAILED_UNIX_DAY

    def test_day_number_zero_is_a_date_not_a_failure(self):
        # 1 January 4713 BC (Julian) is day number 0, the failure value too.
        result = tessaly.from_calendar(numpy.array([-4712, -4712]), numpy.array([1, 14]), 1,
                                       "julian")
        assert result.mask.tolist() == [False, True]
        assert result[0] == numpy.datetime64("-4713-11-24")
        assert tessaly.from_calendar(-4712, 1, 1, "julian") == -EPOCH
        assert tessaly.from_calendar(-4712, 14, 1, "julian") is None

    def test_broadcasting_and_lengths(self):
        years = numpy.arange(5780, 5790)
        new_years = tessaly.from_calendar(years, 1, 1, "hebrew", raw=True)
        assert new_years.tolist() == [tessaly.from_calendar(int(y), 1, 1, "hebrew") for y in years]
        with pytest.raises(ValueError, match="differ in length"):
            tessaly.from_calendar(numpy.arange(3), numpy.arange(2), 1, 1)
        with pytest.raises(ValueError, match="differ in length"):
            tessaly.from_calendar([1970, 1971], [1], [1, 1], 1)

    @settings(max_examples=60, deadline=None)
    @given(st.sampled_from(NUMBERS),
           st.lists(st.integers(INT32_MIN, INT32_MAX), min_size=1, max_size=300))
    def test_round_trips_over_the_whole_range(self, calendar, values):
        if calendar == int(Calendar.CHINESE):
            tessaly.use_chinese_table()
        days = numpy.array(values, dtype=numpy.int64)
        year, month, day = tessaly.to_calendar(days, calendar)
        lib = tessaly.library()
        for i, unix_day in enumerate(values):
            day_number = unix_day + EPOCH
            fits = day_number <= INT32_MAX
            date = lib.day_to_dmy(day_number, Calendar(calendar)) if fits else None
            if date is None:
                assert year.mask[i], unix_day
            else:
                assert (year[i], month[i], day[i]) == (date.year, date.month, date.day)
        back = tessaly.from_calendar(year, month, day, calendar)
        converted = ~numpy.ma.getmaskarray(year)
        assert (back.data[converted].view(numpy.int64) == days[converted]).all()
        assert (back.mask == ~converted).all()

    def test_plain_sequences_keep_the_librarys_values(self):
        year, month, day = tessaly.to_calendar([0, 2**31 - 1], "gregorian")
        assert list(zip(year, month, day)) == [(1970, 1, 1), (0, 0, -1)]
        assert list(tessaly.from_calendar([1970, 3000], [1, 1], [1, 1], "persian")) == [
            tessaly.from_calendar(1970, 1, 1, "persian"), tessaly.FAILED_UNIX_DAY]
        assert tessaly.to_calendar(datetime.date(2024, 3, 15), 1) == (2024, 3, 15)
        assert tessaly.to_calendar([datetime.date(1970, 1, 2)], 1).day[0] == 2
        assert tessaly.to_calendar(2**31 - 1, "gregorian") is None
        assert tessaly.to_calendar(numpy.datetime64("2024-03-15T12:00"), "hebrew") == (5784, 7, 5)
        assert tessaly.to_calendar(numpy.datetime64("NaT"), "hebrew") is None


def test_columns_longer_than_a_call_go_in_pieces(monkeypatch):
    # The library counts elements in 32 bits; a column beyond that must not
    # be cut to its count modulo 2^32.
    monkeypatch.setattr(tessaly._api, "_LONGEST_CALL", 7)
    days = numpy.arange(19790, 19813, dtype=numpy.int32)
    year, month, day = tessaly.to_calendar(days, "hebrew")
    expected = [tessaly.to_calendar(int(d), "hebrew") for d in days]
    assert list(zip(year.tolist(), month.tolist(), day.tolist())) == expected
    assert (tessaly.from_calendar(year, month, day, "hebrew", raw=True) == days).all()
    assert list(tessaly.from_calendar(list(year), list(month), list(day), 3)) == list(days)
    # The Library class, the C calls one for one, refuses such columns.
    monkeypatch.setattr(tessaly._library, "_INT32_MAX", 4)
    with pytest.raises(ValueError, match="more than one call converts"):
        tessaly.library().to_calendar([0] * 5, 1)


class TestErrors:
    @pytest.mark.parametrize(
        "call, error, message",
        [
            (lambda: tessaly.to_calendar([0, 1.5], 1), TypeError, r"days\[1\]"),
            (lambda: tessaly.to_calendar("2024", 1), TypeError, "days"),
            (lambda: tessaly.to_calendar(None, 1), TypeError, "days"),
            (lambda: tessaly.to_calendar(1.0, 1), TypeError, "days"),
            (lambda: tessaly.to_calendar([True], 1), TypeError, "bool"),
            (lambda: tessaly.to_calendar(numpy.zeros((2, 2), numpy.int32), 1), TypeError,
             "one-dimensional"),
            (lambda: tessaly.to_calendar([2**31], 1), ValueError, r"days\[0\]"),
            (lambda: tessaly.to_calendar(numpy.array([0, -(2**31) - 1]), 1), ValueError,
             r"days\[1\]"),
            (lambda: tessaly.to_calendar(numpy.array([2**32], numpy.uint64), 1), ValueError,
             "days"),
            (lambda: tessaly.to_calendar(numpy.array(["9999999-01-01"], "datetime64[D]"), 1),
             ValueError, "days"),
            (lambda: tessaly.from_calendar([1970], [1], [1.0], 1), TypeError, r"day\[0\]"),
            (lambda: tessaly.from_calendar(numpy.array([1.0]), 1, 1, 1), TypeError, "year"),
            (lambda: tessaly.from_calendar(2**31, 1, 1, 1), ValueError, "year"),
            (lambda: tessaly.from_calendar(1970, 1, 1, 1, errors="loud"), ValueError, "errors"),
            (lambda: tessaly.year_layout(1, "2000"), TypeError, "year"),
            (lambda: tessaly.year_layout("persian", 3000), ValueError, "year: 3000"),
            (lambda: tessaly.month_name(1, 2000, 2**40), ValueError, "month"),
            (lambda: tessaly.use_chinese_table("no-such-table.bin"), ValueError, "table"),
            (lambda: tessaly.use_chinese_table(b"\x05\x00\x34\x12"), ValueError, "announces"),
            (lambda: tessaly.use_chinese_table(42), TypeError, "bytes-like"),
        ],
    )
    def test_wrong_types_and_values(self, call, error, message):
        with pytest.raises(error, match=message):
            call()

    @settings(max_examples=300, deadline=None)
    @given(st.data())
    def test_anything_gives_a_result_or_a_type_or_value_error(self, data):
        scalars = st.one_of(st.integers(), st.floats(), st.text(max_size=3), st.none(),
                            st.booleans(), st.dates(), st.binary(max_size=6))
        arrays = st.sampled_from(["i1", "u2", "i4", ">i4", "u4", "i8", "u8", "f8", "?",
                                 "M8[D]", "M8[ns]", "M8[h]", "O"]).flatmap(
            lambda dtype: st.lists(st.integers(-(2**40), 2**40), max_size=5).map(
                lambda v: numpy.array(v, dtype="i8").astype(dtype)))
        anything = st.one_of(scalars, arrays, st.lists(scalars, max_size=4))
        calendars = st.one_of(st.sampled_from(NUMBERS + ["hebrew", "chinese"]), scalars)
        name, call = data.draw(st.sampled_from([
            ("to", lambda a, b, c, cal: tessaly.to_calendar(a, cal)),
            ("from", lambda a, b, c, cal: tessaly.from_calendar(a, b, c, cal)),
            ("coerce", lambda a, b, c, cal: tessaly.from_calendar(a, b, c, cal, errors="coerce")),
            ("layout", lambda a, b, c, cal: tessaly.year_layout(cal, a)),
            ("month", lambda a, b, c, cal: tessaly.month_name(cal, a, b)),
            ("problem", lambda a, b, c, cal: tessaly.date_problem(a, b, c, cal)),
            ("valid", lambda a, b, c, cal: tessaly.is_valid(a, b, c, cal)),
            ("holidays", lambda a, b, c, cal: tessaly.holidays(a, cal, where=b)),
            ("day name", lambda a, b, c, cal: tessaly.chinese_day_name(a, b, leap=c)),
        ]))
        arguments = [data.draw(anything) for _ in range(3)] + [data.draw(calendars)]
        try:
            call(*arguments)
        except (TypeError, ValueError):
            pass

    def test_out_of_range_is_both_value_and_overflow_error(self):
        assert issubclass(tessaly.OutOfRangeError, ValueError)
        assert issubclass(tessaly.OutOfRangeError, OverflowError)


class TestSupport:
    @pytest.mark.parametrize(
        "date, calendar, problem",
        [
            ((2024, 2, 29), "gregorian", None),
            ((2024, 2, 30), "gregorian",
             "day 30 does not exist: month 2 (February) of 2024 has 29 days"),
            ((5785, 7, 1), "hebrew",
             "month 7 (Adar II) does not exist in 5785, a common year; "
             "its months are 1 to 6 and 8 to 13"),
            ((5784, 7, 29), "hebrew", None),
        ],
    )
    def test_date_problems_in_the_commands_words(self, date, calendar, problem):
        assert tessaly.date_problem(*date, calendar) == problem
        assert tessaly.is_valid(*date, calendar) is (problem is None)
        if problem:
            with pytest.raises(ValueError, match=re.escape(problem)):
                tessaly.check_date(*date, calendar)
            with pytest.raises(ValueError, match="row 1: " + re.escape(problem)):
                tessaly.from_calendar([2000, date[0]], [1, date[1]], [1, date[2]], calendar,
                                      errors="raise")

    def test_validation_over_columns(self):
        year = numpy.array([2023, 2024, 2024, 2024, 2024])
        month = numpy.array([2, 2, 2, 13, 0])
        day = numpy.array([29, 29, 30, 1, 1])
        assert tessaly.is_valid(year, month, day, "gregorian").tolist() == [
            False, True, False, False, False]
        coerced = tessaly.from_calendar(year, month, day, "gregorian", errors="coerce")
        assert coerced.mask.tolist() == [True, False, True, True, True]
        # Without validation the library's run-on dates come back.
        assert tessaly.from_calendar(year, month, day, "gregorian")[2] == numpy.datetime64(
            "2024-03-01")
        assert tessaly.is_valid([2023, 2024], [2, 2], [29, 29], "gregorian") == [False, True]

    def test_month_names(self):
        assert tessaly.month_name("hebrew", 5784, 6) == "Adar I"
        assert tessaly.month_name("hebrew", 5785, 6) == "Adar"
        assert tessaly.month_name("hebrew", 5785, 7) is None
        assert tessaly.month_names("gregorian", 2024)[:2] == ("January", "February")
        assert tessaly.month_names("gregorian", 2024)[12] is None
        assert tessaly.month_name("gregorian", 2024, 3, short=True) == "Mar"
        assert tessaly.month_name("gregorian", 2024, 0) is None

    @pytest.mark.parametrize("calendar, year", [("hebrew", 5784), ("hebrew", 5785),
                                                ("islamic", 1445), ("french-republican", 3),
                                                ("persian", 1403), ("gregorian", 1900),
                                                ("julian-gregorian", 1582)])
    def test_year_layouts_agree_with_the_conversions(self, calendar, year):
        layout = tessaly.year_layout(calendar, year)
        assert layout.first_day == tessaly.from_calendar(year, 1, 1, calendar)
        assert layout.end_day == tessaly.year_layout(calendar, year + 1).first_day
        assert sum(m.length for m in layout.months) == layout.length
        for month in layout.months:
            assert month.first_day == tessaly.from_calendar(year, month.position, 1, calendar)
            assert month.name == tessaly.month_name(calendar, year, month.position)
            assert tessaly.to_calendar(month.first_day, calendar) == (year, month.position, 1)
            last = tessaly.to_calendar(month.first_day + month.length - 1, calendar)
            assert (last.year, last.month) == (year, month.position)
        assert (layout.leap_position == 7) == (calendar == "hebrew" and year == 5784)


class TestChinese:
    def test_shipped_table_installed_on_first_use(self):
        out = fresh_python(
            "import tessaly\nprint(tessaly.to_calendar(19763, 'chinese'))\n"
            "print([(c.first_year, c.last_year) for c in tessaly.calendars()"
            " if c.name == 'chinese'])\n")
        assert out.splitlines() == [
            "ChineseDates(year=4661, month=1, day=1, leap_month=False, ordinary_month=1)",
            "[(4282, 4942)]",
        ]

    def test_the_countries_tables(self):
        assert set(tessaly.CHINESE_TABLES.values()) <= set(tessaly.chinese_tables())
        days = numpy.arange(-118_000, 120_000, dtype=numpy.int32)  # 1646 to 2298
        try:
            results = {}
            for country in ("china", "korea", "vietnam"):
                tessaly.use_chinese_table(country)
                years = next(c for c in tessaly.calendars() if c.name == "chinese")
                assert (years.first_year, years.last_year) == (4282, 4942)
                results[country] = tessaly.to_calendar(days, "chinese", raw=True)
                assert (results[country].day != -1).all()
            # Each country's clocks move some new moons across midnight.
            for other in ("korea", "vietnam"):
                assert (results[other].day != results["china"].day).any()
        finally:
            tessaly.use_chinese_table()

    def test_results_pickle(self, chinese_reference):
        import pickle

        for days in (19797, numpy.array([19797, 0], numpy.int32)):
            result = tessaly.to_calendar(days, "chinese")
            again = pickle.loads(pickle.dumps(result))
            assert type(again) is tessaly.ChineseDates
            assert repr(again) == repr(result)

    def test_a_missing_shipped_table_is_a_clear_error(self):
        out = fresh_python(
            "import tessaly, tessaly._api\n"
            "tessaly._api.chinese_tables = lambda: {}\n"
            "try:\n    tessaly.to_calendar(19763, 'chinese')\n"
            "except tessaly.LibraryError as e:\n    print(e)\n"
            "tessaly.use_chinese_table(None)\n"
            "print(tessaly.to_calendar(19763, 'chinese'))\n"
        )
        assert tessaly.DEFAULT_CHINESE_TABLE in out and "use_chinese_table" in out
        assert out.splitlines()[-1] == "None"  # no table, as chosen

    def test_leap_months_per_element_against_the_listing(self, chinese_reference):
        starts, expected_leap, expected_ordinary = [], [], []
        for row in chinese_reference[:-4]:
            year, leap_slot = int(row["chinese_year"]), int(row["leap_slot"])
            first = int(row["new_year_jdn"]) - EPOCH
            for position, length in enumerate(map(int, row["month_lengths"].split(",")), 1):
                starts.append(first + length - 1)  # each month's last day
                first += length
                expected_leap.append(position == leap_slot)
                expected_ordinary.append(position - (1 if leap_slot and position >= leap_slot
                                                     else 0))
        result = tessaly.to_calendar(numpy.array(starts, numpy.int32), "chinese")
        assert not result.year.mask.any()
        assert result.leap_month.tolist() == expected_leap
        assert result.ordinary_month.tolist() == expected_ordinary
        listed = tessaly.to_calendar(starts, "chinese")
        assert listed.leap_month == expected_leap
        assert list(listed.ordinary_month) == expected_ordinary

    def test_leap_months_from_many_threads(self, chinese_reference):
        # The library's own leap-month query is process-wide; the package
        # derives each element's from its year's layout instead.
        days = numpy.arange(-21000, 45000, dtype=numpy.int32)
        expected = tessaly.to_calendar(days, "chinese")
        failures = []

        def convert():
            for _ in range(5):
                got = tessaly.to_calendar(days, "chinese")
                if not (got.leap_month == expected.leap_month).all():
                    failures.append(got)

        threads = [threading.Thread(target=convert) for _ in range(6)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        assert not failures

    def test_layouts_of_the_shipped_table(self, chinese_reference):
        for row in chinese_reference[::17]:
            year = int(row["chinese_year"])
            layout = tessaly.year_layout("chinese", year)
            assert layout.first_day == int(row["new_year_jdn"]) - EPOCH
            assert [m.length for m in layout.months] == [
                int(x) for x in row["month_lengths"].split(",")]
            assert layout.leap_position == int(row["leap_slot"])
        info = next(c for c in tessaly.calendars() if c.name == "chinese")
        assert (info.first_year, info.last_year) == (int(chinese_reference[0]["chinese_year"]),
                                                     int(chinese_reference[-1]["chinese_year"]))

    def test_choosing_and_removing_the_table(self, chinese_reference, tmp_path):
        tessaly.use_chinese_table(None)
        assert tessaly.to_calendar(19763, "chinese") is None  # stays uninstalled
        path = tmp_path / "table.bin"
        path.write_bytes(tessaly.encode_chinese_table(4660, [0x699555] * 2))
        tessaly.use_chinese_table(path)
        assert tessaly.from_calendar(4660, 1, 1, "chinese") == 2459987 - EPOCH
        assert tessaly.from_calendar(4662, 1, 1, "chinese") is None


class TestOut:
    def test_results_land_in_the_callers_arrays(self):
        days = numpy.arange(19790, 19800, dtype=numpy.int32)
        out = tuple(numpy.zeros(10, numpy.int32) for _ in range(3))
        result = tessaly.to_calendar(days, "hebrew", out=out)
        assert all(numpy.shares_memory(r, o) for r, o in zip(result, out))
        assert out[2][0] == tessaly.to_calendar(19790, "hebrew").day
        back = numpy.zeros(10, numpy.int32)
        assert tessaly.from_calendar(*out, "hebrew", raw=True, out=back) is back
        assert (back == days).all()
        # In place: the days become the day column.
        inplace = days.copy()
        tessaly.to_calendar(inplace, "hebrew", out=(out[0], out[1], inplace))
        assert (inplace == out[2]).all()

    @pytest.mark.parametrize(
        "call, error",
        [
            (lambda d, o: tessaly.to_calendar(d, 1, out=o[:2]), TypeError),
            (lambda d, o: tessaly.to_calendar(d, 1, out=(o[0], o[0], o[1])), ValueError),
            (lambda d, o: tessaly.to_calendar(d, 1, out=(o[0], o[1], o[2][:3])), ValueError),
            (lambda d, o: tessaly.to_calendar(d, 1, out=(o[0], o[1], o[2].astype("i8"))),
             TypeError),
            (lambda d, o: tessaly.to_calendar(list(d), 1, out=o), TypeError),
            (lambda d, o: tessaly.from_calendar(*o, 1, out=d), ValueError),  # needs raw
            (lambda d, o: tessaly.from_calendar(*o, 1, raw=True, out=o[0]), ValueError),
        ],
    )
    def test_wrong_outputs(self, call, error):
        days = numpy.zeros(4, numpy.int32)
        out = tuple(numpy.ones(4, numpy.int32) for _ in range(3))
        with pytest.raises(error):
            call(days, out)


class TestHolidays:
    @pytest.mark.parametrize(
        "key, calendar, date, days, where",
        [
            ("easter", "gregorian", "2024-03-31", 1, "everywhere"),
            ("easter-orthodox", "julian", "2024-05-05", 1, "everywhere"),
            ("passover", "hebrew", "2024-04-23", 8, "diaspora"),
            ("passover", "hebrew", "2024-04-23", 7, "israel"),
            ("spring-festival", "chinese", "2024-02-10", 1, "everywhere"),
            ("nowruz", "persian", "2024-03-20", 1, "everywhere"),
            ("rosh-hashanah", "hebrew", "2024-10-03", 2, "everywhere"),
        ],
    )
    def test_known_holidays_of_2024(self, key, calendar, date, days, where):
        tessaly.use_chinese_table()
        found = [h for h in tessaly.holidays(2024) if h.key == key and h.where == where]
        assert len(found) == 1, found
        holiday = found[0]
        assert str(holiday.calendar) == calendar and holiday.days == days
        assert numpy.datetime64(holiday.first_day, "D") == numpy.datetime64(date)
        # The date in its own calendar is the same day.
        assert tessaly.from_calendar(holiday.year, holiday.month, holiday.day,
                                     holiday.calendar) == holiday.first_day

    def test_choosing_calendars_and_places(self):
        every = tessaly.holidays(2024)
        assert [h.first_day for h in every] == sorted(h.first_day for h in every)
        hebrew = tessaly.holidays(2024, "hebrew")
        assert hebrew == [h for h in every if h.calendar is Calendar.HEBREW]
        israel = tessaly.holidays(2024, "jewish", where="israel")
        assert {h.where for h in israel} == {"everywhere", "israel"}
        assert len(israel) < len(hebrew)
        assert {h.key for h in tessaly.holidays(2024, "coptic")} >= {"nayrouz", "coptic-christmas"}
        with pytest.raises(ValueError, match="minguo has no holidays of its own"):
            tessaly.holidays(2024, "minguo")
        assert [h.region for h in israel] == [h.where for h in israel]
        assert tessaly.holidays(2024, "hebrew", region="israel") == israel
        with pytest.raises(ValueError, match="region"):
            tessaly.holidays(2024, where="jerusalem")
        with pytest.raises(TypeError, match="gregorian_year"):
            tessaly.holidays("2024")
        with pytest.raises(ValueError, match="calendar"):
            tessaly.holidays(2024, "nope")

    def test_chinese_names(self):
        assert tessaly.chinese_year_name(4661) == "甲辰"
        assert tessaly.chinese_year_name(4661, ascii=True) == "Jiachen"
        assert tessaly.chinese_zodiac(4661, ascii=True) == "Dragon"
        assert tessaly.chinese_day_name(2, 6, leap=True) == "闰二月初六"
        assert tessaly.chinese_day_name(13, 1) is None
