// Tabular Islamic calendar with the Friday epoch: year 1 begins on day
// number 1948440 (16 July 622, Julian); and the same calendar with the
// astronomical Thursday epoch, one day earlier (15 July 622).
//
// Twelve months alternate 30 and 29 days; in eleven years of each 30-year
// cycle month 12 gains a thirtieth day. A cycle is 30 * 354 + 11 = 10631
// days, and the leap days so far in a cycle are (11 b + 3) / 30 for its
// year b, which puts the leaps in years 2, 5, 7, 10, 13, 16, 18, 21, 24, 26
// and 29.
#ifndef TESSALY_CORE_ISLAMIC_HPP
#define TESSALY_CORE_ISLAMIC_HPP

#include "core/calendar.hpp"

#include <cstdint>

namespace tessaly::rules::islamic {

// The first day of year 0, from which the search estimates years of 354
// days, and of year 1, with the Friday epoch; the Thursday epoch begins
// every year one day earlier.
constexpr std::int32_t year_zero_first_day = 1948086;
constexpr std::int32_t year_one_first_day = 1948440;
constexpr std::int32_t thursday_epoch_shift = -1;
constexpr std::int32_t estimate_divisor = 354;
constexpr std::int64_t cycle_days = 30 * 354 + 11, cycle_years = 30;

// The days from the first day of year 0 to that of a year in one formula:
// the days of the cycles so far, and the leap days (11 b + 3) / 30 so far
// in its cycle. In 64 bits: the product leaves 32 bits for far years.
constexpr std::int64_t days_from_year_zero(std::int64_t year) {
  return floor_div(cycle_days * year + 3, cycle_years);
}

// The first day of a year with the Friday epoch.
constexpr std::int64_t first_day(std::int64_t year) {
  return year_zero_first_day + days_from_year_zero(year);
}

static_assert(first_day(1) == year_one_first_day);

// The years that lay out with the Friday epoch.
constexpr std::int32_t first_year = -6065558, last_year = 6054562;

// 354 days a year from AH 1446 (7 July 2024 with the Thursday epoch, day
// number 2460499): near the present the estimate lies within a year of the
// day's year.
constexpr std::int32_t thursday_estimate_offset = 1948615;

} // namespace tessaly::rules::islamic

#endif
