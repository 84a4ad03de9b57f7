// The Hindu calendars of modern almanacs, from the tables built in
// (hindu_tables.inc, made from the astronomy of tools/hindu):
//
//   - lunisolar, amanta: a Shaka year's months are its lunations, new moon
//     to new moon, as civil days at New Delhi; 12 or 13 positions, an
//     adhika month standing before the month of its name;
//   - Vikram (Shaka year + 135): the same days in months that run full
//     moon to full moon, the dark half first. An adhika month keeps its
//     new-moon span and stands between the two halves of the month of its
//     name; the year begins with Chaitra's bright half and ends with the
//     next Chaitra's dark half, so it has 13 to 16 positions;
//   - Tamil solar: months from the Sun's entry into each sidereal sign (at
//     Chennai), Chithirai to Panguni, in Shaka years.
//
// A day is the civil day's position in its month: every civil day is one
// date. Only the tables' years lay out (Shaka 1821 to 2022, 11 April 1899
// to 29 March 2101 for the lunisolar years; the Tamil years from 13 April
// 1899); every other year fails.
#ifndef TESSALY_CORE_HINDU_HPP
#define TESSALY_CORE_HINDU_HPP

#include "core/calendar.hpp"

#include <cstdint>

namespace tessaly::rules::hindu {

#include "core/hindu_tables.inc"

inline constexpr std::int32_t lunar_last_year = lunar_first_year + lunar_year_count - 1;
inline constexpr std::int32_t tamil_last_year = tamil_first_year + tamil_year_count - 1;
inline constexpr std::int32_t vikram_offset = 135; // Vikram year = Shaka year + 135
inline constexpr std::int32_t vikram_first_year = lunar_first_year + vikram_offset;
inline constexpr std::int32_t vikram_last_year = lunar_last_year + vikram_offset;

inline constexpr std::int32_t lunar_positions = month_positions; // 12 or 13 lunations
inline constexpr std::int32_t vikram_positions = 16;
inline constexpr std::int32_t tamil_positions = month_positions; // twelve months

// The fields of a lunation record the layouts read.
constexpr std::int32_t lunation_days(std::int32_t i) {
  return (lunations[i] >> 54 & 1) != 0 ? 30 : 29;
}
constexpr std::int32_t bright_half_days(std::int32_t i) {
  return static_cast<std::int32_t>(lunations[i] >> 55 & 31);
}
constexpr bool adhika(std::int32_t i) {
  return (lunations[i] >> 52 & 1) != 0;
}

// A lunisolar year of the table (Shaka year - lunar_first_year): its first
// lunation, the one after its last, and its first day number.
constexpr std::int32_t first_lunation(std::int32_t index) {
  return static_cast<std::int32_t>(lunar_years[index] & 0xfff);
}
constexpr std::int32_t lunar_year_first_day(std::int32_t index) {
  return lunar_first_day + static_cast<std::int32_t>(lunar_years[index] >> 12);
}
inline constexpr std::int32_t lunar_end_day = lunar_year_first_day(lunar_year_count);

// The months of the Vikram year that begins with lunar year `index`, into
// `month_days` (at least vikram_positions); returns how many. A half
// month joins the one before it where both belong to the same month: the
// halves of an adhika month, and the dark half of a lunation with the
// bright half of the next where neither is adhika.
constexpr std::int32_t vikram_months(std::int32_t index, std::int8_t *month_days) {
  const std::int32_t from = first_lunation(index), to = first_lunation(index + 1);
  std::int32_t count = 0;
  std::int32_t days = bright_half_days(from);
  for (std::int32_t i = from; i < to; ++i) {
    const std::int32_t dark = lunation_days(i) - bright_half_days(i);
    if (adhika(i)) {
      days += dark;
    } else {
      month_days[count++] = static_cast<std::int8_t>(days);
      days = dark;
    }
    if (i + 1 < to) {
      if (adhika(i) || adhika(i + 1)) {
        month_days[count++] = static_cast<std::int8_t>(days);
        days = bright_half_days(i + 1);
      } else {
        days += bright_half_days(i + 1);
      }
    }
  }
  month_days[count++] = static_cast<std::int8_t>(days);
  return count;
}

// A Tamil year of the table (Shaka year - tamil_first_year): its first day
// number, the anchor of a sidereal year of 365.256363 days moved by the
// year's stored days, and its month lengths.
constexpr std::int32_t tamil_year_first_day(std::int32_t index) {
  const std::int64_t k = index;
  const auto shift = static_cast<std::int8_t>(tamil_years[index] >> 24 & 0xff);
  return tamil_first_day + static_cast<std::int32_t>(365 * k + k * 256363 / 1000000) + shift;
}
constexpr std::int32_t tamil_month_days(std::int32_t index, std::int32_t month) {
  return 29 + static_cast<std::int32_t>(tamil_years[index] >> (2 * month) & 3);
}
constexpr std::int32_t tamil_year_days(std::int32_t index) {
  std::int32_t days = 0;
  for (std::int32_t month = 0; month < 12; ++month) {
    days += tamil_month_days(index, month);
  }
  return days;
}
inline constexpr std::int32_t tamil_end_day =
    tamil_year_first_day(tamil_year_count - 1) + tamil_year_days(tamil_year_count - 1);

// The estimates count 366 days a year back from the day after the last
// year, so that the estimate of every day of the tables' years lies among
// them (a year of the tables averages 365.25 days, so 365 would put the
// first days before the first year): the search then finds every day's
// year, at most a year or two from the estimate.
inline constexpr std::int32_t estimate_divisor = 366;
inline constexpr std::int32_t lunar_estimate_offset =
    lunar_end_day - estimate_divisor * (lunar_last_year + 1);
inline constexpr std::int32_t vikram_estimate_offset =
    lunar_estimate_offset - estimate_divisor * vikram_offset;
inline constexpr std::int32_t tamil_estimate_offset =
    tamil_end_day - estimate_divisor * (tamil_last_year + 1);

static_assert(estimate_year(lunar_year_first_day(0), lunar_estimate_offset, estimate_divisor) ==
                  lunar_first_year &&
              estimate_year(lunar_end_day - 1, lunar_estimate_offset, estimate_divisor) ==
                  lunar_last_year);
static_assert(estimate_year(lunar_year_first_day(0), vikram_estimate_offset, estimate_divisor) ==
                  vikram_first_year &&
              estimate_year(lunar_end_day - 1, vikram_estimate_offset, estimate_divisor) ==
                  vikram_last_year);
static_assert(estimate_year(tamil_year_first_day(0), tamil_estimate_offset, estimate_divisor) ==
                  tamil_first_year &&
              estimate_year(tamil_end_day - 1, tamil_estimate_offset, estimate_divisor) ==
                  tamil_last_year);

// Shaka 1821 began on 11 April 1899 (day number 2414756), Shaka 1947 on
// 30 March 2025 (2460765), Shaka 2022 ends on 29 March 2101; Chithirai 1
// (Puthandu) of 1947 was 14 April 2025.
static_assert(lunar_year_first_day(0) == 2414756 && lunar_year_first_day(1947 - 1821) == 2460765 &&
              lunar_end_day - 1 == 2488522);
static_assert(tamil_year_first_day(1947 - 1821) == 2460780);

} // namespace tessaly::rules::hindu

#endif
