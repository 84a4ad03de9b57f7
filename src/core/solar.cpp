// The Gregorian and Julian rules: the months of a common or leap year from
// the first day of solar.hpp. Years outside the range fail: their first day,
// or the first day of the year after, does not fit in a day number.
#include "core/solar.hpp"

#include "core/calendars.hpp"

#include <cstring>

namespace tessaly {
namespace {

constexpr std::int8_t solar_month_lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::int32_t solar_year(std::int32_t year, bool gregorian_leaps, std::int32_t bounds[2],
                        std::int8_t month_days[14]) {
  if (year < solar::first_year(gregorian_leaps) || year > solar::last_year(gregorian_leaps)) {
    return layout_unavailable;
  }
  std::memcpy(month_days, solar_month_lengths, sizeof solar_month_lengths);
  if (solar::leap(year, gregorian_leaps)) {
    month_days[1] = 29;
  }
  bounds[0] = static_cast<std::int32_t>(solar::first_day(year, gregorian_leaps));
  return layout_ok;
}

} // namespace

std::int32_t solar::gregorian_year(std::int32_t year, std::int32_t bounds[2],
                                   std::int8_t month_days[14]) {
  return solar_year(year, true, bounds, month_days);
}

std::int32_t solar::julian_year(std::int32_t year, std::int32_t bounds[2],
                                std::int8_t month_days[14]) {
  return solar_year(year, false, bounds, month_days);
}

const calendar_rule gregorian_calendar = {
    .layout = solar::gregorian_year,
    .estimate_offset = solar::estimate_offset,
    .estimate_divisor = solar::estimate_divisor,
};
const calendar_rule julian_calendar = {
    .layout = solar::julian_year,
    .estimate_offset = solar::estimate_offset,
    .estimate_divisor = solar::estimate_divisor,
};

} // namespace tessaly
