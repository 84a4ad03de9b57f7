"""The package's functions: columns of dates in and out, as numpy and pandas
users expect them, over the vector calls of the library and the support
library's calendar list, layouts, month names and date checks."""

from __future__ import annotations

import array
import ctypes
import datetime
import math
import operator
import os
import sys
import threading
from typing import Any, Dict, List, NamedTuple, Optional, Sequence, Tuple, Union

from . import _calendars, _forms
from ._calendars import CalendarLike
from ._library import (
    _INT32_MAX,
    _INT32_MIN,
    _INT32_TYPECODE,
    UNIX_EPOCH_DAY_NUMBER,
    Library,
    OutOfRangeError,
    checked_chinese_table,
)
from ._loader import HolidayStruct, LibraryError, SharedState, YearStruct, data_dirs

# The shipped Chinese tables by the country whose clocks they follow, and the
# one the Chinese calendar uses until another is chosen: the one place that
# names the files (data/README.md describes them).
CHINESE_TABLES = {
    "china": "chinese-4282-4942.bin",
    "korea": "korean-4282-4942.bin",
    "vietnam": "vietnamese-4282-4942.bin",
}
DEFAULT_CHINESE_TABLE = CHINESE_TABLES["china"]

# What from_calendar gives for a date whose year does not lay out: day
# number 0 as a Unix day.
FAILED_UNIX_DAY = -UNIX_EPOCH_DAY_NUMBER
_DAYS_FROM_ORDINAL = 719163  # date(1970, 1, 1).toordinal()
_ERRORS = ("ignore", "coerce", "raise")


class Dates(NamedTuple):
    """Dates of a calendar: columns (or, for one date, integers). Months are
    the library's positions 1 to 13 (Hebrew 8 is Nisan in every year)."""

    year: Any
    month: Any
    day: Any


class ConvertedDates(Dates):
    """Dates as a conversion gives them: `year`, `month` (the position) and
    `day`, and beside them each month as people number it: `ordinary_month`
    and `leap_month` (Hebrew Adar I is leap month 6 and Adar II month 6; a
    Chinese leap month bears the number of the month it follows; a Hindu
    adhika month bears the number of the month it comes before), worked out
    on first use. The Hindu lunisolar calendars (hindu-lunar, vikram) also
    give each day as people write it: `paksha` (1 Shukla, 2 Krishna),
    `tithi` (1 to 15 of the paksha) and `adhika_day` (the second day of a
    tithi that holds two sunrises); None for other calendars. Unpacking
    gives year, month, day."""

    def __new__(cls, year, month, day, months=None, tithis=None):
        self = super().__new__(cls, year, month, day)
        self._months = months  # (ordinary, leap), or a function giving them
        self._tithis = tithis  # (paksha, tithi, adhika day), a function giving them, or None
        return self

    def _pair(self):
        if callable(self._months):
            self._months = self._months()
        return self._months

    def _triple(self):
        if callable(self._tithis):
            self._tithis = self._tithis()
        return self._tithis

    @property
    def ordinary_month(self):
        return self._pair()[0]

    @property
    def leap_month(self):
        return self._pair()[1]

    @property
    def paksha(self):
        triple = self._triple()
        return None if triple is None else triple[0]

    @property
    def tithi(self):
        triple = self._triple()
        return None if triple is None else triple[1]

    @property
    def adhika_day(self):
        triple = self._triple()
        return None if triple is None else triple[2]

    def __reduce__(self):
        return (ConvertedDates, (*self, self._pair(), self._triple()))

    def __repr__(self) -> str:
        tithis = "" if self._triple() is None else (
            f", paksha={self.paksha!r}, tithi={self.tithi!r}, adhika_day={self.adhika_day!r}")
        return (f"{type(self).__name__}(year={self.year!r}, month={self.month!r}, "
                f"day={self.day!r}, leap_month={self.leap_month!r}, "
                f"ordinary_month={self.ordinary_month!r}{tithis})")


class ChineseDates(ConvertedDates):
    """Chinese dates, with per element whether the month is the year's leap
    month (`leap_month`) and which ordinary month it is or repeats
    (`ordinary_month`: the position less one from the leap month on)."""

    # Unpacking still gives year, month, day: the two are attributes.
    def __new__(cls, year, month, day, leap_month, ordinary_month):
        return super().__new__(cls, year, month, day, (ordinary_month, leap_month))

    def __getnewargs__(self):
        return (*self, self.leap_month, self.ordinary_month)

    def __reduce__(self):
        return (ChineseDates, self.__getnewargs__())

    @classmethod
    def _later(cls, year, month, day, months):
        """With the months worked out on first use, by `months()`."""
        return ConvertedDates.__new__(cls, year, month, day, months)


class CalendarInfo(NamedTuple):
    calendar: Any  # a Calendar member
    name: str
    title: str
    first_year: Optional[int]  # None: no years (a Chinese calendar without a table)
    last_year: Optional[int]


class Month(NamedTuple):
    position: int  # 1 to 13
    name: str
    first_day: int  # Unix day
    length: int


class Holiday(NamedTuple):
    key: str  # stable ASCII key: "passover", "easter-orthodox"
    name: str  # English name: "Passover"
    calendar: Any  # the Calendar member of the calendar that defines it
    year: int  # its date in that calendar
    month: int
    day: int
    first_day: int  # Unix day of its (first) day
    days: int  # how many days it lasts
    where: str  # "everywhere", or "diaspora" / "israel" for the Hebrew forms that differ

    @property
    def region(self) -> str:
        """`where` under the name every host gives it."""
        return self.where


class YearLayout(NamedTuple):
    calendar: Any
    year: int
    first_day: int  # Unix day of the year's first day
    end_day: int  # Unix day of the next year's first day
    leap_position: int  # position of the leap month, 0 for none
    months: Tuple[Month, ...]  # the positions the year has, in order

    @property
    def length(self) -> int:
        return self.end_day - self.first_day


# ---------------------------------------------------------------------------
# The library the functions use.

_default: Optional[Library] = None
_default_lock = threading.Lock()


def library() -> Library:
    """The Tessaly library the package's functions use, loaded on first use
    (TESSALY_LIBRARY, else the bundled or installed one, else the system's)."""
    global _default
    with _default_lock:
        if _default is None:
            _default = Library()
        return _default


class _Calls:
    """The vector calls with untyped pointers, so that numpy buffers pass
    by address without a ctypes array per call."""

    def __init__(self, cdll: ctypes.CDLL):
        self.to_calendar = cdll["to_calendar"]
        self.from_calendar = cdll["from_calendar"]
        for function in (self.to_calendar, self.from_calendar):
            function.restype = None
            function.argtypes = [ctypes.c_void_p] * 6


_calls: Dict[int, _Calls] = {}


def _state() -> SharedState:
    return library()._state


def _vector_calls(state: SharedState) -> _Calls:
    calls = _calls.get(id(state))
    if calls is None:
        calls = _calls[id(state)] = _Calls(state.cdll)
    return calls


def calendar_type() -> type:
    return _calendars.build(_state())


def _number(calendar, name: str = "calendar") -> int:
    return _calendars.resolve(_state(), calendar, name)


def _member(number: int):
    return calendar_type()(number)


