// The Thai solar calendar: Gregorian months and days, with the Buddhist Era
// year, Gregorian year + 543 (the year has begun on 1 January since 1941; the
// calendar is proleptic before).
#include "calendar.hpp"

namespace tessaly {
namespace {

constexpr std::int64_t era_difference = 543;

std::int32_t thai_solar_year(std::int32_t year, std::int32_t bounds[2],
                             std::int8_t month_days[14]) {
  const std::int64_t gregorian_year = std::int64_t{year} - era_difference;
  if (gregorian_year < INT32_MIN) {
    return layout_unavailable;
  }
  return gregorian_calendar.layout(static_cast<std::int32_t>(gregorian_year), bounds, month_days);
}

} // namespace

// 365 days a year from 1 January 2567 (2024, day number 2460311): near the
// present the estimate lies within a year of the day's year.
const calendar_rule thai_solar_calendar = {
    .layout = thai_solar_year,
    .estimate_offset = 1523356,
    .estimate_divisor = 365,
};

} // namespace tessaly
