"""End-to-end tests of the tessaly command: they run the built program and
compare what it prints with values computed independently (reference.py,
the reference listings under tests/data) or known from almanacs.

Environment: TESSALY (the program), TESSALY_EXAMPLE (the C example of docs/c-api.md),
TESSALY_SOURCE_DIR, TESSALY_BUILD_DIR, and TESSALY_SANITIZED when the programs
are built with sanitizers (which reserve more memory than a data limit allows).
"""

import calendar
import csv
import datetime
import glob
import io
import json
import os
import pty
import random
import re
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference  # noqa: E402
from reference import UNIX_EPOCH  # noqa: E402

TESSALY = os.environ.get("TESSALY", "tessaly")
# The Windows build's tessaly.exe runs under Wine through this program.
EMULATOR = [os.environ["TESSALY_EMULATOR"]] if os.environ.get("TESSALY_EMULATOR") else []
native_only = unittest.skipIf(EMULATOR, "needs the program to run natively")
SOURCE_DIR = os.environ.get("TESSALY_SOURCE_DIR", ".")
SHIPPED_TABLE = os.path.join(SOURCE_DIR, "data", "chinese-1912-2102.bin")
LISTING = os.path.join(SOURCE_DIR, "tests", "data", "chinese-years-1912-2102.tsv")


def run(*args, stdin=None, program=TESSALY, binary=False, data_limit=None):
    """Runs tessaly; returns (status, stdout, stderr). With data_limit, the
    program's heap and other data may not grow beyond that many bytes."""

    def limit():
        resource.setrlimit(resource.RLIMIT_DATA, (data_limit, data_limit))

    if os.environ.get("TESSALY_SANITIZED") in ("1", "ON", "TRUE") or EMULATOR:
        data_limit = None

    result = subprocess.run(
        [*EMULATOR, program, *args],
        input=stdin if stdin is None or binary else stdin.encode(),
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        timeout=300,
        preexec_fn=limit if data_limit else None,
    )
    out = result.stdout if binary else result.stdout.decode()
    return result.returncode, out, result.stderr.decode(errors="replace")


def ok(*args, stdin=None):
    status, out, err = run(*args, stdin=stdin)
    if status != 0:
        raise AssertionError(f"tessaly {' '.join(args)} exited {status}: {err}")
    return out


def csv_rows(text):
    return list(csv.reader(io.StringIO(text)))


def detail_lines(out):
    """The lines of the one-date view: {calendar: (numbers, named)}."""
    lines = {}
    for line in out.splitlines():
        name, _, rest = line.partition("  ")
        rest = rest.strip()
        numbers, _, named = rest.partition("  ")
        lines[name.strip()] = (numbers.strip(), named.strip())
    return lines


def iso(year, month, day):
    return f"{year}-{month:02d}-{day:02d}"


class OneDate(unittest.TestCase):
    """A date given on the command line, shown in every calendar."""

    def test_every_calendar_of_15_march_2024(self):
        out = ok("2024-03-15")
        lines = detail_lines(out)
        day_number = reference.gregorian_day_number(2024, 3, 15)
        self.assertEqual(lines["day number"][0], f"{day_number}, a Friday")
        self.assertEqual(lines["unix day"][0], str(day_number - UNIX_EPOCH))
        julian = next(
            (y, m, d)
            for y, m, d in [(2024, 3, d) for d in range(1, 32)]
            if reference.julian_day_number(y, m, d) == day_number
        )
        islamic = reference.islamic_date(day_number)
        thursday = reference.islamic_date(day_number + 1)
        chinese = next(
            (y.year, slot, day)
            for y in reference.chinese_years()
            for n, slot, day in y.days()
            if n == day_number
        )
        expected = {
            "gregorian": ("2024-03-15", "15 March 2024"),
            "julian": (iso(*julian), f"{julian[2]} March 2024"),
            # Purim, 14 Adar II 5784, fell on 24 March 2024.
            "hebrew": ("5784-07-05", "5 Adar II 5784"),
            "islamic": (iso(*islamic), f"{islamic[2]} Ramadan 1445"),
            "french-republican": ("232-06-25", "25 Ventôse 232"),
            # Nowruz 1403 fell on 20 March 2024.
            "persian": ("1402-12-25", "25 Esfand 1402"),
            "julian-gregorian": ("2024-03-15", "15 March 2024 (Gregorian)"),
            "chinese": (iso(*chinese), f"{chinese[2]} Month {chinese[1]} {chinese[0]}"),
            "persian-modern": ("1402-12-25", "25 Esfand 1402"),
            # 1 Meskerem 2016 (1 Thout 1740) was 12 September 2023, 1 Chaitra
            # 1946 is 21 March 2024, and the Saudi Ramadan 1445 began on 11 March.
            "coptic": ("1740-07-06", "6 Paremhat 1740"),
            "ethiopic": ("2016-07-06", "6 Megabit 2016"),
            "ethiopic-amete-alem": ("7516-07-06", "6 Megabit 7516"),
            "indian": ("1945-12-25", "25 Phalguna 1945"),
            # The Thursday epoch is a day earlier: its date is the civil one of
            # the day after.
            "islamic-thursday": (iso(*thursday), f"{thursday[2]} Ramadan 1445"),
            "umm-al-qura": ("1445-09-05", "5 Ramadan 1445"),
            "thai-solar": ("2567-03-15", "15 March 2567"),
            "minguo": ("113-03-15", "15 March 113"),
            # Seollal and Tet 2024 fell on 10 February, as China's new year.
            "korean": ("4661-02-06", "6 Month 2 4661"),
            "vietnamese": ("4661-02-06", "6 Month 2 4661"),
            "iso-week": ("2024-W11-5", "Friday of week 11 of 2024"),
            # Naw-Rúz 181 fell on 20 March 2024: 15 March is in the last month
            # of 180, ʻAláʼ, which began on 1 March.
            "bahai": ("180-20-15", "15 ʻAláʼ 180"),
            # Phalguna 1945 began with the first sunrise after the new moon of
            # 10 March 2024, its purnimanta month after the full moon of 24
            # February (position 14: the year has an adhika Shravana); the Sun
            # entered Meena, the Tamil Panguni, on 14 March.
            "hindu-lunar": ("1945-13-05", "5 Phalguna 1945 (Shukla Shashthi)"),
            "vikram": ("2080-14-20", "20 Phalguna 2080 (Shukla Shashthi)"),
            "tamil": ("1945-12-02", "2 Panguni 1945"),
        }
        for calendar, value in expected.items():
            with self.subTest(calendar):
                # Chinese dates go on with their traditional names (test_chinese_names).
                numbers, named = lines[calendar]
                self.assertEqual((numbers, named.split(" (甲")[0]), value)
        # One line per calendar, in the order of their numbers.
        self.assertEqual(list(lines)[2:], list(expected))

    def test_between_any_pair_of_calendars(self):
        # 15 Nisan 5785, the first day of Passover, was 13 April 2025.
        by_name = ok("--from", "hebrew", "5785-08-15", "--to", "gregorian,islamic")
        by_number = ok("--from", "3", "5785-08-15", "--to", "1,4")
        self.assertEqual(by_name, by_number)
        lines = detail_lines(by_name)
        self.assertEqual(lines["gregorian"], ("2025-04-13", "13 April 2025"))
        islamic = reference.islamic_date(reference.gregorian_day_number(2025, 4, 13))
        self.assertEqual(lines["islamic"][0], iso(*islamic))
        self.assertEqual(list(lines), ["day number", "unix day", "gregorian", "islamic"])

    def test_historical_dates(self):
        cases = [
            # French Republican dates of history.
            ("french-republican", "1-01-01", "gregorian", "1792-09-22"),
            ("french-republican", "2-11-09", "gregorian", "1794-07-27"),  # 9 Thermidor II
            ("french-republican", "8-02-18", "gregorian", "1799-11-09"),  # 18 Brumaire VIII
            # The reform: 4 October 1582 (Julian) was followed by 15 October.
            ("julian-gregorian", "1582-10-04", "day-number", "2299160"),
            ("julian-gregorian", "1582-10-15", "day-number", "2299161"),
            ("julian", "1582-10-04", "gregorian", "1582-10-14"),
            # Day numbers: the Julian Day Number of noon.
            ("day-number", "2451545", "gregorian", "2000-01-01"),
            ("unix", "0", "gregorian", "1970-01-01"),
            ("gregorian", "-4713-11-24", "day-number", "0"),
            ("julian", "-4712-01-01", "day-number", "0"),
            # The last day the range-table Persian form converts back, as --help says.
            ("day-number", "2797673", "persian", "2326-06-10"),
            # Year 0 is 1 BC.
            ("gregorian", "0-02-29", "julian", "0000-03-02"),
        ]
        for source, value, target, expected in cases:
            with self.subTest(source=source, value=value):
                out = ok("--from", source, "--to", target, "--format", "csv", "--no-header",
                         "--", value)
                self.assertEqual(csv_rows(out), [[value, expected]])

    def test_month_names(self):
        leap_chinese = next(y for y in reference.chinese_years() if y.leap_slot)
        cases = [
            ("hebrew", "5784-06-01", "1 Adar I 5784"),  # a leap year
            ("hebrew", "5784-07-01", "1 Adar II 5784"),
            ("hebrew", "5785-06-01", "1 Adar 5785"),  # a common year
            ("hebrew", "5785-13-29", "29 Elul 5785"),
            ("islamic", "1446-12-01", "1 Dhu al-Hijjah 1446"),
            ("french-republican", "232-01-01", "1 Vendémiaire 232"),
            ("french-republican", "3-13-06", "6 jours complémentaires 3"),
            ("persian-modern", "1403-01-01", "1 Farvardin 1403"),
            ("persian", "1403-12-30", "30 Esfand 1403"),
            ("julian-gregorian", "1582-10-04", "4 October 1582 (Julian)"),
            ("chinese", f"{leap_chinese.year}-{leap_chinese.leap_slot:02d}-01",
             f"1 Leap month {leap_chinese.leap_slot - 1} {leap_chinese.year}"),
            ("chinese", f"{leap_chinese.year}-{leap_chinese.leap_slot + 1:02d}-01",
             f"1 Month {leap_chinese.leap_slot} {leap_chinese.year}"),
        ]
        for calendar, value, named in cases:
            with self.subTest(value=value):
                lines = detail_lines(ok("--from", calendar, "--to", calendar, value))
                numbers, shown = lines[calendar]
                if calendar == "chinese":
                    shown = shown.partition(" (")[0]
                self.assertEqual((numbers, shown), (value, named))

    def test_chinese_names(self):
        # Stem-branch years (1984 was jiazi, the first of the cycle) and their
        # animals; Chinese month and day names, the leap month included
        # (2023 repeated its second month from 22 March).
        cases = [
            ("2024-03-15", "6 Month 2 4661 (甲辰年二月初六; Jiachen, Dragon)",
             "6 Month 2 4661 (Jiachen, Dragon)"),
            ("1984-02-02", "1 Month 1 4621 (甲子年正月初一; Jiazi, Rat)", None),
            ("2025-01-29", "1 Month 1 4662 (乙巳年正月初一; Yisi, Snake)", None),
            ("2026-02-17", "1 Month 1 4663 (丙午年正月初一; Bingwu, Horse)", None),
            ("2023-03-22", "1 Leap month 2 4660 (癸卯年闰二月初一; Guimao, Rabbit)",
             "1 Leap month 2 4660 (Guimao, Rabbit)"),
            ("2023-04-19", "29 Leap month 2 4660 (癸卯年闰二月廿九; Guimao, Rabbit)", None),
            ("2023-02-08", "18 Month 1 4660 (癸卯年正月十八; Guimao, Rabbit)", None),
            ("2024-02-09", "30 Month 12 4660 (癸卯年十二月三十; Guimao, Rabbit)", None),
            ("2024-11-20", "20 Month 10 4661 (甲辰年十月二十; Jiachen, Dragon)", None),
        ]
        for value, named, ascii_named in cases:
            with self.subTest(value):
                self.assertEqual(detail_lines(ok(value, "--to", "chinese"))["chinese"][1], named)
                if ascii_named:
                    self.assertEqual(
                        detail_lines(ok(value, "--to", "chinese", "--ascii"))["chinese"][1],
                        ascii_named)
        self.assertIn("Chinese year 4661 (甲辰 Jiachen, Dragon 龙), the year that began in 2024:",
                      ok("year", "chinese", "4661"))

    def test_today(self):
        before = datetime.date.today()
        out = ok("today", "--to", "gregorian", "--format", "csv", "--no-header")
        after = datetime.date.today()
        self.assertIn(csv_rows(out)[0][1], {before.isoformat(), after.isoformat()})

    def test_iso_dates(self):
        # Four-digit years, and a sign outside 0000 to 9999, in CSV and JSON
        # and with --iso; the command reads them back.
        cases = [(999, "0999"), (0, "0000"), (-44, "-0044"), (-5, "-0005"), (2024, "2024"),
                 (10000, "+10000"), (-123456, "-123456")]
        lines = "".join(f"{year}-03-01\n" for year, _ in cases)
        out = ok("--from", "julian", "--to", "julian", "--format", "csv", "--no-header",
                 stdin=lines)
        self.assertEqual([row[1] for row in csv_rows(out)], [f"{y}-03-01" for _, y in cases])
        back = ok("--from", "julian", "--to", "day-number", "--format", "csv", "--no-header",
                  stdin="".join(row[1] + "\n" for row in csv_rows(out)))
        again = ok("--from", "julian", "--to", "day-number", "--format", "csv", "--no-header",
                   stdin=lines)
        self.assertEqual([r[1] for r in csv_rows(back)], [r[1] for r in csv_rows(again)])
        text = detail_lines(ok("--iso", "--from", "julian", "--to", "julian", "--", "-44-03-15"))
        self.assertEqual(text["julian"][0], "-0044-03-15")
        self.assertEqual(detail_lines(ok("--from", "julian", "--to", "julian", "--",
                                         "-44-03-15"))["julian"][0], "-44-03-15")

    def test_numbers_alone_are_day_numbers(self):
        self.assertEqual(detail_lines(ok("2460385", "--to", "gregorian"))["gregorian"][0],
                         "2024-03-15")
        rows = csv_rows(ok("2451545", "today", "--to", "gregorian", "--format", "csv"))
        self.assertEqual(rows[1], ["2451545", "2000-01-01"])

    def test_several_dates_and_formats(self):
        out = ok("2024-03-15", "2000-01-01", "--to", "day-number,hebrew", "--format", "jsonl")
        records = [json.loads(line) for line in out.splitlines()]
        self.assertEqual(records[0]["day-number"], 2460385)
        self.assertEqual(records[1], {
            "argument": 2, "input": "2000-01-01", "day-number": 2451545,
            "hebrew": {"year": 5760, "month": 4, "day": 23, "ordinary_month": 4,
                       "leap_month": False}})


