// The Alexandrian calendar of the Coptic and Ethiopian churches, in three
// eras: the Coptic Era of the Martyrs (year 1 begins on 29 August 284,
// Julian), the Ethiopic Amete Mihret (29 August 8, Julian) and the Ethiopic
// Amete Alem, which counts 5500 years more than Amete Mihret.
//
// Twelve months of 30 days are followed by a thirteenth of 5 days, 6 in the
// year before every fourth year (year mod 4 = 3), as in the Julian calendar
// whose leap day it mirrors. Year y therefore begins 365 (y - 1) + floor(y/4)
// days after year 1; 5500 is a multiple of 4, so the Amete Alem years keep
// the same leap years.
#include "calendar.hpp"
#include "column_forms.hpp"
#include "shortcuts.hpp"

namespace tessaly {
namespace {

// First days of year 1, as day numbers.
constexpr std::int64_t coptic_epoch = 1825030;
constexpr std::int64_t ethiopic_epoch = 1724221;
constexpr std::int64_t amete_alem_epoch = ethiopic_epoch - (5500 * 365 + 5500 / 4);

// The first day of year y: 365 days a year and a leap day before every
// year that follows a year 3 mod 4.
template <std::int64_t epoch> constexpr std::int64_t first_day(std::int64_t year) {
  return epoch + 365 * (year - 1) + floor_div(year, 4);
}

std::int32_t alexandrian_year(std::int64_t epoch, std::int32_t year, std::int32_t bounds[2],
                              std::int8_t month_days[14]) {
  const std::int64_t y = year;
  if (!store_day_number(epoch + 365 * (y - 1) + floor_div(y, 4), bounds[0])) {
    return layout_unavailable;
  }
  for (int i = 0; i < 12; ++i) {
    month_days[i] = 30;
  }
  month_days[12] = floor_mod(y, 4) == 3 ? 6 : 5;
  return layout_ok;
}

std::int32_t coptic_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return alexandrian_year(coptic_epoch, year, bounds, month_days);
}

std::int32_t ethiopic_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return alexandrian_year(ethiopic_epoch, year, bounds, month_days);
}

std::int32_t amete_alem_year(std::int32_t year, std::int32_t bounds[2],
                             std::int8_t month_days[14]) {
  return alexandrian_year(amete_alem_epoch, year, bounds, month_days);
}

static_assert(amete_alem_epoch == -284654);

// The same forms in 32 bits over columns, for the Unix days within 12
// million of 0 and the years within 30000 of 0, far inside the years that
// lay out (and their estimates). Years are shifted by 10000 four-year
// cycles, so that the day count u from the shifted year 1 is non-negative
// and 4 u + 2 stays below 2^32. Year z + 1 begins 365 z + (z + 1) / 4 days
// after year 1, so the year of u is z = (4 u + 2) / 1461, the remainder
// over 4 its day.
constexpr std::int32_t narrow_shift_years = 40000;
constexpr std::int32_t narrow_reach_days = 12000000, narrow_reach_years = 30000;

template <std::int64_t epoch> constexpr columns::date narrow_date(std::int32_t unix_day) {
  constexpr auto origin =
      static_cast<std::uint32_t>(unix_epoch_day_number - epoch + narrow_shift_years / 4 * 1461);
  const std::uint32_t n = 4 * (static_cast<std::uint32_t>(unix_day) + origin) + 2;
  const std::uint32_t offset = n % 1461 / 4;
  const std::uint32_t k = offset / 30;
  return {static_cast<std::int32_t>(offset - 30 * k + 1), static_cast<std::int32_t>(k + 1),
          static_cast<std::int32_t>(n / 1461) - narrow_shift_years + 1};
}

// The Unix day before the first of a month 1 to 13.
template <std::int64_t epoch>
constexpr std::int32_t narrow_before_month(std::int32_t year, std::int32_t month) {
  constexpr auto origin = static_cast<std::int32_t>(epoch - unix_epoch_day_number -
                                                    std::int64_t{narrow_shift_years} / 4 * 1461);
  const std::int32_t shifted_year = year + narrow_shift_years;
  return origin + 365 * (shifted_year - 1) + shifted_year / 4 + 30 * (month - 1) - 1;
}

