// tessaly: converts dates between calendars at the shell.
//
//   tessaly 2024-03-15                      a date in every calendar
//   tessaly --from hebrew 5785-08-15 --to gregorian,islamic
//   tessaly --from day-number --to hebrew < day-numbers.txt
//   tessaly year hebrew 5785                a year's months
//   tessaly month 2025-03 --also hebrew     a month grid
//   tessaly chinese-table --from listing.tsv -o table.bin
#include "calendars.hpp"
#include "chinese_table.hpp"
#include "convert.hpp"
#include "errors.hpp"
#include "output.hpp"
#include "views.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#define TESSALY_STDIN_IS_TERMINAL (_isatty(_fileno(stdin)) != 0)
#else
#include <unistd.h>
#define TESSALY_STDIN_IS_TERMINAL (isatty(STDIN_FILENO) != 0)
#endif

namespace cli {

#if defined(TESSALY_CLI_WITH_ICU)
// Chinese years derived from ICU's Chinese calendar (icu_table.cpp).
std::vector<chinese_year_row> chinese_years_from_icu(std::int32_t first_year,
                                                     std::int32_t last_year);
#endif

namespace {

// The calendars' part of the help, from the calendar list: each number and
// name, its rule and the years that lay out.
std::string calendars_help() {
  std::string text = "Calendars, by name or by number:\n";
  auto wrapped = [&text](std::string_view words) {
    constexpr std::size_t indent = 24, width = 78;
    std::size_t column = indent;
    bool first = true;
    while (!words.empty()) {
      const std::size_t space = words.find(' ');
      const std::string_view word = words.substr(0, space);
      if (!first && column + 1 + word.size() > width) {
        text += "\n" + std::string(indent, ' ');
        column = indent;
      } else if (!first) {
        text += ' ';
        ++column;
      }
      text += word;
      column += word.size();
      first = false;
      words = space == std::string_view::npos ? std::string_view{} : words.substr(space + 1);
    }
    text += '\n';
  };
  for (const tessaly::support::calendar_entry &entry : tessaly::support::calendar_list) {
    std::string number = std::to_string(entry.number);
    std::string head = std::string(3 - std::min<std::size_t>(number.size(), 2), ' ') + number +
                       "  " + std::string(entry.name);
    head.resize(std::max<std::size_t>(head.size() + 1, 24), ' ');
    text += head;
    std::string rule(entry.summary);
    rule += entry.years == tessaly::support::year_range::fixed
                ? "; years " + std::to_string(entry.first_year) + " to " +
                      std::to_string(entry.last_year)
                : "; the years of its table";
    wrapped(rule);
  }
  text += R"(     day-number         Julian Day Number of the day's noon (2440588 is
                        1970-01-01); also jdn
     unix               days since 1970-01-01

Dates are year-month-day, the year with an optional sign (-44-03-15; put --
before a date that begins with a minus sign where it could be taken for an
option). Months are positions in the year as above, so the month after
Hebrew month 6 is 8 in a common year. "today" is the local date. Dates that
do not exist (2023-02-29, Hebrew month 7 of a common year) are refused.
)";
  return text;
}

constexpr const char *chinese_help = R"(
The Chinese calendar uses the table shipped with tessaly for China, or for
Korea or Vietnam with --calendar, or the one --chinese-table names. The
shipped tables cover Chinese years 4282 to 4942 (1645 to 2306), computed
from new moons and solar terms, and every date of those years converts to a
day number. Day numbers convert back to Chinese dates from 1645-01-28 to
2302-07-28 (4939-07-03) only, because the library's year search gives up
three or four years before the end of a table: Chinese years 4282 to 4938
convert both ways.
)";

constexpr const char *batch_help = R"(
Batch: with no DATE, lines are read from standard input, one date or day
number per line (or in the CSV column --column names) and converted 4096 at
a time. Blank lines are skipped.
)";

constexpr const char *listing_help = R"(
A listing is tab-separated text with a header line naming its columns:
chinese_year (the table's year, Gregorian year + 2637), new_year_gregorian
(the date of the new year), leap_slot (0, or the position 2 to 13 of the
leap month) and month_lengths (29 or 30, comma-separated, in order). The
columns related_iso, new_year_jdn, new_year_offset, days and table_entry_hex
may be given too and must agree with the others; --dump prints them all.
)";

