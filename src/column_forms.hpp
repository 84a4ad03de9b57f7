// The machinery of the column forms: blocks of a column that lie within
// reach of a calendar's 32-bit closed forms convert in one loop without
// exits, which the compiler vectorises; the first block with an element
// beyond them goes element by element up to that element, where the column
// form stops. Columns that share memory go element by element throughout,
// so that every element is read before its outputs are written, as one call
// per element would.
#ifndef TESSALY_COLUMN_FORMS_HPP
#define TESSALY_COLUMN_FORMS_HPP

#include "calendar.hpp"

#include <algorithm>
#include <cstdint>

namespace tessaly::columns {

inline constexpr std::int32_t block_size = 512;
inline constexpr std::int32_t probe_size = 32;

// Whether two columns of count elements share any memory.
inline bool share(const std::int32_t *a, const std::int32_t *b, std::int32_t count) {
  const auto x = reinterpret_cast<std::uintptr_t>(a);
  const auto y = reinterpret_cast<std::uintptr_t>(b);
  const auto bytes = static_cast<std::uintptr_t>(count) * sizeof(std::int32_t);
  return x < y + bytes && y < x + bytes;
}

inline bool separate_dates(const std::int32_t *unix_days, std::int32_t count,
                           const std::int32_t *day, const std::int32_t *month,
                           const std::int32_t *year) {
  return !share(unix_days, day, count) && !share(unix_days, month, count) &&
         !share(unix_days, year, count) && !share(day, month, count) && !share(day, year, count) &&
         !share(month, year, count);
}

// Whether the Unix-day column shares memory with none of the date columns,
// which only the other way round it is written over.
inline bool separate_days(const std::int32_t *unix_days, std::int32_t count,
                          const std::int32_t *day, const std::int32_t *month,
                          const std::int32_t *year) {
  return !share(unix_days, day, count) && !share(unix_days, month, count) &&
         !share(unix_days, year, count);
}

// The smallest and the largest of count > 0 values. Selections written out
// vectorise as compares and masks, where std::min and std::max of 32-bit
// values find no instruction on the baseline processors and stay scalar.
inline void range_of(const std::int32_t *values, std::int32_t count, std::int32_t &low,
                     std::int32_t &high) {
  std::int32_t smallest = values[0], largest = values[0];
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t v = values[i];
    smallest = v < smallest ? v : smallest;
    largest = v > largest ? v : largest;
  }
  low = smallest;
  high = largest;
}

inline bool all_within(const std::int32_t *values, std::int32_t count, std::int32_t low,
                       std::int32_t high) {
  // Counting the elements outside, with no branch, lets the loop vectorise.
  std::uint32_t outside = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    outside |=
        static_cast<std::uint32_t>(values[i] < low) | static_cast<std::uint32_t>(values[i] > high);
  }
  return outside == 0;
}

// Runs a column block by block: `block(first, n)` converts a block whose
// `checked` values all lie from low to high, and `element(i)` converts one
// element of the first block that has a value outside, up to that element.
template <typename Block, typename Element>
std::int32_t in_blocks(std::int32_t count, bool separate, const std::int32_t *checked,
                       std::int32_t low, std::int32_t high, Block block, Element element) {
  std::int32_t done = 0;
  while (done < count) {
    if (checked[done] < low || checked[done] > high) {
      return done;
    }
    // A column that mixes values within and beyond reach (Persian dates
    // around its table's years) fails a short probe before it would scan a
    // whole block, so that each call costs about its own run of values.
    const std::int32_t n = std::min(block_size, count - done);
    const std::int32_t probe = std::min(probe_size, n);
    if (separate && all_within(checked + done, probe, low, high) &&
        all_within(checked + done, n, low, high)) {
      block(done, n);
      done += n;
      continue;
    }
    for (const std::int32_t end = done + (separate ? probe : n); done < end; ++done) {
      if (checked[done] < low || checked[done] > high) {
        return done;
      }
      element(done);
    }
  }
  return count;
}

