"""Finding and loading the two shared libraries, and what the process holds
for them: the lock of the Chinese state, and the host-owned memory the
library points into (month names, the Chinese year table)."""

from __future__ import annotations

import ctypes
import os
import sys
import threading
from typing import Dict, List, Optional, Tuple

LIBRARY_ENVIRONMENT_VARIABLE = "TESSALY_LIBRARY"
SUPPORT_ENVIRONMENT_VARIABLE = "TESSALY_SUPPORT_LIBRARY"

_HERE = os.path.dirname(os.path.abspath(__file__))
# pip bundles the libraries and the shipped data here.
BUNDLED_LIBRARY_DIR = os.path.join(_HERE, "_libs")
BUNDLED_DATA_DIR = os.path.join(_HERE, "data")


class LibraryError(OSError):
    """The Tessaly library is missing, cannot be loaded, or is not Tessaly."""


def _installed_dirs() -> Tuple[Optional[str], Optional[str]]:
    """The library and data folders of a `cmake --install`ed tree, which
    writes their places relative to the package into _installed.py."""
    try:
        from . import _installed  # type: ignore[attr-defined]
    except ImportError:
        return None, None
    return (
        os.path.normpath(os.path.join(_HERE, _installed.LIBRARY_DIR)),
        os.path.normpath(os.path.join(_HERE, _installed.DATA_DIR)),
    )


def _file_names(stem: str) -> List[str]:
    if sys.platform == "win32":
        return [f"{stem}.dll"]
    if sys.platform == "darwin":
        return [f"lib{stem}.dylib", f"lib{stem}.0.dylib"]
    return [f"lib{stem}.so", f"lib{stem}.so.0"]


DATA_ENVIRONMENT_VARIABLE = "TESSALY_DATA_DIR"


def data_dirs() -> List[str]:
    """Where the shipped data is looked for: the folder TESSALY_DATA_DIR
    names when it is set, as for every host; else bundled, then installed."""
    if os.environ.get(DATA_ENVIRONMENT_VARIABLE):
        return [os.environ[DATA_ENVIRONMENT_VARIABLE]]
    dirs = [BUNDLED_DATA_DIR]
    installed = _installed_dirs()[1]
    if installed:
        dirs.append(installed)
    return dirs


def _candidates(stem: str, path, variable: str, beside: Optional[str]):
    if path is not None:
        return [(os.fspath(path), "the path given")]
    if os.environ.get(variable):
        return [(os.environ[variable], variable)]
    names = _file_names(stem)
    places = []
    if beside:
        places.append((beside, "beside the Tessaly library"))
    places.append((BUNDLED_LIBRARY_DIR, "bundled with the package"))
    installed = _installed_dirs()[0]
    if installed:
        places.append((installed, "the installed tree"))
    places.append((_HERE, "next to the module"))
    found = [(os.path.join(d, n), origin) for d, origin in places for n in names]
    return found + [(n, "the system's loader") for n in names]


def _load(stem: str, what: str, path=None, variable: str = LIBRARY_ENVIRONMENT_VARIABLE,
          beside: Optional[str] = None) -> ctypes.CDLL:
    tried = []
    for candidate, origin in _candidates(stem, path, variable, beside):
        by_name = os.path.basename(candidate) == candidate
        if not by_name and not os.path.isfile(candidate):
            tried.append(f"{candidate} ({origin}): no such file")
            continue
        try:
            return ctypes.CDLL(candidate)
        except OSError as error:
            if not by_name:
                raise LibraryError(f"cannot load {what} {candidate}: {error}") from None
            tried.append(f"{candidate} ({origin}): {error}")
    raise LibraryError(
        f"{what} was not found; pass its path or set {variable}. Tried:\n  "
        + "\n  ".join(tried)
    )


def load_library(path=None) -> ctypes.CDLL:
    return _load("tessaly", "the Tessaly library", path)


# ---------------------------------------------------------------------------
# The support library's interface (include/tessaly_support.h).

_int32_p = ctypes.POINTER(ctypes.c_int32)


# TESSALY_MOST_MONTH_POSITIONS: the 53 weeks of an ISO year.
MOST_MONTH_POSITIONS = 53


class YearStruct(ctypes.Structure):
    _fields_ = [
        ("number", ctypes.c_int32),
        ("year", ctypes.c_int32),
        ("first_day", ctypes.c_int32),
        ("end_day", ctypes.c_int32),
        ("month_first", ctypes.c_int32 * MOST_MONTH_POSITIONS),
        ("month_length", ctypes.c_int32 * MOST_MONTH_POSITIONS),
        ("leap_position", ctypes.c_int32),
        ("positions", ctypes.c_int32),
    ]


