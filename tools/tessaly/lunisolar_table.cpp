// chinese-table --compute: a year table computed from new moons and solar
// terms for the calendar of China, Korea or Vietnam.
#include "calendars.hpp"
#include "chinese_table.hpp"
#include "errors.hpp"
#include "output.hpp"

#if defined(TESSALY_CLI_WITH_LUNISOLAR)
#include "lunisolar.hpp"
#endif

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace cli {

// A name other than korea and vietnam gets the table for China, so an unknown calendar is not
// reported here.
std::string_view shipped_table_name(const std::string &calendar) {
  if (calendar == "korea") {
    return "korean-4282-4942.bin";
  }
  if (calendar == "vietnam") {
    return "vietnamese-4282-4942.bin";
  }
  return shipped_chinese_table_name;
}

#if !defined(TESSALY_CLI_WITH_LUNISOLAR)
// The same signature as the computing version, so run in main.cpp calls it without a condition of
// its own.
int run_compute_table(std::int32_t, std::int32_t, const std::string &, const std::string &, bool) {
  throw usage_error("chinese-table --compute: this tessaly was built without ERFA");
}
#else
int run_compute_table(std::int32_t first, std::int32_t last, const std::string &calendar,
                      const std::string &output, bool close_cases) {
  if (output.empty()) {
    throw usage_error("chinese-table --compute: name the table to write with -o FILE");
  }
  // The table's bytes and the tab-separated list of close cases would otherwise be mixed in one
  // stream.
  if (close_cases && output == "-") {
    throw usage_error("chinese-table --close-cases prints on standard output: write the table "
                      "to a file with -o FILE");
  }
  // Checked ahead of the computation, so that an output this refuses costs no computing time.
  check_output_file(output);
  const auto which = lunisolar::calendar_named(calendar);
  if (!which) {
    throw usage_error("--calendar: " + shown_token(calendar) + " is not china, korea or vietnam");
  }
  lunisolar::computed_table table;
  try {
    table = lunisolar::compute_table(*which, first, last);
  } catch (const lunisolar::range_error &e) {
    throw usage_error(std::string("chinese-table --compute: ") + e.what());
  }
  // The bytes are checked as any table file is before they are written.
  const chinese_table checked = chinese_table::from_bytes(table.bytes, "the computed table");
  const auto &bytes = checked.bytes();
  write_file(output, {reinterpret_cast<const char *>(bytes.data()), bytes.size()});
  if (close_cases) {
    output_buffer out(stdout);
    out.put("event\tlongitude\tmoment_ut\tday_number\tmargin_seconds\tyear\tchanges_table\n");
    for (const lunisolar::close_call &c : table.close_calls) {
      // The moment as a Gregorian date and time in UT, to the second.
      const double seconds_since_noon = std::round(c.jd_ut * 86400.0) + 43200.0;
      // Julian dates begin at noon, so half a day was added above to make days begin at midnight.
      // For 2440587.5 the sum is exactly 2440588 days: day number 2440588, which is 1970-01-01,
      // and 0 seconds left over. Rounding to whole seconds came first, so a moment that rounds up
      // to midnight moves to the next day instead of showing 24:00:00.
      const double ut_day = std::floor(seconds_since_noon / 86400.0);
      const auto seconds = static_cast<int>(seconds_since_noon - ut_day * 86400.0);
      const auto date = date_of(gregorian, static_cast<std::int32_t>(ut_day));
      char moment[64];
      std::snprintf(moment, sizeof moment, "%sT%02d:%02d:%02d",
                    date ? date_text(date->year, date->month, date->day).c_str() : "?",
                    seconds / 3600, seconds / 60 % 60, seconds % 60);
      char line[160];
      // The fields follow the order of the header line put out above, so a column has to be added
      // in both places. The margin keeps its sign, plus included.
      std::snprintf(line, sizeof line, "%s\t%d\t%s\t%" PRId32 "\t%+.0f\t%" PRId32 "\t%s\n",
                    c.event == lunisolar::close_call::new_moon ? "new_moon" : "principal_term",
                    c.longitude, moment, c.day, c.margin_seconds, c.year,
                    c.changes_table ? "yes" : "no");
      out.put(line);
    }
    return finish_output(out, exit_ok);
  }
  return exit_ok;
}
#endif

} // namespace cli
