"""End-to-end tests of the Hindu calendars in the tessaly command: dates as
people write them (month, paksha, tithi, adhika month and adhika day) in
text, CSV and JSON, read back; every day of 1900 to 2100 both ways in that
form; the reasons a tithi date is none; the year views; the festivals of the
holidays against the published days of the generator's test data.

Environment: TESSALY (the program), TESSALY_SOURCE_DIR, as test_tessaly.py.
"""

import csv
import datetime
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_tessaly import csv_rows, ok, run  # noqa: E402

SOURCE_DIR = os.environ.get("TESSALY_SOURCE_DIR", ".")
PUBLISHED = os.path.join(SOURCE_DIR, "tools", "hindu", "tests", "data")
EPOCH = datetime.date(1970, 1, 1)


def published(name):
    with open(os.path.join(PUBLISHED, name), encoding="utf-8") as f:
        return list(csv.DictReader(f, delimiter="\t"))


class PeoplesForm(unittest.TestCase):
    def test_one_date(self):
        # Krishna Janmashtami 2025: Shravana Krishna Ashtami (amanta), which
        # north India's purnimanta months call Bhadrapada.
        out = ok("2025-08-16", "--to", "hindu-lunar,vikram,tamil")
        self.assertIn("hindu-lunar          1947-05-23   23 Shravana 1947 (Krishna Ashtami)", out)
        self.assertIn("vikram               2082-06-07   7 Bhadrapada 2082 (Krishna Ashtami)", out)
        self.assertIn("tamil                1947-04-32   32 Aadi 1947", out)
        out = ok("2025-08-16", "--to", "hindu-lunar,vikram", "--months", "ordinary")
        self.assertIn("1947-05-K08", out)
        self.assertIn("2082-06-K08", out)
        # The adhika Shravana of 2023, from 18 July, between the halves of
        # the purnimanta Shravana.
        out = ok("2023-07-18", "--to", "hindu-lunar,vikram", "--months", "ordinary")
        self.assertIn("1945-L05-S01  1 Adhika Shravana 1945 (Shukla Pratipada)", out)
        self.assertIn("2080-L05-S01  1 Adhika Shravana 2080 (Shukla Pratipada)", out)

    def test_read_back_in_every_format(self):
        days = ["2025-08-16", "2023-07-18", "1982-09-18", "2100-12-31", "1900-01-01"]
        rows = csv_rows(ok("--to", "hindu-lunar,vikram", "--months", "ordinary", "--format",
                           "csv", "--no-header", stdin="\n".join(days) + "\n"))
        for calendar, column in (("hindu-lunar", 1), ("vikram", 2)):
            written = "\n".join(r[column] for r in rows) + "\n"
            back = csv_rows(ok("--from", calendar, "--months", "ordinary", "--to", "gregorian",
                               "--format", "csv", "--no-header", stdin=written))
            self.assertEqual([r[1] for r in back], days, calendar)
        records = [json.loads(line) for line in
                   ok("--to", "hindu-lunar,vikram", "--format", "jsonl",
                      stdin="\n".join(days) + "\n").splitlines()]
        self.assertEqual(records[0]["hindu-lunar"],
                         {"year": 1947, "month": 5, "day": 23, "ordinary_month": 5,
                          "leap_month": False, "paksha": 2, "tithi": 8, "adhika_day": False})
        self.assertEqual(records[1]["vikram"]["leap_month"], True)
        self.assertNotIn("paksha", json.loads(ok("2025-08-16", "--to", "tamil", "--format",
                                                 "jsonl"))["tamil"])

    def test_every_day_from_1900_to_2100_both_ways(self):
        first, last = datetime.date(1900, 1, 1), datetime.date(2100, 12, 31)
        unix = [str((first - EPOCH).days + i) for i in range((last - first).days + 1)]
        for calendar in ("hindu-lunar", "vikram"):
            written = ok("--from", "unix", "--to", calendar, "--months", "ordinary", "--format",
                         "csv", "--no-header", stdin="\n".join(unix) + "\n")
            dates = [r[1] for r in csv_rows(written)]
            # Every day has its own date as people write it.
            self.assertEqual(len(set(dates)), len(dates), calendar)
            self.assertTrue(all("-S" in d or "-K" in d for d in dates))
            self.assertGreater(sum(d.endswith("+") for d in dates), 1000)
            back = ok("--from", calendar, "--months", "ordinary", "--to", "unix", "--format",
                      "csv", "--no-header", stdin="\n".join(dates) + "\n")
            self.assertEqual([r[1] for r in csv_rows(back)], unix, calendar)

    def test_reasons(self):
        cases = [
            ("1904-11-S01", "month 11 (Magha) does not exist in Shaka 1904, a kshaya year"),
            ("1947-L05-S01", "leap month 5 (Adhika Shravana) does not exist in Shaka 1947"),
            ("1947-05-S16", "tithi 16 does not exist: a paksha has tithis 1 (Pratipada) to 15"),
            ("2023-01-S01", "year 2023 is outside the years of the Hindu lunisolar calendar "
                            "(1821 to 2022)"),
            ("1947-05-08", "not a date as people write it (year-month-pakshaTithi"),
            ("1947-05-X08", "not a date as people write it"),
        ]
        # A tithi that holds no sunrise and an adhika day of a tithi held once:
        # found by reading a month's days.
        unix = [r[1] for r in csv_rows(ok(
            "--from", "hindu-lunar", "--to", "unix", "--format", "csv", "--no-header",
            stdin="".join(f"1947-06-{d:02d}\n" for d in range(1, 30))))]
        month = [r[1] for r in csv_rows(ok(
            "--from", "unix", "--to", "hindu-lunar", "--months", "ordinary", "--format", "csv",
            "--no-header", stdin="\n".join(unix) + "\n"))]
        held = {d.rstrip("+") for d in month}
        skipped = next(f"1947-06-{h}{t:02d}" for h in "SK" for t in range(1, 15)
                       if f"1947-06-{h}{t:02d}" not in held)
        single = next(d + "+" for d in month if d + "+" not in month and not d.endswith("+"))
        cases += [(skipped, "holds no sunrise: that tithi is skipped (kshaya tithi)"),
                  (single, "holds one sunrise: it has no adhika (second) day")]
        status, out, err = run("--from", "hindu-lunar", "--months", "ordinary", "--to",
                               "gregorian", "-k", stdin="".join(t + "\n" for t, _ in cases))
        self.assertEqual(status, 1)
        messages = err.splitlines()
        self.assertEqual(len(messages), len(cases) + 1, err)
        for (text, expected), message in zip(cases, messages):
            self.assertIn(expected, message, text)

    def test_year_views(self):
        out = ok("year", "vikram", "2080")
        self.assertIn("Vikram Samvat year 2080: 384 days in 15 months", out)
        for name in ("Chaitra Shukla", "Shravana Krishna", "Adhika Shravana", "Shravana Shukla",
                     "Chaitra Krishna"):
            self.assertIn(name, out)
        rows = csv_rows(ok("year", "hindu-lunar", "1904", "--format", "csv"))
        names = [r[1] for r in rows[1:]]
        self.assertEqual(names[6], "Adhika Ashvina")
        self.assertNotIn("Magha", names)  # the kshaya year loses it
        self.assertIn("Tamil year 1947: 365 days in 12 months", ok("year", "tamil", "1947"))