_SUPPORT_EXPORTS = {
    "tessaly_calendar_count": (ctypes.c_int32, []),
    "tessaly_calendar_name": (ctypes.c_char_p, [ctypes.c_int32]),
    "tessaly_calendar_title": (ctypes.c_char_p, [ctypes.c_int32]),
    "tessaly_calendar_number": (ctypes.c_int32, [ctypes.c_char_p]),
    "tessaly_calendar_years": (ctypes.c_int, [ctypes.c_int32, _int32_p, _int32_p]),
    "tessaly_calendar_positions": (ctypes.c_int32, [ctypes.c_int32]),
    "tessaly_year_of": (ctypes.c_int, [ctypes.c_int32, ctypes.c_int32, ctypes.POINTER(YearStruct)]),
    "tessaly_month_name": (
        ctypes.c_size_t,
        [ctypes.c_int32, ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p, ctypes.c_size_t],
    ),
    "tessaly_month_short_name": (
        ctypes.c_size_t,
        [ctypes.c_int32, ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p, ctypes.c_size_t],
    ),
    "tessaly_date_problem": (
        ctypes.c_size_t,
        [ctypes.c_int32] * 4 + [ctypes.c_char_p, ctypes.c_size_t],
    ),
    "tessaly_use_chinese_table": (None, [ctypes.c_void_p]),
}


class HolidayStruct(ctypes.Structure):
    _fields_ = [
        ("key", ctypes.c_char_p),
        ("name", ctypes.c_char_p),
        ("number", ctypes.c_int32),
        ("year", ctypes.c_int32),
        ("month", ctypes.c_int32),
        ("day", ctypes.c_int32),
        ("day_number", ctypes.c_int32),
        ("days", ctypes.c_int32),
        ("where", ctypes.c_int32),
    ]


# Later additions to the support library: a support library without them
# still serves everything else.
_OPTIONAL_SUPPORT_EXPORTS = {
    "tessaly_holidays": (
        ctypes.c_size_t,
        [ctypes.c_int32, ctypes.c_int32, ctypes.c_uint32, ctypes.POINTER(HolidayStruct),
         ctypes.c_size_t],
    ),
    "tessaly_chinese_year_name": (
        ctypes.c_size_t, [ctypes.c_int32, ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t]),
    "tessaly_chinese_zodiac": (
        ctypes.c_size_t, [ctypes.c_int32, ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t]),
    "tessaly_chinese_day_name": (
        ctypes.c_size_t,
        [ctypes.c_int32, ctypes.c_int, ctypes.c_int32, ctypes.c_int, ctypes.c_char_p,
         ctypes.c_size_t],
    ),
    "tessaly_calendar_name_problem": (
        ctypes.c_size_t, [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t]),
    "tessaly_ordinary_month": (
        ctypes.c_int32, [ctypes.c_int32, ctypes.c_int32, ctypes.c_int32,
                         ctypes.POINTER(ctypes.c_int)]),
    "tessaly_month_position": (
        ctypes.c_int32, [ctypes.c_int32, ctypes.c_int32, ctypes.c_int32, ctypes.c_int]),
    "tessaly_ordinary_months": (
        None, [ctypes.c_int32, ctypes.c_size_t] + [ctypes.c_void_p] * 4),
    "tessaly_month_positions": (
        None, [ctypes.c_int32, ctypes.c_size_t] + [ctypes.c_void_p] * 4),
    "tessaly_ordinary_date_problem": (
        ctypes.c_size_t,
        [ctypes.c_int32, ctypes.c_int32, ctypes.c_int32, ctypes.c_int, ctypes.c_int32,
         ctypes.c_char_p, ctypes.c_size_t],
    ),
    "tessaly_gregorian_year_offset": (
        ctypes.c_int, [ctypes.c_int32, ctypes.POINTER(ctypes.c_int32)]),
    "tessaly_check_dates": (
        None, [ctypes.c_int32, ctypes.c_size_t] + [ctypes.c_void_p] * 5),
    "tessaly_check_ordinary_dates": (
        None, [ctypes.c_int32, ctypes.c_size_t] + [ctypes.c_void_p] * 6),
    "tessaly_calendar_has_holidays": (ctypes.c_int, [ctypes.c_int32]),
    "tessaly_native_locale": (ctypes.c_char_p, [ctypes.c_int32]),
    "tessaly_native_month_name": (
        ctypes.c_size_t,
        [ctypes.c_int32, ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p, ctypes.c_char_p,
         ctypes.c_size_t],
    ),
    "tessaly_native_date": (
        ctypes.c_size_t,
        [ctypes.c_int32, ctypes.c_int32, ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p,
         ctypes.c_char_p, ctypes.c_size_t],
    ),
    "tessaly_native_year_name": (
        ctypes.c_size_t,
        [ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t],
    ),
    "tessaly_calendar_has_tithis": (ctypes.c_int, [ctypes.c_int32]),
    "tessaly_tithis": (None, [ctypes.c_int32, ctypes.c_size_t] + [ctypes.c_void_p] * 6),
    "tessaly_tithi_dates": (None, [ctypes.c_int32, ctypes.c_size_t] + [ctypes.c_void_p] * 8),
    "tessaly_tithi_problem": (
        ctypes.c_size_t,
        [ctypes.c_int32, ctypes.c_int32, ctypes.c_int32, ctypes.c_int, ctypes.c_int32,
         ctypes.c_int32, ctypes.c_int, ctypes.c_char_p, ctypes.c_size_t],
    ),
    "tessaly_tithi_name": (
        ctypes.c_size_t, [ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p, ctypes.c_size_t]),
}


