// The tabular Islamic shortcuts: closed forms each way from the cycle's
// first-day formula, and 32-bit column forms.
#include "core/islamic.hpp"
#include "core/calendars.hpp"
#include "fast/column_forms.hpp"
#include "fast/shortcuts.hpp"

#include <algorithm>

namespace tessaly {
namespace {

using namespace rules::islamic;

// Months alternate 30 and 29 days, so month k + 1 begins (59 k + 1) / 2
// days into the year; the thirteenth position begins the year after.
constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
  return months_before < 12 ? (59 * months_before + 1) / 2 : static_cast<std::int32_t>(length);
}
void month_of(std::int32_t offset, std::int64_t, std::int32_t &day, std::int32_t &month) {
  const std::int32_t k = std::min(11, 2 * offset / 59);
  month = k + 1;
  day = offset - (59 * k + 1) / 2 + 1;
}

using closed_forms = joined_closed_forms<first_day, month_start, month_of>;

constexpr joined_days islamic_joined_days =
    joined_days_of(year_zero_first_day, estimate_divisor, first_year, last_year);

bool islamic_date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                         std::int32_t &year) {
  // The year whose first day is the last at or before the day.
  const std::int64_t near =
      floor_div(cycle_years * (std::int64_t{day_number} - year_zero_first_day) + 26, cycle_days);
  return closed_forms::date(day_number, near, islamic_joined_days, first_year, last_year, day,
                            month, year);
}

std::int32_t islamic_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
  return closed_forms::day_number(day, month, year, first_year, last_year);
}

// A mean year is the cycle's days over its years.
search_start islamic_search_start(std::int32_t day_number) {
  return joined_years_start(estimate_year(day_number, year_zero_first_day, estimate_divisor),
                            mean_year(day_number, year_one_first_day, cycle_days, cycle_years),
                            first_year, last_year);
}

// The same forms in 32 bits over columns. Years are shifted by 1200
// cycles (36000 years) so that every Unix day within 12 million of 0 has a
// non-negative day count u from the shifted year 0, and 30 u + 26 stays
// below 2^32 (u < 26 million). Those days, and the years within 30000 of
// 0, lie far inside the years that lay out, as do their estimates.
constexpr std::int32_t narrow_shift_cycles = 1200;
constexpr std::int32_t narrow_shift_years = narrow_shift_cycles * 30;
constexpr std::int32_t narrow_reach_days = 12000000, narrow_reach_years = 30000;

template <std::int32_t epoch_shift> constexpr columns::date narrow_date(std::int32_t unix_day) {
  constexpr std::uint32_t origin = unix_epoch_day_number - year_zero_first_day - epoch_shift +
                                   narrow_shift_cycles * static_cast<std::uint32_t>(cycle_days);
  const std::uint32_t u = static_cast<std::uint32_t>(unix_day) + origin;
  const std::uint32_t shifted_year = (30 * u + 26) / static_cast<std::uint32_t>(cycle_days);
  const std::uint32_t offset = u - (static_cast<std::uint32_t>(cycle_days) * shifted_year + 3) / 30;
  const std::uint32_t k = std::min(11u, 2 * offset / 59);
  return {static_cast<std::int32_t>(offset - (59 * k + 1) / 2 + 1),
          static_cast<std::int32_t>(k + 1),
          static_cast<std::int32_t>(shifted_year) - narrow_shift_years};
}

// The Unix day before the first of a month 1 to 13; the thirteenth is the
// first of the next year, so that one division by 30 serves every month.
template <std::int32_t epoch_shift>
constexpr std::int32_t narrow_before_month(std::int32_t year, std::int32_t month) {
  const auto k = static_cast<std::uint32_t>(month - 1);
  const std::uint32_t thirteenth = k == 12 ? 1u : 0u;
  const std::uint32_t shifted_year =
      static_cast<std::uint32_t>(year + narrow_shift_years) + thirteenth;
  const std::uint32_t months_before = k - 12 * thirteenth;
  const std::uint32_t first = (static_cast<std::uint32_t>(cycle_days) * shifted_year + 3) / 30;
  return static_cast<std::int32_t>(first + (59 * months_before + 1) / 2) -
         narrow_shift_cycles * static_cast<std::int32_t>(cycle_days) + year_zero_first_day +
         epoch_shift - 1 - unix_epoch_day_number;
}

static_assert(narrow_date<0>(0).year == 1389 && narrow_date<0>(0).month == 10 &&
              narrow_date<0>(0).day == 22);
static_assert(narrow_before_month<0>(1389, 10) + 22 == 0);

template <std::int32_t epoch_shift>
using islamic_columns =
    columns::column_forms<narrow_date<epoch_shift>, narrow_before_month<epoch_shift>,
                          -narrow_reach_days, narrow_reach_days, -narrow_reach_years,
                          narrow_reach_years>;

// The Thursday epoch: every first day one earlier, its own fitting years,
// and its own estimate's offset.
constexpr std::int64_t thursday_first_day(std::int64_t year) {
  return first_day(year) + thursday_epoch_shift;
}
using thursday_years = fitting_years<thursday_first_day>;
constexpr std::int32_t thursday_first_year = thursday_years::first(INT32_MIN, 0);
constexpr std::int32_t thursday_last_year = thursday_years::last(0, INT32_MAX - 1);
constexpr joined_days thursday_joined_days = joined_days_of(
    thursday_estimate_offset, estimate_divisor, thursday_first_year, thursday_last_year);
static_assert(fitting_years<first_day>::first(INT32_MIN, 0) == first_year &&
              fitting_years<first_day>::last(0, INT32_MAX - 1) == last_year);
static_assert(thursday_joined_days.first < thursday_joined_days.last);

using thursday_closed_forms = joined_closed_forms<thursday_first_day, month_start, month_of>;

bool islamic_thursday_date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                                  std::int32_t &year) {
  const std::int64_t near = floor_div(
      cycle_years * (std::int64_t{day_number} - year_zero_first_day - thursday_epoch_shift) + 26,
      cycle_days);
  return thursday_closed_forms::date(day_number, near, thursday_joined_days, thursday_first_year,
                                     thursday_last_year, day, month, year);
}

std::int32_t islamic_thursday_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
  return thursday_closed_forms::day_number(day, month, year, thursday_first_year,
                                           thursday_last_year);
}

search_start islamic_thursday_search_start(std::int32_t day_number) {
  return joined_years_start(
      estimate_year(day_number, thursday_estimate_offset, estimate_divisor),
      mean_year(day_number, year_one_first_day + thursday_epoch_shift, cycle_days, cycle_years),
      thursday_first_year, thursday_last_year);
}

} // namespace

const calendar_shortcuts islamic_thursday_shortcuts = {
    .start_search = islamic_thursday_search_start,
    .date_of_day = islamic_thursday_date_of_day,
    .day_of_date = islamic_thursday_day_of_date,
    .dates_of_days = islamic_columns<thursday_epoch_shift>::dates,
    .days_of_dates = islamic_columns<thursday_epoch_shift>::days,
    .joined = thursday_joined_days,
};

const calendar_shortcuts islamic_shortcuts = {
    .start_search = islamic_search_start,
    .date_of_day = islamic_date_of_day,
    .day_of_date = islamic_day_of_date,
    .dates_of_days = islamic_columns<0>::dates,
    .days_of_dates = islamic_columns<0>::days,
    .joined = islamic_joined_days,
};

} // namespace tessaly