def _is_chinese(number: int) -> bool:
    return number == _chinese_number()


_chinese: List[int] = []


def _chinese_number() -> int:
    if not _chinese:
        _chinese.append(_state().support().calendar_number(b"chinese"))
    return _chinese[0]


# ---------------------------------------------------------------------------
# The Chinese table.


def chinese_tables() -> Dict[str, str]:
    """The shipped Chinese tables that are present: file name -> path."""
    found: Dict[str, str] = {}
    for directory in data_dirs():
        if os.path.isdir(directory):
            for name in sorted(os.listdir(directory)):
                if name.endswith(".bin") and name not in found:
                    found[name] = os.path.join(directory, name)
    return found


def use_chinese_table(table: Union[str, "os.PathLike[str]", bytes, None] = DEFAULT_CHINESE_TABLE
                      ) -> None:
    """Installs the Chinese year table: a shipped table by its country
    ("china", "korea", "vietnam") or file name (see chinese_tables()), a
    path, or the table's bytes; None uninstalls it. The library reads a
    private copy."""
    if table is None:
        _state().install_chinese_table(None)
        return
    if isinstance(table, (str, os.PathLike)):
        path = os.fspath(table)
        path = CHINESE_TABLES.get(path, path)
        shipped = chinese_tables()
        if path in shipped:
            path = shipped[path]
        elif not os.path.isfile(path):
            raise ValueError(
                f"table: {path!r} is neither a shipped table ({', '.join(shipped) or 'none'}) "
                "nor a file"
            )
        with open(path, "rb") as file:
            table = file.read()
    _state().install_chinese_table(checked_chinese_table(table))


def _ensure_chinese_table(state: SharedState) -> None:
    # The shipped table is installed on first use, unless a table has been
    # chosen (or refused) already.
    with state.lock:
        if not state.chinese_table_chosen:
            path = chinese_tables().get(DEFAULT_CHINESE_TABLE)
            if path is None:
                raise LibraryError(
                    f"the shipped Chinese table {DEFAULT_CHINESE_TABLE} is not in "
                    f"{' or '.join(data_dirs())}; install one with tessaly.use_chinese_table()"
                )
            with open(path, "rb") as file:
                state.install_chinese_table(checked_chinese_table(file.read()))


class _Uses:
    """The lock a conversion of one calendar holds: Chinese conversions
    read the installed table and write the shared leap month."""

    def __init__(self, state: SharedState, number: int):
        self.state = state
        self.chinese = _is_chinese(number)

    def __enter__(self):
        if self.chinese:
            _ensure_chinese_table(self.state)
            self.state.lock.acquire()
        return self

    def __exit__(self, *exc):
        if self.chinese:
            self.state.lock.release()
        return False


# ---------------------------------------------------------------------------
# Columns.


def _numpy_of(*values):
    """numpy, when one of the values is a numpy array. numpy is never
    imported here: an array of it exists only once the caller imported it."""
    numpy = sys.modules.get("numpy")
    if numpy is not None and any(isinstance(v, numpy.ndarray) for v in values):
        return numpy
    return None


def _unwrap_pandas(value, name: str, dates: bool):
    """A pandas Series or Index as the numpy (masked) array tessaly.pandas
    reads from it; anything else as it is."""
    pandas = sys.modules.get("pandas")
    if pandas is None or not isinstance(value, (pandas.Series, pandas.Index)):
        return value
    from . import pandas as tessaly_pandas

    if dates:
        return tessaly_pandas._series_values(value, name)
    return tessaly_pandas._integers(value, name)


def _is_integer(value) -> bool:
    if isinstance(value, bool):
        return False
    try:
        operator.index(value)
    except TypeError:
        return False
    return True


def _scalar_int32(value, name: str) -> int:
    if isinstance(value, bool):
        raise TypeError(f"{name} must be an integer, not bool")
    try:
        number = operator.index(value)
    except TypeError:
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}") from None
    if not _INT32_MIN <= number <= _INT32_MAX:
        raise OutOfRangeError(f"{name} = {number} does not fit 32 bits")
    return number


def _sequence(values, name: str) -> array.array:
    """A list, tuple, range or buffer of integers as a fresh int32 array."""
    if isinstance(values, (str, bytes, bytearray)) or values is None:
        raise TypeError(f"{name} must be integers, not {type(values).__name__}")
    if isinstance(values, array.array) and values.typecode == _INT32_TYPECODE:
        return array.array(_INT32_TYPECODE, values)
    try:
        items = list(values)
    except TypeError:
        raise TypeError(f"{name} must be integers, not {type(values).__name__}") from None
    checked = array.array(_INT32_TYPECODE, bytes(4 * len(items)))
    for i, item in enumerate(items):
        if isinstance(item, datetime.date) and name == "days":
            item = _date_to_unix_day(item)
        checked[i] = _scalar_int32(item, f"{name}[{i}]")
    return checked


def _date_to_unix_day(value: datetime.date) -> int:
    if isinstance(value, datetime.datetime):
        value = value.date()
    return value.toordinal() - _DAYS_FROM_ORDINAL


# The ticks of a day in each unit a day or finer. Integer divisions take
# ticks to days (numpy's cast is slower, and overflows from picoseconds on).
_TICKS_PER_DAY = {"D": 1, "h": 24, "m": 1440, "s": 86_400, "ms": 86_400 * 10**3,
                  "us": 86_400 * 10**6, "ns": 86_400 * 10**9, "ps": 86_400 * 10**12,
                  "fs": 86_400 * 10**15, "as": 86_400 * 10**18}
_FINER_THAN_DAYS = tuple(_TICKS_PER_DAY)
_NAT = -(2**63)
_LARGEST_DIVISOR = 2**62


def _days_of_ticks(numpy, ticks, unit: str, count: int):
    """Whole days (floored, as numpy's own cast floors) of int64 ticks of
    `count` units each: int64 where one division or a few take them there,
    Python integers (an object array) for the rare multiples of a unit that
    need a multiplication."""
    per_day = _TICKS_PER_DAY[unit]
    common = math.gcd(count, per_day)
    factor, divisor = count // common, per_day // common
    if factor != 1:
        return ticks.astype(object) * factor // divisor
    days = ticks
    # floor(floor(t / a) / b) is floor(t / (a b)): divisors beyond 64 bits
    # (a day in attoseconds) go in steps that fit.
    while divisor > 1:
        step = divisor if divisor <= _LARGEST_DIVISOR else math.gcd(divisor, 10**18)
        days = days // step
        divisor //= step
    return days


def _aligned_int32(numpy, values):
    """values as a C-contiguous int32 array at an address the library may
    read 32-bit values from: numpy.ascontiguousarray returns a misaligned
    view (an int32 view at an odd offset of a byte buffer) as it is."""
    column = numpy.ascontiguousarray(values, dtype=numpy.int32)
    return column if column.flags.aligned else column.copy()


