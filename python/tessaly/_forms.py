"""Dates in the terms people write them, from the support library: months
as people number them (an ordinary number and a leap flag) beside the
library's positions, years counted by the Gregorian year in which they
begin, whole columns of dates checked at once, and names in each
calendar's own script. The package does no calendar arithmetic of its own:
each column goes to the support library in one call."""

from __future__ import annotations

import array
import ctypes
from typing import Any, Optional, Tuple

from ._library import _INT32_MAX, _INT32_MIN, OutOfRangeError
from ._loader import SharedState

MONTH_FORMS = ("position", "ordinary")
YEAR_FORMS = ("era", "gregorian")

# What tessaly_check_dates says of each date (tessaly_support.h).
DATE_OK = 0
NO_SUCH_MONTH = 3


def check_forms(months: str, years: str) -> None:
    if months not in MONTH_FORMS:
        raise ValueError(f"months must be one of {', '.join(MONTH_FORMS)}, not {months!r}")
    if years not in YEAR_FORMS:
        raise ValueError(f"years must be one of {', '.join(YEAR_FORMS)}, not {years!r}")


def year_offset(state: SharedState, number: int, years: str) -> int:
    """What to add to a year as written to get the calendar's own: the
    offset of a calendar counted by the Gregorian year its years begin in,
    for years="gregorian"; 0 for years="era"."""
    if years == "era":
        return 0
    offset = ctypes.c_int32(0)
    if not state.support().optional("gregorian_year_offset")(number, ctypes.byref(offset)):
        name = state.support().calendar_name(number).decode()
        raise ValueError(f"years='gregorian' is for the calendars whose years are counted by the "
                         f"Gregorian year in which they begin (the Chinese, Korean and "
                         f"Vietnamese); {name} counts years of its own era")
    return offset.value


def _address(column) -> int:
    if isinstance(column, array.array):
        return column.buffer_info()[0]
    return column.ctypes.data


def _aligned(numpy, column):
    """A numpy column the support library may read: itself, or an aligned
    copy of a misaligned one."""
    if numpy is None or column is None or column.flags.aligned:
        return column
    return numpy.array(column, copy=True)


def ordinary_months(numpy, state: SharedState, number: int, year, position):
    """(ordinary month, leap flag) of each element: int32 and bool numpy
    arrays for numpy columns, an array.array and a list of bools else."""
    n = len(year)
    function = state.support().optional("ordinary_months")
    year, position = _aligned(numpy, year), _aligned(numpy, position)
    if numpy is not None:
        ordinary = numpy.empty(n, numpy.int32)
        leap = numpy.empty(n, numpy.bool_)  # one byte each, 0 or 1, as the call writes them
        if n:
            function(number, n, _address(year), _address(position), _address(ordinary),
                     _address(leap))
        return ordinary, leap
    ordinary = array.array(year.typecode, bytes(4 * n))
    leap = array.array("B", bytes(n))
    if n:
        function(number, n, _address(year), _address(position), _address(ordinary),
                 _address(leap))
    return ordinary, [bool(b) for b in leap]


def month_positions(numpy, state: SharedState, number: int, year, ordinary, leap):
    """The position of each (ordinary month, leap flag), 0 where the year
    has no such month; leap is a one-byte 0/1 column or None."""
    n = len(year)
    function = state.support().optional("month_positions")
    year, ordinary = _aligned(numpy, year), _aligned(numpy, ordinary)
    if numpy is not None:
        positions = numpy.empty(n, numpy.int32)
    else:
        positions = array.array(year.typecode, bytes(4 * n))
    if n:
        function(number, n, _address(year), _address(ordinary),
                 None if leap is None else _address(leap), _address(positions))
    return positions


def has_tithis(state: SharedState, number: int) -> bool:
    """Whether the calendar's days have tithis (hindu-lunar, vikram)."""
    function = getattr(state.support(), "calendar_has_tithis", None)
    return bool(function(number)) if function is not None else False


def tithis(numpy, state: SharedState, number: int, year, month, day):
    """(paksha, tithi, adhika day) of each date of positions, 0 where it
    has none: int32, int32 and bool numpy arrays for numpy columns, two
    array.array and a list of bools else."""
    n = len(year)
    function = state.support().optional("tithis")
    year, month, day = (_aligned(numpy, c) for c in (year, month, day))
    if numpy is not None:
        paksha, tithi = numpy.empty(n, numpy.int32), numpy.empty(n, numpy.int32)
        adhika = numpy.empty(n, numpy.bool_)
    else:
        paksha, tithi = (array.array(year.typecode, bytes(4 * n)) for _ in range(2))
        adhika = array.array("B", bytes(n))
    if n:
        function(number, n, _address(year), _address(month), _address(day), _address(paksha),
                 _address(tithi), _address(adhika))
    return paksha, tithi, (adhika if numpy is not None else [bool(b) for b in adhika])


