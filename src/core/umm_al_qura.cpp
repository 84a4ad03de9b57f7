// The Umm al-Qura rule: a year's first day and its months from the table.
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
  const std::uint32_t word = umm_al_qura_month_lengths[year - umm_al_qura_first_year];
  bounds[0] = year_first_day(year);
  for (int i = 0; i < 12; ++i) {
    month_days[i] = static_cast<std::int8_t>(month_length(word, i));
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
