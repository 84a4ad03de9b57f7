// The Hindu rules: a year's months from its entries of the tables built in.
#include "core/hindu.hpp"

#include "core/calendars.hpp"

namespace tessaly {
namespace {

using namespace rules::hindu;

// Turns a year into an index into the built-in tables, then reads its first day and month lengths
// from there. Each layout checks the range first, since the index is used unchecked afterwards.
// The lunar and Vikram layouts share the lunisolar table, while the Tamil one has its own.
std::int32_t hindu_lunar_year(std::int32_t year, std::int32_t bounds[2], std::int8_t *month_days) {
  if (year < lunar_first_year || year > lunar_last_year) {
    return layout_unavailable;
  }
  const std::int32_t index = year - lunar_first_year;
  bounds[0] = lunar_year_first_day(index);
  // The next year's entry ends this one, so the table needs an entry past its last year.
  const std::int32_t from = first_lunation(index), to = first_lunation(index + 1);
  for (std::int32_t i = from; i < to; ++i) {
    month_days[i - from] = static_cast<std::int8_t>(lunation_days(i));
  }
  return layout_ok;
}

std::int32_t vikram_year(std::int32_t year, std::int32_t bounds[2], std::int8_t *month_days) {
  if (year < vikram_first_year || year > vikram_last_year) {
    return layout_unavailable;
  }
  // Vikram 2082 gives index 126, the same entry as Shaka 1947, so both years begin on the same
  // day.
  const std::int32_t index = year - vikram_first_year;
  bounds[0] = lunar_year_first_day(index);
  vikram_months(index, month_days);
  return layout_ok;
}

std::int32_t tamil_year(std::int32_t year, std::int32_t bounds[2], std::int8_t *month_days) {
  if (year < tamil_first_year || year > tamil_last_year) {
    return layout_unavailable;
  }
  const std::int32_t index = year - tamil_first_year;
  bounds[0] = tamil_year_first_day(index);
  for (std::int32_t month = 0; month < 12; ++month) {
    // Two bits a month hold the days above 29: a stored 2 means 31.
    month_days[month] = static_cast<std::int8_t>(tamil_month_days(index, month));
  }
  return layout_ok;
}

} // namespace

const calendar_rule hindu_lunar_calendar = {
    .layout = hindu_lunar_year,
    .estimate_offset = lunar_estimate_offset,
    .estimate_divisor = estimate_divisor,
};

// A Vikram year can fill 16 positions, so this rule states its own count for month_days.
const calendar_rule vikram_calendar = {
    .layout = vikram_year,
    .estimate_offset = vikram_estimate_offset,
    .estimate_divisor = estimate_divisor,
    .positions = vikram_positions,
};

const calendar_rule tamil_calendar = {
    .layout = tamil_year,
    .estimate_offset = tamil_estimate_offset,
    .estimate_divisor = estimate_divisor,
};

} // namespace tessaly
