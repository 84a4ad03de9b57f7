// The Alexandrian calendar of the Coptic and Ethiopian churches, in three
// eras: the Coptic Era of the Martyrs (year 1 begins on 29 August 284,
// Julian), the Ethiopic Amete Mihret (29 August 8, Julian) and the Ethiopic
// Amete Alem, which counts 5500 years more than Amete Mihret.
//
// Twelve months of 30 days are followed by a thirteenth of 5 days, 6 in the
// year before every fourth year (year mod 4 = 3), as in the Julian calendar
// whose leap day it mirrors. Year y therefore begins 365 (y - 1) + floor(y/4)
// days after year 1; 5500 is a multiple of 4, so the Amete Alem years keep
// the same leap years.
#include "calendar.hpp"

namespace tessaly {
namespace {

// First days of year 1, as day numbers.
constexpr std::int64_t coptic_epoch = 1825030;
constexpr std::int64_t ethiopic_epoch = 1724221;
constexpr std::int64_t amete_alem_epoch = ethiopic_epoch - (5500 * 365 + 5500 / 4);

std::int32_t alexandrian_year(std::int64_t epoch, std::int32_t year, std::int32_t bounds[2],
                              std::int8_t month_days[14]) {
  const std::int64_t y = year;
  if (!store_day_number(epoch + 365 * (y - 1) + floor_div(y, 4), bounds[0])) {
    return layout_unavailable;
  }
  for (int i = 0; i < 12; ++i) {
    month_days[i] = 30;
  }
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

static_assert(amete_alem_epoch == -284654);

} // namespace

// The estimates count 365 days a year from the first days of Coptic 1741,
// Amete Mihret 2017 and Amete Alem 7517 (11 September 2024, day number
// 2460565), so that near the present they lie within a year of the day's
// year and the search lays out one or two years.
const calendar_rule coptic_calendar = {
    .layout = coptic_year,
    .estimate_offset = 1825100,
    .estimate_divisor = 365,
};
const calendar_rule ethiopic_calendar = {
    .layout = ethiopic_year,
    .estimate_offset = 1724360,
    .estimate_divisor = 365,
};
const calendar_rule ethiopic_amete_alem_calendar = {
    .layout = amete_alem_year,
    .estimate_offset = -283140,
    .estimate_divisor = 365,
};

} // namespace tessaly
