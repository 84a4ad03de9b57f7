"""End-to-end tests of Japanese era dates in the tessaly command: every day
of 1873 to 2100 in the three written forms against an independent rendering
of them (Python's datetime and the eras' first days as the Imperial
proclamations set them), read back, the refusals, and the date, year and
month views.

Environment: as test_tessaly.py (TESSALY, TESSALY_EMULATOR).
"""

import datetime
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_tessaly import csv_rows, ok, run  # noqa: E402

# Era, kanji, letter, the Gregorian year of its year 1, its first day. Meiji
# converts from 1 January 1873, when Japan took up the Gregorian calendar.
ERAS = [
    ("Meiji", "明治", "M", 1868, datetime.date(1873, 1, 1)),
    ("Taishō", "大正", "T", 1912, datetime.date(1912, 7, 30)),
    ("Shōwa", "昭和", "S", 1926, datetime.date(1926, 12, 25)),
    ("Heisei", "平成", "H", 1989, datetime.date(1989, 1, 8)),
    ("Reiwa", "令和", "R", 2019, datetime.date(2019, 5, 1)),
]
EPOCH = datetime.date(1970, 1, 1)


def era_of(day):
    number = max(i for i, era in enumerate(ERAS) if era[4] <= day)
    return number + 1, day.year - ERAS[number][3] + 1


def forms(day):
    era, year = era_of(day)
    name, kanji, letter, _, _ = ERAS[era - 1]
    kanji_year = "元" if year == 1 else str(year)
    return (f"{kanji}{kanji_year}年{day.month}月{day.day}日",
            f"{letter}{year}.{day.month}.{day.day}",
            f"{name} {year}-{day.month:02}-{day.day:02}")


