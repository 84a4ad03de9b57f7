// The Hindu shortcuts: every month of the tables' years written out at
// compile time from the rules, so that a day takes a bucket's load and two
// month records, and a date one load of its month's start. Every day and
// date of other years fails as the search and the layout fail there, which
// the columns give as well.
#include "core/hindu.hpp"
#include "core/calendars.hpp"
#include "fast/column_forms.hpp"
#include "fast/shortcuts.hpp"

#include <algorithm>
#include <cstdint>

namespace tessaly {
namespace {

namespace hindu = rules::hindu;

// What a calendar gives its month table: its years (first_year,
// year_count), the month positions of its layouts, its estimate, and for
// each year of the table (by index from 0) its first day number and month
// lengths, the years joining up to end_day.
template <typename Calendar>
concept month_table_traits = requires(std::int32_t index, std::int8_t *lengths) {
  { Calendar::first_year } -> std::convertible_to<std::int32_t>;
  { Calendar::year_count } -> std::convertible_to<std::int32_t>;
  { Calendar::positions } -> std::convertible_to<std::int32_t>;
  { Calendar::estimate_offset } -> std::convertible_to<std::int32_t>;
  { Calendar::estimate_divisor } -> std::convertible_to<std::int32_t>;
  { Calendar::end_day } -> std::convertible_to<std::int32_t>;
  { Calendar::first_day(index) } -> std::same_as<std::int32_t>;
  { Calendar::months(index, lengths) } -> std::same_as<std::int32_t>;
}
&&Calendar::positions <= 31;

template <month_table_traits Calendar> struct month_table {
  static constexpr std::int32_t first_year = Calendar::first_year;
  static constexpr std::int32_t last_year = first_year + Calendar::year_count - 1;
  static constexpr std::int32_t positions = Calendar::positions;
  static constexpr std::int32_t first_unix_day = Calendar::first_day(0) - unix_epoch_day_number;
  static constexpr std::int32_t end_unix_day = Calendar::end_day - unix_epoch_day_number;
  static constexpr std::int32_t day_count = end_unix_day - first_unix_day;

  // Buckets of eight days: no month is shorter (a Vikram half month has 13
  // days or more), so a bucket holds at most one month's first day.
  static constexpr std::int32_t bucket_log2 = 3;
  static constexpr std::int32_t bucket_count = (day_count >> bucket_log2) + 1;

  static constexpr std::int32_t count_months() {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < Calendar::year_count; ++i) {
      std::int8_t lengths[31] = {};
      count += Calendar::months(i, lengths);
    }
    return count;
  }
  static constexpr std::int32_t month_count = count_months();

  // Every table holds 32-bit values, which a loop of lookups vectorises
  // with. A month: its length, position and year (from the first) as
  // length + 2^6 position + 2^11 year, and one more after the last. A
  // bucket: the month its first day falls in and the day's offset into it,
  // as month * 2^5 + offset. A year's months: the Unix day before the first
  // day of each position, positions it does not use (after its last month)
  // at its last day.
  struct tables {
    std::int32_t month[month_count + 1];
    std::int32_t bucket[bucket_count];
    std::int32_t before_month[Calendar::year_count * positions];
  };
  static constexpr tables make_tables() {
    tables out{};
    std::int32_t m = 0;
    for (std::int32_t i = 0; i < Calendar::year_count; ++i) {
      std::int8_t lengths[31] = {};
      const std::int32_t count = Calendar::months(i, lengths);
      std::int32_t before = Calendar::first_day(i) - unix_epoch_day_number - 1;
      for (std::int32_t k = 0; k < positions; ++k) {
        out.before_month[i * positions + k] = before;
        before += lengths[k];
      }
      if (before + 1 !=
          (i + 1 < Calendar::year_count ? Calendar::first_day(i + 1) : Calendar::end_day) -
              unix_epoch_day_number) {
        columns::built_wrong("years that do not join up");
      }
      for (std::int32_t k = 0; k < count; ++k, ++m) {
        if (lengths[k] < (1 << bucket_log2) || lengths[k] > 32) {
          columns::built_wrong("a month shorter than a bucket or longer than 32 days");
        }
        out.month[m] = lengths[k] | (k + 1) << 6 | i << 11;
      }
    }
    std::int32_t month_first = 0; // days from the first day
    m = 0;
    for (std::int32_t b = 0; b < bucket_count; ++b) {
      const std::int32_t day = b << bucket_log2;
      while (m + 1 < month_count && day >= month_first + (out.month[m] & 63)) {
        month_first += out.month[m] & 63;
        ++m;
      }
      out.bucket[b] = m << 5 | (day - month_first);
    }
    return out;
  }
  static constexpr tables table = make_tables();

