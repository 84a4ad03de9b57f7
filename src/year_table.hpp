// Year tables for column forms: a calendar's new years over a range of
// years, written out at compile time from its own rule, so that a column
// converts each element with a few loads instead of that rule's arithmetic
// or search. Every year tabulated is longer than a bucket of 256 days, so a
// bucket holds at most one new year: a day lies in the year its bucket
// begins in or in the one after.
#ifndef TESSALY_YEAR_TABLE_HPP
#define TESSALY_YEAR_TABLE_HPP

#include "calendar.hpp"
#include "column_forms.hpp"
#include "shortcuts.hpp"

#include <algorithm>
#include <cstdint>

namespace tessaly::columns {

inline constexpr std::int32_t bucket_days_log2 = 8;

// What a calendar gives its table: the years it holds, each year's first
// day number, and its months as a kind of year with its month starts:
//   static constexpr std::int32_t first_year, year_count, kind_count;
//   static constexpr bool every_year; // no year outside the table lays out
//   static constexpr std::int32_t estimate_offset, estimate_divisor; // the rule's
//   static constexpr std::int32_t edge_years; // see first_unix_day
//   static constexpr std::int64_t first_day(std::int64_t year);
//   static constexpr std::int32_t kind_of(std::int64_t year, std::int64_t length);
//   static constexpr void month_starts(std::int32_t kind, std::int64_t length,
//                                      std::int16_t starts[16]);
// Month starts follow month_of_offset: sixteen that never decrease, the
// first 0, the ones after the last month at the year's length.
template <typename Calendar> struct year_table {
  static constexpr std::int32_t first_year = Calendar::first_year;
  static constexpr std::int32_t year_count = Calendar::year_count;
  // Years are at most 385 days long.
  static constexpr std::int32_t bucket_count = year_count * 386 / (1 << bucket_days_log2) + 2;

  // Each year's first Unix day, and the first day after the last year.
  struct new_years {
    std::int32_t unix_day[year_count + 1];
  };
  static constexpr new_years make_new_years() {
    new_years out{};
    for (std::int32_t i = 0; i <= year_count; ++i) {
      out.unix_day[i] =
          static_cast<std::int32_t>(Calendar::first_day(first_year + i) - unix_epoch_day_number);
    }
    return out;
  }
  static constexpr new_years starts = make_new_years();
  // The days the table converts: all but those of the edge years at either
  // end, where a calendar's search may give up before it reaches the year.
  static constexpr std::int32_t first_unix_day = starts.unix_day[Calendar::edge_years];
  static constexpr std::int32_t last_unix_day =
      starts.unix_day[year_count - Calendar::edge_years] - 1;

  // Each year's kind, and the month starts of each kind.
  struct kinds {
    std::uint16_t of_year[year_count];
    alignas(16) std::int16_t month_start[Calendar::kind_count][16];
  };
  static constexpr kinds make_kinds() {
    kinds out{};
    for (std::int32_t i = 0; i < year_count; ++i) {
      const std::int64_t length = std::int64_t{starts.unix_day[i + 1]} - starts.unix_day[i];
      if (length < (1 << bucket_days_log2) || length > 385) {
        throw "a year too short for its bucket or too long";
      }
      const std::int32_t kind = Calendar::kind_of(first_year + i, length);
      out.of_year[i] = static_cast<std::uint16_t>(kind);
      // A kind's starts end at its year's length, never 0: filled once.
      if (out.month_start[kind][15] == 0) {
        Calendar::month_starts(kind, length, out.month_start[kind]);
      }
      if (out.month_start[kind][15] != length) {
        throw "months that do not fill their year";
      }
    }
    return out;
  }
  static constexpr kinds year_kinds = make_kinds();

  // With few kinds, the month and day of every offset into a year of each
  // kind, as month * 256 + day: one load instead of a search of the starts.
  static constexpr bool few_kinds = Calendar::kind_count <= 8;
  struct days_of_year {
    std::uint16_t month_and_day[few_kinds ? Calendar::kind_count : 1][386];
  };
  static constexpr days_of_year make_days_of_year() {
    days_of_year out{};
    if constexpr (few_kinds) {
      for (std::int32_t kind = 0; kind < Calendar::kind_count; ++kind) {
        const std::int16_t *month_start = year_kinds.month_start[kind];
        for (std::int32_t offset = 0; offset < month_start[15]; ++offset) {
          std::int32_t begun = 0;
          while (begun < 16 && month_start[begun] <= offset) {
            ++begun;
          }
          out.month_and_day[kind][offset] =
              static_cast<std::uint16_t>(begun << 8 | (offset - month_start[begun - 1] + 1));
        }
      }
    }
    return out;
  }
  static constexpr days_of_year year_days = make_days_of_year();

  // The year (counted from first_year) in which each bucket begins.
  struct buckets {
    std::uint16_t year[bucket_count];
  };
  static constexpr buckets make_buckets() {
    buckets out{};
    std::int32_t i = 0;
    for (std::int32_t b = 0; b < bucket_count; ++b) {
      const std::int64_t day =
          std::int64_t{starts.unix_day[0]} + (std::int64_t{b} << bucket_days_log2);
      while (i + 1 < year_count && day >= starts.unix_day[i + 1]) {
        ++i;
      }
      out.year[b] = static_cast<std::uint16_t>(i);
    }
    return out;
  }
  static constexpr buckets year_of_bucket = make_buckets();

  // The date of a Unix day from first_unix_day to last_unix_day.
  static date to_date(std::int32_t unix_day) {
    const auto since_first = static_cast<std::uint32_t>(unix_day - starts.unix_day[0]);
    std::int32_t i = year_of_bucket.year[since_first >> bucket_days_log2];
    i += unix_day >= starts.unix_day[i + 1] ? 1 : 0;
    const std::int32_t offset = unix_day - starts.unix_day[i];
    date out{0, 0, first_year + i};
    if constexpr (few_kinds) {
      const std::uint32_t month_and_day = year_days.month_and_day[year_kinds.of_year[i]][offset];
      out.day = static_cast<std::int32_t>(month_and_day & 0xffu);
      out.month = static_cast<std::int32_t>(month_and_day >> 8);
    } else {
      month_of_offset(year_kinds.month_start[year_kinds.of_year[i]], offset, out.day, out.month);
    }
    return out;
  }

  // The Unix day before the first of a month 1 to 13 of a year the table
  // holds; the month after a year's last begins with the year after.
  static std::int32_t before_month(std::int32_t year, std::int32_t month) {
    const std::int32_t i = year - first_year;
    return starts.unix_day[i] + year_kinds.month_start[year_kinds.of_year[i]][month - 1] - 1;
  }

  static constexpr std::int32_t last_year = first_year + year_count - 1;

  // A calendar whose every year lies in the table (Calendar::every_year)
  // fails the same way at every other date and at many other days, which
  // its columns then convert as well: a date of another year has day number
  // 0, and a day whose estimate is another year fails where the search
  // begins, at the estimate, with no month or day written; a day whose day
  // number would leave 32 bits fails at year 0.
  static constexpr bool every_year = Calendar::every_year;
  static constexpr std::int32_t estimate_of(std::int64_t day_number) {
    return estimate_year(static_cast<std::int32_t>(day_number), Calendar::estimate_offset,
                         Calendar::estimate_divisor);
  }
  // The Unix days from which the estimate lies among the years, found by
  // bisection (estimates never decrease with the day).
  static constexpr std::int64_t first_estimated_day() {
    std::int64_t low = INT32_MIN, high = INT32_MAX - std::int64_t{unix_epoch_day_number};
    while (low < high) {
      const std::int64_t mid = low + (high - low) / 2;
      if (estimate_of(mid + unix_epoch_day_number) >= first_year) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    return low;
  }
  static constexpr std::int64_t last_estimated_day() {
    std::int64_t low = INT32_MIN, high = INT32_MAX - std::int64_t{unix_epoch_day_number};
    while (low < high) {
      const std::int64_t mid = high - (high - low) / 2;
      if (estimate_of(mid + unix_epoch_day_number) <= last_year) {
        low = mid;
      } else {
        high = mid - 1;
      }
    }
    return low;
  }
  static constexpr std::int64_t estimated_first = first_estimated_day();
  static constexpr std::int64_t estimated_last = last_estimated_day();

  struct days_taken {
    constexpr bool operator()(std::int32_t unix_day) const {
      const bool in_reach = unix_day >= first_unix_day && unix_day <= last_unix_day;
      return in_reach || (every_year && (unix_day < estimated_first || unix_day > estimated_last));
    }
  };
  struct years_taken {
    constexpr bool operator()(std::int32_t year) const {
      return every_year || (year >= first_year && year <= last_year);
    }
  };

  static date date_or_failure(std::int32_t unix_day) {
    if constexpr (!every_year) {
      return to_date(unix_day);
    } else {
      const std::int32_t in_reach = std::clamp(unix_day, first_unix_day, last_unix_day);
      const date found = to_date(in_reach);
      const std::int64_t day_number = std::int64_t{unix_day} + unix_epoch_day_number;
      const std::int32_t failed_year = day_number > INT32_MAX ? 0 : estimate_of(day_number);
      return in_reach == unix_day ? found : date{-1, 0, failed_year};
    }
  }

  static std::int32_t unix_day_or_failure(std::int32_t day, std::int32_t month, std::int32_t year) {
    const std::int32_t clamped = std::clamp(month, 1, 13);
    if constexpr (!every_year) {
      return unix_day_of(before_month(year, clamped), day, month);
    } else {
      const std::int32_t in_table = std::clamp(year, first_year, last_year);
      const std::int32_t found = unix_day_of(before_month(in_table, clamped), day, month);
      return in_table == year ? found : -unix_epoch_day_number;
    }
  }

  static void dates_block(const std::int32_t *__restrict unix_days, std::int32_t count,
                          std::int32_t *__restrict day, std::int32_t *__restrict month,
                          std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      const date d = date_or_failure(unix_days[i]);
      day[i] = d.day;
      month[i] = d.month;
      year[i] = d.year;
    }
  }
  static void days_block(std::int32_t *__restrict unix_days, std::int32_t count,
                         const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                         const std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      unix_days[i] = unix_day_or_failure(day[i], month[i], year[i]);
    }
  }

  static std::int32_t dates(const std::int32_t *unix_days, std::int32_t count, std::int32_t *day,
                            std::int32_t *month, std::int32_t *year) {
    const auto one = [&](std::int32_t i) {
      const date d = date_or_failure(unix_days[i]);
      day[i] = d.day;
      month[i] = d.month;
      year[i] = d.year;
    };
    return in_blocks(
        count, separate_dates(unix_days, count, day, month, year), unix_days, days_taken{},
        [&](std::int32_t first, std::int32_t n) {
          dates_block(unix_days + first, n, day + first, month + first, year + first);
        },
        one);
  }

  static std::int32_t days(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                           const std::int32_t *month, const std::int32_t *year) {
    const bool separate = !share(unix_days, day, count) && !share(unix_days, month, count) &&
                          !share(unix_days, year, count);
    const auto one = [&](std::int32_t i) {
      unix_days[i] = unix_day_or_failure(day[i], month[i], year[i]);
    };
    return in_blocks(
        count, separate, year, years_taken{},
        [&](std::int32_t first, std::int32_t n) {
          days_block(unix_days + first, n, day + first, month + first, year + first);
        },
        one);
  }
};

} // namespace tessaly::columns

#endif
