// The tabular Islamic rules, Friday and Thursday epochs.
#include "core/islamic.hpp"

#include "core/calendars.hpp"

namespace tessaly {
namespace {

using namespace rules::islamic;

// The layout of a year of the tabular calendar whose year 0 begins on day
// number `year_zero`.
std::int32_t tabular_islamic_year(std::int64_t year_zero, std::int32_t year, std::int32_t bounds[2],
                                  std::int8_t month_days[14]) {
  const std::int64_t days_before = days_from_year_zero(year);
  if (!store_day_number(year_zero + days_before, bounds[0])) {
    return layout_unavailable;
  }
  for (int i = 0; i < 12; ++i) {
    month_days[i] = (i % 2 == 0) ? 30 : 29;
  }
  // A leap year's month 12 has the 355th day.
  month_days[11] =
      static_cast<std::int8_t>(days_from_year_zero(std::int64_t{year} + 1) - days_before - 325);
  return layout_ok;
}

std::int32_t islamic_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return tabular_islamic_year(year_zero_first_day, year, bounds, month_days);
}

std::int32_t islamic_thursday_year(std::int32_t year, std::int32_t bounds[2],
                                   std::int8_t month_days[14]) {
  return tabular_islamic_year(year_zero_first_day + thursday_epoch_shift, year, bounds, month_days);
}

} // namespace

const calendar_rule islamic_calendar = {
    .layout = islamic_year,
    .estimate_offset = year_zero_first_day,
    .estimate_divisor = estimate_divisor,
};

const calendar_rule islamic_thursday_calendar = {
    .layout = islamic_thursday_year,
    .estimate_offset = thursday_estimate_offset,
    .estimate_divisor = estimate_divisor,
};

} // namespace tessaly