def tithi_dates(numpy, state: SharedState, number: int, year, ordinary, leap, paksha, tithi,
                adhika_day):
    """The (position, day) of each date in the people's form, (0, 0) where
    there is none; leap and adhika_day are one-byte 0/1 columns or None."""
    n = len(year)
    function = state.support().optional("tithi_dates")
    year, ordinary, paksha, tithi = (_aligned(numpy, c) for c in (year, ordinary, paksha, tithi))
    if numpy is not None:
        month, day = numpy.empty(n, numpy.int32), numpy.empty(n, numpy.int32)
    else:
        month, day = (array.array(year.typecode, bytes(4 * n)) for _ in range(2))
    if n:
        function(number, n, _address(year), _address(ordinary),
                 None if leap is None else _address(leap), _address(paksha), _address(tithi),
                 None if adhika_day is None else _address(adhika_day), _address(month),
                 _address(day))
    return month, day


def check_dates(numpy, state: SharedState, number: int, year, month, day, days: bool = True):
    """(Unix days, problem codes) of int32 columns, in one call: numpy
    arrays for numpy columns (numpy None: array.array columns); the days
    None unless asked for."""
    n = len(year)
    year, month, day = (_aligned(numpy, c) for c in (year, month, day))
    if numpy is not None:
        problems = numpy.empty(n, numpy.uint8)
        if not days:
            if n:
                state.support().optional("check_dates")(number, n, _address(year),
                                                         _address(month), _address(day), None,
                                                         _address(problems))
            return None, problems
        days = numpy.empty(n, numpy.int32)
    else:
        days = array.array(year.typecode, bytes(4 * n))
        problems = array.array("B", bytes(n))
    if n:
        state.support().optional("check_dates")(number, n, _address(year), _address(month),
                                                 _address(day), _address(days),
                                                 _address(problems))
    return days, problems


def shifted_years(numpy, year, offset: int, name: str = "year"):
    """Years as written plus `offset`, checked to fit 32 bits: a new int32
    column (numpy) or array.array."""
    if offset == 0:
        return year
    if numpy is not None:
        wide = year.astype(numpy.int64) + offset
        if wide.size and (wide.min() < _INT32_MIN or wide.max() > _INT32_MAX):
            bad = int(numpy.flatnonzero((wide < _INT32_MIN) | (wide > _INT32_MAX))[0])
            raise OutOfRangeError(f"{name}[{bad}] = {year[bad]} does not fit 32 bits as a year "
                                  "of the calendar's era")
        return wide.astype(numpy.int32)
    shifted = array.array(year.typecode, bytes(4 * len(year)))
    for i, y in enumerate(year):
        if not _INT32_MIN <= y + offset <= _INT32_MAX:
            raise OutOfRangeError(f"{name}[{i}] = {y} does not fit 32 bits as a year of the "
                                  "calendar's era")
        shifted[i] = y + offset
    return shifted


def text(state: SharedState, name: str, *arguments) -> Optional[str]:
    support = state.support()
    written = support.text(support.optional(name), *arguments)
    return written or None


def locale_bytes(locale: Optional[str]) -> bytes:
    if locale is None:
        return b""
    if not isinstance(locale, str):
        raise TypeError(f"locale must be a locale tag such as 'he', not {type(locale).__name__}")
    if "\0" in locale:
        raise ValueError("locale must not hold NUL characters")
    return locale.encode("ascii", "replace")


def check_locale(state: SharedState, number: int, locale: Optional[str]) -> bytes:
    """The locale as the support library takes it, or ValueError naming
    the ones the calendar is written in."""
    tag = locale_bytes(locale)
    if not tag or tag.lower() in (b"native", b"en"):
        return tag
    support = state.support()
    own = support.optional("native_locale")(number) or b"en"
    base, _, numbers = tag.lower().partition(b"-u-nu-")
    if base == own.lower() or base == b"en":
        return tag
    raise ValueError(f"locale {locale!r}: {support.calendar_name(number).decode()} is written "
                     f"here in {own.decode()!r} (its own, also None or 'native') or 'en', "
                     "optionally with a numbering system such as '-u-nu-latn'")


def one_or_many(values: Any) -> Tuple[bool, Any]:
    """Whether `values` is one value, and the values as a list."""
    if isinstance(values, (list, tuple, range)) or hasattr(values, "__array__"):
        return False, list(values)
    return True, [values]
