// Persian solar calendar in two forms that share one era (year 1 begins on
// day number 1948321) and one month structure: six months of 31 days, five
// of 30, and a twelfth of 29, or 30 in a leap year.
//
// The range-table form (index 5) follows a mean year of 365 + 303/1250
// days with a correction that steps over twelve ranges of years; it is
// defined for years -1096 to 2327 and matches the official new-year dates.
// The arithmetic form (index 8) is the 2820-year cycle with 683 leap years,
// defined for every year.
#include "calendar.hpp"
#include "column_forms.hpp"
#include "shortcuts.hpp"
#include "tessaly.h"
#include "year_table.hpp"

#include <limits>

namespace tessaly {
namespace {

// The first day of year 1 in both forms; the day number that the range
// table's new years count 365 days a year from (a day later from year -3
// on), from which the search also estimates.
constexpr std::int32_t year_one_first_day = 1948321;
constexpr std::int32_t era_base = 1947954;
constexpr std::int32_t estimate_offset = era_base;
constexpr std::int32_t estimate_divisor = 365;
// Both forms keep close to a mean year of 365 + 683 / 2820 days: 1029983
// days in 2820 years, the arithmetic form's cycle.
constexpr std::int64_t cycle_days = 1029983;
constexpr std::int64_t cycle_years = 2820;

// Last year of each range of the table form; the last range also serves
// the year after it, so that year 2327 ends on that range's own formula.
constexpr std::int16_t persian_range_last_years[11] = {-709, -222, -4,   5,    393, 719,
                                                       785,  1144, 1634, 1700, 1865};
constexpr std::int16_t persian_range_offsets[12] = {1108, 1047, 984, 1249, 952, 891,
                                                    930,  866,  869, 844,  848, 852};

constexpr std::int64_t table_new_year_day(std::int64_t year) {
  int range = 11;
  for (int i = 0; i < 11; ++i) {
    if (year <= persian_range_last_years[i]) {
      range = i;
      break;
    }
  }
  const std::int64_t base = year < -3 ? era_base : era_base + 1;
  return 365 * year + (303 * year + persian_range_offsets[range]) / 1250 + base;
}

// Day zero of a year in the 2820-year form: the last day of the year before.
// e is the year's place in its cycle, counted from 474 so that the leap days
// so far are (31 e - 5) / 128.
constexpr std::int64_t arithmetic_day_zero(std::int64_t year) {
  // 281999526 = 100000 * 2820 - 474 keeps the dividend positive for every
  // year this form is asked for, so rem is the cycle position.
  const std::int64_t e = (year + 281999526) % cycle_years + 474;
  const std::int64_t cycles = (year - e) / cycle_years;
  return (31 * e - 5) / 128 + cycle_days * cycles + 365 * (e - 1) + year_one_first_day - 1;
}

bool in_table(std::int32_t year) {
  return static_cast<std::uint32_t>(year) + 1096u <= 3423u;
}

// Fills both bounds and months 1 to 12 in one form; false when a first day
// does not fit in a day number.
bool persian_year_layout(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14],
                         bool arithmetic) {
  const bool table = !arithmetic && in_table(year);
  const std::int64_t y = year;
  const std::int64_t first = table ? table_new_year_day(y) : arithmetic_day_zero(y) + 1;
  const std::int64_t next = table ? table_new_year_day(y + 1) : arithmetic_day_zero(y + 1) + 1;
  if (!store_day_number(first, bounds[0]) || !store_day_number(next, bounds[1])) {
    return false;
  }
  for (int i = 0; i < 6; ++i) {
    month_days[i] = 31;
  }
  for (int i = 6; i < 11; ++i) {
    month_days[i] = 30;
  }
  month_days[11] = static_cast<std::int8_t>(next - first - 336);
  return true;
}

std::int32_t persian_table_year(std::int32_t year, std::int32_t bounds[2],
                                std::int8_t month_days[14]) {
  if (!in_table(year)) {
    return layout_unavailable;
  }
  return persian_year_layout(year, bounds, month_days, false) ? layout_ok : layout_unavailable;
}

std::int32_t persian_arithmetic_year(std::int32_t year, std::int32_t bounds[2],
                                     std::int8_t month_days[14]) {
  return persian_year_layout(year, bounds, month_days, true) ? layout_ok : layout_unavailable;
}

constexpr std::int32_t table_first_year = -1096, table_last_year = 2327;
constexpr std::int32_t arithmetic_first_year = -5884948, arithmetic_last_year = 5874281;

constexpr joined_days table_joined_days =
    joined_days_of(estimate_offset, estimate_divisor, table_first_year, table_last_year);
constexpr joined_days arithmetic_joined_days =
    joined_days_of(estimate_offset, estimate_divisor, arithmetic_first_year, arithmetic_last_year);

constexpr std::int64_t arithmetic_first_day(std::int64_t year) {
  return arithmetic_day_zero(year) + 1;
}

// Six months of 31 days, five of 30, then the twelfth month.
constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
  return months_before <= 6    ? 31 * months_before
         : months_before <= 11 ? 186 + 30 * (months_before - 6)
                               : static_cast<std::int32_t>(length);
}
void month_of(std::int32_t offset, std::int64_t, std::int32_t &day, std::int32_t &month) {
  const std::int32_t k = offset < 186 ? offset / 31 : 6 + (offset - 186) / 30;
  month = k + 1;
  day = offset - month_start(k, 0) + 1;
}

using table_closed_forms = joined_closed_forms<table_new_year_day, month_start, month_of>;
using arithmetic_closed_forms = joined_closed_forms<arithmetic_first_day, month_start, month_of>;

