"""The calendars, as the support library lists them.

The package keeps no list of its own: `Calendar` is built on first use from
the support library's list (names as the command spells them, upper-cased
with '_' for '-'), so calendars added to the library appear here unchanged.
"""

from __future__ import annotations

import enum
import operator
import threading
from typing import Optional, Union

from ._loader import SharedState


class CalendarEnum(enum.IntEnum):
    """A calendar; its value is the calendar number of the vector calls."""

    @property
    def number(self) -> int:
        """The vector calls' calendar number."""
        return int(self.value)

    @property
    def index(self) -> int:
        """The scalar calls' calendar index: the number minus 1."""
        return int(self.value) - 1

    @property
    def calendar_name(self) -> str:
        """The name as the command spells it ("persian-modern")."""
        return self.name.lower().replace("_", "-")

    def __str__(self) -> str:
        return self.calendar_name


# Names that scripts written for earlier versions of this module use; the
# support library resolves each, so they follow its list.
_LEGACY_MEMBERS = {"PERSIAN_ARITHMETIC": "persian-arithmetic"}

_built: Optional[type] = None
_build_lock = threading.Lock()


def build(state: SharedState) -> type:
    global _built
    with _build_lock:
        if _built is None:
            support = state.support()
            members = {}
            for number in range(1, support.calendar_count() + 1):
                name = support.calendar_name(number).decode("utf-8")
                members[name.upper().replace("-", "_")] = number
            for legacy, alias in _LEGACY_MEMBERS.items():
                number = support.calendar_number(alias.encode())
                if number and legacy not in members:
                    members[legacy] = number
            calendar = CalendarEnum("Calendar", members, module="tessaly")
            calendar.__doc__ = CalendarEnum.__doc__
            _built = calendar
        return _built


CalendarLike = Union[CalendarEnum, str, int]


def resolve(state: SharedState, calendar, name: str = "calendar") -> int:
    """The calendar number of a Calendar member, a name or alias, or a bare
    calendar number; TypeError or ValueError (naming the argument) else."""
    if isinstance(calendar, CalendarEnum):
        return int(calendar)
    support = state.support()
    count = support.calendar_count()
    if isinstance(calendar, str):
        number = support.calendar_number(calendar.encode("utf-8", "replace"))
        if number == 0 or "\0" in calendar:
            problem = support.optional_text("calendar_name_problem",
                                            calendar.encode("utf-8", "replace"))
            if problem and problem.startswith('"'):
                raise ValueError(f"{name}: {problem}")  # a name of several calendars
            known = ", ".join(
                support.calendar_name(n).decode("utf-8") for n in range(1, count + 1)
            )
            raise ValueError(f"{name}: unknown calendar {calendar!r}; the calendars are {known}")
        return number
    if isinstance(calendar, bool):
        raise TypeError(f"{name} must be a calendar name, Calendar or number, not bool")
    try:
        number = operator.index(calendar)
    except TypeError:
        raise TypeError(
            f"{name} must be a calendar name, Calendar or number, not {type(calendar).__name__}"
        ) from None
    if not 1 <= number <= count:
        raise ValueError(f"{name}: {number} is not a calendar number (1 to {count})")
    return number
