// Gregorian and Julian arithmetic, shared by their layout rules and their
// closed forms (astronomical years: year 0 precedes year 1 and is a leap
// year in both calendars).
#ifndef TESSALY_CORE_SOLAR_HPP
#define TESSALY_CORE_SOLAR_HPP

#include "core/calendar.hpp"

#include <cstdint>

namespace tessaly::solar {

// The search estimates a year of 365 days from this day number on.
inline constexpr std::int32_t estimate_offset = 1721060;
inline constexpr std::int32_t estimate_divisor = 365;

// Last day of the Julian calendar in the reform-joined calendar: 4 October
// 1582 (Julian) is followed by 15 October 1582 (Gregorian).
inline constexpr std::int32_t last_julian_day_number = 2299160;

// The dates that the reform-joined calendar reads as Julian. 5 October 1582
// still counts as Julian, so it names the same day as 15 October; 6 to 14
// October are read as Gregorian dates.
// Bitwise rather than short-circuit, so that columns of dates on both
// sides of the reform compute it without branches.
constexpr bool before_reform(std::int32_t day, std::int32_t month, std::int32_t year) {
  return (year < 1582) | ((year == 1582) & ((month < 10) | ((month == 10) & (day <= 5))));
}

// The years whose first day and following first day fit in a day number.
inline constexpr std::int32_t gregorian_first_year = -5884322, gregorian_last_year = 5874897;
inline constexpr std::int32_t julian_first_year = -5884201, julian_last_year = 5874776;

constexpr std::int32_t first_year(bool gregorian_leaps) {
  return gregorian_leaps ? gregorian_first_year : julian_first_year;
}
constexpr std::int32_t last_year(bool gregorian_leaps) {
  return gregorian_leaps ? gregorian_last_year : julian_last_year;
}

// Years are shifted by a whole number of cycles (400 years Gregorian, 4
// Julian) so that every year of a 32-bit day number becomes non-negative and
// the divisions need no rounding toward minus infinity.
inline constexpr std::int64_t shift_years = 5888000;
inline constexpr std::int64_t gregorian_shift_days = shift_years / 400 * 146097;
inline constexpr std::int64_t julian_shift_days = shift_years / 4 * 1461;

// Day number of 1 January: one day per year and per leap year before it.
constexpr std::int64_t first_day(std::int64_t year, bool gregorian_leaps) {
  const auto y = static_cast<std::uint64_t>(year + shift_years - 1); // the years before it
  auto leap_days = static_cast<std::int64_t>(y / 4) - shift_years / 4;
  if (gregorian_leaps) {
    leap_days +=
        static_cast<std::int64_t>(y / 400 - y / 100) - shift_years / 400 + shift_years / 100;
  }
  return 365 * year + leap_days + (gregorian_leaps ? 1721061 : 1721059);
}

constexpr bool leap(std::int64_t year, bool gregorian_leaps) {
  const auto y = static_cast<std::uint64_t>(year + shift_years);
  return y % 4 == 0 && (!gregorian_leaps || y % 100 != 0 || y % 400 == 0);
}

static_assert(first_day(1970, true) == unix_epoch_day_number && first_day(1582, false) == 2298884);
static_assert(first_day(gregorian_first_year, true) >= INT32_MIN &&
              first_day(gregorian_first_year - 1, true) < INT32_MIN &&
              first_day(gregorian_last_year + 1, true) <= INT32_MAX &&
              first_day(gregorian_last_year + 2, true) > INT32_MAX);
static_assert(first_day(julian_first_year, false) >= INT32_MIN &&
              first_day(julian_first_year - 1, false) < INT32_MIN &&
              first_day(julian_last_year + 1, false) <= INT32_MAX &&
              first_day(julian_last_year + 2, false) > INT32_MAX);

// The layout of a calendar of Gregorian months and days whose years are
// Gregorian years shifted by a fixed era difference: the Gregorian year's,
// which must itself be a 32-bit year.
year_rule gregorian_year, julian_year;
inline std::int32_t gregorian_year_of_era(std::int64_t year, std::int32_t bounds[2],
                                          std::int8_t month_days[14]) {
  if (year < INT32_MIN || year > INT32_MAX) {
    return layout_unavailable;
  }
  return gregorian_year(static_cast<std::int32_t>(year), bounds, month_days);
}

} // namespace tessaly::solar

#endif
