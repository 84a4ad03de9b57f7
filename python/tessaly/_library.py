"""The Library class: the library's exports one for one, as C takes them.

A bare integer here means what it means to the C function: a calendar
number (1 to n) in to_calendar and from_calendar, a calendar index (0 to
n - 1) in dmy_to_day and day_to_dmy; a Calendar member works in every call.
Failed conversions give the library's own values. The package's functions
(tessaly.to_calendar, ...) are the friendlier layer over it.
"""

from __future__ import annotations

import array
import ctypes
import operator
import os
import sys
import threading
from collections import namedtuple
from typing import Iterable, Optional, Union

from ._calendars import CalendarEnum
from ._loader import LIBRARY_ENVIRONMENT_VARIABLE, LibraryError, load_library, shared_state

__all__ = [
    "Date",
    "Columns",
    "Library",
    "LibraryError",
    "OutOfRangeError",
    "encode_chinese_table",
    "LIBRARY_ENVIRONMENT_VARIABLE",
    "UNIX_EPOCH_DAY_NUMBER",
]

# Day number (Julian Day Number of the day's noon) of 1 January 1970: the
# vector calls count Unix days, day numbers minus this.
UNIX_EPOCH_DAY_NUMBER = 2440588

_INT32_MIN = -(2**31)
_INT32_MAX = 2**31 - 1
_UINT32_MAX = 2**32 - 1

# The array typecode of a 32-bit signed integer on this platform.
_INT32_TYPECODE = next(code for code in "ilh" if array.array(code).itemsize == 4)
_CHINESE_INDEX = 7


class OutOfRangeError(OverflowError, ValueError):
    """An integer does not fit the C argument it is meant for. Both an
    OverflowError (as ctypes would raise, were it not to truncate) and a
    ValueError (a wrong value)."""


Date = namedtuple("Date", "day month year")
Columns = namedtuple("Columns", "day month year")

IntColumn = Union[Iterable[int], memoryview, array.array]


# ---------------------------------------------------------------------------
# Argument checks. ctypes truncates integers that do not fit a C int without
# a word, so every integer is checked here first.


def _integer(value, name: str, low: int, high: int) -> int:
    try:
        number = operator.index(value)
    except TypeError:
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}") from None
    if not low <= number <= high:
        raise OutOfRangeError(f"{name} = {number} does not fit the range {low} to {high}")
    return number


def _int32(value, name: str) -> int:
    return _integer(value, name, _INT32_MIN, _INT32_MAX)


def _native_int32_view(values, name: str) -> Optional[memoryview]:
    """A one-dimensional memoryview of `values` when it is a C-contiguous
    buffer of native 32-bit integers, else None. Raises TypeError for a
    buffer that can never be a column."""
    try:
        view = memoryview(values)
    except (TypeError, ValueError):
        # ValueError: numpy refuses a buffer of datetime64 ("cannot include
        # dtype 'M' in a buffer"); such a column is not integers either.
        return None
    if view.ndim != 1:
        raise TypeError(f"{name} must be one-dimensional, not of {view.ndim} dimensions")
    code = view.format
    byte_order = code[0] if code[:1] in ("@", "=", "<", ">", "!") else "@"
    native = byte_order in ("@", "=") or (byte_order == "<") == (sys.byteorder == "little")
    if code[-1:] in ("i", "l") and view.itemsize == 4 and native and view.c_contiguous:
        return view
    return None


def _input_column(values, name: str):
    """The integers of `values` as a ctypes int32 array: the buffer itself
    when it already is one, otherwise a checked copy."""
    if isinstance(values, (str, bytes, bytearray)):
        raise TypeError(f"{name} must be a sequence of integers, not {type(values).__name__}")
    numpy = sys.modules.get("numpy")
    masked = numpy is not None and isinstance(values, numpy.ma.MaskedArray)
    if masked and numpy.ma.is_masked(values):
        # The buffer holds the masked elements' values too; converting them
        # would lose the mask without a word.
        raise TypeError(f"{name} has masked elements; tessaly.to_calendar and "
                        "tessaly.from_calendar keep masks")
    view = _native_int32_view(values, name)
    if view is not None:
        column_type = ctypes.c_int32 * len(view)
        if view.readonly or not _aligned(view):
            # The library reads aligned 32-bit values: a misaligned buffer
            # (a numpy view at an odd offset) goes as an aligned copy.
            return column_type.from_buffer_copy(view)
        return column_type.from_buffer(view)
    try:
        copy = array.array(_INT32_TYPECODE, values)
    except OverflowError as error:
        raise OutOfRangeError(f"{name}: an element does not fit 32 bits ({error})") from None
    except TypeError as error:
        raise TypeError(f"{name} must be a sequence of integers ({error})") from None
    return (ctypes.c_int32 * len(copy)).from_buffer(copy)


