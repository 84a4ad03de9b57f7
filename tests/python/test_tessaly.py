"""The Library class: every export through ctypes, the host's memory kept
alive, and clear errors for bad input.

Runs against the installed package (pytest, or python3 -m unittest), or
against a build tree with TESSALY_LIBRARY, TESSALY_SUPPORT_LIBRARY and
PYTHONPATH=python set, as CTest does.
"""

import array
import ctypes
import gc
import os
import random
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

import tessaly  # noqa: E402
from tessaly import Calendar, Date  # noqa: E402

# Where the package is imported from, for the interpreters the tests start.
PACKAGE_PARENT = os.path.dirname(os.path.dirname(os.path.abspath(tessaly.__file__)))

try:
    import numpy
except ImportError:
    numpy = None

EPOCH = tessaly.UNIX_EPOCH_DAY_NUMBER
FAILED_UNIX_DAY = -EPOCH
# The calendars, from the support library's list: the number after the
# last, and the index after the last, name none.
CALENDAR_COUNT = len(Calendar)

# The two-year table from the byte-order example: years 4660 and 4661, each
# entry 0x699555 (odd slots long, new year 60 days after the anchor, a leap
# month after month 4).
EXAMPLE_TABLE = bytes.fromhex("0200 3412 559569 559569")

lib = None
initial_month_names = None


def setUpModule():
    global lib, initial_month_names
    lib = tessaly.Library()
    initial_month_names = lib.month_names()


def read_tsv(name):
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        header, *rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    return [dict(zip(header, row)) for row in rows]


def install_reference_chinese_table():
    """Installs the astronomical table of Chinese years 4549 to 4739
    (Gregorian 1912 to 2102) and returns its rows."""
    rows = read_tsv("chinese-years-1912-2102.tsv")
    entries = [int(r["table_entry_hex"], 16) for r in rows]
    first_year = int(rows[0]["chinese_year"])
    lib.set_chinese_calendar_data(tessaly.encode_chinese_table(first_year, entries))
    return rows


class HostState(unittest.TestCase):
    """Leaves the process-wide state of the library as it found it."""

    def setUp(self):
        raw = (ctypes.c_void_p * 13).in_dll(lib._cdll, "month_names")
        self._saved_names = list(raw)
        self.addCleanup(self._restore_names)
        self.addCleanup(lib.set_chinese_calendar_data, None)

    def _restore_names(self):
        raw = (ctypes.c_void_p * 13).in_dll(lib._cdll, "month_names")
        for i, pointer in enumerate(self._saved_names):
            raw[i] = pointer


class Loading(unittest.TestCase):
    def test_explicit_path_environment_and_same_library(self):
        path = lib.path
        explicit = tessaly.Library(path)
        self.assertEqual(explicit.dmy_to_day(1, 1, 1970, Calendar.GREGORIAN), EPOCH)
        self.assertEqual(explicit._cdll._handle, lib._cdll._handle)

    def test_missing_library_is_a_clear_error(self):
        missing = os.path.join(HERE, "no-such-dir", "libtessaly.so")
        with self.assertRaisesRegex(tessaly.LibraryError, "no-such-dir"):
            tessaly.Library(missing)

    def test_missing_library_from_environment(self):
        # A fresh interpreter, so that the search itself runs.
        env = dict(os.environ, TESSALY_LIBRARY=os.path.join(HERE, "nowhere.so"))
        code = (
            "import tessaly\n"
            "try:\n"
            "    tessaly.Library()\n"
            "except tessaly.LibraryError as e:\n"
            "    print('LibraryError:', e)\n"
        )
        env["PYTHONPATH"] = PACKAGE_PARENT
        out = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertIn("LibraryError", out.stdout)
        self.assertIn("nowhere.so", out.stdout)
        self.assertIn("TESSALY_LIBRARY", out.stdout)

    def test_a_file_that_is_not_a_library(self):
        with self.assertRaisesRegex(tessaly.LibraryError, "cannot load"):
            tessaly.Library(os.path.abspath(__file__))

    @unittest.skipUnless(sys.platform.startswith("linux"), "needs the C library's soname")
    def test_a_library_that_is_not_tessaly(self):
        with self.assertRaisesRegex(tessaly.LibraryError, "is not Tessaly"):
            tessaly.Library("libm.so.6")