class YearAndMonth(unittest.TestCase):
    def test_hebrew_years(self):
        # Rosh Hashanah 5785 was 3 October 2024 and 5786 is 23 September 2025;
        # 1 Nisan 5785 was 30 March 2025.
        rows = csv_rows(ok("year", "hebrew", "5785", "--format", "csv"))
        self.assertEqual(rows[0], ["month", "name", "days", "first_day_gregorian",
                                   "first_day_number", "ordinary_month", "leap_month"])
        months = {int(r[0]): r for r in rows[1:]}
        self.assertEqual(sorted(months), [1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13])
        self.assertEqual(months[1][1:4], ["Tishri", "30", "2024-10-03"])
        self.assertEqual(months[8][1:4], ["Nisan", "30", "2025-03-30"])
        self.assertEqual(sum(int(r[2]) for r in rows[1:]),
                         reference.gregorian_day_number(2025, 9, 23)
                         - reference.gregorian_day_number(2024, 10, 3))
        text = ok("year", "hebrew", "5785")
        self.assertIn("Hebrew year 5785: 355 days in 12 months, a common year (complete)", text)
        leap = csv_rows(ok("year", "3", "5784", "--format", "csv"))[1:]
        self.assertEqual([r[1] for r in leap][5:7], ["Adar I", "Adar II"])
        self.assertEqual(len(leap), 13)

    def test_years_of_other_calendars(self):
        # Gregorian and Islamic months against the closed forms.
        for calendar, year, first_day in [
            ("gregorian", 2024, lambda m: reference.gregorian_day_number(2024, m, 1)),
            ("islamic", 1446, lambda m: reference.islamic_day_number(1446, m, 1)),
        ]:
            with self.subTest(calendar):
                rows = csv_rows(ok("year", calendar, str(year), "--format", "csv"))[1:]
                self.assertEqual([int(r[4]) for r in rows], [first_day(m) for m in range(1, 13)])
        # Chinese years from the listing: a leap year and the table's last
        # year, whose end the library cannot see from the year after it.
        years = reference.chinese_years()
        for y in [next(y for y in years if y.leap_slot), years[-1]]:
            with self.subTest(y.year):
                rows = csv_rows(ok("year", "chinese", str(y.year), "--format", "csv"))[1:]
                self.assertEqual([int(r[2]) for r in rows], y.months)
                self.assertEqual(int(rows[0][4]), y.new_year)
                names = [r[1] for r in rows]
                if y.leap_slot:
                    self.assertEqual(names[y.leap_slot - 1], f"Leap month {y.leap_slot - 1}")
        records = [json.loads(line) for line in
                   ok("year", "french-republican", "3", "--format", "jsonl").splitlines()]
        self.assertEqual(records[-1]["name"], "jours complémentaires")
        self.assertEqual(records[-1]["days"], 6)

    def test_month_grid(self):
        out = ok("month", "2025-03", "--also", "hebrew,islamic")
        lines = out.splitlines()
        self.assertEqual(lines[0].strip(), "March 2025")
        self.assertEqual(lines[1].strip(), "Hebrew 5785, Islamic 1446")
        self.assertEqual(lines[2].split(), ["Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"])
        # Weeks of three lines (the day, Hebrew, Islamic) and a blank line.
        weeks = [lines[i:i + 3] for i in range(3, len(lines), 4)]
        expected = calendar.Calendar(0).monthdayscalendar(2025, 3)
        self.assertEqual(len(weeks), len(expected))
        for week, days in zip(weeks, expected):
            cells = [week[0][i * 9:i * 9 + 9].strip() for i in range(7)]
            self.assertEqual(cells, [str(d) if d else "" for d in days])
            for i, d in enumerate(days):
                if not d:
                    continue
                n = reference.gregorian_day_number(2025, 3, d)
                _, month, day = reference.islamic_date(n)
                islamic = week[2][i * 9:i * 9 + 9].strip()
                self.assertEqual(islamic.split()[0], str(day))
        # 1 March 2025 was 1 Adar 5785 and 1 Ramadan 1446.
        self.assertEqual(weeks[0][1].split(), ["1", "Adar", "2", "Adar"])
        self.assertEqual(weeks[0][2].split(), ["1", "Ram", "2", "Ram"])
        self.assertEqual(ok("month", "2025-03", "--to", "hebrew,islamic"), out)
        today = datetime.date.today()
        self.assertEqual(ok("month"), ok("month", f"{today.year}-{today.month:02d}"))
        self.assertEqual(ok("month", "today"), ok("month"))
        self.assertIn(f"Gregorian year {today.year}:", ok("year", "gregorian"))
        self.assertEqual(ok("year", "gregorian", "today"), ok("year", "gregorian"))
        # Without a calendar, the Gregorian year, as cal -y shows it; with one
        # and no year, that calendar's year of today.
        self.assertEqual(ok("year"), ok("year", "gregorian"))
        hebrew_today = csv_rows(ok("--to", "hebrew", "--format", "csv", "--no-header", "today"))
        self.assertIn(f"Hebrew year {hebrew_today[0][1].split('-')[0]}:", ok("year", "hebrew"))
        sunday = ok("month", "2025-03", "--sunday").splitlines()
        self.assertEqual(sunday[1].split()[0], "Su")
        self.assertEqual(sunday[2].split(), ["1"])  # a Saturday

    def test_month_grid_with_chinese_days(self):
        # Chinese characters take two columns: the cells still start every
        # nine columns of the terminal.
        import unicodedata

        def columns(text):
            return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)

        lines = ok("month", "2023-03", "--to", "chinese").splitlines()
        chinese_rows = [line for line in lines[3:] if any(ord(c) > 0x2e80 for c in line)]
        self.assertEqual(len(chinese_rows), 5)
        self.assertEqual(chinese_rows[3].split()[2:4], ["闰二月", "初二"])  # 22 and 23 March
        for line in chinese_rows:
            starts = [columns(line[:i]) for i, c in enumerate(line)
                      if c != " " and (i == 0 or line[i - 1] == " ")]
            self.assertTrue(all(s % 9 == 1 for s in starts), (line, starts))
        plain = ok("month", "2023-03", "--to", "chinese", "--ascii")
        self.assertTrue(plain.isascii())

    def test_month_as_rows_and_in_other_calendars(self):
        rows = csv_rows(ok("month", "2024-02", "--also", "julian,unix", "--format", "csv"))
        self.assertEqual(rows[0], ["gregorian", "weekday", "day_number", "julian", "unix"])
        self.assertEqual(len(rows) - 1, 29)
        for row in rows[1:]:
            y, m, d = (int(p) for p in row[0].split("-"))
            n = reference.gregorian_day_number(y, m, d)
            self.assertEqual(int(row[2]), n)
            self.assertEqual(int(row[4]), n - UNIX_EPOCH)
            jy, jm, jd = (int(p) for p in row[3].split("-"))
            self.assertEqual(reference.julian_day_number(jy, jm, jd), n)
        # October 1582 in the reform-joined calendar has 21 days: 1 to 4, 15 to 31.
        rows = csv_rows(ok("month", "1582-10", "--from", "julian-gregorian", "--format", "csv"))
        self.assertEqual([r[0][-2:] for r in rows[1:]],
                         [f"{d:02d}" for d in [1, 2, 3, 4, *range(15, 32)]])
        self.assertEqual(int(rows[5][2]) - int(rows[4][2]), 1)
        # A Hebrew month: Nisan 5785 begins on 30 March 2025.
        rows = csv_rows(ok("month", "5785-08", "--from", "hebrew", "--also", "gregorian",
                           "--format", "csv"))
        self.assertEqual(rows[1][:1] + rows[1][3:], ["5785-08-01", "2025-03-30"])
        self.assertEqual(len(rows) - 1, 30)


