// Calendars of Gregorian months and days whose years are Gregorian years
// shifted by a fixed era difference: the Thai solar calendar (Buddhist Era,
// Gregorian year + 543; the year has begun on 1 January since 1941, and the
// calendar is proleptic before) and the Minguo calendar of the Republic of
// China (year 1 in 1912, counting on down through 0 and below before it).
#ifndef TESSALY_CORE_GREGORIAN_ERAS_HPP
#define TESSALY_CORE_GREGORIAN_ERAS_HPP

#include "core/solar.hpp"

#include <cstdint>

namespace tessaly::rules::gregorian_eras {

// An era: the Gregorian year less the era's year, and the offset the
// search's estimate counts 365 days a year from.
struct era {
  std::int32_t gregorian_offset;
  std::int32_t estimate_offset;
};

// The estimates count from 1 January 2024 (2567 and 113, day number
// 2460311): near the present they lie within a year of the day's year.
inline constexpr era thai_solar = {.gregorian_offset = -543, .estimate_offset = 1523356};
inline constexpr era minguo = {.gregorian_offset = 1911, .estimate_offset = 2419066};

// The layout of a year of an era: its Gregorian year's, which must itself
// be a 32-bit year.
template <era e>
std::int32_t year_of_era(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return solar::gregorian_year_of_era(std::int64_t{year} + e.gregorian_offset, bounds, month_days);
}

} // namespace tessaly::rules::gregorian_eras

#endif
