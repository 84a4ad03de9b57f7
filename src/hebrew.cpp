// Hebrew calendar, counted from the creation era (year 1 begins on day
// number 347998).
//
// A year begins at the mean new moon (molad) of Tishri, counted in parts of
// 1/25920 day from the molad of year 1, and is then postponed by the four
// classical rules so that the year has an allowed length and the new year
// never falls on a Sunday, Wednesday or Friday. The lengths of Heshvan and
// Kislev absorb the year's length; leap years insert Adar II at position 7.
#include "calendar.hpp"

namespace tessaly {
namespace {

constexpr std::int64_t parts_per_day = 25920;
constexpr std::int64_t era_day_number = 347996;

// Years 3, 6, 8, 11, 14, 17 and 19 of the 19-year cycle have 13 months.
constexpr bool is_leap(std::int64_t year) {
  return floor_mod(7 * year - 6, 19) > 11;
}

// First day of a year. Everything is formed in 64 bits so that years beyond
// the 32-bit range of the month count stay exact.
std::int64_t new_year_day(std::int64_t year) {
  // Months elapsed before the year: 235 per 19-year cycle, then 12 per year
  // of the current cycle plus its leap months so far.
  const std::int64_t b = floor_mod(year - 1, 19);
  const std::int64_t months = 235 * ((year - 1 - b) / 19) + 12 * b + (7 * b + 1) / 19;

  // 25920 lunations of 29 days 13753 parts are exactly 765433 days; split
  // the count there so that the parts never leave 32 bits.
  const std::int64_t g = floor_mod(months, 25920);
  const std::int64_t k = (months - g) / 25920;
  const std::int64_t h = 13753 * g + 5604; // 5604 parts: the first molad's fraction of its day
  std::int64_t day = 765433 * k + 29 * g + 2 + h / parts_per_day;
  const std::int64_t parts = h % parts_per_day;

  // Weekday of the molad: 0 is the seventh day, 1 the first, 2 the second.
  const std::int64_t weekday = floor_mod(day, 7);
  if (weekday == 3 && parts > 9923 && !is_leap(year)) {
    day += 2; // a common year would otherwise be 356 days long
  } else if (weekday == 2 && parts > 16788 && is_leap(year - 1)) {
    day += 1; // the leap year before would otherwise be 382 days long
  } else {
    if (parts >= 19440) {
      day += 1; // the molad falls 18 hours or more into its day
    }
    const std::int64_t w = floor_mod(day, 7);
    if (w == 1 || w == 4 || w == 6) {
      day += 1; // not on the first, fourth or sixth day
    }
  }
  return day + era_day_number;
}

std::int32_t hebrew_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  const std::int64_t first = new_year_day(year);
  if (!store_day_number(first, bounds[0])) {
    return layout_unavailable;
  }
  const std::int64_t length = new_year_day(std::int64_t{year} + 1) - first;
  const bool leap = is_leap(year);
  // Tishri, Heshvan, Kislev, Tevet, Shevat, Adar (I), Adar II, Nisan, Iyar,
  // Sivan, Tammuz, Av, Elul.
  constexpr std::int8_t lengths[13] = {30, 29, 30, 29, 30, 29, 0, 30, 29, 30, 29, 30, 29};
  for (int i = 0; i < 13; ++i) {
    month_days[i] = lengths[i];
  }
  if (leap) {
    month_days[5] = 30;
    month_days[6] = 29;
  }
  if (length == 353 || length == 383) {
    month_days[2] = 29; // deficient year
  } else if (length == 355 || length == 385) {
    month_days[1] = 30; // complete year
  }
  return layout_ok;
}

// Years whose first day and following first day fit in a day number.
constexpr std::int32_t first_year = -5880492, last_year = 5878588;

// A mean year is 235 / 19 months of 765433 / 25920 days; new years stay
// within some 30 days of it.
search_start hebrew_search_start(std::int32_t day_number) {
  return joined_years_start(estimate_year(day_number, 347996, 365),
                            mean_year(day_number, 347998, 235 * 765433, 19 * 25920), first_year,
                            last_year);
}

} // namespace

const calendar_rule hebrew_calendar = {hebrew_year,
                                       347996,
                                       365,
                                       joined_days_of(347996, 365, first_year, last_year),
                                       hebrew_search_start,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};

} // namespace tessaly
