// The Bahá'í rule: eighteen months of nineteen days, Ayyám-i-Há to the day
// before the last month, which ends the day before the next Naw-Rúz.
#include "core/bahai.hpp"

#include "core/calendars.hpp"

namespace tessaly {
namespace {

using namespace rules::bahai;

std::int32_t bahai_year(std::int32_t year, std::int32_t bounds[2], std::int8_t *month_days) {
  if (year < first_year || year > last_year) {
    return layout_unavailable;
  }
  const std::int64_t first = first_day(year);
  bounds[0] = static_cast<std::int32_t>(first);
  for (std::int32_t month = 0; month < positions; ++month) {
    month_days[month] = month_length;
  }
  month_days[intercalary_position - 1] =
      static_cast<std::int8_t>(first_day(std::int64_t{year} + 1) - first - days_but_intercalary);
  return layout_ok;
}

} // namespace

const calendar_rule bahai_calendar = {
    .layout = bahai_year,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
    .positions = positions,
};

} // namespace tessaly