def _numpy_column(numpy, values, name: str, allow_dates: bool):
    """(int32 C-contiguous array, mask or None) for a numpy input; the
    array itself when it already is such a column."""
    mask = None
    if isinstance(values, numpy.ma.MaskedArray):
        if values.mask is not numpy.ma.nomask:
            full = numpy.ma.getmaskarray(values)
            mask = full if full.any() else None
        values = values.data
    if values.ndim != 1:
        raise TypeError(f"{name} must be one-dimensional, not of {values.ndim} dimensions")
    kind = values.dtype.kind
    if kind == "M":
        if not allow_dates:
            raise TypeError(f"{name} must be integers, not {values.dtype}")
        unit, count = numpy.datetime_data(values.dtype)
        if unit not in _FINER_THAN_DAYS:
            raise TypeError(f"{name}: {values.dtype} is coarser than a day; give days or finer")
        ticks = values.view(numpy.int64)
        if ticks.size and ticks.min() == _NAT:
            nat = ticks == _NAT
            mask = nat if mask is None else (mask | nat)
            ticks = numpy.where(nat, 0, ticks)
        wide = _days_of_ticks(numpy, ticks, unit, count)
    elif kind in "iu":
        if (
            values.dtype == numpy.int32
            and values.flags.c_contiguous
            and values.flags.aligned
            and values.dtype.isnative
        ):
            return values, mask
        wide = values
    else:
        expected = "integers or datetime64" if allow_dates else "integers"
        raise TypeError(f"{name} must be {expected}, not {values.dtype}")
    if mask is not None:
        wide = numpy.where(mask, 0, wide)
    if wide.dtype.itemsize >= 4:
        low, high = wide.min(initial=0), wide.max(initial=0)
        if low < _INT32_MIN or high > _INT32_MAX:
            bad = int(numpy.flatnonzero((wide < _INT32_MIN) | (wide > _INT32_MAX))[0])
            raise OutOfRangeError(
                f"{name}[{bad}] = {wide[bad]} does not fit 32 bits"
                + (" (as days since 1970)" if kind == "M" else "")
            )
    return _aligned_int32(numpy, wide), mask


def _address(column) -> int:
    if isinstance(column, array.array):
        return column.buffer_info()[0]
    return column.ctypes.data


# ---------------------------------------------------------------------------
# Conversions.


def to_calendar(days: Any, calendar: CalendarLike, *, raw: bool = False,
                out: Optional[Sequence[Any]] = None, years: str = "era") -> Optional[Dates]:
    """Unix days (days since 1970-01-01) to dates of `calendar`.

    `days` is a numpy array of integers or of datetime64 (a day or finer,
    floored to the day; NaT allowed), a masked array, a sequence of
    integers or dates, or one integer or date. Returns dates with `year`,
    `month`, `day` (unpacking gives the three) and each month as people
    number it, `ordinary_month` and `leap_month`: numpy arrays for numpy
    input (masked where the input is masked or NaT and where the conversion
    fails; `raw=True` gives plain arrays with the library's values, day -1
    and month 0 for a failure), array.array columns with the library's
    values for other sequences, and integers (or None on failure) for one
    day. Months are the library's positions (Hebrew 8 is Nisan in every
    year); the months as people number them are worked out from the year
    and month columns when first asked for (with `out=`, before writing into
    those arrays again). `years="gregorian"` counts the years of the Chinese, Korean and
    Vietnamese calendars by the Gregorian year in which each begins (2025
    for 4662). Chinese results are ChineseDates. `out` (numpy input) gives
    three int32 arrays (year, month, day) to write into instead of new
    ones, as numpy's own `out=` does.
    """
    _forms.check_forms("position", years)
    state = _state()
    number = _number(calendar)
    offset = _forms.year_offset(state, number, years)
    days = _unwrap_pandas(days, "days", dates=True)
    numpy = _numpy_of(days)
    if numpy is not None:
        return _to_calendar_numpy(numpy, state, number, days, raw, out, offset)
    if out is not None:
        raise TypeError("out is for numpy input; days is not a numpy array")
    numpy = sys.modules.get("numpy")
    if numpy is not None and isinstance(days, numpy.datetime64):
        if numpy.isnat(days):
            return None
        one = _to_calendar_numpy(numpy, state, number, numpy.array([days]), raw=True)
        if one.day[0] == -1:
            return None
        return _one_date(state, number, int(one.year[0]), int(one.month[0]), int(one.day[0]),
                         offset)
    if _is_integer(days) or isinstance(days, datetime.date):
        day = days if not isinstance(days, datetime.date) else _date_to_unix_day(days)
        column = array.array(_INT32_TYPECODE, [_scalar_int32(day, "days")])
        result = _to_calendar_sequence(state, number, column)
        if result.day[0] == -1:
            return None
        return _one_date(state, number, result.year[0], result.month[0], result.day[0], offset)
    result = _to_calendar_sequence(state, number, _sequence(days, "days"))
    if offset:
        for i, d in enumerate(result.day):
            if d != -1:
                result.year[i] -= offset
    return result


def _one_date(state, number, year, month, day, offset):
    """One converted date, its month as people number it beside it."""
    leap = ctypes.c_int(0)
    with _Uses(state, number):
        ordinary = state.support().optional("ordinary_month")(number, year, month,
                                                              ctypes.byref(leap))
    if _is_chinese(number):
        return ChineseDates(year - offset, month, day, bool(leap.value), ordinary)
    tithis = None
    if _forms.has_tithis(state, number):
        columns = [array.array(_INT32_TYPECODE, [v]) for v in (year, month, day)]
        paksha, tithi, adhika = _forms.tithis(None, state, number, *columns)
        tithis = (paksha[0], tithi[0], adhika[0])
    return ConvertedDates(year - offset, month, day, (ordinary, bool(leap.value)), tithis)


def _to_calendar_sequence(state: SharedState, number: int, days: array.array):
    n = len(days)
    year, month, day = (array.array(_INT32_TYPECODE, bytes(4 * n)) for _ in range(3))
    with _Uses(state, number) as uses:
        _call_to_calendar(state, number, days, year, month, day, n)
        if uses.chinese:
            leaps = _leap_positions(state, number, set(year[i] for i in range(n) if day[i] != -1))
            positions = [leaps.get(y, 0) if d != -1 else 0 for y, d in zip(year, day)]
            leap = [p != 0 and m == p for m, p in zip(month, positions)]
            ordinary = array.array(
                _INT32_TYPECODE, [m - (p != 0 and m >= p) for m, p in zip(month, positions)]
            )
            return ChineseDates(year, month, day, leap, ordinary)
    era_year = array.array(_INT32_TYPECODE, year)

    def months():
        with _Uses(state, number):
            return _forms.ordinary_months(None, state, number, era_year, month)

    def tithis():
        return _forms.tithis(None, state, number, era_year, month, day)

    return ConvertedDates(year, month, day, months,
                          tithis if _forms.has_tithis(state, number) else None)


# The vector calls count elements in 32 bits: longer columns go in pieces.
_LONGEST_CALL = _INT32_MAX


def _pieces(n: int):
    for start in range(0, n, _LONGEST_CALL):
        yield 4 * start, min(_LONGEST_CALL, n - start)


def _call_vector(function, number, days, year, month, day, n) -> None:
    """Both vector calls take the Unix days first and day, month, year last,
    every argument by address; a column longer than one call's count goes
    in pieces."""
    calendar = ctypes.c_int32(number)
    addresses = [_address(c) for c in (days, day, month, year)]
    for offset, length in _pieces(n):
        count = ctypes.c_int32(length)
        unix_days, *dates = (a + offset for a in addresses)
        function(unix_days, ctypes.addressof(count), ctypes.addressof(calendar), *dates)


