// The machinery of the column forms: blocks of a column that lie within
// reach of a calendar's 32-bit closed forms convert in one loop without
// exits, which the compiler vectorises; the first block with an element
// beyond them goes element by element up to that element, where the column
// form stops. Columns that share memory go element by element throughout,
// so that every element is read before its outputs are written, as one call
// per element would.
#ifndef TESSALY_FAST_COLUMN_FORMS_HPP
#define TESSALY_FAST_COLUMN_FORMS_HPP

#include "core/calendar.hpp"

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

// The values from low to high.
struct within {
  std::int32_t low, high;
  constexpr bool operator()(std::int32_t value) const { return value >= low && value <= high; }
};

template <typename Takes>
bool all_taken(const std::int32_t *values, std::int32_t count, Takes takes) {
  // Counting the elements left, with no branch, lets the loop vectorise.
  std::uint32_t left = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    left |= static_cast<std::uint32_t>(!takes(values[i]));
  }
  return left == 0;
}

inline bool all_within(const std::int32_t *values, std::int32_t count, std::int32_t low,
                       std::int32_t high) {
  return all_taken(values, count, within{low, high});
}

// Whether every date of a block lies in years first_year to last_year and
// has a month of 1 to 13 and a day within 2^30 of 0: in years of reach its
// Unix day then needs neither the clamp of the month nor the checks of
// unix_day_of. One pass over the three columns without branches, which
// vectorises.
inline bool plain_dates(const std::int32_t *day, const std::int32_t *month,
                        const std::int32_t *year, std::int32_t count, std::int32_t first_year,
                        std::int32_t last_year) {
  const auto years = static_cast<std::uint32_t>(last_year) - static_cast<std::uint32_t>(first_year);
  std::uint32_t outside = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    outside |=
        static_cast<std::uint32_t>(
            static_cast<std::uint32_t>(year[i]) - static_cast<std::uint32_t>(first_year) > years) |
        static_cast<std::uint32_t>(static_cast<std::uint32_t>(month[i]) - 1u > 12u) |
        ((static_cast<std::uint32_t>(day[i]) + (1u << 30)) >> 31);
  }
  return outside == 0;
}

// Runs a column block by block: `whole(first, n)` converts a block that it
// finds entirely of its common case and tells whether it did, `block(first,
// n)` converts any other block whose `checked` values the form all takes,
// and `element(i)` converts one element of the first block that has a value
// it leaves, up to that element.
template <typename Takes, typename Whole, typename Block, typename Element>
std::int32_t in_blocks(std::int32_t count, bool separate, const std::int32_t *checked, Takes takes,
                       Whole whole, Block block, Element element) {
  std::int32_t done = 0;
  while (done < count) {
    // A column that mixes values within and beyond reach (Persian dates
    // around its table's years) fails a short probe before it would scan a
    // whole block, and then converts only its run of values taken, so that
    // each call costs about its own run of values.
    const std::int32_t n = std::min(block_size, count - done);
    const std::int32_t probe = std::min(probe_size, n);
    if (separate && all_taken(checked + done, probe, takes)) {
      if (whole(done, n)) {
        done += n;
        continue;
      }
      if (all_taken(checked + done, n, takes)) {
        block(done, n);
        done += n;
        continue;
      }
    }
    // The end of the run: chunks of a probe's length first, which vectorise.
    std::int32_t end = done;
    while (end + probe_size <= done + n && all_taken(checked + end, probe_size, takes)) {
      end += probe_size;
    }
    while (end < done + n && takes(checked[end])) {
      ++end;
    }
    if (separate && end > done) {
      block(done, end - done);
    } else {
      for (std::int32_t i = done; i < end; ++i) {
        element(i);
      }
    }
    if (end < done + n) {
      return end;
    }
    done = end;
  }
  return count;
}

// The hook of a form whose blocks have no common case of their own.
inline constexpr auto no_whole_blocks = [](std::int32_t, std::int32_t) { return false; };

// The search's estimate of a Unix day's year, (day number - offset) /
// divisor truncated, in 32 bits for columns; 0 for a Unix day whose day
// number would leave 32 bits, where no search runs and the year stays 0.
// A day number that fits lies at least the Unix epoch above INT32_MIN, so
// less an offset from 0 to the epoch it still fits. Divided as unsigned
// magnitudes, which vectorise more cheaply than a signed division.
template <std::int32_t offset, std::int32_t divisor>
constexpr std::int32_t estimate_or_zero(std::int32_t unix_day) {
  static_assert(offset >= 0 && offset <= unix_epoch_day_number && divisor > 0);
  const std::uint32_t difference = static_cast<std::uint32_t>(unix_day) +
                                   static_cast<std::uint32_t>(unix_epoch_day_number - offset);
  const std::uint32_t sign = 0u - (difference >> 31);
  const std::uint32_t magnitude = (difference ^ sign) - sign;
  const std::uint32_t quotient = ((magnitude / static_cast<std::uint32_t>(divisor)) ^ sign) - sign;
  const std::uint32_t fits =
      0u - static_cast<std::uint32_t>(unix_day <= INT32_MAX - unix_epoch_day_number);
  return static_cast<std::int32_t>(quotient & fits);
}

