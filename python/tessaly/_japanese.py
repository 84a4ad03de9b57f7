"""Japanese era dates (令和8年12月25日): a view of the Gregorian calendar from
1 January 1873 (Meiji 6), when Japan adopted it. Columns go to the support
library whole (its column calls convert them in blocks through the
library's vector calls); the eras, their names, the written forms and the
messages are all the support library's."""

from __future__ import annotations

import array
import ctypes
import datetime
import sys
from typing import Any, Dict, List, NamedTuple, Optional

from . import _api
from ._library import _INT32_TYPECODE, UNIX_EPOCH_DAY_NUMBER

FORMS = {"kanji": 0, "letter": 1, "romaji": 2}
# What from_japanese and read_japanese give for no date (raw=True), as
# from_calendar does: day number 0, thousands of years before 1873.
NO_JAPANESE_DAY = -UNIX_EPOCH_DAY_NUMBER
# Every era date's text fits in this many bytes of UTF-8, or code points,
# with a NUL.
_TEXT_SIZE = 32
_TEXT_POINTS = 24
_ERRORS = ("coerce", "raise")


class JapaneseDate(NamedTuple):
    """Era dates: era number (1 Meiji to 5 Reiwa), the year of the era (1
    is written 元年), and the Gregorian month and day; columns, or integers
    for one date."""

    era: Any
    year: Any
    month: Any
    day: Any


class JapaneseEra(NamedTuple):
    number: int
    name: str  # "Shōwa"
    kanji: str  # "昭和"
    letter: str  # "S"
    first_day: int  # Unix day of the first day it converts (1873-01-01 for Meiji)
    last_day: Optional[int]  # Unix day of its last day; None for the era that has not ended


_PROTOTYPES = {
    "tessaly_japanese_era_count": (ctypes.c_int32, []),
    "tessaly_japanese_era_name": (ctypes.c_char_p, [ctypes.c_int32, ctypes.c_int]),
    "tessaly_japanese_era_number": (ctypes.c_int32, [ctypes.c_char_p]),
    "tessaly_japanese_era_name_problem": (
        ctypes.c_size_t, [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t]),
    "tessaly_japanese_era_first_day": (ctypes.c_int32, [ctypes.c_int32]),
    "tessaly_japanese_era_last_day": (ctypes.c_int32, [ctypes.c_int32]),
    "tessaly_to_japanese": (None, [ctypes.c_size_t] + [ctypes.c_void_p] * 5),
    "tessaly_from_japanese": (None, [ctypes.c_size_t] + [ctypes.c_void_p] * 5),
    "tessaly_japanese_texts": (
        ctypes.c_size_t, [ctypes.c_size_t, ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p,
                          ctypes.c_size_t]),
    "tessaly_read_japanese_texts": (
        ctypes.c_size_t, [ctypes.c_size_t, ctypes.c_void_p, ctypes.c_size_t, ctypes.c_void_p]),
    "tessaly_japanese_texts_utf32": (
        ctypes.c_size_t, [ctypes.c_size_t, ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p,
                          ctypes.c_size_t]),
    "tessaly_read_japanese_texts_utf32": (
        ctypes.c_size_t, [ctypes.c_size_t, ctypes.c_void_p, ctypes.c_size_t, ctypes.c_void_p]),
    "tessaly_japanese_era_problem": (
        ctypes.c_size_t, [ctypes.c_int32] * 4 + [ctypes.c_char_p, ctypes.c_size_t]),
    "tessaly_japanese_problem": (
        ctypes.c_size_t, [ctypes.c_int32] * 3 + [ctypes.c_char_p, ctypes.c_size_t]),
    "tessaly_japanese_read": (
        ctypes.c_int, [ctypes.c_char_p] + [ctypes.c_void_p] * 3 + [ctypes.c_char_p,
                                                                   ctypes.c_size_t]),
}

_bound: Dict[int, Any] = {}