// Within a year of the day's year in both forms.
constexpr std::int64_t near_year(std::int32_t day_number) {
  return mean_year(day_number, year_one_first_day, cycle_days, cycle_years);
}

bool persian_table_date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                               std::int32_t &year) {
  return table_closed_forms::date(day_number, near_year(day_number), table_joined_days,
                                  table_first_year, table_last_year, day, month, year);
}
std::int32_t persian_table_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
  return table_closed_forms::day_number(day, month, year, table_first_year, table_last_year);
}

bool persian_arithmetic_date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                                    std::int32_t &year) {
  return arithmetic_closed_forms::date(day_number, near_year(day_number), arithmetic_joined_days,
                                       arithmetic_first_year, arithmetic_last_year, day, month,
                                       year);
}
std::int32_t persian_arithmetic_day_of_date(std::int32_t day, std::int32_t month,
                                            std::int32_t year) {
  return arithmetic_closed_forms::day_number(day, month, year, arithmetic_first_year,
                                             arithmetic_last_year);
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

constexpr columns::date narrow_date(std::int32_t unix_day) {
  constexpr std::uint32_t origin = static_cast<std::uint32_t>(
      unix_epoch_day_number - year_one_first_day - days_to_place(cycle_start_place) +
      narrow_shift_cycles * cycle_days);
  const std::uint32_t t = static_cast<std::uint32_t>(unix_day) + origin;
  const std::uint32_t cycle = t / static_cast<std::uint32_t>(cycle_days);
  const std::uint32_t s =
      t % static_cast<std::uint32_t>(cycle_days) + days_to_place(cycle_start_place);
  const std::uint32_t e = (128 * s + 46852) / 46751;
  const std::uint32_t offset = s - days_to_place(e);
  const bool months_of_31 = offset < 186;
  const std::uint32_t k =
      months_of_31 ? columns::over_31(offset) : 6 + columns::over_30((offset - 186) & 1023u);
  const std::uint32_t start = months_of_31 ? 31 * k : 186 + 30 * (k - 6);
  return {static_cast<std::int32_t>(offset - start + 1), static_cast<std::int32_t>(k + 1),
          static_cast<std::int32_t>(e + static_cast<std::uint32_t>(cycle_years) * cycle) -
              narrow_shift_cycles * static_cast<std::int32_t>(cycle_years)};
}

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

using arithmetic_columns =
    columns::column_forms<narrow_date, narrow_before_month, -narrow_reach_days, narrow_reach_days,
                          -narrow_reach_years, narrow_reach_years>;

// The range-table form's new years as a table, for its columns. Every year
// that lays out is in it. Near the table's ends the search gives up even
// for days of years it could lay out, so the days of the first and last 13
// years are left to it.
struct table_years : columns::solar_year_kinds<month_start> {
  static constexpr std::int32_t first_year = table_first_year;
  static constexpr std::int32_t year_count = table_last_year - table_first_year + 1;
  static constexpr bool every_year = true;
  static constexpr std::int32_t estimate_offset = tessaly::estimate_offset;
  static constexpr std::int32_t estimate_divisor = tessaly::estimate_divisor;
  static constexpr std::int32_t edge_years = 13;
  static constexpr std::int64_t first_day(std::int64_t year) { return table_new_year_day(year); }
};
using table_columns = columns::year_table<table_years>;
static_assert(table_columns::first_unix_day + unix_epoch_day_number >=
                  std::int64_t{table_joined_days.first} + 2000 &&
              table_columns::last_unix_day + unix_epoch_day_number <=
                  std::int64_t{table_joined_days.last} - 2000);

template <std::int32_t first_year, std::int32_t last_year>
search_start persian_search_start(std::int32_t day_number) {
  return joined_years_start(estimate_year(day_number, estimate_offset, estimate_divisor),
                            near_year(day_number), first_year, last_year);
}

constexpr calendar_shortcuts table_shortcuts = {
    .start_search = persian_search_start<table_first_year, table_last_year>,
    .date_of_day = persian_table_date_of_day,
    .day_of_date = persian_table_day_of_date,
    .dates_of_days = table_columns::dates,
    .days_of_dates = table_columns::days,
    .joined = table_joined_days,
};
constexpr calendar_shortcuts arithmetic_shortcuts = {
    .start_search = persian_search_start<arithmetic_first_year, arithmetic_last_year>,
    .date_of_day = persian_arithmetic_date_of_day,
    .day_of_date = persian_arithmetic_day_of_date,
    .dates_of_days = arithmetic_columns::dates,
    .days_of_dates = arithmetic_columns::days,
    .joined = arithmetic_joined_days,
};

} // namespace

const calendar_rule persian_calendar = {
    .layout = persian_table_year,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
    .shortcuts = &table_shortcuts,
};
const calendar_rule persian_modern_calendar = {
    .layout = persian_arithmetic_year,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
    .shortcuts = &arithmetic_shortcuts,
};

} // namespace tessaly

int persian_modern_jd0(long year) {
  // Only 32-bit years are meaningful (long is 32 bits on 64-bit Windows);
  // elsewhere wider years, like results beyond 32 bits, give 0.
  if (year < std::numeric_limits<std::int32_t>::min() ||
      year > std::numeric_limits<std::int32_t>::max()) {
    return 0;
  }
  std::int32_t day_zero = 0;
  return tessaly::store_day_number(tessaly::arithmetic_day_zero(year), day_zero) ? day_zero : 0;
}
