// The two Persian rules, and the day zero of a 2820-year Persian year.
#include "core/persian.hpp"

#include "core/calendars.hpp"
#include "tessaly.h"

#include <limits>

namespace tessaly {
namespace {

using namespace rules::persian;

bool in_table(std::int32_t year) {
  return static_cast<std::uint32_t>(year) + 1096u <= 3423u;
}

// Fills both bounds and months 1 to 12 in one form; false when a first day
// does not fit in a day number.
bool persian_year_layout(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14],
                         bool arithmetic) {
  const bool table = !arithmetic && in_table(year);
  const std::int64_t y = year;
  const std::int64_t first = table ? table_new_year_day(y) : arithmetic_day_zero(y) + 1;
  const std::int64_t next = table ? table_new_year_day(y + 1) : arithmetic_day_zero(y + 1) + 1;
  if (!store_day_number(first, bounds[0]) || !store_day_number(next, bounds[1])) {
    return false;
  }
  for (int i = 0; i < 6; ++i) {
    month_days[i] = 31;
  }
  for (int i = 6; i < 11; ++i) {
    month_days[i] = 30;
  }
  month_days[11] = static_cast<std::int8_t>(next - first - 336);
  return true;
}

std::int32_t persian_table_year(std::int32_t year, std::int32_t bounds[2],
                                std::int8_t month_days[14]) {
  if (!in_table(year)) {
    return layout_unavailable;
  }
  return persian_year_layout(year, bounds, month_days, false) ? layout_ok : layout_unavailable;
}

std::int32_t persian_arithmetic_year(std::int32_t year, std::int32_t bounds[2],
                                     std::int8_t month_days[14]) {
  return persian_year_layout(year, bounds, month_days, true) ? layout_ok : layout_unavailable;
}

} // namespace

const calendar_rule persian_calendar = {
    .layout = persian_table_year,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
};
const calendar_rule persian_modern_calendar = {
    .layout = persian_arithmetic_year,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
};

} // namespace tessaly

int persian_modern_jd0(long year) {
  // Only 32-bit years are meaningful (long is 32 bits on 64-bit Windows);
  // elsewhere wider years, like results beyond 32 bits, give 0.
  if (year < std::numeric_limits<std::int32_t>::min() ||
      year > std::numeric_limits<std::int32_t>::max()) {
    return 0;
  }
  std::int32_t day_zero = 0;
  return tessaly::store_day_number(tessaly::rules::persian::arithmetic_day_zero(year), day_zero)
             ? day_zero
             : 0;
}
