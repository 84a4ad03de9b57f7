/*
 * Converts between day numbers and Japanese era dates, and prints those dates as columns, titles
 * and a table of one year. The Gregorian date is the link in both directions: a day number becomes
 * a Gregorian date, and the support library turns that into an era date. For the year table,
 * span_of reads the token into a first and last day, and show_japanese_year walks those days,
 * groups them into rows and then prints them. Failures travel as an empty optional or as a message
 * in a variant, and the year table reports them on stderr.
 */
#include "japanese_view.hpp"

#include "errors.hpp"
#include "output.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace cli {
namespace {

namespace support = tessaly::support;

// The distance between the two day counts in use: adding it to a Unix day gives a day number, and
// subtracting it goes back.
constexpr auto epoch = static_cast<std::int32_t>(unix_epoch_day_number);

// The day number of an era's first day.
std::int32_t era_first_day_number(std::int32_t era) {
  return support::japanese_era_first_day(era) + epoch;
}

// Empty when the library has no era date for that day.
std::optional<japanese_date> japanese_of_gregorian(const date &d) {
  return support::japanese_of({d.year, d.month, d.day});
}

// The era year as written in the views: "令和元年", or "Reiwa 1" with --ascii.
std::string era_year_text(std::int32_t era, std::int32_t year) {
  // The era must be one the library knows, because the looked-up entry is dereferenced at once.
  const support::japanese_era &entry = *support::japanese_era_of(era);
  if (ascii_names_only()) {
    return std::string(entry.name) + " " + std::to_string(year);
  }
  // The first year of an era is written 元 instead of 1 in the Japanese form; the ASCII form above
  // keeps the digit.
  return std::string(entry.kanji) + (year == 1 ? std::string("元") : std::to_string(year)) + "年";
}

std::string gregorian_text(std::int32_t day_number, bool iso = false) {
  const auto d = date_of(gregorian, day_number);
  return d ? date_text(d->year, d->month, d->day, iso) : std::string("?");
}

void report(std::string_view token, const std::string &problem) {
  std::fprintf(stderr, "tessaly: %s: %s\n", shown_token(token).c_str(), problem.c_str());
}

// An era year as written: the era in any form, then 元 or a number, then
// perhaps 年 ("令和元年", "R8", "Reiwa 8"). Era 0 when the text is none.
japanese_date parse_era_year(std::string_view text) {
  // The suffix has to go first, so that in "令和元年" the 元 stands at the end for the next test. Sizes
  // are taken from the literals because these characters take several bytes each.
  if (text.ends_with("年")) {
    text.remove_suffix(std::string_view("年").size());
  }
  std::string_view number = text;
  std::string_view era_name;
  if (text.ends_with("元")) {
    era_name = text.substr(0, text.size() - std::string_view("元").size());
    number = "1";
  } else {
    // The first digit divides era from year: "R8" gives "R" and "8". A digit at the very start
    // means there is no era name, so the text is refused.
    const std::size_t digits = text.find_first_of("0123456789");
    if (digits == std::string_view::npos || digits == 0) {
      return {};
    }
    era_name = text.substr(0, digits);
    number = text.substr(digits);
  }
  const auto year = parse_int32(number);
  const std::int32_t era = support::japanese_era_named(era_name);
  // The year must be digits to its end, which keeps out anything else that parse_int32 might
  // accept.
  if (!year || era == 0 || number.find_first_not_of("0123456789") != std::string_view::npos) {
    return {};
  }
  // Month and day are set to 1 January, which span_of uses as the start of the year it checks.
  return {era, *year, 1, 1};
}

// The days of a year view: the first and last day numbers, and what the
// title says of them.
struct japanese_span {
  // Both ends are included, so the length is last - first + 1.
  std::int32_t first = 0, last = 0;
  std::int32_t gregorian_year = 0;
  japanese_date era_year; // era 0 for a Gregorian year
};

// Yields the span, or the reason why there is none. An integer is tried first and read as a
// Gregorian year; other text is read as an era year, whose span is cut to the days of that era.
std::variant<japanese_span, std::string> span_of(std::string_view token) {
  const std::string_view text = trim(token);
  if (text.empty() || text == "today") {
    const auto today = japanese_of_day(static_cast<std::int32_t>(today_unix_day() + epoch));
    if (!today) {
      return std::string("today has no Japanese era date");
    }
    // Today stands for its whole Gregorian year, so the era year is turned into that number and
    // read again as text. Reiwa 8 gives 2019 + 8 - 1 = 2026, and the second call takes the integer
    // path.
    return span_of(
        std::to_string(support::japanese_era_of(today->era)->year_one + today->year - 1));
  }
  japanese_span span;
  if (const auto year = parse_int32(text)) {
    span.gregorian_year = *year;
    // The last day of the year alone is tested here. An earlier day without an era date is found
    // later, when show_japanese_year walks the span.
    if (auto problem = support::japanese_problem(support::gregorian_date{*year, 12, 31})) {
      return "no Japanese era dates in " + std::to_string(*year) + ": " + *problem;
    }
  } else {
    span.era_year = parse_era_year(text);
    if (span.era_year.era == 0) {
      return std::string("not a Japanese year (an era year such as R8, 令和8年, 令和元年 or "
                         "Reiwa 8, or a Gregorian year)");
    }
    const japanese_date last{span.era_year.era, span.era_year.year, 12, 31};
    const auto first_problem = support::japanese_problem(span.era_year);
    const auto last_problem = support::japanese_problem(last);
    // One failing end is normal where eras change: 1 January of Reiwa 1 lies before the era, and
    // 31 December of Heisei 31 lies after it. The year is refused when neither end belongs to the
    // era.
    if (first_problem && last_problem) {
      return *first_problem;
    }
    span.gregorian_year =
        support::japanese_era_of(span.era_year.era)->year_one + span.era_year.year - 1;
  }
  const auto year_first = day_number_of(gregorian, {span.gregorian_year, 1, 1});
  const auto year_end = day_number_of(gregorian, {span.gregorian_year + 1, 1, 1});
  if (!year_first || !year_end) {
    return "year " + std::to_string(span.gregorian_year) + " is outside the " +
           year_range_text(gregorian);
  }
  span.first = *year_first;
  // Stepping back from the next 1 January gives 31 December for common and leap years alike.
  span.last = *year_end - 1;
  if (span.era_year.era != 0) {
    const std::int32_t era = span.era_year.era;
    // Cuts the year to the era. Heisei 31 ends on 30 April 2019, the day before Reiwa begins, and
    // Reiwa 1 starts on 1 May. The era with the highest number has no successor, so its end is
    // left alone.
    span.first = std::max(span.first, era_first_day_number(era));
    if (era < support::japanese_era_count) {
      span.last = std::min(span.last, era_first_day_number(era + 1) - 1);
    }
  }
  return span;
}

} // namespace