  // The date of a Unix day of the tables' years.
  static constexpr columns::date table_date(std::int32_t unix_day) {
    const std::int32_t since_first = unix_day - first_unix_day;
    const std::int32_t entry = table.bucket[since_first >> bucket_log2];
    const std::int32_t m = entry >> 5;
    const std::int32_t offset = (entry & 31) + (since_first & ((1 << bucket_log2) - 1));
    const std::int32_t here = table.month[m], next = table.month[m + 1];
    const std::int32_t length = here & 63;
    const bool past = offset >= length;
    const std::int32_t found = past ? next : here;
    return {past ? offset - length + 1 : offset + 1, found >> 6 & 31, first_year + (found >> 11)};
  }

  static constexpr bool in_table(std::int32_t unix_day) {
    // Unsigned: the difference wraps for days far outside, never overflows.
    return static_cast<std::uint32_t>(unix_day) - static_cast<std::uint32_t>(first_unix_day) <
           static_cast<std::uint32_t>(day_count);
  }

  // The year at which the search for a day of no table year fails: its
  // estimate, where that is no year of the tables; else the year next to
  // them on the day's side, which the search walks to from the estimate.
  static constexpr std::int32_t failed_year(std::int32_t unix_day) {
    const std::int32_t estimate =
        columns::estimate_or_zero<Calendar::estimate_offset, Calendar::estimate_divisor>(unix_day);
    const bool among = estimate >= first_year && estimate <= last_year;
    const std::int32_t beside = unix_day < first_unix_day ? first_year - 1 : last_year + 1;
    return among ? beside : estimate;
  }

  static constexpr bool takes(std::int32_t) { return true; }
  static columns::date to_date(std::int32_t unix_day) {
    if (!in_table(unix_day)) {
      return {-1, 0, failed_year(unix_day)};
    }
    return table_date(unix_day);
  }
  // Days of other years convert as the first day and are then set apart, in
  // a second pass: masks throughout, since columns may mix both.
  static void dates_block(const std::int32_t *__restrict unix_days, std::int32_t count,
                          std::int32_t *__restrict day, std::int32_t *__restrict month,
                          std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t unix_day = unix_days[i];
      const columns::date d = table_date(in_table(unix_day) ? unix_day : first_unix_day);
      day[i] = d.day;
      month[i] = d.month;
      year[i] = d.year;
    }
    for (std::int32_t i = 0; i < count; ++i) {
      const bool found = in_table(unix_days[i]);
      day[i] = found ? day[i] : -1;
      month[i] = found ? month[i] : 0;
      year[i] = found ? year[i] : failed_year(unix_days[i]);
    }
  }

  static constexpr bool takes_year(std::int32_t) { return true; }
  static constexpr bool table_year(std::int32_t year) {
    return static_cast<std::uint32_t>(year) - static_cast<std::uint32_t>(first_year) <=
           static_cast<std::uint32_t>(last_year - first_year);
  }
  static std::int32_t before_month(std::int32_t year, std::int32_t month) {
    return table.before_month[(year - first_year) * positions + month - 1];
  }
  // A date of another year takes its first year's lookup and then fails.
  static std::int32_t unix_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
    const bool found = table_year(year);
    const std::int32_t unix_day = columns::unix_day_of<positions>(
        before_month(found ? year : first_year, columns::counted_month<positions>(month)), day,
        month);
    return found ? unix_day : -unix_epoch_day_number;
  }
  static void days_block(std::int32_t *__restrict unix_days, std::int32_t count,
                         const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                         const std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      unix_days[i] = unix_day_of_date(day[i], month[i], year[i]);
    }
  }
  static bool plain_days_block(std::int32_t *__restrict unix_days, std::int32_t count,
                               const std::int32_t *__restrict day,
                               const std::int32_t *__restrict month,
                               const std::int32_t *__restrict year) {
    if (!columns::plain_dates<positions>(day, month, year, std::min(count, columns::probe_size),
                                         first_year, last_year) ||
        !columns::plain_dates<positions>(day, month, year, count, first_year, last_year)) {
      return false;
    }
    columns::plain_days_loop(unix_days, count, day, month, year, before_month);
    return true;
  }

  // One element each way, as the search and the layout give it.
  static bool date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                          std::int32_t &year) {
    if (day_number < Calendar::first_day(0) || day_number >= Calendar::end_day) {
      return false;
    }
    const columns::date d = table_date(day_number - unix_epoch_day_number);
    day = d.day;
    month = d.month;
    year = d.year;
    return true;
  }
  static std::int32_t day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
    if (!table_year(year) || month > positions) {
      return 0;
    }
    const std::int64_t result =
        std::int64_t{before_month(year, month < 1 ? 1 : month)} + unix_epoch_day_number + day;
    std::int32_t stored = 0;
    return store_day_number(result, stored) ? stored : 0;
  }
  static std::int32_t dates(const std::int32_t *unix_days, std::int32_t count, std::int32_t *day,
                            std::int32_t *month, std::int32_t *year) {
    return columns::dates_in_blocks<month_table>(unix_days, count, day, month, year,
                                                 columns::no_wide_dates);
  }
  static std::int32_t days(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                           const std::int32_t *month, const std::int32_t *year) {
    return columns::days_in_blocks<month_table>(unix_days, count, day, month, year,
                                                columns::no_wide_days);
  }
  static constexpr calendar_shortcuts shortcuts = {
      .date_of_day = date_of_day,
      .day_of_date = day_of_date,
      .dates_of_days = dates,
      .days_of_dates = days,
  };
};