class Japanese(unittest.TestCase):
    def test_every_day_of_1873_to_2100_both_ways(self):
        first, last = datetime.date(1873, 1, 1), datetime.date(2100, 12, 31)
        days = [first + datetime.timedelta(n) for n in range((last - first).days + 1)]
        unix = "".join(f"{(d - EPOCH).days}\n" for d in days)
        for index, form in enumerate(("kanji", "letter", "romaji")):
            out = ok("--from", "unix", "--to", "japanese", "--japanese", form, "--format", "csv",
                     "--no-header", stdin=unix)
            texts = [row[1] for row in csv_rows(out)]
            expected = [forms(d)[index] for d in days]
            self.assertEqual(texts, expected, form)
            back = ok("--from", "japanese", "--to", "unix", "--format", "csv", "--no-header",
                      stdin="".join(t + "\n" for t in texts))
            self.assertEqual([int(row[1]) for row in csv_rows(back)],
                             [(d - EPOCH).days for d in days], form)

    def test_formats(self):
        out = ok("--from", "japanese", "--to", "gregorian,japanese", "--format", "jsonl",
                 "--", "令和８年１２月２５日", "S64.1.7")
        rows = [json.loads(line) for line in out.splitlines()]
        self.assertEqual(rows[0]["gregorian"], {"year": 2026, "month": 12, "day": 25,
                                                "ordinary_month": 12, "leap_month": False})
        self.assertEqual(rows[0]["japanese"], {"era": 5, "era_name": "Reiwa", "year": 8,
                                               "month": 12, "day": 25, "text": "令和8年12月25日"})
        self.assertEqual(rows[1]["japanese"]["text"], "昭和64年1月7日")
        # Text columns, the romaji form read back with its blank.
        out = ok("--from", "japanese", "--to", "japanese,gregorian", "--japanese", "letter",
                 stdin="Reiwa 1-05-01\nheisei 31-4-30\n")
        self.assertEqual([line.split()[-2:] for line in out.splitlines()[1:]],
                         [["R1.5.1", "2019-05-01"], ["H31.4.30", "2019-04-30"]])
        # CSV input: the date column in era form.
        out = ok("--from", "japanese", "--column", "when", "--to", "gregorian", "--format", "csv",
                 stdin="id,when\n1,令和元年5月1日\n2,\"Showa 1-12-25\"\n")
        self.assertEqual(csv_rows(out)[1:], [["1", "令和元年5月1日", "2019-05-01"],
                                             ["2", "Showa 1-12-25", "1926-12-25"]])
        # The date view shows all three forms, without kanji under --ascii.
        out = ok("2019-05-01", "--to", "japanese")
        self.assertIn("japanese             令和元年5月1日  R1.5.1  Reiwa 1-05-01", out)
        out = ok("2019-05-01", "--to", "japanese", "--ascii")
        self.assertIn("japanese             R1.5.1  Reiwa 1-05-01", out)

    def test_refusals(self):
        status, out, err = run("--to", "japanese", "1872-12-31")
        self.assertEqual(status, 1)
        self.assertIn("no japanese date: 31 December 1872 is before 1 January 1873 (Meiji 6)", err)
        self.assertIn("the lunisolar calendar Japan used until then is not converted", err)
        # With -k the line is left empty and the rest converts.
        status, out, err = run("--from", "unix", "--to", "japanese,gregorian", "-k", "--format",
                               "csv", "--no-header", stdin="-40000\n0\n")
        self.assertEqual(status, 1)
        self.assertIn('line 1: "-40000": no japanese date: 26 June 1860 is before', err)
        self.assertEqual(csv_rows(out), [["-40000", "", ""], ["0", "昭和45年1月1日", "1970-01-01"]])
        cases = [
            ("S65.1.1", "Shōwa 65-01-01 does not exist: Shōwa ended on 7 January 1989"),
            ("令和元年4月30日", "Reiwa began on 1 May 2019; 30 April 2019 is Heisei 31-04-30"),
            ("Meiji 5-12-02", "is before 1 January 1873 (Meiji 6)"),
            ("Kyoho 3-1-1", "'Kyoho' is not a Japanese era"),
            ("2026-12-25", "is not a Japanese era date: write it 令和8年12月25日"),
            ("R6.2.30", "day 30 does not exist: month 2 (February) of Reiwa 6 (2024) has 29 days"),
        ]
        lines = "".join(text + "\n" for text, _ in cases)
        status, out, err = run("--from", "japanese", "--to", "gregorian", "-k", stdin=lines)
        self.assertEqual(status, 1)
        # A message a line, and the summary after them.
        messages = err.splitlines()
        self.assertEqual(len(messages), len(cases) + 1, err)
        self.assertIn(f"{len(cases)} of {len(cases)} lines failed", messages[-1])
        for (text, expected), message in zip(cases, messages):
            self.assertIn(expected, message, text)
        for args in (["--japanese", "kana", "2024-01-01"],
                     ["month", "--from", "japanese", "2019-05"]):
            status, _, err = run(*args)
            self.assertEqual(status, 2, args)

    def test_year_view(self):
        out = ok("year", "japanese", "令和元年")
        self.assertTrue(out.startswith("Japanese year Reiwa 1 (令和元年, 2019): 245 days\n"
                                       "from Wednesday 2019-05-01 to Tuesday 2019-12-31"), out)
        self.assertEqual(out, ok("year", "japanese", "R1"))
        self.assertEqual(out, ok("year", "japanese", "Reiwa 1"))
        # A Gregorian year shared by two eras: its month of the change is two rows.
        rows = csv_rows(ok("year", "japanese", "1989", "--format", "csv"))
        self.assertEqual(rows[0], ["month", "name", "era", "era_name", "era_year", "days",
                                   "first_day_gregorian", "first_day_number"])
        self.assertEqual(rows[1:3], [["1", "1月", "3", "Shōwa", "64", "7", "1989-01-01", "2447528"],
                                     ["1", "1月", "4", "Heisei", "1", "24", "1989-01-08",
                                      "2447535"]])
        self.assertEqual(len(rows), 14)
        # Each era year's days add up to the days it has.
        for era, (name, _, letter, year_one, first_day) in enumerate(ERAS, 1):
            end = ERAS[era][4] if era < len(ERAS) else datetime.date(2101, 1, 1)
            for gregorian in range(max(first_day.year, 1873), min(end.year, 2100) + 1):
                if datetime.date(gregorian, 1, 1) >= end:
                    continue
                token = f"{letter}{gregorian - year_one + 1}"
                months = [json.loads(line) for line in
                          ok("year", "japanese", token, "--format", "jsonl").splitlines()]
                days = sum(m["days"] for m in months)
                start = max(first_day, datetime.date(gregorian, 1, 1))
                stop = min(end, datetime.date(gregorian + 1, 1, 1))
                self.assertEqual(days, (stop - start).days, token)
                self.assertEqual({m["era_name"] for m in months}, {name}, token)
        out = ok("year", "japanese", "Heisei 1", "--ascii")
        self.assertIn("    1  January     Heisei 1            24  1989-01-08", out)
        for token, message in (("S65", "Shōwa 65-01-01 does not exist"),
                               ("1872", "no Japanese era dates in 1872"),
                               ("Kyoho 3", "not a Japanese year")):
            status, _, err = run("year", "japanese", token)
            self.assertEqual(status, 1, token)
            self.assertIn(message, err, token)

    def test_month_grid(self):
        out = ok("month", "2019-04", "--to", "japanese")
        lines = out.splitlines()
        self.assertEqual(lines[1].strip(), "Japanese 平成31年")
        self.assertIn("H31.4.30", out)
        out = ok("month", "1989-01", "--to", "japanese", "--ascii")
        self.assertEqual(out.splitlines()[1].strip(), "Japanese Showa 64/Heisei 1".replace(
            "Showa", "Shōwa"))
        rows = csv_rows(ok("month", "2019-05", "--to", "japanese", "--format", "csv"))
        self.assertEqual(rows[0], ["gregorian", "weekday", "day_number", "japanese"])
        self.assertEqual(rows[1], ["2019-05-01", "Wednesday", "2458605", "令和元年5月1日"])


if __name__ == "__main__":
    unittest.main()
