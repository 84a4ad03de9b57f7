// The Korean and Vietnamese rules: a year's layout from its entry of the
// built-in table, as the Chinese rule lays out the host's, with no state.
#include "core/lunisolar_tables.hpp"

#include "core/calendars.hpp"

namespace tessaly {
namespace {

using namespace rules::lunisolar_tables;

template <typename Years>
std::int32_t table_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  const rules::chinese::table_year entry = Years::entry(year);
  if (!entry.in_table) {
    return layout_unavailable;
  }
  rules::chinese::lay_out_entry(year, entry, bounds, month_days);
  return layout_ok;
}

} // namespace

const calendar_rule korean_calendar = {
    .layout = table_year<korean_years>,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
};

const calendar_rule vietnamese_calendar = {
    .layout = table_year<vietnamese_years>,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
};

} // namespace tessaly
