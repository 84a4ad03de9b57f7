// The French Republican rule: twelve months of 30 days and the complementary days.
#include "core/french_republican.hpp"

#include "core/calendars.hpp"

namespace tessaly {
namespace {

using namespace rules::french_republican;

std::int32_t french_republican_year(std::int32_t year, std::int32_t bounds[2],
                                    std::int8_t month_days[14]) {
  const std::int64_t first = new_year_day(year);
  if (!store_day_number(first, bounds[0])) {
    return layout_unavailable;
  }
  for (int i = 0; i < 12; ++i) {
    month_days[i] = 30;
  }
  // Five complementary days, six in a leap ("sextile") year.
  month_days[12] = static_cast<std::int8_t>(new_year_day(std::int64_t{year} + 1) - first - 360);
  return layout_ok;
}

} // namespace

const calendar_rule french_republican_calendar = {
    .layout = french_republican_year,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
};

} // namespace tessaly
