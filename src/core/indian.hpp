// The Indian national (Saka) calendar. Saka year y begins on 22 March of
// Gregorian year y + 78, or on 21 March when that year is a leap year, and
// so always 80 days after its 1 January. Chaitra has 30 days (31 in those
// leap years), Vaisakha to Bhadra 31 and Asvina to Phalguna 30: the year is
// as long as Gregorian year y + 78, whose leap day comes before it.
#ifndef TESSALY_CORE_INDIAN_HPP
#define TESSALY_CORE_INDIAN_HPP

#include "core/calendar.hpp"
#include "core/solar.hpp"

#include <cstdint>

namespace tessaly::rules::indian {

// The first day of a Gregorian year and whether it is a leap year, counted
// the straightforward way in 64 bits (the Gregorian rule's own year range
// stops short of the Saka years whose 1 January leaves a day number while
// their 22 March does not).
constexpr std::int64_t gregorian_new_year(std::int64_t year) {
  const std::int64_t before = year - 1;
  return 1721426 + 365 * before + floor_div(before, 4) - floor_div(before, 100) +
         floor_div(before, 400);
}
constexpr bool gregorian_leap(std::int64_t year) {
  return floor_mod(year, 4) == 0 && (floor_mod(year, 100) != 0 || floor_mod(year, 400) == 0);
}

// The same first days as the Gregorian rule's, within its range.
static_assert(gregorian_new_year(1970) == unix_epoch_day_number &&
              gregorian_new_year(0) == solar::first_day(0, true) &&
              gregorian_new_year(-4713) == solar::first_day(-4713, true) &&
              gregorian_new_year(solar::gregorian_first_year) ==
                  solar::first_day(solar::gregorian_first_year, true));

// Saka year y begins 80 days after 1 January of Gregorian year y + 78.
constexpr std::int64_t first_day(std::int64_t year) {
  return gregorian_new_year(year + 78) + 80;
}

// 365 days a year from Saka 1946 (21 March 2024, day number 2460391): near
// the present the estimate lies within a year of the day's year.
constexpr std::int32_t estimate_offset = 1750101, estimate_divisor = 365;

} // namespace tessaly::rules::indian

#endif