def _call_to_calendar(state, number, days, year, month, day, n) -> None:
    _call_vector(_vector_calls(state).to_calendar, number, days, year, month, day, n)


def _numpy_out(numpy, out, n: int, name: str):
    """A writable int32 C-contiguous array of n elements from `out`, or a
    new one."""
    if out is None:
        return numpy.empty(n, dtype=numpy.int32)
    if not isinstance(out, numpy.ndarray) or isinstance(out, numpy.ma.MaskedArray):
        raise TypeError(f"{name} must be a numpy int32 array, not {type(out).__name__}")
    if out.dtype != numpy.int32 or out.ndim != 1 or not out.flags.c_contiguous:
        raise TypeError(f"{name} must be a one-dimensional C-contiguous int32 array")
    if not out.flags.writeable:
        raise ValueError(f"{name} is read-only")
    if len(out) != n:
        raise ValueError(f"{name} has {len(out)} elements, the input {n}")
    return out


def _staged(numpy, out):
    """The array the library writes into for `out`: itself, or an aligned
    one in its place when `out` is misaligned (see _written)."""
    return out if out.flags.aligned else numpy.empty(len(out), dtype=numpy.int32)


def _written(targets, columns):
    """The targets, with what the library wrote into an aligned stand-in
    copied into each misaligned one."""
    for target, column in zip(targets, columns):
        if column is not target:
            target[...] = column
    return targets


def _to_calendar_numpy(numpy, state: SharedState, number: int, days, raw: bool, out=None,
                       offset: int = 0):
    values, mask = _numpy_column(numpy, days, "days", allow_dates=True)
    n = len(values)
    if out is not None:
        if not isinstance(out, (tuple, list)) or len(out) != 3:
            raise TypeError("out must be three arrays: year, month, day")
        # The input may be one of them (the library converts in place), but
        # two outputs in one place would hold neither.
        if any(numpy.shares_memory(a, b) for i, a in enumerate(out) for b in list(out)[i + 1:]
               if isinstance(a, numpy.ndarray) and isinstance(b, numpy.ndarray)):
            raise ValueError("out: the three arrays must not share memory")
    outs = (None, None, None) if out is None else out
    targets = [_numpy_out(numpy, o, n, f"out[{i}]") for i, o in enumerate(outs)]
    year, month, day = (_staged(numpy, t) for t in targets)
    with _Uses(state, number) as uses:
        if n:
            _call_to_calendar(state, number, values, year, month, day, n)
        year, month, day = _written(targets, (year, month, day))
        failed = day == -1
        if mask is not None:
            failed |= mask
            if raw:
                day[mask], month[mask], year[mask] = -1, 0, 0
        chinese = uses.chinese
        table = state.chinese_table
    wrap = (lambda c: c) if raw else (lambda c: numpy.ma.MaskedArray(c, mask=failed.copy()))
    era_year = year.copy() if offset else year

    def months():
        with _Uses(state, number):
            if chinese and state.chinese_table is not table:
                # The table the conversion used, for as long as this takes.
                support = state.support()
                support.use_chinese_table(ctypes.cast(table, ctypes.c_void_p))
                try:
                    ordinary, leap = _forms.ordinary_months(numpy, state, number, era_year, month)
                finally:
                    current = state.chinese_table
                    support.use_chinese_table(
                        None if current is None else ctypes.cast(current, ctypes.c_void_p))
            else:
                ordinary, leap = _forms.ordinary_months(numpy, state, number, era_year, month)
        return wrap(ordinary), wrap(leap)

    def tithis():
        paksha, tithi, adhika = _forms.tithis(numpy, state, number, era_year, month, day)
        return wrap(paksha), wrap(tithi), wrap(adhika)

    if offset:
        numpy.subtract(year, numpy.int32(offset), out=year, where=~failed)
    columns = tuple(wrap(c) for c in (year, month, day))
    if chinese:
        return ChineseDates._later(*columns, months)
    return ConvertedDates(*columns, months, tithis if _forms.has_tithis(state, number) else None)


def _leap_positions(state: SharedState, number: int, years) -> Dict[int, int]:
    """Each year's leap position, from its own layout (the caller holds the
    lock, so the table is the one the conversion used)."""
    support = state.support()
    layout = YearStruct()
    positions = {}
    for y in years:
        ok = support.year_of(number, int(y), ctypes.byref(layout))
        positions[int(y)] = layout.leap_position if ok else 0
    return positions


