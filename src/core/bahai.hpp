// The Bahá'í (Badí') calendar: years from the Bahá'í era, year 1 beginning
// on 21 March 1844; nineteen months of nineteen days, with the intercalary
// days of Ayyám-i-Há (four or five) between the eighteenth and the
// nineteenth. The layout's positions: months 1 to 18, 19 Ayyám-i-Há, 20
// the last month (ʻAláʼ).
//
// Years before 172 begin on 21 March of the Gregorian calendar, so that
// Ayyám-i-Há has five days when the February inside the year has 29. From
// 172 (2015) a year begins on the day, sunset to sunset at Tehran, in which
// the March equinox falls: the shipped table's day of March, which goes to
// the Naw-Rúz of 1222. Later years do not lay out.
#ifndef TESSALY_CORE_BAHAI_HPP
#define TESSALY_CORE_BAHAI_HPP

#include "core/calendar.hpp"
#include "core/solar.hpp"

#include <cstddef>
#include <cstdint>

namespace tessaly::rules::bahai {

#include "core/bahai_naw_ruz.inc"

inline constexpr std::int32_t positions = 20;
inline constexpr std::int32_t month_length = 19;
inline constexpr std::int32_t intercalary_position = 19; // Ayyám-i-Há
// The days before Ayyám-i-Há, and the days of the year but Ayyám-i-Há.
inline constexpr std::int32_t days_before_intercalary = 18 * month_length;
inline constexpr std::int32_t days_but_intercalary = 19 * month_length;

// The Gregorian year in which a Bahá'í year begins.
inline constexpr std::int32_t gregorian_offset = 1843;

// The first year of the table and the last year that lays out: the table
// holds the Naw-Rúz of the year after it.
inline constexpr std::int32_t first_table_year = naw_ruz_table_first_year;
inline constexpr std::int32_t last_year = naw_ruz_table_first_year + naw_ruz_table_years - 2;
// The first year whose first day fits in a day number.
inline constexpr std::int32_t first_year = solar::gregorian_first_year - gregorian_offset;

// The day of March on which a year from first_year to last_year + 1 begins.
constexpr std::int32_t day_of_march(std::int64_t year) {
  if (year < first_table_year) {
    return 21;
  }
  const auto i = static_cast<std::size_t>(year - first_table_year);
  return 19 + (naw_ruz_table[i / 4] >> (2 * (i % 4)) & 3);
}

// The day number of the first day of a year from first_year to
// last_year + 1.
constexpr std::int64_t first_day(std::int64_t year) {
  const std::int64_t gregorian = year + gregorian_offset;
  const std::int64_t march_first =
      solar::first_day(gregorian, true) + 59 + (solar::leap(gregorian, true) ? 1 : 0);
  return march_first + day_of_march(year) - 1;
}

static_assert(first_day(first_year) >= INT32_MIN && first_day(first_year - 1) < INT32_MIN);
// 21 March 1844; 21 March 2015 (172); 20 March 2025 (182); 21 March 2026.
static_assert(first_day(1) == 2394647 && first_day(172) == 2457103 && first_day(182) == 2460755 &&
              first_day(183) == 2461121);

// The estimate counts 365 days a year back from the first day of the last
// year, so that the estimate of every day of the years that lay out lies
// among them: near the present it lies a year below the day's year.
inline constexpr std::int32_t estimate_offset =
    static_cast<std::int32_t>(first_day(last_year) - 365 * std::int64_t{last_year});
inline constexpr std::int32_t estimate_divisor = 365;
static_assert((first_day(last_year + 1) - 1 - estimate_offset) / estimate_divisor == last_year);

} // namespace tessaly::rules::bahai

#endif
