// A synthetic Chinese year table in the library's byte format whose years
// join up, for tests and benchmarks that need many well-formed years.
//
// Months begin on mean new moons (29.530590 days apart, rounded down to whole
// days), and a year begins on the first new moon at least 35 days after its
// anchor 365 y + y / 4 + 757862, so that the new-year offset stays within 35
// to 64 days. Each year then holds the 12 or 13 months up to the next year's
// first day; a 13-month year gets a leap month after one of months 1 to 12.
#ifndef TESSALY_LUNAR_TABLE_HPP
#define TESSALY_LUNAR_TABLE_HPP

#include <cstdint>
#include <vector>

namespace lunar_table {

constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Day of new moon k, counted in 1/100000 day.
constexpr std::int64_t new_moon(std::int64_t k) {
  return floor_div(k * 2953059 + 1234567, 100000);
}

constexpr std::int64_t anchor(std::int64_t year) {
  return 365 * year + year / 4 + 757862;
}

// The first new moon at least 35 days after the anchor.
constexpr std::int64_t first_lunation(std::int64_t year) {
  const std::int64_t target = anchor(year) + 35;
  std::int64_t k = floor_div((target * 100000 - 1234567), 2953059) - 1;
  while (new_moon(k) < target) {
    ++k;
  }
  return k;
}

// Entries for years first_year .. first_year + count - 1, little-endian.
inline std::vector<unsigned char> joined_table(std::int16_t first_year, std::int16_t count) {
  std::vector<unsigned char> bytes;
  auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
      bytes.push_back(static_cast<unsigned char>(value >> (8 * i) & 0xff));
    }
  };
  put(static_cast<std::uint16_t>(count), 2);
  put(static_cast<std::uint16_t>(first_year), 2);
  for (std::int64_t year = first_year; year < first_year + count; ++year) {
    const std::int64_t k = first_lunation(year);
    const std::int64_t months = first_lunation(year + 1) - k;
    std::uint32_t long_months = 0;
    for (std::int64_t i = 0; i < months; ++i) {
      if (new_moon(k + i + 1) - new_moon(k + i) == 30) {
        long_months |= 1u << i;
      }
    }
    const auto offset = static_cast<std::uint32_t>(new_moon(k) - anchor(year));
    const auto leap_after =
        months == 13 ? static_cast<std::uint32_t>(1 + (year % 12 + 12) % 12) : 0u;
    put(long_months | (14 * offset + leap_after) << 13, 3);
  }
  return bytes;
}

} // namespace lunar_table

#endif
