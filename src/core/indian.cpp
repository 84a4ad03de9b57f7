// The Indian national rule: the months of a Saka year.
#include "core/indian.hpp"

#include "core/calendars.hpp"

namespace tessaly {
namespace {

using namespace rules::indian;

std::int32_t indian_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  // Widened before adding, so a year near the 32-bit maximum cannot overflow.
  const std::int64_t gregorian_year = std::int64_t{year} + 78;
  if (!store_day_number(gregorian_new_year(gregorian_year) + 80, bounds[0])) {
    return layout_unavailable;
  }
  // Saka 1946 maps to 2024, a leap year: it starts on day number 2460311 + 80 = 2460391 and has 31
  // + 5 * 31 + 6 * 30 = 366 days.
  month_days[0] = gregorian_leap(gregorian_year) ? 31 : 30;
  for (int i = 1; i < 6; ++i) {
    month_days[i] = 31;
  }
  for (int i = 6; i < 12; ++i) {
    month_days[i] = 30;
  }
  return layout_ok;
}

} // namespace

const calendar_rule indian_calendar = {
    .layout = indian_year,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
};

} // namespace tessaly
