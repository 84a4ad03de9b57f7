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
#include "help_pages.hpp"
#include "japanese_view.hpp"
#include "library_version.hpp"
#include "output.hpp"
#include "views.hpp"

#include <CLI/CLI.hpp>
#include <data_files.hpp>
#include <holidays.hpp>
#include <suggest.hpp>
#include <tessaly_support.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#if defined(_WIN32)
#include "windows_arguments.hpp"

#include <fcntl.h>
#include <io.h>
// Lets run refuse to wait for lines at a keyboard. Both branches define the same name, so run
// needs no platform condition where it asks.
#define TESSALY_STDIN_IS_TERMINAL (_isatty(_fileno(stdin)) != 0)
#else
#include <sys/stat.h>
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
  // Builds two columns: a head with number and name, padded to 24 characters, and the rule wrapped
  // beside it. The text added after the loop is laid out by hand to the same columns, so a change
  // of the indent has to be made there too.
  std::string text = "Calendars, by name or by number:\n";
  // Expects the caller to have filled the first 24 columns of the line already. It breaks at
  // spaces, starts further lines with the same indent and ends with a line feed. A word too long
  // for the width is left whole.
  auto wrapped = [&text](std::string_view words) {
    constexpr std::size_t indent = 24, width = 78;
    std::size_t column = indent;
    bool first = true;
    while (!words.empty()) {
      const std::size_t space = words.find(' ');
      const std::string_view word = words.substr(0, space);
      // The 1 is the space before the word. At column 70 a word of 7 characters ends at 78 and
      // stays, while one of 8 would reach 79 and goes to the next line. The first word is placed
      // without this test, so no line is left blank for it.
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
      // The test for npos ends the loop: npos + 1 wraps to 0, so substr would return the last word
      // again without end.
      words = space == std::string_view::npos ? std::string_view{} : words.substr(space + 1);
    }
    text += '\n';
  };
  for (const tessaly::support::calendar_entry &entry : tessaly::support::calendar_list) {
    // The number is right-aligned to column 3: two spaces before one digit, one space before two.
    // The min keeps the subtraction of unsigned sizes from wrapping should a number ever have more
    // than three digits.
    std::string number = std::to_string(entry.number);
    std::string head = std::string(3 - std::min<std::size_t>(number.size(), 2), ' ') + number +
                       "  " + std::string(entry.name);
    // Pads to the 24 columns that wrapped counts from; a head that is already that long still gets
    // one space before the rule.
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
     japanese           Japanese era dates from 1873 (Meiji 6) on, read in any
                        of the forms 令和8年12月25日, R8.12.25 and Reiwa 8-12-25
                        and written in the one --japanese chooses; also wareki

Dates are year-month-day, the year with an optional sign (-44-03-15; put --
before a date that begins with a minus sign where it could be taken for an
option). Months are positions in the year as above, so the month after
Hebrew month 6 is 8 in a common year. "today" is the local date. Dates that
do not exist (2023-02-29, Hebrew month 7 of a common year) are refused.
)";
  return text;
}

// The first years follow from the offset 2637: 4282 - 2637 = 1645, while 4942 begins in 2305 and
// runs into 2306. The file names in shipped_table_name carry the same Chinese years, so tables
// with another range need both changed.
constexpr const char *chinese_help =
    R"(The Chinese calendar uses the table shipped with tessaly for China, or for
Korea or Vietnam with --calendar, or the one --chinese-table names. The
shipped tables cover Chinese years 4282 to 4942 (1645 to 2306), computed
from new moons and solar terms, and every date of those years converts to a
day number. Day numbers convert back to Chinese dates from 1645-01-28 to
2302-07-28 (4939-07-03) only, because the library's year search gives up
three or four years before the end of a table: Chinese years 4282 to 4938
convert both ways.
)";

// --column is one of four ways into CSV input: run also chooses it for --header, --delimiter and
// --replace.
constexpr const char *batch_help =
    R"(Batch: with no DATE, lines are read from standard input, one date or day
number per line, and converted 4096 at a time. With --column, the input is
CSV (RFC 4180: quoted fields may hold the delimiter, quotes and line
breaks; a byte-order mark and CRLF line endings are accepted) and the dates
are in that column; CSV output keeps every column and appends the converted
ones (--replace: in place of the date column). A time of day after a date
(2024-03-15 00:00:00, 2024-03-15T12:00Z) is ignored. Blank lines are kept
as empty rows, so that output rows stay aligned with input lines. JSON
Lines carry each CSV record's fields as "row".
)";

// With the offset given here Gregorian 2025 is Chinese year 4662. A leap_slot of 7 means that the
// seventh month of the year is the leap one and follows month 6, as describe_row prints it.
constexpr const char *listing_help =
    R"(A listing is tab-separated text with a header line naming its columns:
chinese_year (the table's year, Gregorian year + 2637), new_year_gregorian
(the date of the new year), leap_slot (0, or the position 2 to 13 of the
leap month) and month_lengths (29 or 30, comma-separated, in order). The
columns related_iso, new_year_jdn, new_year_offset, days and table_entry_hex
may be given too and must agree with the others; --dump prints them all.
)";

constexpr const char *holidays_help =
    R"(Holidays: Hebrew (diaspora and Israel forms where they differ), Islamic
(from the tabular calendar: where months begin with the sighting of the new
moon, the dates may differ by a day or two), Umm al-Qura (Saudi Arabia's
civil dates), Persian, Chinese (from the year table), Korean, Vietnamese,
Christian (Western from the Gregorian computus, Orthodox from the Julian),
Ethiopian and Coptic, Indian national and French Republican. Each is listed
with its Gregorian date and its date in its own calendar, in order. Hebrew
and Islamic days begin at sunset on the evening before the date shown.
)";

