// tessaly holidays: the holidays of a Gregorian year, from the support
// library, with each one's date in its own calendar and in Gregorian.
#include "calendars.hpp"
#include "errors.hpp"
#include "output.hpp"
#include "views.hpp"

#include <holidays.hpp>

#include <algorithm>
#include <cstdio>

namespace cli {
namespace {

// The region as every host names it.
std::string_view region_name(std::int32_t where) {
  // Anything that is neither of the two named regions falls through to "everywhere", so the CSV
  // and JSON region column is filled for each row.
  return where == TESSALY_HOLIDAY_DIASPORA ? "diaspora"
         : where == TESSALY_HOLIDAY_ISRAEL ? "israel"
                                           : "everywhere";
}

// The reader's wording, unlike region_name: the empty result for a holiday kept everywhere is what
// show_holidays tests to leave out the bracketed note or to write a JSON null.
std::string_view where_name(std::int32_t where) {
  return where == TESSALY_HOLIDAY_DIASPORA ? "diaspora"
         : where == TESSALY_HOLIDAY_ISRAEL ? "Israel"
                                           : "";
}

} // namespace

// Gathers the year's holidays first, checks the year, then writes one row per holiday in the
// chosen format. A token that is no year throws, while a year outside the Gregorian range is
// reported on stderr and gives exit_some_failed.
int show_holidays(const holidays_view &view, std::string_view year_token, output_buffer &out) {
  // Today's Unix day is shifted to a day number before it is turned into a date, because date_of
  // counts in day numbers. Any other text must parse as an integer, or the usage error below
  // follows.
  const auto year =
      trim(year_token) == "today" || year_token.empty()
          ? date_of(gregorian, static_cast<std::int32_t>(today_unix_day() + unix_epoch_day_number))
                .value_or(date{})
                .year
          : parse_int32(year_token);
  if (!year) {
    throw usage_error(shown_token(year_token) + ": not a year");
  }
  std::vector<tessaly_holiday> found;
  if (view.calendars.empty()) {
    found = tessaly::support::holidays_of(*year, 0, view.flags);
  } else {
    // Each calendar is queried by itself, so the list comes out grouped by calendar and has to be
    // sorted by day afterwards.
    for (const std::int32_t number : view.calendars) {
      const auto some = tessaly::support::holidays_of(*year, number, view.flags);
      found.insert(found.end(), some.begin(), some.end());
    }
    // Holidays on the same day are ordered by calendar number. The sort is stable, so those that
    // also share a calendar keep the order in which the library returned them.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
      return a.day_number != b.day_number ? a.day_number < b.day_number : a.number < b.number;
    });
  }
  // This test comes before the first write to out, so a refused year leaves no header or title
  // behind.
  if (!tessaly::support::layout_of(gregorian, *year)) {
    std::fprintf(stderr, "tessaly: %s: year %d is outside the %s\n",
                 shown_token(year_token).c_str(), *year,
                 tessaly::support::year_range_text(gregorian).c_str());
    return exit_some_failed;
  }
  bool islamic = false;
  // JSON lines get no heading, since each object carries its own keys.
  if (view.format == output_format::csv) {
    out.put("gregorian,weekday,key,name,where,days,calendar,date,day_number,region\n");
  } else if (view.format == output_format::text) {
    out.put("Holidays of ");
    out.put_int(*year);
    out.put("\n\n");
  }
  for (const tessaly_holiday &h : found) {
    islamic = islamic || h.number == TESSALY_ISLAMIC;
    const auto gregorian_date = date_of(gregorian, h.day_number);
    // The machine formats use ISO dates whatever view.iso says; the flag matters for text alone.
    const bool iso = view.format != output_format::text || view.iso;
    // A day that has no Gregorian date is shown by its bare day number.
    const std::string shown_gregorian =
        gregorian_date
            ? date_text(gregorian_date->year, gregorian_date->month, gregorian_date->day, iso)
            : std::to_string(h.day_number);
    const std::string own = date_text(h.year, h.month, h.day, iso);
    const std::string_view calendar = calendar_name(as_calendar(h.number));
    const std::string_view where = where_name(h.where);
    switch (view.format) {
    case output_format::text: {
      std::string name = h.name;
      // The note joins region and length: Israel with 8 days gives " (Israel, 8 days)", no region
      // with 8 days gives " (8 days)", and the diaspora with 1 day gives " (diaspora)".
      if (!where.empty() || h.days > 1) {
        name += " (";
        name += where;
        if (h.days > 1) {
          name += std::string(where.empty() ? "" : ", ") + std::to_string(h.days) + " days";
        }
        name += ")";
      }
      out.put_padded(shown_gregorian, 12);
      out.put_padded(weekday_name(h.day_number), 11);
      out.put_padded(name, 44);
      out.put_padded(calendar, 19);
      // Month names depend on the year's layout in the holiday's own calendar, so it is looked up
      // per row; without a layout the numeric date stands in.
      const auto layout = layout_of(h.number, h.year);
      out.put(layout ? named_date(*layout, {h.year, h.month, h.day}) : own);
      break;
    }
    case output_format::csv:
      out.put(shown_gregorian);
      out.put(',');
      out.put(weekday_name(h.day_number));
      out.put(',');
      out.put(h.key);
      out.put(',');
      // The name is free text and may hold a comma or a quote, hence the CSV quoting.
      out.put_csv_field(h.name);
      out.put(',');
      out.put(where);
      out.put(',');
      out.put_int(h.days);
      out.put(',');
      out.put(calendar);
      out.put(',');
      out.put(own);
      out.put(',');
      out.put_int(h.day_number);
      out.put(',');
      out.put(region_name(h.where));
      break;
    case output_format::jsonl:
      out.put("{\"gregorian\":\"");
      out.put(shown_gregorian);
      out.put("\",\"weekday\":\"");
      out.put(weekday_name(h.day_number));
      out.put("\",\"key\":\"");
      out.put(h.key);
      out.put("\",\"name\":");
      out.put_json_string(h.name);
      out.put(",\"where\":");
      where.empty() ? out.put("null") : out.put_json_string(where);
      out.put(",\"days\":");
      out.put_int(h.days);
      out.put(",\"calendar\":\"");
      out.put(calendar);
      // The date in the holiday's own calendar is split into numbers here, where CSV has a single
      // date field.
      out.put("\",\"year\":");
      out.put_int(h.year);
      out.put(",\"month\":");
      out.put_int(h.month);
      out.put(",\"day\":");
      out.put_int(h.day);
      out.put(",\"day_number\":");
      out.put_int(h.day_number);
      out.put(",\"region\":\"");
      out.put(region_name(h.where));
      out.put("\"}");
      break;
    }
    out.put('\n');
  }
  if (view.format == output_format::text && islamic) {
    out.put("\nIslamic dates are those of the tabular (arithmetic) calendar; where months begin\n"
            "with the sighting of the new moon they may differ by a day or two.\n");
  }
  return exit_ok;
}

} // namespace cli
