// The Minguo calendar of the Republic of China: Gregorian months and days,
// with year 1 in 1912, so year = Gregorian year - 1911 and the years before
// Minguo 1 count on down through 0 and below.
#include "calendar.hpp"
#include "gregorian_era_shortcuts.hpp"
#include "solar.hpp"

namespace tessaly {
namespace {

constexpr std::int64_t era_difference = 1911;

std::int32_t minguo_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return solar::gregorian_year_of_era(std::int64_t{year} + era_difference, bounds, month_days);
}

using era = gregorian_era<1911, 2419066>;

} // namespace

// 365 days a year from 1 January 113 (2024, day number 2460311): near the
// present the estimate lies within a year of the day's year.
const calendar_rule minguo_calendar = {
    .layout = minguo_year,
    .estimate_offset = 2419066,
    .estimate_divisor = 365,
    .shortcuts = &era::shortcuts,
};

} // namespace tessaly