class _Calls:
    def __init__(self, support):
        self.support = support
        for name, (result, arguments) in _PROTOTYPES.items():
            function = getattr(support.cdll, name, None)
            if function is None:
                raise _api.LibraryError(f"{support.cdll._name} is an older support library "
                                        f"without {name}")
            function.restype = result
            function.argtypes = arguments
            setattr(self, name[len("tessaly_"):], function)


def _calls() -> _Calls:
    support = _api._state().support()
    calls = _bound.get(id(support))
    if calls is None:
        calls = _bound[id(support)] = _Calls(support)
    return calls


def _form(form) -> int:
    if not isinstance(form, str) or form not in FORMS:
        raise ValueError(f"form must be one of {', '.join(FORMS)}, not {form!r}")
    return FORMS[form]


def japanese_eras() -> List[JapaneseEra]:
    """The eras in order, each with its names and its first and last day."""
    calls = _calls()
    eras = []
    for number in range(1, calls.japanese_era_count() + 1):
        last = calls.japanese_era_last_day(number)
        eras.append(JapaneseEra(
            number, *(calls.japanese_era_name(number, f).decode("utf-8") for f in (2, 0, 1)),
            calls.japanese_era_first_day(number), None if last == NO_JAPANESE_DAY else last))
    return eras


def _era_number(name, what: str = "era") -> int:
    """An era by number (1 to 5) or by name in any form ("令和", "R",
    "Reiwa", "Showa"); 0 for a name that is none."""
    if isinstance(name, (bytes, bytearray)):
        raise TypeError(f"{what} must be an era number or name, not bytes")
    if isinstance(name, str):
        return _calls().japanese_era_number(name.encode("utf-8"))
    return _api._scalar_int32(name, what)


def _era_column(numpy, values, what: str = "era"):
    """(int32 era numbers, mask or None) from a numpy column of numbers or of
    names (str or bytes, or objects: names, numbers, None)."""
    kind = numpy.ma.getdata(values).dtype.kind
    if kind not in "USO":
        return _api._numpy_column(numpy, values, what, allow_dates=False)
    data = numpy.ma.getdata(values)
    if data.ndim != 1:
        raise TypeError(f"{what} must be one-dimensional, not of {data.ndim} dimensions")
    mask = numpy.ma.getmaskarray(values).copy() if numpy.ma.isMaskedArray(values) else None
    if kind in "US":
        unique, inverse = numpy.unique(data, return_inverse=True)
        looked_up = numpy.array([_era_number(_decoded(u), what) for u in unique.tolist()],
                                dtype=numpy.int32)
        return looked_up[inverse.reshape(-1)], mask
    eras = numpy.zeros(len(data), dtype=numpy.int32)
    none = numpy.zeros(len(data), dtype=bool)
    known: Dict[Any, int] = {}
    for i, value in enumerate(data.tolist()):
        if _missing(value):
            none[i] = True
            continue
        key = (type(value), value)
        if key not in known:
            known[key] = _era_number(_decoded(value), f"{what}[{i}]")
        eras[i] = known[key]
    return eras, none if mask is None else (mask | none)


def _missing(value) -> bool:
    return value is None or (isinstance(value, float) and value != value) or (
        type(value).__name__ in ("NAType", "NaTType"))


def _decoded(value):
    return value.decode("utf-8", "replace") if isinstance(value, bytes) else value


def _problem(era: int, year: int, month: int, day: int) -> str:
    calls = _calls()
    return calls.support.text(calls.japanese_era_problem, era, year, month, day)


def japanese_problem(era, year: int, month: int, day: int) -> Optional[str]:
    """Why (era, year, month, day) is not an era date ("Shōwa 65-01-01 does
    not exist: Shōwa ended on 7 January 1989 ..."), or None when it is one.
    The era is a number or a name in any form."""
    number = _era_number(era)
    if number == 0 and isinstance(era, str):
        return _name_problem(era)
    values = [_api._scalar_int32(v, n) for v, n in zip((year, month, day),
                                                       ("year", "month", "day"))]
    return _problem(number, *values) or None


