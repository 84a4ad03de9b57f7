// The conversions, the year-layout dispatch and the vector entry points.
//
// The conversions know no calendar: a date becomes a day number by laying out
// its year and adding the lengths of the months before it, and a day number
// becomes a date by estimating its year, stepping one year at a time until
// the layout contains the day, and walking the months. The only calendar
// choice made here is the one between Julian and Gregorian for the
// reform-joined calendar.
//
// Shortcuts (fast/shortcuts.hpp) and the vector calls' kept year
// (fast/kept_year.hpp) only skip work whose outcome is already known.
#include "core/calendar.hpp"
#include "core/calendars.hpp"
#include "core/solar.hpp"
#include "core/year_search.hpp"
#include "fast/column_forms.hpp"
#include "fast/kept_year.hpp"
#include "fast/shortcuts.hpp"
#include "tessaly.h"

#include <cstring>

namespace tessaly {
namespace {

const calendar_rule *rule_of(std::uint32_t calendar) {
  return calendar < calendar_count ? calendars[calendar].rule : nullptr;
}

// The shortcuts of a calendar index (none for an index out of range).
const calendar_shortcuts &shortcuts_of(std::uint32_t calendar) {
  const calendar_shortcuts *shortcuts =
      calendar < calendar_count ? calendars[calendar].shortcuts : nullptr;
  return shortcuts != nullptr ? *shortcuts : no_shortcuts;
}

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
// first day from the month lengths.
std::int32_t lay_out(const calendar_rule &rule, std::int32_t year, std::int32_t bounds[2],
                     std::int8_t month_days[14]) {
  // Two overlapping 8-byte stores zero the 14 bytes.
  constexpr std::uint64_t zero = 0;
  std::memcpy(month_days, &zero, 8);
  std::memcpy(month_days + 6, &zero, 8);
  const std::int32_t status = rule.layout(year, bounds, month_days);
  if (status != layout_ok) {
    return status;
  }
  std::int64_t next_year = bounds[0];
  // Byte by byte: each load then comes straight from the rule's store.
  for (int i = 0; i < 13; ++i) {
    next_year += month_days[i];
  }
  return store_day_number(next_year, bounds[1]) ? layout_ok : layout_unavailable;
}

// ---------------------------------------------------------------------------
// The plain algorithm, each way.

// The estimate, or the rule's nearer start that the search from the
// estimate would pass through.
search_start start_of_search(std::uint32_t index, const calendar_rule &rule,
                             std::int32_t day_number) {
  const calendar_shortcuts &shortcuts = shortcuts_of(index);
  if (shortcuts.start_search != nullptr) {
    return shortcuts.start_search(day_number);
  }
  return start_at_estimate(estimate_year(day_number, rule.estimate_offset, rule.estimate_divisor));
}

// The search over full layouts; on success the layout of the day's year is
// in bounds and month_days.
bool search_layouts(const calendar_rule &rule, std::int32_t day_number, const search_start &start,
                    std::int32_t &year, std::int32_t bounds[2], std::int8_t month_days[14],
                    search_path &path) {
  return search_year(day_number, start, year, path, [&](std::int32_t y, year_span &span) {
    if (lay_out(rule, y, bounds, month_days) != layout_ok) {
      return false;
    }
    span = {bounds[0], bounds[1]};
    return true;
  });
}

// The day number of a date in a year laid out: its first day plus the
// months before the date's month and the days before its day.
std::int32_t month_sum(const std::int32_t bounds[2], const std::int8_t month_days[14],
                       std::int32_t day, std::int32_t month) {
  // No calendar has a month beyond position 13, and the layout holds no
  // lengths to run on with.
  if (month > 13) {
    return 0;
  }
  // Months of 0 and below count as month 1.
  const std::int32_t months_before = month > 1 ? month - 1 : 0;
  std::int64_t day_number = std::int64_t{bounds[0]} + day - 1;
  for (std::int32_t i = 0; i < months_before; ++i) {
    day_number += month_days[i];
  }
  std::int32_t result = 0;
  return store_day_number(day_number, result) ? result : 0;
}

// ---------------------------------------------------------------------------
// The vector calls, element by element. Unix days to dates: a closed form
// has the effects of the search for its own year, which need not be those
// of the kept year's layouts; so a closed form drops the kept year, and two
// days running in one year keep that year again, so that the days after
// them in a sorted column need no closed form.
struct day_column {
  kept_search last;
  std::int32_t last_closed_form_year = 0;
  std::uint32_t last_closed_form_index = calendar_count;

