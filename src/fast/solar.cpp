// The Gregorian, Julian and reform-joined shortcuts.
#include "fast/solar.hpp"

#include "core/calendars.hpp"

namespace tessaly {
namespace {

using namespace fast_solar;

// The reform-joined calendar has no rule of its own, and so only column
// forms: Julian up to the last Julian day or date, Gregorian after, the
// narrow forms joining both sides.
struct reform_forms {
  using narrow = narrow_forms<solar_kind::reform>;
  static bool wide_date(std::int32_t unix_day, columns::date &d) {
    return unix_day <= last_julian_day_number - unix_epoch_day_number
               ? julian_calendar_forms::wide_date(unix_day, d)
               : gregorian_calendar_forms::wide_date(unix_day, d);
  }
  static bool wide_unix_day(std::int32_t day, std::int32_t month, std::int32_t year,
                            std::int32_t &unix_day) {
    return before_reform(day, month, year)
               ? julian_calendar_forms::wide_unix_day(day, month, year, unix_day)
               : gregorian_calendar_forms::wide_unix_day(day, month, year, unix_day);
  }
  static std::int32_t dates(const std::int32_t *unix_days, std::int32_t count, std::int32_t *day,
                            std::int32_t *month, std::int32_t *year) {
    return columns::dates_in_blocks<narrow>(unix_days, count, day, month, year, wide_date);
  }
  static std::int32_t days(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                           const std::int32_t *month, const std::int32_t *year) {
    return columns::days_in_blocks<narrow>(unix_days, count, day, month, year, wide_unix_day);
  }
};

} // namespace

const calendar_shortcuts gregorian_shortcuts = gregorian_calendar_forms::shortcuts;
const calendar_shortcuts julian_shortcuts = julian_calendar_forms::shortcuts;
const calendar_shortcuts julian_gregorian_shortcuts = {
    .dates_of_days = reform_forms::dates,
    .days_of_dates = reform_forms::days,
};

} // namespace tessaly
