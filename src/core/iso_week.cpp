// The ISO week rule: the weeks between two week-numbering years' Mondays.
#include "core/iso_week.hpp"

#include "core/calendars.hpp"

namespace tessaly {
namespace {

using namespace rules::iso_week;

// Writes one entry a week, so month_days must have room for 53.
std::int32_t iso_week_year(std::int32_t year, std::int32_t bounds[2], std::int8_t *month_days) {
  // Within this range the first day fits in 32 bits, so the cast below loses nothing.
  if (year < first_year || year > last_year) {
    return layout_unavailable;
  }
  const std::int64_t first = first_day(year);
  bounds[0] = static_cast<std::int32_t>(first);
  // Both days are Mondays, so the division is exact: 2026 gives (2461410 - 2461039) / 7 = 53.
  const auto weeks = static_cast<std::int32_t>((first_day(std::int64_t{year} + 1) - first) / 7);
  for (std::int32_t week = 0; week < weeks; ++week) {
    month_days[week] = days_a_week;
  }
  return layout_ok;
}

} // namespace

const calendar_rule iso_week_calendar = {
    .layout = iso_week_year,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
    .positions = positions,
};

} // namespace tessaly
