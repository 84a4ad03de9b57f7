// Year tables for column forms: a calendar's new years over a range of
// years, written out at compile time from its own rule, so that a column
// converts each element with a couple of loads instead of that rule's
// arithmetic or search. Days go by buckets: every year is longer than a
// bucket of 256 days and every lunar month longer than one of 16, so a
// bucket holds at most one new year (or month start), and a day lies in the
// year (month) its bucket begins in or in the one after. Dates go by each
// year's first day and the month starts of its kind of year.
#ifndef TESSALY_FAST_YEAR_TABLE_HPP
#define TESSALY_FAST_YEAR_TABLE_HPP

#include "core/calendar.hpp"
#include "fast/column_forms.hpp"
#include "fast/shortcuts.hpp"

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>

namespace tessaly::columns {

inline constexpr std::int32_t bucket_days_log2 = 8;

// What a calendar gives its table: the years it holds (first_year and
// year_count), whether no year outside them lays out (every_year), the
// rule's estimate, how many years at either end the table leaves to the
// search (edge_years, see first_unix_day), each year's first day number,
// and its months as a kind of year (0 to kind_count - 1) with where each
// month begins. month_start(kind, k) gives the days before month k + 1 (k
// from 0 to the calendar's positions): never decreasing, from 0, and the
// year's length after its last month (at the positions, a month past the
// calendar's last). A calendar of more than thirteen positions gives them
// as `positions`. Columns of dates call month_start in their loop (but for
// a short table, whose months are written out), so it should be arithmetic
// without branches. The table's builder checks the rest of these promises
// as it builds.
template <typename Calendar>
concept year_table_traits = requires(std::int64_t year, std::int32_t kind) {
  { Calendar::first_year } -> std::convertible_to<std::int32_t>;
  { Calendar::year_count } -> std::convertible_to<std::int32_t>;
  { Calendar::kind_count } -> std::convertible_to<std::int32_t>;
  { Calendar::every_year } -> std::convertible_to<bool>;
  { Calendar::estimate_offset } -> std::convertible_to<std::int32_t>;
  { Calendar::estimate_divisor } -> std::convertible_to<std::int32_t>;
  { Calendar::edge_years } -> std::convertible_to<std::int32_t>;
  { Calendar::first_day(year) } -> std::same_as<std::int64_t>;
  { Calendar::kind_of(year, year) } -> std::same_as<std::int32_t>;
  { Calendar::month_start(kind, kind) } -> std::same_as<std::int32_t>;
}
&&Calendar::year_count > 0 && Calendar::kind_count > 0 && Calendar::edge_years >= 0;

// The kinds of solar years of 365 or 366 days whose months begin
// month_start(months_before, length) days in, 12 or 13 of them.
template <std::int32_t (*month_start_in)(std::int32_t, std::int64_t)> struct solar_year_kinds {
  static constexpr std::int32_t kind_count = 2;
  static constexpr std::int32_t kind_of(std::int64_t, std::int64_t length) {
    return static_cast<std::int32_t>(length - 365);
  }
  static constexpr std::int32_t month_start(std::int32_t kind, std::int32_t months_before) {
    return months_before <= 12 ? month_start_in(months_before, 365 + kind) : 365 + kind;
  }
};

template <year_table_traits Calendar> struct year_table {
  static constexpr std::int32_t first_year = Calendar::first_year;
  static constexpr std::int32_t year_count = Calendar::year_count;
  static constexpr std::int32_t kind_count = Calendar::kind_count;
  static constexpr std::int32_t positions = [] {
    if constexpr (requires { Calendar::positions; }) {
      return Calendar::positions;
    } else {
      return month_positions;
    }
  }();
  // The month starts of a kind: every position's and the year's length
  // after them, in a power of two of entries (sixteen for thirteen months)
  // that month_of_offset-like scans read whole.
  static constexpr std::int32_t starts_per_kind =
      static_cast<std::int32_t>(std::bit_ceil(static_cast<unsigned>(positions + 3)));
  static_assert(positions >= 1 && positions <= most_month_positions && starts_per_kind <= 64);
  // Years are at most 385 days long.
  static constexpr std::int32_t bucket_count =
      Calendar::kind_count <= 8 ? year_count * 386 / (1 << bucket_days_log2) + 2 : 1;

  // Every table a column reads holds 32-bit values: the compiler vectorises
  // a loop of lookups (loading each element on its own) only when the
  // values loaded are as wide as the loop's others.
  //
  // Each year's first Unix day and kind in one word, first day times
  // 2^kind_bits plus kind, and the first day after the last year.
  static constexpr std::int32_t kind_bits = std::bit_width(static_cast<unsigned>(kind_count - 1));
  static constexpr std::int32_t kind_mask = (1 << kind_bits) - 1;
  struct year_words {
    std::int32_t of_year[year_count + 1];
  };
  static constexpr year_words make_year_words() {
    year_words out{};
    for (std::int32_t i = 0; i <= year_count; ++i) {
      const std::int64_t first = Calendar::first_day(first_year + i) - unix_epoch_day_number;
      std::int32_t kind = 0;
      if (i < year_count) {
        const std::int64_t next = Calendar::first_day(first_year + i + 1) - unix_epoch_day_number;
        kind = Calendar::kind_of(first_year + i, next - first);
      }
      const std::int64_t word = first * (std::int64_t{1} << kind_bits) + kind;
      if (word < INT32_MIN || word > INT32_MAX || kind < 0 || kind >= kind_count) {
        built_wrong("a first day or kind that does not fit its word");
      }
      out.of_year[i] = static_cast<std::int32_t>(word);
    }
    return out;
  }
  static constexpr year_words years = make_year_words();
  static constexpr std::int32_t first_day_of(std::int32_t word) { return word >> kind_bits; }
  static constexpr std::int32_t kind_of_word(std::int32_t word) { return word & kind_mask; }
  static constexpr std::int32_t table_first_unix_day = first_day_of(years.of_year[0]);

  // The days the table converts: all but those of the edge years at either
  // end, where a calendar's search may give up before it reaches the year.
  static constexpr std::int32_t first_unix_day = first_day_of(years.of_year[Calendar::edge_years]);
  static constexpr std::int32_t last_unix_day =
      first_day_of(years.of_year[year_count - Calendar::edge_years]) - 1;

  // The month starts of each kind, starts_per_kind a kind, flat.
  struct kinds {
    alignas(16) std::int32_t month_start[kind_count * starts_per_kind];
  };
  static constexpr kinds make_kinds() {
    kinds out{};
    bool filled[kind_count] = {};
    for (std::int32_t i = 0; i < year_count; ++i) {
      const std::int32_t kind = kind_of_word(years.of_year[i]);
      const std::int64_t length =
          std::int64_t{first_day_of(years.of_year[i + 1])} - first_day_of(years.of_year[i]);
      if (length < (1 << bucket_days_log2) || length > 385) {
        built_wrong("a year too short for its bucket or too long");
      }
      if (!filled[kind]) {
        for (std::int32_t k = 0; k < starts_per_kind; ++k) {
          out.month_start[starts_per_kind * kind + k] =
              Calendar::month_start(kind, std::min(k, positions));
        }
        filled[kind] = true;
      }
      if (out.month_start[starts_per_kind * kind + starts_per_kind - 1] != length) {
        built_wrong("months that do not fill their year");
      }
    }
    return out;
  }
  static constexpr kinds year_kinds = make_kinds();

  // With few kinds, the month and day of every offset into a year of each
  // kind and on into the 256 days after it, by the kinds of the year and
  // the next (a pair), as month * 256 + day, plus 65536 past the year's
  // end: with a bucket's year and offset, a day takes two loads.
  static constexpr bool few_kinds = kind_count <= 8;
  static constexpr std::int32_t pair_days = 386 + (1 << bucket_days_log2);
  struct days_of_pairs {
    std::int32_t month_and_day[few_kinds ? kind_count * kind_count * pair_days : 1];
  };
  static constexpr std::int32_t month_and_day_of(std::int32_t kind, std::int32_t offset) {
    const std::int32_t *month_start = year_kinds.month_start + starts_per_kind * kind;
    std::int32_t begun = 0;
    while (begun < starts_per_kind && month_start[begun] <= offset) {
      ++begun;
    }
    return begun << 8 | (offset - month_start[begun - 1] + 1);
  }
  static constexpr days_of_pairs make_days_of_pairs() {
    days_of_pairs out{};
    if constexpr (few_kinds) {
      for (std::int32_t kind = 0; kind < kind_count; ++kind) {
        const std::int32_t length =
            year_kinds.month_start[starts_per_kind * kind + starts_per_kind - 1];
        for (std::int32_t next = 0; next < kind_count; ++next) {
          std::int32_t *row = out.month_and_day + pair_days * (kind_count * kind + next);
          for (std::int32_t offset = 0; offset < length + (1 << bucket_days_log2); ++offset) {
            row[offset] = offset < length ? month_and_day_of(kind, offset)
                                          : 1 << 16 | month_and_day_of(next, offset - length);
          }
        }
      }
    }
    return out;
  }
  static constexpr days_of_pairs pair_days_table = make_days_of_pairs();

  // With many kinds (a lunar calendar's years, each its own), the months
  // themselves: twelve a year of 29 or 30 days, so that a bucket of 16 days
  // holds at most one month's start. Each bucket gives the month in which it
  // begins (counted from the table's first), the bucket's offset into it
  // and whether it is long, as month * 2^6 + offset * 2 + long.
  static constexpr std::int32_t month_bucket_log2 = 4;
  static constexpr std::int32_t month_bucket_count = few_kinds ? 1 : year_count * 386 / 16 + 2;
  struct month_buckets {
    std::int32_t entry[month_bucket_count];
  };
  static constexpr month_buckets make_month_buckets() {
    month_buckets out{};
    if constexpr (!few_kinds) {
      std::int32_t b = 0;
      for (std::int32_t i = 0; i < year_count; ++i) {
        const std::int32_t first = first_day_of(years.of_year[i]);
        const std::int32_t *month_start =
            year_kinds.month_start + starts_per_kind * kind_of_word(years.of_year[i]);
        for (std::int32_t k = 0; k < 12; ++k) {
          const std::int32_t length = month_start[k + 1] - month_start[k];
          if (length != 29 && length != 30) {
            built_wrong("a lunar month of other than 29 or 30 days");
          }
          const std::int32_t month_first = first + month_start[k];
          for (; b < month_bucket_count &&
                 table_first_unix_day + (b << month_bucket_log2) < month_first + length;
               ++b) {
            const std::int32_t offset =
                table_first_unix_day + (b << month_bucket_log2) - month_first;
            out.entry[b] = (12 * i + k) << 6 | offset << 1 | (length == 30 ? 1 : 0);
          }
        }
      }
    }
    return out;
  }
  static constexpr month_buckets month_of_bucket = make_month_buckets();

  // The year (counted from first_year) in which each bucket begins; with
  // few kinds also the bucket's offset into that year and the pair of kinds,
  // as year * 2^15 + offset * 2^6 + pair.
  struct buckets {
    std::int32_t entry[bucket_count];
  };
  static constexpr buckets make_buckets() {
    static_assert(!few_kinds || (year_count < (1 << 16) && kind_count * kind_count <= 64));
    buckets out{};
    std::int32_t i = 0;
    for (std::int32_t b = 0; b < bucket_count; ++b) {
      const std::int64_t day =
          std::int64_t{table_first_unix_day} + (std::int64_t{b} << bucket_days_log2);
      while (i + 1 < year_count && day >= first_day_of(years.of_year[i + 1])) {
        ++i;
      }
      if constexpr (few_kinds) {
        const auto offset = static_cast<std::int32_t>(day - first_day_of(years.of_year[i]));
        const std::int32_t pair = kind_count * kind_of_word(years.of_year[i]) +
                                  (i + 1 < year_count ? kind_of_word(years.of_year[i + 1]) : 0);
        out.entry[b] = i << 15 | offset << 6 | pair;
      } else {
        out.entry[b] = i;
      }
    }
    return out;
  }
  static constexpr buckets year_of_bucket = make_buckets();

  // The date of a Unix day from first_unix_day to last_unix_day.
  static date table_date(std::int32_t unix_day) {
    const std::int32_t since_first = unix_day - table_first_unix_day;
    if constexpr (few_kinds) {
      const std::int32_t entry = year_of_bucket.entry[since_first >> bucket_days_log2];
      const std::int32_t offset =
          (entry >> 6 & 511) + (since_first & ((1 << bucket_days_log2) - 1));
      const std::int32_t found = pair_days_table.month_and_day[pair_days * (entry & 63) + offset];
      return {found & 0xff, found >> 8 & 0xff, first_year + (entry >> 15) + (found >> 16)};
    } else {
      const std::int32_t found = month_of_bucket.entry[since_first >> month_bucket_log2];
      const std::int32_t day = (found >> 1 & 31) + (since_first & ((1 << month_bucket_log2) - 1));
      const std::int32_t length = 29 + (found & 1);
      const std::int32_t past = static_cast<std::int32_t>(day >= length);
      const auto month = static_cast<std::uint32_t>((found >> 6) + past);
      return {day - past * length + 1, static_cast<std::int32_t>(month % 12) + 1,
              first_year + static_cast<std::int32_t>(month / 12)};
    }
  }

  // The Unix day before the first of a month 1 to the positions of a year
  // the table holds; the month after a year's last begins with the year
  // after.
  static constexpr std::int32_t computed_before_month(std::int32_t year, std::int32_t month) {
    const std::int32_t word = years.of_year[year - first_year];
    return first_day_of(word) + Calendar::month_start(kind_of_word(word), month - 1) - 1;
  }
  // For a short table, those days written out: one load for a date.
  static constexpr bool months_written_out = year_count * positions <= 65536;
  struct months_before {
    std::int32_t unix_day[months_written_out ? year_count * positions : 1];
  };
  static constexpr months_before make_months_before() {
    months_before out{};
    if constexpr (months_written_out) {
      for (std::int32_t i = 0; i < year_count; ++i) {
        for (std::int32_t m = 1; m <= positions; ++m) {
          out.unix_day[positions * i + m - 1] = computed_before_month(first_year + i, m);
        }
      }
    }
    return out;
  }
  static constexpr months_before month_days_before = make_months_before();
  static std::int32_t before_month(std::int32_t year, std::int32_t month) {
    if constexpr (months_written_out) {
      return month_days_before.unix_day[positions * (year - first_year) + month - 1];
    } else {
      return computed_before_month(year, month);
    }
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

  static constexpr bool in_reach(std::int32_t unix_day) {
    return unix_day >= first_unix_day && unix_day <= last_unix_day;
  }
  // The days the table converts, failures included.
  static constexpr bool takes(std::int32_t unix_day) {
    return in_reach(unix_day) ||
           (every_year && (unix_day < estimated_first || unix_day > estimated_last));
  }
  static constexpr bool takes_year(std::int32_t year) {
    return every_year || (year >= first_year && year <= last_year);
  }

  // The year at which a day left out of reach fails: its estimate.
  static constexpr std::int32_t failed_year(std::int32_t unix_day) {
    return estimate_or_zero<Calendar::estimate_offset, Calendar::estimate_divisor>(unix_day);
  }
  static_assert(!every_year || (failed_year(-unix_epoch_day_number - 5000) == estimate_of(-5000) &&
                                failed_year(12345) == estimate_of(12345 + unix_epoch_day_number) &&
                                failed_year(INT32_MIN) ==
                                    estimate_of(std::int64_t{INT32_MIN} + unix_epoch_day_number) &&
                                failed_year(INT32_MAX) == 0));

  // The date of a day it takes.
  static date to_date(std::int32_t unix_day) {
    if (every_year && !in_reach(unix_day)) {
      return {-1, 0, failed_year(unix_day)};
    }
    return table_date(unix_day);
  }

  // The Unix day of a date; where every year is in the table, a date of
  // another year takes its first year's lookup and then fails. Masks rather
  // than branches, since columns may mix both.
  static std::int32_t unix_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
    if constexpr (every_year) {
      const std::int32_t found =
          -static_cast<std::int32_t>(year >= first_year && year <= last_year);
      const std::int32_t unix_day = unix_day_of<positions>(
          before_month((year & found) | (first_year & ~found), counted_month<positions>(month)),
          day, month);
      return (unix_day & found) | (-unix_epoch_day_number & ~found);
    } else {
      return unix_day_of<positions>(before_month(year, counted_month<positions>(month)), day,
                                    month);
    }
  }

  // Blocks of a calendar whose every year is tabled convert a day out of
  // reach as the table's first day, a date of another year as one of its
  // first year, and then set their failures apart in a second pass that
  // vectorises: masks throughout, since columns may mix both.
  static void dates_block(const std::int32_t *__restrict unix_days, std::int32_t count,
                          std::int32_t *__restrict day, std::int32_t *__restrict month,
                          std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      std::int32_t unix_day = unix_days[i];
      if constexpr (every_year) {
        const std::int32_t found = -static_cast<std::int32_t>(in_reach(unix_day));
        unix_day = (unix_day & found) | (first_unix_day & ~found);
      }
      const date d = table_date(unix_day);
      day[i] = d.day;
      month[i] = d.month;
      year[i] = d.year;
    }
    if constexpr (every_year) {
      for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t found = -static_cast<std::int32_t>(in_reach(unix_days[i]));
        day[i] = (day[i] & found) | ~found;
        month[i] &= found;
        year[i] = (year[i] & found) | (failed_year(unix_days[i]) & ~found);
      }
    }
  }
  static void days_block(std::int32_t *__restrict unix_days, std::int32_t count,
                         const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                         const std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      unix_days[i] = unix_day_of_date(day[i], month[i], year[i]);
    }
  }

  // Dates of the table's years, months 1 to the positions and days within
  // 2^30 need neither the clamp nor the checks. A probe first: columns of
  // failed dates mix them throughout.
  static bool plain_days_block(std::int32_t *__restrict unix_days, std::int32_t count,
                               const std::int32_t *__restrict day,
                               const std::int32_t *__restrict month,
                               const std::int32_t *__restrict year) {
    if (!plain_dates<positions>(day, month, year, std::min(count, probe_size), first_year,
                                last_year) ||
        !plain_dates<positions>(day, month, year, count, first_year, last_year)) {
      return false;
    }
    plain_days_loop(unix_days, count, day, month, year, before_month);
    return true;
  }
};