# ---------------------------------------------------------------------------
# Days to era dates.


def _days_scalar(days):
    """One day (int, date, datetime64) as a Unix day, or None for NaT; not
    one day: False."""
    numpy = sys.modules.get("numpy")
    if numpy is not None and isinstance(days, numpy.datetime64):
        if numpy.isnat(days):
            return None
        values, _ = _api._numpy_column(numpy, numpy.array([days]), "days", allow_dates=True)
        return int(values[0])
    if isinstance(days, datetime.date):
        return _api._date_to_unix_day(days)
    if _api._is_integer(days):
        return _api._scalar_int32(days, "days")
    return False


def _address(column) -> int:
    return _api._address(column)


def to_japanese(days: Any, *, raw: bool = False) -> Optional[JapaneseDate]:
    """Unix days (or dates) to era dates: JapaneseDate(era, year, month,
    day). Takes what tessaly.to_calendar takes: numpy arrays of integers or
    datetime64 (masked where the input is masked or NaT and where a day has
    no era date, before 1873; `raw=True` gives plain arrays with 0 there),
    pandas Series, sequences (array.array columns, 0 for none) and one day
    (integers, or None)."""
    days = _api._unwrap_pandas(days, "days", dates=True)
    numpy = _api._numpy_of(days)
    calls = _calls()
    if numpy is not None:
        values, mask = _api._numpy_column(numpy, days, "days", allow_dates=True)
        n = len(values)
        columns = [numpy.zeros(n, dtype=numpy.int32) for _ in range(4)]
        if n:
            calls.to_japanese(n, _address(values), *(_address(c) for c in columns))
        if raw:
            if mask is not None:
                for c in columns:
                    c[mask] = 0
            return JapaneseDate(*columns)
        failed = columns[0] == 0
        if mask is not None:
            failed |= mask
        return JapaneseDate(*(numpy.ma.MaskedArray(c, mask=failed.copy()) for c in columns))
    one = _days_scalar(days)
    if one is None:
        return None
    column = (array.array(_INT32_TYPECODE, [one]) if one is not False
              else _api._sequence(days, "days"))
    n = len(column)
    columns = [array.array(_INT32_TYPECODE, bytes(4 * n)) for _ in range(4)]
    if n:
        calls.to_japanese(n, _address(column), *(_address(c) for c in columns))
    if one is False:
        return JapaneseDate(*columns)
    return None if columns[0][0] == 0 else JapaneseDate(*(c[0] for c in columns))


def japanese_text(days: Any, form: str = "kanji") -> Any:
    """Unix days (or dates) written as era dates in a form: "kanji"
    (令和8年12月25日, 元年 for the first year), "letter" (R8.12.25) or
    "romaji" (Reiwa 8-12-25). A str (None for a day without an era date)
    for one day, a masked numpy array of str for numpy input, a list for
    other sequences."""
    code = _form(form)
    days = _api._unwrap_pandas(days, "days", dates=True)
    numpy = _api._numpy_of(days)
    calls = _calls()
    if numpy is not None:
        values, mask = _api._numpy_column(numpy, days, "days", allow_dates=True)
        n = len(values)
        # numpy's str arrays are UTF-32 in the machine's order, as the
        # support library writes them.
        texts = numpy.zeros(n, dtype=f"=U{_TEXT_POINTS}")
        if n:
            calls.japanese_texts_utf32(n, _address(values), code, texts.ctypes.data,
                                       _TEXT_POINTS)
        # An empty record: its first code point is 0.
        failed = texts.view(numpy.uint32)[::_TEXT_POINTS] == 0
        if mask is not None:
            failed |= mask
        return numpy.ma.MaskedArray(texts, mask=failed)
    one = _days_scalar(days)
    if one is None:
        return None
    column = (array.array(_INT32_TYPECODE, [one]) if one is not False
              else _api._sequence(days, "days"))
    n = len(column)
    records = ctypes.create_string_buffer(max(n, 1) * _TEXT_SIZE)
    if n:
        calls.japanese_texts(n, _address(column), code, records, _TEXT_SIZE)
    raw = records.raw
    texts = [raw[i * _TEXT_SIZE:(i + 1) * _TEXT_SIZE].rstrip(b"\0").decode("utf-8") or None
             for i in range(n)]
    return texts if one is False else texts[0]


