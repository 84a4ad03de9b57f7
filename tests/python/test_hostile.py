"""Hostile input to the package: every dtype, strides, read-only and
misaligned buffers, every datetime unit, masked and missing values, pandas
missing values and categoricals, threads that replace the Chinese table
while others convert, Dask graphs that outlive a table choice or hold a bad
partition. Each case gives a result that agrees with a plain reference, or a
TypeError or ValueError that names the argument; nothing crashes (stage 42
runs this file over the libraries built with the address and undefined
behaviour sanitizers too, where a misaligned read ends the run), and memory
stays bounded."""

import array
import os
import resource
import threading

import numpy
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import tessaly

INT64_MIN, INT64_MAX = -(2**63), 2**63 - 1
SANITIZED = "asan" in os.environ.get("LD_PRELOAD", "")
# Calendars whose columns take the library's fastest paths, and the Chinese
# one, whose column forms index the table.
CALENDARS = ["gregorian", "hebrew", "islamic", "french-republican", "persian", "chinese",
             "umm-al-qura"]
TICKS_PER_DAY = {"D": 1, "h": 24, "m": 1440, "s": 86_400, "ms": 86_400 * 10**3,
                 "us": 86_400 * 10**6, "ns": 86_400 * 10**9, "ps": 86_400 * 10**12,
                 "fs": 86_400 * 10**15, "as": 86_400 * 10**18}


def misaligned(values, offset=1, dtype=numpy.int32):
    """values as an array of `dtype` that starts `offset` bytes into a byte
    buffer: C-contiguous, writable and misaligned."""
    values = numpy.asarray(values, dtype=dtype)
    buffer = numpy.zeros(values.nbytes + 8, numpy.uint8)
    start = (-buffer.ctypes.data) % 8 + offset
    view = buffer[start:start + values.nbytes].view(dtype)
    view[...] = values
    assert not view.flags.aligned and view.flags.c_contiguous
    return view


def same(a, b):
    return all(numpy.array_equal(numpy.asarray(x), numpy.asarray(y)) for x, y in zip(a, b))


class TestMisalignedColumns:
    """A column at an odd address reaches the library as an aligned copy,
    and results for a misaligned `out` land in it by way of one."""

    @pytest.mark.parametrize("calendar", CALENDARS)
    @pytest.mark.parametrize("offset", [1, 2, 3])
    def test_to_and_from_calendar(self, calendar, offset):
        days = numpy.arange(-40_000, 60_000, 7, dtype=numpy.int32)
        expected = tessaly.to_calendar(days.copy(), calendar, raw=True)
        assert same(tessaly.to_calendar(misaligned(days, offset), calendar, raw=True), expected)
        year, month, day = (misaligned(c, offset) for c in expected[:3])
        back = tessaly.from_calendar(year, month, day, calendar, raw=True)
        assert numpy.array_equal(back, tessaly.from_calendar(*expected[:3], calendar, raw=True))
        coerced = tessaly.from_calendar(year, month, day, calendar, errors="coerce")
        assert numpy.array_equal(coerced.mask, expected.day == -1)
        assert tessaly.is_valid(year, month, day, calendar).tolist() == (expected.day != -1).tolist()

    def test_misaligned_outputs(self):
        days = numpy.arange(19_000, 21_000, dtype=numpy.int32)
        expected = tessaly.to_calendar(days, "hebrew", raw=True)
        out = tuple(misaligned(numpy.zeros(len(days)), offset) for offset in (1, 2, 3))
        result = tessaly.to_calendar(days, "hebrew", raw=True, out=out)
        assert all(r is o for r, o in zip(result, out)) and same(out, expected)
        back = misaligned(numpy.zeros(len(days)), 1)
        assert tessaly.from_calendar(*expected[:3], "hebrew", raw=True, out=back) is back
        assert numpy.array_equal(back, days)
        # In place: the misaligned days become the day column.
        in_place = misaligned(days, 1)
        tessaly.to_calendar(in_place, "hebrew", raw=True,
                            out=(numpy.zeros(len(days), numpy.int32),
                                 numpy.zeros(len(days), numpy.int32), in_place))
        assert numpy.array_equal(in_place, expected.day)

    def test_the_library_class(self):
        lib = tessaly.library()
        days = numpy.arange(-1000, 1000, dtype=numpy.int32)
        day, month, year = lib.to_calendar(days, 3)
        assert same(lib.to_calendar(misaligned(days), 3), (day, month, year))
        out = [misaligned(numpy.zeros(len(days)), k) for k in (1, 2, 3)]
        lib.to_calendar(misaligned(days), 3, out=out)
        assert same(out, (day, month, year))
        back = misaligned(numpy.zeros(len(days)), 2)
        lib.from_calendar(*(misaligned(c) for c in (day, month, year)), 3, out=back)
        assert numpy.array_equal(back, days)