struct hindu_lunar_years {
  static constexpr std::int32_t first_year = hindu::lunar_first_year;
  static constexpr std::int32_t year_count = hindu::lunar_year_count;
  static constexpr std::int32_t positions = hindu::lunar_positions;
  static constexpr std::int32_t estimate_offset = hindu::lunar_estimate_offset;
  static constexpr std::int32_t estimate_divisor = hindu::estimate_divisor;
  static constexpr std::int32_t end_day = hindu::lunar_end_day;
  static constexpr std::int32_t first_day(std::int32_t index) {
    return hindu::lunar_year_first_day(index);
  }
  static constexpr std::int32_t months(std::int32_t index, std::int8_t *lengths) {
    const std::int32_t from = hindu::first_lunation(index), to = hindu::first_lunation(index + 1);
    for (std::int32_t i = from; i < to; ++i) {
      lengths[i - from] = static_cast<std::int8_t>(hindu::lunation_days(i));
    }
    return to - from;
  }
};

struct vikram_years : hindu_lunar_years {
  static constexpr std::int32_t first_year = hindu::vikram_first_year;
  static constexpr std::int32_t positions = hindu::vikram_positions;
  static constexpr std::int32_t estimate_offset = hindu::vikram_estimate_offset;
  static constexpr std::int32_t months(std::int32_t index, std::int8_t *lengths) {
    return hindu::vikram_months(index, lengths);
  }
};

struct tamil_years {
  static constexpr std::int32_t first_year = hindu::tamil_first_year;
  static constexpr std::int32_t year_count = hindu::tamil_year_count;
  static constexpr std::int32_t positions = hindu::tamil_positions;
  static constexpr std::int32_t estimate_offset = hindu::tamil_estimate_offset;
  static constexpr std::int32_t estimate_divisor = hindu::estimate_divisor;
  static constexpr std::int32_t end_day = hindu::tamil_end_day;
  static constexpr std::int32_t first_day(std::int32_t index) {
    return hindu::tamil_year_first_day(index);
  }
  static constexpr std::int32_t months(std::int32_t index, std::int8_t *lengths) {
    for (std::int32_t month = 0; month < 12; ++month) {
      lengths[month] = static_cast<std::int8_t>(hindu::tamil_month_days(index, month));
    }
    return 12;
  }
};

// Shaka 1947 began on 30 March 2025 (Unix day 20177), and the Vikram year
// 2082 with it; Chithirai 1 of 1947 was 14 April 2025 (20192).
constexpr bool dated(columns::date d, std::int32_t day, std::int32_t month, std::int32_t year) {
  return d.day == day && d.month == month && d.year == year;
}
static_assert(dated(month_table<hindu_lunar_years>::table_date(20177), 1, 1, 1947) &&
              dated(month_table<hindu_lunar_years>::table_date(20176), 30, 12, 1946));
static_assert(dated(month_table<vikram_years>::table_date(20177), 1, 1, 2082));
static_assert(dated(month_table<tamil_years>::table_date(20192), 1, 1, 1947) &&
              dated(month_table<tamil_years>::table_date(20191), 30, 12, 1946));

} // namespace

const calendar_shortcuts hindu_lunar_shortcuts = month_table<hindu_lunar_years>::shortcuts;
const calendar_shortcuts vikram_shortcuts = month_table<vikram_years>::shortcuts;
const calendar_shortcuts tamil_shortcuts = month_table<tamil_years>::shortcuts;

} // namespace tessaly