constexpr const char *exit_help = R"(
Exit status: 0 on success, 1 when some dates or lines could not be converted,
2 when the command line is wrong (an unknown calendar or option, an
unreadable or malformed file, a missing Chinese table that is needed).)";

output_format parse_format(const std::string &name) {
  if (name == "text") {
    return output_format::text;
  }
  return name == "csv" ? output_format::csv : output_format::jsonl;
}

// The Chinese year table, loaded once: the one given with --chinese-table,
// or the shipped one when it can be found.
struct chinese_tables {
  std::optional<chinese_table> table;
  std::string missing;

  void load(const std::string &path, const std::string &calendar) {
    const std::string_view name = shipped_table_name(calendar);
    if (!path.empty()) {
      table = chinese_table::load(path); // a bad table given by name is an error
    } else {
      for (const auto &candidate : shipped_chinese_table_candidates(name)) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error)) {
          continue;
        }
        try {
          table = chinese_table::load(candidate);
        } catch (const usage_error &e) {
          missing = e.what();
        }
        break;
      }
      if (!table && missing.empty()) {
        missing = "the shipped Chinese year table " + std::string(name) + " was not found";
      }
    }
    if (table) {
      table->install();
    }
  }

  // A Chinese table is needed: without one the command cannot run.
  void require() const {
    if (!table) {
      throw usage_error("the Chinese calendar needs a year table: " + missing +
                        "; name one with --chinese-table FILE");
    }
  }

  // Chinese dates are among many shown: without a table they are left out.
  void warn_if_missing() const {
    if (!table) {
      std::fprintf(stderr, "tessaly: no Chinese dates: %s\n", missing.c_str());
    }
  }
};

bool has_chinese(const std::vector<calendar_id> &ids) {
  return std::find(ids.begin(), ids.end(), as_calendar(chinese)) != ids.end();
}

// Chinese years "FIRST-LAST" or one year.
std::pair<std::int32_t, std::int32_t> parse_year_range(const std::string &text) {
  const std::size_t dash = text.find('-', 1);
  const auto first = parse_int32(text.substr(0, dash));
  const auto last = dash == std::string::npos ? first : parse_int32(text.substr(dash + 1));
  if (!first || !last || *last < *first || *last - *first > 32766) {
    throw usage_error("--from-icu: " + shown_token(text) +
                      " is not a range of Chinese years (FIRST-LAST, such as 4549-4739)");
  }
  return {*first, *last};
}

std::string describe_row(const chinese_year_row &row) {
  const auto d = date_of(gregorian, row.new_year);
  std::string text = "new year " + (d ? date_text(d->year, d->month, d->day) : std::string("?"));
  text += row.leap_slot == 0 ? ", no leap month"
                             : ", leap month after month " + std::to_string(row.leap_slot - 1);
  text += ", months ";
  for (std::size_t i = 0; i < row.month_lengths.size(); ++i) {
    text += (i > 0 ? "," : "") + std::to_string(row.month_lengths[i]);
  }
  return text;
}

// The months of `a` that `b` does not have: a month differs when its number,
// its being a leap month, its first day or its length differ.
int differing_months(const chinese_year_row &a, const chinese_year_row &b) {
  auto months = [](const chinese_year_row &row) {
    std::vector<std::tuple<std::int32_t, bool, std::int32_t, int>> labelled;
    std::int32_t n = row.new_year;
    for (std::size_t i = 0; i < row.month_lengths.size(); ++i) {
      const auto position = static_cast<std::int32_t>(i + 1);
      const bool after_leap = row.leap_slot != 0 && position >= row.leap_slot;
      labelled.emplace_back(after_leap ? position - 1 : position, position == row.leap_slot, n,
                            row.month_lengths[i]);
      n += row.month_lengths[i];
    }
    return labelled;
  };
  const auto ma = months(a), mb = months(b);
  int differing = 0;
  for (const auto &month : ma) {
    if (std::find(mb.begin(), mb.end(), month) == mb.end()) {
      ++differing;
    }
  }
  return differing;
}