// main gives these meanings their effect: usage_error ends with exit_usage, write_error and
// running out of memory with exit_some_failed. A new kind of failure needs a place in both.
constexpr const char *exit_help =
    R"(Exit status: 0 on success, 1 when some dates or lines could not be converted
or the output could not be written, 2 when the command line is wrong (an
unknown calendar or option, an unreadable or malformed file, a missing
Chinese table that is needed).
)";

constexpr const char *environment_help =
    R"(Environment: TESSALY_DATA_DIR names the folder of the shipped Chinese year
tables, which are otherwise looked for beside the program and in
../share/tessaly from it.
)";

constexpr const char *examples_help = R"(Examples:
  tessaly 2024-03-15                       a date in every calendar
  tessaly --from hebrew 5785-08-15 --to gregorian,islamic
  tessaly --column when --to hebrew --format csv < events.csv
  tessaly --from day-number --to chinese < day-numbers.txt
  tessaly year hebrew 5785                 the months of a year
  tessaly month 2025-03 --to hebrew,islamic
  tessaly holidays 2025 --calendar hebrew --israel
  tessaly chinese-table --check table.bin  the years a Chinese table covers
)";

// The help after the options, by heading; the manual page has them all.
std::vector<help_section> help_sections() {
  // run names these headings again as plain strings when it picks the sections for the help of
  // each command, so a heading renamed here has to be renamed in those lists.
  return {
      {"Examples", examples_help, true},
      {"Calendars", calendars_help(), true},
      {"The Chinese calendar", chinese_help, false},
      {"Batch", batch_help, false},
      {"Chinese table listings", listing_help, false},
      {"Holidays", holidays_help, false},
      {"Environment", environment_help, false},
      {"Exit status", exit_help, false},
  };
}

// What the values of options may be, for the completions.
completion_words completion_vocabulary() {
  completion_words words;
  for (const std::string_view name : tessaly::support::calendar_names_and_aliases()) {
    words.calendars.emplace_back(name);
  }
  // The day counts are added by hand, as calendars_help also writes them apart from the calendar
  // list. A new spelling of one belongs in both places.
  for (const char *count : {"day-number", "jdn", "unix"}) {
    words.calendars.emplace_back(count);
  }
  // These words repeat what the IsMember checks in run accept; a country or format added there is
  // not completed until it is added here.
  words.countries = {"china", "korea", "vietnam"};
  words.formats = {"text", "csv", "jsonl"};
  return words;
}

// What an unknown option was probably meant to be: the nearest option of
// the command it was given to.
std::string unknown_option_hint(const CLI::App &app) {
  // Without a filter get_subcommands gives the subcommands that were parsed, so the hint is drawn
  // from the command the user typed, or from the top level when there was none.
  const CLI::App *command = &app;
  for (const CLI::App *sub : app.get_subcommands()) {
    command = sub;
  }
  std::vector<std::string> names;
  // A lambda cannot name itself, so it is handed itself as a parameter in order to recurse into
  // option groups.
  auto collect = [&names](const CLI::App &from, auto &self) -> void {
    for (const CLI::Option *option : from.get_options()) {
      // An empty group marks a hidden option, such as --generate, which should not be suggested to
      // users.
      if (option->get_group().empty()) {
        continue;
      }
      for (const std::string &l : option->get_lnames()) {
        names.push_back("--" + l);
      }
    }
    // CLI11 keeps an option group as a subcommand without a name. The actions of chinese-table,
    // such as --dump and --check, are in one, so without this step a misspelling of them would get
    // no hint.
    for (const CLI::App *group :
         from.get_subcommands([](const CLI::App *s) { return s->get_name().empty(); })) {
      self(*group, self);
    }
  };
  collect(*command, collect);
  // The views point into names, which must not change or go away while they are in use.
  const std::vector<std::string_view> views(names.begin(), names.end());
  // The argument true includes what the subcommands left over. A parse error of another kind, such
  // as a bad value, may leave nothing here, and the result is then empty.
  const std::vector<std::string> extras = app.remaining(true);
  for (const std::string &extra : extras) {
    // A bare "--" and words with fewer dashes are passed over. Below, a value is cut off before
    // comparing, so --fromat=csv is looked up as --fromat.
    if (extra.size() > 2 && extra.starts_with("--")) {
      const std::string hint =
          tessaly::support::did_you_mean(extra.substr(0, extra.find('=')), views);
      if (!hint.empty()) {
        // Returns at the first word that has a near match. The word itself is put before the hint
        // when several were left over, since the reader could not tell otherwise which one is
        // meant.
        return "; " + (extras.size() == 1 ? "" : extra + ": ") + hint;
      }
    }
  }
  return {};
}

// A first word that is no date and no command but near a command's name.
void refuse_mistyped_command(const std::vector<std::string> &dates, const CLI::App &app) {
  // A word with a digit may be a date, and "today" is one, so both go on to the date parser. Only
  // the first word is examined, since that is where a command would stand.
  if (dates.empty() || dates.front() == "today" ||
      dates.front().find_first_of("0123456789") != std::string::npos) {
    return;
  }
  std::vector<std::string> names;
  // Given a filter, get_subcommands looks through the commands defined, not those parsed; no
  // command was parsed when this is called.
  for (const CLI::App *command :
       app.get_subcommands([](const CLI::App *s) { return !s->get_name().empty(); })) {
    names.push_back(command->get_name());
  }
  const std::vector<std::string_view> views(names.begin(), names.end());
  const std::string hint = tessaly::support::did_you_mean(dates.front(), views);
  // Without a near name the word passes, and whatever reads the dates deals with it.
  if (!hint.empty()) {
    throw usage_error("unknown command " + shown_token(dates.front()) + "; " + hint +
                      " (see tessaly --help)");
  }
}

