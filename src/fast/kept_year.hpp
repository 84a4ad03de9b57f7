// The vector calls' cache: the year a column's conversion laid out last,
// from which the elements that follow in the same year convert without a
// layout, and the way the search took to it, which tells which later days
// the search would bring to the same year with the same effects.
#ifndef TESSALY_FAST_KEPT_YEAR_HPP
#define TESSALY_FAST_KEPT_YEAR_HPP

#include "core/calendar.hpp"
#include "core/year_search.hpp"
#include "fast/shortcuts.hpp"

#include <algorithm>
#include <cstdint>

namespace tessaly {

// The year a vector call laid out last, kept while the following elements
// fall in it. Its months are kept as the day offsets at which they begin.
struct kept_year {
  std::uint32_t index = calendar_count; // none kept
  std::int32_t year = 0;
  std::int32_t first = 0; // bounds of the year
  std::int32_t next = 0;
  // The day offsets at which months 1 to 13 begin, and three more entries
  // at the year's length, which no day of the year reaches. Thirteen months
  // of at most 127 days begin within 16 bits, and sixteen of them make two
  // SSE2 vectors.
  alignas(16) std::int16_t month_start[16] = {};

  // Keeps a layout whose months all have a length of 0 or more (as every
  // rule's do), so that month starts never decrease, and finds the month
  // and day of a day offset within it on the way. Scalar throughout: wide
  // loads of bytes the rule has just stored one by one, or of the starts
  // stored here, would wait for the stores to retire.
  void keep(std::uint32_t calendar, std::int32_t y, const std::int32_t bounds[2],
            const std::int8_t month_days[14], std::int32_t offset, std::int32_t &day,
            std::int32_t &month) {
    std::int32_t start = 0, begun = 0, begun_at = 0;
    std::int8_t signs = 0;
    for (int i = 0; i < 13; ++i) {
      month_start[i] = static_cast<std::int16_t>(start);
      const bool has_begun = offset >= start;
      begun += has_begun ? 1 : 0;
      begun_at = has_begun ? start : begun_at;
      signs = static_cast<std::int8_t>(signs | month_days[i]);
      start += month_days[i];
    }
    month_start[13] = month_start[14] = month_start[15] = static_cast<std::int16_t>(start);
    month = begun;
    day = offset - begun_at + 1;
    if (signs < 0) {
      // A negative length (no rule has one) needs the walk of the months.
      index = calendar_count;
      walk_months(month_days, offset, day, month);
      return;
    }
    index = calendar;
    year = y;
    first = bounds[0];
    next = bounds[1];
  }

  // Keeps a layout without converting a day of it.
  void keep(std::uint32_t calendar, std::int32_t y, const std::int32_t bounds[2],
            const std::int8_t month_days[14]) {
    std::int32_t unused_day = 0, unused_month = 0;
    keep(calendar, y, bounds, month_days, 0, unused_day, unused_month);
  }

  // Month and day of a day offset within the year: the month is the last
  // one that begins at or before the offset, which passes over months of
  // length 0 as the month walk does.
  void date_of(std::int32_t offset, std::int32_t &day, std::int32_t &month) const {
    month_of_offset(month_start, offset, day, month);
  }

  // dmy_to_day of a date of this year.
  std::int32_t day_number_of(std::int32_t day, std::int32_t month) const {
    if (month > 13) {
      return 0;
    }
    const std::int32_t months_before = month > 1 ? month - 1 : 0;
    const std::int64_t day_number = std::int64_t{first} + day - 1 + month_start[months_before];
    std::int32_t result = 0;
    return store_day_number(day_number, result) ? result : 0;
  }
};

// The way the search took from the estimate to a kept year: a later day
// with the same estimate that respects the way's limits and falls in the
// year takes the same way, and so the same layouts.
struct kept_search {
  kept_year kept;
  bool on_the_way = false;
  std::int64_t estimate_first = 0; // the day numbers with the same estimate
  std::int64_t estimate_last = -1;
  search_path path;

  // Whether a day of calendar `index` lies in the kept year and reaches it
  // without a search: a joined day, or one that takes the kept way.
  bool covers(std::uint32_t index, std::int32_t day_number, bool joined) const {
    return index == kept.index && day_number >= kept.first && day_number < kept.next &&
           (joined || holds(day_number));
  }

  void keep_way(const calendar_rule &rule, const search_start &start, const search_path &way) {
    on_the_way = start.on_the_way;
    if (!on_the_way) {
      return;
    }
    // (day_number - offset) / divisor truncates toward zero.
    const std::int64_t e = start.estimate, divisor = rule.estimate_divisor;
    const std::int64_t offset = rule.estimate_offset;
    estimate_first = offset + (e > 0 ? e * divisor : e * divisor - (divisor - 1));
    estimate_last = offset + (e >= 0 ? e * divisor + (divisor - 1) : e * divisor);
    path.below = std::min(way.below, start.skipped_below);
    path.at_or_after = std::max(way.at_or_after, start.skipped_at_or_after);
  }

  // For a day inside the kept year.
  bool holds(std::int32_t day_number) const {
    return on_the_way && day_number >= estimate_first && day_number <= estimate_last &&
           day_number < path.below && day_number >= path.at_or_after;
  }
};

} // namespace tessaly

#endif
