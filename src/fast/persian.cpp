// The Persian shortcuts: closed forms each way for both forms, a table of
// the range-table form's years for its columns, and 32-bit column forms of
// the 2820-year form.
#include "core/persian.hpp"
#include "core/calendars.hpp"
#include "fast/column_forms.hpp"
#include "fast/joined_calendar.hpp"
#include "fast/year_table.hpp"

#include <algorithm>

namespace tessaly {
namespace {

using namespace rules::persian;

// Six months of 31 days, five of 30, then the twelfth month.
constexpr std::int32_t persian_month_start(std::int32_t months_before, std::int64_t length) {
  return months_before <= 6    ? 31 * months_before
         : months_before <= 11 ? 186 + 30 * (months_before - 6)
                               : static_cast<std::int32_t>(length);
}

// The 2820-year form in 32 bits over columns, for the Unix days within 12
// million of 0 and the years within 30000 of 0 (far inside the years that
// lay out, as are their estimates). Within a cycle the days from the first
// day of year 1 to that of place e (474 to 3294, the next cycle's first) are
// D(e) = 365 (e - 1) + (31 e - 5) / 128 = (46751 e - 46725) / 128, floored:
// an affine form, so the place of a day s days on is the largest e with
// D(e) <= s, (128 s + 46852) / 46751. Years are shifted by 13 cycles to keep
// every count non-negative; 128 s stays below 2^28.
constexpr std::int32_t narrow_shift_cycles = 13;
constexpr std::int32_t narrow_reach_days = 12000000, narrow_reach_years = 30000;
constexpr std::uint32_t cycle_start_place = 474;

constexpr std::uint32_t days_to_place(std::uint32_t e) {
  return (46751 * e - 46725) / 128;
}

static_assert(days_to_place(cycle_start_place + cycle_years) ==
              days_to_place(cycle_start_place) + cycle_days);

// The place of a day s days on, the largest e with D(e) <= s.
constexpr std::uint32_t place_of_days(std::uint32_t s) {
  return (128 * s + 46852) / 46751;
}

// Proved over every day of a cycle: place_of_days never decreases with s,
// so it gives e from D(e) to D(e + 1) - 1 when it does at both ends.
constexpr bool places_exact() {
  for (std::uint32_t e = cycle_start_place; e < cycle_start_place + cycle_years; ++e) {
    if (place_of_days(days_to_place(e)) != e || place_of_days(days_to_place(e + 1) - 1) != e) {
      return false;
    }
  }
  return true;
}
static_assert(places_exact());

// The month (k + 1) and the day of a day offset within a year: six months
// of 31 days, then months of 30.
constexpr columns::date month_and_day(std::uint32_t offset) {
  const bool months_of_31 = offset < 186;
  const std::uint32_t k =
      months_of_31 ? columns::over_31(offset) : 6 + columns::over_30((offset - 186) & 1023u);
  const std::uint32_t start = months_of_31 ? 31 * k : 186 + 30 * (k - 6);
  return {static_cast<std::int32_t>(offset - start + 1), static_cast<std::int32_t>(k + 1), 0};
}

constexpr columns::date narrow_date(std::int32_t unix_day) {
  constexpr std::uint32_t origin = static_cast<std::uint32_t>(
      unix_epoch_day_number - year_one_first_day - days_to_place(cycle_start_place) +
      narrow_shift_cycles * cycle_days);
  const std::uint32_t t = static_cast<std::uint32_t>(unix_day) + origin;
  const std::uint32_t cycle = t / static_cast<std::uint32_t>(cycle_days);
  const std::uint32_t s =
      t % static_cast<std::uint32_t>(cycle_days) + days_to_place(cycle_start_place);
  const std::uint32_t e = place_of_days(s);
  const columns::date d = month_and_day(s - days_to_place(e));
  return {d.day, d.month,
          static_cast<std::int32_t>(e + static_cast<std::uint32_t>(cycle_years) * cycle) -
              narrow_shift_cycles * static_cast<std::int32_t>(cycle_years)};
}

// The same in 64 bits for every day number, with the years shifted by 2100
// cycles (5922000 years), which keeps every count non-negative. False
// where the year does not lie between the first and last that lay out.
bool arithmetic_date_inside(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                            std::int32_t &year) {
  constexpr std::int64_t shift_cycles = 2100;
  const auto t =
      static_cast<std::uint64_t>(std::int64_t{day_number} - year_one_first_day -
                                 days_to_place(cycle_start_place) + shift_cycles * cycle_days);
  const std::uint64_t cycle = t / static_cast<std::uint64_t>(cycle_days);
  const auto s = static_cast<std::uint32_t>(t % static_cast<std::uint64_t>(cycle_days)) +
                 days_to_place(cycle_start_place);
  const std::uint32_t e = place_of_days(s);
  const std::int64_t y =
      static_cast<std::int64_t>(e + static_cast<std::uint64_t>(cycle_years) * cycle) -
      shift_cycles * cycle_years;
  if (y <= arithmetic_first_year || y >= arithmetic_last_year) {
    return false;
  }
  const columns::date d = month_and_day(s - days_to_place(e));
  day = d.day;
  month = d.month;
  year = static_cast<std::int32_t>(y);
  return true;
}
static_assert(std::int64_t{INT32_MIN} - year_one_first_day - 1029983 + 2100 * cycle_days > 0);

// The Unix day before the first of a month 1 to 13: six months of 31 days,
// then months of 30; the thirteenth is the first of the next year, so that
// every month takes one count of days and no selects of whole days. A whole
// cycle adds 128 cycle_days = 46751 * 2820 + 4 to the numerator of D, so
// the days before the year p places after the shifted cycles' first need
// only the number of whole cycles c = p / 2820 beside p itself:
// (46751 (p + 474) - 46725 + 4 c) / 128, below 2^32 over the reach.
constexpr std::int32_t narrow_before_month(std::int32_t year, std::int32_t month) {
  static_assert(128 * cycle_days == 46751 * cycle_years + 4);
  const auto k = static_cast<std::uint32_t>(month - 1);
  const std::uint32_t thirteenth = k == 12 ? 1u : 0u;
  const std::uint32_t places =
      static_cast<std::uint32_t>(
          year + narrow_shift_cycles * static_cast<std::int32_t>(cycle_years) - 474) +
      thirteenth;
  const std::uint32_t cycles = places / static_cast<std::uint32_t>(cycle_years);
  const std::uint32_t first = (46751 * (places + cycle_start_place) - 46725 + 4 * cycles) / 128;
  const std::uint32_t months_before = k - 12 * thirteenth;
  const std::uint32_t start = 30 * months_before + std::min(months_before, 6u);
  return static_cast<std::int32_t>(first + start) -
         narrow_shift_cycles * static_cast<std::int32_t>(cycle_days) + year_one_first_day - 1 -
         unix_epoch_day_number;
}

static_assert(narrow_date(0).year == 1348 && narrow_date(0).month == 10 &&
              narrow_date(0).day == 11);
static_assert(narrow_before_month(1348, 10) + 11 == 0);

// The range-table form's new years as a table, for its columns. Every year
// that lays out is in it. Near the table's ends the search gives up even
// for days of years it could lay out, so the days of the first and last 13
// years are left to it.
struct table_years : columns::solar_year_kinds<persian_month_start> {
  static constexpr std::int32_t first_year = table_first_year;
  static constexpr std::int32_t year_count = table_last_year - table_first_year + 1;
  static constexpr bool every_year = true;
  static constexpr std::int32_t estimate_offset = rules::persian::estimate_offset;
  static constexpr std::int32_t estimate_divisor = rules::persian::estimate_divisor;
  static constexpr std::int32_t edge_years = 13;
  static constexpr std::int64_t first_day(std::int64_t year) { return table_new_year_day(year); }
};
using table_columns = columns::year_table<table_years>;

// Both forms: the era's estimate and months, first days by form.
template <std::int64_t (*first_day_of)(std::int64_t), std::int32_t first, std::int32_t last,
          typename dates, typename days>
struct persian_traits_base {
  static constexpr std::int32_t estimate_offset = rules::persian::estimate_offset;
  static constexpr std::int32_t estimate_divisor = rules::persian::estimate_divisor;
  static constexpr std::int32_t first_year = first, last_year = last;
  static constexpr std::int64_t first_day(std::int64_t year) { return first_day_of(year); }
  // Within a year of the day's year in both forms.
  static constexpr std::int64_t near_year(std::int32_t day_number) {
    return mean_year(day_number, year_one_first_day, cycle_days, cycle_years);
  }
  static constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
    return persian_month_start(months_before, length);
  }
  static void month_of(std::int32_t offset, std::int64_t, std::int32_t &day, std::int32_t &month) {
    const std::int32_t k = offset < 186 ? offset / 31 : 6 + (offset - 186) / 30;
    month = k + 1;
    day = offset - persian_month_start(k, 0) + 1;
  }
  using narrow_dates = dates;
  using narrow_days = days;
};

constexpr std::int64_t arithmetic_first_day(std::int64_t year) {
  return arithmetic_day_zero(year) + 1;
}

using table_forms =
    joined_calendar<persian_traits_base<table_new_year_day, table_first_year, table_last_year,
                                        table_columns, table_columns>>;
// The 2820-year form has a closed form of its own from a day to its date.
struct arithmetic_traits
    : persian_traits_base<
          arithmetic_first_day, arithmetic_first_year, arithmetic_last_year,
          columns::date_columns<narrow_date, -narrow_reach_days, narrow_reach_days>,
          columns::day_columns<narrow_before_month, -narrow_reach_years, narrow_reach_years>> {
  static bool date_inside(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                          std::int32_t &year) {
    return arithmetic_date_inside(day_number, day, month, year);
  }
};
using arithmetic_forms = joined_calendar<arithmetic_traits>;

// The table's days lie where the closed form of the table form takes them.
static_assert(table_columns::first_unix_day + unix_epoch_day_number >= table_forms::first_inside &&
              table_columns::last_unix_day + unix_epoch_day_number <= table_forms::last_inside);

} // namespace

const calendar_shortcuts persian_shortcuts = table_forms::shortcuts;
const calendar_shortcuts persian_modern_shortcuts = arithmetic_forms::shortcuts;

} // namespace tessaly