# ---------------------------------------------------------------------------
# Era dates to days.


def _check_errors(errors: str) -> None:
    if errors not in _ERRORS:
        raise ValueError(f"errors must be one of {', '.join(_ERRORS)}, not {errors!r}")


def from_japanese(era: Any, year: Any, month: Any, day: Any, *, errors: str = "coerce",
                  raw: bool = False) -> Any:
    """Era dates to Unix days. `era` is a number (1 Meiji to 5 Reiwa) or a
    name in any form ("令和", "R", "Reiwa", "Showa"), alone or as a column;
    year, month and day as tessaly.from_calendar takes them. A date that is
    not one (Shōwa 65, Reiwa 1-04-30, 30 February, an unknown era) is NaT
    in a masked datetime64[D] array (errors="coerce"; raw=True gives int32
    Unix days with NO_JAPANESE_DAY there) or raises ValueError with its
    problem (errors="raise"). One date gives an int (or None); sequences an
    array.array."""
    _check_errors(errors)
    era, year, month, day = (_api._unwrap_pandas(v, n, dates=False) if n != "era"
                             else _unwrap_era(v)
                             for v, n in zip((era, year, month, day),
                                             ("era", "year", "month", "day")))
    numpy = _api._numpy_of(era, year, month, day)
    calls = _calls()
    names = ("era", "year", "month", "day")
    if numpy is None:
        scalar = (isinstance(era, str) or _api._is_integer(era)) and all(
            _api._is_integer(v) for v in (year, month, day))
        if scalar:
            columns = [array.array(_INT32_TYPECODE, [_era_number(era)])] + [
                array.array(_INT32_TYPECODE, [_api._scalar_int32(v, n)])
                for v, n in zip((year, month, day), names[1:])]
        else:
            columns = [_api._sequence(v, n) for v, n in zip((year, month, day), names[1:])]
            if isinstance(era, (bytes, bytearray)) or era is None:
                raise TypeError("era must be an era number or name, or a column of them")
            # One era for every date, or one each.
            single = isinstance(era, str) or _api._is_integer(era)
            eras = [era] * len(columns[0]) if single else list(era)
            columns.insert(0, array.array(_INT32_TYPECODE, [_era_number(e, f"era[{i}]")
                                                            for i, e in enumerate(eras)]))
            if len({len(c) for c in columns}) != 1:
                raise ValueError("era, year, month and day differ in length: " + ", ".join(
                    f"{n} {len(c)}" for n, c in zip(names, columns)))
        n = len(columns[0])
        out = array.array(_INT32_TYPECODE, bytes(4 * n))
        if n:
            calls.from_japanese(n, *(_address(c) for c in columns), _address(out))
        for i in range(n):
            if out[i] == NO_JAPANESE_DAY and errors == "raise":
                raise ValueError(("" if scalar else f"row {i}: ")
                                 + _row_problem(era if scalar else eras[i],
                                                *(c[i] for c in columns)))
        if scalar:
            return None if out[0] == NO_JAPANESE_DAY else out[0]
        return out
    converted = []
    for value, name in zip((era, year, month, day), names):
        if _api._is_integer(value) or (name == "era" and isinstance(value, str)):
            number = _era_number(value) if name == "era" else _api._scalar_int32(value, name)
            converted.append((numpy.array([number], numpy.int32), None))
        elif name == "era":
            if not isinstance(value, numpy.ndarray):
                value = numpy.array(list(value), dtype=object)
            converted.append(_era_column(numpy, value))
        else:
            if not isinstance(value, numpy.ndarray):
                value = numpy.asarray(_api._sequence(value, name))
            converted.append(_api._numpy_column(numpy, value, name, allow_dates=False))
    columns = [c for c, _ in converted]
    lengths = {len(c) for c in columns} - {1}
    if len(lengths) > 1:
        raise ValueError("era, year, month and day differ in length: "
                         + ", ".join(f"{n} {len(c)}" for n, c in zip(names, columns)))
    n = lengths.pop() if lengths else 1
    columns = [numpy.ascontiguousarray(numpy.broadcast_to(c, (n,)), dtype=numpy.int32)
               for c in columns]
    mask = numpy.zeros(n, dtype=bool)
    for _, m in converted:
        if m is not None:
            mask |= numpy.broadcast_to(m, (n,))
    days = numpy.empty(n, dtype=numpy.int32)
    if n:
        calls.from_japanese(n, *(_address(c) for c in columns), days.ctypes.data)
    failed = days == NO_JAPANESE_DAY
    if errors == "raise" and (failed & ~mask).any():
        i = int(numpy.flatnonzero(failed & ~mask)[0])
        raise ValueError(f"row {i}: " + _row_problem(_given_era(era, i),
                                                     *(int(c[i]) for c in columns)))
    failed |= mask
    if raw:
        days[failed] = NO_JAPANESE_DAY
        return days
    dates = days.astype("datetime64[D]")
    dates[failed] = numpy.datetime64("NaT")
    return numpy.ma.MaskedArray(dates, mask=failed)


