// Hebrew calendar arithmetic, counted from the creation era (year 1 begins
// on day number 347998).
//
// A year begins at the mean new moon (molad) of Tishri, counted in parts of
// 1/25920 day from the molad of year 1, and is then postponed by the four
// classical rules so that the year has an allowed length and the new year
// never falls on a Sunday, Wednesday or Friday. The lengths of Heshvan and
// Kislev absorb the year's length; leap years insert Adar II at position 7.
#ifndef TESSALY_CORE_HEBREW_HPP
#define TESSALY_CORE_HEBREW_HPP

#include "core/calendar.hpp"

#include <cstdint>

namespace tessaly::rules::hebrew {

constexpr std::int64_t parts_per_day = 25920;
// A lunation of 29 days 13753 parts.
constexpr std::int64_t lunation_parts = 29 * parts_per_day + 13753;

// The search estimates years of 365 days from this day number on, two days
// before the first day of year 1.
constexpr std::int32_t era_day_number = 347996;
constexpr std::int32_t estimate_divisor = 365;
constexpr std::int32_t year_one_first_day = era_day_number + 2;

// The calendar repeats exactly every 689472 years (8527680 months, 329
// times the 25920 lunations that make 765433 whole days), which are
// 251827457 days, a whole number of weeks. Shifting every 32-bit year by
// 3115 such cycles makes it positive, so that the arithmetic below is on
// unsigned 64-bit values and every division is by a constant without
// rounding corrections.
constexpr std::uint64_t cycle_years = 689472;
constexpr std::int64_t cycle_days = 251827457;
constexpr std::uint64_t cycle_months = cycle_years * 235 / 19;
constexpr std::uint64_t shift_cycles = 3115;
static_assert(cycle_months % 25920 == 0 && cycle_days % 7 == 0 &&
              shift_cycles * cycle_years > std::uint64_t{1} << 31);

constexpr std::uint64_t shifted(std::int64_t year) {
  return static_cast<std::uint64_t>(year + static_cast<std::int64_t>(shift_cycles * cycle_years));
}

// Years 3, 6, 8, 11, 14, 17 and 19 of the 19-year cycle have 13 months:
// bit p is set for the year at position p (0 to 18) of its cycle, three
// cycles in a row so that the years before and after read the same way.
constexpr std::uint64_t leap_positions =
    1u << 2 | 1u << 5 | 1u << 7 | 1u << 10 | 1u << 13 | 1u << 16 | 1u << 18;
constexpr std::uint64_t leap_years_around =
    leap_positions | leap_positions << 19 | leap_positions << 38;

// The first day of a year from the day and parts of its molad: a day
// later when the molad falls 18 hours or more into its day, one more when
// that would be the first, fourth or sixth day of the week; two days for a
// common year that would otherwise be 356 days long and one for a year
// after a leap year that would otherwise be 382. Chosen without branches,
// which random days would mispredict.
constexpr std::uint64_t postponed(std::uint64_t day, std::uint64_t weekday, std::uint64_t parts,
                                  std::uint64_t leap, std::uint64_t leap_before) {
  const std::uint64_t long_common = static_cast<std::uint64_t>(weekday == 3) &
                                    static_cast<std::uint64_t>(parts > 9923) & (leap ^ 1u);
  const std::uint64_t short_leap_before = static_cast<std::uint64_t>(weekday == 2) &
                                          static_cast<std::uint64_t>(parts > 16788) & leap_before;
  const std::uint64_t late = static_cast<std::uint64_t>(parts >= 19440);
  const std::uint64_t w = weekday + late == 7 ? 0 : weekday + late;
  const std::uint64_t regular = late + ((0b1010010u >> w) & 1u);
  return day + (long_common != 0 ? 2 : (short_leap_before != 0 ? 1 : regular));
}

struct hebrew_bounds {
  std::int64_t first; // first day of the year
  std::int64_t next;  // first day of the year after
  bool leap;
};

// Both new years of a year. One division by 19 places the year in its
// cycle, which gives the months elapsed before it and the leap years
// around it; the molad of the next year is the molad of this one 12 or 13
// lunations (of 29 days 13753 parts) on.
constexpr hebrew_bounds bounds_of(std::int64_t year) {
  const std::uint64_t before = shifted(year) - 1; // years elapsed before the year
  const std::uint64_t cycles = before / 19;
  const std::uint64_t position = before % 19;
  const std::uint64_t leap_before = leap_years_around >> (position + 18) & 1u;
  const std::uint64_t leap = leap_years_around >> (position + 19) & 1u;
  const std::uint64_t leap_after = leap_years_around >> (position + 20) & 1u;
  // 235 months a cycle, 12 a year, and the leap months so far in the cycle.
  const std::uint64_t months = 235 * cycles + 12 * position + (7 * position + 1) / 19;
  // 5604 parts: the first molad's fraction of its day.
  const std::uint64_t all_parts = 13753 * months + 5604;
  const std::uint64_t day = 29 * months + 2 + all_parts / parts_per_day;
  const std::uint64_t parts = all_parts % parts_per_day;
  const std::uint64_t weekday = day % 7;

  const std::uint64_t lunations = 12 + leap;
  const std::uint64_t next_parts_all = parts + 13753 * lunations; // below 8 days
  const std::uint64_t carry = next_parts_all / parts_per_day;
  const std::uint64_t next_parts = next_parts_all - carry * parts_per_day;
  const std::uint64_t next_day = day + 29 * lunations + carry;
  // 29 * 12 and 29 * 13 days are 5 and 6 days past whole weeks.
  std::uint64_t next_weekday = weekday + 5 + leap + carry; // below 21
  next_weekday -= next_weekday >= 7 ? 7 : 0;
  next_weekday -= next_weekday >= 7 ? 7 : 0;

  constexpr std::int64_t origin =
      era_day_number - static_cast<std::int64_t>(shift_cycles) * cycle_days;
  return {
      static_cast<std::int64_t>(postponed(day, weekday, parts, leap, leap_before)) + origin,
      static_cast<std::int64_t>(postponed(next_day, next_weekday, next_parts, leap_after, leap)) +
          origin,
      leap != 0};
}

static_assert(bounds_of(1).first == year_one_first_day && bounds_of(5785).first == 2460587 &&
              bounds_of(5784).next == 2460587 && bounds_of(5784).leap && !bounds_of(5785).leap);

// Tishri, Heshvan, Kislev, Tevet, Shevat, Adar (I), Adar II, Nisan, Iyar,
// Sivan, Tammuz, Av, Elul, in a common and a leap year of regular length.
constexpr std::int8_t common_months[14] = {30, 29, 30, 29, 30, 29, 0, 30, 29, 30, 29, 30, 29, 0};
constexpr std::int8_t leap_months[14] = {30, 29, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29, 0};

// Years whose first day and following first day fit in a day number.
constexpr std::int32_t first_year = -5880492, last_year = 5878588;

} // namespace tessaly::rules::hebrew

#endif