def _aligned(view: memoryview) -> bool:
    """Whether a writable buffer starts at an address a 32-bit value may."""
    if len(view) == 0:
        return True
    start = ctypes.addressof((ctypes.c_char * view.nbytes).from_buffer(view))
    return start % ctypes.alignment(ctypes.c_int32) == 0


class _Staged:
    """An aligned column the library writes into in place of a misaligned
    buffer, copied into that buffer afterwards."""

    def __init__(self, view: memoryview, length: int):
        self.target = (ctypes.c_char * view.nbytes).from_buffer(view)
        self.column = (ctypes.c_int32 * length)()

    def copy_back(self) -> None:
        ctypes.memmove(self.target, self.column, ctypes.sizeof(self.column))


def _copy_back(columns) -> None:
    for staged in columns:
        if staged is not None:
            staged.copy_back()


def _output_column(out, length: int, name: str):
    """The object the library writes into, a ctypes column for the call, and
    the staging to copy back afterwards (None when the library writes into
    the object itself)."""
    if out is None:
        out = array.array(_INT32_TYPECODE, bytes(4 * length))
    elif isinstance(out, (bytes, bytearray, str)):
        raise TypeError(f"{name} must be a writable buffer of 32-bit integers")
    try:
        view = memoryview(out)
    except (TypeError, ValueError):
        raise TypeError(
            f"{name} must be a writable buffer of 32-bit integers, not {type(out).__name__}"
        ) from None
    if _native_int32_view(out, name) is None:
        raise TypeError(
            f"{name} must be a C-contiguous buffer of native 32-bit integers "
            f"(format {view.format!r}, item size {view.itemsize})"
        )
    if view.readonly:
        raise TypeError(f"{name} is read-only")
    if len(view) != length:
        raise ValueError(f"{name} has {len(view)} elements, the input columns {length}")
    if not _aligned(view):
        staged = _Staged(view, length)
        return out, staged.column, staged
    return out, (ctypes.c_int32 * length).from_buffer(view), None


def _common_length(columns, names) -> int:
    lengths = [len(column) for column in columns]
    if len(set(lengths)) != 1:
        described = ", ".join(f"{n} {length}" for n, length in zip(names, lengths))
        raise ValueError(f"the columns differ in length: {described}")
    return lengths[0]


def _count(count, length: int) -> int:
    if count is None:
        if length > _INT32_MAX:
            # The call's count is 32 bits: the rest would go unconverted.
            raise ValueError(f"the columns hold {length} elements, more than one call "
                             f"converts ({_INT32_MAX}); tessaly.to_calendar splits them")
        return length
    number = _int32(count, "count")
    if number < 0:
        raise ValueError(f"count must not be negative, not {number}")
    if number > length:
        raise ValueError(f"count {number} exceeds the {length} elements of the columns")
    return number


def _calendar_number(calendar) -> int:
    if isinstance(calendar, CalendarEnum):
        return calendar.number
    return _int32(calendar, "calendar")


def _calendar_index(calendar, signed: bool) -> int:
    if isinstance(calendar, CalendarEnum):
        return calendar.index
    if signed:
        return _int32(calendar, "calendar")
    # day_to_dmy takes the index unsigned: a negative int32 reaches it as
    # the C conversion would pass it.
    return _integer(calendar, "calendar", _INT32_MIN, _UINT32_MAX) & _UINT32_MAX


# The exports, with their C types. The vector calls take every argument by
# address.
_int32_p = ctypes.POINTER(ctypes.c_int32)
_EXPORTS = {
    "to_calendar": (None, [_int32_p] * 6),
    "from_calendar": (None, [_int32_p] * 6),
    "dmy_to_day": (ctypes.c_int32, [ctypes.c_int32] * 4),
    "day_to_dmy": (None, [ctypes.c_int32, _int32_p, _int32_p, _int32_p, ctypes.c_uint32]),
    "set_chinese_calendar_data": (None, [ctypes.c_void_p]),
    "get_chinese_intercalary_month": (ctypes.c_int32, []),
    "set_month_name": (ctypes.c_char_p, [ctypes.c_int, ctypes.c_char_p]),
    # int persian_modern_jd0(long), exported under its mangled name.
    "_Z18persian_modern_jd0l": (ctypes.c_int, [ctypes.c_long]),
}