int run_chinese_table(const std::string &listing, const std::string &dump,
                      const std::string &icu_years, const std::string &check,
                      const std::string &output, chinese_tables &tables,
                      const std::string &table_path, const std::string &lunisolar_calendar) {
  output_buffer out(stdout);
  if (!listing.empty()) {
    if (output.empty()) {
      throw usage_error("chinese-table --from: name the table to write with -o FILE");
    }
    const std::string text = read_file(listing, 64u << 20);
    const chinese_table table = chinese_table::encode(read_chinese_listing(text, listing), listing);
    const auto &bytes = table.bytes();
    write_file(output, {reinterpret_cast<const char *>(bytes.data()), bytes.size()});
    return exit_ok;
  }
  if (!dump.empty() || !check.empty()) {
    const chinese_table table = chinese_table::load(dump.empty() ? check : dump);
    table.install();
    if (!dump.empty()) {
      if (output.empty() || output == "-") {
        write_chinese_listing(out, table.rows());
      } else {
        output_buffer listing_text(nullptr);
        write_chinese_listing(listing_text, table.rows());
        write_file(output, listing_text.text());
      }
      return exit_ok;
    }
    const auto rows = table.rows();
    const std::int32_t last_back = table.last_day_converting_back();
    const auto last_date = date_of(chinese, last_back);
    const auto gregorian_of = [](std::int32_t n) {
      const auto d = date_of(gregorian, n);
      return d ? date_text(d->year, d->month, d->day) : std::string("?");
    };
    std::int32_t end = rows.back().new_year;
    for (const int length : rows.back().month_lengths) {
      end += length;
    }
    out.put("Chinese years " + std::to_string(table.first_year()) + " to " +
            std::to_string(table.last_year()) + " (" + std::to_string(rows.size()) + " years), " +
            gregorian_of(rows.front().new_year) + " to " + gregorian_of(end - 1) + "\n");
    out.put("day numbers " + std::to_string(rows.front().new_year) + " to " +
            std::to_string(last_back) + " (" + gregorian_of(rows.front().new_year) + " to " +
            gregorian_of(last_back) + ", Chinese " +
            (last_date ? date_text(last_date->year, last_date->month, last_date->day) : "?") +
            ") convert back to Chinese dates\n");
    return exit_ok;
  }
#if defined(TESSALY_CLI_WITH_ICU)
  const auto [first, last] = parse_year_range(icu_years);
  const std::vector<chinese_year_row> rows = chinese_years_from_icu(first, last);
  const chinese_table derived = chinese_table::encode(rows, "ICU's Chinese calendar");
  if (!output.empty()) {
    const auto &bytes = derived.bytes();
    write_file(output, {reinterpret_cast<const char *>(bytes.data()), bytes.size()});
  }
  // Compare with the table in use: the shipped one, or --chinese-table.
  tables.load(table_path, lunisolar_calendar);
  tables.require();
  int years = 0, months = 0;
  for (const chinese_year_row &row : rows) {
    const auto known = tables.table->row(row.year);
    if (!known) {
      continue;
    }
    if (!(*known == row)) {
      const auto related = date_of(gregorian, row.new_year);
      out.put("year " + std::to_string(row.year) + " (" +
              std::to_string(related ? related->year : 0) + ")\n  ICU:   " + describe_row(row) +
              "\n  table: " + describe_row(*known) + "\n");
      ++years;
      months += differing_months(row, *known);
    }
  }
  out.put(std::to_string(years) + " of " + std::to_string(rows.size()) + " years differ; " +
          std::to_string(months) + " of ICU's months are not in the table\n");
  return exit_ok;
#else
  (void)icu_years;
  (void)tables;
  (void)table_path;
  throw usage_error("--from-icu: this tessaly was built without ICU");
#endif
}