// Where messages about lines go: into the output itself when standard
// error is the same file (2>&1, the same terminal), at once between the
// lines around them when it is a terminal of its own, buffered otherwise.
message_stream where_messages_go() {
#if defined(_WIN32)
  // Output and messages are not compared here; the terminal answer also makes run leave the
  // buffering of standard error as it is.
  return message_stream::terminal;
#else
  struct stat out_stat {};
  struct stat err_stat {};
  // A descriptor that cannot be examined, for instance one closed by the caller, is treated like a
  // terminal, so run does not hold its messages back in a large buffer.
  if (fstat(STDOUT_FILENO, &out_stat) != 0 || fstat(STDERR_FILENO, &err_stat) != 0) {
    return message_stream::terminal;
  }
  // An inode number is unique within one device only, so both have to match. This holds for 2>&1
  // and also when the same file was opened twice.
  if (out_stat.st_dev == err_stat.st_dev && out_stat.st_ino == err_stat.st_ino) {
    return message_stream::with_output;
  }
  return isatty(STDERR_FILENO) != 0 ? message_stream::terminal : message_stream::separate;
#endif
}

// Takes the names that the IsMember checks of the options let through. There is no error path: a
// name other than text and csv means jsonl, so a new format needs a case here as well as in those
// checks.
output_format parse_format(const std::string &name) {
  if (name == "text") {
    return output_format::text;
  }
  return name == "csv" ? output_format::csv : output_format::jsonl;
}

// The Chinese year table, loaded once: the one given with --chinese-table,
// or the shipped one when it can be found.
struct chinese_tables {
  // Stays empty when no table could be loaded; missing then holds the reason, which require and
  // warn_if_missing print. Both are meaningful after load has run.
  std::optional<chinese_table> table;
  std::string missing;

  // A path given by the user takes the place of the calendar's shipped table, and a failure to
  // load it goes up to main. Trouble with the shipped table is just noted in missing, so that
  // commands which show no Chinese dates still work.
  void load(const std::string &path, const std::string &calendar) {
    const std::string_view name = shipped_table_name(calendar);
    if (!path.empty()) {
      table = chinese_table::load(path); // a bad table given by name is an error
    } else {
      const std::filesystem::path found = tessaly::support::find_data_file(name);
      if (!found.empty()) {
        try {
          table = chinese_table::load(found);
        } catch (const usage_error &e) {
          missing = e.what();
        }
      } else {
        missing = "the shipped Chinese year table " + std::string(name) + " is not in " +
                  tessaly::support::describe_places(tessaly::support::data_file_places(name));
      }
    }
    if (table) {
      // Reached with a named table as well as a shipped one. Without either, nothing is installed
      // and the caller decides between require and warn_if_missing.
      table->install();
    }
  }

  // A Chinese table is needed: without one the command cannot run.
  void require() const {
    // For commands in which the user asked for Chinese dates by name. Call it after load, since
    // the message is completed with the reason that load recorded.
    if (!table) {
      throw usage_error("the Chinese calendar needs a year table: " + missing +
                        "; name one with --chinese-table FILE");
    }
  }

  // Chinese dates are among many shown: without a table they are left out.
  void warn_if_missing() const {
    // Prints the reason and returns, so the exit status is left alone and the other calendars are
    // still shown.
    if (!table) {
      std::fprintf(stderr, "tessaly: no Chinese dates: %s\n", missing.c_str());
    }
  }
};

// An empty list gives false, which the month command relies on when no further calendars are
// named.
bool has_chinese(const std::vector<calendar_id> &ids) {
  return std::find(ids.begin(), ids.end(), as_calendar(chinese)) != ids.end();
}

#if defined(TESSALY_CLI_WITH_ICU)
// Chinese years "FIRST-LAST" or one year.
std::pair<std::int32_t, std::int32_t> parse_year_range(const std::string &text) {
  // The search starts at the second character so that a leading minus counts as a sign: "-5--3"
  // splits at position 2 into "-5" and "-3".
  const std::size_t dash = text.find('-', 1);
  const auto first = parse_int32(text.substr(0, dash));
  // Without a dash the text is a single year, and the range begins and ends with it.
  const auto last = dash == std::string::npos ? first : parse_int32(text.substr(dash + 1));
  // Both ends belong to the range, so the largest difference that passes, 32766, makes 32767
  // years. A single year has the difference 0.
  if (!first || !last || *last < *first || *last - *first > 32766) {
    throw usage_error("--from-icu: " + shown_token(text) +
                      " is not a range of Chinese years (FIRST-LAST, such as 4549-4739)");
  }
  return {*first, *last};
}

// Writes a row on one line, so that run_chinese_table can print ICU's year and the table's under
// each other for comparison.
std::string describe_row(const chinese_year_row &row) {
  const auto d = date_of(gregorian, row.new_year);
  std::string text = "new year " + (d ? date_text(d->year, d->month, d->day) : std::string("?"));
  // The slot is the leap month's position in the year, so a slot of 7 reads "leap month after
  // month 6"; 0 stands for a year without one.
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
  // Turns a row into labelled months: number, whether it is the leap month, first day, length. Two
  // months are the same when the four agree.
  auto months = [](const chinese_year_row &row) {
    std::vector<std::tuple<std::int32_t, bool, std::int32_t, int>> labelled;
    std::int32_t n = row.new_year;
    for (std::size_t i = 0; i < row.month_lengths.size(); ++i) {
      const auto position = static_cast<std::int32_t>(i + 1);
      // From the leap month on, positions run one ahead of the month numbers. With a slot of 7,
      // position 6 is month 6, position 7 is leap month 6 and position 8 is month 7, so thirteen
      // positions end at month 12.
      const bool after_leap = row.leap_slot != 0 && position >= row.leap_slot;
      labelled.emplace_back(after_leap ? position - 1 : position, position == row.leap_slot, n,
                            row.month_lengths[i]);
      // First days are a running sum of the lengths, so one differing length also moves the months
      // after it, and they count as differing until another length makes up for it.
      n += row.month_lengths[i];
    }
    return labelled;
  };
  const auto ma = months(a), mb = months(b);
  int differing = 0;
  for (const auto &month : ma) {
    // Looks in one direction: months of b that a lacks are not counted. Swapping the arguments can
    // therefore change the result, for instance when only one of the two years has a leap month.
    if (std::find(mb.begin(), mb.end(), month) == mb.end()) {
      ++differing;
    }
  }
  return differing;
}