  void convert(std::uint32_t calendar, std::int64_t unix_day, std::int32_t &d, std::int32_t &m,
               std::int32_t &y) {
    std::int32_t day_number = 0;
    if (calendar >= calendar_count ||
        !store_day_number(unix_day + unix_epoch_day_number, day_number)) {
      return;
    }
    const std::uint32_t index = index_for_day(calendar, day_number);
    const calendar_rule &rule = *rule_of(index);
    const calendar_shortcuts &shortcuts = shortcuts_of(index);
    const bool joined = day_number >= shortcuts.joined.first && day_number <= shortcuts.joined.last;
    if (last.covers(index, day_number, joined)) {
      last.kept.date_of(day_number - last.kept.first, d, m);
      y = last.kept.year;
    } else if (shortcuts.date_of_day != nullptr && shortcuts.date_of_day(day_number, d, m, y)) {
      last.kept.index = calendar_count;
      if (y == last_closed_form_year && index == last_closed_form_index) {
        keep_year_of(rule, index, day_number, y, joined);
      }
      last_closed_form_year = y;
      last_closed_form_index = index;
    } else {
      search_and_keep(rule, index, day_number, d, m, y);
    }
  }

  // The plain path, which keeps the year it finds.
  void search_and_keep(const calendar_rule &rule, std::uint32_t index, std::int32_t day_number,
                       std::int32_t &d, std::int32_t &m, std::int32_t &y) {
    std::int32_t bounds[2];
    std::int8_t month_days[14];
    search_path path;
    const search_start start = start_of_search(index, rule, day_number);
    if (search_layouts(rule, day_number, start, y, bounds, month_days, path)) {
      last.kept.keep(index, y, bounds, month_days, day_number - bounds[0], d, m);
      last.keep_way(rule, start, path);
    } else {
      // The failed search laid out years of its own: what is kept no
      // longer describes the last layout.
      last.kept.index = calendar_count;
    }
  }

  // Keeps the year of a day that a closed form converted.
  void keep_year_of(const calendar_rule &rule, std::uint32_t index, std::int32_t day_number,
                    std::int32_t year, bool joined) {
    std::int32_t bounds[2];
    std::int8_t month_days[14];
    if (joined) {
      // Any day of the joined days in that year is found in it.
      if (lay_out(rule, year, bounds, month_days) == layout_ok) {
        last.kept.keep(index, year, bounds, month_days);
        last.on_the_way = false;
      }
      return;
    }
    // Elsewhere the search's own way decides which days share the year:
    // repeat the search, which finds the same year with the same effects,
    // to learn its way.
    search_path path;
    const search_start start = start_of_search(index, rule, day_number);
    std::int32_t found = 0;
    if (search_layouts(rule, day_number, start, found, bounds, month_days, path)) {
      last.kept.keep(index, found, bounds, month_days);
      last.keep_way(rule, start, path);
    }
  }
};

// Dates to day numbers, with the same keeping of the year.
struct date_column {
  kept_year last;
  std::int32_t last_closed_form_year = 0;
  std::uint32_t last_closed_form_index = calendar_count;

  std::int32_t convert(std::uint32_t calendar, std::int32_t d, std::int32_t m, std::int32_t y) {
    const std::uint32_t index = index_for_date(calendar, d, m, y);
    const calendar_rule *rule = rule_of(index);
    if (rule == nullptr) {
      return 0;
    }
    if (index == last.index && y == last.year) {
      return last.day_number_of(d, m);
    }
    std::int32_t bounds[2];
    std::int8_t month_days[14];
    const calendar_shortcuts &shortcuts = shortcuts_of(index);
    if (shortcuts.day_of_date != nullptr) {
      const std::int32_t day_number = shortcuts.day_of_date(d, m, y);
      last.index = calendar_count;
      if (y == last_closed_form_year && index == last_closed_form_index &&
          lay_out(*rule, y, bounds, month_days) == layout_ok) {
        last.keep(index, y, bounds, month_days);
      }
      last_closed_form_year = y;
      last_closed_form_index = index;
      return day_number;
    }
    if (lay_out(*rule, y, bounds, month_days) != layout_ok) {
      return 0;
    }
    last.keep(index, y, bounds, month_days);
    return month_sum(bounds, month_days, d, m);
  }
};

// The loop both vector calls share: the blocks that the calendar's column
// form takes (it converts from an element on and says how many it
// converted), if it has one and the rest of the column is not shorter than
// it takes, and each element it leaves, one by one.
template <typename ColumnForm, typename UnixDay, typename DateField, typename Element>
void convert_column(std::int32_t count, ColumnForm *column_form, std::int32_t shortest_column,
                    UnixDay *unix_days, DateField *day, DateField *month, DateField *year,
                    Element element) {
  if (column_form == nullptr || count < shortest_column) {
    for (std::int32_t i = 0; i < count; ++i) {
      element(i);
    }
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    if (count - i >= shortest_column) {
      i += column_form(unix_days + i, count - i, day + i, month + i, year + i);
      if (i == count) {
        break;
      }
    }
    element(i);
  }
}

} // namespace

std::int32_t year_layout(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14],
                         std::uint32_t calendar) {
  const calendar_rule *rule = rule_of(calendar);
  if (rule == nullptr) {
    std::memset(month_days, 0, 14);
    return layout_unavailable;
  }
  return lay_out(*rule, year, bounds, month_days);
}

} // namespace tessaly

