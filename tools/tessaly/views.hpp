// The three ways of showing dates to a reader: one day in many calendars,
// one year's months, and one month as a grid.
#ifndef TESSALY_CLI_VIEWS_HPP
#define TESSALY_CLI_VIEWS_HPP

#include "calendars.hpp"
#include "convert.hpp"

#include <string>
#include <vector>

namespace cli {

class output_buffer;

// A date (or day number) given on the command line, one line per target
// calendar with the date as numbers and with month names. Returns the exit
// status.
int show_dates(const std::vector<std::string> &tokens, const conversion &plan, output_buffer &out);

// The months of one year of a calendar.
int show_year(std::int32_t number, std::string_view year_token, output_format format,
              const date_form &form, output_buffer &out);

// One month of a calendar as a grid of weeks, each day with its dates in the
// calendars `also`.
struct month_view {
  std::int32_t number = gregorian;
  std::vector<calendar_id> also;
  bool sunday_first = false;
  output_format format = output_format::text;
};
int show_month(const month_view &view, std::string_view month_token, output_buffer &out);

// The holidays of a Gregorian year ("today" or empty: this year) in the
// calendars asked for (none: every calendar that has them).
struct holidays_view {
  std::vector<std::int32_t> calendars;
  std::uint32_t flags = 0; // TESSALY_HOLIDAY_DIASPORA, _ISRAEL, or 0 for both
  output_format format = output_format::text;
  bool iso = false;
};
int show_holidays(const holidays_view &view, std::string_view year_token, output_buffer &out);

} // namespace cli

#endif
