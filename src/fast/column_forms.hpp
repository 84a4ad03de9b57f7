// The column engine: blocks of a column whose values a calendar's 32-bit
// column form (its "narrow" form) all takes convert in one loop without
// exits, which the compiler vectorises; a block that mixes them with other
// values goes element by element, each value by the narrow form or, beyond
// its reach, by the calendar's wide (64-bit) closed form, until a value
// that neither can promise the plain path's result for, where the column
// form stops and the vector call converts that element on its own. Only
// columns that share no memory are offered to the column forms: a block
// reads many elements before it writes any, where one call per element
// reads each element only after the outputs of those before it.
#ifndef TESSALY_FAST_COLUMN_FORMS_HPP
#define TESSALY_FAST_COLUMN_FORMS_HPP

#include "core/calendar.hpp"
#include "fast/shortcuts.hpp"

#include <algorithm>
#include <concepts>
#include <cstdint>

namespace tessaly::columns {

// Stops the constant evaluation of a table that breaks a promise of its
// builder: a call of a function that is not constexpr there is an error at
// compile time, and such a call is never reached at run time.
inline void built_wrong(const char *) {}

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
// has a month of 1 to `positions` (13 but for calendars of more positions)
// and a day within 2^30 of 0: in years of reach its Unix day then needs
// neither the clamp of the month nor the checks of unix_day_of. One pass
// over the three columns without branches, which vectorises.
template <std::int32_t positions = month_positions>
bool plain_dates(const std::int32_t *day, const std::int32_t *month, const std::int32_t *year,
                 std::int32_t count, std::int32_t first_year, std::int32_t last_year) {
  const auto years = static_cast<std::uint32_t>(last_year) - static_cast<std::uint32_t>(first_year);
  std::uint32_t outside = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    outside |=
        static_cast<std::uint32_t>(
            static_cast<std::uint32_t>(year[i]) - static_cast<std::uint32_t>(first_year) > years) |
        static_cast<std::uint32_t>(static_cast<std::uint32_t>(month[i]) - 1u >
                                   static_cast<std::uint32_t>(positions - 1)) |
        ((static_cast<std::uint32_t>(day[i]) + (1u << 30)) >> 31);
  }
  return outside == 0;
}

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
// count from month 1, months above the calendar's positions (13 but for
// calendars of more) from the last (their Unix day fails). Written as
// selects, which vectorise, where std::clamp of 32-bit values stays scalar
// on baseline x86-64.
template <std::int32_t positions = month_positions>
constexpr std::int32_t counted_month(std::int32_t month) {
  return month < 1 ? 1 : (month > positions ? positions : month);
}

