// The Indian national (Saka) calendar. Saka year y begins on 22 March of
// Gregorian year y + 78, or on 21 March when that year is a leap year, and
// so always 80 days after its 1 January. Chaitra has 30 days (31 in those
// leap years), Vaisakha to Bhadra 31 and Asvina to Phalguna 30: the year is
// as long as Gregorian year y + 78, whose leap day comes before it.
#include "calendar.hpp"
#include "shortcuts.hpp"
#include "solar.hpp"

namespace tessaly {
namespace {

// The first day of a Gregorian year and whether it is a leap year, counted
// the straightforward way in 64 bits (the Gregorian rule's own year range
// stops short of the Saka years whose 1 January leaves a day number while
// their 22 March does not).
constexpr std::int64_t gregorian_new_year(std::int64_t year) {
  const std::int64_t before = year - 1;
  return 1721426 + 365 * before + floor_div(before, 4) - floor_div(before, 100) +
         floor_div(before, 400);
}
constexpr bool gregorian_leap(std::int64_t year) {
  return floor_mod(year, 4) == 0 && (floor_mod(year, 100) != 0 || floor_mod(year, 400) == 0);
}

std::int32_t indian_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  const std::int64_t gregorian_year = std::int64_t{year} + 78;
  if (!store_day_number(gregorian_new_year(gregorian_year) + 80, bounds[0])) {
    return layout_unavailable;
  }
  month_days[0] = gregorian_leap(gregorian_year) ? 31 : 30;
  for (int i = 1; i < 6; ++i) {
    month_days[i] = 31;
  }
  for (int i = 6; i < 12; ++i) {
    month_days[i] = 30;
  }
  return layout_ok;
}

// The same first days as the Gregorian rule's, within its range.
static_assert(gregorian_new_year(1970) == unix_epoch_day_number &&
              gregorian_new_year(0) == solar::first_day(0, true) &&
              gregorian_new_year(-4713) == solar::first_day(-4713, true) &&
              gregorian_new_year(solar::gregorian_first_year) ==
                  solar::first_day(solar::gregorian_first_year, true));

// Saka year y begins 80 days after 1 January of Gregorian year y + 78.
constexpr std::int64_t first_day(std::int64_t year) {
  return gregorian_new_year(year + 78) + 80;
}

using years = fitting_years<first_day>;
constexpr std::int32_t first_year = years::first(INT32_MIN, 0);
constexpr std::int32_t last_year = years::last(0, INT32_MAX - 100);
constexpr std::int32_t estimate_offset = 1750101, estimate_divisor = 365;
constexpr joined_days indian_joined_days =
    joined_days_of(estimate_offset, estimate_divisor, first_year, last_year);
static_assert(first_day(first_year) >= INT32_MIN && first_day(first_year - 1) < INT32_MIN &&
              first_day(last_year + 1) <= INT32_MAX && first_day(last_year + 2) > INT32_MAX);
static_assert(indian_joined_days.first < indian_joined_days.last);

// Chaitra has 30 days, 31 in a year of 366; then five months of 31 days
// and six of 30, which end the year (the thirteenth begins at its end).
constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
  const std::int32_t chaitra = length == 366 ? 31 : 30;
  if (months_before == 0) {
    return 0;
  }
  if (months_before <= 6) {
    return chaitra + 31 * (months_before - 1);
  }
  return chaitra + 155 + 30 * (months_before - 6);
}
void month_of(std::int32_t offset, std::int64_t length, std::int32_t &day, std::int32_t &month) {
  const std::int32_t chaitra = length == 366 ? 31 : 30;
  if (offset < chaitra) {
    month = 1;
    day = offset + 1;
    return;
  }
  const std::int32_t after_chaitra = offset - chaitra;
  if (after_chaitra < 155) {
    month = 2 + after_chaitra / 31;
    day = after_chaitra % 31 + 1;
    return;
  }
  month = 7 + (after_chaitra - 155) / 30;
  day = (after_chaitra - 155) % 30 + 1;
}

using closed_forms = joined_closed_forms<first_day, month_start, month_of>;

// The Gregorian mean year of 146097 / 400 days keeps a first day within
// two days of the mean, so the mean year is within one of the day's year.
constexpr std::int64_t near_year(std::int32_t day_number) {
  return mean_year(day_number, static_cast<std::int32_t>(first_day(1)), 146097, 400);
}

search_start indian_search_start(std::int32_t day_number) {
  return joined_years_start(estimate_year(day_number, estimate_offset, estimate_divisor),
                            near_year(day_number), first_year, last_year);
}

bool indian_date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                        std::int32_t &year) {
  return closed_forms::date(day_number, near_year(day_number), indian_joined_days, first_year,
                            last_year, day, month, year);
}

std::int32_t indian_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
  return closed_forms::day_number(day, month, year, first_year, last_year);
}

constexpr calendar_shortcuts indian_shortcuts = {
    .start_search = indian_search_start,
    .date_of_day = indian_date_of_day,
    .day_of_date = indian_day_of_date,
    .joined = indian_joined_days,
};

} // namespace

// 365 days a year from Saka 1946 (21 March 2024, day number 2460391): near
// the present the estimate lies within a year of the day's year.
const calendar_rule indian_calendar = {
    .layout = indian_year,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
    .shortcuts = &indian_shortcuts,
};

} // namespace tessaly
