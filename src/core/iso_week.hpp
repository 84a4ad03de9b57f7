// ISO 8601 week dates: the year is the week-numbering year, whose week 1 is
// the week (Monday to Sunday) that holds the year's first Thursday, and so
// 4 January; its months are its 52 or 53 weeks of seven days, day 1 the
// Monday. Proleptic over every year whose weeks fit in day numbers.
#ifndef TESSALY_CORE_ISO_WEEK_HPP
#define TESSALY_CORE_ISO_WEEK_HPP

#include "core/calendar.hpp"
#include "core/solar.hpp"

#include <cstdint>

namespace tessaly::rules::iso_week {

inline constexpr std::int32_t positions = 53;
inline constexpr std::int32_t days_a_week = 7;

// The Monday of week 1: the Monday on or before 4 January (day number 0
// was a Monday). For the Gregorian calendar's years and a few either side,
// where its first day is defined.
constexpr std::int64_t first_day(std::int64_t year) {
  const std::int64_t january_4 = solar::first_day(year, true) + 3;
  return january_4 - floor_mod(january_4, days_a_week);
}

// The years whose first day and following first day fit in a day number.
inline constexpr std::int32_t first_year = solar::gregorian_first_year;
inline constexpr std::int32_t last_year = solar::gregorian_last_year;
static_assert(first_day(first_year) >= INT32_MIN && first_day(first_year - 1) < INT32_MIN &&
              first_day(last_year + 1) <= INT32_MAX && first_day(last_year + 2) > INT32_MAX);

// The estimate is the Gregorian calendar's: ISO years begin within three
// days of 1 January.
inline constexpr std::int32_t estimate_offset = solar::estimate_offset;
inline constexpr std::int32_t estimate_divisor = solar::estimate_divisor;

static_assert(first_day(2026) == 2461039 && first_day(2027) == 2461410); // 29 Dec 2025, 4 Jan 2027

} // namespace tessaly::rules::iso_week

#endif
