// French Republican calendar: year 1 begins on day number 2375840
// (22 September 1792, Gregorian). Twelve months of 30 days are followed by
// five or six complementary days.
//
// Years follow a mean length of 365 + 683/2820 days. A correction term that
// steps over nine ranges of years keeps the new year near the autumn equinox
// (between 20 and 25 September, Gregorian, for years -3000 to 5000).
#ifndef TESSALY_CORE_FRENCH_REPUBLICAN_HPP
#define TESSALY_CORE_FRENCH_REPUBLICAN_HPP

#include "core/calendar.hpp"

#include <cstdint>

namespace tessaly::rules::french_republican {

// The first day of year 1 (22 September 1792), and the day number from
// which the search estimates years of 365 days.
constexpr std::int32_t year_one_first_day = 2375840;
constexpr std::int32_t estimate_offset = 2375475;
constexpr std::int32_t estimate_divisor = 365;

// A year uses the first range whose threshold lies above it; years from 487
// on use the last range.
constexpr std::int16_t french_year_thresholds[9] = {-814, -492, -331, -108, 0, 144, 301, 487, 611};
constexpr std::int16_t french_range_offsets[9] = {405, 439, 498, 469, 419, 393, 322, 184, 92};

constexpr std::int64_t new_year_day(std::int64_t year) {
  int range = 8;
  for (int i = 0; i < 9; ++i) {
    if (year < french_year_thresholds[i]) {
      range = i;
      break;
    }
  }
  // The five ranges up to year -1 count from one day earlier. The numerator
  // leaves 32 bits beyond some three million years: 64 bits throughout.
  const std::int64_t before_year_zero = range <= 4 ? 1 : 0;
  return 365 * year + estimate_offset + (683 * year + french_range_offsets[range]) / 2820 -
         before_year_zero;
}

constexpr std::int32_t first_year = -5886119, last_year = 5873110;

} // namespace tessaly::rules::french_republican

#endif
