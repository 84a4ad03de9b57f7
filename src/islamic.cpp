// Tabular Islamic calendar with the Friday epoch: year 1 begins on day
// number 1948440 (16 July 622, Julian); and the same calendar with the
// astronomical Thursday epoch, one day earlier (15 July 622).
//
// Twelve months alternate 30 and 29 days; in eleven years of each 30-year
// cycle month 12 gains a thirtieth day. A cycle is 30 * 354 + 11 = 10631
// days, and the leap days so far in a cycle are (11 b + 3) / 30 for its
// year b, which puts the leaps in years 2, 5, 7, 10, 13, 16, 18, 21, 24, 26
// and 29.
#include "calendar.hpp"

#include <algorithm>

namespace tessaly {
namespace {

// The layout of a year of the tabular calendar whose year 0 begins on day
// number `year_zero` (1948086 with the Friday epoch).
std::int32_t tabular_islamic_year(std::int64_t year_zero, std::int32_t year, std::int32_t bounds[2],
                                  std::int8_t month_days[14]) {
  const std::int64_t y = year;
  const std::int64_t b = floor_mod(y, 30);
  const std::int64_t c = 11 * b + 3;
  // 10631 * cycles leaves 32 bits for far negative years: 64 bits throughout.
  const std::int64_t first = 10631 * ((y - b) / 30) + 354 * b + year_zero + c / 30;
  if (!store_day_number(first, bounds[0])) {
    return layout_unavailable;
  }
  for (int i = 0; i < 12; ++i) {
    month_days[i] = (i % 2 == 0) ? 30 : 29;
  }
  // The year gains a leap day when the count (11 b + 3) / 30 steps up
  // within it.
  month_days[11] = (c % 30 >= 19) ? 30 : 29;
  return layout_ok;
}

std::int32_t islamic_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return tabular_islamic_year(1948086, year, bounds, month_days);
}

std::int32_t islamic_thursday_year(std::int32_t year, std::int32_t bounds[2],
                                   std::int8_t month_days[14]) {
  return tabular_islamic_year(1948085, year, bounds, month_days);
}

constexpr std::int32_t first_year = -6065558, last_year = 6054562;
constexpr joined_days islamic_joined_days = joined_days_of(1948086, 354, first_year, last_year);

// The first day of a year in one formula: 10631 days a cycle of 30 years,
// and the leap days (11 b + 3) / 30 so far in it.
constexpr std::int64_t first_day(std::int64_t year) {
  return 1948086 + floor_div(10631 * year + 3, 30);
}

// Months alternate 30 and 29 days, so month k + 1 begins (59 k + 1) / 2
// days into the year; the thirteenth position begins the year after.
constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
  return months_before < 12 ? (59 * months_before + 1) / 2 : static_cast<std::int32_t>(length);
}
void month_of(std::int32_t offset, std::int64_t, std::int32_t &day, std::int32_t &month) {
  const std::int32_t k = std::min(11, 2 * offset / 59);
  month = k + 1;
  day = offset - (59 * k + 1) / 2 + 1;
}

using closed_forms = joined_closed_forms<first_day, month_start, month_of>;

bool islamic_date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                         std::int32_t &year) {
  // The year whose first day is the last at or before the day.
  const std::int64_t near = floor_div(30 * (std::int64_t{day_number} - 1948086) + 26, 10631);
  return closed_forms::date(day_number, near, islamic_joined_days, first_year, last_year, day,
                            month, year);
}

std::int32_t islamic_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
  return closed_forms::day_number(day, month, year, first_year, last_year);
}

// A mean year is 10631 / 30 days.
search_start islamic_search_start(std::int32_t day_number) {
  return joined_years_start(estimate_year(day_number, 1948086, 354),
                            mean_year(day_number, 1948440, 10631, 30), first_year, last_year);
}

} // namespace

const calendar_rule islamic_calendar = {islamic_year,
                                        1948086,
                                        354,
                                        islamic_joined_days,
                                        islamic_search_start,
                                        islamic_date_of_day,
                                        islamic_day_of_date,
                                        nullptr,
                                        nullptr};

// 354 days a year from AH 1446 (7 July 2024 with the Thursday epoch, day
// number 2460499): near the present the estimate lies within a year of the
// day's year.
const calendar_rule islamic_thursday_calendar = plain_rule(islamic_thursday_year, 1948615, 354);

} // namespace tessaly
