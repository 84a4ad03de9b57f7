// The tabular Islamic shortcuts, Friday and Thursday epochs: closed forms
// each way from the cycle's first-day formula, and 32-bit column forms.
#include "core/islamic.hpp"
#include "core/calendars.hpp"
#include "fast/column_forms.hpp"
#include "fast/joined_calendar.hpp"

#include <algorithm>

namespace tessaly {
namespace {

using namespace rules::islamic;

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

// The first day of a year with an epoch epoch_shift days from the Friday's.
template <std::int32_t epoch_shift> constexpr std::int64_t shifted_first_day(std::int64_t year) {
  return first_day(year) + epoch_shift;
}

constexpr std::int64_t wide_shift_cycles = std::int64_t{1} << 18;
static_assert(thursday_epoch_shift >= -1 && thursday_epoch_shift <= 0 &&
              std::int64_t{INT32_MIN} - year_zero_first_day - 1 + wide_shift_cycles * cycle_days >=
                  0);

template <std::int32_t epoch_shift, std::int32_t estimate_offset_of> struct islamic_traits {
  static constexpr std::int32_t estimate_offset = estimate_offset_of;
  static constexpr std::int32_t estimate_divisor = rules::islamic::estimate_divisor;
  static constexpr std::int64_t first_day(std::int64_t year) {
    return shifted_first_day<epoch_shift>(year);
  }
  using years = fitting_years<shifted_first_day<epoch_shift>>;
  static constexpr std::int32_t first_year = years::first(INT32_MIN, 0);
  static constexpr std::int32_t last_year = years::last(0, INT32_MAX - 1);
  // The year whose first day is the last at or before the day.
  static constexpr std::int64_t near_year(std::int32_t day_number) {
    return floor_div(cycle_years * (std::int64_t{day_number} - year_zero_first_day - epoch_shift) +
                         26,
                     cycle_days);
  }
  // Months alternate 30 and 29 days, so month k + 1 begins (59 k + 1) / 2
  // days into the year; the thirteenth position begins the year after.
  static constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
    return months_before < 12 ? (59 * months_before + 1) / 2 : static_cast<std::int32_t>(length);
  }
  static void month_of(std::int32_t offset, std::int64_t, std::int32_t &day, std::int32_t &month) {
    const std::int32_t k = std::min(11, 2 * offset / 59);
    month = k + 1;
    day = offset - (59 * k + 1) / 2 + 1;
  }
  // The narrow form's arithmetic in 64 bits: 2^18 cycles more keep every
  // 32-bit day number's count non-negative.
  static constexpr bool date_inside(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                                    std::int32_t &year) {
    const auto u = static_cast<std::uint64_t>(std::int64_t{day_number} - year_zero_first_day -
                                              epoch_shift + wide_shift_cycles * cycle_days);
    const std::uint64_t shifted_year = (30 * u + 26) / static_cast<std::uint64_t>(cycle_days);
    const auto offset = static_cast<std::uint32_t>(
        u - (static_cast<std::uint64_t>(cycle_days) * shifted_year + 3) / 30);
    const std::uint32_t k = std::min(11u, 2 * offset / 59);
    const std::int64_t y = static_cast<std::int64_t>(shifted_year) - wide_shift_cycles * 30;
    if (y <= first_year || y >= last_year) {
      return false;
    }
    day = static_cast<std::int32_t>(offset - (59 * k + 1) / 2 + 1);
    month = static_cast<std::int32_t>(k + 1);
    year = static_cast<std::int32_t>(y);
    return true;
  }
  using narrow_dates =
      columns::date_columns<narrow_date<epoch_shift>, -narrow_reach_days, narrow_reach_days>;
  using narrow_days = columns::day_columns<narrow_before_month<epoch_shift>, -narrow_reach_years,
                                           narrow_reach_years>;
};

using friday = joined_calendar<islamic_traits<0, year_zero_first_day>>;
using thursday = joined_calendar<islamic_traits<thursday_epoch_shift, thursday_estimate_offset>>;
static_assert(friday::first_year == first_year && friday::last_year == last_year);

// The 64-bit form agrees with the years' first days at both ends of a year
// and near the ends of the years that lay out.
template <std::int32_t epoch_shift> constexpr bool inside_agrees() {
  using traits = islamic_traits<epoch_shift, 0>;
  for (const std::int64_t year :
       {std::int64_t{-31}, std::int64_t{1}, std::int64_t{1446},
        std::int64_t{traits::first_year} + 5, std::int64_t{traits::last_year} - 5}) {
    for (const std::int64_t at : {traits::first_day(year), traits::first_day(year + 1) - 1}) {
      std::int32_t d = 0, m = 0, y = 0;
      if (!traits::date_inside(static_cast<std::int32_t>(at), d, m, y) || y != year ||
          at != traits::first_day(year) + traits::month_start(m - 1, 0) + d - 1) {
        return false;
      }
    }
  }
  return true;
}
static_assert(inside_agrees<0>() && inside_agrees<thursday_epoch_shift>());

} // namespace

const calendar_shortcuts islamic_shortcuts = friday::shortcuts;
const calendar_shortcuts islamic_thursday_shortcuts = thursday::shortcuts;

} // namespace tessaly