class _Written:
    """How the dates given to a from-conversion are written: months as
    positions or as people number them (with the leap flags), years in the
    era or by the Gregorian year they begin in."""

    def __init__(self, state, number, months, leap_month, years, paksha=None, adhika_day=None):
        _forms.check_forms(months, years)
        if leap_month is not None and months != "ordinary":
            raise ValueError("leap_month is for months='ordinary': positions need none")
        self.state, self.number = state, number
        self.ordinary = months == "ordinary"
        self.leap_month = leap_month
        self.offset = _forms.year_offset(state, number, years)
        self.leaps = None  # the leap flags of the columns, once read
        # A calendar of tithis in the ordinary form: the day is the tithi of
        # a paksha, perhaps its adhika day.
        self.tithis = self.ordinary and _forms.has_tithis(state, number)
        name = state.support().calendar_name(number).decode()
        if (paksha is not None or adhika_day is not None) and not self.tithis:
            raise ValueError("paksha and adhika_day are for months='ordinary' in a calendar of "
                             f"tithis (hindu-lunar, vikram), not {name} in months={months!r}")
        if self.tithis and paksha is None:
            raise ValueError(f"{name} dates in the ordinary form are written as people write "
                             "them: the day is the tithi of a paksha; give paksha (1 Shukla, 2 "
                             "Krishna) and, for the second day of a tithi that holds two "
                             "sunrises, adhika_day")
        self.paksha, self.adhika_day = paksha, adhika_day
        self.pakshas = self.adhika_days = self.tithi_days = None

    def positions(self, numpy, columns, n, mask=None):
        """The columns with era years and positions, and which elements
        name a month their year does not have (None: all have theirs)."""
        year, month, day = columns
        year = _forms.shifted_years(numpy, year, self.offset)
        if not self.ordinary:
            return (year, month, day), None, mask
        if numpy is not None:
            leap = self.leap_month
            if leap is None:
                leap = numpy.zeros(n, numpy.bool_)
            else:
                leap = _unwrap_pandas(leap, "leap_month", dates=False) \
                    if not isinstance(leap, numpy.ndarray) else leap
                leap_mask = numpy.ma.getmaskarray(leap) if isinstance(leap, numpy.ma.MaskedArray) \
                    else None
                leap = numpy.ma.getdata(numpy.asarray(leap) if not isinstance(
                    leap, numpy.ndarray) else leap)
                if leap.dtype.kind not in "biu":
                    raise TypeError(f"leap_month must be booleans, not {leap.dtype}")
                leap = numpy.ascontiguousarray(numpy.broadcast_to(leap != 0, (n,)))
                if leap_mask is not None and leap_mask.any():
                    leap_mask = numpy.broadcast_to(leap_mask, (n,))
                    mask = leap_mask.copy() if mask is None else (mask | leap_mask)
            self.leaps = leap
            if self.tithis:
                paksha, adhika, mask = self._numpy_people(numpy, n, mask)
                with _Uses(self.state, self.number):
                    positions, days = _forms.tithi_dates(numpy, self.state, self.number, year,
                                                         month, leap, paksha, day, adhika)
                self.tithi_days = day
                no_month = positions == 0
                positions[no_month] = 1
                days[no_month] = 1
                return (year, positions, days), (no_month if no_month.any() else None), mask
            with _Uses(self.state, self.number):
                positions = _forms.month_positions(numpy, self.state, self.number, year, month,
                                                   leap)
            no_month = positions == 0
            positions[no_month] = 1
            return (year, positions, day), (no_month if no_month.any() else None), mask
        leap = self.leap_month
        if leap is None or isinstance(leap, bool):
            flags = array.array("B", [int(bool(leap))] * n)
        else:
            flags = array.array("B", [int(bool(v)) for v in leap])
            if len(flags) != n:
                raise ValueError(f"leap_month has {len(flags)} elements, the dates {n}")
        self.leaps = flags
        if self.tithis:
            paksha = self._sequence_of(self.paksha, n, "paksha")
            adhika_day = self.adhika_day
            if adhika_day is None or isinstance(adhika_day, bool):
                adhika = array.array("B", [int(bool(adhika_day))] * n)
            else:
                adhika = array.array("B", [int(bool(v)) for v in adhika_day])
                if len(adhika) != n:
                    raise ValueError(f"adhika_day has {len(adhika)} elements, the dates {n}")
            self.pakshas, self.adhika_days, self.tithi_days = paksha, adhika, day
            with _Uses(self.state, self.number):
                positions, days = _forms.tithi_dates(None, self.state, self.number, year, month,
                                                     flags, paksha, day, adhika)
            no_month = [p == 0 for p in positions]
            for i, missing in enumerate(no_month):
                if missing:
                    positions[i] = days[i] = 1
            self.ordinary_months = month
            return (year, positions, days), (no_month if any(no_month) else None), mask
        with _Uses(self.state, self.number):
            positions = _forms.month_positions(None, self.state, self.number, year, month, flags)
        no_month = [p == 0 for p in positions]
        for i, missing in enumerate(no_month):
            if missing:
                positions[i] = 1
        self.ordinary_months = month
        return (year, positions, day), (no_month if any(no_month) else None), mask

    def _sequence_of(self, values, n, name):
        """A column of n int32 values (one value stands for all)."""
        if _is_integer(values):
            return array.array(_INT32_TYPECODE, [_scalar_int32(values, name)] * n)
        column = _sequence(values, name)
        if len(column) != n:
            raise ValueError(f"{name} has {len(column)} elements, the dates {n}")
        return column

    def _numpy_people(self, numpy, n, mask):
        """The paksha and adhika-day columns of numpy input, the mask grown
        by theirs."""
        columns = []
        for values, name in ((self.paksha, "paksha"), (self.adhika_day, "adhika_day")):
            if values is None:
                columns.append(numpy.zeros(n, numpy.bool_))
                continue
            values = _unwrap_pandas(values, name, dates=False)
            values_mask = numpy.ma.getmaskarray(values) \
                if isinstance(values, numpy.ma.MaskedArray) else None
            data = numpy.asarray(numpy.ma.getdata(values))
            if data.dtype.kind not in "biu":
                raise TypeError(f"{name} must be integers, not {data.dtype}")
            if name == "paksha":
                if data.size and (data.min() < _INT32_MIN or data.max() > _INT32_MAX):
                    raise OutOfRangeError(f"{name} does not fit 32 bits")
                column = numpy.ascontiguousarray(numpy.broadcast_to(data, (n,)), numpy.int32)
            else:
                column = numpy.ascontiguousarray(numpy.broadcast_to(data != 0, (n,)))
            if values_mask is not None and values_mask.any():
                values_mask = numpy.broadcast_to(values_mask, (n,))
                mask = values_mask.copy() if mask is None else (mask | values_mask)
            columns.append(column)
        self.pakshas, self.adhika_days = columns
        return columns[0], columns[1], mask

    def problem(self, i, columns, given_month):
        """The problem of element i in the words of its form."""
        year, month, day = (int(c[i]) for c in columns)
        if not self.ordinary:
            return _problem(self.state, self.number, year, month, day)
        support = self.state.support()
        if self.tithis:
            with _Uses(self.state, self.number):
                people = support.text(support.optional("tithi_problem"), self.number, year,
                                      int(given_month[i]), int(self.leaps[i]),
                                      int(self.pakshas[i]), int(self.tithi_days[i]),
                                      int(self.adhika_days[i]))
                return people or _problem(self.state, self.number, year, month, day)
        with _Uses(self.state, self.number):
            return support.text(support.optional("ordinary_date_problem"), self.number, year,
                                int(given_month[i]), int(self.leaps[i]), day)


def from_calendar(year: Any, month: Any, day: Any, calendar: CalendarLike, *, raw: bool = False,
                  errors: str = "ignore", out: Any = None, months: str = "position",
                  leap_month: Any = None, years: str = "era", paksha: Any = None,
                  adhika_day: Any = None) -> Any:
    """Dates of `calendar` to Unix days.

    `year`, `month` and `day` are numpy arrays (masked allowed; numpy
    broadcasts scalars among them), sequences of integers, or integers.
    numpy input gives a datetime64[D] masked array, masked where an input
    is masked and where the year does not lay out (`raw=True`: int32 Unix
    days with the library's -2440588 there); sequences give an array.array
    of Unix days with the library's values; integers one Unix day (None on
    failure).

    Months are positions unless `months="ordinary"`: then `month` is the
    month as people number it and `leap_month` (booleans like the other
    columns, or one bool; None: no leap months) says which are leap months,
    and a month the year does not have fails. In that form the Hindu
    lunisolar calendars (hindu-lunar, vikram) take each day as people write
    it: `day` is the tithi (1 to 15) of `paksha` (1 Shukla, 2 Krishna:
    columns or one value, required there), with `adhika_day` (booleans or
    one bool) for the second day of a tithi that holds two sunrises; a
    tithi that holds no sunrise fails. `years="gregorian"` reads the years
    of the Chinese, Korean and Vietnamese calendars as the Gregorian year
    in which each begins.

    Dates are not validated unless asked: with errors="ignore" a day past
    the end of its month runs on into the next, as in the library;
    errors="coerce" marks invalid dates as failures, errors="raise" raises
    ValueError with the first one's problem. `out` (numpy input, raw=True)
    is an int32 array to write the Unix days into.
    """
    if out is not None and not raw:
        raise ValueError("out takes the int32 Unix days of raw=True")
    if errors not in _ERRORS:
        raise ValueError(f"errors must be one of {', '.join(_ERRORS)}, not {errors!r}")
    state = _state()
    number = _number(calendar)
    written = _Written(state, number, months, leap_month, years, paksha, adhika_day)
    year, month, day = (_unwrap_pandas(v, n, dates=False)
                        for v, n in zip((year, month, day), ("year", "month", "day")))
    numpy = _numpy_of(year, month, day, written.leap_month, written.paksha, written.adhika_day)
    if numpy is not None:
        return _from_calendar_numpy(numpy, state, number, (year, month, day), raw, errors, out,
                                    written)
    if out is not None:
        raise TypeError("out is for numpy input; year, month and day are not numpy arrays")
    names = ("year", "month", "day")
    if all(_is_integer(v) for v in (year, month, day)):
        if not (written.leap_month is None or isinstance(written.leap_month, bool)):
            raise TypeError("leap_month of one date is a bool")
        columns = [array.array(_INT32_TYPECODE, [_scalar_int32(v, n)])
                   for v, n in zip((year, month, day), names)]
        days = _from_calendar_sequence(state, number, columns, errors, written)
        if days[0] == FAILED_UNIX_DAY and (written.no_month is not None or
                                           _failed(state, number, written.columns, 0)):
            return None
        return days[0]
    columns = [_sequence(v, n) for v, n in zip((year, month, day), names)]
    lengths = [len(c) for c in columns]
    if len(set(lengths)) != 1:
        raise ValueError("year, month and day differ in length: "
                         + ", ".join(f"{n} {k}" for n, k in zip(names, lengths)))
    return _from_calendar_sequence(state, number, columns, errors, written)


