// Tabular Islamic calendar with the Friday epoch: year 1 begins on day
// number 1948440 (16 July 622, Julian).
//
// Twelve months alternate 30 and 29 days; in eleven years of each 30-year
// cycle month 12 gains a thirtieth day. A cycle is 30 * 354 + 11 = 10631
// days, and the leap days so far in a cycle are (11 b + 3) / 30 for its
// year b, which puts the leaps in years 2, 5, 7, 10, 13, 16, 18, 21, 24, 26
// and 29.
#include "calendar.hpp"

namespace tessaly {
namespace {

std::int32_t islamic_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  const std::int64_t y = year;
  const std::int64_t b = floor_mod(y, 30);
  const std::int64_t c = 11 * b + 3;
  // 10631 * cycles leaves 32 bits for far negative years: 64 bits throughout.
  const std::int64_t first = 10631 * ((y - b) / 30) + 354 * b + 1948086 + c / 30;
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

constexpr std::int32_t first_year = -6065558, last_year = 6054562;

// A mean year is 10631 / 30 days.
search_start islamic_search_start(std::int32_t day_number) {
  return joined_years_start(estimate_year(day_number, 1948086, 354),
                            mean_year(day_number, 1948440, 10631, 30), first_year, last_year);
}

} // namespace

const calendar_rule islamic_calendar = {islamic_year,
                                        1948086,
                                        354,
                                        joined_days_of(1948086, 354, first_year, last_year),
                                        islamic_search_start,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};

} // namespace tessaly
