// The conversions, the year-layout dispatch and the vector entry points.
//
// The conversions know no calendar: a date becomes a day number by laying out
// its year and adding the lengths of the months before it, and a day number
// becomes a date by estimating its year, stepping one year at a time until
// the layout contains the day, and walking the months. The only calendar
// choice made here is the one between Julian and Gregorian for the
// reform-joined calendar.
//
// A calendar's shortcuts (fast/) come first in each conversion, guarded:
// each gives exactly what the plain path below it gives, and a build with
// TESSALY_PLAIN_ONLY has none, so that the plain path alone decides.
#include "core/calendar.hpp"
#include "core/calendars.hpp"
#include "core/solar.hpp"
#include "core/year_search.hpp"
#include "tessaly.h"

#ifndef TESSALY_PLAIN_ONLY
#include "fast/column_forms.hpp"
#include "fast/shortcuts.hpp"
#endif

#include <cstring>

namespace tessaly {
namespace {

const calendar_rule *rule_of(std::uint32_t calendar) {
  return calendar < calendar_count ? calendars[calendar].rule : nullptr;
}

#ifndef TESSALY_PLAIN_ONLY
// The shortcuts of a calendar index; null for none and for an index out of
// range.
const calendar_shortcuts *shortcuts_of(std::uint32_t calendar) {
  return calendar < calendar_count ? calendars[calendar].shortcuts : nullptr;
}
#endif

// The calendar index a conversion lays out years of: the reform-joined
// calendar is Julian up to its last Julian day, Gregorian after.
std::uint32_t index_for_day(std::uint32_t calendar, std::int32_t day_number) {
  if (calendar == julian_gregorian) {
    return day_number <= solar::last_julian_day_number ? julian : gregorian;
  }
  return calendar;
}

std::uint32_t index_for_date(std::uint32_t calendar, std::int32_t day, std::int32_t month,
                             std::int32_t year) {
  if (calendar == julian_gregorian) {
    return solar::before_reform(day, month, year) ? julian : gregorian;
  }
  return calendar;
}

// The layout of one year: zeroed months, the rule, and the following year's
// first day from the month lengths. month_days holds the rule's positions
// and one byte more.
std::int32_t lay_out(const calendar_rule &rule, std::int32_t year, std::int32_t bounds[2],
                     std::int8_t *month_days) {
  std::int64_t next_year = 0;
  if (rule.positions == month_positions) {
    // Two overlapping 8-byte stores zero the 14 bytes.
    static_assert(month_slots == 14);
    constexpr std::uint64_t zero = 0;
    std::memcpy(month_days, &zero, 8);
    std::memcpy(month_days + 6, &zero, 8);
    const std::int32_t status = rule.layout(year, bounds, month_days);
    if (status != layout_ok) {
      return status;
    }
    next_year = bounds[0];
    // Byte by byte: each load then comes straight from the rule's store.
    for (std::int32_t i = 0; i < month_positions; ++i) {
      next_year += month_days[i];
    }
  } else {
    std::memset(month_days, 0, static_cast<std::size_t>(rule.positions) + 1);
    const std::int32_t status = rule.layout(year, bounds, month_days);
    if (status != layout_ok) {
      return status;
    }
    next_year = bounds[0];
    for (std::int32_t i = 0; i < rule.positions; ++i) {
      next_year += month_days[i];
    }
  }
  return store_day_number(next_year, bounds[1]) ? layout_ok : layout_unavailable;
}

// The search's start: the estimate, or the rule's nearer start that the
// search from the estimate would pass through.
search_start start_of_search([[maybe_unused]] std::uint32_t index, const calendar_rule &rule,
                             std::int32_t day_number) {
#ifndef TESSALY_PLAIN_ONLY
  if (const calendar_shortcuts *fast = shortcuts_of(index);
      fast != nullptr && fast->start_search != nullptr) {
    return fast->start_search(day_number);
  }
#endif
  return start_at_estimate(estimate_year(day_number, rule.estimate_offset, rule.estimate_divisor));
}

// The search over full layouts; on success the layout of the day's year is
// in bounds and month_days.
bool search_layouts(const calendar_rule &rule, std::int32_t day_number, const search_start &start,
                    std::int32_t &year, std::int32_t bounds[2], std::int8_t *month_days) {
  return search_year(day_number, start, year, [&](std::int32_t y, year_span &span) {
    if (lay_out(rule, y, bounds, month_days) != layout_ok) {
      return false;
    }
    span = {bounds[0], bounds[1]};
    return true;
  });
}

// A day number to its date in calendar `calendar` (below calendar_count):
// true, with day, month and year, when it converts; false when it does
// not, with the year the search tried last and day and month unwritten.
bool date_of_day_number(std::uint32_t calendar, std::int32_t day_number, std::int32_t &day,
                        std::int32_t &month, std::int32_t &year) {
  const std::uint32_t index = index_for_day(calendar, day_number);
#ifndef TESSALY_PLAIN_ONLY
  if (const calendar_shortcuts *fast = shortcuts_of(index);
      fast != nullptr && fast->date_of_day != nullptr &&
      fast->date_of_day(day_number, day, month, year)) {
    return true;
  }
#endif
  const calendar_rule &rule = *rule_of(index);
  std::int32_t bounds[2];
  std::int8_t month_days[long_month_slots];
  return search_layouts(rule, day_number, start_of_search(index, rule, day_number), year, bounds,
                        month_days) &&
         walk_months(month_days, rule.positions, day_number - bounds[0], day, month);
}

// A date to its day number, 0 when its year does not lay out.
std::int32_t day_number_of_date(std::uint32_t calendar, std::int32_t day, std::int32_t month,
                                std::int32_t year) {
  const std::uint32_t index = index_for_date(calendar, day, month, year);
  const calendar_rule *rule = rule_of(index);
  if (rule == nullptr) {
    return 0;
  }
#ifndef TESSALY_PLAIN_ONLY
  if (const calendar_shortcuts *fast = shortcuts_of(index);
      fast != nullptr && fast->day_of_date != nullptr) {
    return fast->day_of_date(day, month, year);
  }
#endif
  std::int32_t bounds[2];
  std::int8_t month_days[long_month_slots];
  if (lay_out(*rule, year, bounds, month_days) != layout_ok) {
    return 0;
  }
  return month_sum(bounds[0], day, month, rule->positions, [&](std::int32_t months_before) {
    std::int64_t days = 0;
    for (std::int32_t i = 0; i < months_before; ++i) {
      days += month_days[i];
    }
    return days;
  });
}

// The Unix day of a day number, as from_calendar gives it: where it would
// not fit, the Unix day of day number 0.
std::int32_t unix_day_of(std::int32_t day_number) {
  constexpr std::int32_t failed = -unix_epoch_day_number;
  std::int32_t unix_day = failed;
  return store_day_number(std::int64_t{day_number} - unix_epoch_day_number, unix_day) ? unix_day
                                                                                      : failed;
}

} // namespace

std::int32_t year_layout(std::int32_t year, std::int32_t bounds[2],
                         std::int8_t month_days[month_slots], std::uint32_t calendar) {
  const calendar_rule *rule = rule_of(calendar);
  if (rule == nullptr || rule->positions > month_positions) {
    std::memset(month_days, 0, month_slots);
    return layout_unavailable;
  }
  return lay_out(*rule, year, bounds, month_days);
}

std::int32_t long_year_layout(std::int32_t year, std::int32_t bounds[2],
                              std::int8_t month_days[long_month_slots], std::uint32_t calendar) {
  const calendar_rule *rule = rule_of(calendar);
  std::memset(month_days, 0, long_month_slots);
  if (rule == nullptr) {
    return layout_unavailable;
  }
  return lay_out(*rule, year, bounds, month_days);
}

std::int32_t month_positions_of(std::uint32_t calendar) {
  const calendar_rule *rule = rule_of(calendar);
  return rule != nullptr ? rule->positions : 0;
}

} // namespace tessaly

