"""End-to-end tests of ISO week dates and the Bahá'í calendar in the tessaly
command: week dates as 2026-W52-5 in text and as year, week and weekday in
CSV and JSON, read back in both forms, against Python's own week dates; the
year and month views; the Bahá'í years, months and holy days against the
days the Bahá'í World Centre published.

Environment: as test_tessaly.py.
"""

import datetime
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_tessaly import csv_rows, ok, run  # noqa: E402

SOURCE_DIR = os.environ.get("TESSALY_SOURCE_DIR", ".")
EPOCH = datetime.date(1970, 1, 1)


def week_text(date):
    year, week, weekday = date.isocalendar()[:3]
    return f"{year}-W{week:02d}-{weekday}"


class WeeksAndBadi(unittest.TestCase):
    def test_every_day_of_1900_to_2100_as_python_writes_its_weeks(self):
        first, last = datetime.date(1900, 1, 1), datetime.date(2100, 12, 31)
        days = [first + datetime.timedelta(n) for n in range((last - first).days + 1)]
        unix = "".join(f"{(d - EPOCH).days}\n" for d in days)
        text = ok("--from", "unix", "--to", "iso-week", "--no-header", stdin=unix)
        self.assertEqual([line.split()[1] for line in text.splitlines()],
                         [week_text(d) for d in days])
        # CSV: year, week and weekday as every calendar's dates are written.
        rows = csv_rows(ok("--from", "unix", "--to", "iso-week", "--format", "csv", "--no-header",
                           stdin=unix))
        self.assertEqual([r[1] for r in rows],
                         ["%04d-%02d-%02d" % d.isocalendar()[:3] for d in days])
        # Both forms read back to the same days.
        for column in ([line.split()[1] for line in text.splitlines()], [r[1] for r in rows]):
            back = csv_rows(ok("--from", "iso-week", "--to", "unix", "--format", "csv",
                               "--no-header", stdin="".join(c + "\n" for c in column)))
            self.assertEqual([int(r[1]) for r in back], [(d - EPOCH).days for d in days])

    def test_json_and_the_date_view(self):
        record = json.loads(ok("--to", "iso-week,bahai", "--format", "jsonl", "2027-01-01"))
        self.assertEqual(record["iso-week"], {"year": 2026, "month": 53, "day": 5,
                                              "ordinary_month": 53, "leap_month": False})
        self.assertEqual(record["bahai"], {"year": 183, "month": 16, "day": 2,
                                           "ordinary_month": 16, "leap_month": False})
        out = ok("--to", "iso-week,bahai", "2026-12-25")
        self.assertIn("2026-W52-5   Friday of week 52 of 2026", out)
        self.assertIn("183-15-14    14 Masáʼil 183", out)
        self.assertIn("-0044-W10-3", ok("--to", "iso-week", "--iso", "--", "-44-03-07"))

    def test_dates_that_are_not(self):
        for date, message in [
            ("2025-W53-1", "week 53 does not exist: 2025 has 52 weeks"),
            ("2026-W52-8", "day 8 does not exist: the days of a week are 1 (Monday) to 7"),
            ("2026-W52", "not an ISO week date (year-Wweek-weekday, such as 2026-W52-5"),
        ]:
            status, _, err = run("--from", "iso-week", "--to", "gregorian", date)
            self.assertEqual(status, 1, date)
            self.assertIn(message, err, date)
        status, _, err = run("--to", "hebrew", "2026-W52-5")
        self.assertEqual(status, 1)
        self.assertIn("an ISO week date is read with --from iso-week", err)
        status, _, err = run("--from", "bahai", "--to", "gregorian", "1222-01-01")
        self.assertEqual(status, 1)
        self.assertIn("outside the years of the Bahá'í calendar (-5886165 to 1221)", err)
        status, _, err = run("--from", "bahai", "--to", "gregorian", "182-19-6")
        self.assertEqual(status, 1)
        self.assertIn("month 19 (Ayyám-i-Há) of 182 has 5 days", err)

    def test_year_and_month_views(self):
        self.assertIn("ISO week date year 2026: 371 days in 53 weeks", ok("year", "iso-week", "2026"))
        self.assertIn("ISO week date year 2025: 364 days in 52 weeks", ok("year", "iso-week", "2025"))
        year = ok("year", "bahai", "182")
        self.assertIn("Bahá'í year 182: 366 days in 19 months and Ayyám-i-Há (5 days)", year)
        self.assertIn("from Thursday 2025-03-20 to Friday 2026-03-20", year)
        self.assertRegex(year, r"\n +19  Ayyám-i-Há +5  2026-02-25")
        self.assertRegex(year, r"\n +20  ʻAláʼ +19  2026-03-02")
        rows = csv_rows(ok("year", "bahai", "183", "--format", "csv"))
        self.assertEqual(len(rows), 21)
        self.assertEqual(rows[19][:3], ["19", "Ayyám-i-Há", "4"])
        self.assertEqual(rows[19][5], "0")  # Ayyám-i-Há, as people number it
        grid = ok("month", "2026-03", "--to", "iso-week,bahai")
        self.assertIn("ISO week date 2026, Bahá'í 182/183", grid)
        self.assertIn(" 6 W12    7 W12", grid)
        self.assertIn(" 1 Baha", grid)

    def test_the_published_new_years_and_holy_days(self):
        path = os.path.join(SOURCE_DIR, "data", "bahai-published-172-221.tsv")
        with open(path, encoding="utf-8") as f:
            rows = [line.rstrip("\n").split("\t") for line in f][1:]
        self.assertEqual(len(rows), 50)
        days = ok("--from", "bahai", "--to", "gregorian", "--format", "csv", "--no-header",
                  *[f"{r[0]}-01-01" for r in rows])
        self.assertEqual([r[1] for r in csv_rows(days)], [r[1] for r in rows])
        for row in rows:
            if row[0] not in ("182", "183", "200", "221"):
                continue
            listed = csv_rows(ok("holidays", row[1][:4], "--calendar", "bahai", "--format",
                                 "csv"))
            # gregorian, weekday, key, ...
            by_key = {r[2]: r for r in listed[1:]}
            self.assertEqual(by_key["naw-ruz"][0], row[1], row)
            self.assertEqual(by_key["birth-of-the-bab"][0], row[3], row)
            self.assertEqual(len(by_key), 11, row)
        holidays = ok("holidays", "2025", "--calendar", "bahai")
        self.assertIn("2025-03-20", holidays)
        self.assertIn("2025-10-22  Wednesday  Birth of the Báb", holidays)
        self.assertIn("2014-10-20  Monday     Birth of the Báb",
                      ok("holidays", "2014", "--calendar", "bahai"))


if __name__ == "__main__":
    unittest.main()