class VectorCalls(HostState):
    def test_known_dates(self):
        day, month, year = lib.to_calendar([0, -141427, -141428], Calendar.JULIAN_GREGORIAN)
        self.assertEqual(list(zip(day, month, year)), [(1, 1, 1970), (15, 10, 1582), (4, 10, 1582)])
        self.assertEqual(list(lib.from_calendar([1], [1], [1970], 1)), [0])
        # A plain integer is a calendar number here: 3 is Hebrew.
        day, month, year = lib.to_calendar([19797 - 1], 3)
        self.assertEqual(lib.dmy_to_day(day[0], month[0], year[0], Calendar.HEBREW), EPOCH + 19796)

    def test_invalid_calendar_numbers_fail_every_element(self):
        for number in (0, CALENDAR_COUNT + 1, -1, 2**31 - 1):
            day, month, year = lib.to_calendar([0, 1, 2], number)
            self.assertEqual(list(day), [-1, -1, -1], number)
            self.assertEqual(list(month), [0, 0, 0], number)
            days = lib.from_calendar([1, 2], [1, 1], [1970, 1970], number)
            self.assertEqual(list(days), [FAILED_UNIX_DAY] * 2, number)

    def test_agree_with_the_scalar_calls_in_every_calendar(self):
        install_reference_chinese_table()
        rng = random.Random(4)
        for calendar in Calendar:
            if calendar is Calendar.CHINESE:  # Gregorian 1912 to about 2090
                days = [rng.randrange(2419451, 2484000) - EPOCH for _ in range(200)]
            elif calendar is Calendar.PERSIAN:
                days = [rng.randrange(1547650, 2797674) - EPOCH for _ in range(200)]
            else:
                # Within the calendar's years, a year in from each end.
                info = next(c for c in tessaly.calendars() if c.calendar is calendar)
                low = lib.from_calendar([1], [1], [info.first_year + 1], calendar)[0]
                high = lib.from_calendar([1], [1], [info.last_year - 1], calendar)[0]
                low, high = max(low, -3_000_000), min(high, 3_000_000)
                days = [rng.randrange(low, high) for _ in range(200)]
            day, month, year = lib.to_calendar(days, calendar)
            for i, unix_day in enumerate(days):
                expected = lib.day_to_dmy(unix_day + EPOCH, calendar)
                self.assertIsNotNone(expected, (calendar, unix_day))
                self.assertEqual(Date(day[i], month[i], year[i]), expected, (calendar, unix_day))
            back = lib.from_calendar(day, month, year, calendar)
            self.assertEqual(list(back), days, calendar)

    def test_calendar_numbers_10_to_17_by_integer(self):
        # 1 Meskerem 2016 (Ethiopic, number 11) and 1 Ramadan 1445 (Umm
        # al-Qura, number 15); every one of the eight converts both ways.
        self.assertEqual(lib.dmy_to_day(1, 1, 2016, 10), lib.dmy_to_day(12, 9, 2023, 0))
        self.assertEqual(lib.dmy_to_day(1, 9, 1445, 14), lib.dmy_to_day(11, 3, 2024, 0))
        days = list(range(19000, 19800, 7))
        for number in range(10, 18):
            day, month, year = lib.to_calendar(days, number)
            self.assertNotIn(-1, list(day), number)
            self.assertEqual(list(lib.from_calendar(day, month, year, number)), days, number)

    def test_count_limits_what_is_read_and_written(self):
        sentinel = 0x5EED
        out = [array.array("i", [sentinel] * 4) for _ in range(3)]
        lib.to_calendar([0, 1, 2, 3], Calendar.GREGORIAN, out=out, count=2)
        self.assertEqual(list(out[0]), [1, 2, sentinel, sentinel])
        self.assertEqual(list(out[2]), [1970, 1970, sentinel, sentinel])
        lib.to_calendar([0, 1, 2, 3], Calendar.GREGORIAN, out=out, count=0)
        self.assertEqual(list(out[0]), [1, 2, sentinel, sentinel])

        days = array.array("i", [sentinel] * 3)
        lib.from_calendar([1, 2, 3], [1, 1, 1], [1970] * 3, 1, out=days, count=1)
        self.assertEqual(list(days), [0, sentinel, sentinel])

    def test_results_land_in_the_callers_buffers(self):
        days = array.array("i", [0, 59])
        out = [array.array("i", [0, 0]) for _ in range(3)]
        result = lib.to_calendar(days, Calendar.GREGORIAN, out=out)
        self.assertIs(result.day, out[0])
        self.assertEqual(list(zip(*out)), [(1, 1, 1970), (1, 3, 1970)])
        back = array.array("i", [7, 7])
        self.assertIs(lib.from_calendar(*out, Calendar.GREGORIAN, out=back), back)
        self.assertEqual(list(back), [0, 59])

    def test_empty_columns(self):
        self.assertEqual([list(c) for c in lib.to_calendar([], 1)], [[], [], []])
        self.assertEqual(list(lib.from_calendar([], [], [], 1)), [])

    def test_unix_days_without_a_day_number(self):
        # 2**31 - 1 Unix days is beyond the last day number.
        day, month, year = lib.to_calendar([2**31 - 1, 2**31 - 1 - EPOCH], Calendar.GREGORIAN)
        self.assertEqual((day[0], month[0], year[0]), (-1, 0, 0))
        self.assertEqual(day[1], -1)