int run(int argc, char **argv) {
  CLI::App app{"Converts dates between a continuous day count and nine calendars.", "tessaly"};
  app.footer(calendars_help() + chinese_help + batch_help + exit_help);
  app.set_version_flag("--version", "tessaly " TESSALY_CLI_VERSION);
  app.get_formatter()->column_width(32);

  std::vector<std::string> dates;
  std::string from = "gregorian", to, format = "text", table_path, column;
  std::string lunisolar_calendar = "china";
  bool header = false, no_header = false, keep_going = false;
  const auto formats = CLI::IsMember({"text", "csv", "jsonl"});
  auto add_table_option = [&](CLI::App *command) {
    command
        ->add_option("--chinese-table", table_path,
                     "Chinese year table to use instead of the shipped one")
        ->type_name("FILE");
    command
        ->add_option("--calendar", lunisolar_calendar,
                     "Whose Chinese calendar: china (the default), korea or vietnam")
        ->type_name("NAME")
        ->check(CLI::IsMember({"china", "korea", "vietnam"}));
  };
  app.add_option("dates", dates,
                 "Dates (year-month-day), day numbers or \"today\"; without any, lines are read "
                 "from standard input")
      ->type_name("DATE");
  app.add_option("-f,--from", from, "Calendar of the dates, or day-number or unix")
      ->type_name("CALENDAR")
      ->capture_default_str();
  app.add_option("-t,--to", to, "Calendars to convert to, comma-separated (default: all)")
      ->type_name("CALENDARS");
  app.add_option("--format", format, "Output: text, csv or jsonl")
      ->type_name("FORMAT")
      ->check(formats)
      ->capture_default_str();
  app.add_option("-c,--column", column,
                 "Batch: the CSV column holding the dates, by header name or 1-based index")
      ->type_name("COLUMN");
  app.add_flag("--header", header, "Batch: the first line is a header (implied by a column name)");
  app.add_flag("--no-header", no_header, "Print no header line in text and CSV output");
  app.add_flag("-k,--keep-going", keep_going,
               "Convert the other dates and lines after one fails (the exit status is still 1)");
  add_table_option(&app);

  CLI::App *year = app.add_subcommand("year", "The months of a year, with their first days");
  std::string year_calendar, year_number, year_format = "text";
  year->footer(calendars_help() + chinese_help + exit_help);
  year->add_option("calendar", year_calendar, "Calendar name or number")
      ->type_name("CALENDAR")
      ->required();
  year->add_option("year", year_number, "Year")->type_name("YEAR")->required();
  year->add_option("--format", year_format, "Output: text, csv or jsonl")
      ->type_name("FORMAT")
      ->check(formats);
  add_table_option(year);

  CLI::App *month = app.add_subcommand("month", "A month as a grid of weeks");
  std::string month_text, month_from = "gregorian", also, month_format = "text";
  bool sunday = false;
  month->footer(calendars_help() + exit_help);
  month->add_option("month", month_text, "Year and month, such as 2025-03")
      ->type_name("YEAR-MONTH")
      ->required();
  month->add_option("-f,--from", month_from, "Calendar of the month")
      ->type_name("CALENDAR")
      ->capture_default_str();
  month->add_option("-a,--also", also, "Calendars to show beside each day, comma-separated")
      ->type_name("CALENDARS");
  month->add_flag("--sunday", sunday, "Start weeks on Sunday rather than Monday");
  month->add_option("--format", month_format, "Output: text (a grid), csv or jsonl (a day a line)")
      ->type_name("FORMAT")
      ->check(formats);
  add_table_option(month);

  CLI::App *tables_command = app.add_subcommand(
      "chinese-table", "Make, print or check a Chinese year table in the library's byte format");
  tables_command->footer(std::string(listing_help) + chinese_help + exit_help);
  std::string listing, dump, icu_years, check, output;
  auto *action = tables_command->add_option_group("action");
  action
      ->add_option("--from", listing,
                   "Encode the almanac listing FILE (- for standard input) into the table -o names")
      ->type_name("FILE");
  action->add_option("--dump", dump, "Print the table FILE as a listing")->type_name("FILE");
  action
      ->add_option("--check", check,
                   "Check the table FILE and print its years and the days that convert both ways")
      ->type_name("FILE");
  action
      ->add_option("--from-icu", icu_years,
                   "Derive Chinese years FIRST-LAST from ICU's Chinese calendar, print the years "
                   "where they differ from the table in use, and write the table -o names")
      ->type_name("YEARS");
  std::vector<std::int32_t> compute_years;
  bool close_cases = false;
  action
      ->add_option("--compute", compute_years,
                   "Compute Chinese years FIRST to LAST from astronomy for the --calendar and "
                   "write the table -o names")
      ->type_name("FIRST LAST")
      ->expected(2);
  tables_command->add_flag("--close-cases", close_cases,
                           "With --compute: list the new moons and principal terms within ten "
                           "minutes of midnight");
  action->require_option(1);
  tables_command->add_option("-o,--output", output, "File to write (- for standard output)")
      ->type_name("FILE");
  add_table_option(tables_command);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &e) {
    const int code = app.exit(e);
    return code == 0 ? exit_ok : exit_usage;
  }

  chinese_tables tables;
  if (tables_command->parsed()) {
    if (!compute_years.empty()) {
      return run_compute_table(compute_years[0], compute_years[1], lunisolar_calendar, output,
                               close_cases);
    }
    return run_chinese_table(listing, dump, icu_years, check, output, tables, table_path,
                             lunisolar_calendar);
  }

  output_buffer out(stdout);
  int status = exit_ok;
  if (year->parsed()) {
    const calendar_id id = parse_calendar(year_calendar);
    if (id.kind != scale::calendar) {
      throw usage_error("year: " + shown_token(year_calendar) + " is a day count, not a calendar");
    }
    tables.load(table_path, lunisolar_calendar);
    if (id.number == chinese) {
      tables.require();
    }
    status = show_year(id.number, year_number, parse_format(year_format), out);
  } else if (month->parsed()) {
    month_view view;
    const calendar_id id = parse_calendar(month_from);
    if (id.kind != scale::calendar) {
      throw usage_error("month: " + shown_token(month_from) + " is a day count, not a calendar");
    }
    view.number = id.number;
    view.also = also.empty() ? std::vector<calendar_id>{} : parse_calendar_list(also);
    view.sunday_first = sunday;
    view.format = parse_format(month_format);
    tables.load(table_path, lunisolar_calendar);
    if (view.number == chinese || has_chinese(view.also)) {
      tables.require();
    }
    status = show_month(view, month_text, out);
  } else {
    conversion plan;
    plan.from = parse_calendar(from);
    plan.targets_named = !to.empty();
    plan.to = to.empty() ? every_calendar() : parse_calendar_list(to);
    plan.format = parse_format(format);
    plan.print_header = !no_header;
    plan.keep_going = keep_going;
    tables.load(table_path, lunisolar_calendar);
    if (plan.from == as_calendar(chinese) || (plan.targets_named && has_chinese(plan.to))) {
      tables.require();
    } else if (has_chinese(plan.to)) {
      tables.warn_if_missing();
    }
    std::optional<csv_column> csv;
    if (!column.empty() || header) {
      if (!dates.empty()) {
        throw usage_error("--column and --header apply to lines read from standard input");
      }
      csv.emplace();
      csv->skip_header = header;
      if (!column.empty()) {
        const auto index = parse_int32(column);
        if (index && column.find_first_not_of("0123456789") == std::string::npos) {
          if (*index < 1) {
            throw usage_error("--column " + shown_token(column) + ": columns count from 1");
          }
          csv->index = *index;
        } else {
          csv->name = column;
        }
      }
    }
    if (!dates.empty()) {
      status = plan.format == output_format::text ? show_dates(dates, plan, out)
                                                  : convert_tokens(dates, plan, out);
    } else {
      if (TESSALY_STDIN_IS_TERMINAL) {
        throw usage_error("no dates given and standard input is a terminal: give a date "
                          "(tessaly 2024-03-15) or pipe lines in; see tessaly --help");
      }
      status = convert_stream(stdin, plan, csv, out);
    }
  }
  out.flush();
  if (!out.good()) {
    std::fprintf(stderr, "tessaly: cannot write the output\n");
    return exit_some_failed;
  }
  return status;
}

} // namespace
} // namespace cli

int main(int argc, char **argv) {
  try {
    return cli::run(argc, argv);
  } catch (const cli::usage_error &e) {
    std::fflush(stdout);
    std::fprintf(stderr, "tessaly: %s\n", e.what());
    return cli::exit_usage;
  } catch (const std::bad_alloc &) {
    std::fprintf(stderr, "tessaly: out of memory\n");
    return cli::exit_some_failed;
  }
}
