// The Umm al-Qura rule: a year's months from its word of the tables.
#include "core/umm_al_qura.hpp"

#include "core/calendars.hpp"

namespace tessaly {
namespace {

using namespace rules::umm_al_qura;

std::int32_t umm_al_qura_year(std::int32_t year, std::int32_t bounds[2],
                              std::int8_t month_days[14]) {
  if (year < umm_al_qura_first_year || year > umm_al_qura_last_year) {
    return layout_unavailable;
  }
  const std::uint32_t word = umm_al_qura_years[year - umm_al_qura_first_year];
  bounds[0] = umm_al_qura_origin + static_cast<std::int32_t>(word >> 12);
  for (int i = 0; i < 12; ++i) {
    month_days[i] = (word >> i & 1) != 0 ? 30 : 29;
  }
  return layout_ok;
}

} // namespace

const calendar_rule umm_al_qura_calendar = {
    .layout = umm_al_qura_year,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
};

} // namespace tessaly
