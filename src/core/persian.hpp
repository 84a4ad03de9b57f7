// Persian solar calendar in two forms that share one era (year 1 begins on
// day number 1948321) and one month structure: six months of 31 days, five
// of 30, and a twelfth of 29, or 30 in a leap year.
//
// The range-table form (index 5) follows a mean year of 365 + 303/1250
// days with a correction that steps over twelve ranges of years; it is
// defined for years -1096 to 2327 and matches the official new-year dates.
// The arithmetic form (index 8) is the 2820-year cycle with 683 leap years,
// defined for every year.
#ifndef TESSALY_CORE_PERSIAN_HPP
#define TESSALY_CORE_PERSIAN_HPP

#include "core/calendar.hpp"

#include <cstdint>

namespace tessaly::rules::persian {

// The first day of year 1 in both forms; the day number that the range
// table's new years count 365 days a year from (a day later from year -3
// on), from which the search also estimates.
constexpr std::int32_t year_one_first_day = 1948321;
constexpr std::int32_t era_base = 1947954;
constexpr std::int32_t estimate_offset = era_base;
constexpr std::int32_t estimate_divisor = 365;
// Both forms keep close to a mean year of 365 + 683 / 2820 days: 1029983
// days in 2820 years, the arithmetic form's cycle.
constexpr std::int64_t cycle_days = 1029983;
constexpr std::int64_t cycle_years = 2820;

// Last year of each range of the table form; the last range also serves
// the year after it, so that year 2327 ends on that range's own formula.
constexpr std::int16_t persian_range_last_years[11] = {-709, -222, -4,   5,    393, 719,
                                                       785,  1144, 1634, 1700, 1865};
constexpr std::int16_t persian_range_offsets[12] = {1108, 1047, 984, 1249, 952, 891,
                                                    930,  866,  869, 844,  848, 852};

constexpr std::int64_t table_new_year_day(std::int64_t year) {
  int range = 11;
  for (int i = 0; i < 11; ++i) {
    if (year <= persian_range_last_years[i]) {
      range = i;
      break;
    }
  }
  const std::int64_t base = year < -3 ? era_base : era_base + 1;
  return 365 * year + (303 * year + persian_range_offsets[range]) / 1250 + base;
}

// Day zero of a year in the 2820-year form: the last day of the year before.
// e is the year's place in its cycle, counted from 474 so that the leap days
// so far are (31 e - 5) / 128.
constexpr std::int64_t arithmetic_day_zero(std::int64_t year) {
  // 281999526 = 100000 * 2820 - 474 keeps the dividend positive for every
  // year this form is asked for, so rem is the cycle position.
  const std::int64_t e = (year + 281999526) % cycle_years + 474;
  const std::int64_t cycles = (year - e) / cycle_years;
  return (31 * e - 5) / 128 + cycle_days * cycles + 365 * (e - 1) + year_one_first_day - 1;
}

constexpr std::int32_t table_first_year = -1096, table_last_year = 2327;
constexpr std::int32_t arithmetic_first_year = -5884948, arithmetic_last_year = 5874281;

} // namespace tessaly::rules::persian

#endif
