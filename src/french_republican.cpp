// French Republican calendar: year 1 begins on day number 2375840
// (22 September 1792, Gregorian). Twelve months of 30 days are followed by
// five or six complementary days.
//
// Years follow a mean length of 365 + 683/2820 days. A correction term that
// steps over nine ranges of years keeps the new year near the autumn equinox
// (between 20 and 25 September, Gregorian, for years -3000 to 5000).
#include "calendar.hpp"
#include "shortcuts.hpp"

#include <algorithm>

namespace tessaly {
namespace {

// The first day of year 1 (22 September 1792), and the day number from
// which the search estimates years of 365 days.
constexpr std::int32_t year_one_first_day = 2375840;
constexpr std::int32_t estimate_offset = 2375475;
constexpr std::int32_t estimate_divisor = 365;

// A year uses the first range whose threshold lies above it; years from 487
// on use the last range.
constexpr std::int16_t french_year_thresholds[9] = {-814, -492, -331, -108, 0, 144, 301, 487, 611};
constexpr std::int16_t french_range_offsets[9] = {405, 439, 498, 469, 419, 393, 322, 184, 92};

constexpr std::int64_t new_year_day(std::int64_t year) {
  int range = 8;
  for (int i = 0; i < 9; ++i) {
    if (year < french_year_thresholds[i]) {
      range = i;
      break;
    }
  }
  // The five ranges up to year -1 count from one day earlier. The numerator
  // leaves 32 bits beyond some three million years: 64 bits throughout.
  const std::int64_t before_year_zero = range <= 4 ? 1 : 0;
  return 365 * year + estimate_offset + (683 * year + french_range_offsets[range]) / 2820 -
         before_year_zero;
}

std::int32_t french_republican_year(std::int32_t year, std::int32_t bounds[2],
                                    std::int8_t month_days[14]) {
  const std::int64_t first = new_year_day(year);
  if (!store_day_number(first, bounds[0])) {
    return layout_unavailable;
  }
  for (int i = 0; i < 12; ++i) {
    month_days[i] = 30;
  }
  // Five complementary days, six in a leap ("sextile") year.
  month_days[12] = static_cast<std::int8_t>(new_year_day(std::int64_t{year} + 1) - first - 360);
  return layout_ok;
}

constexpr std::int32_t first_year = -5886119, last_year = 5873110;
constexpr joined_days french_joined_days =
    joined_days_of(estimate_offset, estimate_divisor, first_year, last_year);

// Twelve months of 30 days, then the complementary days.
constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t) {
  return 30 * months_before;
}
void month_of(std::int32_t offset, std::int64_t, std::int32_t &day, std::int32_t &month) {
  const std::int32_t k = std::min(12, offset / 30);
  month = k + 1;
  day = offset - 30 * k + 1;
}

using closed_forms = joined_closed_forms<new_year_day, month_start, month_of>;

// A mean year is 365 + 683 / 2820 days, 1029983 days in 2820 years.
constexpr std::int64_t near_year(std::int32_t day_number) {
  return mean_year(day_number, year_one_first_day, 1029983, 2820);
}

bool french_republican_date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                                   std::int32_t &year) {
  return closed_forms::date(day_number, near_year(day_number), french_joined_days, first_year,
                            last_year, day, month, year);
}

std::int32_t french_republican_day_of_date(std::int32_t day, std::int32_t month,
                                           std::int32_t year) {
  return closed_forms::day_number(day, month, year, first_year, last_year);
}

search_start french_republican_search_start(std::int32_t day_number) {
  return joined_years_start(estimate_year(day_number, estimate_offset, estimate_divisor),
                            near_year(day_number), first_year, last_year);
}

constexpr calendar_shortcuts french_republican_shortcuts = {
    .start_search = french_republican_search_start,
    .date_of_day = french_republican_date_of_day,
    .day_of_date = french_republican_day_of_date,
    .joined = french_joined_days,
};

} // namespace

const calendar_rule french_republican_calendar = {
    .layout = french_republican_year,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
    .shortcuts = &french_republican_shortcuts,
};

} // namespace tessaly