// The month whose first day a date counts from: months of 0 and below
// count from month 1, months above 13 from 13 (their Unix day fails).
// Written as selects, which vectorise, where std::clamp of 32-bit values
// stays scalar on baseline x86-64.
constexpr std::int32_t counted_month(std::int32_t month) {
  return month < 1 ? 1 : (month > 13 ? 13 : month);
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

// The Gregorian years and the day within the year, both counted from
// 1 March of a year 0, of a count of days from that 1 March below 2^30, in
// 32-bit arithmetic (after Neri and Schneider's Euclidean affine forms):
// the centuries first, then 2939745 / 2^32 standing in for 4 / 1461 over
// the days of a century, whose product's low half holds the day.
struct march_count {
  std::uint32_t years;
  std::uint32_t day_of_year;
};
constexpr march_count gregorian_march_count(std::uint32_t days) {
  const std::uint32_t n1 = 4 * days + 3;
  const std::uint32_t century = n1 / 146097;
  const std::uint64_t p = std::uint64_t{2939745} * (n1 % 146097 | 3u);
  return {100 * century + static_cast<std::uint32_t>(p >> 32),
          static_cast<std::uint32_t>(p) / 2939745 / 4};
}

// Quotients by 31 and 30 of day offsets below 1024 (months of 31 and 30
// days) as a multiply and a shift, which vectorise more cheaply than
// divisions by constants.
constexpr std::uint32_t over_31(std::uint32_t offset) {
  return offset * 2115 >> 16;
}
constexpr std::uint32_t over_30(std::uint32_t offset) {
  return offset * 2185 >> 16;
}
constexpr bool month_quotients_exact() {
  for (std::uint32_t offset = 0; offset < 1024; ++offset) {
    if (over_31(offset) != offset / 31 || over_30(offset) != offset / 30) {
      return false;
    }
  }
  return true;
}
static_assert(month_quotients_exact());

// The Unix days of a block of plain dates (see plain_dates) in years of
// reach, well inside 32 bits, from `before_month(year, month)`.
template <typename BeforeMonth>
void plain_days_loop(std::int32_t *__restrict unix_days, std::int32_t count,
                     const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                     const std::int32_t *__restrict year, BeforeMonth before_month) {
  for (std::int32_t i = 0; i < count; ++i) {
    unix_days[i] = before_month(year[i], month[i]) + day[i];
  }
}

using plain_days_rule = void(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                             const std::int32_t *month, const std::int32_t *year);

// Column forms of a calendar from 32-bit closed forms: `to_date` of a Unix
// day from first_unix_day to last_unix_day, and `before_month` (the Unix
// day before the first of a month 1 to 13) of a year from first_year to
// last_year; both ranges must lie where the plain search and layout give
// the same. `plain_days`, where given, converts the blocks of plain dates in
// its own way (as plain_days_loop with before_month would).
template <date (*to_date)(std::int32_t), std::int32_t first_unix_day, std::int32_t last_unix_day>
struct date_columns {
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
  static std::int32_t dates(const std::int32_t *unix_days, std::int32_t count, std::int32_t *day,
                            std::int32_t *month, std::int32_t *year) {
    const bool separate = separate_dates(unix_days, count, day, month, year);
    return in_blocks(
        count, separate, unix_days, within{first_unix_day, last_unix_day}, no_whole_blocks,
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
};

template <std::int32_t (*before_month)(std::int32_t, std::int32_t), std::int32_t first_year,
          std::int32_t last_year, plain_days_rule *plain_days = nullptr>
struct day_columns {
  static void days_block(std::int32_t *__restrict unix_days, std::int32_t count,
                         const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                         const std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      unix_days[i] = unix_day_of_date(day[i], month[i], year[i]);
    }
  }
  static std::int32_t unix_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
    return unix_day_of(before_month(year, counted_month(month)), day, month);
  }
  // A block of plain dates (see plain_dates) in years of reach, whose Unix
  // days lie well inside 32 bits.
  static bool plain_days_block(std::int32_t *__restrict unix_days, std::int32_t count,
                               const std::int32_t *__restrict day,
                               const std::int32_t *__restrict month,
                               const std::int32_t *__restrict year) {
    if (!plain_dates(day, month, year, count, first_year, last_year)) {
      return false;
    }
    if constexpr (plain_days != nullptr) {
      plain_days(unix_days, count, day, month, year);
    } else {
      plain_days_loop(unix_days, count, day, month, year, before_month);
    }
    return true;
  }
  static std::int32_t days(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                           const std::int32_t *month, const std::int32_t *year) {
    const bool separate = separate_days(unix_days, count, day, month, year);
    return in_blocks(
        count, separate, year, within{first_year, last_year},
        [&](std::int32_t first, std::int32_t n) {
          return plain_days_block(unix_days + first, n, day + first, month + first, year + first);
        },
        [&](std::int32_t first, std::int32_t n) {
          days_block(unix_days + first, n, day + first, month + first, year + first);
        },
        [&](std::int32_t i) { unix_days[i] = unix_day_of_date(day[i], month[i], year[i]); });
  }
};

template <date (*to_date)(std::int32_t), std::int32_t (*before_month)(std::int32_t, std::int32_t),
          std::int32_t first_unix_day, std::int32_t last_unix_day, std::int32_t first_year,
          std::int32_t last_year, plain_days_rule *plain_days = nullptr>
struct column_forms : date_columns<to_date, first_unix_day, last_unix_day>,
                      day_columns<before_month, first_year, last_year, plain_days> {};

} // namespace tessaly::columns

#endif