class IsoWeeks(HostState):
    def test_every_day_of_years_1_to_9999_as_python_counts_them(self):
        import datetime
        ordinal_of_epoch = datetime.date(1970, 1, 1).toordinal()
        first, last = datetime.date(1, 1, 1).toordinal(), datetime.date(9999, 12, 31).toordinal()
        days = array.array("i", range(first - ordinal_of_epoch, last - ordinal_of_epoch + 1))
        day, month, year = lib.to_calendar(days, Calendar.ISO_WEEK)
        wrong = [
            (ordinal, (year[i], month[i], day[i]))
            for i, ordinal in enumerate(range(first, last + 1))
            if tuple(datetime.date.fromordinal(ordinal).isocalendar()) != (year[i], month[i], day[i])
        ]
        self.assertEqual(wrong[:5], [])
        self.assertEqual(list(lib.from_calendar(day, month, year, Calendar.ISO_WEEK)), list(days))


class BadInput(HostState):
    def test_wrong_types(self):
        cases = [
            (lambda: lib.to_calendar([0, 1.5], 1), TypeError),
            (lambda: lib.to_calendar("0123", 1), TypeError),
            (lambda: lib.to_calendar(b"\0\0\0\0", 1), TypeError),
            (lambda: lib.to_calendar(None, 1), TypeError),
            (lambda: lib.to_calendar([0], 1.0), TypeError),
            (lambda: lib.to_calendar([0], "gregorian"), TypeError),
            (lambda: lib.from_calendar([1], [1], [[1970]], 1), TypeError),
            (lambda: lib.dmy_to_day(1, 1, "1970", 0), TypeError),
            (lambda: lib.day_to_dmy(2440588.0, 0), TypeError),
            (lambda: lib.persian_modern_jd0(1.0), TypeError),
            (lambda: lib.set_month_name(1, 42), TypeError),
            (lambda: lib.set_month_name("1", "Jan"), TypeError),
            (lambda: lib.set_chinese_calendar_data("table"), TypeError),
            (lambda: lib.set_chinese_calendar_data(12), TypeError),
        ]
        for call, error in cases:
            with self.subTest(call=call), self.assertRaises(error):
                call()

    def test_integers_that_do_not_fit_are_refused_not_truncated(self):
        # ctypes alone would pass 2**32 + 5 as 5.
        cases = [
            lambda: lib.to_calendar([0, 2**31], 1),
            lambda: lib.to_calendar([-(2**31) - 1], 1),
            lambda: lib.to_calendar([0], 2**32 + 1),
            lambda: lib.from_calendar([1], [1], [2**32 + 1970], 1),
            lambda: lib.dmy_to_day(2**32 + 1, 1, 1970, 0),
            lambda: lib.dmy_to_day(1, 1, 1970, 2**32),
            lambda: lib.day_to_dmy(2**31, 0),
            lambda: lib.day_to_dmy(2440588, 2**32),
            lambda: lib.day_to_dmy(2440588, -(2**31) - 1),
            lambda: lib.persian_modern_jd0(2 ** (8 * ctypes.sizeof(ctypes.c_long))),
            lambda: lib.set_month_name(2**32 + 1, "x"),
        ]
        for call in cases:
            with self.subTest(call=call), self.assertRaises(OverflowError):
                call()

    def test_lengths(self):
        def columns(*lengths):
            return [array.array("i", [0] * n) for n in lengths]

        cases = [
            lambda: lib.from_calendar([1, 1], [1], [1970, 1970], 1),
            lambda: lib.from_calendar([1], [1], [1970], 1, out=columns(2)[0]),
            lambda: lib.to_calendar([0, 1], 1, out=columns(2, 2)),
            lambda: lib.to_calendar([0, 1], 1, out=columns(2, 2, 1)),
            lambda: lib.to_calendar([0, 1], 1, count=-1),
            lambda: lib.to_calendar([0, 1], 1, count=3),
            lambda: lib.from_calendar([1], [1], [1970], 1, count=-(2**31)),
            lambda: lib.from_calendar([1], [1], [1970], 1, count=2),
        ]
        for call in cases:
            with self.subTest(call=call), self.assertRaises(ValueError):
                call()

    def test_output_buffers_must_be_writable_native_int32(self):
        one = array.array("i", [0])
        cases = [
            lambda: lib.to_calendar([0], 1, out=[array.array("q", [0]), one, one]),
            lambda: lib.to_calendar([0], 1, out=[memoryview(one).toreadonly()] * 3),
            lambda: lib.to_calendar([0], 1, out=[[0], [0], [0]]),
            lambda: lib.from_calendar([1], [1], [1970], 1, out=bytearray(4)),
            lambda: lib.from_calendar([1, 1], [1, 1], [1970, 1970], 1,
                                      out=memoryview(array.array("i", [0] * 4))[::2]),
        ]
        for call in cases:
            with self.subTest(call=call), self.assertRaises(TypeError):
                call()

    def test_nothing_is_written_past_the_columns(self):
        # Each column sits inside a larger buffer with guards on both sides.
        guard = 0x7A7A7A7A
        backing = [array.array("i", [guard] * 7) for _ in range(4)]
        views = [memoryview(b)[2:5] for b in backing]
        lib.to_calendar([0, 365, 730], Calendar.HEBREW, out=views[:3])
        lib.from_calendar(views[0], views[1], views[2], Calendar.HEBREW, out=views[3])
        for b in backing:
            self.assertEqual(list(b[:2]) + list(b[5:]), [guard] * 4)
        self.assertEqual(list(backing[3][2:5]), [0, 365, 730])

    def test_failed_calls_change_no_state(self):
        lib.set_chinese_calendar_data(EXAMPLE_TABLE)
        with self.assertRaises(ValueError):
            lib.set_chinese_calendar_data(EXAMPLE_TABLE[:-1])
        self.assertEqual(lib.dmy_to_day(1, 1, 4660, Calendar.CHINESE), 2459987)
        before = lib.month_names()
        for call in (lambda: lib.set_month_name(0, "x"), lambda: lib.set_month_name(14, "x"),
                     lambda: lib.set_month_name(3, "a\0b")):
            with self.assertRaises(ValueError):
                call()
        self.assertEqual(lib.month_names(), before)


