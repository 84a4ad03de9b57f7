// The French Republican shortcuts: closed forms each way from the new-year
// formula, a table of new years for columns of days, and 32-bit column
// forms for columns of dates.
#include "core/french_republican.hpp"
#include "core/calendars.hpp"
#include "fast/column_forms.hpp"
#include "fast/joined_calendar.hpp"
#include "fast/year_table.hpp"

#include <algorithm>

namespace tessaly {
namespace {

using namespace rules::french_republican;

constexpr std::int32_t narrow_reach_years = 30000;

// The Unix day of a year's first day for the dates of the columns, years
// within 30000 of 0 (far inside the years that lay out), in unsigned
// arithmetic without selects, which vectorises: each range's offset is that
// of the last range plus a step at every threshold above the year, and the
// day less of the years before 0 is taken into their offsets (683 y +
// offset is negative there, where the truncating division is the floor of
// one less). Years shifted by 11 periods of 2820 make the division floor.
constexpr std::int32_t from_offset(int range) {
  return french_range_offsets[range] - (range <= 4 ? 1 : 0);
}
constexpr std::int32_t from_shift_periods = 11, from_shift_years = from_shift_periods * 2820;

// The offset of a year's range, from_offset(range of the year).
constexpr std::uint32_t from_range_offset(std::int32_t year) {
  // In 16 bits, which the years of reach and the offsets fit: eight lanes
  // a vector for the threshold masks.
  const auto year16 = static_cast<std::int16_t>(year);
  auto offset16 = static_cast<std::uint16_t>(from_offset(8));
  for (int i = 0; i < 8; ++i) {
    const auto step = static_cast<std::uint16_t>(from_offset(i) - from_offset(i + 1));
    // All ones below the threshold: a mask rather than a select.
    const auto below = static_cast<std::uint16_t>(
        static_cast<std::int16_t>(year16 - french_year_thresholds[i]) >> 15);
    offset16 = static_cast<std::uint16_t>(offset16 + (below & step));
  }
  return offset16;
}

// The Unix day of the new year of a year of reach whose range has `offset`.
constexpr std::int32_t from_new_year(std::int32_t year, std::uint32_t offset) {
  const auto shifted = static_cast<std::uint32_t>(year + from_shift_years);
  return static_cast<std::int32_t>(365 * shifted + (683 * shifted + offset) / 2820) -
         (365 * from_shift_years + 683 * from_shift_periods) +
         (estimate_offset - unix_epoch_day_number);
}
constexpr std::int32_t from_new_year(std::int32_t year) {
  return from_new_year(year, from_range_offset(year));
}

constexpr bool from_new_year_matches(std::int32_t year) {
  return from_new_year(year) == new_year_day(year) - unix_epoch_day_number;
}
constexpr bool from_new_years_match() {
  for (const std::int32_t threshold : french_year_thresholds) {
    for (std::int32_t year = threshold - 2; year <= threshold + 2; ++year) {
      if (!from_new_year_matches(year)) {
        return false;
      }
    }
  }
  return from_new_year_matches(-narrow_reach_years) && from_new_year_matches(narrow_reach_years) &&
         from_new_year_matches(-1) && from_new_year_matches(1) && from_new_year_matches(2820) &&
         from_new_year_matches(-2820);
}
static_assert(from_new_years_match());

// The Unix day before the first of a month 1 to 13.
constexpr std::int32_t narrow_before_month(std::int32_t year, std::int32_t month) {
  return from_new_year(year) + 30 * (month - 1) - 1;
}

// A block of plain dates in years of reach. Most blocks of a column (dates
// in order, or of a few centuries) keep to the range of years of their first
// date, whose offset then serves the whole block without the masks.
void french_plain_days(std::int32_t *__restrict unix_days, std::int32_t count,
                       const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                       const std::int32_t *__restrict year) {
  int range = 0;
  while (range < 8 && year[0] >= french_year_thresholds[range]) {
    ++range;
  }
  const std::int32_t low = range == 0 ? -narrow_reach_years : french_year_thresholds[range - 1];
  const std::int32_t high = range == 8 ? narrow_reach_years : french_year_thresholds[range] - 1;
  const std::int32_t probe = std::min(columns::probe_size, count);
  if (columns::all_within(year, probe, low, high) && columns::all_within(year, count, low, high)) {
    const auto offset = static_cast<std::uint32_t>(from_offset(range));
    columns::plain_days_loop(unix_days, count, day, month, year,
                             [offset](std::int32_t y, std::int32_t m) {
                               return from_new_year(y, offset) + 30 * (m - 1) - 1;
                             });
  } else {
    columns::plain_days_loop(unix_days, count, day, month, year, narrow_before_month);
  }
}

using french_day_columns = columns::day_columns<narrow_before_month, -narrow_reach_years,
                                                narrow_reach_years, french_plain_days>;

// The new years of years -6000 to 6000 (4208 BC to AD 7792) as a table,
// for the columns of days: by arithmetic a day would evaluate four new
// years, where the table costs two loads.
struct french_table_years : columns::solar_year_kinds<thirty_day_month_start> {
  static constexpr std::int32_t first_year = -6000;
  static constexpr std::int32_t year_count = 12001;
  static constexpr bool every_year = false;
  static constexpr std::int32_t estimate_offset = rules::french_republican::estimate_offset;
  static constexpr std::int32_t estimate_divisor = rules::french_republican::estimate_divisor;
  static constexpr std::int32_t edge_years = 0;
  static constexpr std::int64_t first_day(std::int64_t year) { return new_year_day(year); }
};
using french_table = columns::year_table<french_table_years>;

struct french_traits {
  static constexpr std::int32_t estimate_offset = rules::french_republican::estimate_offset;
  static constexpr std::int32_t estimate_divisor = rules::french_republican::estimate_divisor;
  static constexpr std::int32_t first_year = rules::french_republican::first_year;
  static constexpr std::int32_t last_year = rules::french_republican::last_year;
  static constexpr std::int64_t first_day(std::int64_t year) { return new_year_day(year); }
  // A mean year is 365 + 683 / 2820 days, 1029983 days in 2820 years.
  static constexpr std::int64_t near_year(std::int32_t day_number) {
    return mean_year(day_number, year_one_first_day, 1029983, 2820);
  }
  static constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
    return thirty_day_month_start(months_before, length);
  }
  static void month_of(std::int32_t offset, std::int64_t length, std::int32_t &day,
                       std::int32_t &month) {
    thirty_day_month_of(offset, length, day, month);
  }
  using narrow_dates = french_table;
  using narrow_days = french_day_columns;
};
using french_forms = joined_calendar<french_traits>;
static_assert(fitting_years<new_year_day>::first(INT32_MIN, 0) == french_forms::first_year &&
              fitting_years<new_year_day>::last(0, INT32_MAX - 1) == french_forms::last_year);

} // namespace

const calendar_shortcuts french_republican_shortcuts = french_forms::shortcuts;

} // namespace tessaly
