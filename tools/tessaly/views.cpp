/*
 * Turns command line tokens into day numbers and prints them as dates in several calendars, as a
 * year's table of months, or as a month grid. The 32-bit day number is the common ground:
 * day_of_token brings a token to it, and date_of takes it to each target calendar. Text for stdout
 * goes through output_buffer, while report writes problems to stderr. A year or month token that
 * cannot be parsed throws usage_error; other problems with a token are reported and change the
 * returned status.
 */
#include "views.hpp"

#include "errors.hpp"
#include "japanese_view.hpp"
#include "output.hpp"

#include <hindu.hpp>

#include <tessaly.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <variant>

namespace cli {
namespace {

// Writes to stderr at once, past the output_buffer, so a caller with text pending flushes that
// first to keep the messages in step with the output.
void report(std::string_view token, const std::string &problem) {
  std::fprintf(stderr, "tessaly: %s: %s\n", shown_token(token).c_str(), problem.c_str());
}

// The Gregorian date of a day number, where the library finds one (not for
// the last few thousand years of the 32-bit range).
std::optional<std::string> gregorian_text(std::int32_t day_number, bool iso = false) {
  const auto d = date_of(gregorian, day_number);
  if (!d) {
    return std::nullopt;
  }
  return date_text(d->year, d->month, d->day, iso);
}

// Today's date in a calendar, or nothing where the library finds none.
std::optional<date> today_in(std::int32_t number) {
  // The sum moves today from the Unix day count to the day number scale that date_of takes.
  return date_of(number, static_cast<std::int32_t>(today_unix_day() + unix_epoch_day_number));
}

// The label column of a date in every calendar: the longest calendar name
// and two spaces, at least 19 columns as before.
constexpr std::size_t label_width = [] {
  // The floor of 17 plus the two spaces gives the 19 columns; a name of 20 bytes would widen the
  // column to 22. Evaluated at compile time, so a new calendar in the list adjusts it without an
  // edit here.
  std::size_t longest = 17;
  for (const auto &entry : tessaly::support::calendar_list) {
    longest = std::max(longest, entry.name.size());
  }
  return longest + 2;
}();

// Layouts of the years a view touches, computed once each.
class layouts {
public:
  // Null when the year has no layout. That answer is cached too, as an empty optional, so a failed
  // lookup is not repeated. The pointer stays good as long as this object lives, because std::map
  // does not move its entries and none is erased.
  const year_layout *get(std::int32_t number, std::int32_t year) {
    const auto key = std::pair{number, year};
    auto found = cache_.find(key);
    if (found == cache_.end()) {
      found = cache_.emplace(key, layout_of(number, year)).first;
    }
    return found->second ? &*found->second : nullptr;
  }

private:
  std::map<std::pair<std::int32_t, std::int32_t>, std::optional<year_layout>> cache_;
};

// A token of the command line: its day number, and the date it was when
// given as a date (which the library may convert only one way, at the end
// of a Chinese table).
struct given_day {
  std::int32_t day_number = 0;
  // Set only for a token written as a date of a calendar; "today", Japanese dates and plain
  // numbers leave it empty.
  std::optional<date> as_date;
};

// The day a token names in the calendar or day count `from`, or the reason
// it names none.
std::variant<given_day, std::string> day_of_token(calendar_id from, std::string_view token,
                                                  const date_form &form) {
  const std::string_view text = trim(token);
  // Tested before the scale is looked at, so "today" works whatever `from` is.
  if (text == "today") {
    return given_day{static_cast<std::int32_t>(today_unix_day() + unix_epoch_day_number), {}};
  }
  if (from.kind == scale::japanese) {
    // Holds either a Unix day or the text of the problem; the day is shifted to the day number
    // scale below.
    auto day = japanese_unix_day(text);
    if (auto *problem = std::get_if<std::string>(&day)) {
      return std::move(*problem);
    }
    return given_day{static_cast<std::int32_t>(std::get<std::int32_t>(day) + unix_epoch_day_number),
                     {}};
  }
  if (from.kind != scale::calendar) {
    const auto n = parse_int32(text);
    if (!n) {
      return std::string(from.kind == scale::day_number ? "not a day number" : "not a Unix day");
    }
    const std::int64_t day_number =
        from.kind == scale::day_number ? std::int64_t{*n} : *n + unix_epoch_day_number;
    // A typed day number always passes this test, having been parsed as 32 bits; only a Unix day
    // can be shifted out of range.
    if (day_number < INT32_MIN || day_number > INT32_MAX) {
      return "Unix day " + std::to_string(*n) + " has no 32-bit day number";
    }
    // The opposite case: for a Unix day the subtraction gives back *n, so this can fail only for a
    // typed day number. After both tests the day fits 32 bits on either scale.
    if (day_number - unix_epoch_day_number < INT32_MIN) {
      return "day number " + std::to_string(*n) + " has no 32-bit Unix day";
    }
    return given_day{static_cast<std::int32_t>(day_number), {}};
  }
  const auto written = parse_written_date(text, form.ordinary_months, numbers_weeks(from.number),
                                          has_tithis(from.number));
  if (!written) {
    return not_a_date(from.number, text, form);
  }
  // The year as typed may be counted in another era; era_year gives the calendar's own year, or
  // nothing when it is out of range. The message below repeats the typed year, which is the one
  // the user knows.
  const auto year = era_year(from.number, written->d.year, form);
  if (!year) {
    return "year " + std::to_string(written->d.year) + " is outside the " +
           year_range_text(from.number);
  }
  // The year is already the calendar's own here, but month and day are still as typed. With
  // ordinary_months the branches below replace the month by its position in the year, which the
  // checks after them expect.
  date d{*year, written->d.month, written->d.day};
  if (form.ordinary_months && has_tithis(from.number)) {
    namespace hindu = tessaly::support::hindu;
    const hindu::tithi_date people{
        {written->d.month, written->leap}, written->paksha, written->d.day, written->adhika_day};
    // Both month and day are replaced, since a tithi's number within its paksha is not the day of
    // the month that the calendar counts.
    const auto found = hindu::date_of_tithi(from.number, d.year, people);
    if (!found) {
      // The fallback text keeps the answer a problem even when tithi_problem has no reason to
      // give.
      return hindu::tithi_problem(from.number, d.year, people).value_or("not a date");
    }
    d.month = found->month;
    d.day = found->day;
  } else if (form.ordinary_months) {
    const tessaly::support::ordinary_month month{written->d.month, written->leap};
    // Must come before position_of below, which dereferences layout_of without a test and so
    // depends on bad years and months having been turned away here.
    if (auto problem = tessaly::support::ordinary_date_problem(from.number, d.year, month, d.day)) {
      return std::move(*problem);
    }
    // In a Chinese year whose leap month is at position 7, the ordinary month L6 becomes 7 and the
    // ordinary month 7 becomes 8.
    d.month = tessaly::support::position_of(*layout_of(from.number, d.year), month);
  }
  // Reached by every date, converted or not; for a month typed as a position no earlier step here
  // has checked it against the year.
  if (auto problem = date_problem(from.number, d)) {
    return std::move(*problem);
  }
  const auto day_number = day_number_of(from.number, d);
  if (!day_number) {
    return std::string("no day number for this date");
  }
  // The date goes along with its number, so that show_dates can print it back without converting
  // the number again.
  return given_day{*day_number, d};
}

} // namespace

// Prints one block per token, with the token as a heading when there are several. The status
// becomes exit_some_failed when a token names no day, or when a calendar the user asked for by
// name has no date for it. Without keep_going the first such token ends the run.
int show_dates(const std::vector<std::string> &tokens, const conversion &plan, output_buffer &out) {
  int status = exit_ok;
  layouts years;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto given = day_of_token(plan.from, tokens[i], plan.form);
    if (const auto *problem = std::get_if<std::string>(&given)) {
      // What earlier tokens printed must leave the buffer before the message does, or the message
      // would appear ahead of it on a terminal.
      out.flush();
      report(tokens[i], *problem);
      status = exit_some_failed;
      if (!plan.keep_going) {
        return status;
      }
      continue;
    }
    const auto [n, as_date] = std::get<given_day>(given);
    if (i > 0) {
      out.put('\n');
    }
    if (tokens.size() > 1) {
      out.put(trim(tokens[i]));
      out.put('\n');
    }
    out.put_padded("day number", label_width);
    out.put_int(n);
    out.put(", a ");
    out.put(weekday_name(n));
    out.put('\n');
    out.put_padded("unix day", label_width);
    const std::int64_t unix_day = n - unix_epoch_day_number;
    out.put_int(unix_day);
    out.put('\n');
    for (const calendar_id target : plan.to) {
      if (target.kind == scale::japanese) {
        out.put_padded(calendar_name(target), label_width);
        const auto d = japanese_of_day(n);
        out.put(d ? japanese_line(*d) : "none: " + no_japanese_reason(n));
        out.put('\n');
        // The "none" row is printed either way; it counts as a failure only when the user named
        // the targets, not when they are the default set.
        if (!d && plan.targets_named) {
          out.flush();
          report(tokens[i], "no japanese date: " + no_japanese_reason(n));
          status = exit_some_failed;
        }
        continue;
      }
      if (target.kind != scale::calendar) {
        continue; // shown above
      }
      out.put_padded(calendar_name(target), label_width);
      // For the calendar the date was typed in, the typed date is used, as date_of may find none
      // for the same day; the other targets are converted from n.
      const auto d = target == plan.from && as_date ? as_date : date_of(target.number, n);
      const year_layout *layout = d ? years.get(target.number, d->year) : nullptr;
      // A date without a layout is treated as no date, because the names printed below are taken
      // from the layout.
      if (!d || !layout) {
        const std::string reason = no_date_reason(target.number, n);
        out.put("none: ");
        out.put(reason);
        out.put('\n');
        if (plan.targets_named) {
          out.flush();
          report(tokens[i], "no " + std::string(calendar_name(target)) + " date: " + reason);
          status = exit_some_failed;
        }
        continue;
      }
      const std::string numbers = written_date_text(target.number, *d, plan.form, plan.iso);
      // At least 13 columns and at least two spaces after the numbers: 10 characters are padded to
      // 13, 12 characters to 14.
      out.put_padded(numbers, std::max<std::size_t>(13, numbers.size() + 2));
      const std::string named = named_date(*layout, *d);
      out.put(named);
      if (!plan.names.empty()) {
        // The calendars written with these names have nothing to add.
        const auto written = written_text(plan, target.number, *d);
        // Only a match at the start of `named` drops the text.
        if (written && named.compare(0, written->size(), *written) != 0) {
          out.put("  ");
          out.put(*written);
        }
      }
      out.put('\n');
    }
    // Tested after the loop over the targets, so a token that fails in one calendar still gets its
    // whole block.
    if (status != exit_ok && !plan.keep_going) {
      return status;
    }
  }
  return status;
}

