// The Umm al-Qura calendar of Saudi Arabia: a lunar calendar whose months
// of 29 or 30 days are set by the published tables, here AH 1300 to 1600
// (12 November 1882 to 25 November 2174, day numbers 2408762 to 2515426).
// Years outside the tables do not lay out: they have no Umm al-Qura date,
// and no other Islamic calendar stands in for them.
#include "calendar.hpp"
#include "shortcuts.hpp"
#include "year_table.hpp"

#include <algorithm>
#include <bit>

namespace tessaly {
namespace {

#include "umm_al_qura_table.inc"

std::int32_t umm_al_qura_year(std::int32_t year, std::int32_t bounds[2],
                              std::int8_t month_days[14]) {
  if (year < umm_al_qura_first_year || year > umm_al_qura_last_year) {
    return layout_unavailable;
  }
  const std::uint32_t word = umm_al_qura_years[year - umm_al_qura_first_year];
  bounds[0] = umm_al_qura_origin + static_cast<std::int32_t>(word >> 12);
  for (int i = 0; i < 12; ++i) {
    month_days[i] = (word >> i & 1) != 0 ? 30 : 29;
  }
  return layout_ok;
}

constexpr std::int32_t estimate_offset = 1947166, estimate_divisor = 355;

constexpr std::int32_t year_first_day(std::int32_t year) {
  return umm_al_qura_origin +
         static_cast<std::int32_t>(umm_al_qura_years[year - umm_al_qura_first_year] >> 12);
}

// The days before month k + 1 (k = 0 to 12): 29 a month and one more for
// each month of 30 before it.
constexpr std::int32_t days_before_month(std::uint32_t word, std::int32_t k) {
  const std::uint32_t months_of_30 = word & ((1u << k) - 1u) & 0xfffu;
  return 29 * k + std::popcount(months_of_30);
}

constexpr std::int32_t last_day =
    year_first_day(umm_al_qura_last_year) + days_before_month(umm_al_qura_years[300], 12) - 1;
static_assert(year_first_day(umm_al_qura_first_year) == 2408762 && last_day == 2515426);

// Every day of the tables' years has its year by the search: the estimate
// of each lies among them (the offset and divisor were chosen for that)
// and they join up. The year is found from the mean year of the tables
// (within two days of every first day, so one step either way at most).
bool umm_al_qura_date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                             std::int32_t &year) {
  if (day_number < umm_al_qura_origin || day_number > last_day) {
    return false;
  }
  const std::int32_t since_origin = day_number - umm_al_qura_origin; // below 2^17
  std::int32_t y =
      std::min(umm_al_qura_last_year, umm_al_qura_first_year + since_origin * 30 / 10631);
  while (y > umm_al_qura_first_year && day_number < year_first_day(y)) {
    --y;
  }
  while (y < umm_al_qura_last_year && day_number >= year_first_day(y + 1)) {
    ++y;
  }
  const std::uint32_t word = umm_al_qura_years[y - umm_al_qura_first_year];
  const std::int32_t offset = day_number - year_first_day(y);
  std::int32_t k = std::min(11, offset * 2 / 59);
  while (k > 0 && offset < days_before_month(word, k)) {
    --k;
  }
  while (k < 11 && offset >= days_before_month(word, k + 1)) {
    ++k;
  }
  year = y;
  month = k + 1;
  day = offset - days_before_month(word, k) + 1;
  return true;
}

// The layout's first day plus the month sum, for the tables' years; a day
// far from its month cannot leave 32 bits unnoticed.
std::int32_t umm_al_qura_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
  if (year < umm_al_qura_first_year || year > umm_al_qura_last_year || month > 13) {
    return 0;
  }
  const std::int32_t months_before = month > 1 ? month - 1 : 0;
  const std::int64_t result =
      std::int64_t{year_first_day(year)} +
      days_before_month(umm_al_qura_years[year - umm_al_qura_first_year], months_before) + day - 1;
  std::int32_t stored = 0;
  return store_day_number(result, stored) ? stored : 0;
}

// The tables' years over columns, each year its own kind; the year after
// the last begins where the last one's months end.
struct table_years {
  static constexpr std::int32_t first_year = umm_al_qura_first_year;
  static constexpr std::int32_t year_count = umm_al_qura_last_year - umm_al_qura_first_year + 1;
  static constexpr std::int32_t kind_count = year_count;
  static constexpr bool every_year = true;
  static constexpr std::int32_t estimate_offset = tessaly::estimate_offset;
  static constexpr std::int32_t estimate_divisor = tessaly::estimate_divisor;
  static constexpr std::int32_t edge_years = 0;
  static constexpr std::int64_t first_day(std::int64_t year) {
    return year <= umm_al_qura_last_year ? year_first_day(static_cast<std::int32_t>(year))
                                         : last_day + 1;
  }
  static constexpr std::int32_t kind_of(std::int64_t year, std::int64_t) {
    return static_cast<std::int32_t>(year - first_year);
  }
  static constexpr std::int32_t month_start(std::int32_t kind, std::int32_t months_before) {
    return days_before_month(umm_al_qura_years[kind], std::min(months_before, 12));
  }
};
using table_columns = columns::year_table<table_years>;

constexpr calendar_shortcuts umm_al_qura_shortcuts = {
    .date_of_day = umm_al_qura_date_of_day,
    .day_of_date = umm_al_qura_day_of_date,
    .dates_of_days = table_columns::dates,
    .days_of_dates = table_columns::days,
    .joined = joined_days_of(estimate_offset, estimate_divisor, umm_al_qura_first_year,
                             umm_al_qura_last_year),
};

} // namespace

// The tables' 301 years span 111 days more than 301 years of 354 days, so
// the estimate counts 355 days a year, from an offset that keeps it within
// AH 1300 to 1600 for every day of those years: the search then reaches the
// day's year from the first day of AH 1300 to the last of AH 1600.
const calendar_rule umm_al_qura_calendar = {
    .layout = umm_al_qura_year,
    .estimate_offset = estimate_offset,
    .estimate_divisor = estimate_divisor,
    .shortcuts = &umm_al_qura_shortcuts,
};

} // namespace tessaly