#endif

// Tries the actions in turn: listing, then dump or check, then ICU. The option group in run
// demands exactly one action and --compute is dispatched before this call, so what remains at the
// end is --from-icu.
int run_chinese_table(const std::string &listing, const std::string &dump,
                      const std::string &icu_years, const std::string &check,
                      const std::string &output, chinese_tables &tables,
                      const std::string &table_path, const std::string &lunisolar_calendar,
                      output_buffer &out) {
  if (!listing.empty()) {
    if (output.empty()) {
      throw usage_error("chinese-table --from: name the table to write with -o FILE");
    }
    check_output_file(output);
    const std::string text = read_file(listing, 64u << 20);
    const chinese_table table = chinese_table::encode(read_chinese_listing(text, listing), listing);
    const auto &bytes = table.bytes();
    write_file(output, {reinterpret_cast<const char *>(bytes.data()), bytes.size()});
    // With -o - the table goes to standard output past the buffer out, so standard output itself
    // is finished here.
    return finish_stdout(exit_ok);
  }
  // For the actions from here on -o may be left out, so the output is checked when one was named.
  if (!output.empty()) {
    check_output_file(output);
  }
  if (!dump.empty() || !check.empty()) {
    const chinese_table table = chinese_table::load(dump.empty() ? check : dump);
    // The date conversions below take no table as an argument, so the table under examination has
    // to be installed before its Chinese dates can be printed.
    table.install();
    if (!dump.empty()) {
      const std::string origin = "Chinese year table " + dump;
      if (output.empty() || output == "-") {
        write_chinese_listing(out, table.rows(), origin);
      } else {
        // A buffer without a stream gathers the listing, so that write_file receives the complete
        // text at once.
        output_buffer listing_text(nullptr);
        write_chinese_listing(listing_text, table.rows(), origin);
        write_file(output, listing_text.text());
      }
      return exit_ok;
    }
    const chinese_table::day_range all = table.days();
    // A day without a Gregorian date prints as "?" and the report goes on; chinese_of does the
    // same for Chinese dates.
    const auto gregorian_of = [](std::int32_t n) {
      const auto d = date_of(gregorian, n);
      return d ? date_text(d->year, d->month, d->day) : std::string("?");
    };
    const auto chinese_of = [](std::int32_t n) {
      const auto d = date_of(chinese, n);
      return d ? date_text(d->year, d->month, d->day) : std::string("?");
    };
    // The number of years counts both ends: 4282 to 4942 are 4942 - 4282 + 1 = 661 years.
    out.put("Chinese years " + std::to_string(table.first_year()) + " to " +
            std::to_string(table.last_year()) + " (" +
            std::to_string(table.last_year() - table.first_year() + 1) + " years), " +
            gregorian_of(all.first) + " to " + gregorian_of(all.last) + "\n");
    // Usually one run from the table's first day; tables of years long
    // before the era lose their first days too, and a run that does not
    // start with the table says where it starts in Chinese dates.
    const auto ranges = table.converting_back_ranges();
    if (ranges.empty()) {
      out.put("no day number converts back to a Chinese date\n");
    }
    for (const chinese_table::day_range &range : ranges) {
      out.put("day numbers " + std::to_string(range.first) + " to " + std::to_string(range.last) +
              " (" + gregorian_of(range.first) + " to " + gregorian_of(range.last) + ", Chinese " +
              (range.first == all.first ? "" : chinese_of(range.first) + " to ") +
              chinese_of(range.last) + ") convert back to Chinese dates\n");
    }
    return exit_ok;
  }
#if defined(TESSALY_CLI_WITH_ICU)
  const auto [first, last] = parse_year_range(icu_years);
  const std::vector<chinese_year_row> rows = chinese_years_from_icu(first, last);
  // The rows are encoded even without -o, so years that encode refuses stop the command before the
  // comparison as well as before writing.
  const chinese_table derived = chinese_table::encode(rows, "ICU's Chinese calendar");
  if (!output.empty()) {
    const auto &bytes = derived.bytes();
    write_file(output, {reinterpret_cast<const char *>(bytes.data()), bytes.size()});
  }
  // Compare with the table in use: the shipped one, or --chinese-table.
  tables.load(table_path, lunisolar_calendar);
  // The comparison cannot be made without a table. The file named with -o was written before this
  // point, so it remains when this call ends the command.
  tables.require();
  int years = 0, months = 0;
  for (const chinese_year_row &row : rows) {
    // A year outside the table in use is skipped: it is not counted as differing, yet it is part
    // of the total in the closing line.
    const auto known = tables.table->row(row.year);
    if (!known) {
      continue;
    }
    // Whole rows are compared to find the years that differ; differing_months then tells how much
    // of such a year is affected.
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
  // Differences are the result asked for and not a failure, so the status is the same with and
  // without them.
  return exit_ok;
#else
  (void)icu_years;
  (void)tables;
  (void)table_path;
  (void)lunisolar_calendar;
  throw usage_error("--from-icu: this tessaly was built without ICU");
#endif
}

// Defines the options, parses, and runs the one command that was given. A wrong command line
// leaves as a usage_error, which main reports. The options write into the local variables below,
// so those must be declared before the options and live until the parsing is done.
int run(int argc, char **argv) {
  CLI::App app{"Converts dates between a continuous day count and " +
                   std::to_string(calendar_count) + " calendars.",
               "tessaly"};
  const std::vector<help_section> sections = help_sections();
  app.footer(help_footer(sections, {"Examples", "Calendars", "The Chinese calendar", "Batch",
                                    "Environment", "Exit status"}));
  // The callback runs when --version is given, so other commands do not spend time looking for the
  // library's file.
  app.set_version_flag("--version", [] {
    return std::string("tessaly " TESSALY_CLI_VERSION "\n") + loaded_library_version();
  });
  std::string generate;
  // Hidden (no group): the build writes the manual page and the completions
  // with it.
  app.add_option("--generate", generate, "Print the manual page or a shell completion")
      ->check(CLI::IsMember({"man", "bash", "zsh"}))
      ->group("");
  app.get_formatter()->column_width(32);

  std::vector<std::string> dates;
  // These initial values are the defaults, and capture_default_str copies some of them into the
  // help when an option is defined; they have to be set before that.
  std::string from = "gregorian", to, format = "text", table_path, column, delimiter;
  // Like table_path, ascii and the two form names, this variable is bound to options of several
  // commands. That works because one value is enough whichever command reads it, while the output
  // formats have a variable for each command.
  std::string lunisolar_calendar = "china";
  bool header = false, no_header = false, keep_going = false, replace = false, iso = false,
       ascii = false;
  std::string months_form = "position", years_form = "era";
  // Used for plain conversion and for year, the two that are handed the resulting date_form.
  auto add_form_options = [&](CLI::App *command) {
    command
        ->add_option("--months", months_form,
                     "Months as positions in the year (the default) or as people number them "
                     "(ordinary: a leap month written with an L, 4662-L06-15)")
        ->type_name("FORM")
        ->check(CLI::IsMember({"position", "ordinary"}));
    command
        ->add_option("--years", years_form,
                     "Years in the calendar's era (the default) or, for the Chinese, Korean and "
                     "Vietnamese calendars, as the Gregorian year in which the year begins "
                     "(gregorian: 2025 for 4662)")
        ->type_name("FORM")
        ->check(CLI::IsMember({"era", "gregorian"}));
  };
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
                 "Dates (year-month-day) or \"today\"; day numbers when all are numbers or "
                 "with --from day-number; without any, lines are read from standard input")
      ->type_name("DATE");
  // The option is kept because its count tells a --from gregorian typed by the user from the
  // default of the same name; bare numbers are read differently in the two cases.
  const CLI::Option *from_option =
      app.add_option("-f,--from", from, "Calendar of the dates, or day-number or unix")
          ->type_name("CALENDAR")
          ->capture_default_str();
  const CLI::Option *to_option =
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
  const CLI::Option *delimiter_option =
      app.add_option("-d,--delimiter", delimiter,
                     "Batch: the CSV field delimiter, one character or \"tab\" (default: ,)")
          ->type_name("CHAR");
  app.add_flag("--replace", replace,
               "Batch: CSV output puts the converted dates in place of the date column instead "
               "of after the last column");
  app.add_flag("--no-header", no_header, "Print no header line in text and CSV output");
  app.add_flag("--iso", iso,
               "Text output with ISO 8601 dates (0999-01-01, -0044-03-15), as CSV and JSON have");
  app.add_flag("-k,--keep-going", keep_going,
               "Convert the other dates and lines after one fails (the exit status is still 1)");
  app.add_flag("--ascii", ascii,
               "Chinese names in plain ASCII only (no stem-branch characters, month or day names)");
  std::string japanese_form_name = "kanji";
  app.add_option("--japanese", japanese_form_name,
                 "How Japanese era dates are written: kanji (令和8年12月25日), letter (R8.12.25) "
                 "or romaji (Reiwa 8-12-25)")
      ->type_name("FORM")
      ->check(CLI::IsMember({"kanji", "letter", "romaji"}))
      ->capture_default_str();
  add_table_option(&app);
  add_form_options(&app);
  std::string names;
  app.add_option("--names", names,
                 "Each date also as its calendar's users write it: native (each calendar's "
                 "own script and numerals), en, or a locale tag such as ar-u-nu-latn")
      ->type_name("LOCALE");

  CLI::App *year = app.add_subcommand("year", "The months of a year, with their first days");
  std::string year_calendar, year_number, year_format = "text";
  year->footer(help_footer(sections, {"Calendars", "The Chinese calendar", "Exit status"}));
  const CLI::Option *year_calendar_option =
      year->add_option("calendar", year_calendar, "Calendar name or number (default: gregorian)")
          ->type_name("CALENDAR");
  const CLI::Option *year_option =
      year->add_option("year", year_number, "Year, or \"today\" (default: the year of today)")
          ->type_name("YEAR");
  year->add_option("--format", year_format, "Output: text, csv or jsonl")
      ->type_name("FORMAT")
      ->check(formats);
  year->add_flag("--ascii", ascii, "Chinese names in plain ASCII only");
  add_table_option(year);
  add_form_options(year);

  CLI::App *month = app.add_subcommand("month", "A month as a grid of weeks");
  std::string month_text, month_from = "gregorian", also, month_format = "text";
  bool sunday = false;
  month->footer(help_footer(sections, {"Calendars", "Exit status"}));
  const CLI::Option *month_option =
      month
          ->add_option("month", month_text,
                       "Year and month, such as 2025-03, or \"today\" (default: this month)")
          ->type_name("YEAR-MONTH");
  month->add_option("-f,--from", month_from, "Calendar of the month")
      ->type_name("CALENDAR")
      ->capture_default_str();
  month->add_option("-t,--to,-a,--also", also, "Calendars to show beside each day, comma-separated")
      ->type_name("CALENDARS");
  month->add_flag("--sunday", sunday, "Start weeks on Sunday rather than Monday");
  month->add_option("--format", month_format, "Output: text (a grid), csv or jsonl (a day a line)")
      ->type_name("FORMAT")
      ->check(formats);
  month->add_flag("--ascii", ascii, "Chinese names in plain ASCII only");
  add_table_option(month);

  CLI::App *holidays = app.add_subcommand(
      "holidays", "The holidays of a Gregorian year, in the calendars that have them");
  std::string holidays_year, holidays_format = "text";
  std::vector<std::string> holidays_calendars;
  bool israel = false, diaspora = false, holidays_iso = false;
  holidays->footer(help_footer(sections, {"Holidays", "The Chinese calendar", "Exit status"}));
  const CLI::Option *holidays_option =
      holidays->add_option("year", holidays_year, "Gregorian year (default: this year)")
          ->type_name("YEAR");
  holidays
      ->add_option("-c,--calendar", holidays_calendars,
                   "Only the holidays of these calendars (repeat, or comma-separated); china, "
                   "korea or vietnam: the Chinese ones from that country's table")
      ->type_name("CALENDAR")
      ->delimiter(',');
  holidays->add_flag("--israel", israel, "Hebrew holidays as kept in Israel only");
  holidays->add_flag("--iso", holidays_iso, "Text output with ISO 8601 dates");
  holidays->add_flag("--diaspora", diaspora, "Hebrew holidays as kept outside Israel only");
  std::string region;
  holidays
      ->add_option("--region", region,
                   "Hebrew holidays as kept in one region only: israel or diaspora")
      ->type_name("REGION")
      ->check(CLI::IsMember({"israel", "diaspora", "everywhere"}));
  holidays->add_option("--format", holidays_format, "Output: text, csv or jsonl")
      ->type_name("FORMAT")
      ->check(formats);
  // --calendar names the calendars here; china, korea and vietnam among
  // them choose whose lunisolar table the Chinese holidays come from.
  holidays
      ->add_option("--chinese-table", table_path,
                   "Chinese year table to use instead of the shipped one")
      ->type_name("FILE");

  CLI::App *tables_command = app.add_subcommand(
      "chinese-table", "Make, print or check a Chinese year table in the library's byte format");
  tables_command->footer(
      help_footer(sections, {"Chinese table listings", "The Chinese calendar", "Exit status"}));
  std::string listing, dump, icu_years, check, output;
  // The group lets CLI11 insist on exactly one action, through require_option(1) below, while -o
  // and the table options stay outside that rule.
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
  // expected(2) on the option makes both elements present whenever the list is not empty, which
  // the call of run_compute_table relies on.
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
  const CLI::Option *output_option =
      tables_command->add_option("-o,--output", output, "File to write (- for standard output)")
          ->type_name("FILE");
  add_table_option(tables_command);

  try {
    // CLI11 reports requests for help and the version by exceptions too. Their types derive from
    // ParseError, so their handlers have to come before the one for ParseError, or asking for help
    // would end as a usage error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp &e) {
    // --help and --version print through std::cout, onto stdout's buffer.
    errno = 0;
    app.exit(e);
    // The text passes from std::cout into stdout's buffer here, so that finish_stdout finds it
    // there when it completes the output.
    std::cout.flush();
    return finish_stdout(exit_ok);
  } catch (const CLI::CallForAllHelp &e) {
    errno = 0;
    app.exit(e);
    std::cout.flush();
    return finish_stdout(exit_ok);
  } catch (const CLI::CallForVersion &e) {
    errno = 0;
    app.exit(e);
    std::cout.flush();
    return finish_stdout(exit_ok);
  } catch (const CLI::ParseError &e) {
    // The library's own exit codes are dropped: the error becomes a usage_error and ends with
    // exit_usage like other mistakes on the command line.
    throw usage_error(std::string(e.what()) + unknown_option_hint(app) + " (see tessaly --help)");
  }
  // Done before tables are loaded or dates are read, so the build can generate the pages without
  // either.
  if (!generate.empty()) {
    output_buffer page(stdout);
    page.put(generate == "man"    ? man_page(app, TESSALY_CLI_VERSION, sections)
             : generate == "bash" ? bash_completion(app, completion_vocabulary())
                                  : zsh_completion(app, completion_vocabulary()));
    return finish_output(page, exit_ok);
  }

  chinese_tables tables;
  // The commands below share this buffer, and their normal ends pass through finish_output. A
  // command that returned its status directly would bypass that step.
  output_buffer out(stdout);
  // Set before output begins, because the functions that show dates are not handed the choice:
  // apart from this call, ascii is not passed on.
  use_ascii_names(ascii);
  const date_form form{months_form == "ordinary", years_form == "gregorian"};
  if (tables_command->parsed()) {
    // An omitted -o and one given as an empty string leave the same value; the option's count
    // tells them apart, and the second is refused.
    if (output_option->count() > 0 && output.empty()) {
      throw usage_error("chinese-table: -o \"\" names no file (- for standard output)");
    }
    if (!compute_years.empty()) {
      // run_compute_table prints through a buffer of its own. Nothing has been put into out by
      // then, so finishing it afterwards adds no text.
      return finish_output(out, run_compute_table(compute_years[0], compute_years[1],
                                                  lunisolar_calendar, output, close_cases));
    }
    return finish_output(out, run_chinese_table(listing, dump, icu_years, check, output, tables,
                                                table_path, lunisolar_calendar, out));
  }

  // An argument given empty is not one left out: it names no year or month.
  const auto require_given = [](const CLI::Option *option, const std::string &value,
                                const char *command, const char *what) {
    // The count tells an empty argument, as in tessaly year hebrew "", from one left out. Without
    // this a script with an unset variable would silently get the current year or month.
    if (option->count() > 0 && value.empty()) {
      throw usage_error(std::string(command) + ": \"\": not " + what);
    }
  };
  int status = exit_ok;
  if (year->parsed()) {
    require_given(year_option, year_number, "year", "a year");
    // Alone, a number beyond the calendars' is a year meant for Gregorian.
    if (const auto number = parse_int32(year_calendar);
        number && *number > calendar_count && year_number.empty()) {
      // The calendar is the first positional argument, so tessaly year 2025 puts 2025 there. A
      // number up to calendar_count is taken as the calendar's number instead, and its current
      // year is shown.
      throw usage_error("year: " + shown_token(year_calendar) +
                        " is not a calendar; for the Gregorian year " + year_calendar +
                        ": tessaly year gregorian " + year_calendar);
    }
    const calendar_id id =
        parse_calendar(year_calendar_option->count() > 0 ? year_calendar : "gregorian");
    // This has to come before the next test, which would call Japanese a day count because its
    // kind is not scale::calendar. It also comes before loading, since these views need no Chinese
    // table.
    if (id.kind == scale::japanese) {
      return finish_output(out, show_japanese_year(year_number, parse_format(year_format), out));
    }
    if (id.kind != scale::calendar) {
      throw usage_error("year: " + shown_token(year_calendar) + " is a day count, not a calendar");
    }
    tables.load(table_path, lunisolar_calendar);
    // Loading the shipped table may have failed quietly, which matters when the year to show is a
    // Chinese one.
    if (id.number == chinese) {
      tables.require();
    }
    status = show_year(id.number, year_number, parse_format(year_format), form, out);
  } else if (holidays->parsed()) {
    require_given(holidays_option, holidays_year, "holidays", "a year");
    holidays_view view;
    for (const std::string &name : holidays_calendars) {
      if (name == "china" || name == "korea" || name == "vietnam") {
        // One table serves the whole run, so if several of the three countries are named, the last
        // one decides which table is loaded.
        lunisolar_calendar = name;
        view.calendars.push_back(chinese);
        continue;
      }
      const calendar_id id = parse_calendar(name);
      if (id.kind != scale::calendar) {
        throw usage_error("holidays: " + shown_token(name) + " is a day count, not a calendar");
      }
      if (!tessaly::support::has_holidays(id.number)) {
        std::string with;
        // Collects the calendars that do have holidays, so that the message can say what to ask
        // for instead.
        for (std::int32_t number = 1; number <= calendar_count; ++number) {
          if (tessaly::support::has_holidays(number)) {
            with += std::string(with.empty() ? "" : ", ") +
                    std::string(calendar_name(as_calendar(number)));
          }
        }
        throw usage_error(
            "holidays: the " + std::string(calendar_name(id)) +
            " calendar has no holidays of its own (the calendars that have them: " + with + ")");
      }
      view.calendars.push_back(id.number);
    }
    // --region and the two flags add up. Naming Israel and the diaspora sets both bits, naming
    // neither sets none, and the region "everywhere" adds nothing to what the flags say.
    israel = israel || region == "israel";
    diaspora = diaspora || region == "diaspora";
    view.flags = (israel ? std::uint32_t{TESSALY_HOLIDAY_ISRAEL} : 0u) |
                 (diaspora ? std::uint32_t{TESSALY_HOLIDAY_DIASPORA} : 0u);
    view.format = parse_format(holidays_format);
    view.iso = holidays_iso;
    tables.load(table_path, lunisolar_calendar);
    // Three cases: Chinese holidays asked for by name need the table, a list of all calendars
    // warns and leaves them out, and a list of other calendars says nothing about a missing table.
    if (std::find(view.calendars.begin(), view.calendars.end(), chinese) != view.calendars.end()) {
      tables.require();
    } else if (view.calendars.empty()) {
      tables.warn_if_missing();
    }
    status = show_holidays(view, holidays_year, out);
  } else if (month->parsed()) {
    require_given(month_option, month_text, "month", "a month (year-month, such as 2025-03)");
    month_view view;
    const calendar_id id = parse_calendar(month_from);
    // Tested ahead of the kind check below, so that the reader is pointed to the view that shows
    // era dates and not told that Japanese is a day count.
    if (id.kind == scale::japanese) {
      throw usage_error("month: Japanese months are the Gregorian ones; show them with "
                        "tessaly month YEAR-MONTH --to japanese");
    }
    if (id.kind != scale::calendar) {
      throw usage_error("month: " + shown_token(month_from) + " is a day count, not a calendar");
    }
    view.number = id.number;
    view.also = also.empty() ? std::vector<calendar_id>{} : parse_calendar_list(also);
    view.sunday_first = sunday;
    view.format = parse_format(month_format);
    tables.load(table_path, lunisolar_calendar);
    // The grid needs the table for a Chinese month and equally for Chinese dates beside the days
    // of another calendar. Both were named by the user, so a missing table is an error here.
    if (view.number == chinese || has_chinese(view.also)) {
      tables.require();
    }
    status = show_month(view, month_text, out);
  } else {
    // Runs before dates are read, so that a misspelled command is answered with its right name and
    // not as a malformed date.
    refuse_mistyped_command(dates, app);
    conversion plan;
    plan.from = parse_calendar(from);
    // Numbers alone, without --from, are day numbers.
    if (from_option->count() == 0 && !dates.empty() &&
        std::all_of(dates.begin(), dates.end(),
                    [](const std::string &token) {
                      // "today" may stand among day numbers, but the second condition asks for at
                      // least one number. So "2460385 today" is read as day numbers, while "today"
                      // alone stays with the default calendar.
                      return parse_int32(token).has_value() || trim(token) == "today";
                    }) &&
        std::any_of(dates.begin(), dates.end(),
                    [](const std::string &token) { return parse_int32(token).has_value(); })) {
      // With --from gregorian typed out this is not reached, and the numbers are left to the
      // Gregorian reading.
      plan.from = parse_calendar("day-number");
    }
    plan.iso = iso;
    plan.form = form;
    plan.names = names;
    // Records whether the targets were asked for. The list may hold Chinese in both cases, but a
    // missing table stops the command in the first and gives a warning in the second.
    plan.targets_named = to_option->count() > 0;
    plan.to = plan.targets_named ? parse_calendar_list(to) : every_calendar();
    plan.format = parse_format(format);
    plan.print_header = !no_header;
    plan.keep_going = keep_going;
    plan.japanese = parse_japanese_form(japanese_form_name);
    plan.messages = where_messages_go();
    if (plan.messages == message_stream::separate) {
      // setvbuf has to be called before the stream is first used, so this stays ahead of
      // warn_if_missing, which may print to standard error.
      std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);
    }
    tables.load(table_path, lunisolar_calendar);
    // Reading Chinese dates needs the table whatever the targets are. As a target it is needed
    // when named; among the default targets it can be left out with a warning.
    if (plan.from == as_calendar(chinese) || (plan.targets_named && has_chinese(plan.to))) {
      tables.require();
    } else if (has_chinese(plan.to)) {
      tables.warn_if_missing();
    }
    std::optional<csv_column> csv;
    // One of these options is enough to make the input CSV; without them csv stays empty and
    // convert_stream is told to expect plain lines.
    if (!column.empty() || header || delimiter_option->count() > 0 || replace) {
      if (!dates.empty()) {
        throw usage_error(
            "--column, --header, --delimiter and --replace apply to lines read from standard "
            "input");
      }
      csv.emplace();
      csv->skip_header = header;
      if (delimiter_option->count() > 0) {
        // A shell passes \t in quotes as a backslash and a letter, so that spelling is accepted
        // beside "tab".
        if (delimiter == "tab" || delimiter == "\\t") {
          delimiter = "\t";
        }
        // The size is in bytes, so an empty value and a character that takes several bytes in
        // UTF-8 are refused. Quotes and line breaks already have a meaning in CSV and could not
        // separate fields.
        if (delimiter.size() != 1 || delimiter[0] == '"' || delimiter[0] == '\n' ||
            delimiter[0] == '\r') {
          throw usage_error("--delimiter " + shown_token(delimiter) +
                            ": the delimiter is one character other than a quote or a line break");
        }
        csv->delimiter = delimiter[0];
      }
      plan.csv_input = true;
      // Input rows are carried over as CSV rows when the output is CSV as well; the other formats
      // do not get this setting.
      plan.csv_rows = plan.format == output_format::csv;
      plan.replace_column = replace;
      plan.delimiter = csv->delimiter;
      if (!column.empty()) {
        const auto index = parse_int32(column);
        // Digits alone make an index, so "3" is the third column and "0" is refused. A signed
        // number such as "-1" is looked up as a header name, and a header made of digits has to be
        // addressed by its position.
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
      // Text goes to the view for people; CSV and JSON Lines for the same dates go through
      // convert_tokens.
      status = plan.format == output_format::text ? show_dates(dates, plan, out)
                                                  : convert_tokens(dates, plan, out);
    } else {
      // Without this a bare tessaly typed at a prompt would sit waiting for input without saying
      // so.
      if (TESSALY_STDIN_IS_TERMINAL) {
        throw usage_error("no dates given and standard input is a terminal: give a date "
                          "(tessaly 2024-03-15) or pipe lines in; see tessaly --help");
      }
      status = convert_stream(stdin, plan, csv, out);
    }
  }
  return finish_output(out, status);
}

} // namespace
} // namespace cli