// The Unix day `day` days on from the day before a month's first day, as
// from_calendar gives it: -2440588 (day number 0) for a month above the
// calendar's positions and where the day number or the Unix day would leave
// 32 bits. The sum's signed overflow is found on the wrapped sum.
template <std::int32_t positions = month_positions>
constexpr std::int32_t unix_day_of(std::int32_t before_first, std::int32_t day,
                                   std::int32_t month) {
  const std::uint32_t sum =
      static_cast<std::uint32_t>(before_first) + static_cast<std::uint32_t>(day);
  const bool overflow = (((static_cast<std::uint32_t>(before_first) ^ sum) &
                          (static_cast<std::uint32_t>(day) ^ sum)) >>
                         31) != 0;
  const auto unix_day = static_cast<std::int32_t>(sum);
  const bool fits =
      month <= positions && !overflow && unix_day <= INT32_MAX - unix_epoch_day_number;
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
// 1 March of a year 0 (after Neri and Schneider's Euclidean affine forms):
// the centuries first, then, within a century, 2939745 / 2^32 standing in
// for 4 / 1461 over n = 4 * (day of the century) + 3, whose product's high
// half holds the years and its low half the day.
struct march_count {
  std::uint32_t years;
  std::uint32_t day_of_year;
};
constexpr march_count years_of_century(std::uint32_t n) {
  const std::uint64_t p = std::uint64_t{2939745} * n;
  return {static_cast<std::uint32_t>(p >> 32), static_cast<std::uint32_t>(p) / 2939745 / 4};
}
// Of a count of days from that 1 March below 2^30, in 32-bit arithmetic.
constexpr march_count gregorian_march_count(std::uint32_t days) {
  const std::uint32_t n1 = 4 * days + 3;
  const march_count within = years_of_century(n1 % 146097 | 3u);
  return {100 * (n1 / 146097) + within.years, within.day_of_year};
}

// The product proved over every day of a century: for n = 4 d + 3, d from
// 0 to 36524, its years are n / 1461 and its day n % 1461 / 4.
constexpr bool century_years_exact() {
  for (std::uint32_t day_of_century = 0; day_of_century < 36525; ++day_of_century) {
    const std::uint32_t n = 4 * day_of_century + 3;
    const march_count c = years_of_century(n);
    if (c.years != n / 1461 || c.day_of_year != n % 1461 / 4) {
      return false;
    }
  }
  return true;
}
static_assert(century_years_exact());

// Quotients by 31 and 30 of day offsets below 1024 (months of 31 and 30
// days; the 19 days of a Bahá'í month, the 7 of a week) as a multiply and a
// shift, which vectorise more cheaply than divisions by constants.
constexpr std::uint32_t over_31(std::uint32_t offset) {
  return offset * 2115 >> 16;
}
constexpr std::uint32_t over_30(std::uint32_t offset) {
  return offset * 2185 >> 16;
}
constexpr std::uint32_t over_19(std::uint32_t offset) {
  return offset * 3450 >> 16;
}
constexpr std::uint32_t over_7(std::uint32_t offset) {
  return offset * 9363 >> 16;
}
constexpr bool month_quotients_exact() {
  for (std::uint32_t offset = 0; offset < 1024; ++offset) {
    if (over_31(offset) != offset / 31 || over_30(offset) != offset / 30 ||
        over_19(offset) != offset / 19 || over_7(offset) != offset / 7) {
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

// What a column form offers the engine, one way each (a calendar's narrow
// form, or its year table).
//
// Unix days to dates: the days it takes, the date of one of them, and a
// loop over a block of them all taken.
template <typename Form>
concept dates_form = requires(std::int32_t value, const std::int32_t *in, std::int32_t *out) {
  { Form::takes(value) } -> std::same_as<bool>;
  { Form::to_date(value) } -> std::same_as<date>;
  Form::dates_block(in, value, out, out, out);
};

// Dates to Unix days: the years it takes, the Unix day of one date of them
// as from_calendar gives it, a loop over a block of them, and a loop over a
// block that it finds all of plain dates (false, with nothing written,
// when it does not).
template <typename Form>
concept days_form = requires(std::int32_t value, const std::int32_t *in, std::int32_t *out) {
  { Form::takes_year(value) } -> std::same_as<bool>;
  { Form::unix_day_of_date(value, value, value) } -> std::same_as<std::int32_t>;
  Form::days_block(out, value, in, in, in);
  { Form::plain_days_block(out, value, in, in, in) } -> std::same_as<bool>;
};

// The wide tier beyond a narrow form's reach: `wide(unix_day, date)`
// converts a day as the plain path would, or returns false to leave it to
// the element-by-element path; `wide(day, month, year, unix_day)` likewise
// for a date.
inline constexpr auto no_wide_dates = [](std::int32_t, date &) { return false; };
inline constexpr auto no_wide_days = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t &) {
  return false;
};

// A column of Unix days to dates, from the first element on; returns how
// many it converted.
template <dates_form Form, typename Wide>
std::int32_t dates_in_blocks(const std::int32_t *unix_days, std::int32_t count, std::int32_t *day,
                             std::int32_t *month, std::int32_t *year, Wide wide) {
  const auto takes = [](std::int32_t unix_day) { return Form::takes(unix_day); };
  for (std::int32_t done = 0; done < count;) {
    const std::int32_t n = std::min(block_size, count - done);
    const std::int32_t *from = unix_days + done;
    // The run of days the narrow form takes from here, in chunks of a
    // probe's length (which vectorise) and then one by one, converts as a
    // block; the days after it, up to the next that it takes, by the wide
    // tier. A column that mixes days of both tiers (the Persian table's
    // around its ends) keeps its runs in blocks, and a column mostly beyond
    // reach skips the probe.
    std::int32_t run = 0;
    if (takes(from[0])) {
      while (run + probe_size <= n && all_taken(from + run, probe_size, takes)) {
        run += probe_size;
      }
      while (run < n && takes(from[run])) {
        ++run;
      }
      Form::dates_block(from, run, day + done, month + done, year + done);
      done += run;
    }
    for (; done < count && !takes(unix_days[done]); ++done) {
      date d{};
      if (!wide(unix_days[done], d)) {
        return done;
      }
      day[done] = d.day;
      month[done] = d.month;
      year[done] = d.year;
    }
  }
  return count;
}

// A column of dates to Unix days, from the first element on; returns how
// many it converted.
template <days_form Form, typename Wide>
std::int32_t days_in_blocks(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                            const std::int32_t *month, const std::int32_t *year, Wide wide) {
  const auto takes = [](std::int32_t y) { return Form::takes_year(y); };
  for (std::int32_t done = 0; done < count;) {
    const std::int32_t n = std::min(block_size, count - done);
    const std::int32_t *years = year + done;
    if (all_taken(years, std::min(probe_size, n), takes)) {
      if (Form::plain_days_block(unix_days + done, n, day + done, month + done, years)) {
        done += n;
        continue;
      }
      if (all_taken(years, n, takes)) {
        Form::days_block(unix_days + done, n, day + done, month + done, years);
        done += n;
        continue;
      }
    }
    for (std::int32_t i = done; i < done + n; ++i) {
      if (Form::takes_year(year[i])) {
        unix_days[i] = Form::unix_day_of_date(day[i], month[i], year[i]);
      } else if (std::int32_t unix_day = 0; wide(day[i], month[i], year[i], unix_day)) {
        unix_days[i] = unix_day;
      } else {
        return i;
      }
    }
    done += n;
  }
  return count;
}

// The narrow form to dates of a 32-bit closed form: `to_date` of a Unix day
// from first_unix_day to last_unix_day, which must lie where the plain
// search gives the same date.
template <date (*to_date_of)(std::int32_t), std::int32_t first_unix_day, std::int32_t last_unix_day>
struct date_columns {
  static constexpr bool takes(std::int32_t unix_day) {
    return unix_day >= first_unix_day && unix_day <= last_unix_day;
  }
  static constexpr date to_date(std::int32_t unix_day) { return to_date_of(unix_day); }
  static void dates_block(const std::int32_t *__restrict unix_days, std::int32_t count,
                          std::int32_t *__restrict day, std::int32_t *__restrict month,
                          std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      const date d = to_date_of(unix_days[i]);
      day[i] = d.day;
      month[i] = d.month;
      year[i] = d.year;
    }
  }
};

// The narrow form to Unix days of a 32-bit closed form: `before_month`, the
// Unix day before the first of a month 1 to `positions` (13 but for
// calendars of more), of a year from first_year to last_year, where the
// plain layout and month sum give the same. `plain_days`, where given,
// converts the blocks of plain dates in its own way (as plain_days_loop
// with before_month would).
template <std::int32_t (*before_month)(std::int32_t, std::int32_t), std::int32_t first_year,
          std::int32_t last_year, plain_days_rule *plain_days = nullptr,
          std::int32_t positions = month_positions>
struct day_columns {
  static constexpr bool takes_year(std::int32_t year) {
    return year >= first_year && year <= last_year;
  }
  static constexpr std::int32_t unix_day_of_date(std::int32_t day, std::int32_t month,
                                                 std::int32_t year) {
    return unix_day_of<positions>(before_month(year, counted_month<positions>(month)), day, month);
  }
  static void days_block(std::int32_t *__restrict unix_days, std::int32_t count,
                         const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                         const std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      unix_days[i] = unix_day_of_date(day[i], month[i], year[i]);
    }
  }
  // A block of plain dates (see plain_dates) in years of reach, whose Unix
  // days lie well inside 32 bits.
  static bool plain_days_block(std::int32_t *__restrict unix_days, std::int32_t count,
                               const std::int32_t *__restrict day,
                               const std::int32_t *__restrict month,
                               const std::int32_t *__restrict year) {
    if (!plain_dates<positions>(day, month, year, count, first_year, last_year)) {
      return false;
    }
    if constexpr (plain_days != nullptr) {
      plain_days(unix_days, count, day, month, year);
    } else {
      plain_days_loop(unix_days, count, day, month, year, before_month);
    }
    return true;
  }
};

// The loop of a vector call whose calendar has a column form: the form
// takes as much of the column as it converts from an element on, and
// `element(i)` converts each element it leaves, as one scalar call would.
// Only columns that share no memory are offered to the forms (a block reads
// many elements before it writes any); false, with nothing converted, for
// any other column and for a calendar without a column form, which the
// caller converts element by element.
template <typename Form, typename UnixDay, typename DateField, typename Element>
bool convert_column(Form *form, std::int32_t shortest_column, bool separate, std::int32_t count,
                    UnixDay *unix_days, DateField *day, DateField *month, DateField *year,
                    Element element) {
  if (form == nullptr || !separate || count < shortest_column) {
    return false;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    if (count - i >= shortest_column) {
      i += form(unix_days + i, count - i, day + i, month + i, year + i);
      if (i == count) {
        break;
      }
    }
    element(i);
  }
  return true;
}

// to_calendar's loop: Unix days to dates.
template <typename Element>
bool convert_dates(const calendar_shortcuts *shortcuts, const std::int32_t *unix_days,
                   std::int32_t count, std::int32_t *day, std::int32_t *month, std::int32_t *year,
                   Element element) {
  return shortcuts != nullptr &&
         convert_column(shortcuts->dates_of_days, shortcuts->shortest_column,
                        separate_dates(unix_days, count, day, month, year), count, unix_days, day,
                        month, year, element);
}

// from_calendar's loop: dates to Unix days. The date columns, which are
// only read, may share memory with each other.
template <typename Element>
bool convert_days(const calendar_shortcuts *shortcuts, std::int32_t *unix_days, std::int32_t count,
                  const std::int32_t *day, const std::int32_t *month, const std::int32_t *year,
                  Element element) {
  return shortcuts != nullptr &&
         convert_column(shortcuts->days_of_dates, shortcuts->shortest_column,
                        separate_days(unix_days, count, day, month, year), count, unix_days, day,
                        month, year, element);
}

} // namespace tessaly::columns

#endif
