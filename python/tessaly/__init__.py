"""Tessaly: dates between a continuous day count and many calendars.

Columns in, columns out, as in numpy::

    import numpy as np, tessaly
    days = np.array(["2024-03-15", "NaT"], dtype="datetime64[D]")
    year, month, day = tessaly.to_calendar(days, "hebrew")   # masked int32 arrays
    tessaly.from_calendar(year, month, day, "hebrew")         # datetime64[D], masked
    tessaly.year_layout("hebrew", 5784).months[6].name       # 'Adar II'

Days are Unix days (days since 1970-01-01) or datetime64 values. A calendar
is a name as the `tessaly` command spells it ("hebrew", "persian-modern",
aliases too), a `Calendar` member, or the calendar number of the library's
vector calls (1 to n, `Calendar.HEBREW == 3`): a bare integer means that
number in every function. `tessaly.pandas` (Series and DataFrames) and
`tessaly.dask` (dask DataFrames) are imported when used.

Wrong types raise TypeError, wrong values ValueError naming the argument
(integers that do not fit 32 bits: OutOfRangeError, a ValueError and an
OverflowError). `Library` is the library's C interface one for one.

Japanese era dates are a view of the Gregorian calendar from 1873 on:
to_japanese, from_japanese, japanese_text and read_japanese, in the forms
令和8年12月25日, R8.12.25 and Reiwa 8-12-25.
"""

from __future__ import annotations

import importlib
from typing import Any

from ._api import (
    CHINESE_TABLES,
    DEFAULT_CHINESE_TABLE,
    FAILED_UNIX_DAY,
    CalendarInfo,
    ChineseDates,
    ConvertedDates,
    Dates,
    Holiday,
    Month,
    YearLayout,
    calendars,
    check_date,
    chinese_day_name,
    chinese_tables,
    chinese_year_name,
    chinese_zodiac,
    date_problem,
    from_calendar,
    holidays,
    is_valid,
    library,
    month_name,
    month_names,
    native_locale,
    to_calendar,
    use_chinese_table,
    written_date,
    year_layout,
    year_name,
)
from ._calendars import CalendarEnum
from ._japanese import (
    NO_JAPANESE_DAY,
    JapaneseDate,
    JapaneseEra,
    from_japanese,
    japanese_eras,
    japanese_problem,
    japanese_text,
    read_japanese,
    to_japanese,
)
from ._library import (
    LIBRARY_ENVIRONMENT_VARIABLE,
    UNIX_EPOCH_DAY_NUMBER,
    Columns,
    Date,
    Library,
    LibraryError,
    OutOfRangeError,
    encode_chinese_table,
)

__version__ = "0.1.0"

__all__ = [
    "Calendar",
    "CalendarEnum",
    "CalendarInfo",
    "CHINESE_TABLES",
    "ChineseDates",
    "Columns",
    "ConvertedDates",
    "DEFAULT_CHINESE_TABLE",
    "Date",
    "Dates",
    "FAILED_UNIX_DAY",
    "Holiday",
    "JapaneseDate",
    "JapaneseEra",
    "LIBRARY_ENVIRONMENT_VARIABLE",
    "Library",
    "LibraryError",
    "Month",
    "NO_JAPANESE_DAY",
    "OutOfRangeError",
    "UNIX_EPOCH_DAY_NUMBER",
    "YearLayout",
    "calendars",
    "check_date",
    "chinese_day_name",
    "chinese_tables",
    "chinese_year_name",
    "chinese_zodiac",
    "date_problem",
    "encode_chinese_table",
    "from_calendar",
    "from_japanese",
    "holidays",
    "is_valid",
    "japanese_eras",
    "japanese_problem",
    "japanese_text",
    "library",
    "month_name",
    "month_names",
    "native_locale",
    "read_japanese",
    "to_calendar",
    "to_japanese",
    "use_chinese_table",
    "written_date",
    "year_layout",
    "year_name",
]

_SUBMODULES = ("pandas", "dask")


def __getattr__(name: str) -> Any:
    # Calendar is built from the support library's list on first use, so
    # that importing the package loads nothing.
    if name == "Calendar":
        from ._api import calendar_type

        calendar = calendar_type()
        globals()["Calendar"] = calendar
        return calendar
    if name in _SUBMODULES:
        return importlib.import_module(f".{name}", __name__)
    raise AttributeError(f"module 'tessaly' has no attribute {name!r}")
