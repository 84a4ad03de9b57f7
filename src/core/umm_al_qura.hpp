// The Umm al-Qura calendar of Saudi Arabia: a lunar calendar whose months
// of 29 or 30 days are set by the published tables, here AH 1300 to 1600
// (12 November 1882 to 25 November 2174, day numbers 2408762 to 2515426).
// Years outside the tables do not lay out: they have no Umm al-Qura date,
// and no other Islamic calendar stands in for them.
#ifndef TESSALY_CORE_UMM_AL_QURA_HPP
#define TESSALY_CORE_UMM_AL_QURA_HPP

#include "core/calendar.hpp"

#include <cstdint>

namespace tessaly::rules::umm_al_qura {

#include "umm_al_qura_table.inc"

// The tables' 301 years span 111 days more than 301 years of 354 days, so
// the estimate counts 355 days a year, from an offset that keeps it within
// AH 1300 to 1600 for every day of those years: the search then reaches the
// day's year from the first day of AH 1300 to the last of AH 1600.
constexpr std::int32_t estimate_offset = 1947166, estimate_divisor = 355;

constexpr std::int32_t year_first_day(std::int32_t year) {
  return umm_al_qura_origin +
         static_cast<std::int32_t>(umm_al_qura_years[year - umm_al_qura_first_year] >> 12);
}

// The days before month k + 1 (k = 0 to 12): 29 a month and one more for
// each month of 30 before it.
constexpr std::int32_t days_before_month(std::uint32_t word, std::int32_t k) {
  const std::uint32_t months_of_30 = word & ((1u << k) - 1u) & 0xfffu;
  return 29 * k + bits_set(months_of_30);
}

constexpr std::int32_t last_day =
    year_first_day(umm_al_qura_last_year) + days_before_month(umm_al_qura_years[300], 12) - 1;
static_assert(year_first_day(umm_al_qura_first_year) == 2408762 && last_day == 2515426);

} // namespace tessaly::rules::umm_al_qura

#endif
