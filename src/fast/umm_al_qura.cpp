// The Umm al-Qura shortcuts: closed forms each way straight from the
// tables, and column forms over them.
#include "core/umm_al_qura.hpp"
#include "core/calendars.hpp"
#include "fast/shortcuts.hpp"
#include "fast/year_table.hpp"

#include <algorithm>

namespace tessaly {
namespace {

using namespace rules::umm_al_qura;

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
  static constexpr std::int32_t estimate_offset = rules::umm_al_qura::estimate_offset;
  static constexpr std::int32_t estimate_divisor = rules::umm_al_qura::estimate_divisor;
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

// No day or date lies beyond the tables' reach but those the search
// decides: every other falls to the tables' failures.
std::int32_t umm_al_qura_dates(const std::int32_t *unix_days, std::int32_t count, std::int32_t *day,
                               std::int32_t *month, std::int32_t *year) {
  return columns::dates_in_blocks<table_columns>(unix_days, count, day, month, year,
                                                 columns::no_wide_dates);
}
std::int32_t umm_al_qura_days(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                              const std::int32_t *month, const std::int32_t *year) {
  return columns::days_in_blocks<table_columns>(unix_days, count, day, month, year,
                                                columns::no_wide_days);
}

} // namespace

const calendar_shortcuts umm_al_qura_shortcuts = {
    .date_of_day = umm_al_qura_date_of_day,
    .day_of_date = umm_al_qura_day_of_date,
    .dates_of_days = umm_al_qura_dates,
    .days_of_dates = umm_al_qura_days,
};

} // namespace tessaly
