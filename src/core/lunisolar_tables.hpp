// The Korean and Vietnamese lunisolar calendars: the shipped year tables of
// Korea and Vietnam (data/korean-4282-4942.bin, data/vietnamese-4282-4942.bin,
// built in as they are), read by the Chinese rules. Years are numbered as in
// the tables, the Chinese way (4662 begins in 2025), from 4282 (1645) to 4942
// (2305); a leap month takes the position after the month it repeats.
//
// Unlike the Chinese calendar they need no host's table, and they leave the
// Chinese calendar's state alone: the leap month of the Chinese year laid
// out last stays that of the host's table, whatever Korean or Vietnamese
// years are laid out meanwhile. A caller finds a year's leap month in its
// layout (the position whose month number repeats the one before it).
#ifndef TESSALY_CORE_LUNISOLAR_TABLES_HPP
#define TESSALY_CORE_LUNISOLAR_TABLES_HPP

#include "core/calendar.hpp"
#include "core/chinese.hpp"

#include <cstddef>
#include <cstdint>

namespace tessaly::rules::lunisolar_tables {

inline constexpr unsigned char korean_bytes[] = {
#include "korean_table.inc"
};
inline constexpr unsigned char vietnamese_bytes[] = {
#include "vietnamese_table.inc"
};

// The tables' 661 years are 176 days longer than 661 years of 365 days, so
// the estimate counts 366 days a year, from an offset that puts the estimate
// of every day of the tables' years within one year of it and among them:
// the search then reaches the day's year from the first day of 4282 to the
// last of 4942.
constexpr std::int32_t estimate_offset = 754458, estimate_divisor = 366;

// One table's years, each read from its entry at compile time or run time.
template <const unsigned char *Bytes, std::size_t Size> struct table_years {
  static constexpr const unsigned char *bytes = Bytes;
  static constexpr std::int32_t first_year = chinese::read_int16(Bytes + 2);
  static constexpr std::int32_t year_count = chinese::read_int16(Bytes);
  static constexpr std::int32_t last_year = first_year + year_count - 1;
  static_assert(year_count > 0 && Size == 4 + 3 * std::size_t{year_count},
                "a table of whole entries");

  static constexpr chinese::table_year entry(std::int32_t year) {
    return chinese::read_year(Bytes, first_year, year_count, year);
  }
  static constexpr std::int32_t slots(const chinese::table_year &e) {
    return e.code % 14 != 0 ? 13 : 12;
  }
  // The days of the slots before slot k (0 to 13); the year's length from
  // its last slot on.
  static constexpr std::int32_t days_before_slot(const chinese::table_year &e, std::int32_t k) {
    const std::int32_t before = k < slots(e) ? k : slots(e);
    return 29 * before + bits_set(e.long_months & ((1u << before) - 1u));
  }
  static constexpr std::int32_t first_day(std::int32_t year) {
    return static_cast<std::int32_t>(chinese::anchor(year) + entry(year).code / 14);
  }
  static constexpr std::int32_t first_table_day() { return first_day(first_year); }
  static constexpr std::int32_t last_table_day() {
    return first_day(last_year) + days_before_slot(entry(last_year), 13) - 1;
  }

  // The table's promises, checked as it compiles: its years join up (each
  // ends where the next begins), each of 353 to 385 days, and the
  // estimate of every first and last day lies among them, within a year.
  static constexpr bool years_join_up() {
    for (std::int32_t y = first_year; y <= last_year; ++y) {
      const std::int32_t length = days_before_slot(entry(y), 13);
      if (length < 353 || length > 385 ||
          (y < last_year && first_day(y) + length != first_day(y + 1))) {
        return false;
      }
    }
    return true;
  }
  static constexpr bool estimates_among_the_years() {
    for (std::int32_t y = first_year; y <= last_year; ++y) {
      const std::int32_t first = first_day(y);
      const std::int32_t last = first + days_before_slot(entry(y), 13) - 1;
      const std::int32_t low = estimate_year(first, estimate_offset, estimate_divisor);
      const std::int32_t high = estimate_year(last, estimate_offset, estimate_divisor);
      if (low < first_year || high > last_year || low < y - 1 || high > y + 1) {
        return false;
      }
    }
    return true;
  }
  static_assert(years_join_up());
  static_assert(estimates_among_the_years());
};

using korean_years = table_years<korean_bytes, sizeof korean_bytes>;
using vietnamese_years = table_years<vietnamese_bytes, sizeof vietnamese_bytes>;

static_assert(korean_years::first_year == 4282 && korean_years::last_year == 4942 &&
              vietnamese_years::first_year == 4282 && vietnamese_years::last_year == 4942);

} // namespace tessaly::rules::lunisolar_tables

#endif