class Library:
    """One loaded Tessaly library."""

    def __init__(self, path=None, *, encoding: str = "utf-8"):
        self._cdll = load_library(path)
        self.path = self._cdll._name
        self.encoding = encoding
        self._functions = {}
        for name, (result, arguments) in _EXPORTS.items():
            try:
                function = getattr(self._cdll, name)
            except AttributeError:
                raise LibraryError(f"{self.path} is not Tessaly: it lacks {name}") from None
            function.restype = result
            function.argtypes = arguments
            self._functions[name] = function
        try:
            self._month_names = (ctypes.c_char_p * 13).in_dll(self._cdll, "month_names")
        except ValueError:
            raise LibraryError(f"{self.path} is not Tessaly: it lacks month_names") from None
        self._state = shared_state(self._cdll)

    def __repr__(self) -> str:
        return f"tessaly.Library({self.path!r})"

    # -- vector conversions ------------------------------------------------

    def to_calendar(self, days: IntColumn, calendar, *, out=None, count=None) -> Columns:
        """Unix days to dates: returns the columns (day, month, year). A
        failed element has day -1 and month 0. `out` may give three writable
        int32 buffers of the same length to fill instead of new arrays;
        `count` converts only the first elements."""
        number = _calendar_number(calendar)
        days_column = _input_column(days, "days")
        length = len(days_column)
        outputs = (None, None, None) if out is None else tuple(out)
        if len(outputs) != 3:
            raise ValueError("out must hold three columns: day, month, year")
        n = ctypes.c_int32(_count(count, length))
        columns = [
            _output_column(column, length, f"out[{i}]") for i, column in enumerate(outputs)
        ]
        (day, day_c, _), (month, month_c, _), (year, year_c, _) = columns
        calendar_c = ctypes.c_int32(number)
        with self._lock_for(number - 1):
            self._functions["to_calendar"](
                days_column, ctypes.byref(n), ctypes.byref(calendar_c), day_c, month_c, year_c
            )
        _copy_back(staged for _, _, staged in columns)
        return Columns(day, month, year)

    def from_calendar(
        self, day: IntColumn, month: IntColumn, year: IntColumn, calendar, *, out=None, count=None
    ):
        """Dates to Unix days: returns the column of days. A date whose year
        cannot be laid out gives -2440588. Days and months are not
        validated: a day past the end of its month runs on into the next."""
        number = _calendar_number(calendar)
        names = ("day", "month", "year")
        inputs = [_input_column(c, name) for c, name in zip((day, month, year), names)]
        length = _common_length(inputs, names)
        n = ctypes.c_int32(_count(count, length))
        days, days_c, staged = _output_column(out, length, "out")
        calendar_c = ctypes.c_int32(number)
        with self._lock_for(number - 1):
            self._functions["from_calendar"](
                days_c, ctypes.byref(n), ctypes.byref(calendar_c), *inputs
            )
        _copy_back([staged])
        return days

    # -- scalar conversions ------------------------------------------------

    def dmy_to_day(self, day: int, month: int, year: int, calendar) -> int:
        """The day number of a date, or 0 when it cannot be converted."""
        arguments = (_int32(day, "day"), _int32(month, "month"), _int32(year, "year"))
        index = _calendar_index(calendar, signed=True)
        with self._lock_for(index):
            return self._functions["dmy_to_day"](*arguments, index)

    def day_to_dmy(self, day_number: int, calendar) -> Optional[Date]:
        """The date of a day number, or None when it cannot be converted."""
        number = _int32(day_number, "day_number")
        index = _calendar_index(calendar, signed=False)
        day, month, year = ctypes.c_int32(-1), ctypes.c_int32(0), ctypes.c_int32(0)
        with self._lock_for(index):
            self._functions["day_to_dmy"](
                number, ctypes.byref(day), ctypes.byref(month), ctypes.byref(year), index
            )
        if day.value == -1:
            return None
        return Date(day.value, month.value, year.value)

    def persian_modern_jd0(self, year: int) -> int:
        """The day number of the day before 1 Farvardin of `year` in the
        2820-year Persian calendar, or 0 when it does not fit 32 bits."""
        bits = 8 * ctypes.sizeof(ctypes.c_long)
        checked = _integer(year, "year", -(2 ** (bits - 1)), 2 ** (bits - 1) - 1)
        return self._functions["_Z18persian_modern_jd0l"](checked)

    # -- the Chinese year table ---------------------------------------------

    def set_chinese_calendar_data(self, table) -> None:
        """Installs a Chinese year table (bytes-like, in the library's
        format), or uninstalls it with None. The library reads a private
        copy, which stays alive until the next call."""
        data = None if table is None else checked_chinese_table(table)
        self._state.install_chinese_table(data)

    def get_chinese_intercalary_month(self) -> int:
        """The leap month of the Chinese year laid out last: 0 for none, else
        its month position 2 to 13 (14 for a table entry that names 13)."""
        with self._state.lock:
            return self._functions["get_chinese_intercalary_month"]()

    # -- month names -------------------------------------------------------

    def month_names(self) -> tuple:
        """The thirteen names, read through the exported table (None for an
        empty slot)."""
        with self._state.lock:
            return tuple(self._decode(name) for name in self._month_names)

    def month_name(self, month: int) -> Optional[str]:
        """The name of month position `month` (1 to 13)."""
        slot = self._month_slot(month)
        with self._state.lock:
            return self._decode(self._functions["set_month_name"](slot, None))

    def set_month_name(self, month: int, name: Union[str, bytes]) -> None:
        """Names month position `month` (1 to 13). The library keeps a
        pointer to a copy that this module keeps alive."""
        slot = self._month_slot(month)
        if isinstance(name, str):
            raw = name.encode(self.encoding, "surrogateescape")
        elif isinstance(name, (bytes, bytearray)):
            raw = bytes(name)
        else:
            raise TypeError(f"a month name must be str or bytes, not {type(name).__name__}")
        if b"\0" in raw:
            raise ValueError("a month name cannot contain a NUL character")
        buffer = ctypes.create_string_buffer(raw)
        with self._state.lock:
            stored = self._functions["set_month_name"](slot, ctypes.cast(buffer, ctypes.c_char_p))
            if stored is None:
                raise ValueError(f"the library refused month {slot}")
            self._state.month_names[slot] = buffer

    # -- helpers -----------------------------------------------------------

    @staticmethod
    def _month_slot(month) -> int:
        slot = _integer(month, "month", _INT32_MIN, _INT32_MAX)
        if not 1 <= slot <= 13:
            raise ValueError(f"month must be a position from 1 to 13, not {slot}")
        return slot

    def _decode(self, raw: Optional[bytes]) -> Optional[str]:
        return None if raw is None else raw.decode(self.encoding, "surrogateescape")

    def _lock_for(self, index: int):
        # Chinese conversions read the installed table and write the shared
        # intercalary month: they run one at a time, and never while the
        # table is replaced. The other calendars share nothing.
        return self._state.lock if index == _CHINESE_INDEX else _no_lock


