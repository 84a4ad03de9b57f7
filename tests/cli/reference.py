"""Calendar arithmetic written independently of the library, for checking
what the tessaly command prints: the proleptic Gregorian calendar from
Python's datetime, the proleptic Julian and tabular Islamic calendars from
their textbook closed forms, and the Chinese years of the reference listing.
"""

import datetime
import os

UNIX_EPOCH = 2440588  # day number of 1970-01-01
ORDINAL_TO_DAY_NUMBER = 1721425  # date.toordinal() + this = day number


def gregorian_day_number(year, month, day):
    return datetime.date(year, month, day).toordinal() + ORDINAL_TO_DAY_NUMBER


def gregorian_date(day_number):
    d = datetime.date.fromordinal(day_number - ORDINAL_TO_DAY_NUMBER)
    return d.year, d.month, d.day


def proleptic_gregorian_date(day_number):
    """Any day number, years before 1 and after 9999 included: the 400-year
    cycle of 146097 days, counted from 1 March 0000."""
    z = day_number - 1721120  # day number of 0000-03-01
    era, day_of_era = divmod(z, 146097)
    year_of_era = (day_of_era - day_of_era // 1460 + day_of_era // 36524
                   - day_of_era // 146096) // 365
    day_of_year = day_of_era - (365 * year_of_era + year_of_era // 4 - year_of_era // 100)
    mp = (5 * day_of_year + 2) // 153
    day = day_of_year - (153 * mp + 2) // 5 + 1
    month = mp + 3 if mp < 10 else mp - 9
    return year_of_era + 400 * era + (month <= 2), month, day


def julian_day_number(year, month, day):
    # Days from 1 March of year 0 of the Julian calendar.
    a = (14 - month) // 12
    y = year + 4800 - a
    m = month + 12 * a - 3
    return day + (153 * m + 2) // 5 + 365 * y + y // 4 - 32083


def julian_is_leap(year):
    return year % 4 == 0


def julian_month_length(year, month):
    if month == 2:
        return 29 if julian_is_leap(year) else 28
    return 30 if month in (4, 6, 9, 11) else 31


def islamic_day_number(year, month, day):
    # Tabular calendar, leap years 2, 5, 7, 10, 13, 16, 18, 21, 24, 26, 29
    # of each 30-year cycle; 1 Muharram of year 1 is day number 1948440.
    return (day + 29 * (month - 1) + month // 2 + 354 * (year - 1)
            + (3 + 11 * year) // 30 + 1948439)


def islamic_date(day_number):
    year = (30 * (day_number - 1948440) + 10646) // 10631
    month = 1
    while month < 12 and islamic_day_number(year, month + 1, 1) <= day_number:
        month += 1
    return year, month, day_number - islamic_day_number(year, month, 1) + 1


def source_dir():
    return os.environ["TESSALY_SOURCE_DIR"]


def read_tsv(name):
    path = os.path.join(source_dir(), "tests", "data", name)
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    header = lines[0].split("\t")
    return [dict(zip(header, line.split("\t"))) for line in lines[1:]]


class ChineseYear:
    def __init__(self, row):
        self.year = int(row["chinese_year"])
        self.new_year = int(row["new_year_jdn"])
        self.leap_slot = int(row["leap_slot"])
        self.months = [int(n) for n in row["month_lengths"].split(",")]

    def month_label(self, slot):
        """(month number, is leap) of a 1-based month position."""
        if self.leap_slot == 0 or slot < self.leap_slot:
            return slot, False
        return slot - 1, slot == self.leap_slot

    def days(self):
        """(day number, slot, day) for every day of the year."""
        n = self.new_year
        for slot, length in enumerate(self.months, start=1):
            for day in range(1, length + 1):
                yield n, slot, day
                n += 1


def chinese_years():
    return [ChineseYear(row) for row in read_tsv("chinese-years-1912-2102.tsv")]
