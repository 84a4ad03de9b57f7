// The Hebrew rule: the year's length, from its two new years, gives its
// months.
#include "core/hebrew.hpp"

#include "core/calendars.hpp"

#include <cstring>

namespace tessaly {
namespace {

using namespace rules::hebrew;

std::int32_t hebrew_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  const hebrew_bounds year_bounds = bounds_of(year);
  if (!store_day_number(year_bounds.first, bounds[0])) {
    return layout_unavailable;
  }
  // Leap years have 383 to 385 days, common years 353 to 355.
  const std::int64_t length = year_bounds.next - year_bounds.first;
  const bool leap = length > 370;
  std::memcpy(month_days, leap ? leap_months : common_months, 14);
  // A deficient year (353 or 383 days) shortens Kislev, a complete one (355
  // or 385) lengthens Heshvan.
  const std::int64_t excess = length - (leap ? 383 : 353);
  month_days[1] = static_cast<std::int8_t>(excess == 2 ? 30 : 29);
  month_days[2] = static_cast<std::int8_t>(excess == 0 ? 29 : 30);
  return layout_ok;
}

} // namespace

const calendar_rule hebrew_calendar = {
    .layout = hebrew_year,
    .estimate_offset = era_day_number,
    .estimate_divisor = estimate_divisor,
};

} // namespace tessaly
