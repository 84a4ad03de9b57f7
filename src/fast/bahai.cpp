// The Bahá'í shortcuts: closed forms each way, and column forms: a table of
// the era's years built from the rule at compile time, and before the era
// 32-bit forms counted from 21 March as the Indian ones are from 1 March.
#include "core/bahai.hpp"
#include "core/calendars.hpp"
#include "fast/column_forms.hpp"
#include "fast/joined_calendar.hpp"
#include "fast/solar.hpp"
#include "fast/year_table.hpp"

namespace tessaly {
namespace {

using namespace rules::bahai;

constexpr std::int32_t month_start_of(std::int32_t months_before, std::int64_t length) {
  return months_before <= intercalary_position - 1 ? month_length * months_before
                                                   : static_cast<std::int32_t>(length) - 19;
}

// The month and day of a day offset into a year of `length` days: the
// first eighteen months, Ayyám-i-Há to the last month's nineteen days.
constexpr columns::date month_and_day(std::int32_t offset, std::int32_t length) {
  const std::uint32_t k = columns::over_19(static_cast<std::uint32_t>(offset));
  const std::int32_t counted = k < 18 ? static_cast<std::int32_t>(k) : 18;
  const std::int32_t last_month_first = length - month_length;
  const bool last_month = offset >= last_month_first;
  return {last_month ? offset - last_month_first + 1 : offset - month_length * counted + 1,
          last_month ? positions : counted + 1, 0};
}

// Days and years before the table, back to 12 million Unix days before 0
// and 30000 years before the era: years from 21 March, counted from 1
// March of year 0 with the years shifted by 32800 (a multiple of 400),
// which keeps them non-negative.
constexpr std::int32_t narrow_first_unix_day = -12000000, narrow_first_year = -30000;
constexpr std::uint32_t narrow_shift_years = 32800;
constexpr std::int32_t march_zero = 1721120; // 1 March of Gregorian year 0
constexpr std::uint32_t narrow_origin =
    unix_epoch_day_number - march_zero + narrow_shift_years / 400 * 146097;
constexpr std::int32_t march_21_after_march_1 = 20;

// Whether Gregorian year y of the shifted count (y + 32800) is a leap year.
constexpr std::int32_t shifted_leap(std::uint32_t y) {
  return static_cast<std::int32_t>((y % 4 == 0) & ((y % 100 != 0) | (y % 400 == 0)));
}

constexpr columns::date narrow_date(std::int32_t unix_day) {
  // The year from 21 March in which the day falls, and the day from it.
  const columns::march_count count = columns::gregorian_march_count(
      static_cast<std::uint32_t>(unix_day - march_21_after_march_1) + narrow_origin);
  const columns::date d = month_and_day(static_cast<std::int32_t>(count.day_of_year),
                                        365 + shifted_leap(count.years + 1));
  return {d.day, d.month,
          static_cast<std::int32_t>(count.years - narrow_shift_years) - gregorian_offset};
}

// The Unix day before the first of a month 1 to 20.
constexpr std::int32_t narrow_before_month(std::int32_t year, std::int32_t month) {
  const std::int32_t gregorian = year + gregorian_offset;
  const std::int32_t naw_ruz = fast_solar::narrow_month_first_day<true>(gregorian, 3) -
                               unix_epoch_day_number + march_21_after_march_1;
  const std::int32_t length =
      365 + shifted_leap(static_cast<std::uint32_t>(gregorian + 1) + narrow_shift_years);
  return naw_ruz - 1 + month_start_of(month - 1, length);
}

// Naw-Rúz 1 on 21 March 1844 (Unix day -45941).
static_assert(narrow_date(-45941).year == 1 && narrow_date(-45941).month == 1 &&
              narrow_date(-45941).day == 1 && narrow_date(-45942).year == 0 &&
              narrow_date(-45942).month == 20 && narrow_date(-45942).day == 19);
static_assert(narrow_before_month(1, 1) + 1 == -45941 && narrow_before_month(0, 20) + 20 == -45941);

// The years from 21 March of Gregorian year -4000 to the table's last, by
// their first days, built from the rule: a day takes two loads, a date one
// and a little arithmetic.
struct tabled_years {
  static constexpr std::int32_t first_year = -4000 - gregorian_offset;
  static constexpr std::int32_t year_count = last_year - first_year + 1;
  static constexpr std::int32_t kind_count = 2; // 365 and 366 days
  static constexpr bool every_year = false;
  static constexpr std::int32_t estimate_offset = rules::bahai::estimate_offset;
  static constexpr std::int32_t estimate_divisor = rules::bahai::estimate_divisor;
  static constexpr std::int32_t edge_years = 0;
  static constexpr std::int32_t positions = rules::bahai::positions;
  static constexpr std::int64_t first_day(std::int64_t year) {
    return rules::bahai::first_day(year);
  }
  static constexpr std::int32_t kind_of(std::int64_t, std::int64_t length) {
    if (length != 365 && length != 366) {
      columns::built_wrong("a Bahá'í year of other than 365 or 366 days");
    }
    return static_cast<std::int32_t>(length - 365);
  }
  static constexpr std::int32_t month_start(std::int32_t kind, std::int32_t months_before) {
    return months_before < positions ? month_start_of(months_before, 365 + kind) : 365 + kind;
  }
};
using year_table = columns::year_table<tabled_years>;
static_assert(year_table::first_unix_day == narrow_before_month(tabled_years::first_year, 1) + 1 &&
              year_table::last_unix_day + unix_epoch_day_number + 1 == first_day(last_year + 1));

using narrow_forms = columns::table_within_forms<
    year_table,
    columns::date_columns<narrow_date, narrow_first_unix_day, year_table::first_unix_day - 1>,
    columns::day_columns<narrow_before_month, narrow_first_year, tabled_years::first_year - 1,
                         nullptr, positions>>;

struct bahai_traits {
  static constexpr std::int32_t estimate_offset = rules::bahai::estimate_offset;
  static constexpr std::int32_t estimate_divisor = rules::bahai::estimate_divisor;
  static constexpr std::int32_t first_year = rules::bahai::first_year;
  static constexpr std::int32_t last_year = rules::bahai::last_year;
  static constexpr std::int32_t positions = rules::bahai::positions;
  static constexpr std::int64_t first_day(std::int64_t year) {
    return rules::bahai::first_day(year);
  }
  // The Gregorian mean year puts every 21 March within two days of its
  // own, and every Naw-Rúz lies within two days of 21 March.
  static constexpr std::int64_t near_year(std::int32_t day_number) {
    return mean_year(day_number, static_cast<std::int32_t>(rules::bahai::first_day(1)), 146097,
                     400);
  }
  static constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
    return month_start_of(months_before, length);
  }
  static void month_of(std::int32_t offset, std::int64_t length, std::int32_t &day,
                       std::int32_t &month) {
    const columns::date d = month_and_day(offset, static_cast<std::int32_t>(length));
    day = d.day;
    month = d.month;
  }
  // Before the table, the years from 21 March in 64 bits as the narrow form
  // counts them; the table's days by the table.
  static bool date_inside(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                          std::int32_t &year) {
    const std::int64_t unix_day = std::int64_t{day_number} - unix_epoch_day_number;
    columns::date d{};
    if (unix_day >= year_table::first_unix_day) {
      if (unix_day > year_table::last_unix_day) {
        return false;
      }
      d = year_table::table_date(static_cast<std::int32_t>(unix_day));
    } else {
      const auto count = fast_solar::gregorian_march_count_64(
          std::int64_t{day_number} - march_21_after_march_1 - fast_solar::gregorian_march_zero);
      const std::int64_t y = count.years - gregorian_offset;
      if (y <= first_year) {
        return false;
      }
      d = month_and_day(static_cast<std::int32_t>(count.day_of_year),
                        365 + (solar::leap(count.years + 1, true) ? 1 : 0));
      d.year = static_cast<std::int32_t>(y);
    }
    if (d.year >= last_year) {
      return false;
    }
    day = d.day;
    month = d.month;
    year = d.year;
    return true;
  }
  using narrow_dates = narrow_forms;
  using narrow_days = narrow_forms;
};

using bahai_forms = joined_calendar<bahai_traits>;

} // namespace

const calendar_shortcuts bahai_shortcuts = bahai_forms::shortcuts;

} // namespace tessaly
