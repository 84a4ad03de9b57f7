// Chinese lunisolar calendar from a year table that the host supplies.
//
// The library computes no astronomy: each table entry says which month slots
// are long (30 days rather than 29), whether the year has a leap month and
// after which month, and how many days after a nominal anchor the year
// begins. The anchor of year y, 365 y + y / 4 days after the anchor of year
// 0, runs about a month and a half before the earliest possible new year.
//
// Table layout, little-endian, read byte by byte so that neither alignment
// nor host byte order matters:
//   0  int16  year_count
//   2  int16  first_year
//   4  3 * year_count bytes: one 24-bit entry per year from first_year on,
//      bits 0-12 long months, bits 13-23 X = 14 * new-year offset + leap month.
#ifndef TESSALY_CORE_CHINESE_HPP
#define TESSALY_CORE_CHINESE_HPP

#include "core/calendar.hpp"

#include <atomic>
#include <cstdint>

namespace tessaly::rules::chinese {

// Process-wide: the host's table and the leap month of the year laid out
// last. Relaxed atomics give the plain-variable semantics hosts expect
// (the last writer wins) without a data race when they convert from
// several threads.
extern std::atomic<const unsigned char *> installed_table;
extern std::atomic<std::int32_t> last_intercalary_month;

// The anchor of year 0; the search estimates 365-day years from it.
constexpr std::int32_t anchor_offset = 757862;
constexpr std::int32_t estimate_divisor = 365;

constexpr std::int32_t estimate_of(std::int32_t day_number) {
  return estimate_year(day_number, anchor_offset, estimate_divisor);
}

inline std::int16_t read_int16(const unsigned char *bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

// One year's entry of the installed table.
struct table_year {
  bool in_table;
  std::uint32_t long_months; // bit i: slot i + 1 has 30 days
  std::uint32_t code;        // 14 * new-year offset + the month the leap month follows
};

// The entry of a year in a table of `count` years from `first`.
inline table_year read_year(const unsigned char *table, std::int64_t first, std::int64_t count,
                            std::int32_t year) {
  const std::int64_t index = std::int64_t{year} - first;
  if (index < 0 || index >= count) {
    return {false, 0, 0};
  }
  const unsigned char *entry = table + 4 + 3 * index;
  const std::uint32_t value =
      entry[0] | std::uint32_t{entry[1]} << 8 | std::uint32_t{entry[2]} << 16;
  return {true, value & 0x1fff, value >> 13};
}

// What a layout of the year stores as the leap month.
constexpr std::int32_t intercalary_month(std::uint32_t code) {
  return code % 14 != 0 ? static_cast<std::int32_t>(code % 14) + 1 : 0;
}

// The anchor of a year: no year of any table begins before it, nor later
// than 146 days (the largest offset) after it, and no year is longer than 13
// months of 30 days. y / 4 truncates toward zero as the table format
// defines.
constexpr std::int64_t anchor(std::int64_t year) {
  return 365 * year + year / 4 + anchor_offset;
}
constexpr std::int64_t latest_following_first_day(std::int64_t year) {
  return anchor(year) + 2047 / 14 + 13 * 30;
}

} // namespace tessaly::rules::chinese

#endif