using namespace tessaly;

extern "C" {

std::int32_t dmy_to_day(std::int32_t day, std::int32_t month, std::int32_t year,
                        std::int32_t calendar) {
  const std::uint32_t index =
      index_for_date(static_cast<std::uint32_t>(calendar), day, month, year);
  const calendar_rule *rule = rule_of(index);
  if (rule == nullptr) {
    return 0;
  }
  const calendar_shortcuts &shortcuts = shortcuts_of(index);
  if (shortcuts.day_of_date != nullptr) {
    return shortcuts.day_of_date(day, month, year);
  }
  std::int32_t bounds[2];
  std::int8_t month_days[14];
  if (lay_out(*rule, year, bounds, month_days) != layout_ok) {
    return 0;
  }
  return month_sum(bounds, month_days, day, month);
}

void day_to_dmy(std::int32_t day_number, std::int32_t *day, std::int32_t *month, std::int32_t *year,
                std::uint32_t calendar) {
  *day = -1;
  if (calendar >= calendar_count) {
    return;
  }
  const std::uint32_t index = index_for_day(calendar, day_number);
  const calendar_rule &rule = *rule_of(index);
  const calendar_shortcuts &shortcuts = shortcuts_of(index);
  std::int32_t d = 0, m = 0, y = 0;
  if (shortcuts.date_of_day != nullptr && shortcuts.date_of_day(day_number, d, m, y)) {
    *year = y;
    *month = m;
    *day = d;
    return;
  }
  std::int32_t bounds[2];
  std::int8_t month_days[14];
  search_path path;
  const bool found = search_layouts(rule, day_number, start_of_search(index, rule, day_number), y,
                                    bounds, month_days, path);
  *year = y;
  if (found && walk_months(month_days, day_number - bounds[0], d, m)) {
    *month = m;
    *day = d;
  }
}

void to_calendar(const std::int32_t *days, const std::int32_t *n, const std::int32_t *calendar,
                 std::int32_t *day, std::int32_t *month, std::int32_t *year) {
  const std::int32_t count = *n;
  if (count <= 0) {
    return; // nor is the calendar read
  }
  // Calendar number to index; 0 and negative numbers wrap above 16 and fail.
  const std::uint32_t calendar_index = static_cast<std::uint32_t>(*calendar) - 1u;
  day_column column;
  const calendar_shortcuts &shortcuts = shortcuts_of(calendar_index);
  convert_column(count, shortcuts.dates_of_days, shortcuts.shortest_column, days, day, month, year,
                 [&](std::int32_t i) {
                   std::int32_t d = -1, m = 0, y = 0;
                   column.convert(calendar_index, days[i], d, m, y);
                   day[i] = d;
                   month[i] = m;
                   year[i] = y;
                 });
}

void from_calendar(std::int32_t *days, const std::int32_t *n, const std::int32_t *calendar,
                   const std::int32_t *day, const std::int32_t *month, const std::int32_t *year) {
  const std::int32_t count = *n;
  if (count <= 0) {
    return;
  }
  const std::uint32_t calendar_index = static_cast<std::uint32_t>(*calendar) - 1u;
  date_column column;
  const calendar_shortcuts &shortcuts = shortcuts_of(calendar_index);
  convert_column(count, shortcuts.days_of_dates, shortcuts.shortest_column, days, day, month, year,
                 [&](std::int32_t i) {
                   days[i] = columns::unix_day_of_day_number(
                       column.convert(calendar_index, day[i], month[i], year[i]));
                 });
}

} // extern "C"
