// The Alexandrian rule in its three eras: twelve months of 30 days and the
// epagomenal days.
#include "core/coptic.hpp"

#include "core/calendars.hpp"

namespace tessaly {
namespace {

using namespace rules::alexandrian;

// Lays out a year for three calendars that differ only in epoch: each wrapper passes its own to
// one shared function, and the rule tables at the end expose the wrappers. The sum is taken in 64
// bits because 365 days a year leaves 32 bits near year 5.9 million; a first day that cannot be
// stored fails before any month is written.
std::int32_t alexandrian_year(std::int64_t epoch, std::int32_t year, std::int32_t bounds[2],
                              std::int8_t month_days[14]) {
  const std::int64_t y = year;
  if (!store_day_number(epoch + 365 * (y - 1) + floor_div(y, 4), bounds[0])) {
    return layout_unavailable;
  }
  for (int i = 0; i < 12; ++i) {
    month_days[i] = 30;
  }
  // The floored remainder keeps this in step with floor_div above for negative years: year -1
  // gives 3, so six days, and year 0 begins 366 days after it.
  month_days[12] = floor_mod(y, 4) == 3 ? 6 : 5;
  return layout_ok;
}

std::int32_t coptic_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return alexandrian_year(coptic_epoch, year, bounds, month_days);
}

std::int32_t ethiopic_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return alexandrian_year(ethiopic_epoch, year, bounds, month_days);
}

std::int32_t amete_alem_year(std::int32_t year, std::int32_t bounds[2],
                             std::int8_t month_days[14]) {
  return alexandrian_year(amete_alem_epoch, year, bounds, month_days);
}

} // namespace

// For Coptic 1741, (2460565 - 1825100) / 365 is exactly 1741.
const calendar_rule coptic_calendar = {
    .layout = coptic_year,
    .estimate_offset = coptic_estimate_offset,
    .estimate_divisor = 365,
};
const calendar_rule ethiopic_calendar = {
    .layout = ethiopic_year,
    .estimate_offset = ethiopic_estimate_offset,
    .estimate_divisor = 365,
};
const calendar_rule ethiopic_amete_alem_calendar = {
    .layout = amete_alem_year,
    .estimate_offset = amete_alem_estimate_offset,
    .estimate_divisor = 365,
};

} // namespace tessaly
