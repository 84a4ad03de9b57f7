// The Korean and Vietnamese shortcuts: the built-in tables' years written
// out at compile time, closed forms each way by their lookups, and column
// forms over them.
#include "core/lunisolar_tables.hpp"
#include "core/calendars.hpp"
#include "fast/shortcuts.hpp"
#include "fast/year_table.hpp"

namespace tessaly {
namespace {

using namespace rules::lunisolar_tables;

// A table's years over columns, each year its own kind; the year after the
// last begins where the last one's months end.
template <typename Years> struct table_kinds {
  static constexpr std::int32_t first_year = Years::first_year;
  static constexpr std::int32_t year_count = Years::year_count;
  static constexpr std::int32_t kind_count = year_count;
  static constexpr bool every_year = true;
  static constexpr std::int32_t estimate_offset = rules::lunisolar_tables::estimate_offset;
  static constexpr std::int32_t estimate_divisor = rules::lunisolar_tables::estimate_divisor;
  static constexpr std::int32_t edge_years = 0;
  static constexpr std::int64_t first_day(std::int64_t year) {
    return year <= Years::last_year ? Years::first_day(static_cast<std::int32_t>(year))
                                    : Years::last_table_day() + 1;
  }
  static constexpr std::int32_t kind_of(std::int64_t year, std::int64_t) {
    return static_cast<std::int32_t>(year - first_year);
  }
  static constexpr std::int32_t month_start(std::int32_t kind, std::int32_t months_before) {
    return Years::days_before_slot(Years::entry(first_year + kind), months_before);
  }
};

template <typename Years> struct table_shortcuts {
  using columns_of = columns::year_table<table_kinds<Years>>;

  // Every day of the table's years has its year by the search (the
  // estimate of each lies among them and they join up): the bucket's
  // lookup gives its date.
  static bool date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                          std::int32_t &year) {
    if (day_number < Years::first_table_day() || day_number > Years::last_table_day()) {
      return false;
    }
    const columns::date d = columns_of::table_date(day_number - unix_epoch_day_number);
    day = d.day;
    month = d.month;
    year = d.year;
    return true;
  }

  // The year's first day plus the month sum, for the table's years.
  static std::int32_t day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
    if (year < Years::first_year || year > Years::last_year) {
      return 0;
    }
    const rules::chinese::table_year entry = Years::entry(year);
    return month_sum(Years::first_day(year), day, month, month_positions,
                     [&entry](std::int32_t months_before) {
                       return Years::days_before_slot(entry, months_before);
                     });
  }

  // No day or date lies beyond the table's reach but those the search
  // decides: every other falls to the table's failures.
  static std::int32_t dates(const std::int32_t *unix_days, std::int32_t count, std::int32_t *day,
                            std::int32_t *month, std::int32_t *year) {
    return columns::dates_in_blocks<columns_of>(unix_days, count, day, month, year,
                                                columns::no_wide_dates);
  }
  static std::int32_t days(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                           const std::int32_t *month, const std::int32_t *year) {
    return columns::days_in_blocks<columns_of>(unix_days, count, day, month, year,
                                               columns::no_wide_days);
  }

  static constexpr calendar_shortcuts all = {
      .date_of_day = date_of_day,
      .day_of_date = day_of_date,
      .dates_of_days = dates,
      .days_of_dates = days,
  };
};

} // namespace

const calendar_shortcuts korean_shortcuts = table_shortcuts<korean_years>::all;
const calendar_shortcuts vietnamese_shortcuts = table_shortcuts<vietnamese_years>::all;

} // namespace tessaly
