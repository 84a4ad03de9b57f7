// The Thai solar calendar: Gregorian months and days, with the Buddhist Era
// year, Gregorian year + 543 (the year has begun on 1 January since 1941; the
// calendar is proleptic before).
#include "calendar.hpp"
#include "gregorian_era_shortcuts.hpp"
#include "solar.hpp"

namespace tessaly {
namespace {

constexpr std::int64_t era_difference = 543;

std::int32_t thai_solar_year(std::int32_t year, std::int32_t bounds[2],
                             std::int8_t month_days[14]) {
  return solar::gregorian_year_of_era(std::int64_t{year} - era_difference, bounds, month_days);
}

using era = gregorian_era<-543, 1523356>;

} // namespace

// 365 days a year from 1 January 2567 (2024, day number 2460311): near the
// present the estimate lies within a year of the day's year.
const calendar_rule thai_solar_calendar = {
    .layout = thai_solar_year,
    .estimate_offset = 1523356,
    .estimate_divisor = 365,
    .shortcuts = &era::shortcuts,
};

} // namespace tessaly