class BuiltInLunisolar(unittest.TestCase):
    """The Korean and Vietnamese calendars, whose tables are built into the
    library: no table to load, the Chinese names, the leap month in its
    place, and --calendar still choosing the table of the Chinese calendar."""

    def test_names_and_published_dates(self):
        # Chuseok 2025 on 6 October (15th of the 8th month, after a leap
        # sixth month), Seollal 1997 a day after China's new year, Tet 1985
        # a month before it.
        for name in ["korean", "dangi", "korean-lunar", "18"]:
            with self.subTest(name):
                out = ok("--from", name, "4662-09-15", "--to", "gregorian", "--format", "csv",
                         "--no-header")
                self.assertEqual(csv_rows(out), [["4662-09-15", "2025-10-06"]])
        for name, date, gregorian in [("korean", "4634-01-01", "1997-02-08"),
                                      ("chinese", "4634-01-01", "1997-02-07"),
                                      ("vietnamese", "4622-01-01", "1985-01-21"),
                                      ("vietnamese-lunar", "4662-01-01", "2025-01-29"),
                                      ("19", "4605-01-01", "1968-01-29"),
                                      ("chinese", "4622-01-01", "1985-02-20")]:
            with self.subTest(name=name, date=date):
                out = ok("--from", name, date, "--to", "gregorian", "--format", "csv",
                         "--no-header")
                self.assertEqual(csv_rows(out), [[date, gregorian]])
        lines = detail_lines(ok("2025-10-06", "--to", "korean,vietnamese"))
        self.assertEqual(lines["korean"],
                         ("4662-09-15", "15 Month 8 4662 (乙巳年八月十五; Yisi, Snake)"))
        self.assertEqual(lines["vietnamese"][0], "4662-09-15")

    def test_year_and_month_views(self):
        text = ok("year", "korean", "4662")
        self.assertIn("Korean year 4662 (乙巳 Yisi, Snake 蛇)", text)
        self.assertIn("384 days in 13 months, with a leap month after month 6 (position 7)", text)
        rows = csv_rows(ok("year", "vietnamese", "4622", "--format", "csv"))[1:]
        self.assertEqual(rows[0][3], "1985-01-21")
        self.assertEqual(len(rows), 13)
        # The last year of the table lays out whole: there is no next year to
        # end it, and the library converts every one of its days.
        rows = csv_rows(ok("year", "korean", "4942", "--format", "csv"))[1:]
        last = ok("--from", "day-number", "--to", "korean", "--format", "csv", "--no-header",
                  str(int(rows[-1][4]) + int(rows[-1][2]) - 1))
        self.assertTrue(csv_rows(last)[0][1].startswith("4942-"))
        # The leap sixth month of 2025 in a month grid: 25 July was its first day.
        grid = ok("month", "2025-07", "--to", "korean")
        self.assertIn("闰六月", grid)
        plain = ok("month", "2025-07", "--to", "vietnamese", "--ascii")
        self.assertIn("1 L6", plain)

    def test_the_chinese_table_stays_chosen_by_calendar(self):
        # --calendar vietnam gives the Chinese calendar Vietnam's table; the
        # Vietnamese calendar is the same whatever the Chinese one uses.
        china = ok("--from", "vietnamese", "4622-01-01", "--to", "chinese", "--format", "csv",
                   "--no-header")
        vietnam = ok("--calendar", "vietnam", "--from", "vietnamese", "4622-01-01", "--to",
                     "chinese", "--format", "csv", "--no-header")
        self.assertEqual(csv_rows(vietnam), [["4622-01-01", "4622-01-01"]])
        self.assertNotEqual(csv_rows(china)[0][1], "4622-01-01")

    def test_years_outside_the_tables(self):
        status, _, err = run("--from", "korean", "4281-12-01")
        self.assertEqual(status, 1)
        self.assertIn("year 4281 is outside the years of the Korean calendar (4282 to 4942)", err)
        status, _, err = run("--from", "umm-al-qura", "1342-01-01")
        self.assertEqual(status, 1)
        self.assertIn("year 1342 is outside the years of the Umm al-Qura calendar (1343 to 1600)",
                      err)
        status, out, err = run("1900-01-01", "--to", "umm-al-qura")
        self.assertEqual(status, 1)
        self.assertIn("is outside the years of the Umm al-Qura calendar (1343 to 1600), "
                      "1924-08-01 to 2174-11-25", out)


class BadInput(unittest.TestCase):
    """Every kind of bad input: the exit status, and a message naming it."""

    def check(self, args, status, message, stdin=None):
        got, out, err = run(*args, stdin=stdin)
        self.assertEqual(got, status, f"{args}: {err}")
        self.assertIn(message, err, args)
        self.assertNotIn("Traceback", err)
        return out

    def test_command_line_errors(self):
        cases = [
            # Usage errors: 2.
            (["--from", "klingon", "2024-01-01"], 2, 'unknown calendar "klingon"'),
            (["--to", "gregorian,,hebrew", "2024-01-01"], 2, "empty calendar name"),
            (["--to", "gregorian,mayan", "2024-01-01"], 2, '"mayan"'),
            (["--bogus"], 2, "tessaly: The following argument was not expected: --bogus"),
            (["year", "2025"], 2, "for the Gregorian year 2025: tessaly year gregorian 2025"),
            (["--format", "xml", "2024-01-01"], 2, "xml"),
            (["year", "klingon", "5"], 2, '"klingon"'),
            (["year", "unix", "5"], 2, "not a calendar"),
            # An argument given empty names nothing: it is not one left out.
            (["year", ""], 2, 'unknown calendar ""'),
            (["year", "hebrew", ""], 2, 'year: "": not a year'),
            (["month", ""], 2, 'month: "": not a month'),
            (["holidays", "--", ""], 2, 'holidays: "": not a year'),
            (["--from", "", "2024-01-01"], 2, 'unknown calendar ""'),
            (["--to", "", "2024-01-01"], 2, "empty calendar name"),
            (["month", "--from", "", "2025-03"], 2, 'unknown calendar ""'),
            # A year or month that is not one is a usage error too.
            (["year", "hebrew", "abc"], 2, '"abc": not a year'),
            (["month", "2025"], 2, "not a month"),
            (["month", "2025-03", "--also", "nope"], 2, '"nope"'),
            (["--column", "2", "2024-01-01"], 2, "standard input"),
            (["--column", "0"], 2, "count from 1"),
            (["chinese-table"], 2, "required"),
            (["chinese-table", "--from", LISTING], 2, "-o FILE"),
            (["chinese-table", "--dump", SHIPPED_TABLE, "-o", ""], 2, '-o "" names no file'),
            # Dates that are not dates: 1.
            (["2024-3"], 1, '"2024-3": not a date'),
            (["2024-03-15x"], 1, '"2024-03-15x"'),
            (["--", "--2024-03-15"], 1, "not a date"),
            (["99999999999-01-01"], 1, "not a date"),
            (["2024-13-01"], 1, "month 13 does not exist; the months of 2024 are 1 to 12"),
            (["2024-00-10"], 1, "month 0 does not exist"),
            (["2023-02-29"], 1, "day 29 does not exist: month 2 (February) of 2023 has 28"),
            (["2024-04-31"], 1, "day 31 does not exist"),
            (["2024-04-00"], 1, "day 0 does not exist"),
            (["--from", "julian", "1900-02-29"], 0, ""),
            (["--from", "hebrew", "5785-07-15"], 1, "month 7 (Adar II) does not exist in 5785"),
            (["--from", "hebrew", "5785-03-30"], 0, ""),  # a complete year
            (["--from", "hebrew", "5777-03-30"], 1, "month 3 (Kislev) of 5777 has 29 days"),
            (["--from", "chinese", "4661-13-01"], 1, "month 13 does not exist in 4661"),
            (["--from", "french-republican", "232-13-07"], 1, "has 5 days"),
            (["--from", "julian-gregorian", "1582-10-10"], 1, "5 to 14 October 1582"),
            (["--from", "julian-gregorian", "1700-02-29"], 1, "day 29 does not exist"),
            # Years outside a calendar's range: 1.
            (["--from", "persian", "2400-01-01"], 1, "year 2400 is outside the years of the "
                                                     "Persian calendar (-1096 to 2327)"),
            (["--from", "persian", "2327-12-29"], 0, ""),  # converts one way only
            (["--from", "persian", "2328-01-01"], 1, "year 2328 is outside"),
            (["--from", "chinese", "4000-01-01"], 1, "Chinese table (4282 to 4942)"),
            # The last years that lay out, whose next years do not: Elul
            # always has 29 days; the last complementary day cannot be told.
            (["--from", "hebrew", "--to", "day-number", "5878588-13-29"], 0, ""),
            (["--from", "hebrew", "5878588-13-30"], 1, "month 13 (Elul) of 5878588 has 29 days"),
            (["--from", "hebrew", "5878589-01-01"], 1, "year 5878589 is outside"),
            (["--from", "french-republican", "--to", "day-number", "5873110-13-05"], 0, ""),
            (["--from", "french-republican", "5873110-13-06"], 1, "cannot be checked"),
            (["--from", "french-republican", "5873110-12-31"], 1, "month 12 of 5873110 has 30"),
            (["--from", "gregorian", "--", "-6000000-01-01"], 1, "outside the years"),
            (["--from", "day-number", "x"], 1, "not a day number"),
            (["--from", "day-number", "--", "-2147483648"], 1, "no 32-bit"),
            (["year", "persian", "3000"], 1, "outside"),
            (["month", "2025-13"], 1, "month 13 does not exist"),
            # A calendar that was asked for and has no date for the day: 1.
            (["--from", "day-number", "--to", "persian", "1000000"], 1, "no persian date"),
            (["--from", "day-number", "--to", "chinese", "2600000"], 1,
             "outside the days that convert to Chinese dates"),
        ]
        for args, status, message in cases:
            with self.subTest(args=args):
                self.check(args, status, message)

    def test_the_last_years_convert(self):
        # dmy_to_day(1, 1, 5878588, 2) is 2147483213.
        out = ok("--from", "hebrew", "--to", "day-number", "--format", "csv", "--no-header",
                 stdin="5878588-01-01\n")
        self.assertEqual(out, "5878588-01-01,2147483213\n")
        self.assertIn("Hebrew year 5878588: 354 days", ok("year", "hebrew", "5878588"))

    def test_a_date_a_calendar_cannot_show_among_many(self):
        # Not asked for by name: the calendar says why, and the command succeeds.
        out = self.check(["1600-01-01"], 0, "")
        self.assertIn("chinese              none: day number", out)
        status, out, err = run("--from", "day-number", "--format", "csv", "1000000")
        self.assertEqual(status, 0, err)
        row = dict(zip(*csv_rows(out)))
        self.assertEqual((row["persian"], row["chinese"]), ("", ""))
        year, month, day = (int(p) for p in row["julian"].rsplit("-", 2))
        self.assertEqual(reference.julian_day_number(year, month, day), 1000000)

    def test_hostile_tokens_are_shown_safely(self):
        status, _, err = run("--", "\x1b[31m2024-01-01")
        self.assertEqual(status, 1)
        self.assertIn("\\x1b[31m2024", err)
        self.assertNotIn("\x1b", err)
        status, _, err = run("9" * 500)
        self.assertEqual(status, 1)
        self.assertIn('"' + "9" * 64 + '"...', err)
        self.assertLess(len(err), 300)

    def test_batch_line_errors(self):
        lines = "2024-03-15\n2024-02-30\n\n2024-03-16\n"
        out = self.check(["--to", "day-number", "--format", "csv"], 1,
                         'line 2: "2024-02-30": day 30 does not exist', stdin=lines)
        self.assertEqual(csv_rows(out), [["input", "day-number"], ["2024-03-15", "2460385"]])
        out = self.check(["--to", "day-number", "--format", "csv", "--keep-going"], 1,
                         "line 2:", stdin=lines)
        # The blank line stays a row, so that rows and lines stay aligned.
        self.assertEqual(csv_rows(out)[1:], [["2024-03-15", "2460385"], ["2024-02-30", ""],
                                             ["", ""], ["2024-03-16", "2460386"]])

    def test_malformed_csv(self):
        lines = ('id,date\n1,2024-03-15\n2,"2024-03-16"\n3,"2024-03-1\n4\n5,2024"-03-18\n'
                 '6,"2024-03-19"x\n7,"2024-03-20",extra\n')
        args = ["--column", "date", "--to", "day-number", "--format", "jsonl"]
        out = self.check(args, 1, "line 4: ", stdin=lines)
        self.assertEqual(len(out.splitlines()), 2)
        status, out, err = run(*args, "--keep-going", stdin=lines)
        self.assertEqual(status, 1)
        records = [json.loads(line) for line in out.splitlines()]
        # The quoted field of line 4 runs on to line 6, where text follows
        # its closing quote: one record, reported at the line it starts on.
        self.assertEqual([r["line"] for r in records], [2, 3, 4, 7, 8])
        self.assertEqual([r.get("day-number") for r in records],
                         [2460385, 2460386, None, None, 2460390])
        for line, reason in [(4, "text after the closing quote of field 2"),
                             (7, "text after the closing quote of field 2")]:
            self.assertIn(f"line {line}: ", err)
            self.assertIn(reason, err)
        for lines, reason in [('d\n"2024-03-15\n', "unterminated quoted field 1"),
                              ("a,d\n1,2024-03-1\"5\n", "a quote inside the unquoted field 2"),
                              ("a,d\n1\n", "1 fields, and the date is in field 2")]:
            self.check(["--column", "d"], 1, f"line 2: ", stdin=lines)
            self.check(["--column", "d"], 1, reason, stdin=lines)
        self.check(["--column", "when"], 2, 'no column "when"', stdin=lines)
        self.check(["--column", "when"], 2, "no header line", stdin="")

    def test_overlong_line_and_binary_input(self):
        lines = b"2024-03-15\n" + b"7" * (3 << 20) + b"\n\x00\xff\n2024-03-16\n"
        status, out, err = run("--to", "day-number", "--format", "csv", "--no-header",
                               "--keep-going", stdin=lines, binary=True)
        self.assertEqual(status, 1)
        self.assertIn("line 2: ", err.replace("\n", " "))
        self.assertIn("longer than 1048576 bytes", err)
        self.assertIn("line 3: \"\\x00\\xff\": not a date", err)
        self.assertEqual(out.splitlines()[-1], b"2024-03-16,2460386")

    @native_only
    def test_unreadable_input(self):
        directory = os.open("/", os.O_RDONLY)
        try:
            result = subprocess.run([TESSALY, "--to", "unix"], stdin=directory,
                                    capture_output=True, timeout=30)
        finally:
            os.close(directory)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"tessaly: cannot read standard input: Is a directory", result.stderr)

    @native_only
    def test_no_input_from_a_terminal(self):
        primary, secondary = pty.openpty()
        try:
            result = subprocess.run([TESSALY], stdin=secondary, capture_output=True, timeout=30)
        finally:
            os.close(primary)
            os.close(secondary)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"standard input is a terminal", result.stderr)