// A name that is neither "letter" nor "romaji" gives the kanji form, without an error.
japanese_form parse_japanese_form(std::string_view name) {
  if (name == "letter") {
    return japanese_form::letter;
  }
  return name == "romaji" ? japanese_form::romaji : japanese_form::kanji;
}

// Goes from text to era date to Gregorian date to day number, then takes off the epoch because the
// caller wants a Unix day. When there is no date, the variant holds the library's explanation
// instead.
std::variant<std::int32_t, std::string> japanese_unix_day(std::string_view text) {
  const support::japanese_reading reading = support::read_japanese(text);
  const auto d = reading.date ? support::gregorian_of(*reading.date) : std::nullopt;
  if (!d) {
    return reading.problem;
  }
  return *day_number_of(gregorian, {d->year, d->month, d->day}) - epoch;
}

// Empty in two cases: the day number has no Gregorian date, or that date has no era.
// no_japanese_reason tells them apart.
std::optional<japanese_date> japanese_of_day(std::int32_t day_number) {
  const auto d = date_of(gregorian, day_number);
  return d ? japanese_of_gregorian(*d) : std::nullopt;
}

// Meant for a day on which japanese_of_day came back empty; the fallback text covers a date for
// which the library names no problem.
std::string no_japanese_reason(std::int32_t day_number) {
  const auto d = date_of(gregorian, day_number);
  if (!d) {
    return no_date_reason(gregorian, day_number);
  }
  return support::japanese_problem(support::gregorian_date{d->year, d->month, d->day})
      .value_or("no Japanese era date");
}