def _call_from_calendar(state, number, year, month, day, out, n) -> None:
    _call_vector(_vector_calls(state).from_calendar, number, out, year, month, day, n)


def _from_calendar_sequence(state, number, columns, errors, written=None) -> array.array:
    n = len(columns[0])
    given_month = columns[1]
    if written is not None:
        columns, no_month, _ = written.positions(None, columns, n)
        written.columns, written.no_month = columns, no_month
    else:
        no_month = None
    year, month, day = columns
    out = array.array(_INT32_TYPECODE, bytes(4 * n))
    with _Uses(state, number):
        if errors == "ignore":
            _call_from_calendar(state, number, year, month, day, out, n)
            problems = None
        else:
            out, problems = _forms.check_dates(None, state, number, year, month, day)
    for i in range(n):
        bad = (no_month is not None and no_month[i]) or (problems is not None and problems[i])
        if bad:
            if errors == "raise":
                words = written.problem(i, columns, given_month) if written is not None \
                    else _problem(state, number, year[i], month[i], day[i])
                raise ValueError(f"row {i}: {words}")
            out[i] = FAILED_UNIX_DAY
    return out


def _failed(state, number, columns, i) -> bool:
    """Whether a result of -2440588 is a failure rather than day number 0
    itself (1 January 4713 BC in the Julian calendar): it is one when the
    month is above the calendar's positions or the year does not lay out."""
    year, month = columns[0][i], columns[1][i]
    if month > state.support().calendar_positions(number):
        return True
    layout = YearStruct()
    with _Uses(state, number):
        return not state.support().year_of(number, year, ctypes.byref(layout))


def _from_calendar_numpy(numpy, state, number, inputs, raw, errors, out=None, written=None,
                         validity=False):
    names = ("year", "month", "day")
    converted = []
    for value, name in zip(inputs, names):
        if _is_integer(value):
            converted.append((numpy.array([_scalar_int32(value, name)], numpy.int32), None))
        else:
            if not isinstance(value, numpy.ndarray):
                value = numpy.asarray(_sequence(value, name))
            converted.append(_numpy_column(numpy, value, name, allow_dates=False))
    columns = [c for c, _ in converted]
    lengths = {len(c) for c in columns}
    if len(lengths) > 1:
        # Columns of one element stretch to the others' length, as numpy
        # broadcasts them (to none, beside an empty column).
        others = lengths - {1}
        if len(others) > 1:
            raise ValueError("year, month and day differ in length: "
                             + ", ".join(f"{n} {len(c)}" for n, c in zip(names, columns)))
        (target,) = others
        columns = [_aligned_int32(numpy, numpy.broadcast_to(c, (target,))) for c in columns]
    masks = [m for _, m in converted if m is not None]
    n = len(columns[0])
    mask = None
    for m in masks:
        m = numpy.broadcast_to(m, (n,))
        mask = m.copy() if mask is None else (mask | m)
    given_month = columns[1]
    no_month = None
    if written is not None:
        columns, no_month, mask = written.positions(numpy, columns, n, mask)
    days = _numpy_out(numpy, out, n, "out")
    if out is not None and any(numpy.shares_memory(days, c) for c in columns):
        raise ValueError("out must not share memory with year, month or day")
    if errors == "ignore":
        target = days
        days = _staged(numpy, target)
        with _Uses(state, number):
            if n:
                _call_from_calendar(state, number, *columns, days, n)
        (days,) = _written([target], [days])
        failed = days == FAILED_UNIX_DAY
        if failed.any():
            failed[failed] = _failures_among(numpy, state, number, [c[failed] for c in columns])
    else:
        # One call checks the dates as it converts them.
        with _Uses(state, number):
            checked, problems = _forms.check_dates(numpy, state, number, *columns,
                                                   days=not validity)
        if validity:
            valid = problems == 0
            if no_month is not None:
                valid &= ~no_month
            if mask is not None:
                valid &= ~mask
            return valid
        failed = problems != 0
        numpy.copyto(days, checked)
        if mask is not None:
            failed &= ~mask
        if no_month is not None:
            failed |= no_month & (mask is None or ~mask)
        if errors == "raise" and failed.any():
            i = int(numpy.flatnonzero(failed)[0])
            words = written.problem(i, columns, given_month) if written is not None \
                else _problem(state, number, *(int(c[i]) for c in columns))
            raise ValueError(f"row {i}: " + words)
    if no_month is not None:
        failed |= no_month
    if mask is not None:
        failed |= mask
    if raw:
        days[failed] = FAILED_UNIX_DAY
        return days
    dates = days.astype("datetime64[D]")
    dates[failed] = numpy.datetime64("NaT")
    return numpy.ma.MaskedArray(dates, mask=failed)


def _failures_among(numpy, state, number, columns):
    """Which of these dates, each converted to -2440588, failed rather than
    fell on day number 0 itself: those with a month above the calendar's
    positions (13; 53 ISO weeks, 20 Bahá'í months) and those
    whose year does not lay out, which the library tells by giving the
    failure value for both the year's first and second day (a year that
    lays out gives day number 0 for at most one of them)."""
    year, month = columns[0], columns[1]
    n = len(year)
    ones, twos = numpy.ones(n, numpy.int32), numpy.full(n, 2, numpy.int32)
    first, second = numpy.empty(n, numpy.int32), numpy.empty(n, numpy.int32)
    year = _aligned_int32(numpy, year)
    with _Uses(state, number):
        _call_from_calendar(state, number, year, ones, ones, first, n)
        _call_from_calendar(state, number, year, ones, twos, second, n)
    positions = state.support().calendar_positions(number)
    return (month > positions) | ((first == FAILED_UNIX_DAY) & (second == FAILED_UNIX_DAY))


# ---------------------------------------------------------------------------
# What the command offers besides conversions.