using namespace tessaly;

extern "C" {

std::int32_t dmy_to_day(std::int32_t day, std::int32_t month, std::int32_t year,
                        std::int32_t calendar) {
  return day_number_of_date(static_cast<std::uint32_t>(calendar), day, month, year);
}

void day_to_dmy(std::int32_t day_number, std::int32_t *day, std::int32_t *month, std::int32_t *year,
                std::uint32_t calendar) {
  *day = -1;
  if (calendar >= calendar_count) {
    return;
  }
  std::int32_t d = 0, m = 0, y = 0;
  const bool found = date_of_day_number(calendar, day_number, d, m, y);
  *year = y;
  if (found) {
    *month = m;
    *day = d;
  }
}

// The vector calls are the scalar conversion applied to each element in
// order, each element read before its outputs are written. A calendar's
// column form may take the elements it can convert faster, in blocks, when
// the columns share no memory.

void to_calendar(const std::int32_t *days, const std::int32_t *n, const std::int32_t *calendar,
                 std::int32_t *day, std::int32_t *month, std::int32_t *year) {
  const std::int32_t count = *n;
  if (count <= 0) {
    return; // nor is the calendar read
  }
  // Calendar number to index; 0 and negative numbers wrap above the last
  // index and fail.
  const std::uint32_t index = static_cast<std::uint32_t>(*calendar) - 1u;
  const auto element = [&](std::int32_t i) {
    std::int32_t d = -1, m = 0, y = 0;
    std::int32_t day_number = 0;
    if (index < calendar_count &&
        store_day_number(std::int64_t{days[i]} + unix_epoch_day_number, day_number) &&
        !date_of_day_number(index, day_number, d, m, y)) {
      d = -1;
      m = 0;
    }
    day[i] = d;
    month[i] = m;
    year[i] = y;
  };
#ifndef TESSALY_PLAIN_ONLY
  if (columns::convert_dates(shortcuts_of(index), days, count, day, month, year, element)) {
    return;
  }
#endif
  for (std::int32_t i = 0; i < count; ++i) {
    element(i);
  }
}

void from_calendar(std::int32_t *days, const std::int32_t *n, const std::int32_t *calendar,
                   const std::int32_t *day, const std::int32_t *month, const std::int32_t *year) {
  const std::int32_t count = *n;
  if (count <= 0) {
    return;
  }
  const std::uint32_t index = static_cast<std::uint32_t>(*calendar) - 1u;
  const auto element = [&](std::int32_t i) {
    days[i] = unix_day_of(day_number_of_date(index, day[i], month[i], year[i]));
  };
#ifndef TESSALY_PLAIN_ONLY
  if (columns::convert_days(shortcuts_of(index), days, count, day, month, year, element)) {
    return;
  }
#endif
  for (std::int32_t i = 0; i < count; ++i) {
    element(i);
  }
}

} // extern "C"
