// Converting dates, day numbers and Unix days between calendars in blocks
// through the library's vector calls: the batch mode reading standard input,
// and the dates given on the command line in CSV or JSON Lines.
#ifndef TESSALY_CLI_CONVERT_HPP
#define TESSALY_CLI_CONVERT_HPP

#include "calendars.hpp"

#include <japanese_eras.hpp>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class output_buffer;

enum class output_format { text, csv, jsonl };

// Messages about lines, in order among the lines they are about wherever
// both are seen together, and a column of failing lines costs no write each
// where they are not:
// - with_output: standard error is the file standard output writes (2>&1,
//   one terminal): the messages go into the output's own buffer;
// - terminal: standard error is a terminal, standard output elsewhere: the
//   output is flushed before each message, which is written at once;
// - separate: standard error is another file: messages are buffered.
enum class message_stream { with_output, terminal, separate };

struct conversion {
  calendar_id from = as_calendar(gregorian);
  std::vector<calendar_id> to;
  // Targets the user named: when one of them has no date for a line, the
  // line fails. Other targets (every calendar, by default) are left empty.
  bool targets_named = false;
  output_format format = output_format::text;
  bool print_header = true;
  // Text output with ISO 8601 dates (CSV and JSON always have them).
  bool iso = false;
  // How dates are read and written: months as positions or as people
  // number them, years in the era or by the Gregorian year they begin in.
  date_form form;
  // Each date also as its calendar's users write it, in this locale
  // ("native": each calendar's own script; "en"; a tag such as
  // "ar-u-nu-latn" for the calendars written in it, the others in their
  // own); empty for none.
  std::string names;
  bool keep_going = false;
  // How Japanese era dates are written in text and CSV.
  tessaly::support::japanese_form japanese = tessaly::support::japanese_form::kanji;
  // CSV output of CSV input: every record is written as it came, with the
  // converted dates appended (or, with replace_column, in place of its date
  // field), in the input's delimiter.
  // Where messages about failed lines go (message_stream).
  message_stream messages = message_stream::terminal;
  bool csv_input = false; // JSON Lines then carry each record's fields
  bool csv_rows = false;
  bool replace_column = false;
  char delimiter = ',';
};

// Where a line's date is: the whole line, or one CSV column chosen by its
// header name or its 1-based index.
struct csv_column {
  std::string name;       // a header name, or empty
  std::int32_t index = 0; // 1-based; 0 with no name: the whole line
  bool skip_header = false;
  char delimiter = ',';
};

// A date without the time of day after it ("2024-03-15 00:00:00",
// "2024-03-15T12:30:00Z" are 2024-03-15); other text as it is.
std::string_view without_time(std::string_view token);

// Converts one line or argument per date. Returns the exit status: 0, or 1
// when a line failed (after the first failure unless keep_going).
int convert_stream(std::FILE *in, const conversion &plan, const std::optional<csv_column> &column,
                   output_buffer &out);
int convert_tokens(const std::vector<std::string> &tokens, const conversion &plan,
                   output_buffer &out);

// A date as its calendar's users write it in the conversion's locale (each
// calendar's own where the locale is not one of its), or nothing.
std::optional<std::string> written_text(const conversion &plan, std::int32_t number, const date &d);

// Why a day number has no date in a calendar, for messages.
std::string no_date_reason(std::int32_t number, std::int32_t day_number);
void append_no_date_reason(std::string &text, std::int32_t number, std::int32_t day_number);

// The Unix day of the local date today.
std::int32_t today_unix_day();

// The number of lines converted together in one call of the library.
inline constexpr std::size_t block_size = 4096;
// Longer lines are refused, so that memory stays bounded whatever the input.
inline constexpr std::size_t longest_line = 1 << 20;
// Longer dates are refused (no date is nearly this long).
inline constexpr std::size_t longest_token = 256;

} // namespace cli

#endif
