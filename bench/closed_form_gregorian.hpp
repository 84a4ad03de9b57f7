// The closed-form Gregorian conversions used as the speed yardstick, written
// after Neri and Schneider, "Euclidean affine functions and their application
// to calendar algorithms" (Software: Practice and Experience, 2022).
//
// Both directions work in a computational calendar whose years begin on
// 1 March, so that the leap day ends the year, and whose day count is shifted
// by 82 cycles of 400 years so that all arithmetic is on unsigned 32-bit
// values. Every division is by a constant, and two of them are replaced by a
// multiplication and a shift (the Euclidean affine functions of the paper).
#ifndef TESSALY_CLOSED_FORM_GREGORIAN_HPP
#define TESSALY_CLOSED_FORM_GREGORIAN_HPP

#include <cstdint>

namespace closed_form {

struct date {
  std::int32_t year;
  std::int32_t month;
  std::int32_t day;
};

inline constexpr std::uint32_t shift_cycles = 82;
// Days from 1 March of year 0 (shifted back by the cycles) to 1 January 1970.
inline constexpr std::uint32_t unix_to_computational = 719468 + 146097 * shift_cycles;
inline constexpr std::uint32_t year_shift = 400 * shift_cycles;

// Unix day to date, for Unix days within some 32000 years of 1970.
constexpr date to_date(std::int32_t unix_day) {
  const std::uint32_t n = static_cast<std::uint32_t>(unix_day) + unix_to_computational;
  // Centuries and the day within the century.
  const std::uint32_t n1 = 4 * n + 3;
  const std::uint32_t century = n1 / 146097;
  const std::uint32_t day_of_century = n1 % 146097 / 4;
  // Years within the century: 2939745 / 2^32 approximates 4 / 1461.
  const std::uint32_t n2 = 4 * day_of_century + 3;
  const std::uint64_t p2 = std::uint64_t{2939745} * n2;
  const auto year_of_century = static_cast<std::uint32_t>(p2 >> 32);
  const std::uint32_t day_of_year = static_cast<std::uint32_t>(p2) / 2939745 / 4;
  const std::uint32_t year = 100 * century + year_of_century;
  // Month and day: 2141 / 65536 approximates 5 / 153, the mean month.
  const std::uint32_t n3 = 2141 * day_of_year + 197913;
  const std::uint32_t month = n3 >> 16;
  const std::uint32_t day = (n3 & 0xffff) / 2141;
  // January and February belong to the next civil year.
  const bool january_or_february = day_of_year >= 306;
  return {static_cast<std::int32_t>(year - year_shift) + (january_or_february ? 1 : 0),
          static_cast<std::int32_t>(january_or_february ? month - 12 : month),
          static_cast<std::int32_t>(day + 1)};
}

// Date (month 1 to 12, day 1 to 31) to Unix day, for years within some
// 32000 of 0.
constexpr std::int32_t to_unix_day(std::int32_t year, std::int32_t month, std::int32_t day) {
  const bool january_or_february = month <= 2;
  const std::uint32_t y =
      static_cast<std::uint32_t>(year) + year_shift - (january_or_february ? 1 : 0);
  const std::uint32_t m = static_cast<std::uint32_t>(january_or_february ? month + 12 : month);
  const std::uint32_t d = static_cast<std::uint32_t>(day) - 1;
  const std::uint32_t century = y / 100;
  const std::uint32_t year_days = 1461 * y / 4 - century + century / 4;
  const std::uint32_t month_days = (979 * m - 2919) / 32;
  return static_cast<std::int32_t>(year_days + month_days + d - unix_to_computational);
}

// The same forms in 64-bit arithmetic, shifted by 14700 cycles of 400
// years: every 32-bit Unix day, and every year of a 32-bit day number.
inline constexpr std::uint64_t wide_shift_cycles = 14700;
inline constexpr std::uint64_t wide_unix_to_computational = 719468 + 146097 * wide_shift_cycles;
inline constexpr std::uint64_t wide_year_shift = 400 * wide_shift_cycles;

constexpr date to_date_64(std::int32_t unix_day) {
  const std::uint64_t n =
      static_cast<std::uint64_t>(std::int64_t{unix_day} + std::int64_t{wide_unix_to_computational});
  const std::uint64_t n1 = 4 * n + 3;
  const std::uint64_t century = n1 / 146097;
  const auto day_of_century = static_cast<std::uint32_t>(n1 % 146097 / 4);
  const std::uint32_t n2 = 4 * day_of_century + 3;
  const std::uint64_t p2 = std::uint64_t{2939745} * n2;
  const auto year_of_century = static_cast<std::uint32_t>(p2 >> 32);
  const std::uint32_t day_of_year = static_cast<std::uint32_t>(p2) / 2939745 / 4;
  const std::uint32_t n3 = 2141 * day_of_year + 197913;
  const std::uint32_t month = n3 >> 16;
  const std::uint32_t day = (n3 & 0xffff) / 2141;
  const bool january_or_february = day_of_year >= 306;
  return {static_cast<std::int32_t>(static_cast<std::int64_t>(100 * century + year_of_century) -
                                    static_cast<std::int64_t>(wide_year_shift)) +
              (january_or_february ? 1 : 0),
          static_cast<std::int32_t>(january_or_february ? month - 12 : month),
          static_cast<std::int32_t>(day + 1)};
}

constexpr std::int32_t to_unix_day_64(std::int32_t year, std::int32_t month, std::int32_t day) {
  const bool january_or_february = month <= 2;
  const std::uint64_t y = static_cast<std::uint64_t>(
      std::int64_t{year} + std::int64_t{wide_year_shift} - (january_or_february ? 1 : 0));
  const std::uint64_t m = static_cast<std::uint64_t>(january_or_february ? month + 12 : month);
  const std::uint64_t century = y / 100;
  const std::uint64_t year_days = 1461 * y / 4 - century + century / 4;
  const std::uint64_t month_days = (979 * m - 2919) / 32;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(year_days + month_days) + day - 1 -
                                   static_cast<std::int64_t>(wide_unix_to_computational));
}

} // namespace closed_form

#endif
