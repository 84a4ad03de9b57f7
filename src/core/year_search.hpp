// The one-year search from a day number to the year that contains it, the
// heart of the day-to-date conversion, and the walk of that year's months.
// Every calendar's search runs through it, over full layouts or, where a
// rule can tell a year's bounds more cheaply (the Chinese table), over
// bounds alone.
#ifndef TESSALY_CORE_YEAR_SEARCH_HPP
#define TESSALY_CORE_YEAR_SEARCH_HPP

#include "core/calendar.hpp"

#include <cstdint>

namespace tessaly {

// Where the search for a day number begins: a year, and the direction (-1
// down, +1 up, 0 none yet) the search is taken to have arrived in, which
// decides whether the next step would turn back.
struct search_start {
  std::int32_t year;
  std::int32_t direction;
};

// The search from the estimate itself.
constexpr search_start start_at_estimate(std::int32_t estimate) {
  return {estimate, 0};
}

// The first day of a year and of the year after.
struct year_span {
  std::int64_t first;
  std::int64_t next;
};

// Steps one year at a time from `start` until a year contains the day.
// `lay_out_year(y, span)` lays out year y and gives its span, or returns
// false when the year fails. `year` holds the year tried last; true when
// that year contains the day. The search fails when a layout fails, when it
// would turn back (the day lies between two years that do not join up:
// only a host's Chinese table can do that), when a layout puts the day both
// before and after the year, and when the year would leave 32 bits.
template <typename LayOutYear>
bool search_year(std::int32_t day_number, const search_start &start, std::int32_t &year,
                 LayOutYear &&lay_out_year) {
  std::int32_t y = start.year;
  std::int32_t direction = start.direction;
  for (;;) {
    year = y;
    year_span span{};
    if (!lay_out_year(y, span)) {
      return false;
    }
    const bool before = day_number < span.first;
    const bool after = day_number >= span.next;
    if (!before && !after) {
      return true;
    }
    const std::int32_t step = before ? -1 : 1;
    if ((before && after) || step == -direction || (before ? y == INT32_MIN : y == INT32_MAX)) {
      return false;
    }
    direction = step;
    y += step;
  }
}

// The month and day of a day offset within a laid-out year of `positions`
// months: the walk over the month lengths. False, with nothing written, for
// an offset past them.
inline bool walk_months(const std::int8_t *month_days, std::int32_t positions, std::int32_t offset,
                        std::int32_t &day, std::int32_t &month) {
  for (std::int32_t i = 0; i < positions; ++i) {
    if (offset < month_days[i]) {
      month = i + 1;
      day = offset + 1;
      return true;
    }
    offset -= month_days[i];
  }
  return false;
}

} // namespace tessaly

#endif