// Turns the exceptions that run lets out into a message and an exit status; on success the status
// comes from run itself.
int main(int argc, char **argv) {
#if defined(_WIN32)
  // Bytes in, bytes out, as on every other system: text mode would turn
  // line feeds into CRLF on the way out and end the input at a ^Z byte.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  // Owns the characters that pointers refers to, so it is declared outside the try block and must
  // not be changed once the pointers are taken.
  std::vector<std::string> arguments = cli::utf8_arguments(argc, argv);
  std::vector<char *> pointers;
  for (std::string &argument : arguments) {
    pointers.push_back(argument.data());
  }
  // A C argument vector ends with a null pointer after its last argument, and code that walks argv
  // may depend on it.
  pointers.push_back(nullptr);
  argv = pointers.data();
#endif
  try {
    return cli::run(argc, argv);
  } catch (const cli::usage_error &e) {
    // What was already printed goes out first, so that the message follows it when both streams
    // share a terminal or file.
    std::fflush(stdout);
    std::fprintf(stderr, "tessaly: %s\n", e.what());
    return cli::exit_usage;
  } catch (const cli::write_error &e) {
    std::fflush(stdout);
    std::fprintf(stderr, "tessaly: %s\n", e.what());
    return cli::exit_some_failed;
  } catch (const std::bad_alloc &) {
    // A fixed text, so that reporting does not itself need to build a string when memory has run
    // out.
    std::fprintf(stderr, "tessaly: out of memory\n");
    return cli::exit_some_failed;
  }
}