// The width applies to text output alone. The era of d must be known to the library, since the
// JSON branch dereferences its entry for the name.
void put_japanese(output_buffer &out, output_format format, const japanese_date &d,
                  japanese_form form, std::size_t width) {
  switch (format) {
  case output_format::text:
    out.put_padded(support::japanese_text(d, form), width);
    return;
  case output_format::csv:
    out.put_csv_field(support::japanese_text(d, form));
    return;
  case output_format::jsonl:
    // Writes a complete object as a value, so the caller supplies the key and whatever surrounds
    // it.
    out.put("{\"era\":");
    out.put_int(d.era);
    out.put(",\"era_name\":");
    out.put_json_string(support::japanese_era_of(d.era)->name);
    out.put(",\"year\":");
    out.put_int(d.year);
    out.put(",\"month\":");
    out.put_int(d.month);
    out.put(",\"day\":");
    out.put_int(d.day);
    out.put(",\"text\":");
    out.put_json_string(support::japanese_text(d, form));
    out.put('}');
    return;
  }
}

std::string japanese_line(const japanese_date &d) {
  std::string line;
  if (!ascii_names_only()) {
    line = support::japanese_text(d, japanese_form::kanji) + "  ";
  }
  return line + support::japanese_text(d, japanese_form::letter) + "  " +
         support::japanese_text(d, japanese_form::romaji);
}

std::string japanese_grid_text(std::int32_t day_number) {
  const auto d = japanese_of_day(day_number);
  return d ? support::japanese_text(*d, japanese_form::letter) : std::string(" -");
}

// The end day is excluded. A new part is added whenever the era or era year differs from the last
// one seen, so January 1989 gives "Japanese 昭和64年/平成元年". Days without an era date are skipped, and
// the title stays empty if there are no others.
std::string japanese_month_title(std::int32_t first_day_number, std::int32_t end_day_number) {
  std::string title;
  japanese_date last{};
  for (std::int32_t n = first_day_number; n < end_day_number; ++n) {
    const auto d = japanese_of_day(n);
    if (d && (d->era != last.era || d->year != last.year)) {
      title += (title.empty() ? "Japanese " : "/") + era_year_text(d->era, d->year);
      last = *d;
    }
  }
  return title;
}