def _unwrap_era(value):
    """A pandas Series or Index of era numbers (as tessaly.pandas reads
    integers) or of names (as objects, None where missing)."""
    pandas = sys.modules.get("pandas")
    if pandas is None or not isinstance(value, (pandas.Series, pandas.Index)):
        return value
    if value.dtype.kind in "iuf":
        return _api._unwrap_pandas(value, "era", dates=False)
    return _objects(value)


def _objects(value):
    """A pandas Series or Index as a numpy array of objects, None where a
    value is missing."""
    import numpy

    objects = value.to_numpy(dtype=object).copy()
    objects[numpy.asarray(value.isna())] = None
    return objects


def _given_era(era, i: int):
    """The era as given for row i: its name, where it was one."""
    if isinstance(era, str) or _api._is_integer(era):
        return era
    value = era[i] if len(era) > 1 else era[0]
    return _decoded(value.item() if hasattr(value, "item") else value)


def _name_problem(name: str) -> str:
    calls = _calls()
    return calls.support.text(calls.japanese_era_name_problem, name.encode("utf-8"))


def _row_problem(given_era, era: int, year: int, month: int, day: int) -> str:
    if era == 0 and isinstance(given_era, str):
        return _name_problem(given_era)
    return _problem(era, year, month, day)


def _encoded(numpy, texts):
    """(fixed-width UTF-8 records, mask or None) of a numpy column of texts."""
    mask = numpy.ma.getmaskarray(texts).copy() if numpy.ma.isMaskedArray(texts) else None
    data = numpy.ma.getdata(texts)
    if data.ndim != 1:
        raise TypeError(f"texts must be one-dimensional, not of {data.ndim} dimensions")
    if data.dtype.kind == "S":
        return numpy.ascontiguousarray(data), mask
    if data.dtype.kind == "U":
        # As the support library reads them: in the machine's byte order.
        native = data.dtype.newbyteorder("=")
        return numpy.ascontiguousarray(data.astype(native) if data.dtype != native else data), mask
    if data.dtype.kind != "O":
        raise TypeError(f"texts must be strings, not {data.dtype}")
    none = numpy.zeros(len(data), dtype=bool)
    encoded = []
    for i, value in enumerate(data.tolist()):
        if _missing(value):
            none[i] = True
            encoded.append(b"")
        elif isinstance(value, str):
            encoded.append(value.encode("utf-8"))
        elif isinstance(value, bytes):
            encoded.append(value)
        else:
            raise TypeError(f"texts[{i}] must be a str, not {type(value).__name__}")
    mask = none if mask is None else (mask | none)
    return numpy.array(encoded or [b""], dtype="S")[:len(encoded)], mask