class ScalarCalls(HostState):
    def test_known_values(self):
        cases = [
            ((1, 1, 1970, 0), 2440588),
            ((4, 10, 1582, 6), 2299160),
            ((5, 10, 1582, 6), 2299161),
            ((15, 10, 1582, 6), 2299161),
            ((1, 3, 1900, 0), 2415080),
            ((1, 3, 1900, 1), 2415093),
            ((32, 1, 1970, 0), 2440588 + 31),
            ((1, 0, 1970, Calendar.GREGORIAN), 2440588),
            ((1, 1, 1393, Calendar.PERSIAN), 2456738),
            ((1, 1, 1, Calendar.PERSIAN_ARITHMETIC), 1948321),
            ((1, 1, 1970, CALENDAR_COUNT), 0),
            ((1, 1, 1970, -1), 0),
            ((1, 14, 1970, 0), 0),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(lib.dmy_to_day(*arguments), expected)

    def test_day_to_dmy(self):
        self.assertEqual(lib.day_to_dmy(2440588, 0), Date(1, 1, 1970))
        self.assertEqual(lib.day_to_dmy(2299160, Calendar.JULIAN_GREGORIAN), (4, 10, 1582))
        self.assertEqual(lib.day_to_dmy(2456926, Calendar.HEBREW), (1, 1, 5775))
        for calendar in (CALENDAR_COUNT, -1, 2**32 - 1, 2**31):
            self.assertIsNone(lib.day_to_dmy(2440588, calendar), calendar)
        self.assertIsNone(lib.day_to_dmy(2797674, Calendar.PERSIAN))
        self.assertIsNone(lib.day_to_dmy(2440588, Calendar.CHINESE))  # no table

    def test_persian_modern_jd0(self):
        self.assertEqual(lib.persian_modern_jd0(1), 1948320)
        self.assertEqual(lib.persian_modern_jd0(1393), 2456737)
        for year in (-50000, 1403, 50000):
            self.assertEqual(lib.persian_modern_jd0(year),
                             lib.dmy_to_day(1, 1, year, Calendar.PERSIAN_ARITHMETIC) - 1)
        if ctypes.sizeof(ctypes.c_long) > 4:
            self.assertEqual(lib.persian_modern_jd0(2**40), 0)

    def test_persian_reference_table(self):
        rows = read_tsv("persian-nowruz-1206-1498.tsv")
        years = [int(r["persian_year"]) for r in rows]
        days = lib.from_calendar([1] * len(rows), [1] * len(rows), years, Calendar.PERSIAN)
        self.assertEqual(list(days), [int(r["nowruz_jdn"]) - EPOCH for r in rows])


class ChineseTable(HostState):
    def test_byte_order_example(self):
        lib.set_chinese_calendar_data(EXAMPLE_TABLE)
        self.assertEqual(tessaly.encode_chinese_table(4660, [0x699555] * 2), EXAMPLE_TABLE)
        self.assertEqual(lib.dmy_to_day(1, 1, 4660, Calendar.CHINESE), 2459987)
        self.assertEqual(lib.get_chinese_intercalary_month(), 5)
        self.assertEqual(lib.dmy_to_day(1, 1, 4662, Calendar.CHINESE), 0)
        lib.set_chinese_calendar_data(None)
        self.assertEqual(lib.dmy_to_day(1, 1, 4660, Calendar.CHINESE), 0)

    def test_the_library_reads_a_copy_that_outlives_the_callers_bytes(self):
        table = bytearray(EXAMPLE_TABLE)
        lib.set_chinese_calendar_data(table)
        table[4:7] = b"\0\0\0"  # the caller changes its own bytes ...
        del table
        gc.collect()
        # ... and memory of the same size is reused, filled with other bytes.
        size = len(EXAMPLE_TABLE)
        junk = [ctypes.create_string_buffer(b"\xff" * size, size) for _ in range(10000)]
        self.assertEqual(lib.dmy_to_day(1, 1, 4660, Calendar.CHINESE), 2459987)
        del junk

    def test_tables_too_short_for_their_header(self):
        for table in (b"", b"\x02\x00\x34", EXAMPLE_TABLE[:-1], b"\x01\x00\x00\x00"):
            with self.subTest(table=table), self.assertRaises(ValueError):
                lib.set_chinese_calendar_data(table)
        # A negative count announces no entries: accepted, every year fails.
        lib.set_chinese_calendar_data(b"\xff\xff\x34\x12")
        self.assertEqual(lib.dmy_to_day(1, 1, 4660, Calendar.CHINESE), 0)

    def test_encode_refuses_what_does_not_fit(self):
        with self.assertRaises(OverflowError):
            tessaly.encode_chinese_table(4660, [2**24])
        with self.assertRaises(OverflowError):
            tessaly.encode_chinese_table(2**15, [0])
        with self.assertRaises(TypeError):
            tessaly.encode_chinese_table(4660, [1.0])

    def test_astronomical_reference_years(self):
        rows = install_reference_chinese_table()
        years = [int(r["chinese_year"]) for r in rows]
        new_years = [int(r["new_year_jdn"]) - EPOCH for r in rows]
        n = len(rows)
        firsts = lib.from_calendar([1] * n, [1] * n, years, Calendar.CHINESE)
        self.assertEqual(list(firsts), new_years)
        # The last years of a table convert only from dates.
        day, month, year = lib.to_calendar(new_years[:-4], Calendar.CHINESE)
        self.assertEqual(set(zip(day, month)), {(1, 1)})
        self.assertEqual(list(year), years[:-4])
        for row in rows:
            year, leap_slot = int(row["chinese_year"]), int(row["leap_slot"])
            # The first day of each month slot, and of the next year.
            starts = lib.from_calendar([1] * 13, range(1, 14), [year] * 13, Calendar.CHINESE)
            self.assertEqual(lib.get_chinese_intercalary_month(), leap_slot, year)
            ends = list(starts[1:]) + [starts[0] + int(row["days"])]
            lengths = [end - start for start, end in zip(starts, ends)]
            expected = [int(x) for x in row["month_lengths"].split(",")]
            self.assertEqual(lengths, expected + ([] if leap_slot else [0]), year)


class MonthNames(HostState):
    def test_initial_names_through_the_exported_table(self):
        months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
        self.assertEqual(initial_month_names, tuple(months) + (None,))

    def test_set_and_read_back_both_ways(self):
        lib.set_month_name(13, "Adar II")
        lib.set_month_name(7, b"Tishri")
        names = lib.month_names()
        self.assertEqual(names[12], "Adar II")
        self.assertEqual(lib.month_name(13), "Adar II")
        self.assertEqual(names[6], "Tishri")
        unchanged = [i for i in range(12) if i != 6]
        self.assertEqual([names[i] for i in unchanged], [initial_month_names[i] for i in unchanged])

    def test_names_stay_alive_after_the_callers_object_is_gone(self):
        for slot in range(1, 14):
            lib.set_month_name(slot, "".join(["Month ", str(slot), " ", "x" * slot]))
        gc.collect()
        junk = [("y" * 20) + str(i) for i in range(20000)]
        for slot in range(1, 14):
            self.assertEqual(lib.month_name(slot), f"Month {slot} " + "x" * slot)
        del junk

    def test_unicode_names(self):
        lib.set_month_name(1, "Vendémiaire")
        self.assertEqual(lib.month_names()[0], "Vendémiaire")
        self.assertEqual(lib._month_names[0], "Vendémiaire".encode("utf-8"))

    def test_slots_outside_one_to_thirteen(self):
        for slot in (0, 14, -1, 2**31 - 1):
            with self.subTest(slot=slot), self.assertRaises(ValueError):
                lib.month_name(slot)


@unittest.skipIf(numpy is None, "numpy is not installed")
class Numpy(HostState):
    def test_int32_arrays_are_used_in_place(self):
        days = numpy.array([0, 59, -141427], dtype=numpy.int32)
        out = [numpy.zeros(3, dtype=numpy.int32) for _ in range(3)]
        lib.to_calendar(days, Calendar.JULIAN_GREGORIAN, out=out)
        self.assertEqual(out[0].tolist(), [1, 1, 15])
        self.assertEqual(out[1].tolist(), [1, 3, 10])
        back = numpy.full(3, 7, dtype=numpy.int32)
        lib.from_calendar(*out, Calendar.JULIAN_GREGORIAN, out=back)
        self.assertEqual(back.tolist(), days.tolist())

    def test_other_integer_arrays_are_converted_with_checks(self):
        day, _, year = lib.to_calendar(numpy.array([0, 365], dtype=numpy.int64), 1)
        self.assertEqual(list(year), [1970, 1971])
        day, _, _ = lib.to_calendar(numpy.arange(6, dtype=numpy.int32)[::2], 1)
        self.assertEqual(list(day), [1, 3, 5])
        day, _, _ = lib.to_calendar(numpy.array([0, 1], dtype=">i4"), 1)
        self.assertEqual(list(day), [1, 2])
        with self.assertRaises(OverflowError):
            lib.to_calendar(numpy.array([2**40], dtype=numpy.int64), 1)
        with self.assertRaises(TypeError):
            lib.to_calendar(numpy.array([0.5]), 1)
        with self.assertRaises(TypeError):
            lib.to_calendar(numpy.zeros((2, 2), dtype=numpy.int32), 1)
        with self.assertRaises(TypeError):
            lib.to_calendar(numpy.array(["2024-03-15"], dtype="datetime64[D]"), 1)
        with self.assertRaises(TypeError):
            lib.to_calendar(numpy.ma.MaskedArray([0, 1], mask=[False, True]), 1)
        day, _, _ = lib.to_calendar(numpy.ma.MaskedArray([0, 1], mask=[False, False]), 1)
        self.assertEqual(list(day), [1, 2])
        with self.assertRaises(TypeError):
            lib.to_calendar([0], 1, out=[numpy.zeros(1, dtype="datetime64[D]")] * 3)
        with self.assertRaises(TypeError):
            lib.to_calendar([0], 1, out=[numpy.zeros(1, dtype=numpy.int64)] * 3)
        numpy_scalars = numpy.int64(1), numpy.int32(1), numpy.int16(1970)
        self.assertEqual(lib.dmy_to_day(*numpy_scalars, 0), EPOCH)


if __name__ == "__main__":
    unittest.main()
