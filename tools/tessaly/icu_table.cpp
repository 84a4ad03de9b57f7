// Chinese years from ICU's Chinese calendar, for comparing a table with an
// independent computation. ICU computes new moons and solar terms itself and
// is known to differ from the astronomical reference in a few months.
#include "calendars.hpp"
#include "chinese_table.hpp"
#include "errors.hpp"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>

namespace cli {

std::vector<chinese_year_row> chinese_years_from_icu(std::int32_t first_year,
                                                     std::int32_t last_year) {
  constexpr double day_ms = 86400000.0;
  UErrorCode status = U_ZERO_ERROR;
  // Days are civil days of the calendar's time zone: with GMT, the ICU day
  // holding a day number's noon is that day.
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
      icu::TimeZone::getGMT()->clone(), icu::Locale("en@calendar=chinese"), status));
  if (U_FAILURE(status)) {
    throw usage_error(std::string("--from-icu: ICU has no Chinese calendar: ") +
                      u_errorName(status));
  }
  calendar->clear();
  calendar->set(UCAL_EXTENDED_YEAR, first_year);
  calendar->set(UCAL_MONTH, 0);
  calendar->set(UCAL_IS_LEAP_MONTH, 0);
  calendar->set(UCAL_DATE, 1);
  const double start = calendar->getTime(status);
  if (U_FAILURE(status)) {
    throw usage_error(std::string("--from-icu: ") + u_errorName(status));
  }
  auto day_number = static_cast<std::int64_t>(std::floor(start / day_ms)) + unix_epoch_day_number;

  // Month by month: a month that starts on day n has 29 days when day
  // n + 29 is the first of the next month, else 30.
  struct icu_day {
    std::int32_t year, day;
    bool leap;
  };
  auto fields_of = [&](std::int64_t n) {
    calendar->setTime((static_cast<double>(n - unix_epoch_day_number) + 0.5) * day_ms, status);
    const icu_day d{calendar->get(UCAL_EXTENDED_YEAR, status), calendar->get(UCAL_DATE, status),
                    calendar->get(UCAL_IS_LEAP_MONTH, status) != 0};
    if (U_FAILURE(status)) {
      throw usage_error(std::string("--from-icu: ") + u_errorName(status));
    }
    return d;
  };
  std::vector<chinese_year_row> rows;
  while (true) {
    const icu_day first = fields_of(day_number);
    if (first.year > last_year) {
      break;
    }
    if (first.day != 1) {
      throw usage_error("--from-icu: ICU's months are not 29 or 30 days long near day number " +
                        std::to_string(day_number));
    }
    if (rows.empty() || rows.back().year != first.year) {
      chinese_year_row row;
      row.year = first.year;
      row.new_year = static_cast<std::int32_t>(day_number);
      rows.push_back(row);
    }
    chinese_year_row &row = rows.back();
    const int length = fields_of(day_number + 29).day == 1 ? 29 : 30;
    row.month_lengths.push_back(length);
    if (first.leap) {
      row.leap_slot = static_cast<std::int32_t>(row.month_lengths.size());
    }
    day_number += length;
  }
  return rows;
}

} // namespace cli