// A table of some of a calendar's years inside its narrow forms, which
// take the days and years around it: a day or year the table holds goes by
// the table, the others by the forms. A block all of one side takes that
// side's loop; a block of both, each element by its side.
template <typename Table, dates_form Dates, days_form Days> struct table_within_forms {
  static constexpr bool takes(std::int32_t unix_day) {
    return Table::in_reach(unix_day) || Dates::takes(unix_day);
  }
  static date to_date(std::int32_t unix_day) {
    return Table::in_reach(unix_day) ? Table::table_date(unix_day) : Dates::to_date(unix_day);
  }
  static void dates_block(const std::int32_t *unix_days, std::int32_t count, std::int32_t *day,
                          std::int32_t *month, std::int32_t *year) {
    if (all_within(unix_days, count, Table::first_unix_day, Table::last_unix_day)) {
      Table::dates_block(unix_days, count, day, month, year);
    } else if (all_taken(unix_days, count, [](std::int32_t u) { return !Table::in_reach(u); })) {
      Dates::dates_block(unix_days, count, day, month, year);
    } else {
      for (std::int32_t i = 0; i < count; ++i) {
        const date d = to_date(unix_days[i]);
        day[i] = d.day;
        month[i] = d.month;
        year[i] = d.year;
      }
    }
  }

  static constexpr bool takes_year(std::int32_t year) {
    return Table::takes_year(year) || Days::takes_year(year);
  }
  static std::int32_t unix_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
    return Table::takes_year(year) ? Table::unix_day_of_date(day, month, year)
                                   : Days::unix_day_of_date(day, month, year);
  }
  static void days_block(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                         const std::int32_t *month, const std::int32_t *year) {
    if (all_taken(year, count, Table::takes_year)) {
      Table::days_block(unix_days, count, day, month, year);
    } else if (all_taken(year, count, [](std::int32_t y) { return !Table::takes_year(y); })) {
      Days::days_block(unix_days, count, day, month, year);
    } else {
      for (std::int32_t i = 0; i < count; ++i) {
        unix_days[i] = unix_day_of_date(day[i], month[i], year[i]);
      }
    }
  }
  static bool plain_days_block(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                               const std::int32_t *month, const std::int32_t *year) {
    return Table::plain_days_block(unix_days, count, day, month, year) ||
           (all_taken(year, std::min(count, probe_size),
                      [](std::int32_t y) { return !Table::takes_year(y); }) &&
            all_taken(year, count, [](std::int32_t y) { return !Table::takes_year(y); }) &&
            Days::plain_days_block(unix_days, count, day, month, year));
  }
};

} // namespace tessaly::columns

#endif