def _problem(state: SharedState, number: int, year: int, month: int, day: int) -> str:
    support = state.support()
    with _Uses(state, number):
        return support.text(support.date_problem, number, year, month, day)


def date_problem(year: int, month: int, day: int, calendar: CalendarLike, *,
                 months: str = "position", leap_month: bool = False,
                 years: str = "era", paksha: Optional[int] = None,
                 adhika_day: bool = False) -> Optional[str]:
    """Why (year, month, day) is not a date of `calendar`, in the command's
    words, or None when it is one; `months`, `years`, `paksha` and
    `adhika_day` say how it is written, as in from_calendar."""
    state = _state()
    number = _number(calendar)
    values = [_scalar_int32(v, n) for v, n in zip((year, month, day), ("year", "month", "day"))]
    if months == "position" and years == "era" and not leap_month and paksha is None:
        return _problem(state, number, *values) or None
    written = _Written(state, number, months, leap_month if months == "ordinary" else None, years,
                       paksha, bool(adhika_day) if paksha is not None else None)
    columns = [array.array(_INT32_TYPECODE, [v]) for v in values]
    positions, _, _ = written.positions(None, columns, 1)
    return written.problem(0, positions, columns[1]) or None


def check_date(year: int, month: int, day: int, calendar: CalendarLike, **form) -> None:
    """Raises ValueError with the problem when (year, month, day) is not a
    date of `calendar` (`months`, `leap_month`, `years` as in
    date_problem)."""
    problem = date_problem(year, month, day, calendar, **form)
    if problem:
        raise ValueError(problem)


def is_valid(year: Any, month: Any, day: Any, calendar: CalendarLike, *,
             months: str = "position", leap_month: Any = None, years: str = "era",
             paksha: Any = None, adhika_day: Any = None) -> Any:
    """Whether each (year, month, day) is a date of `calendar`: a bool for
    integers, a bool array for numpy input (False where masked), a list of
    bools for other sequences. Whole columns are checked in one call of the
    support library; `months`, `leap_month`, `years`, `paksha` and
    `adhika_day` say how the dates are written, as in from_calendar."""
    numpy = _numpy_of(year, month, day, leap_month, paksha, adhika_day)
    form = dict(months=months, leap_month=leap_month, years=years, paksha=paksha,
                adhika_day=adhika_day)
    if numpy is None:
        if all(_is_integer(v) for v in (year, month, day)):
            return date_problem(year, month, day, calendar, months=months,
                                leap_month=bool(leap_month), years=years, paksha=paksha,
                                adhika_day=bool(adhika_day)) is None
        columns = [_sequence(v, n) for v, n in zip((year, month, day), ("year", "month", "day"))]
        if len({len(c) for c in columns}) != 1:
            raise ValueError("year, month and day differ in length")
        days = from_calendar(columns[0], columns[1], columns[2], calendar, errors="coerce",
                             **form)
        return [d != FAILED_UNIX_DAY or not _failed_written(calendar, columns, i, form)
                for i, d in enumerate(days)]
    state = _state()
    number = _number(calendar)
    written = _Written(state, number, months, leap_month, years, paksha, adhika_day)
    inputs = tuple(_unwrap_pandas(v, n, dates=False)
                   for v, n in zip((year, month, day), ("year", "month", "day")))
    return _from_calendar_numpy(numpy, state, number, inputs, True, "coerce", None, written,
                                validity=True)


def _failed_written(calendar, columns, i, form) -> bool:
    # -2440588 is also the Unix day of day number 0, a date.
    def element(values):
        return values[i] if values is not None and not isinstance(values, (bool, int)) \
            else values

    paksha = element(form["paksha"])
    return date_problem(columns[0][i], columns[1][i], columns[2][i], calendar,
                        months=form["months"], years=form["years"],
                        leap_month=bool(element(form["leap_month"])), paksha=paksha,
                        adhika_day=bool(element(form["adhika_day"]))) is not None


def _text(number: int, year: int, month: int, short: bool,
          locale: Optional[str] = None) -> Optional[str]:
    state = _state()
    support = state.support()
    with _Uses(state, number):
        if locale is not None:
            tag = _forms.check_locale(state, number, locale)
            return _forms.text(state, "native_month_name", number, year, month, tag)
        function = support.month_short_name if short else support.month_name
        return support.text(function, number, year, month) or None


def month_name(calendar: CalendarLike, year: int, month: int, *, short: bool = False,
               locale: Optional[str] = None) -> Optional[str]:
    """The name of month position `month` in `year` ("Adar I" in a Hebrew
    leap year), or None for a position the year does not have; `short`
    gives the grid form of at most five characters. `locale` gives the name
    in the calendar's own script instead ("native" or its tag: "אדר א׳",
    "闰六月"); see written_date."""
    number = _number(calendar)
    if short and locale is not None:
        raise ValueError("short names are the English ones; give short or locale")
    return _text(number, _scalar_int32(year, "year"), _scalar_int32(month, "month"), short,
                 locale)


def month_names(calendar: CalendarLike, year: int, *, short: bool = False,
                locale: Optional[str] = None) -> Tuple[Optional[str], ...]:
    """The names of positions 1 to 13 in `year` (to 53 for the ISO weeks,
    20 for the Bahá'í months; None where it has none)."""
    number = _number(calendar)
    y = _scalar_int32(year, "year")
    if short and locale is not None:
        raise ValueError("short names are the English ones; give short or locale")
    positions = _state().support().calendar_positions(number)
    return tuple(_text(number, y, m, short, locale) for m in range(1, positions + 1))


def native_locale(calendar: CalendarLike) -> str:
    """The locale tag of the script the calendar's users write it in
    ("he", "ar", "zh-Hant"; "en" for the calendars written with the English
    names here)."""
    number = _number(calendar)
    return (_state().support().optional("native_locale")(number) or b"en").decode()


def written_date(year: Any, month: Any, day: Any, calendar: CalendarLike, *,
                 locale: Optional[str] = None, months: str = "position",
                 leap_month: Any = None, years: str = "era", paksha: Any = None,
                 adhika_day: Any = None) -> Any:
    """A date as its calendar's users write it, with CLDR's names and
    patterns: "ה׳ באדר ב׳ תשפ״ד", "٥ رمضان ١٤٤٥ هـ", "2025乙巳年闰六月十五",
    "श्रावण कृष्ण अष्टमी, शक 1947".

    `locale` None or "native" is the calendar's own (native_locale), "en"
    the English names; a numbering system may follow the tag
    ("ar-u-nu-latn" for the digits 0-9, "hi-u-nu-deva"). One date gives a
    str (None for a date that is not one); columns give a list. `months`,
    `leap_month`, `years`, `paksha` and `adhika_day` say how the dates are
    written, as in from_calendar."""
    state = _state()
    number = _number(calendar)
    tag = _forms.check_locale(state, number, locale)
    one, _ = _forms.one_or_many(year)
    if one and all(_is_integer(v) for v in (month, day)):
        columns = [[year], [month], [day]]
        leaps = None if leap_month is None else [leap_month]
    else:
        lengths = []
        columns = []
        for value in (year, month, day):
            single, values = _forms.one_or_many(value)
            columns.append(values)
            lengths.append(None if single else len(values))
        n = max((k for k in lengths if k is not None), default=1)
        columns = [c * n if k is None else c for c, k in zip(columns, lengths)]
        leaps = None if leap_month is None else (
            [leap_month] * n if isinstance(leap_month, bool) else list(leap_month))
        one = False
    numpy = sys.modules.get("numpy")
    masked = [[numpy is not None and v is numpy.ma.masked for v in c] for c in columns]
    columns = [array.array(_INT32_TYPECODE, [0 if m else _scalar_int32(v, name)
                                             for v, m in zip(c, mk)])
               for c, mk, name in zip(columns, masked, ("year", "month", "day"))]
    if len({len(c) for c in columns}) != 1:
        raise ValueError("year, month and day differ in length")
    written = _Written(state, number, months, leaps, years, paksha, adhika_day)
    positions, no_month, _ = written.positions(None, columns, len(columns[0]))
    texts = []
    with _Uses(state, number):
        for i in range(len(columns[0])):
            if any(m[i] for m in masked) or (no_month is not None and no_month[i]):
                texts.append(None)
                continue
            texts.append(_forms.text(state, "native_date", number, positions[0][i],
                                     positions[1][i], positions[2][i], tag))
    return texts[0] if one else texts