// The text format makes two passes over the month positions: one to count months for the summary
// line, then the table loop, which all three formats share. A year outside the calendar's range is
// reported and returns exit_some_failed before anything is put in the buffer.
int show_year(std::int32_t number, std::string_view year_token, output_format format,
              const date_form &form, output_buffer &out) {
  const auto today = today_in(number);
  const bool this_year = year_token.empty() || trim(year_token) == "today";
  if (this_year && !today) {
    report("today", "today has no " + std::string(calendar_title(as_calendar(number))) + " date");
    return exit_some_failed;
  }
  // Reading today->year relies on the return above, which has dealt with a missing today.
  const auto given = this_year ? std::optional<std::int32_t>(today->year) : parse_int32(year_token);
  if (!given) {
    throw usage_error(shown_token(year_token) + ": not a year");
  }
  // Today's year is already in the calendar's own count, so only a typed year goes through
  // era_year.
  const auto year = this_year ? given : era_year(number, *given, form);
  if (!year) {
    report(year_token,
           "year " + std::to_string(*given) + " is outside the " + year_range_text(number));
    return exit_some_failed;
  }
  const auto layout = layout_of(number, *year);
  if (!layout) {
    // Names the year after the era conversion, where the message above names it as typed.
    report(year_token,
           "year " + std::to_string(*year) + " is outside the " + year_range_text(number));
    return exit_some_failed;
  }
  const calendar_id id = as_calendar(number);
  if (format == output_format::text) {
    out.put(calendar_title(id));
    out.put(" year ");
    out.put_int(*year);
    if (named_the_chinese_way(number)) {
      out.put(" (" + chinese_year_text(*year) + ")");
    }
    if (tessaly::support::gregorian_year_offset(number)) {
      out.put(", the year that began in ");
      out.put_int(written_year(number, *year, {false, true}));
    }
    out.put(": ");
    out.put_int(layout->days());
    out.put(" days in ");
    // Weeks for a calendar of weeks; the Bahá'í Ayyám-i-Há, numbered 0 by
    // people, is no month.
    std::int32_t months = 0;
    std::string intercalary;
    for (std::int32_t position = 1; position <= tessaly::support::most_month_positions;
         ++position) {
      if (!layout->uses(position)) {
        continue;
      }
      // An entry with ordinary month 0 is kept out of the count and named after it, so the line
      // reads like "19 months and ... (4 days)".
      if (tessaly::support::ordinary_of(*layout, position).month == 0) {
        intercalary +=
            " and " + month_name(*layout, position) + " (" +
            std::to_string(layout->month_length[static_cast<std::size_t>(position - 1)]) + " days)";
      } else {
        ++months;
      }
    }
    out.put_int(months);
    out.put(numbers_weeks(number) ? " weeks" : " months");
    out.put(intercalary);
    if (number == hebrew) {
      // A leap year is longer by a month of 30 days, so the remainder is the same for both kinds:
      // 353 and 383 give 23, 354 and 384 give 24, 355 and 385 give 25.
      const std::int32_t days = layout->days() % 30; // 353..355 or 383..385
      out.put(layout->hebrew_leap() ? ", a leap year" : ", a common year");
      out.put(days == 23 ? " (deficient)" : days == 24 ? " (regular)" : " (complete)");
    } else if (named_the_chinese_way(number)) {
      // Zero stands for no leap month. Positions before the leap month equal the month numbers, so
      // a leap month at position 7 follows month 6.
      if (layout->chinese_leap_position != 0) {
        out.put(", with a leap month after month ");
        out.put_int(layout->chinese_leap_position - 1);
        out.put(" (position ");
        out.put_int(layout->chinese_leap_position);
        out.put(")");
      } else {
        out.put(", without a leap month");
      }
    }
    const auto first = gregorian_text(layout->first_day);
    // end_day is the day after the year's last, hence the 1 taken off here and below.
    const auto last = gregorian_text(layout->end_day - 1);
    out.put("\nfrom ");
    out.put(weekday_name(layout->first_day));
    out.put(' ');
    // Both ends must have a Gregorian date; otherwise both are given as day numbers, so the line
    // never mixes the two.
    if (first && last) {
      out.put(*first + " to " + std::string(weekday_name(layout->end_day - 1)) + " " + *last +
              " (Gregorian)\n\n");
    } else {
      out.put("day number " + std::to_string(layout->first_day) + " to " +
              std::string(weekday_name(layout->end_day - 1)) + " day number " +
              std::to_string(layout->end_day - 1) + "\n\n");
    }
    out.put(numbers_weeks(number)
                ? " week  name                   days  first day   weekday    day number\n"
                : "month  name                   days  first day   weekday    day number\n");
  } else if (format == output_format::csv) {
    out.put("month,name,days,first_day_gregorian,first_day_number,ordinary_month,leap_month\n");
  }
  for (std::int32_t position = 1; position <= tessaly::support::most_month_positions; ++position) {
    const auto i = static_cast<std::size_t>(position - 1);
    if (layout->month_length[i] == 0) {
      continue; // a position this year does not use
    }
    const std::int32_t first = layout->month_first[i];
    const std::string name = month_name(*layout, position);
    const auto ordinary = tessaly::support::ordinary_of(*layout, position);
    switch (format) {
    case output_format::text: {
      // Only the text table follows form.ordinary_months; CSV and JSON give the position as the
      // month and the ordinary number in fields of its own.
      std::string month = std::to_string(form.ordinary_months ? ordinary.month : position);
      if (form.ordinary_months && ordinary.leap) {
        month.insert(month.begin(), 'L');
      }
      // Right-aligned in the five columns of the heading, then two spaces: "L6" gets three spaces
      // before it. The min keeps the unsigned subtraction from wrapping round for a longer text.
      out.put_padded(std::string(5 - std::min<std::size_t>(5, month.size()), ' ') + month, 7);
      out.put_padded(name, 23);
      const std::string days = std::to_string(layout->month_length[i]);
      // Relies on a length of at most four digits, since 4 - days.size() is unsigned.
      out.put_padded(std::string(4 - days.size(), ' ') + days, 6);
      out.put_padded(gregorian_text(first).value_or("-"), 12);
      out.put_padded(weekday_name(first), 11);
      out.put_int(first);
      break;
    }
    case output_format::csv:
      out.put_int(position);
      out.put(',');
      out.put_csv_field(name);
      out.put(',');
      out.put_int(layout->month_length[i]);
      out.put(',');
      // A first day without a Gregorian date leaves the CSV field empty, so the columns stay in
      // place; the text table shows "-" and JSON null.
      out.put(gregorian_text(first, true).value_or(""));
      out.put(',');
      out.put_int(first);
      out.put(',');
      out.put_int(ordinary.month);
      out.put(ordinary.leap ? ",true" : ",false");
      break;
    case output_format::jsonl:
      out.put("{\"calendar\":\"");
      out.put(calendar_name(id));
      out.put("\",\"year\":");
      out.put_int(*year);
      out.put(",\"month\":");
      out.put_int(position);
      out.put(",\"name\":");
      out.put_json_string(name);
      out.put(",\"days\":");
      out.put_int(layout->month_length[i]);
      out.put(",\"first_day_gregorian\":");
      if (const auto text = gregorian_text(first, true)) {
        out.put_json_string(*text);
      } else {
        out.put("null");
      }
      out.put(",\"first_day_number\":");
      out.put_int(first);
      out.put(",\"ordinary_month\":");
      out.put_int(ordinary.month);
      out.put(ordinary.leap ? ",\"leap_month\":true}" : ",\"leap_month\":false}");
      break;
    }
    out.put('\n');
  }
  return exit_ok;
}