// All rows are collected before anything is written, so a failure leaves out untouched and shows
// up as a message on stderr and exit_some_failed.
int show_japanese_year(std::string_view year_token, output_format format, output_buffer &out) {
  const auto found = span_of(year_token);
  if (const auto *problem = std::get_if<std::string>(&found)) {
    // An empty token was read as today, so the message names it that way.
    report(year_token.empty() ? "today" : year_token, *problem);
    return exit_some_failed;
  }
  const japanese_span &span = std::get<japanese_span>(found);

  // The rows: each month's days within the span, split where an era begins.
  struct row {
    // Here first is a day number, and era_year is the full era date of that day, of which the
    // table uses the era and year.
    std::int32_t month, first, days;
    japanese_date era_year;
  };
  std::vector<row> rows;
  for (std::int32_t n = span.first; n <= span.last; ++n) {
    const auto found_date = japanese_of_day(n);
    if (!found_date) {
      report(year_token, no_japanese_reason(n));
      return exit_some_failed;
    }
    const japanese_date &d = *found_date;
    // A month is split when the era changes within it: January 1989 becomes 7 days of Showa 64 and
    // 24 days of Heisei 1, so that year has 13 rows. The era year needs no test, because inside
    // one Gregorian year it changes only together with the era.
    if (rows.empty() || rows.back().month != d.month || rows.back().era_year.era != d.era) {
      // The row starts at 0 days because the increment below counts its first day too.
      rows.push_back({d.month, n, 0, d});
    }
    ++rows.back().days;
  }
  auto month_name_of = [](std::int32_t month) {
    return ascii_names_only()
               ? std::string(support::solar_months[static_cast<std::size_t>(month - 1)])
               : std::to_string(month) + "月";
  };
  if (format == output_format::text) {
    // An era year is titled by its era with the Gregorian year in brackets; a Gregorian year is
    // titled by its number with its eras in brackets.
    if (span.era_year.era != 0) {
      const support::japanese_era &era = *support::japanese_era_of(span.era_year.era);
      out.put("Japanese year " + std::string(era.name) + " " + std::to_string(span.era_year.year) +
              " (");
      if (!ascii_names_only()) {
        out.put(era_year_text(span.era_year.era, span.era_year.year) + ", ");
      }
      out.put(std::to_string(span.gregorian_year) + ")");
    } else {
      out.put("Japanese dates of " + std::to_string(span.gregorian_year) + " (");
      for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are in day order, so comparing with the row before is enough to list each era once.
        if (i == 0 || rows[i].era_year.era != rows[i - 1].era_year.era) {
          out.put((i == 0 ? "" : ", ") +
                  era_year_text(rows[i].era_year.era, rows[i].era_year.year));
        }
      }
      out.put(")");
    }
    out.put(": ");
    out.put_int(span.last - span.first + 1);
    out.put(" days\nfrom ");
    out.put(std::string(weekday_name(span.first)) + " " + gregorian_text(span.first) + " to " +
            std::string(weekday_name(span.last)) + " " + gregorian_text(span.last) +
            " (Gregorian)\n\n");
    out.put("month  name        era year          days  first day   weekday    day number\n");
  } else if (format == output_format::csv) {
    out.put("month,name,era,era_name,era_year,days,first_day_gregorian,first_day_number\n");
  }
  for (const row &r : rows) {
    const support::japanese_era &era = *support::japanese_era_of(r.era_year.era);
    switch (format) {
    case output_format::text: {
      const std::string month = std::to_string(r.month);
      // Numbers are aligned to the right by hand: the month fills 5 places and is then padded to
      // 7, so it ends under the last letter of its heading. The days below do the same with 6 and
      // 8.
      out.put_padded(std::string(5 - month.size(), ' ') + month, 7);
      out.put_padded(month_name_of(r.month), 12);
      out.put_padded(era_year_text(r.era_year.era, r.era_year.year), 16);
      const std::string days = std::to_string(r.days);
      out.put_padded(std::string(6 - days.size(), ' ') + days, 8);
      out.put_padded(gregorian_text(r.first), 12);
      out.put_padded(weekday_name(r.first), 11);
      out.put_int(r.first);
      break;
    }
    case output_format::csv:
      out.put_int(r.month);
      out.put(',');
      out.put_csv_field(month_name_of(r.month));
      out.put(',');
      out.put_int(r.era_year.era);
      out.put(',');
      out.put_csv_field(era.name);
      out.put(',');
      // The era year stays a plain number here, so a first year is 1 and not 元.
      out.put_int(r.era_year.year);
      out.put(',');
      out.put_int(r.days);
      out.put(',');
      // CSV and JSON take the ISO form of the date, while the text table uses the default one.
      out.put(gregorian_text(r.first, true));
      out.put(',');
      out.put_int(r.first);
      break;
    case output_format::jsonl:
      out.put("{\"calendar\":\"japanese\",\"month\":");
      out.put_int(r.month);
      out.put(",\"name\":");
      out.put_json_string(month_name_of(r.month));
      out.put(",\"era\":");
      out.put_int(r.era_year.era);
      out.put(",\"era_name\":");
      out.put_json_string(era.name);
      out.put(",\"era_year\":");
      out.put_int(r.era_year.year);
      out.put(",\"days\":");
      out.put_int(r.days);
      out.put(",\"first_day_gregorian\":");
      out.put_json_string(gregorian_text(r.first, true));
      out.put(",\"first_day_number\":");
      out.put_int(r.first);
      out.put('}');
      break;
    }
    out.put('\n');
  }
  return exit_ok;
}

} // namespace cli
