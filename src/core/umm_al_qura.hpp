// The Umm al-Qura calendar of Saudi Arabia: a lunar calendar whose months
// are those of the published calendar from AH 1343, its first year, to
// 1500, and those of the official rule at Mecca from 1501 to 1600 (1 August
// 1924 to 25 November 2174, day numbers 2423999 to 2515426). The early
// published years have months of 28 and 31 days. Years outside the table do
// not lay out: they have no Umm al-Qura date, and no other Islamic calendar
// stands in for them.
#ifndef TESSALY_CORE_UMM_AL_QURA_HPP
#define TESSALY_CORE_UMM_AL_QURA_HPP

#include "core/calendar.hpp"

#include <cstdint>

namespace tessaly::rules::umm_al_qura {

#include "umm_al_qura_table.inc"

constexpr std::int32_t year_count = umm_al_qura_last_year - umm_al_qura_first_year + 1;
static_assert(sizeof umm_al_qura_year_starts == sizeof(std::int32_t) * (year_count + 1) &&
              sizeof umm_al_qura_month_lengths == sizeof(std::uint32_t) * year_count);

// The estimate counts 355 days a year, from an offset that puts the estimate
// of every day of the table's years among them (the 258 years are 163 days
// shorter than 258 of 355 days, which leaves room): the search then reaches
// the day's year from the first day of AH 1343 to the last of AH 1600.
constexpr std::int32_t estimate_offset = 1947166, estimate_divisor = 355;

constexpr std::int32_t year_first_day(std::int32_t year) {
  return umm_al_qura_year_starts[year - umm_al_qura_first_year];
}

// A month's length from its year's word: two bits a month, the length less 28.
constexpr std::int32_t month_length(std::uint32_t word, std::int32_t k) {
  return 28 + static_cast<std::int32_t>(word >> (2 * k) & 3);
}

// The days before month k + 1 (k = 0 to 12): 28 a month and the months'
// excess, counted as the low bits of the fields plus twice the high ones.
constexpr std::int32_t days_before_month(std::uint32_t word, std::int32_t k) {
  const std::uint32_t fields = word & ((1u << (2 * (k < 12 ? k : 12))) - 1u);
  return 28 * (k < 12 ? k : 12) + bits_set(fields & 0x555555u) + 2 * bits_set(fields & 0xaaaaaau);
}

constexpr std::int32_t first_day = year_first_day(umm_al_qura_first_year);
constexpr std::int32_t last_day = umm_al_qura_year_starts[year_count] - 1;

// The table's promises, checked as it compiles: months of 28 to 31 days
// (the two bits can hold no other) that fill their years and join them up,
// and the estimate of every first and last day among the years, within a
// year of its own.
constexpr bool months_fill_their_years() {
  for (std::int32_t i = 0; i < year_count; ++i) {
    const std::uint32_t word = umm_al_qura_month_lengths[i];
    const std::int32_t length = umm_al_qura_year_starts[i + 1] - umm_al_qura_year_starts[i];
    if (word >> 24 != 0 || days_before_month(word, 12) != length) {
      return false;
    }
  }
  return true;
}
constexpr bool estimates_among_the_years() {
  for (std::int32_t i = 0; i < year_count; ++i) {
    const std::int32_t year = umm_al_qura_first_year + i;
    const std::int32_t low =
        estimate_year(umm_al_qura_year_starts[i], estimate_offset, estimate_divisor);
    const std::int32_t high =
        estimate_year(umm_al_qura_year_starts[i + 1] - 1, estimate_offset, estimate_divisor);
    if (low < umm_al_qura_first_year || high > umm_al_qura_last_year || low < year - 1 ||
        high > year + 1) {
      return false;
    }
  }
  return true;
}
static_assert(months_fill_their_years());
static_assert(estimates_among_the_years());
static_assert(first_day == 2423999 && last_day == 2515426);

} // namespace tessaly::rules::umm_al_qura

#endif
