// The ISO week shortcuts: closed forms each way, and 32-bit column forms
// from the Gregorian ones: a day's week-numbering year is the Gregorian
// year of the Thursday of its week.
#include "core/iso_week.hpp"
#include "core/calendars.hpp"
#include "fast/column_forms.hpp"
#include "fast/joined_calendar.hpp"
#include "fast/solar.hpp"
#include "fast/year_table.hpp"

namespace tessaly {
namespace {

using namespace rules::iso_week;

// The columns' reach: Unix days within 12 million of 0 and years within
// 30000 of 0, far inside the years that lay out and the Gregorian narrow
// forms' reach (their Thursdays and 4 Januaries included).
constexpr std::int32_t narrow_reach_days = 12000000, narrow_reach_years = 30000;

// The weekday of a Unix day within the reach, 0 for Monday: Unix day 0 was
// a Thursday. The shift keeps the count non-negative.
constexpr std::uint32_t weekday_shift = 7 * 2000000 + 3;
constexpr std::uint32_t weekday_of(std::int32_t unix_day) {
  return (static_cast<std::uint32_t>(unix_day) + weekday_shift) % 7;
}

// The Unix day of 1 January of a Gregorian year within the reach.
constexpr std::int32_t narrow_january_1(std::int32_t year) {
  return fast_solar::narrow_month_first_day<true>(year, 1) - unix_epoch_day_number;
}

// The week of a day is the Thursday's day of its Gregorian year over 7:
// counted from 1 March of year 0 (the years shifted by a multiple of 400),
// the days of January and February end a year from March, and 1 January
// lies 59 days before 1 March, 60 in a leap year.
constexpr columns::date narrow_date(std::int32_t unix_day) {
  const std::uint32_t weekday = weekday_of(unix_day);
  const std::int32_t thursday = unix_day - static_cast<std::int32_t>(weekday) + 3;
  const columns::march_count count = columns::gregorian_march_count(
      static_cast<std::uint32_t>(thursday) + fast_solar::gregorian_narrow_origin);
  const std::uint32_t january_or_february = count.day_of_year >= 306 ? 1u : 0u;
  const std::uint32_t y = count.years;
  const std::uint32_t leap = (y % 4 == 0) & ((y % 100 != 0) | (y % 400 == 0)) ? 1u : 0u;
  const std::uint32_t day_of_year =
      january_or_february != 0 ? count.day_of_year - 306 : count.day_of_year + 59 + leap;
  return {static_cast<std::int32_t>(weekday) + 1,
          static_cast<std::int32_t>(columns::over_7(day_of_year)) + 1,
          static_cast<std::int32_t>(count.years + january_or_february -
                                    fast_solar::gregorian_narrow_shift_years)};
}

// The Unix day before the first day of a week 1 to 53 (53 of a year of 52
// weeks: the next year's first).
constexpr std::int32_t narrow_before_week(std::int32_t year, std::int32_t week) {
  const std::int32_t january_4 = narrow_january_1(year) + 3;
  const std::int32_t monday = january_4 - static_cast<std::int32_t>(weekday_of(january_4));
  return monday + days_a_week * (week - 1) - 1;
}

static_assert(narrow_date(0).year == 1970 && narrow_date(0).month == 1 && narrow_date(0).day == 4);
// 1 January 2027 is Friday of week 53 of 2026; 4 January 2027 begins 2027.
static_assert(narrow_date(20819).year == 2026 && narrow_date(20819).month == 53 &&
              narrow_date(20819).day == 5 && narrow_before_week(2027, 1) + 1 == 20822);
static_assert(first_day(2027) - unix_epoch_day_number == 20822);

// The week-numbering years -4000 to 4000, by their first days, built from
// the rule: a day takes two loads, a date one.
struct tabled_years {
  static constexpr std::int32_t first_year = -4000;
  static constexpr std::int32_t year_count = 8001;
  static constexpr std::int32_t kind_count = 2; // 52 and 53 weeks
  static constexpr bool every_year = false;
  static constexpr std::int32_t estimate_offset = rules::iso_week::estimate_offset;
  static constexpr std::int32_t estimate_divisor = rules::iso_week::estimate_divisor;
  static constexpr std::int32_t edge_years = 0;
  static constexpr std::int32_t positions = rules::iso_week::positions;
  static constexpr std::int64_t first_day(std::int64_t year) {
    return rules::iso_week::first_day(year);
  }
  static constexpr std::int32_t kind_of(std::int64_t, std::int64_t length) {
    if (length != 364 && length != 371) {
      columns::built_wrong("a week-numbering year of other than 52 or 53 weeks");
    }
    return length == 371 ? 1 : 0;
  }
  static constexpr std::int32_t month_start(std::int32_t kind, std::int32_t weeks_before) {
    const std::int32_t weeks = 52 + kind;
    return days_a_week * (weeks_before < weeks ? weeks_before : weeks);
  }
};
using year_table = columns::year_table<tabled_years>;

// The table inside the arithmetic forms, which take the days and years
// around it.
using narrow_forms = columns::table_within_forms<
    year_table, columns::date_columns<narrow_date, -narrow_reach_days, narrow_reach_days>,
    columns::day_columns<narrow_before_week, -narrow_reach_years, narrow_reach_years, nullptr,
                         positions>>;

struct iso_week_traits {
  static constexpr std::int32_t estimate_offset = rules::iso_week::estimate_offset;
  static constexpr std::int32_t estimate_divisor = rules::iso_week::estimate_divisor;
  static constexpr std::int32_t first_year = rules::iso_week::first_year;
  static constexpr std::int32_t last_year = rules::iso_week::last_year;
  static constexpr std::int32_t positions = rules::iso_week::positions;
  static constexpr std::int64_t first_day(std::int64_t year) {
    return rules::iso_week::first_day(year);
  }
  // The Gregorian mean year puts every 1 January within two days of it,
  // and a week-numbering year begins within three days of 1 January.
  static constexpr std::int64_t near_year(std::int32_t day_number) {
    return mean_year(day_number, static_cast<std::int32_t>(solar::first_day(1, true)), 146097, 400);
  }
  static constexpr std::int32_t month_start(std::int32_t weeks_before, std::int64_t) {
    return days_a_week * weeks_before;
  }
  static void month_of(std::int32_t offset, std::int64_t, std::int32_t &day, std::int32_t &week) {
    week = offset / days_a_week + 1;
    day = offset % days_a_week + 1;
  }
  // The Thursday's Gregorian year and day of it, in 64 bits, as the narrow
  // form counts them.
  static bool date_inside(std::int32_t day_number, std::int32_t &day, std::int32_t &week,
                          std::int32_t &year) {
    const std::int64_t weekday = floor_mod(day_number, days_a_week);
    const auto count = fast_solar::gregorian_march_count_64(day_number - weekday + 3 -
                                                            fast_solar::gregorian_march_zero);
    const bool january_or_february = count.day_of_year >= 306;
    const std::int64_t y = count.years + (january_or_february ? 1 : 0);
    if (y <= first_year || y >= last_year) {
      return false;
    }
    const std::uint32_t day_of_year =
        january_or_february ? count.day_of_year - 306
                            : count.day_of_year + 59 + (solar::leap(count.years, true) ? 1 : 0);
    day = static_cast<std::int32_t>(weekday) + 1;
    week = static_cast<std::int32_t>(day_of_year / 7) + 1;
    year = static_cast<std::int32_t>(y);
    return true;
  }
  using narrow_dates = narrow_forms;
  using narrow_days = narrow_forms;
};

using iso_week_forms = joined_calendar<iso_week_traits>;

} // namespace

const calendar_shortcuts iso_week_shortcuts = iso_week_forms::shortcuts;

} // namespace tessaly
