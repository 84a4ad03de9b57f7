// The Umm al-Qura calendar of Saudi Arabia: a lunar calendar whose months
// of 29 or 30 days are set by the published tables, here AH 1300 to 1600
// (12 November 1882 to 25 November 2174, day numbers 2408762 to 2515426).
// Years outside the tables do not lay out: they have no Umm al-Qura date,
// and no other Islamic calendar stands in for them.
#include "calendar.hpp"

namespace tessaly {
namespace {

#include "umm_al_qura_table.inc"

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

// The tables' 301 years span 111 days more than 301 years of 354 days, so
// the estimate counts 355 days a year, from an offset that keeps it within
// AH 1300 to 1600 for every day of those years: the search then reaches the
// day's year from the first day of AH 1300 to the last of AH 1600.
const calendar_rule umm_al_qura_calendar = {
    .layout = umm_al_qura_year,
    .estimate_offset = 1947166,
    .estimate_divisor = 355,
};

} // namespace tessaly