// Converts every day of the month to the other calendars first, then prints from those tables,
// because the grid's title needs the years they touch before the first row. A month the calendar
// does not have is reported and returns exit_some_failed.
int show_month(const month_view &view, std::string_view month_token, output_buffer &out) {
  const bool this_month = month_token.empty() || trim(month_token) == "today";
  const auto today = this_month ? today_in(view.number) : std::nullopt;
  if (this_month && !today) {
    report("today",
           "today has no " + std::string(calendar_title(as_calendar(view.number))) + " date");
    return exit_some_failed;
  }
  // The current month is taken from its day 1, as only year and month matter from here on.
  const auto month = this_month ? std::optional<date>(date{today->year, today->month, 1})
                                : parse_year_month(month_token);
  if (!month) {
    throw usage_error(shown_token(month_token) + ": not a month (year-month, such as 2025-03)");
  }
  if (auto problem = date_problem(view.number, *month)) {
    report(month_token, *problem);
    return exit_some_failed;
  }
  // The dereference and the index below depend on date_problem having accepted the year and month.
  const year_layout layout = *layout_of(view.number, month->year);
  const auto index = static_cast<std::size_t>(month->month - 1);
  const std::int32_t first = layout.month_first[index];
  const std::int32_t length = layout.month_length[index];
  layouts years;

  // Each day's date in the other calendars, or nothing where there is none.
  struct other_date {
    std::optional<date> d;
    // Points into `years`, which therefore has to outlive the tables below.
    const year_layout *layout = nullptr;
  };
  // Indexed by the calendar's place in view.also, then by n - first.
  std::vector<std::vector<other_date>> others(view.also.size());
  // The distinct years each calendar touches, in day order, for the line under the title.
  std::vector<std::vector<std::int32_t>> other_years(view.also.size());
  for (std::size_t c = 0; c < view.also.size(); ++c) {
    for (std::int32_t n = first; n < first + length; ++n) {
      other_date o;
      if (view.also[c].kind == scale::calendar) {
        o.d = date_of(view.also[c].number, n);
        o.layout = o.d ? years.get(view.also[c].number, o.d->year) : nullptr;
        if (o.d && std::find(other_years[c].begin(), other_years[c].end(), o.d->year) ==
                       other_years[c].end()) {
          other_years[c].push_back(o.d->year);
        }
      }
      // Pushed for every day, also for day counts and Japanese, whose entries stay empty; skipping
      // them would break the indexing by n - first.
      others[c].push_back(o);
    }
  }
  // The date of the month itself, day by day: only the reform-joined
  // calendar's October 1582 skips days.
  auto own_date = [&](std::int32_t n) {
    // The fallback counts on from day 1. In October 1582 the 4th is followed by the 15th, so for n
    // = first + 4 date_of gives 15 where counting would give 5.
    return date_of(view.number, n).value_or(date{month->year, month->month, 1 + n - first});
  };

  if (view.format != output_format::text) {
    if (view.format == output_format::csv) {
      out.put(calendar_name(as_calendar(view.number)));
      out.put(",weekday,day_number");
      for (const calendar_id c : view.also) {
        out.put(',');
        out.put(calendar_name(c));
      }
      out.put('\n');
    }
    for (std::int32_t n = first; n < first + length; ++n) {
      const date d = own_date(n);
      const bool json = view.format == output_format::jsonl;
      if (json) {
        out.put("{\"");
        out.put(calendar_name(as_calendar(view.number)));
        out.put("\":\"");
      }
      // Needs no escaping in either format, as a date is made of digits, signs and hyphens only.
      out.put_date(d.year, d.month, d.day);
      out.put(json ? "\",\"weekday\":\"" : ",");
      out.put(weekday_name(n));
      out.put(json ? "\",\"day_number\":" : ",");
      out.put_int(n);
      for (std::size_t c = 0; c < view.also.size(); ++c) {
        const calendar_id id = view.also[c];
        if (json) {
          out.put(",\"");
          out.put(calendar_name(id));
          out.put("\":");
        } else {
          out.put(',');
        }
        const auto &o = others[c][static_cast<std::size_t>(n - first)];
        // Its entry in `others` is empty, so the day is converted here.
        if (id.kind == scale::japanese) {
          // The kanji form (romaji with --ascii), as text in both formats.
          const auto d = japanese_of_day(n);
          const std::string text =
              d ? tessaly::support::japanese_text(*d, ascii_names_only() ? japanese_form::romaji
                                                                         : japanese_form::kanji)
                : std::string();
          if (json) {
            // A day without a Japanese date is null in JSON, while CSV gets an empty field.
            d ? out.put_json_string(text) : out.put("null");
          } else {
            out.put_csv_field(text);
          }
        } else if (id.kind != scale::calendar) {
          out.put_int(id.kind == scale::day_number ? n : n - unix_epoch_day_number);
        } else if (o.d) {
          // Only JSON puts the date in quotes; void() merely gives the conditional an arm that
          // does nothing.
          json ? out.put('"') : void();
          out.put_date(o.d->year, o.d->month, o.d->day);
          json ? out.put('"') : void();
        } else if (json) {
          out.put("null");
        }
      }
      out.put(json ? "}\n" : "\n");
    }
    return exit_ok;
  }

  constexpr std::size_t cell = 9;
  constexpr std::size_t width = 7 * cell;
  auto centred = [&](const std::string &text) {
    // Measured in columns, not bytes. A title of 20 columns is indented by (63 - 20) / 2 = 21; one
    // wider than the grid is not indented, where the unsigned subtraction would wrap round.
    const std::size_t shown = display_width(text);
    out.put(std::string(shown < width ? (width - shown) / 2 : 0, ' '));
    out.put(text);
    out.put('\n');
  };
  std::string title = month_name(layout, month->month) + " " + std::to_string(month->year);
  if (view.number != gregorian) {
    title += " (" + std::string(calendar_title(as_calendar(view.number))) + ")";
  }
  centred(title);
  std::string also_line;
  for (std::size_t c = 0; c < view.also.size(); ++c) {
    if (view.also[c].kind == scale::japanese) {
      // The second argument is the day after the month's last, as in the loops here.
      also_line += (also_line.empty() ? "" : ", ") + japanese_month_title(first, first + length);
      continue;
    }
    if (view.also[c].kind != scale::calendar) {
      continue;
    }
    also_line += also_line.empty() ? "" : ", ";
    also_line += calendar_title(view.also[c]);
    for (std::size_t y = 0; y < other_years[c].size(); ++y) {
      // A month that runs across a new year in the other calendar shows both years, such as
      // 2024/2025.
      also_line += (y == 0 ? " " : "/") + std::to_string(other_years[c][y]);
    }
  }
  if (!also_line.empty()) {
    centred(also_line);
  }
  static constexpr std::string_view monday_first[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
  const int start = view.sunday_first ? 6 : 0;
  for (int i = 0; i < 7; ++i) {
    // Starting from 6 the remainder wraps from "Su" to "Mo". The last heading is not padded, so
    // the line has no trailing spaces.
    out.put_padded(monday_first[(start + i) % 7], i == 6 ? 0 : cell);
  }
  out.put('\n');

  // Weeks as rows; a day's cell holds its own day and, below it, its day and
  // month in each other calendar.
  const int lead = (weekday(first) - start + 7) % 7;
  const std::size_t rows_per_week = 1 + view.also.size();
  // Starts before the month when lead is not 0; days outside the month get empty text but still
  // take up their cell.
  for (std::int32_t week_start = first - lead; week_start < first + length; week_start += 7) {
    if (week_start != first - lead && !view.also.empty()) {
      out.put('\n');
    }
    for (std::size_t row = 0; row < rows_per_week; ++row) {
      std::string line;
      for (int i = 0; i < 7; ++i) {
        const std::int32_t n = week_start + i;
        std::string text;
        if (n >= first && n < first + length) {
          if (row == 0) {
            const std::string day = std::to_string(own_date(n).day);
            text = std::string(2 - std::min<std::size_t>(2, day.size()), ' ') + day;
          } else {
            // Row 0 is the month's own day, so row r belongs to view.also[r - 1].
            const calendar_id id = view.also[row - 1];
            const auto &o = others[row - 1][static_cast<std::size_t>(n - first)];
            if (id.kind == scale::day_number) {
              text = std::to_string(n);
            } else if (id.kind == scale::unix_day) {
              text = std::to_string(n - unix_epoch_day_number);
            } else if (id.kind == scale::japanese) {
              text = japanese_grid_text(n);
            } else if (o.d && o.layout != nullptr && named_the_chinese_way(id.number) &&
                       !ascii_names_only()) {
              // As Chinese calendars print it: the month's name on its first
              // day, the day's name on the others (二月, 初二, ...).
              text = " " + chinese_grid_name(*o.layout, *o.d);
            } else if (o.d && o.layout != nullptr) {
              const std::string day = std::to_string(o.d->day);
              text = std::string(2 - std::min<std::size_t>(2, day.size()), ' ') + day + " " +
                     short_month_name(*o.layout, o.d->month);
            } else {
              text = " -";
            }
          }
        }
        line += text;
        if (i < 6) {
          // Fills the cell by display width and leaves at least one space after a text that is too
          // long. " 初二" takes 5 columns in 7 bytes and gets 4 spaces; counting bytes would shift
          // the rest of the row.
          line += std::string(cell - std::min(cell - 1, display_width(text)), ' ');
        }
      }
      // Drops trailing spaces. For a line of nothing but spaces find_last_not_of gives npos, and
      // adding 1 wraps to 0, which leaves an empty line.
      out.put(line.substr(0, line.find_last_not_of(' ') + 1));
      out.put('\n');
    }
  }
  return exit_ok;
}

} // namespace cli