def year_name(calendar: CalendarLike, year: int, *, locale: Optional[str] = None,
              years: str = "era") -> Optional[str]:
    """The name of a Chinese, Korean or Vietnamese year in the sixty-year
    cycle in the calendar's script ("乙巳" for 4662, or for 2025 with
    years="gregorian"), "Yisi" with locale="en"; None for other calendars."""
    state = _state()
    number = _number(calendar)
    tag = _forms.check_locale(state, number, locale)
    era = _scalar_int32(year, "year") + _forms.year_offset(state, number, years)
    return _forms.text(state, "native_year_name", number, _scalar_int32(era, "year"), tag)


def year_layout(calendar: CalendarLike, year: int) -> YearLayout:
    """A year of `calendar`: its first day and the next year's (Unix days),
    its months with their names, first days and lengths, and the position
    of its leap month (0 for none). ValueError when the year does not lay
    out."""
    state = _state()
    number = _number(calendar)
    y = _scalar_int32(year, "year")
    layout = YearStruct()
    support = state.support()
    with _Uses(state, number):
        if not support.year_of(number, y, ctypes.byref(layout)):
            first, last = _years(state, number)
            span = "no years" if first is None else f"years {first} to {last}"
            raise ValueError(f"year: {y} does not lay out in {_member(number)} ({span})")
        months = tuple(
            Month(p + 1, support.text(support.month_name, number, y, p + 1),
                  layout.month_first[p] - UNIX_EPOCH_DAY_NUMBER, layout.month_length[p])
            for p in range(layout.positions)
            if layout.month_length[p] > 0
        )
    return YearLayout(_member(number), y, layout.first_day - UNIX_EPOCH_DAY_NUMBER,
                      layout.end_day - UNIX_EPOCH_DAY_NUMBER, layout.leap_position, months)


def _years(state: SharedState, number: int) -> Tuple[Optional[int], Optional[int]]:
    first, last = ctypes.c_int32(0), ctypes.c_int32(0)
    with _Uses(state, number):
        ok = state.support().calendar_years(number, ctypes.byref(first), ctypes.byref(last))
    return (first.value, last.value) if ok else (None, None)


def calendars() -> List[CalendarInfo]:
    """Every calendar with its name, title and the years that lay out."""
    state = _state()
    support = state.support()
    result = []
    for member in calendar_type():  # aliases are not listed
        first, last = _years(state, int(member))
        result.append(CalendarInfo(member, support.calendar_name(int(member)).decode(),
                                   support.calendar_title(int(member)).decode(), first, last))
    return result


_WHERE = {None: 0, "diaspora": 1, "israel": 2}
_WHERE_NAMES = {0: "everywhere", 1: "diaspora", 2: "israel"}


def holidays(gregorian_year: int, calendar: Optional[CalendarLike] = None, *,
             where: Optional[str] = None, region: Optional[str] = None) -> List[Holiday]:
    """The holidays that fall in a Gregorian year, by day: of every
    calendar that defines holidays, or of `calendar` alone. Hebrew holidays
    that differ between the diaspora and Israel come in both forms, or in
    the one `region` (or `where`) names ("diaspora", "israel"). Chinese
    holidays come from the installed Chinese table (the shipped one unless
    another is chosen). A calendar without holidays of its own is a
    ValueError naming those that have them."""
    state = _state()
    number = 0 if calendar is None else _number(calendar)
    year = _scalar_int32(gregorian_year, "gregorian_year")
    if region is not None:
        if where is not None and where != region:
            raise ValueError("region and where are one argument: give one")
        where = region
    if where not in _WHERE:
        raise ValueError(f"region must be None, 'diaspora' or 'israel', not {where!r}")
    has = state.support().optional("calendar_has_holidays")
    if number != 0 and not has(number):
        support = state.support()
        with_holidays = ", ".join(support.calendar_name(n).decode()
                                  for n in range(1, support.calendar_count() + 1) if has(n))
        raise ValueError(f"calendar: {support.calendar_name(number).decode()} has no holidays of "
                         f"its own; the calendars that have them are {with_holidays}")
    function = state.support().optional("holidays")
    # Every calendar's holidays include the Chinese ones, which read the table.
    uses = _chinese_number() if number == 0 else number
    capacity = 64
    with _Uses(state, uses):
        while True:
            found = (HolidayStruct * capacity)()
            count = function(year, number, _WHERE[where], found, capacity)
            if count <= capacity:
                break
            capacity = count
        return [
            Holiday(h.key.decode("ascii"), h.name.decode("utf-8"), _member(h.number), h.year,
                    h.month, h.day, h.day_number - UNIX_EPOCH_DAY_NUMBER, h.days,
                    _WHERE_NAMES.get(h.where, str(h.where)))
            for h in found[:count]
        ]


def chinese_year_name(year: int, *, ascii: bool = False) -> str:
    """The sexagenary name of a Chinese year ("甲辰", or "Jiachen" with
    ascii=True); years as the Chinese table numbers them (4661 is 2024)."""
    support = _state().support()
    return support.text(support.optional("chinese_year_name"), _scalar_int32(year, "year"),
                        int(bool(ascii)))


def chinese_zodiac(year: int, *, ascii: bool = False) -> str:
    """The zodiac animal of a Chinese year ("龙", or "Dragon")."""
    support = _state().support()
    return support.text(support.optional("chinese_zodiac"), _scalar_int32(year, "year"),
                        int(bool(ascii)))


def chinese_day_name(month: int, day: int, *, leap: bool = False, ascii: bool = False
                     ) -> Optional[str]:
    """The traditional name of a day of Chinese month 1 to 12 (an ordinary
    month; `leap` for the leap month that repeats it): "闰二月初六", or
    "leap month 2, day 6"; None outside months 1 to 12 and days 1 to 30."""
    support = _state().support()
    text = support.text(support.optional("chinese_day_name"), _scalar_int32(month, "month"),
                        int(bool(leap)), _scalar_int32(day, "day"), int(bool(ascii)))
    return text or None