class Support:
    """The support library, loaded after (and so bound to) one Tessaly
    library: the loader resolves its dependency by the soname already loaded."""

    def __init__(self, cdll: ctypes.CDLL):
        self.cdll = cdll
        for name, (result, arguments) in _SUPPORT_EXPORTS.items():
            try:
                function = getattr(cdll, name)
            except AttributeError:
                raise LibraryError(f"{cdll._name} is not Tessaly's support library: "
                                   f"it lacks {name}") from None
            function.restype = result
            function.argtypes = arguments
            setattr(self, name[len("tessaly_"):], function)
        for name, (result, arguments) in _OPTIONAL_SUPPORT_EXPORTS.items():
            function = getattr(cdll, name, None)
            if function is not None:
                function.restype = result
                function.argtypes = arguments
            setattr(self, name[len("tessaly_"):], function)

    def optional(self, name: str):
        function = getattr(self, name)
        if function is None:
            raise LibraryError(f"{self.cdll._name} is an older support library without "
                               f"tessaly_{name}")
        return function

    def optional_text(self, name: str, *arguments) -> str:
        """The text of an optional call, or "" where this support library
        lacks it."""
        function = getattr(self, name, None)
        return "" if function is None else self.text(function, *arguments)

    def text(self, function, *arguments) -> str:
        """A text from one of the snprintf-style calls, whole."""
        size = 256
        while True:
            buffer = ctypes.create_string_buffer(size)
            length = function(*arguments, buffer, size)
            if length < size:
                return buffer.value.decode("utf-8", "replace")
            size = length + 1


# ---------------------------------------------------------------------------
# Per loaded library.


class SharedState:
    """What belongs to one loaded library, whichever objects use it: the
    lock, the host-owned memory the library points into, and the support
    library bound to it."""

    def __init__(self, cdll: ctypes.CDLL):
        self.cdll = cdll
        self.lock = threading.RLock()
        self.month_names: Dict[int, ctypes.Array] = {}  # slot -> buffer pointed at
        self.chinese_table: Optional[ctypes.Array] = None
        # Set once anybody installs or uninstalls a table: from then on the
        # shipped table is no longer installed on first use.
        self.chinese_table_chosen = False
        self._support: Optional[Support] = None
        set_table = cdll.set_chinese_calendar_data
        set_table.restype = None
        set_table.argtypes = [ctypes.c_void_p]
        self._set_table = set_table

    def support(self) -> Support:
        with self.lock:
            if self._support is None:
                beside = os.path.dirname(self.cdll._name) or None
                cdll = _load("tessaly_support", "Tessaly's support library",
                             variable=SUPPORT_ENVIRONMENT_VARIABLE, beside=beside)
                self._support = Support(cdll)
            return self._support

    def has_support(self) -> bool:
        try:
            self.support()
        except LibraryError:
            return False
        return True

    def install_chinese_table(self, data: Optional[bytes]) -> None:
        """Installs a private copy of `data` (None uninstalls), through the
        support library when there is one so that it knows the table's
        years. The previous copy is released only once the library has let
        go of it."""
        buffer = None if data is None else ctypes.create_string_buffer(data, len(data))
        pointer = None if buffer is None else ctypes.cast(buffer, ctypes.c_void_p)
        with self.lock:
            if self.has_support():
                self.support().use_chinese_table(pointer)
            else:
                self._set_table(pointer)
            self.chinese_table = buffer
            self.chinese_table_chosen = True


_states: Dict[int, SharedState] = {}
_states_lock = threading.Lock()


def shared_state(cdll: ctypes.CDLL) -> SharedState:
    with _states_lock:
        state = _states.get(cdll._handle)
        if state is None:
            state = _states[cdll._handle] = SharedState(cdll)
        return state