static_assert(narrow_date<coptic_epoch>(0).year == 1686 &&
              narrow_date<coptic_epoch>(0).month == 4 && narrow_date<coptic_epoch>(0).day == 23);
static_assert(narrow_before_month<coptic_epoch>(1686, 4) + 23 == 0);

// The shortcuts of one era: its first day of year 1 and the offset its
// estimate counts from. Every year between the fitting first and last
// lays out, and years join up (the thirteenth month is 6 days exactly when
// the next year begins 366 days later).
template <std::int64_t epoch, std::int32_t estimate_offset> struct era_shortcuts {
  using years = fitting_years<first_day<epoch>>;
  static constexpr std::int32_t first_year = years::first(INT32_MIN, 0);
  static constexpr std::int32_t last_year = years::last(0, INT32_MAX - 1);
  static constexpr joined_days joined = joined_days_of(estimate_offset, 365, first_year, last_year);
  using closed_forms =
      joined_closed_forms<first_day<epoch>, thirty_day_month_start, thirty_day_month_of>;

  // The mean year of 1461 / 4 days puts a first day within a day of the
  // true one, so the mean year is within one of the day's year.
  static constexpr std::int64_t near_year(std::int32_t day_number) {
    return mean_year(day_number, static_cast<std::int32_t>(epoch), 1461, 4);
  }
  static search_start start(std::int32_t day_number) {
    return joined_years_start(estimate_year(day_number, estimate_offset, 365),
                              near_year(day_number), first_year, last_year);
  }
  static bool date(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                   std::int32_t &year) {
    return closed_forms::date(day_number, near_year(day_number), joined, first_year, last_year, day,
                              month, year);
  }
  static std::int32_t day_number(std::int32_t day, std::int32_t month, std::int32_t year) {
    return closed_forms::day_number(day, month, year, first_year, last_year);
  }
  using column_forms =
      columns::column_forms<narrow_date<epoch>, narrow_before_month<epoch>, -narrow_reach_days,
                            narrow_reach_days, -narrow_reach_years, narrow_reach_years>;
  static constexpr calendar_shortcuts shortcuts = {
      .start_search = start,
      .date_of_day = date,
      .day_of_date = day_number,
      .dates_of_days = column_forms::dates,
      .days_of_dates = column_forms::days,
      .joined = joined,
  };
};

// The estimates count 365 days a year from the first days of Coptic 1741,
// Amete Mihret 2017 and Amete Alem 7517 (11 September 2024, day number
// 2460565), so that near the present they lie within a year of the day's
// year and the search lays out one or two years.
using coptic_era = era_shortcuts<coptic_epoch, 1825100>;
using ethiopic_era = era_shortcuts<ethiopic_epoch, 1724360>;
using amete_alem_era = era_shortcuts<amete_alem_epoch, -283140>;

// The joined days are day numbers: the estimate's offset keeps them in 32
// bits.
static_assert(coptic_era::joined.first < coptic_era::joined.last &&
              ethiopic_era::joined.first < ethiopic_era::joined.last &&
              amete_alem_era::joined.first < amete_alem_era::joined.last);
static_assert(first_day<coptic_epoch>(coptic_era::first_year) >= INT32_MIN &&
              first_day<coptic_epoch>(coptic_era::first_year - 1) < INT32_MIN &&
              first_day<coptic_epoch>(coptic_era::last_year + 1) <= INT32_MAX &&
              first_day<coptic_epoch>(coptic_era::last_year + 2) > INT32_MAX);

} // namespace

const calendar_rule coptic_calendar = {
    .layout = coptic_year,
    .estimate_offset = 1825100,
    .estimate_divisor = 365,
    .shortcuts = &coptic_era::shortcuts,
};
const calendar_rule ethiopic_calendar = {
    .layout = ethiopic_year,
    .estimate_offset = 1724360,
    .estimate_divisor = 365,
    .shortcuts = &ethiopic_era::shortcuts,
};
const calendar_rule ethiopic_amete_alem_calendar = {
    .layout = amete_alem_year,
    .estimate_offset = -283140,
    .estimate_divisor = 365,
    .shortcuts = &amete_alem_era::shortcuts,
};

} // namespace tessaly