class Batch(unittest.TestCase):
    def test_a_million_lines_round_trip(self):
        # Random day numbers from 3000 BC to AD 6000, through every calendar
        # that converts both ways there, and back.
        rng = random.Random(7)
        low = reference.gregorian_day_number(1, 1, 1) - 3000 * 366
        high = reference.gregorian_day_number(6000, 1, 1)
        day_numbers = [rng.randint(low, high) for _ in range(1000000)]
        text = "".join(f"{n}\n" for n in day_numbers)
        calendars = ["gregorian", "julian", "hebrew", "islamic", "french-republican",
                     "julian-gregorian", "persian-modern"]
        # Streamed in blocks: the output, some 80 MB, is never held whole.
        status, out, err = run("--from", "day-number", "--to", ",".join(calendars), "--format",
                               "csv", stdin=text, data_limit=24 << 20)
        self.assertEqual(status, 0, err)
        self.assertGreater(len(out), 48 << 20)
        lines = out.splitlines()
        self.assertEqual(lines[0], ",".join(["input", *calendars]))
        self.assertEqual([line.partition(",")[0] for line in lines[1:]],
                         [str(n) for n in day_numbers])
        # The Gregorian and Julian columns against independent arithmetic.
        for n, line in zip(day_numbers[::50], lines[1::50]):
            row = line.split(",")
            y, m, d = (int(p) for p in row[1].rsplit("-", 2))
            if 1 <= y <= 9999:
                self.assertEqual(reference.gregorian_day_number(y, m, d), n, row)
            y, m, d = (int(p) for p in row[2].rsplit("-", 2))
            self.assertEqual(reference.julian_day_number(y, m, d), n, row)
        del lines
        # Each calendar's column converts back to the day numbers.
        for calendar_name in calendars:
            with self.subTest(calendar_name):
                back = ok("--from", calendar_name, "--column", calendar_name, "--to",
                          "day-number", "--format", "csv", "--no-header", stdin=out)
                self.assertEqual([int(line.rpartition(",")[2]) for line in back.splitlines()],
                                 day_numbers)

    def test_blocks_stop_at_the_first_failure(self):
        # Three blocks' worth; a bad line starts the second block.
        lines = ["2000-01-01"] * 4096 + ["2000-02-30"] + ["2000-01-02"] * 5000
        status, out, err = run("--to", "day-number", "--format", "csv", "--no-header",
                               stdin="\n".join(lines) + "\n")
        self.assertEqual(status, 1)
        self.assertEqual(len(out.splitlines()), 4096)
        self.assertIn("line 4097:", err)
        status, out, err = run("--to", "day-number", "--format", "csv", "--no-header", "-k",
                               stdin="\n".join(lines) + "\n")
        self.assertEqual(len(out.splitlines()), len(lines))
        self.assertEqual(err.count("tessaly:"), 2)
        self.assertTrue(err.endswith("tessaly: 1 of 9097 lines failed; the first, line 4097: "
                                     "\"2000-02-30\": day 30 does not exist: month 2 (February) "
                                     "of 2000 has 29 days\n"), err)

    @native_only
    def test_messages_among_the_lines_they_are_about(self):
        # Failing lines in every block, with standard error where standard
        # output goes (one pipe, one file) and apart from it.
        rng = random.Random(7)
        lines = [rng.choice(["2024-03-15", "2024-02-30", "x", "2024-13-01", ""])
                 for _ in range(10000)]
        text = "".join(line + "\n" for line in lines)
        args = [TESSALY, "--to", "day-number", "--format", "csv", "-k"]
        rows, messages, merged = ["input,day-number"], [], ["input,day-number"]
        for number, line in enumerate(lines, 1):
            value = {"2024-03-15": "2460385", "": ""}.get(line)
            if value is None:
                reason = {"2024-02-30": "day 30 does not exist", "x": "not a date",
                          "2024-13-01": "month 13 does not exist"}[line]
                messages.append(f'tessaly: line {number}: "{line}": {reason}')
                merged.append(messages[-1])
            rows.append(f"{line},{value or ''}")
            merged.append(rows[-1])
        # -k ends with a summary, where the messages go.
        first = messages[0].removeprefix("tessaly: ")
        summary = f"tessaly: {len(messages)} of {len(lines)} lines failed; the first, {first}"
        messages.append(summary)
        merged.append(summary)

        def matches(got, expected):
            self.assertEqual(len(got), len(expected))
            for g, e in zip(got, expected):
                if not g.startswith(e):
                    self.assertEqual(g, e)

        together = subprocess.run(args, input=text.encode(), stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual(together.returncode, 1)
        matches(together.stdout.decode().splitlines(), merged)
        with tempfile.TemporaryFile() as f:
            subprocess.run(args, input=text.encode(), stdout=f, stderr=f, timeout=60)
            f.seek(0)
            matches(f.read().decode().splitlines(), merged)
        status, out, err = run(*args[1:], stdin=text)
        self.assertEqual(status, 1)
        self.assertEqual(out.splitlines(), rows)
        matches(err.splitlines(), messages)

    def test_formats(self):
        lines = "2024-03-15\r\n1900-02-28\r\n"
        text = ok("--to", "julian,day-number", stdin=lines).splitlines()
        self.assertEqual(text[0].split(), ["input", "julian", "day-number"])
        self.assertEqual(text[1].split(), ["2024-03-15", "2024-03-02", "2460385"])
        # Fixed columns: every value starts where its heading does.
        starts = [text[0].index(h) for h in ["julian", "day-number"]]
        for line in text[1:]:
            self.assertTrue(all(line[s - 1] == " " and line[s] != " " for s in starts), line)
        self.assertFalse(any(line.endswith(" ") for line in text))
        records = [json.loads(r) for r in
                   ok("--to", "julian", "--format", "jsonl", stdin=lines).splitlines()]
        self.assertEqual(records[1], {"line": 2, "input": "1900-02-28",
                                      "julian": {"year": 1900, "month": 2, "day": 16,
                                                 "ordinary_month": 2, "leap_month": False}})
        # A column by index, after a header line to skip.
        rows = csv_rows(ok("--column", "2", "--header", "--from", "unix", "--to", "gregorian",
                           "--format", "csv", stdin="a,b\nx,0\ny,19797\n"))
        self.assertEqual(rows, [["a", "b", "gregorian"], ["x", "0", "1970-01-01"],
                                ["y", "19797", "2024-03-15"]])
        # Quoted fields stay as they came.
        out = ok("--column", "d", "--to", "unix", "--format", "csv", stdin='d\n" 1970-01-02 "\n')
        self.assertEqual(out, 'd,unix\n" 1970-01-02 ",1\n')

    def test_validation_agrees_with_datetime(self):
        # Random year-month-day triples, most of them impossible: tessaly
        # accepts exactly the Gregorian and Julian dates that exist.
        rng = random.Random(11)
        tokens = [(rng.randint(1, 9999), rng.randint(0, 14), rng.randint(0, 32))
                  for _ in range(20000)]
        tokens += [(y, 2, 29) for y in range(1, 2401)]
        text = "".join(f"{y}-{m}-{d}\n" for y, m, d in tokens)
        for calendar in ["gregorian", "julian"]:
            with self.subTest(calendar):
                _, out, _ = run("--from", calendar, "--to", "day-number", "--format", "csv",
                                "--no-header", "-k", stdin=text)
                got = [line.partition(",")[2] for line in out.splitlines()]
                self.assertEqual(len(got), len(tokens))
                for (y, m, d), value in zip(tokens, got):
                    if calendar == "gregorian":
                        try:
                            expected = str(reference.gregorian_day_number(y, m, d))
                        except ValueError:
                            expected = ""
                    else:
                        exists = 1 <= m <= 12 and 1 <= d <= reference.julian_month_length(y, m)
                        expected = str(reference.julian_day_number(y, m, d)) if exists else ""
                    self.assertEqual(value, expected, (y, m, d))


class ChineseTable(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.directory)

    def path(self, name):
        return os.path.join(self.directory, name)

    def write(self, name, content):
        mode = "wb" if isinstance(content, bytes) else "w"
        with open(self.path(name), mode) as f:
            f.write(content)
        return self.path(name)

    def test_the_shipped_table_is_built_from_the_listing(self):
        ok("chinese-table", "--from", LISTING, "-o", self.path("table.bin"))
        with open(self.path("table.bin"), "rb") as a, open(SHIPPED_TABLE, "rb") as b:
            self.assertEqual(a.read(), b.read())
        # Printed back, it is the listing itself, and encodes to the same bytes.
        with open(LISTING, encoding="utf-8") as f:
            listing = f.read()
        self.assertEqual(ok("chinese-table", "--dump", SHIPPED_TABLE), listing)
        _, again, _ = run("chinese-table", "--from", "-", "-o", "-", stdin=listing.encode(),
                          binary=True)
        with open(SHIPPED_TABLE, "rb") as f:
            self.assertEqual(again, f.read())

    def test_the_listing_table_day_by_day(self):
        years = reference.chinese_years()
        days = [(n, y.year, slot, day) for y in years for n, slot, day in y.days()]
        # Dates to day numbers: every day of every year.
        table = ("--chinese-table", SHIPPED_TABLE)
        out = ok(*table, "--from", "chinese", "--to", "day-number", "--format", "csv", "--no-header",
                 stdin="".join(f"{y}-{s}-{d}\n" for _, y, s, d in days))
        self.assertEqual([int(line.rpartition(",")[2]) for line in out.splitlines()],
                         [n for n, *_ in days])
        # Day numbers to dates: every day up to where the library's year search
        # stops, which is the range --help and the documentation state.
        status, out, err = run(*table, "--from", "day-number", "--to", "chinese", "--format", "csv",
                               "--no-header", "-k", stdin="".join(f"{n}\n" for n, *_ in days))
        self.assertEqual(status, 1)
        got = [line.rpartition(",")[2] for line in out.splitlines()]
        last = max(i for i, value in enumerate(got) if value)
        self.assertTrue(all(got[: last + 1]))
        self.assertFalse(any(got[last + 1:]))
        for (n, y, s, d), value in zip(days[: last + 1], got):
            self.assertEqual(value, iso(y, s, d))
        last_day = days[last][0]
        self.assertEqual(reference.gregorian_date(last_day), (2099, 9, 14))
        self.assertEqual(days[last][1:], (4736, 8, 30))
        # A line each, and the summary.
        self.assertEqual(err.count("\n"), len(days) - last - 1 + 1)
        self.assertIn(f"{len(days) - last - 1} of {len(days)} lines failed", err)
        # A date beyond that range still converts from its Chinese date.
        lines = detail_lines(ok(*table, "--from", "chinese", "4739-12-29"))
        self.assertEqual(lines["gregorian"][0], iso(*reference.gregorian_date(days[-1][0])))
        self.assertEqual(lines["chinese"], ("4739-12-29",
                                            "29 Month 12 4739 (壬戌年十二月廿九; Renxu, Dog)"))
        check = ok("chinese-table", "--check", SHIPPED_TABLE)
        self.assertIn(f"day numbers {days[0][0]} to {last_day} (1912-02-18 to 2099-09-14, "
                      "Chinese 4736-08-30) convert back", check)
        self.assertIn("Chinese years 4549 to 4739 (191 years), 1912-02-18 to 2103-02-06", check)
        # The shipped China table: the ranges --help and the documentation state.
        check = ok("chinese-table", "--check", os.path.join(SOURCE_DIR, "data",
                                                          "chinese-4282-4942.bin"))
        self.assertIn("(1645-01-28 to 2302-07-28, Chinese 4939-07-03) convert back", check)
        self.assertIn("Chinese years 4282 to 4942 (661 years), 1645-01-28 to 2306-02-13", check)
        help_text = " ".join(ok("--help").split())
        self.assertIn("from 1645-01-28 to 2302-07-28 (4939-07-03) only", help_text)
        self.assertIn("Chinese years 4282 to 4938 convert both ways", help_text)
        with open(os.path.join(SOURCE_DIR, "docs", "command.md"), encoding="utf-8") as f:
            page = " ".join(f.read().split())
        self.assertIn("1645-01-28 to 2302-07-28", page)
        self.assertIn("4282 to 4938", page)

    def test_leap_months_are_labelled(self):
        y = next(y for y in reference.chinese_years() if y.leap_slot == 3)
        out = ok("year", "chinese", str(y.year))
        self.assertIn(f"with a leap month after month 2 (position 3)", out)
        names = [line[7:30].strip() for line in out.splitlines()[4:]]
        self.assertEqual(names[:4], ["Month 1", "Month 2", "Leap month 2", "Month 3"])
        self.assertEqual(names[-1], "Month 12")

    def test_bad_listings(self):
        with open(LISTING, encoding="utf-8") as f:
            lines = f.read().splitlines()
        header, rows = lines[0], [line.split("\t") for line in lines[1:]]
        base = [header.split("\t")] + rows

        def variant(change):
            table = [list(r) for r in base]
            change(table)
            return "\n".join("\t".join(r) for r in table) + "\n"

        def set_field(row, column, value):
            def change(table):
                table[row][table[0].index(column)] = value
            return change

        # Drop the derived columns so that each check below is reached.
        def minimal(change):
            def both(table):
                change(table)
                keep = [table[0].index(c) for c in
                        ["chinese_year", "new_year_gregorian", "leap_slot", "month_lengths"]]
                table[:] = [[r[i] for i in keep] for r in table]
            return both

        def early_new_year(table):
            table[1][table[0].index("new_year_gregorian")] = "1911-10-01"

        leap_row = next(i for i, r in enumerate(base) if i and r[4] != "0")
        twelve = ",".join(["29", "30"] * 6)
        cases = [
            (minimal(set_field(2, "month_lengths", "30,31,29,30,29,29,30,29,29,30,29,30")),
             ":3: year 4550: month 2 has 31 days; months have 29 or 30"),
            (set_field(3, "chinese_year", "x"), ":4: chinese_year \"x\" is not a number"),
            (set_field(3, "new_year_gregorian", "1914-02-30"), "is not a Gregorian date"),
            (set_field(5, "days", "999"), ":6: year 4553: days is \"999\""),
            (set_field(5, "table_entry_hex", "000000"), "table_entry_hex is \"000000\""),
            (set_field(5, "new_year_jdn", "1"), "new_year_jdn is \"1\""),
            (minimal(set_field(2, "leap_slot", "1")),
             ":3: year 4550: leap_slot 1: the leap month is at position 2 to 13"),
            (minimal(set_field(leap_row, "month_lengths", twelve)),
             f"12 month lengths; a year with a leap month has 13"),
            (minimal(set_field(2, "new_year_gregorian", "1913-02-07")),
             "year 4550: begins on 1913-02-07 but year 4549 ends on 1913-02-05"),
            (minimal(lambda t: t.pop(2)), ":3: year 4551: follows year 4549"),
            (minimal(early_new_year), "days after the year's anchor"),
            (lambda t: t.__setitem__(0, ["chinese_year", "leap_slot"]),
             "the header has no column new_year_gregorian"),
            (lambda t: t.__setitem__(slice(1, None), []), "the listing has no years"),
        ]
        for change, message in cases:
            with self.subTest(message):
                listing = self.write("listing.tsv", variant(change))
                status, _, err = run("chinese-table", "--from", listing, "-o",
                                     self.path("out.bin"))
                self.assertEqual(status, 2, err)
                self.assertIn(message, err)
                self.assertFalse(os.path.exists(self.path("out.bin")))

    def test_listings_that_do_not_fit_the_format(self):
        header = "chinese_year\tnew_year_gregorian\tleap_slot\tmonth_lengths\n"
        twelve = ",".join(["29", "30"] * 6)
        thirteen = twelve + ",30"
        anchor = 365 * 4549 + 4549 // 4 + 757862

        def on(day_number):
            return iso(*reference.gregorian_date(day_number))

        cases = [
            (f"40000\t1912-02-18\t0\t{twelve}\n", "16-bit first year"),
            (f"4549\t1912-02-18\t0\t{twelve}\n" * 32768,
             "32768 years do not fit the table's 16-bit year count"),
            (f"4549\t{on(anchor + 147)}\t0\t{twelve}\n",
             "lies 147 days after the year's anchor"),
            (f"4549\t{on(anchor + 146)}\t5\t{thirteen}\n",
             "a new year 146 days after the anchor with a leap month after month 4 does not "
             "fit the entry's 11 bits"),
        ]
        for rows, message in cases:
            with self.subTest(message):
                status, _, err = run("chinese-table", "--from", "-", "-o", self.path("t.bin"),
                                     stdin=header + rows)
                self.assertEqual(status, 2, err)
                self.assertIn(message, err)
        # The largest offset that fits, with a leap month after month 3.
        ok("chinese-table", "--from", "-", "-o", self.path("t.bin"),
           stdin=header + f"4549\t{on(anchor + 146)}\t4\t{thirteen}\n")

    def test_bad_tables(self):
        with open(SHIPPED_TABLE, "rb") as f:
            shipped = f.read()
        entry = int.from_bytes(shipped[4:7], "little")
        leap13 = (entry & 0x1fff) | ((entry >> 13) // 14 * 14 + 13) << 13
        late = (entry & 0x1fff) | ((entry >> 13) + 14) << 13
        cases = [
            (b"", "shorter than its 4-byte header"),
            (shipped[:-1], "announces 191 years, which take 577 bytes, but it has 576"),
            (struct.pack("<hh", 0, 4549), "the year count is 0"),
            (struct.pack("<hh", -3, 4549) + b"\0" * 9, "the year count is -3"),
            (shipped[:4] + leap13.to_bytes(3, "little") + shipped[7:],
             "names a leap month after month 13"),
            (shipped[:4] + late.to_bytes(3, "little") + shipped[7:],
             "year 4550 begins on day number 2419805 (1913-02-06) but the year before it "
             "ends on day number 2419805"),
            (b"\0" * 200000, "too large"),
        ]
        for content, message in cases:
            with self.subTest(message):
                table = self.write("table.bin", content)
                for args in (["--chinese-table", table, "--from", "chinese", "4600-01-01"],
                             ["--chinese-table", table, "2024-03-15"],
                             ["year", "chinese", "4600", "--chinese-table", table],
                             ["chinese-table", "--dump", table]):
                    status, _, err = run(*args)
                    self.assertEqual(status, 2, (args, err))
                    self.assertIn(message, err)
        status, _, err = run("--chinese-table", self.path("missing.bin"), "2024-03-15")
        self.assertEqual(status, 2)
        self.assertIn("cannot open", err)
        self.assertIn("No such file or directory", err)  # the system's reason
        status, _, err = run("--chinese-table", self.directory, "2024-03-15")
        self.assertEqual((status, "is a directory" in err), (2, True))

    @native_only
    def test_another_table_and_no_table(self):
        # A two-year table of its own, through --chinese-table.
        rows = [r for r in reference.read_tsv("chinese-years-1912-2102.tsv")
                if r["chinese_year"] in ("4660", "4661")]
        columns = ["chinese_year", "new_year_gregorian", "leap_slot", "month_lengths"]
        listing = "".join("\t".join(r[c] for c in columns) + "\n"
                          for r in [dict(zip(columns, columns)), *rows])
        first = reference.ChineseYear(rows[0])
        april_first = first.new_year + sum(first.months[:3])
        table = self.path("two.bin")
        ok("chinese-table", "--from", self.write("two.tsv", listing), "-o", table)
        self.assertEqual(ok("chinese-table", "--dump", table).splitlines()[2].split("\t")[:5],
                         ["2024", "4661", "2024-02-10", "2460351", "0"])
        rows = csv_rows(ok("--chinese-table", table, "--from", "chinese", "--to", "gregorian",
                           "--format", "csv", "--no-header", stdin="4660-04-01\n4661-12-29\n"))
        self.assertEqual(rows, [["4660-04-01", iso(*reference.gregorian_date(april_first))],
                                ["4661-12-29", "2025-01-28"]])
        # Without the shipped table beside it, the command still converts
        # the other calendars, and refuses what needs the Chinese one.
        # In a folder of its own, so that the ../share/tessaly it looks in
        # is the test's too, whatever the temporary directory holds.
        os.mkdir(self.path("bin"))
        program = self.path(os.path.join("bin", "tessaly"))
        shutil.copy(TESSALY, program)
        if os.path.exists("/usr/local/share/tessaly"):
            self.skipTest("an installed table would be found")
        status, out, err = run("2024-03-15", program=program)
        self.assertEqual(status, 0, err)
        self.assertIn("chinese              none: no Chinese year table is loaded", out)
        self.assertIn("no Chinese dates: the shipped Chinese year table", err)
        status, _, err = run("--from", "chinese", "4661-01-01", program=program)
        self.assertEqual(status, 2)
        self.assertIn("the Chinese calendar needs a year table", err)
        self.assertIn("--chinese-table FILE", err)
        status, out, _ = run("--chinese-table", table, "--from", "chinese", "--to", "gregorian",
                             "4661-01-01", program=program)
        self.assertEqual((status, detail_lines(out)["gregorian"][0]), (0, "2024-02-10"))
        # A damaged table beside it is reported, not used.
        self.write(os.path.join("bin", "chinese-4282-4942.bin"), b"\1\0")
        status, _, err = run("--from", "chinese", "4661-01-01", program=program)
        self.assertEqual(status, 2)
        self.assertIn("shorter than its 4-byte header", err)

    def test_tables_far_from_the_era(self):
        # Before about year -1460 the library's search misses a table's
        # first days as well as its last; years past 32767 are still years
        # of a table whose first year fits 16 bits.
        for first_year, count in [(-2000, 300), (-32768, 60), (32700, 120)]:
            with self.subTest(first_year=first_year):
                listing = made_up_listing(first_year, count)
                table = self.path("far.bin")
                ok("chinese-table", "--from", "-", "-o", table, stdin=listing)
                # Printed back, the listing encodes to the same table.
                dumped = ok("chinese-table", "--dump", table)
                ok("chinese-table", "--from", "-", "-o", self.path("again.bin"), stdin=dumped)
                with open(table, "rb") as a, open(self.path("again.bin"), "rb") as b:
                    self.assertEqual(a.read(), b.read())
                # Every day of the table, converted back where it converts.
                first = int(dumped.splitlines()[1].split("\t")[3])
                last_row = dumped.splitlines()[-1].split("\t")
                end = int(last_row[3]) + int(last_row[7])
                _, out, _ = run("--chinese-table", table, "--from", "day-number", "--to",
                                "chinese", "--format", "csv", "--no-header", "-k",
                                stdin="".join(f"{n}\n" for n in range(first, end)))
                converting = [first + i for i, line in enumerate(out.splitlines())
                              if line.rpartition(",")[2]]
                runs = []
                for n in converting:
                    if runs and runs[-1][1] == n - 1:
                        runs[-1][1] = n
                    else:
                        runs.append([n, n])
                check = ok("chinese-table", "--check", table)
                self.assertEqual(re.findall(r"day numbers (-?\d+) to (-?\d+)", check),
                                 [(str(a), str(b)) for a, b in runs])
                if first_year < -1460:
                    self.assertGreater(runs[0][0], first)
                    status, _, err = run("--chinese-table", table, "--from", "day-number",
                                         "--to", "chinese", "--", str(first))
                    self.assertEqual(status, 1)
                    self.assertIn("outside the days that convert to Chinese dates", err)

    def test_computed_tables(self):
        # China's years of the listing, computed from astronomy: the listing's bytes.
        if "built without ERFA" in run("chinese-table", "--compute", "4549", "4549", "-o",
                                       self.path("probe.bin"))[2]:
            self.skipTest("built without ERFA")
        ok("chinese-table", "--compute", "4549", "4739", "-o", self.path("china.bin"))
        with open(self.path("china.bin"), "rb") as a, open(SHIPPED_TABLE, "rb") as b:
            self.assertEqual(a.read(), b.read())
        # The close cases: the new moon of 28 September 2057, 21 s before midnight at UTC+8.
        out = ok("chinese-table", "--compute", "4694", "4694", "-o", self.path("2057.bin"),
                 "--close-cases")
        self.assertIn("new_moon\t0\t2057-09-28T15:59:39\t2472635\t-21\t4694\tyes\n", out)
        for args, message in [
            (["4300", "4299"], "the first year 4300 is after the last 4299"),
            (["3000", "4000"], "reach outside 3637 to 5637"),
            (["4300", "4300", "--calendar", "japan"], "--calendar"),
            (["4300", "4300", "--close-cases", "-o", "-"], "write the table to a file"),
            (["4300"], "--compute"),
        ]:
            with self.subTest(args=args):
                out_args = [] if "-o" in args else ["-o", self.path("x.bin")]
                status, _, err = run("chinese-table", "--compute", *args, *out_args)
                self.assertEqual(status, 2, err)
                self.assertIn(message, err)
        # The shipped tables of Vietnam and Korea, chosen by --calendar.
        for calendar, date, chinese in [("vietnam", "1985-01-21", "4622-01-01"),
                                        ("china", "1985-01-21", "4621-13-01"),
                                        ("korea", "1997-02-08", "4634-01-01"),
                                        ("china", "1997-02-08", "4634-01-02")]:
            with self.subTest(calendar=calendar, date=date):
                lines = detail_lines(ok("--calendar", calendar, "--to", "chinese", date))
                self.assertEqual(lines["chinese"][0], chinese)

    def test_from_icu(self):
        status, out, err = run("chinese-table", "--from-icu", "4549-4739", "-o",
                               self.path("icu.bin"))
        if "built without ICU" in err:
            self.skipTest("built without ICU")
        self.assertEqual(status, 0, err)
        # ICU 72 places the leap months of 1917, 1922 and 1987 a month late.
        for year, gregorian in [(4554, 1917), (4559, 1922), (4624, 1987)]:
            self.assertIn(f"year {year} ({gregorian})", out)
        summary = out.splitlines()[-1]
        self.assertRegex(summary, r"^\d+ of 191 years differ; \d+ of ICU's months are not in "
                                  r"the table$")
        self.assertIn("Chinese years 4549 to 4739 (191 years)",
                      ok("chinese-table", "--check", self.path("icu.bin")))
        # Against itself, ICU's table differs nowhere.
        out = ok("chinese-table", "--from-icu", "4549-4739", "--chinese-table",
                 self.path("icu.bin"))
        self.assertEqual(out, "0 of 191 years differ; 0 of ICU's months are not in the table\n")
        status, _, err = run("chinese-table", "--from-icu", "4739-4549")
        self.assertEqual(status, 2)
        self.assertIn("not a range of Chinese years", err)


def trunc_div4(year):
    return -(-year // 4) if year < 0 else year // 4


def made_up_listing(first_year, count):
    """A Chinese year table's listing of `count` years from `first_year`:
    twelve months of 29 and 30 days, or thirteen when the new year would
    fall too close to its anchor otherwise. Tables far from the era test
    where the library's year search gives up."""
    def anchor(year):
        return 365 * year + trunc_div4(year) + 757862

    rows = ["chinese_year\tnew_year_gregorian\tleap_slot\tmonth_lengths"]
    new_year = anchor(first_year) + 30
    for year in range(first_year, first_year + count):
        twelve_end = new_year + 354
        months = [29, 30] * 6 if twelve_end - anchor(year + 1) >= 15 else [30, 29] * 6 + [30]
        rows.append("\t".join([str(year), iso(*reference.proleptic_gregorian_date(new_year)),
                               "6" if len(months) == 13 else "0",
                               ",".join(map(str, months))]))
        new_year += sum(months)
    return "\n".join(rows) + "\n"


class Csv(unittest.TestCase):
    """CSV input and output as RFC 4180 has them: every column kept."""

    def test_every_column_is_kept(self):
        rows = [["id", "note", "when"],
                ["1", 'says "hi", twice', "2024-03-15"],
                ["2", "two\nlines", "2024-03-16 00:00:00"],
                ["3", "", "2024-03-17T08:30:00+01:00"],
                ["4", "x;y", "1969-07-20"]]
        for delimiter in [",", ";", "\t"]:
            buffer = io.StringIO()
            csv.writer(buffer, delimiter=delimiter, lineterminator="\r\n").writerows(rows)
            text = "\ufeff" + buffer.getvalue()
            with self.subTest(delimiter=delimiter):
                args = ["--column", "when", "--to", "hebrew,unix", "--format", "csv"]
                if delimiter != ",":
                    args += ["--delimiter", "tab" if delimiter == "\t" else delimiter]
                out = ok(*args, stdin=text)
                got = list(csv.reader(io.StringIO(out), delimiter=delimiter))
                self.assertEqual(got, [rows[0] + ["hebrew", "unix"],
                                       rows[1] + ["5784-07-05", "19797"],
                                       rows[2] + ["5784-07-06", "19798"],
                                       rows[3] + ["5784-07-07", "19799"],
                                       rows[4] + ["5729-12-05", "-165"]])
                # JSON Lines carry each record's fields, named by the header.
                jsonl = [args[i] if args[i] != "csv" else "jsonl" for i in range(len(args))]
                records = [json.loads(r) for r in ok(*jsonl, stdin=text).splitlines()]
                self.assertEqual([r["row"] for r in records],
                                 [dict(zip(rows[0], row)) for row in rows[1:]])
                replaced = list(csv.reader(io.StringIO(ok(*args, "--replace", stdin=text)),
                                           delimiter=delimiter))
                self.assertEqual([r[:2] for r in replaced], [r[:2] for r in rows])
                self.assertEqual(replaced[0][2:], ["hebrew", "unix"])
                self.assertEqual(replaced[2][2:], ["5784-07-06", "19798"])

    def test_random_files_survive_the_round_trip(self):
        # Fields with every character that needs quoting; rows as records.
        rng = random.Random(5)
        alphabet = ['a', 'b', ',', '"', '\n', '\r\n', ' ', 'é', ';']
        rows = [["k", "date", "v"]]
        dates = []
        for _ in range(3000):
            n = rng.randint(reference.gregorian_day_number(1, 1, 1),
                            reference.gregorian_day_number(9999, 12, 31))
            dates.append(n)
            rows.append(["".join(rng.choice(alphabet) for _ in range(rng.randint(0, 6))),
                         iso(*reference.gregorian_date(n)),
                         "".join(rng.choice(alphabet) for _ in range(rng.randint(0, 6)))])
        buffer = io.StringIO()
        csv.writer(buffer, quoting=csv.QUOTE_MINIMAL).writerows(rows)
        out = ok("--column", "2", "--header", "--to", "day-number", "--format", "csv",
                 stdin=buffer.getvalue())
        got = list(csv.reader(io.StringIO(out, newline="")))
        self.assertEqual(len(got), len(rows))
        self.assertEqual([r[:3] for r in got[1:]], rows[1:])
        self.assertEqual([int(r[3]) for r in got[1:]], dates)

    def test_wide_rows_in_bounded_memory(self):
        # 80 MB of rows, kept whole in the output, through a 32 MB data limit.
        note = "x" * 4000
        text = "id,date,note\n" + "".join(f"{i},2024-03-15,{note}\n" for i in range(20000))
        status, out, err = run("--column", "date", "--to", "unix", "--format", "csv",
                               stdin=text, data_limit=32 << 20)
        self.assertEqual(status, 0, err)
        lines = out.splitlines()
        self.assertEqual(len(lines), 20001)
        self.assertEqual(lines[-1], f"19999,2024-03-15,{note},19797")

    def test_blank_lines_stay_rows(self):
        out = ok("--column", "d", "--to", "unix", "--format", "csv",
                 stdin="d\n1970-01-02\n\n  \n1970-01-03\n")
        self.assertEqual(out, "d,unix\n1970-01-02,1\n,\n  ,\n1970-01-03,2\n")
        records = [json.loads(r) for r in
                   ok("--to", "unix", "--format", "jsonl", stdin="1970-01-02\n\n").splitlines()]
        self.assertEqual([r["line"] for r in records], [1, 2])
        self.assertTrue(records[1]["blank"])

    def test_a_quoted_field_over_lines_is_one_record(self):
        # Not the phantom record "b,2024-01-01" of the inner line.
        text = 'id,note,date\n1,"a\nb,2024-01-01\nc",2024-01-02\n2,x,2024-02-30\n'
        status, out, err = run("--column", "date", "--to", "julian", "--format", "csv", "-k",
                               stdin=text)
        self.assertEqual(status, 1)
        self.assertEqual(csv_rows(out), [["id", "note", "date", "julian"],
                                         ["1", "a\nb,2024-01-01\nc", "2024-01-02", "2023-12-20"],
                                         ["2", "x", "2024-02-30", ""]])
        self.assertIn('line 5: "2024-02-30": day 30 does not exist', err)
        records = [json.loads(r) for r in
                   run("--column", "date", "--to", "julian", "--format", "jsonl", "-k",
                       stdin=text)[1].splitlines()]
        self.assertEqual([r["line"] for r in records], [2, 5])

    def test_a_header_longer_than_a_line_may_be(self):
        for size, args in [(1 << 20, ["--column", "1", "--header", "-k"]),
                           (1 << 20, ["--column", "date"]), (3 << 20, ["--column", "date"])]:
            header = "x" * size + ",date\n"
            with self.subTest(size=size, args=args):
                status, out, err = run(*args, "--to", "unix", "--format", "csv",
                                       stdin=header + "a,1970-01-02\n")
                self.assertEqual(status, 2, err)
                self.assertIn("tessaly: line 1: the header line is longer than 1048576 bytes",
                              err)
                self.assertEqual(out, "")

    def test_bad_delimiters(self):
        for delimiter in ['"', "ab", ""]:
            with self.subTest(delimiter=delimiter):
                status, _, err = run("--column", "1", "--delimiter", delimiter, stdin="x\n")
                self.assertEqual(status, 2, err)
                self.assertIn("--delimiter", err)


class WriteErrors(unittest.TestCase):
    """Output that cannot be written fails the command, whatever printed it."""

    COMMANDS = [
        ["--help"], ["--version"], ["2024-03-15"], ["year", "hebrew", "5785"],
        ["month", "2025-03"], ["holidays", "2025"], ["chinese-table", "--check", SHIPPED_TABLE],
        ["chinese-table", "--dump", SHIPPED_TABLE],
        ["chinese-table", "--from", LISTING, "-o", "-"],
        ["--to", "hebrew", "--format", "csv"],
    ]

    def test_a_full_device(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        for args in self.COMMANDS:
            with self.subTest(args=args), open("/dev/full", "wb") as full:
                result = subprocess.run([TESSALY, *args], input=b"2024-03-15\n" * 20000,
                                        stdout=full, stderr=subprocess.PIPE, timeout=60)
                self.assertNotEqual(result.returncode, 0, args)
                self.assertIn(b"tessaly: cannot write", result.stderr)
                self.assertIn(b"No space left on device", result.stderr)

    def test_a_file_size_limit(self):
        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (8192, 8192))

        with tempfile.TemporaryDirectory() as directory:
            for args in (["chinese-table", "--dump", SHIPPED_TABLE],
                         ["chinese-table", "--dump", SHIPPED_TABLE, "-o",
                          os.path.join(directory, "listing.tsv")]):
                with self.subTest(args=args), open(os.path.join(directory, "out"), "wb") as f:
                    result = subprocess.run([TESSALY, *args], stdout=f, stderr=subprocess.PIPE,
                                            preexec_fn=limit, timeout=60)
                    self.assertNotEqual(result.returncode, 0)
                    self.assertIn(b"cannot write", result.stderr)
            self.assertFalse(os.path.exists(os.path.join(directory, "listing.tsv")))

    # Every command that writes a file with -o, writing to the place given.
    @staticmethod
    def file_commands(target):
        return [["chinese-table", "--from", LISTING, "-o", target],
                ["chinese-table", "--dump", SHIPPED_TABLE, "-o", target],
                ["chinese-table", "--compute", "4661", "4661", "-o", target]]

    def run_writing(self, args, **options):
        status, _, err = run(*args, **options)
        if "built without ERFA" in err:
            return None
        return status, err

    def test_only_regular_files_are_written(self):
        # Nothing that is not a regular file is opened, written or replaced:
        # a device (through a link, and a node of its own as root may make
        # one), a directory, a FIFO (which would block an open), a dangling
        # link. The device is never named directly, so that not even a
        # regression could remove the system's /dev/full.
        with tempfile.TemporaryDirectory() as directory:
            places = {}
            if os.path.exists("/dev/full"):
                places["device link"] = os.path.join(directory, "full")
                os.symlink("/dev/full", places["device link"])
            node = os.path.join(directory, "node")
            try:
                os.mknod(node, 0o600 | stat.S_IFCHR, os.makedev(1, 7))
                places["device node"] = node
            except (PermissionError, OSError):
                pass
            places["directory"] = os.path.join(directory, "d")
            os.mkdir(places["directory"])
            with open(os.path.join(places["directory"], "inside"), "w") as f:
                f.write("kept")
            places["fifo"] = os.path.join(directory, "fifo")
            os.mkfifo(places["fifo"])
            places["dangling link"] = os.path.join(directory, "dangling")
            os.symlink(os.path.join(directory, "nowhere"), places["dangling link"])
            before = {name: os.lstat(path) for name, path in places.items()}
            expected = {"device link": "it is a device", "device node": "it is a device",
                        "directory": "it is a directory", "fifo": "it is a FIFO",
                        "dangling link": "it is a symbolic link to nothing"}
            for name, path in places.items():
                for args in self.file_commands(path):
                    with self.subTest(name=name, args=args[:2]):
                        result = self.run_writing(args)
                        if result is None:
                            continue
                        status, err = result
                        self.assertEqual(status, 2, err)
                        self.assertIn(f"tessaly: cannot write {path}: {expected[name]}", err)
                        after = os.lstat(path)
                        self.assertEqual((after.st_mode, after.st_ino, after.st_rdev),
                                         (before[name].st_mode, before[name].st_ino,
                                          before[name].st_rdev))
            with open(os.path.join(places["directory"], "inside")) as f:
                self.assertEqual(f.read(), "kept")
            if "device link" in places:
                self.assertTrue(stat.S_ISCHR(os.stat("/dev/full").st_mode))
            self.assertEqual(sorted(os.listdir(directory)), sorted(os.path.basename(p)
                                                                   for p in places.values()))

    def test_a_failed_write_keeps_the_file_it_would_replace(self):
        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_DFL)  # the command handles it
            resource.setrlimit(resource.RLIMIT_FSIZE, (4, 4))

        with tempfile.TemporaryDirectory() as directory:
            target = os.path.join(directory, "table.bin")
            for args in self.file_commands(target):
                with self.subTest(args=args[:2]):
                    with open(target, "w") as f:
                        f.write("the user's file")
                    os.chmod(target, 0o640)
                    result = subprocess.run([TESSALY, *args], stdout=subprocess.PIPE,
                                            stderr=subprocess.PIPE, preexec_fn=limit,
                                            timeout=120)
                    err = result.stderr.decode()
                    if "built without ERFA" in err:
                        continue
                    self.assertEqual(result.returncode, 1, err)
                    self.assertIn(f"tessaly: cannot write {target}: File too large", err)
                    with open(target) as f:
                        self.assertEqual(f.read(), "the user's file")
                    self.assertEqual(os.listdir(directory), ["table.bin"])
            # A listing that does not encode leaves it too.
            bad = os.path.join(directory, "bad.tsv")
            with open(bad, "w") as f:
                f.write("chinese_year\tnew_year_gregorian\tleap_slot\tmonth_lengths\n4661\tx\t0\t29\n")
            status, _, err = run("chinese-table", "--from", bad, "-o", target)
            self.assertEqual(status, 2, err)
            with open(target) as f:
                self.assertEqual(f.read(), "the user's file")

    def test_a_written_file_replaces_the_old_one_whole(self):
        with tempfile.TemporaryDirectory() as directory:
            target = os.path.join(directory, "table.bin")
            with open(target, "w") as f:
                f.write("old")
            os.chmod(target, 0o640)
            link = os.path.join(directory, "link.bin")
            os.symlink("table.bin", link)
            for name in (target, link):
                with self.subTest(name=name):
                    ok("chinese-table", "--from", LISTING, "-o", name)
                    with open(target, "rb") as a, open(SHIPPED_TABLE, "rb") as b:
                        self.assertEqual(a.read(), b.read())
                    self.assertEqual(stat.S_IMODE(os.stat(target).st_mode), 0o640)
                    self.assertTrue(os.path.islink(link))
                    self.assertEqual(sorted(os.listdir(directory)), ["link.bin", "table.bin"])
            fresh = os.path.join(directory, "new.tsv")
            ok("chinese-table", "--dump", SHIPPED_TABLE, "-o", fresh)
            with open(fresh) as f:
                self.assertEqual(f.read(), ok("chinese-table", "--dump", SHIPPED_TABLE))
            status, _, err = run("chinese-table", "--dump", SHIPPED_TABLE, "-o",
                                 os.path.join(directory, "none", "x.tsv"))
            self.assertEqual(status, 1, err)
            self.assertIn("No such file or directory", err)

    def test_a_reader_that_goes_away(self):
        # With SIGPIPE ignored, as a parent may leave it, the first failed
        # write ends the run, quietly; with it, the signal does.
        for trap in ["trap '' PIPE;", ""]:
            with self.subTest(trap=trap), tempfile.TemporaryFile() as err:
                script = (f"{trap} yes 2024-03-15 | \"$0\" --to gregorian "
                          f"2>/dev/fd/{err.fileno()} | head -n 1; echo ${{PIPESTATUS[1]}}")
                proc = subprocess.run(["bash", "-c", script, TESSALY], stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL, pass_fds=(err.fileno(),),
                                      timeout=120)
                lines = proc.stdout.decode().splitlines()
                self.assertEqual(lines[0].split(), ["input", "gregorian"])
                self.assertNotEqual(lines[-1], "0")
                err.seek(0)
                self.assertEqual(err.read(), b"")


class Holidays(unittest.TestCase):
    """Holidays against their published dates."""

    def holidays(self, year, *args):
        return [json.loads(line) for line in
                ok("holidays", str(year), "--format", "jsonl", *args).splitlines()]

    def test_published_dates(self):
        cases = [
            # (year, key, where, Gregorian date, date in its calendar)
            (2025, "passover", "diaspora", "2025-04-13", (5785, 8, 15)),
            (2025, "passover", "Israel", "2025-04-13", (5785, 8, 15)),
            (2026, "passover", "diaspora", "2026-04-02", (5786, 8, 15)),
            (2024, "rosh-hashanah", None, "2024-10-03", (5785, 1, 1)),
            (2024, "yom-kippur", None, "2024-10-12", (5785, 1, 10)),
            (2024, "sukkot", None, "2024-10-17", (5785, 1, 15)),
            (2024, "simchat-torah", "diaspora", "2024-10-25", (5785, 1, 23)),
            (2024, "shemini-atzeret-simchat-torah", "Israel", "2024-10-24", (5785, 1, 22)),
            (2024, "hanukkah", None, "2024-12-26", (5785, 3, 25)),
            (2024, "purim", None, "2024-03-24", (5784, 7, 14)),  # Adar II of a leap year
            (2025, "purim", None, "2025-03-14", (5785, 6, 14)),
            (2024, "shavuot", "diaspora", "2024-06-12", (5784, 10, 6)),
            (2024, "tisha-bav", None, "2024-08-13", (5784, 12, 9)),
            (2022, "tisha-bav", None, "2022-08-07", (5782, 12, 10)),  # 9 Av was a Shabbat
            (2024, "easter", None, "2024-03-31", (2024, 3, 31)),
            (2019, "easter", None, "2019-04-21", (2019, 4, 21)),
            (2000, "easter", None, "2000-04-23", (2000, 4, 23)),
            (2285, "easter", None, "2285-03-22", (2285, 3, 22)),  # the earliest it can be
            (2038, "easter", None, "2038-04-25", (2038, 4, 25)),  # the latest
            (2024, "easter-orthodox", None, "2024-05-05", (2024, 4, 22)),
            (2021, "easter-orthodox", None, "2021-05-02", (2021, 4, 19)),
            (2010, "easter-orthodox", None, "2010-04-04", (2010, 3, 22)),
            (2025, "christmas-orthodox", None, "2025-01-07", (2024, 12, 25)),
            (2026, "spring-festival", None, "2026-02-17", None),
            (2024, "spring-festival", None, "2024-02-10", (4661, 1, 1)),
            (2023, "spring-festival", None, "2023-01-22", (4660, 1, 1)),
            # 2023 has a leap month after month 2: later months move one slot.
            (2023, "dragon-boat", None, "2023-06-22", (4660, 6, 5)),
            (2023, "mid-autumn", None, "2023-09-29", (4660, 9, 15)),
            (2024, "mid-autumn", None, "2024-09-17", (4661, 8, 15)),
            (2024, "nowruz", None, "2024-03-20", (1403, 1, 1)),
            (2025, "nowruz", None, "2025-03-21", (1404, 1, 1)),
            (2024, "sizdah-bedar", None, "2024-04-01", (1403, 1, 13)),
            (2024, "yalda", None, "2024-12-20", (1403, 9, 30)),
            (1793, "french-new-year", None, "1793-09-22", (2, 1, 1)),
            # The Korean and Vietnamese calendars (built in): Seollal and Tet
            # 2025, Chuseok and Tet Trung Thu after a leap sixth month, Tet
            # 1985 a month before China's new year.
            (2025, "seollal", None, "2025-01-29", (4662, 1, 1)),
            (2025, "chuseok", None, "2025-10-06", (4662, 9, 15)),
            (2024, "chuseok-eve", None, "2024-09-16", (4661, 8, 14)),
            (2025, "vietnamese:tet", None, "2025-01-29", (4662, 1, 1)),
            (1985, "vietnamese:tet", None, "1985-01-21", (4622, 1, 1)),
            (1985, "spring-festival", None, "1985-02-20", (4622, 1, 1)),
            (2025, "vietnamese:mid-autumn", None, "2025-10-06", (4662, 9, 15)),
        ]
        by_year = {}
        for year, key, where, gregorian, own in cases:
            with self.subTest(year=year, key=key, where=where):
                if year not in by_year:
                    by_year[year] = self.holidays(year)
                # The key two calendars share (mid-autumn, Chinese and
                # Vietnamese) is the Chinese one unless the case names its
                # calendar.
                calendar, _, key = key.rpartition(":")
                found = [h for h in by_year[year] if h["key"] == key and h["where"] == where
                         and (h["calendar"] == calendar if calendar
                              else h["calendar"] != "vietnamese")]
                self.assertEqual(len(found), 1, found)
                self.assertEqual(found[0]["gregorian"], gregorian)
                if own:
                    self.assertEqual((found[0]["year"], found[0]["month"], found[0]["day"]), own)

    def test_islamic_holidays_are_the_tabular_dates(self):
        dates = {"islamic-new-year": (1, 1), "ashura": (1, 10), "mawlid": (3, 12),
                 "ramadan": (9, 1), "eid-al-fitr": (10, 1), "eid-al-adha": (12, 10)}
        for year in [622, 1000, 1999, 2024, 2025, 2030, 2100]:
            found = self.holidays(year, "--calendar", "islamic")
            expected = sorted(
                (n, key) for n in range(reference.gregorian_day_number(year, 1, 1),
                                        reference.gregorian_day_number(year + 1, 1, 1))
                for key, (month, day) in dates.items()
                if reference.islamic_date(n)[1:] == (month, day))
            with self.subTest(year=year):
                self.assertEqual([(h["day_number"], h["key"]) for h in found], expected)
        text = ok("holidays", "2025", "--calendar", "islamic")
        self.assertIn("tabular (arithmetic) calendar", text)

    def test_every_easter_is_a_sunday_in_its_window(self):
        for year in range(1583, 2600, 7):
            for h in self.holidays(year, "--calendar", "gregorian,julian"):
                if h["key"].startswith("easter"):
                    with self.subTest(year=year, key=h["key"]):
                        self.assertEqual(h["weekday"], "Sunday")
                        month, day = h["month"], h["day"]
                        self.assertTrue((3, 22) <= (month, day) <= (4, 25), h)

    def test_order_forms_and_formats(self):
        everything = self.holidays(2025)
        self.assertEqual([h["day_number"] for h in everything],
                         sorted(h["day_number"] for h in everything))
        self.assertEqual({h["gregorian"][:4] for h in everything}, {"2025"})
        israel = self.holidays(2025, "--israel", "--calendar", "hebrew")
        self.assertNotIn("diaspora", {h["where"] for h in israel})
        self.assertIn("Israel", {h["where"] for h in israel})
        rows = csv_rows(ok("holidays", "2025", "--format", "csv", "-c", "persian"))
        self.assertEqual(rows[0], ["gregorian", "weekday", "key", "name", "where", "days",
                                   "calendar", "date", "day_number", "region"])
        self.assertEqual([r[2] for r in rows[1:]], ["nowruz", "sizdah-bedar", "yalda"])
        this_year = datetime.date.today().year
        self.assertIn(f"Holidays of {this_year}", ok("holidays"))
        for args, status, message in [(["holidays", "20x5"], 2, "not a year"),
                                      (["holidays", "2025x"], 2, "not a year"),
                                      (["holidays", "2025", "-c", "mayan"], 2, '"mayan"'),
                                      (["holidays", "--", "-6000000"], 1, "outside")]:
            with self.subTest(args=args):
                got, _, err = run(*args)
                self.assertEqual(got, status, err)
                self.assertIn(message, err)


class WrittenForms(unittest.TestCase):
    """Months as people number them and years by the Gregorian year they
    begin in, both ways; names of more than one calendar."""

    def test_a_lunar_birthday_as_people_write_it(self):
        # The 15th of the 8th month of 4662 (2025), after a leap sixth month.
        for calendar in (["chinese", "--calendar", "korea"], ["korean"]):
            for args in (["4662-08-15"], ["--years", "gregorian", "2025-08-15"]):
                self.assertEqual(
                    ok("--from", *calendar, "--months", "ordinary", *args, "--to", "gregorian",
                       "--format", "csv", "--no-header"),
                    f"{args[-1]},2025-10-06\n")
        # As a position, 8 is the leap sixth month's successor, the seventh.
        self.assertEqual(ok("--from", "chinese", "4662-08-15", "--to", "gregorian", "--format",
                            "csv", "--no-header"), "4662-08-15,2025-09-06\n")

    def test_leap_months_written_with_an_l(self):
        days = ["2024-02-14", "2024-03-15", "2025-07-25", "2025-08-23"]
        rows = csv_rows(ok("--to", "hebrew,chinese", "--months", "ordinary", "--format", "csv",
                           "--no-header", *days))
        self.assertEqual(rows, [
            ["2024-02-14", "5784-L06-05", "4661-01-05"],
            ["2024-03-15", "5784-06-05", "4661-02-06"],
            ["2025-07-25", "5785-10-29", "4662-L06-01"],
            ["2025-08-23", "5785-11-29", "4662-07-01"]])
        # JSON has both, and the years by the Gregorian year they began in.
        record = json.loads(ok("--to", "chinese", "--years", "gregorian", "--format", "jsonl",
                               "2025-07-25"))
        self.assertEqual(record["chinese"], {"year": 2025, "month": 7, "day": 1,
                                             "ordinary_month": 6, "leap_month": True})
        # Read back in the same form, the same days.
        for calendar, column in (("hebrew", 1), ("chinese", 2)):
            back = ok("--from", calendar, "--months", "ordinary", "--to", "gregorian", "--format",
                      "csv", "--no-header", *[r[column] for r in rows])
            self.assertEqual([r[1] for r in csv_rows(back)], days)
        self.assertIn("L6  Adar I", ok("year", "hebrew", "5784", "--months", "ordinary"))
        self.assertIn("Chinese year 4662", ok("year", "chinese", "2025", "--years", "gregorian"))

    def test_months_the_year_does_not_have(self):
        for date, message in [
            ("5785-L06-01", "leap month 6 does not exist in 5785, a year without a leap month; "
                            "its months are 1 to 12"),
            ("4662-L05-01", "leap month 5 does not exist in 4662; its months are 1 to 12 and "
                            "leap 6 (Leap month 6)"),
            ("5784-06-30", "day 30 does not exist: month 6 (Adar II) of 5784 has 29 days"),
            ("5784-13-01", "month 13 does not exist; the months of 5784 are 1 to 12 and leap 6 "
                           "(Adar I)"),
            ("5784-L6x-01", "not a date"),
        ]:
            calendar = "chinese" if date.startswith("46") else "hebrew"
            status, _, err = run("--from", calendar, "--months", "ordinary", "--to", "gregorian",
                                 date)
            self.assertEqual(status, 1, date)
            self.assertIn(message, err)
            status, _, err = run("--from", calendar, "--months", "ordinary", "--to", "gregorian",
                                 stdin=date + "\n")
            self.assertEqual(status, 1, date)
            self.assertIn(message, err)
        # Out of the table, the message says how the two counts relate.
        status, _, err = run("--from", "chinese", "2025-08-15")
        self.assertEqual(status, 1)
        self.assertIn("the year that began in 2025 is 4662", err)

    def test_dates_in_their_own_script(self):
        rows = csv_rows(ok("--to", "hebrew,islamic,gregorian", "--names", "native", "--format",
                           "csv", "2024-03-15"))
        self.assertEqual(rows[0], ["input", "hebrew", "hebrew-text", "islamic", "islamic-text",
                                   "gregorian", "gregorian-text"])
        self.assertEqual(rows[1][1:5], ["5784-07-05", "ה׳ באדר ב׳ תשפ״ד", "1445-09-05",
                                        "٥ رمضان ١٤٤٥ هـ"])
        self.assertEqual(rows[1][6], "15 March 2024")
        # A locale for the calendars written in it, the others in their own.
        record = json.loads(ok("--to", "hebrew,islamic", "--names", "ar-u-nu-latn", "--format",
                               "jsonl", "2024-03-15"))
        self.assertEqual(record["islamic"]["text"], "5 رمضان 1445 هـ")
        self.assertEqual(record["hebrew"]["text"], "ה׳ באדר ב׳ תשפ״ד")
        self.assertIn("2024甲辰年二月初六", ok("--to", "chinese", "--names", "native", "2024-03-15"))

    def test_names_of_more_than_one_calendar(self):
        status, _, err = run("--to", "hijri", "2024-03-15")
        self.assertEqual(status, 2)
        for meant in ("islamic (", "islamic-thursday (", "umm-al-qura ("):
            self.assertIn(meant, err)
        self.assertEqual(ok("--to", "islamic-civil", "--format", "csv", "--no-header",
                            "2024-03-15"), ok("--to", "islamic", "--format", "csv",
                                              "--no-header", "2024-03-15"))

    def test_holidays_of_every_calendar_that_has_them(self):
        for calendar, key, date in [("umm-al-qura", "eid-al-fitr", "2025-03-30"),
                                    ("ethiopic", "meskel", "2025-09-27"),
                                    ("coptic", "coptic-christmas", "2025-01-07"),
                                    ("indian", "indian-new-year", "2025-03-22")]:
            found = [json.loads(line) for line in
                     ok("holidays", "2025", "-c", calendar, "--format", "jsonl").splitlines()]
            self.assertIn(date, [h["gregorian"] for h in found if h["key"] == key], calendar)
            self.assertEqual({h["region"] for h in found}, {"everywhere"})
        status, out, err = run("holidays", "2025", "-c", "minguo")
        self.assertEqual((status, out), (2, ""))
        self.assertIn("the minguo calendar has no holidays of its own", err)
        israel = csv_rows(ok("holidays", "2025", "-c", "hebrew", "--region", "israel",
                             "--format", "csv"))
        self.assertEqual({r[-1] for r in israel[1:]}, {"everywhere", "israel"})


class Readme(unittest.TestCase):
    """The examples of the README and the documentation pages are what the
    programs print."""

    def setUp(self):
        pages = [os.path.join(SOURCE_DIR, "README.md")] + sorted(
            glob.glob(os.path.join(SOURCE_DIR, "docs", "*.md")))
        self.readme = ""
        for page in pages:
            with open(page, encoding="utf-8") as f:
                self.readme += f.read() + "\n"

    def test_console_examples(self):
        blocks = re.findall(r"```console\n(.*?)```", self.readme, re.S)
        self.assertGreaterEqual(len(blocks), 5)
        env = dict(os.environ, PATH=os.path.dirname(os.path.abspath(TESSALY)) + os.pathsep
                   + os.environ["PATH"])
        for block in blocks:
            commands = re.split(r"^\$ ", block, flags=re.M)[1:]
            for command in commands:
                line, _, expected = command.partition("\n")
                with self.subTest(line):
                    result = subprocess.run(["bash", "-c", line + " 2>&1"], cwd=SOURCE_DIR,
                                            env=env, capture_output=True, timeout=60)
                    self.assertEqual(result.stdout.decode(), expected)

    def test_c_example(self):
        code = re.search(r"## From C\n\n```c\n(.*?)```", self.readme, re.S).group(1)
        with open(os.path.join(SOURCE_DIR, "tools", "example.c"), encoding="utf-8") as f:
            self.assertEqual(code, f.read())
        example = os.environ.get("TESSALY_EXAMPLE", "")
        if not os.path.exists(example):
            self.skipTest("the C example is not built")
        printed = subprocess.run([example], capture_output=True, check=True).stdout.decode()
        hebrew = csv_rows(ok("--from", "unix", "--to", "hebrew", "--format", "csv",
                             "--no-header", "--", "0", "19797", "-141428"))
        islamic = reference.islamic_date(reference.gregorian_day_number(2024, 3, 15))
        self.assertEqual(printed.splitlines(), [row[1] for row in hebrew] + [iso(*islamic)])


class Install(unittest.TestCase):
    def test_an_installed_tessaly_finds_its_table(self):
        build = os.environ.get("TESSALY_BUILD_DIR")
        if not build:
            self.skipTest("TESSALY_BUILD_DIR not set")
        with tempfile.TemporaryDirectory() as prefix:
            subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                           stdout=subprocess.DEVNULL)
            # Moved elsewhere, it still finds its library and its table.
            moved = os.path.join(prefix, "moved")
            shutil.copytree(prefix, moved, ignore=shutil.ignore_patterns("moved"))
            program = os.path.join(moved, "bin", "tessaly")
            status, out, err = run("--from", "chinese", "4661-01-01", "--to", "gregorian",
                                   "--format", "csv", "--no-header", program=program)
            self.assertEqual((status, out), (0, "4661-01-01,2024-02-10\n"), err)


if __name__ == "__main__":
    unittest.main()