class TestDtypesAndStrides:
    DTYPES = ["i1", "i2", "i4", "i8", "u1", "u2", "u4", "u8", ">i2", ">i4", ">i8", "<u4",
              "?", "f2", "f4", "f8", "c8", "O", "U4", "S4", "V4", "m8[D]", "m8[s]",
              "M8", "M8[Y]", "M8[M]", "M8[W]", "M8[D]", "M8[h]", "M8[m]", "M8[s]", "M8[ms]",
              "M8[us]", "M8[ns]", "M8[ps]", "M8[fs]", "M8[as]", "M8[7D]", "M8[2h]", "M8[3fs]"]

    @pytest.mark.parametrize("dtype", DTYPES)
    def test_every_dtype_converts_or_is_refused_by_name(self, dtype):
        values = numpy.array([0, 1, 100, 127], dtype="i8").astype(dtype)
        for call in (lambda v: tessaly.to_calendar(v, "hebrew"),
                     lambda v: tessaly.from_calendar(v, 1, 1, "hebrew"),
                     lambda v: tessaly.is_valid(5784, v, 1, "hebrew")):
            try:
                result = call(values)
            except (TypeError, ValueError) as error:
                assert any(name in str(error) for name in ("days", "year", "month", "day"))
                continue
            assert len(numpy.asarray(result[0] if isinstance(result, tuple) else result)) == 4
        kind = numpy.dtype(dtype).kind
        if kind in "iu":
            expected = tessaly.to_calendar(numpy.array([0, 1, 100, 127], numpy.int32), 3,
                                           raw=True)
            assert same(tessaly.to_calendar(values, 3, raw=True), expected)

    def test_strides_orders_and_lengths(self):
        base = numpy.arange(-3000, 3000, dtype=numpy.int64)
        for view in (base[::3], base[::-1], base[5:-5:7], numpy.asfortranarray(base),
                     base.astype(numpy.int32)[::2], base[:0]):
            expected = tessaly.to_calendar(numpy.ascontiguousarray(view, numpy.int32), 3,
                                           raw=True)
            assert same(tessaly.to_calendar(view, 3, raw=True), expected)
        with pytest.raises(TypeError, match="one-dimensional"):
            tessaly.to_calendar(base.reshape(2, -1), 3)
        with pytest.raises(TypeError, match="one-dimensional"):
            tessaly.to_calendar(numpy.zeros((), numpy.int32), 3)
        # A column in every element broadcast from one value.
        stretched = numpy.broadcast_to(numpy.int32(19797), (1000,))
        assert (tessaly.to_calendar(stretched, 1, raw=True).day == 15).all()

    def test_empty_columns(self):
        empty = numpy.array([], numpy.int32)
        assert all(len(c) == 0 for c in tessaly.to_calendar(empty, "chinese"))
        assert all(len(c) == 0 for c in tessaly.to_calendar(empty.astype("M8[ns]"), 3))
        # One-element columns stretch to none beside an empty one, as numpy
        # broadcasts them.
        assert len(tessaly.from_calendar(empty, 1, 1, "hebrew")) == 0
        assert len(tessaly.from_calendar(empty, numpy.array([1]), 1, "hebrew", raw=True)) == 0
        assert len(tessaly.is_valid(empty, 7, 1, "hebrew")) == 0
        with pytest.raises(ValueError, match="differ in length"):
            tessaly.from_calendar(empty, numpy.array([1, 2]), 1, "hebrew")
        assert list(tessaly.to_calendar([], 3).year) == []
        assert list(tessaly.from_calendar([], [], [], 3)) == []

    def test_read_only_inputs_and_outputs(self):
        days = numpy.arange(100, dtype=numpy.int32)
        days.flags.writeable = False
        assert same(tessaly.to_calendar(days, 1, raw=True),
                    tessaly.to_calendar(days.copy(), 1, raw=True))
        frozen = numpy.zeros(100, numpy.int32)
        frozen.flags.writeable = False
        with pytest.raises(ValueError, match="read-only"):
            tessaly.to_calendar(days, 1, out=(frozen, numpy.zeros(100, numpy.int32),
                                              numpy.zeros(100, numpy.int32)))
        with pytest.raises(TypeError, match="read-only"):
            tessaly.library().to_calendar(days, 1, out=(frozen, frozen.copy(), frozen.copy()))
        memory = memoryview(bytes(400)).cast("i")
        assert list(tessaly.library().to_calendar(memory, 1).year[:1]) == [1970]

    @settings(max_examples=200, deadline=None)
    @given(st.sampled_from(sorted(TICKS_PER_DAY)), st.integers(1, 1000),
           st.lists(st.integers(INT64_MIN + 1, INT64_MAX), min_size=1, max_size=20))
    def test_every_unit_floors_to_the_day(self, unit, count, ticks):
        # The day of a tick, floored as numpy floors, in Python's integers.
        dates = numpy.array(ticks, dtype="i8").view(f"M8[{count}{unit}]")
        days = [t * count // TICKS_PER_DAY[unit] for t in ticks]
        if not all(-(2**31) <= d < 2**31 for d in days):
            with pytest.raises(tessaly.OutOfRangeError, match="days"):
                tessaly.to_calendar(dates, "gregorian")
            return
        expected = tessaly.to_calendar(numpy.array(days, numpy.int32), "gregorian", raw=True)
        assert same(tessaly.to_calendar(dates, "gregorian", raw=True), expected)

    def test_the_finest_units_and_not_a_time(self):
        # A tick before the epoch is 31 December 1969; INT64_MIN is NaT.
        for unit in ("ps", "fs", "as"):
            dates = numpy.array([-1, 0, 1, INT64_MIN], dtype="i8").view(f"M8[{unit}]")
            year, month, day = tessaly.to_calendar(dates, "gregorian")
            assert day.tolist() == [31, 1, 1, None] and year.mask.tolist()[3]


class TestMissingValues:
    def test_masked_and_not_a_time(self):
        days = numpy.ma.MaskedArray(numpy.arange(5, dtype=numpy.int64), mask=[0, 1, 0, 1, 0])
        assert tessaly.to_calendar(days, 1).year.mask.tolist() == [False, True, False, True,
                                                                      False]
        # A masked element's value never reaches the library's checks.
        huge = numpy.ma.MaskedArray(numpy.array([0, 2**40]), mask=[False, True])
        assert tessaly.to_calendar(huge, 1).year.mask.tolist() == [False, True]
        with pytest.raises(TypeError, match="masked"):
            tessaly.library().to_calendar(huge, 1)

    def test_pandas_missing_values_come_out_missing(self):
        pandas = pytest.importorskip("pandas")
        import tessaly.pandas as tp

        stamps = pandas.Series(pandas.to_datetime(["2024-03-15", None, "2024-03-16"]))
        expected = [5, None, 6]
        for values in (
            stamps,
            stamps.dt.date,  # objects, with NaT for the missing date
            pandas.Series([stamps[0].date(), pandas.NA, stamps[2].date()], dtype=object),
            pandas.Series([stamps[0].date(), None, stamps[2].date()], dtype=object),
            pandas.Series([stamps[0].date(), float("nan"), stamps[2].date()], dtype=object),
            pandas.Series([stamps[0], pandas.NaT, stamps[2]], dtype=object),
            pandas.Series([19797, None, 19798], dtype="Int32"),
            pandas.Series([19797, None, 19798], dtype="Int64"),
            stamps.astype("category"),
            pandas.Series([19797, None, 19798], dtype="Int64").astype("category"),
            pandas.Index(stamps),
        ):
            frame = tp.to_calendar(values, "hebrew")
            assert frame["day"].astype(object).where(frame["day"].notna(), None).tolist() == \
                expected, values
        with pytest.raises(TypeError, match="not dates"):
            tp.to_calendar(pandas.Series(["2024-03-15", "soon"], dtype=object), "hebrew")
        with pytest.raises(TypeError, match="DataFrame"):
            tp.to_calendar(pandas.DataFrame({"a": stamps}), "hebrew")
        assert tp.to_calendar(pandas.Series(pandas.Categorical([None, None])), 1)["day"] \
            .isna().all()

    def test_frames_with_missing_and_categorical_columns(self):
        pandas = pytest.importorskip("pandas")
        import tessaly.pandas as tp

        frame = pandas.DataFrame({
            "year": pandas.Series([5784, 5784, None, 5784]).astype("category"),
            "month": pandas.Series([7, None, 7, 7], dtype="Int8"),
            "day": [5.0, 6.0, 7.0, float("nan")],
        })
        days = tp.from_calendar(frame, "hebrew", unix_days=True)
        assert days.isna().tolist() == [False, True, True, True]
        assert days[0] == tessaly.from_calendar(5784, 7, 5, "hebrew")
        for bad, error in ((frame.assign(day=[5.5, 1, 1, 1]), ValueError),
                           (frame.assign(day=["5", "6", "7", "8"]), TypeError),
                           (frame.assign(day=[True, False, True, False]), TypeError),
                           (frame.assign(day=[float("inf"), 1, 1, 1]), ValueError),
                           (frame.assign(day=[2.0**40, 1, 1, 1]), ValueError),
                           (frame.drop(columns="day"), ValueError)):
            with pytest.raises(error, match="day"):
                tp.from_calendar(bad, "hebrew")


class TestThreads:
    def test_tables_replaced_while_others_convert(self):
        # Each conversion sees one table whole: its result is China's or
        # Korea's, never a mixture, and nothing crashes.
        days = numpy.arange(-118_000, 120_000, 13, dtype=numpy.int32)
        try:
            expected = {}
            for country in ("china", "korea"):
                tessaly.use_chinese_table(country)
                expected[country] = tessaly.to_calendar(days, "chinese", raw=True)
            assert not same(expected["china"], expected["korea"])
            stop = threading.Event()
            problems = []

            def convert():
                while not stop.is_set():
                    got = tessaly.to_calendar(days, "chinese", raw=True)
                    if not any(same(got, e) and
                               numpy.array_equal(got.leap_month, e.leap_month)
                               for e in expected.values()):
                        problems.append(got)

            def replace():
                for k in range(40):
                    tessaly.use_chinese_table(("china", "korea")[k % 2])
                stop.set()

            threads = [threading.Thread(target=convert) for _ in range(4)]
            threads.append(threading.Thread(target=replace))
            for t in threads:
                t.start()
            for t in threads:
                t.join(timeout=300)
            assert not problems
        finally:
            tessaly.use_chinese_table()


class TestDask:
    @pytest.fixture
    def dd(self):
        return pytest.importorskip("dask.dataframe")

    def test_a_graph_keeps_its_table_and_the_process_its_choice(self, dd):
        import pandas
        import tessaly.dask as tdask
        import tessaly.pandas as tp

        # 1985-01-21 and 1997-02-08: days where China's and Korea's tables
        # give different dates.
        days = pandas.Series(numpy.array([5499, 9900, 19797, 10000], dtype=numpy.int32))
        try:
            tessaly.use_chinese_table("korea")
            korean = tp.to_calendar(days, "chinese")
            tessaly.use_chinese_table("china")
            chinese = tp.to_calendar(days, "chinese")
            assert not korean.equals(chinese)
            graph = tdask.to_calendar(dd.from_pandas(days, npartitions=2), "chinese")
            back = tdask.from_calendar(dd.from_pandas(chinese, npartitions=2), "chinese",
                                       unix_days=True)
            tessaly.use_chinese_table("korea")
            assert graph.compute(scheduler="threads").equals(chinese)
            assert back.compute(scheduler="threads").tolist() == days.tolist()
            # The process still converts with the table it chose last.
            assert tp.to_calendar(days, "chinese").equals(korean)
        finally:
            tessaly.use_chinese_table()

    def test_a_bad_partition_raises_and_leaves_the_process_as_it_was(self, dd):
        import pandas
        import tessaly.dask as tdask
        import tessaly.pandas as tp

        values = pandas.Series([19797, 19798, "soon", 19800], dtype=object)
        try:
            tessaly.use_chinese_table("china")
            graph = tdask.to_calendar(dd.from_pandas(values, npartitions=2), "chinese")
            tessaly.use_chinese_table("korea")
            with pytest.raises(TypeError, match="not dates"):
                graph.compute(scheduler="threads")
            korean = tessaly.to_calendar(numpy.array([5499], numpy.int32), "chinese", raw=True)
            tessaly.use_chinese_table("korea")
            assert same(tessaly.to_calendar(numpy.array([5499], numpy.int32), "chinese",
                                            raw=True), korean)
            good = tdask.to_calendar(dd.from_pandas(pandas.Series([19797]), npartitions=1),
                                     "hebrew")
            assert good.compute(scheduler="threads").equals(
                tp.to_calendar(pandas.Series([19797]), "hebrew"))
        finally:
            tessaly.use_chinese_table()


@pytest.mark.skipif(SANITIZED, reason="the sanitizers hold freed memory back on purpose")
def test_memory_stays_bounded():
    days = numpy.arange(-500_000, 500_000, dtype=numpy.int64)
    sequences = list(range(0, 20_000))
    resident = []
    for round_ in range(12):
        for calendar in ("hebrew", "chinese"):
            result = tessaly.to_calendar(days, calendar)
            tessaly.from_calendar(*result[:3], calendar, errors="coerce")
        tessaly.to_calendar(sequences, "islamic")
        tessaly.to_calendar(array.array("i", sequences), "islamic")
        del result
        resident.append(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)
    # Kilobytes on Linux: the rounds after the first few hold no more.
    assert resident[-1] - resident[3] < 32 * 1024, resident


def test_no_buffer_of_the_caller_is_written_past_its_end():
    # Guards around each output: the library writes exactly n elements.
    n = 1001
    days = numpy.arange(n, dtype=numpy.int32) * 97 - 40_000
    guarded = [numpy.full(n + 2, 0x5A5A5A5A, numpy.int32) for _ in range(3)]
    tessaly.to_calendar(days, "chinese", raw=True, out=[g[1:-1] for g in guarded])
    assert all(g[0] == g[-1] == 0x5A5A5A5A for g in guarded)
    day_guard = numpy.full(n + 2, 0x5A5A5A5A, numpy.int32)
    ymd = tessaly.to_calendar(days, "chinese", raw=True)
    tessaly.from_calendar(*ymd[:3], "chinese", raw=True, out=day_guard[1:-1])
    assert day_guard[0] == day_guard[-1] == 0x5A5A5A5A