def _read_one(text: str) -> tuple:
    calls = _calls()
    year, month, day = ctypes.c_int32(), ctypes.c_int32(), ctypes.c_int32()
    problem = ctypes.create_string_buffer(512)
    ok = calls.japanese_read(text.encode("utf-8"), ctypes.addressof(year),
                             ctypes.addressof(month), ctypes.addressof(day), problem, 512)
    if not ok:
        return None, problem.value.decode("utf-8", "replace")
    days = _api.from_calendar(year.value, month.value, day.value, "gregorian")
    return days, ""


def read_japanese(texts: Any, *, errors: str = "coerce", raw: bool = False) -> Any:
    """Era dates written in any of the forms (令和8年12月25日, R8.12.25,
    Reiwa 8-12-25; full-width digits, 元 or 1 for the first year, letters in
    either case, names with or without macrons) to Unix days. One str gives
    an int (or None); numpy arrays of str, bytes or objects (None for
    missing) a masked datetime64[D] array (raw=True: int32 Unix days,
    NO_JAPANESE_DAY for a text that is not an era date); other sequences an
    array.array. errors="raise" raises ValueError with the first text's
    problem instead."""
    _check_errors(errors)
    pandas = sys.modules.get("pandas")
    if pandas is not None and isinstance(texts, (pandas.Series, pandas.Index)):
        texts = _objects(texts)
    if isinstance(texts, str):
        days, problem = _read_one(texts)
        if days is None and errors == "raise":
            raise ValueError(problem)
        return days
    if isinstance(texts, (bytes, bytearray)):
        raise TypeError("texts must be str, not bytes")
    numpy = _api._numpy_of(texts)
    if numpy is None:
        if texts is None:
            raise TypeError("texts must be str or a column of them, not None")
        items = list(texts)
        out = array.array(_INT32_TYPECODE, bytes(4 * len(items)))
        for i, item in enumerate(items):
            if not isinstance(item, str):
                raise TypeError(f"texts[{i}] must be a str, not {type(item).__name__}")
            days, problem = _read_one(item)
            if days is None and errors == "raise":
                raise ValueError(f"row {i}: {problem}")
            out[i] = NO_JAPANESE_DAY if days is None else days
        return out
    records, mask = _encoded(numpy, texts)
    n = len(records)
    days = numpy.empty(n, dtype=numpy.int32)
    if n and records.dtype.kind == "U":
        _calls().read_japanese_texts_utf32(n, records.ctypes.data, records.dtype.itemsize // 4,
                                           days.ctypes.data)
    elif n:
        _calls().read_japanese_texts(n, records.ctypes.data, records.dtype.itemsize,
                                     days.ctypes.data)
    failed = days == NO_JAPANESE_DAY
    if mask is not None:
        failed |= mask
    if errors == "raise" and failed.any() and (mask is None or (failed & ~mask).any()):
        i = int(numpy.flatnonzero(failed & (~mask if mask is not None else True))[0])
        record = records[i]
        _, problem = _read_one(record if isinstance(record, str)
                               else record.decode("utf-8", "replace"))
        raise ValueError(f"row {i}: {problem}")
    if raw:
        days[failed] = NO_JAPANESE_DAY
        return days
    dates = days.astype("datetime64[D]")
    dates[failed] = numpy.datetime64("NaT")
    return numpy.ma.MaskedArray(dates, mask=failed)