// The Unix day `day` days on from the day before a month's first day, as
// from_calendar gives it: -2440588 (day number 0) for a month above 13 and
// where the day number or the Unix day would leave 32 bits. The sum's
// signed overflow is found on the wrapped sum.
constexpr std::int32_t unix_day_of(std::int32_t before_first, std::int32_t day,
                                   std::int32_t month) {
  const std::uint32_t sum =
      static_cast<std::uint32_t>(before_first) + static_cast<std::uint32_t>(day);
  const bool overflow = (((static_cast<std::uint32_t>(before_first) ^ sum) &
                          (static_cast<std::uint32_t>(day) ^ sum)) >>
                         31) != 0;
  const auto unix_day = static_cast<std::int32_t>(sum);
  const bool fits = month <= 13 && !overflow && unix_day <= INT32_MAX - unix_epoch_day_number;
  return fits ? unix_day : -unix_epoch_day_number;
}

// The Unix day of a day number, as from_calendar gives it: where it would
// not fit, the Unix day of day number 0.
inline std::int32_t unix_day_of_day_number(std::int32_t day_number) {
  constexpr std::int32_t failed = -unix_epoch_day_number;
  std::int32_t stored = failed;
  return store_day_number(std::int64_t{day_number} - unix_epoch_day_number, stored) ? stored
                                                                                    : failed;
}

struct date {
  std::int32_t day, month, year;
};

// Column forms of a calendar from two 32-bit closed forms: `to_date` of a
// Unix day from first_unix_day to last_unix_day, and `before_month` (the
// Unix day before the first of a month 1 to 13) of a year from first_year
// to last_year; both ranges must lie where the plain search and layout
// give the same.
template <date (*to_date)(std::int32_t), std::int32_t (*before_month)(std::int32_t, std::int32_t),
          std::int32_t first_unix_day, std::int32_t last_unix_day, std::int32_t first_year,
          std::int32_t last_year>
struct column_forms {
  static void dates_block(const std::int32_t *__restrict unix_days, std::int32_t count,
                          std::int32_t *__restrict day, std::int32_t *__restrict month,
                          std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      const date d = to_date(unix_days[i]);
      day[i] = d.day;
      month[i] = d.month;
      year[i] = d.year;
    }
  }
  static void days_block(std::int32_t *__restrict unix_days, std::int32_t count,
                         const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                         const std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t m = month[i];
      const std::int32_t clamped = m < 1 ? 1 : (m > 13 ? 13 : m);
      unix_days[i] = unix_day_of(before_month(year[i], clamped), day[i], m);
    }
  }
  static std::int32_t dates(const std::int32_t *unix_days, std::int32_t count, std::int32_t *day,
                            std::int32_t *month, std::int32_t *year) {
    const bool separate = separate_dates(unix_days, count, day, month, year);
    return in_blocks(
        count, separate, unix_days, first_unix_day, last_unix_day,
        [&](std::int32_t first, std::int32_t n) {
          dates_block(unix_days + first, n, day + first, month + first, year + first);
        },
        [&](std::int32_t i) {
          const date d = to_date(unix_days[i]);
          day[i] = d.day;
          month[i] = d.month;
          year[i] = d.year;
        });
  }
  static std::int32_t days(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                           const std::int32_t *month, const std::int32_t *year) {
    const bool separate = separate_days(unix_days, count, day, month, year);
    return in_blocks(
        count, separate, year, first_year, last_year,
        [&](std::int32_t first, std::int32_t n) {
          days_block(unix_days + first, n, day + first, month + first, year + first);
        },
        [&](std::int32_t i) {
          const std::int32_t m = month[i];
          const std::int32_t clamped = m < 1 ? 1 : (m > 13 ? 13 : m);
          unix_days[i] = unix_day_of(before_month(year[i], clamped), day[i], m);
        });
  }
};

} // namespace tessaly::columns

#endif
