// Buffered output with the escaping rules of the three output formats.
#ifndef TESSALY_CLI_OUTPUT_HPP
#define TESSALY_CLI_OUTPUT_HPP

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace cli {

// Appends to one large buffer and writes it out in big pieces: printing a
// million lines through stdio one field at a time would cost more than the
// conversions themselves.
class output_buffer {
public:
  // With a null file the buffer only collects the text, for text().
  explicit output_buffer(std::FILE *file) : file_(file) { text_.reserve(flush_size + 4096); }
  output_buffer(const output_buffer &) = delete;
  output_buffer &operator=(const output_buffer &) = delete;
  ~output_buffer() { flush(); }

  void put(std::string_view s) {
    text_.append(s);
    maybe_flush();
  }
  void put(char c) {
    text_.push_back(c);
    maybe_flush();
  }
  void put_int(std::int64_t value);
  // Pads with spaces to `width` characters after writing `s`.
  void put_padded(std::string_view s, std::size_t width);
  // A date in ISO 8601 form (iso_date_text); a leap month as people number
  // it with an L before its number (4662-L06-15).
  void put_date(std::int64_t year, std::int32_t month, std::int32_t day, bool leap = false);
  void put_csv_field(std::string_view s);
  void put_json_string(std::string_view s);

  void flush();
  const std::string &text() const { return text_; }
  // False once a write has failed (a closed pipe, a full disk); error() is
  // the system's errno of that failure.
  bool good() const { return good_; }
  int error() const { return error_; }

private:
  static constexpr std::size_t flush_size = 1 << 16;
  void maybe_flush() {
    if (file_ != nullptr && text_.size() >= flush_size) {
      flush();
    }
  }
  std::FILE *file_;
  std::string text_;
  bool good_ = true;
  int error_ = 0;
};

// Flushes the command's output and reports a failed write on standard error
// (quietly for a reader that has gone away, as a filter in a pipeline is
// expected to). Returns `status`, or 1 when the output could not be written.
int finish_output(output_buffer &out, int status);
// The same for what went to stdout directly (--help, --version); the caller
// clears errno before writing.
int finish_stdout(int status);

// The columns a terminal gives UTF-8 text: Chinese characters take two,
// combining marks none (month names such as Vendémiaire are not ASCII).
std::size_t display_width(std::string_view s);

// The date text of the text views: 2024-03-15, 999-01-01, -44-03-15.
std::string date_text(std::int32_t year, std::int32_t month, std::int32_t day);
// ISO 8601: years of four digits at least, with a sign outside 0000 to 9999
// (0999-01-01, -0044-03-15, +10000-01-01), as CSV and JSON output and
// --iso print them.
std::string iso_date_text(std::int32_t year, std::int32_t month, std::int32_t day);
// date_text or iso_date_text; a leap month with an L before its number.
std::string date_text(std::int64_t year, std::int32_t month, std::int32_t day, bool iso,
                      bool leap = false);
// An ISO week date, 2026-W52-5 (ISO years: -0044-W10-3).
std::string week_date_text(std::int64_t year, std::int32_t week, std::int32_t weekday, bool iso);

} // namespace cli

#endif