class Festivals(unittest.TestCase):
    def test_the_published_days(self):
        # Each published day as the tables have it (the notes there give the
        # seven that differ from the lists, and why).
        by_year = {}
        for row in published("published-festivals.tsv"):
            by_year.setdefault(int(row["published"][:4]), []).append(row)
        for year, rows in by_year.items():
            found = {}
            for calendar in ("hindu-lunar", "tamil"):
                listed = csv_rows(ok("holidays", str(year), "-c", calendar, "--format", "csv"))
                for r in listed[1:]:
                    found[r[listed[0].index("key")]] = r[listed[0].index("gregorian")]
            for row in rows:
                key = row["festival"].replace("_", "-")
                self.assertEqual(found[key], row["ours"], f"{key} {year}")

    def test_2025_as_listed(self):
        out = ok("holidays", "2025", "-c", "hindu-lunar")
        for line in ("2025-03-14  Friday     Holi", "2025-08-16  Saturday   Krishna Janmashtami",
                     "2025-10-20  Monday     Diwali / Lakshmi Puja"):
            self.assertIn(line, out)
        self.assertIn("(Krishna Ashtami)", out)
        out = ok("holidays", "2025", "-c", "tamil")
        self.assertIn("2025-01-14  Tuesday    Thai Pongal", out)
        self.assertIn("2025-04-14  Monday     Puthandu (Tamil New Year)", out)


if __name__ == "__main__":
    unittest.main()
