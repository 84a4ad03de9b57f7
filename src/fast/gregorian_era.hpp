// Shortcuts of a calendar of Gregorian months and days whose years are
// Gregorian years shifted by a fixed era difference (the Thai solar and
// Minguo calendars): the Gregorian closed and column forms with the year
// shifted.
#ifndef TESSALY_FAST_GREGORIAN_ERA_HPP
#define TESSALY_FAST_GREGORIAN_ERA_HPP

#include "core/calendars.hpp"
#include "core/solar.hpp"
#include "fast/column_forms.hpp"
#include "fast/shortcuts.hpp"

#include <cstdint>

namespace tessaly {

// from_calendar's Gregorian column form over dates whose years are
// Gregorian years less gregorian_offset.
std::int32_t gregorian_days_of_era_dates(std::int32_t gregorian_offset, std::int32_t *unix_days,
                                         std::int32_t count, const std::int32_t *day,
                                         const std::int32_t *month, const std::int32_t *year);

// gregorian_offset: the Gregorian year less the era's year; the estimate
// counts 365 days a year from estimate_offset.
template <std::int32_t gregorian_offset, std::int32_t estimate_offset> struct gregorian_era {
  static constexpr std::int32_t estimate_divisor = 365;
  static constexpr std::int32_t first_year = solar::gregorian_first_year - gregorian_offset;
  static constexpr std::int32_t last_year = solar::gregorian_last_year - gregorian_offset;
  static constexpr joined_days joined =
      joined_days_of(estimate_offset, estimate_divisor, first_year, last_year);
  static_assert(joined.first < joined.last);

  static constexpr std::int64_t first_day(std::int64_t year) {
    return solar::first_day(year + gregorian_offset, true);
  }

  // Month starts of a common year and of a leap year, the year's length
  // after the twelfth (where the thirteenth, of no days, begins).
  static constexpr std::int16_t month_starts[2][16] = {
      {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365, 365, 365, 365},
      {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366, 366, 366, 366}};
  static constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
    return month_starts[length == 366 ? 1 : 0][months_before];
  }
  static void month_of(std::int32_t offset, std::int64_t length, std::int32_t &day,
                       std::int32_t &month) {
    month_of_offset(month_starts[length == 366 ? 1 : 0], offset, day, month);
  }
  using closed_forms = joined_closed_forms<first_day, month_start, month_of>;

  // The Gregorian mean year puts every 1 January within two days of it.
  static constexpr std::int64_t near_year(std::int32_t day_number) {
    return mean_year(day_number, static_cast<std::int32_t>(first_day(1)), 146097, 400);
  }
  static search_start start(std::int32_t day_number) {
    return joined_years_start(estimate_year(day_number, estimate_offset, estimate_divisor),
                              near_year(day_number), first_year, last_year);
  }
  static bool date(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                   std::int32_t &year) {
    return closed_forms::date(day_number, near_year(day_number), joined, first_year, last_year, day,
                              month, year);
  }
  static std::int32_t day_number(std::int32_t day, std::int32_t month, std::int32_t year) {
    return closed_forms::day_number(day, month, year, first_year, last_year);
  }

  // The Gregorian column form converts only days whose era year is the
  // Gregorian year's (its 32-bit forms reach some 30000 years, where the
  // estimate and the year lie well inside the years that lay out); its
  // years are shifted afterwards, which columns sharing memory must not
  // see: they go element by element.
  static std::int32_t dates(const std::int32_t *unix_days, std::int32_t count, std::int32_t *day,
                            std::int32_t *month, std::int32_t *year) {
    if (!columns::separate_dates(unix_days, count, day, month, year)) {
      return 0;
    }
    const std::int32_t done = gregorian_shortcuts.dates_of_days(unix_days, count, day, month, year);
    for (std::int32_t i = 0; i < done; ++i) {
      year[i] -= gregorian_offset; // within some 30000 of 0: no overflow
    }
    return done;
  }

  // The Gregorian column form of from_calendar over the years made
  // Gregorian as it reads them; years beyond its reach it leaves to the
  // general algorithm.
  static std::int32_t days(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                           const std::int32_t *month, const std::int32_t *year) {
    return gregorian_days_of_era_dates(gregorian_offset, unix_days, count, day, month, year);
  }

  static constexpr calendar_shortcuts shortcuts = {
      .start_search = start,
      .date_of_day = date,
      .day_of_date = day_number,
      .dates_of_days = dates,
      .days_of_dates = days,
      .joined = joined,
  };
};

} // namespace tessaly

#endif