class _NoLock:
    def __enter__(self):
        return self

    def __exit__(self, *exc):
        return False


_no_lock = _NoLock()


def checked_chinese_table(table) -> bytes:
    """The bytes of a Chinese table, refused when they are not bytes-like
    or are shorter than their header announces (the library would read
    past them)."""
    if isinstance(table, str):
        raise TypeError("the Chinese table must be bytes-like, not str")
    try:
        data = bytes(memoryview(table).cast("B"))
    except TypeError:
        raise TypeError(
            f"the Chinese table must be bytes-like, not {type(table).__name__}"
        ) from None
    if len(data) < 4:
        raise ValueError(
            f"a Chinese table starts with a 4-byte header; this one has {len(data)} bytes"
        )
    year_count = int.from_bytes(data[0:2], "little", signed=True)
    needed = 4 + 3 * max(year_count, 0)
    if len(data) < needed:
        raise ValueError(
            f"the Chinese table announces {year_count} years ({needed} bytes) "
            f"but holds {len(data)} bytes"
        )
    return data


def encode_chinese_table(first_year: int, entries: Iterable[int]) -> bytes:
    """A Chinese year table in the library's byte format: a little-endian
    int16 year count and int16 first year, then one 3-byte little-endian
    entry per year (bits 0-12 the long months, bits 13-23 X: X % 14 the month
    the leap month follows, X // 14 the new year's offset in days)."""
    values = [_integer(e, "entry", 0, 2**24 - 1) for e in entries]
    if len(values) > 2**15 - 1:
        raise ValueError(f"a Chinese table holds at most 32767 years, not {len(values)}")
    first = _integer(first_year, "first_year", -(2**15), 2**15 - 1)
    header = len(values).to_bytes(2, "little", signed=True)
    header += first.to_bytes(2, "little", signed=True)
    return header + b"".join(v.to_bytes(3, "little") for v in values)
