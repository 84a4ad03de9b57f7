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
#ifndef TESSALY_CORE_COPTIC_HPP
#define TESSALY_CORE_COPTIC_HPP

#include "core/calendar.hpp"

#include <cstdint>

namespace tessaly::rules::alexandrian {

// First days of year 1, as day numbers.
constexpr std::int64_t coptic_epoch = 1825030;
constexpr std::int64_t ethiopic_epoch = 1724221;
constexpr std::int64_t amete_alem_epoch = ethiopic_epoch - (5500 * 365 + 5500 / 4);

// The first day of year y: 365 days a year and a leap day before every
// year that follows a year 3 mod 4.
template <std::int64_t epoch> constexpr std::int64_t first_day(std::int64_t year) {
  return epoch + 365 * (year - 1) + floor_div(year, 4);
}

static_assert(amete_alem_epoch == -284654);

// The estimates count 365 days a year from the first days of Coptic 1741,
// Amete Mihret 2017 and Amete Alem 7517 (11 September 2024, day number
// 2460565), so that near the present they lie within a year of the day's
// year and the search lays out one or two years.
constexpr std::int32_t coptic_estimate_offset = 1825100;
constexpr std::int32_t ethiopic_estimate_offset = 1724360;
constexpr std::int32_t amete_alem_estimate_offset = -283140;

} // namespace tessaly::rules::alexandrian

#endif
