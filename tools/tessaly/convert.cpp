/*
 * Converts dates from a stream or a list of arguments into one or more target calendars and writes
 * them as text, CSV or JSON Lines. The record reader cuts the input into records, a block gathers
 * them as rows of parallel columns, and the library then converts a whole block at once, with the
 * Unix day as the value between input and targets. For every block the order is add, convert,
 * write, clear, and nothing converted may be read before convert has run. A line that fails keeps
 * its place in the block with a message, so the output stays in input order. The failure counts
 * live across blocks and decide the exit status at the end.
 */
#include "convert.hpp"

#include "chinese_table.hpp"
#include "errors.hpp"
#include "japanese_view.hpp"
#include "output.hpp"

#include <date_checks.hpp>
#include <hindu.hpp>
#include <native_names.hpp>

#include <tessaly.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

namespace cli {
namespace {

// Gives "?" when the day number has no Gregorian date, so that the messages built from it have no
// failure of their own to handle.
std::string gregorian_text(std::int32_t day_number) {
  const auto d = date_of(gregorian, day_number);
  return d ? date_text(d->year, d->month, d->day) : "?";
}

// Takes 64 bits so that the caller can do its sum first and test the result before narrowing it.
bool fits_int32(std::int64_t value) {
  return value >= INT32_MIN && value <= INT32_MAX;
}

// One record of the input: a line, or in CSV a row, whose quoted fields may
// hold line breaks.
struct record {
  std::string_view text; // without its line ending
  std::int64_t line = 0; // the line it starts on
  bool too_long = false; // longer than longest_line: text holds its start only
  std::string error;     // why it is not CSV, or empty
  // CSV fields as spans of `text`, quotes included.
  struct span {
    // Counted from the start of the record, not of the buffer, so a span stays right wherever
    // `text` points.
    std::size_t at = 0;
    std::size_t length = 0;
  };
  // Empty for input that is not CSV and for records that are too long. After an error it holds
  // just the fields before the fault.
  std::vector<span> fields;
};

// Reads records of bounded length from a stream: a record longer than
// longest_line is reported by its first characters, and the rest of its
// line skipped. In CSV (RFC 4180) a field in double quotes may hold the
// delimiter, doubled quotes and line breaks; a record that breaks the rules
// ends at the end of the line where it does, and is reported as malformed.
// A UTF-8 byte-order mark at the start of the input is dropped; CRLF line
// endings are accepted.
class record_reader {
public:
  // The buffer has 64 KiB beyond the longest line. A record still unfinished with more than
  // longest_line bytes is given up, so a refill always finds free room and a read of zero bytes
  // can only mean the end of the input or an error.
  record_reader(std::FILE *in, bool csv, char delimiter)
      : in_(in), buffer_(longest_line + (1 << 16), '\0'), csv_(csv), delimiter_(delimiter) {}

  // The next record; false at the end of the input. The record's views stay
  // valid until the next call.
  bool next(record &r) {
    // Loops until a record is complete: it tries what the buffer holds, and reads more when the
    // end of the record is not there yet. Each turn either returns, uses up bytes or refills.
    r.too_long = false;
    r.error.clear();
    r.fields.clear();
    while (true) {
      if (!started_) {
        // Waits for three bytes or the end of the input, because a byte-order mark cannot be
        // recognised from its first one or two bytes. An input shorter than three bytes passes on
        // unchanged.
        if (end_ - begin_ < 3 && !eof_) {
          refill();
          continue;
        }
        started_ = true;
        if (end_ - begin_ >= 3 && std::memcmp(buffer_.data() + begin_, "\xef\xbb\xbf", 3) == 0) {
          begin_ += 3;
        }
      }
      const char *start = buffer_.data() + begin_;
      const std::size_t available = end_ - begin_;
      if (skipping_) {
        // The rest of a line already reported as too long may span several buffers. Each is
        // dropped whole until one holds the newline, and reading goes on just after it.
        const void *newline = std::memchr(start, '\n', available);
        if (newline != nullptr) {
          begin_ += static_cast<std::size_t>(static_cast<const char *>(newline) - start) + 1;
          skipping_ = false; // the end of a line already reported
          continue;
        }
        begin_ = end_;
      } else if (available > 0 || eof_) {
        // Nothing left after the last newline means no record, so an input that ends in a line
        // break does not give an extra empty one.
        if (available == 0) {
          return false;
        }
        std::size_t length = 0, consumed = 0, lines = 0;
        const bool found = scan(start, available, r, length, consumed, lines);
        // Without an end in sight, the record is still given more input as long as it is within
        // longest_line. Past that it is reported now instead of growing the buffer.
        if (found || available > longest_line) {
          r.line = line_number_ + 1;
          if (found) {
            begin_ += consumed;
            line_number_ += static_cast<std::int64_t>(lines);
          } else {
            begin_ = end_;
            skipping_ = true; // the rest of the line, up to its end
            ++line_number_;
          }
          if (!found || length > longest_line) {
            // A found record can also be over the limit, since the buffer is larger than it. Only
            // the start is kept, enough to show in a message, and the fields are cleared because
            // their spans may reach past that start.
            kept_.assign(start, longest_token);
            r.text = kept_;
            r.fields.clear();
            r.error.clear();
            r.too_long = true;
            return true;
          }
          std::string_view text(start, length);
          // Drops the CR of a CRLF ending. The scan leaves that CR out of the last field too, so
          // the spans of a well-formed record stay within the shortened text.
          if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
          }
          r.text = text;
          return true;
        }
      }
      // Reached only when the input ends inside a line that is being skipped. That line has been
      // reported already, so no record is due.
      if (eof_) {
        return false;
      }
      refill();
    }
  }

  // To be asked once next has returned false, since a read error and the end of the input both
  // stop the reader in the same way.
  bool failed() const { return std::ferror(in_) != 0; }

private:
  // Finds the end of the record at `s`: its length without the line break,
  // the bytes it takes with it, and the lines it spans. False when the
  // buffer ends first and more input may follow.
  bool scan(const char *s, std::size_t n, record &r, std::size_t &length, std::size_t &consumed,
            std::size_t &lines) {
    auto line_end = [&](std::size_t at, std::size_t newlines) {
      const void *newline = std::memchr(s + at, '\n', n - at);
      if (newline == nullptr && !eof_) {
        return false;
      }
      length =
          newline == nullptr ? n : static_cast<std::size_t>(static_cast<const char *>(newline) - s);
      consumed = newline == nullptr ? n : length + 1;
      lines = newlines + 1;
      return true;
    };
    if (!csv_) {
      return line_end(0, 0);
    }
    // A record cut off by the end of the buffer is scanned again from its first byte after the
    // refill, so no half-read state is kept and the fields found before must go.
    r.fields.clear();
    r.error.clear();
    std::size_t at = 0, newlines = 0;
    while (true) {
      const std::size_t field_start = at;
      const std::size_t number = r.fields.size() + 1;
      if (at < n && s[at] == '"') {
        ++at;
        while (true) {
          const void *quote = std::memchr(s + at, '"', n - at);
          const std::size_t q =
              quote == nullptr ? n : static_cast<std::size_t>(static_cast<const char *>(quote) - s);
          // Line breaks inside quotes belong to the record but still count as lines, so that later
          // records report the right line. A record with one quoted line break spans 2 lines.
          for (std::size_t i = at; i < q; ++i) {
            newlines += s[i] == '\n' ? 1 : 0;
          }
          if (quote == nullptr) {
            if (!eof_) {
              return false;
            }
            r.error = "unterminated quoted field " + std::to_string(number);
            length = consumed = n;
            lines = newlines + 1;
            return true;
          }
          at = q + 1;
          // A quote in the last byte held may close the field or be the first of a doubled pair.
          // Only the next byte tells, so more input is needed unless this is the end.
          if (at == n && !eof_) {
            return false;
          }
          if (at < n && s[at] == '"') {
            ++at;
            continue;
          }
          break;
        }
        // The span keeps both quotes: the date field can then be replaced whole in the output, and
        // field_value removes them when the value is wanted.
        r.fields.push_back({field_start, at - field_start});
        // A CR after the closing quote is passed over only when a newline follows. If it is the
        // last byte held, the scan waits for the next one instead of calling it stray text.
        if (at < n && s[at] == '\r' && at + 1 < n && s[at + 1] == '\n') {
          ++at;
        } else if (at + 1 == n && s[at] == '\r' && !eof_) {
          return false;
        }
        if (at >= n || s[at] == '\n') {
          return line_end(at, newlines);
        }
        // After a fault the quoting can no longer be relied on, so the record is ended at the next
        // newline, whatever quotes stand before it.
        if (s[at] != delimiter_) {
          r.error = "text after the closing quote of field " + std::to_string(number);
          return line_end(at, newlines);
        }
        // The loop goes round once more even when nothing follows the delimiter, so "a," has two
        // fields, the second empty.
        ++at;
        continue;
      }
      while (at < n && s[at] != delimiter_ && s[at] != '\n' && s[at] != '"') {
        ++at;
      }
      if (at == n && !eof_) {
        return false;
      }
      if (at < n && s[at] == '"') {
        r.error = "a quote inside the unquoted field " + std::to_string(number);
        return line_end(at, newlines);
      }
      std::size_t field_end = at;
      // The CR of a line ending is not part of the last field. The test for a field that is not
      // empty keeps the look at the byte before from reaching the delimiter, or the byte before
      // the record.
      if ((at == n || s[at] == '\n') && field_end > field_start && s[field_end - 1] == '\r') {
        --field_end;
      }
      r.fields.push_back({field_start, field_end - field_start});
      if (at == n || s[at] == '\n') {
        return line_end(at, newlines);
      }
      ++at; // the delimiter
    }
  }

  // Moves the unread bytes to the front and reads behind them. This overwrites the text that
  // earlier records point to, which is why their views last only until the next call.
  void refill() {
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, in_);
    end_ += got;
    // A short read is not yet the end; only a read that brings nothing is.
    eof_ = got == 0;
  }

  std::FILE *in_;
  std::string buffer_;
  // Holds the start of a record that is too long; the record's text then points here and not into
  // buffer_.
  std::string kept_;
  bool csv_;
  char delimiter_;
  // The unread bytes are those of buffer_ from begin_ up to, but not including, end_.
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  // Whether the start of the input has been looked at for a byte-order mark, which is done once.
  bool started_ = false;
  bool skipping_ = false;
  // Lines consumed so far, so a record starts on the line after it.
  std::int64_t line_number_ = 0;
};

// The value of a CSV field: without its quotes, doubled quotes made single.
std::string_view field_value(std::string_view raw, std::string &storage) {
  // The result points into `raw` or into `storage`, so it is good only while both are unchanged; a
  // second call with the same storage may overwrite it. A field written "a""b" gives a"b, and one
  // without doubled quotes is not copied.
  if (raw.size() < 2 || raw.front() != '"') {
    return raw;
  }
  raw = raw.substr(1, raw.size() - 2);
  if (raw.find('"') == std::string_view::npos) {
    return raw;
  }
  storage.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    storage.push_back(raw[i]);
    // Steps over the second quote of a pair. This relies on the scan, which accepts quotes inside
    // a quoted field only in pairs.
    i += raw[i] == '"' ? 1 : 0;
  }
  return storage;
}

// Changes ASCII letters only and leaves other bytes alone, so UTF-8 text stays intact and the
// result does not depend on the locale.
std::string lower(std::string_view s) {
  std::string text(s);
  for (char &c : text) {
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return text;
}

// The lines that failed: how many, and the first of them, for the summary
// that ends a run that kept going.
struct failures {
  // Failed lines only, while `lines` counts every line that was reached, blank ones included.
  std::int64_t count = 0;
  std::int64_t lines = 0;
  std::int64_t first_line = 0;
  std::string first_reason;

  bool any() const { return count > 0; }
  // Only the first failure is put in words; later ones just raise the count, so a column full of
  // bad lines does not add up in memory.
  void add(std::int64_t line, std::string_view token, std::string_view reason) {
    if (count++ == 0) {
      first_line = line;
      first_reason.clear();
      append_shown_token(first_reason, token);
      first_reason.append(": ").append(reason);
    }
  }
  // "tessaly: 3 of 1000 lines failed; the first, line 17: "2024-02-30": day
  // 30 does not exist ..."
  std::string summary(bool from_arguments) const {
    return "tessaly: " + std::to_string(count) + " of " + std::to_string(lines) +
           (from_arguments ? " dates failed; the first, date "
                           : " lines failed; the first, line ") +
           std::to_string(first_line) + ": " + first_reason + "\n";
  }
};

// The lines of one block, converted together.
class block {
public:
  // The columns are sized once and reused by each block. Entry i of each belongs to lines_[i], and
  // entries beyond the current lines hold leftovers of earlier blocks, so readers must stop at
  // lines_.size().
  explicit block(const conversion &plan) : plan_(plan) {
    for (auto *column : {&unix_days_, &day_, &month_, &year_, &ordinary_}) {
      column->resize(block_size);
    }
    leap_.resize(block_size);
    problems_.resize(block_size);
    paksha_.resize(block_size);
    tithi_.resize(block_size);
    adhika_day_.resize(block_size);
    targets_.resize(plan.to.size());
    for (auto &target : targets_) {
      for (auto &column : target) {
        column.resize(block_size);
      }
    }
    // Months as people number them: in JSON beside the positions, and in
    // the dates themselves in the ordinary form.
    written_months_ = plan.format == output_format::jsonl || plan.form.ordinary_months;
    if (written_months_) {
      target_ordinary_.assign(plan.to.size(), std::vector<std::int32_t>(block_size));
      target_leap_.assign(plan.to.size(), std::vector<unsigned char>(block_size));
      target_paksha_.assign(plan.to.size(), {});
      target_tithi_.assign(plan.to.size(), {});
      target_adhika_day_.assign(plan.to.size(), {});
      for (std::size_t t = 0; t < plan.to.size(); ++t) {
        // For other targets these columns stay empty, and being empty is how convert and
        // write_value tell that a target has no tithis.
        if (plan.to[t].kind == scale::calendar && has_tithis(plan.to[t].number)) {
          target_paksha_[t].resize(block_size);
          target_tithi_[t].resize(block_size);
          target_adhika_day_[t].resize(block_size);
        }
      }
    }
    missing_.assign(plan.to.size(), std::vector<char>(block_size, 0));
    for (const calendar_id target : plan.to) {
      weeks_.push_back(target.kind == scale::calendar && numbers_weeks(target.number));
    }
    japanese_era_.resize(block_size);
    // Enough for a full block, since add cuts each token to longest_token characters and callers
    // flush once the block is full.
    tokens_.reserve(block_size * longest_token);
    lines_.reserve(block_size);
    if (plan_.from.kind == scale::calendar) {
      // "today" in the calendar the lines are in.
      const std::int32_t today =
          static_cast<std::int32_t>(today_unix_day() + unix_epoch_day_number);
      // Worked out once, so each "today" of a calendar input means the same day even when the run
      // passes midnight. It stays empty when the calendar has no date for that day.
      today_ = date_of(plan_.from.number, today);
    }
  }

  // Full at block_size lines, or earlier when the CSV rows it keeps would
  // hold too much memory.
  bool full() const { return lines_.size() == block_size || rows_.size() > (8u << 20); }
  bool empty() const { return lines_.empty(); }

  // A line or record with its date `token`; in CSV, `row` is the whole
  // record, kept for the output, and the token is the part of it at
  // `field_at` that is `field_length` long.
  void add(std::int64_t line_number, std::string_view token, std::string_view error = {},
           std::string_view row = {}, std::size_t field_at = 0, std::size_t field_length = 0) {
    // A line counts as blank only if it came without an error. Places are stored as offsets, taken
    // before the text is appended, because tokens_ and rows_ may move as they grow. The views
    // passed in are copied, so the caller may reuse their storage at once.
    const bool blank = error.empty() && trim(token).empty();
    const std::string_view kept = token.substr(0, std::min(token.size(), longest_token));
    lines_.push_back({line_number, tokens_.size(), kept.size(), rows_.size(), row.size(), field_at,
                      field_length, blank, 0, 0});
    tokens_.append(kept);
    rows_.append(row);
    // An error found by the caller comes first. Otherwise a token that had to be cut fails here,
    // because its kept start might by itself read as a valid date.
    if (!error.empty()) {
      fail(lines_.back(), error);
    } else if (token.size() > longest_token) {
      fail(lines_.back(), "longer than ", std::to_string(longest_token), " characters; not a date");
    }
  }

  void convert();

  // Writes the lines in order. Returns false at the first failed line when
  // not keeping going, having written the lines before it.
  bool write(output_buffer &out, failures &failed, bool from_arguments);

  // The header's names, for the CSV columns of JSON Lines output.
  void set_columns(std::vector<std::string> names) { columns_ = std::move(names); }

  // Keeps the memory for the next block and also the column names, which hold for the whole input.
  // Must come after write, which still reads the tokens, rows and messages.
  void clear() {
    lines_.clear();
    tokens_.clear();
    rows_.clear();
    errors_.clear();
  }

private:
  struct line {
    // The line in the input, or the position of the argument, counted from 1.
    std::int64_t number;
    std::size_t token_at;
    std::size_t token_length;
    std::size_t row_at;
    std::size_t row_length;
    // Where the date field lies within the row, quotes included; both are 0 when the record gave
    // no usable date field.
    std::size_t field_at;
    std::size_t field_length;
    bool blank; // no date, and none expected: kept as an empty row
    // Why the line failed (empty: it did not), in errors_: a column of
    // failing lines costs no allocation each.
    std::size_t error_at;
    std::size_t error_length;
  };

  // The length of the message is the only mark of failure, so a message must never be empty.
  static bool has_failed(const line &l) { return l.error_length != 0; }
  std::string_view error(const line &l) const {
    return {errors_.data() + l.error_at, l.error_length};
  }
  // Joins the parts at the end of errors_ and points the line at them. The message has to be
  // finished before another line's is begun, as each is one unbroken stretch.
  template <typename... Parts> void fail(line &l, const Parts &...parts) {
    l.error_at = errors_.size();
    (errors_.append(parts), ...);
    l.error_length = errors_.size() - l.error_at;
  }

  std::string_view token(const line &l) const {
    return {tokens_.data() + l.token_at, l.token_length};
  }
  std::string_view row(const line &l) const { return {rows_.data() + l.row_at, l.row_length}; }
  void write_csv_row(output_buffer &out, std::size_t i);
  void report(output_buffer &out, const line &l, bool from_arguments);
  void write_json_row(output_buffer &out, std::string_view record) const;
  void parse(std::size_t i);
  void write_value(output_buffer &out, std::size_t target, std::size_t i);

  const conversion &plan_;
  std::vector<line> lines_;
  std::string tokens_;
  std::string rows_;
  std::string errors_;
  std::vector<std::string> columns_;
  // The input, one entry a line. Whatever the input is, unix_days_ holds the day that targets are
  // converted from; the other three are filled for calendar input, with the year as the library
  // counts it and not as written.
  std::vector<std::int32_t> unix_days_, day_, month_, year_;
  // The input's months as people number them (its month_ then the
  // positions), and what is wrong with each date.
  std::vector<std::int32_t> ordinary_;
  std::vector<unsigned char> leap_, problems_;
  // In the ordinary form of a calendar of tithis, the input's paksha and
  // adhika day (its day_ the tithi, then the position's day).
  std::vector<std::int32_t> paksha_, tithi_;
  std::vector<unsigned char> adhika_day_;
  std::vector<std::array<std::vector<std::int32_t>, 3>> targets_; // day, month, year
  bool written_months_ = false;
  std::vector<std::vector<std::int32_t>> target_ordinary_;
  std::vector<std::vector<unsigned char>> target_leap_;
  // Per target with tithis: each line's paksha, tithi and adhika day.
  std::vector<std::vector<std::int32_t>> target_paksha_, target_tithi_;
  std::vector<std::vector<unsigned char>> target_adhika_day_;
  std::vector<std::vector<char>> missing_; // per target and line: no date there
  std::vector<bool> weeks_;                // per target: written as week dates (2026-W52-5)
  std::vector<std::int32_t> japanese_era_; // the era of a Japanese target, 0 for none
  std::optional<date> today_;
  // Reused by report so that each message need not allocate anew.
  std::string message_;
};

// Turns the text of line i into column entries: year, month and day for calendar input, which
// convert checks later, or the Unix day itself for the other kinds, which are fully checked here.
void block::parse(std::size_t i) {
  line &l = lines_[i];
  // Placeholders for lines that fail, so that the vector calls see dates.
  day_[i] = month_[i] = ordinary_[i] = paksha_[i] = 1;
  year_[i] = 2000;
  leap_[i] = adhika_day_[i] = 0;
  unix_days_[i] = 0;
  if (has_failed(l) || l.blank) {
    return;
  }
  const std::string_view text = trim(token(l));
  if (plan_.from.kind == scale::calendar) {
    std::optional<written_date> d;
    const std::int32_t number = plan_.from.number;
    // Today is first put in the form the plan reads, with the ordinary month, the tithi and the
    // written year where those apply. It then takes the same way through era_year and the checks
    // as a typed date.
    if (text == "today") {
      if (!today_) {
        fail(l, "today has no ", calendar_title(plan_.from), " date");
        return;
      }
      // Today as written, read back below like any date.
      const auto layout = layout_of(number, today_->year);
      const auto ordinary = layout ? tessaly::support::ordinary_of(*layout, today_->month)
                                   : tessaly::support::ordinary_month{};
      d = written_date{*today_, plan_.form.ordinary_months && ordinary.leap};
      if (plan_.form.ordinary_months) {
        d->d.month = ordinary.month;
      }
      if (plan_.form.ordinary_months && has_tithis(number)) {
        const auto people = tessaly::support::hindu::tithi_of_date(number, today_->year,
                                                                   today_->month, today_->day);
        d->d.day = people ? people->tithi : 0;
        d->paksha = people ? people->paksha : 0;
        d->adhika_day = people && people->adhika_day;
      }
      d->d.year = static_cast<std::int32_t>(written_year(number, today_->year, plan_.form));
    } else {
      // A time after the date is dropped first, so "2024-05-01T12:30" is read as "2024-05-01".
      d = parse_written_date(without_time(text), plan_.form.ordinary_months, numbers_weeks(number),
                             has_tithis(number));
    }
    if (!d) {
      fail(l, not_a_date(number, text, plan_.form));
      return;
    }
    const auto year = era_year(number, d->d.year, plan_.form);
    if (!year) {
      fail(l, "year ", std::to_string(d->d.year), " is outside the ", year_range_text(number));
      return;
    }
    // In the ordinary form the month goes to ordinary_, and month_ keeps its placeholder until
    // convert works out the position.
    day_[i] = d->d.day;
    (plan_.form.ordinary_months ? ordinary_ : month_)[i] = d->d.month;
    leap_[i] = d->leap ? 1 : 0;
    paksha_[i] = d->paksha;
    adhika_day_[i] = d->adhika_day ? 1 : 0;
    year_[i] = *year;
    return;
  }
  // From here on the input is not a calendar's date, so there is no later check: each path must
  // leave either a valid Unix day or a message.
  if (text == "today") {
    unix_days_[i] = today_unix_day();
    return;
  }
  if (plan_.from.kind == scale::japanese) {
    auto day = japanese_unix_day(text);
    if (auto *problem = std::get_if<std::string>(&day)) {
      fail(l, *problem);
    } else {
      unix_days_[i] = std::get<std::int32_t>(day);
    }
    return;
  }
  const auto n = parse_int32(text);
  if (!n) {
    fail(l, plan_.from.kind == scale::day_number ? "not a day number" : "not a Unix day");
    return;
  }
  // The sum is kept in 64 bits until both the Unix day and the day number are known to fit 32.
  // Convert adds the epoch back and narrows the result, so a line that passed with only one of
  // them in range would wrap there.
  const std::int64_t unix_day =
      plan_.from.kind == scale::day_number ? *n - unix_epoch_day_number : std::int64_t{*n};
  if (!fits_int32(unix_day) || !fits_int32(unix_day + unix_epoch_day_number)) {
    fail(l, plan_.from.kind == scale::day_number ? "day number " : "Unix day ", std::to_string(*n),
         plan_.from.kind == scale::day_number ? " has no 32-bit Unix day"
                                              : " has no 32-bit day number");
    return;
  }
  unix_days_[i] = static_cast<std::int32_t>(unix_day);
}

// The steps depend on each other: parsing fills the columns, checking gives the Unix days, the
// targets are converted from those, the ordinary months come from the targets' positions, and last
// the lines whose day has no date in a target are found.
void block::convert() {
  const auto n = static_cast<std::int32_t>(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    parse(i);
  }
  if (plan_.from.kind == scale::calendar) {
    const std::int32_t number = plan_.from.number;
    const auto count = static_cast<std::size_t>(n);
    // Each date is checked as it converts, a block at a time; only the
    // dates with a problem are put in words.
    namespace support = tessaly::support;
    const bool tithis = plan_.form.ordinary_months && has_tithis(number);
    if (tithis) {
      // The people's form to positions; a date that has none fails with
      // its reason, the others are checked as positions.
      std::copy_n(day_.begin(), count, tithi_.begin());
      support::hindu::tithi_dates(number, count, year_.data(), ordinary_.data(), leap_.data(),
                                  paksha_.data(), day_.data(), adhika_day_.data(), month_.data(),
                                  day_.data());
      support::check_dates(number, count, year_.data(), month_.data(), day_.data(),
                           unix_days_.data(), problems_.data());
    } else if (plan_.form.ordinary_months) {
      // Fills the positions in month_ as well, since output in the input's own calendar, such as
      // the month in JSON, is taken from there.
      support::month_positions(number, count, year_.data(), ordinary_.data(), leap_.data(),
                               month_.data());
      support::check_ordinary_dates(number, count, year_.data(), ordinary_.data(), leap_.data(),
                                    day_.data(), unix_days_.data(), problems_.data());
    } else {
      support::check_dates(number, count, year_.data(), month_.data(), day_.data(),
                           unix_days_.data(), problems_.data());
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      line &l = lines_[i];
      const auto check = static_cast<support::date_check>(problems_[i]);
      // Failed and blank lines went through the check with placeholder dates, so their results
      // mean nothing and must not replace the message they have.
      if (has_failed(l) || l.blank || check == support::date_check::ok) {
        continue;
      }
      if (check == support::date_check::no_unix_day) {
        fail(l, "its day number has no 32-bit Unix day");
        continue;
      }
      std::optional<std::string> problem;
      // Month 0 marks a date for which tithi_dates found no position, so the reason is given in
      // the form people write. With a position, the fault lies in that position and is described
      // from it.
      if (tithis && month_[i] == 0) {
        problem = support::hindu::tithi_problem(
            number, year_[i],
            {{ordinary_[i], leap_[i] != 0}, paksha_[i], tithi_[i], adhika_day_[i] != 0});
      } else {
        problem = plan_.form.ordinary_months && !tithis
                      ? support::ordinary_date_problem(number, year_[i],
                                                       {ordinary_[i], leap_[i] != 0}, day_[i])
                      : date_problem(number, {year_[i], month_[i], day_[i]});
      }
      // The fallback text matters: a line without a message would count as converted.
      fail(l, problem.value_or("not a date of the calendar"));
    }
  }
  for (std::size_t t = 0; t < plan_.to.size(); ++t) {
    const calendar_id target = plan_.to[t];
    if (target.kind == scale::japanese) {
      auto &[day, month, year] = targets_[t];
      tessaly::support::japanese_dates_of_days(lines_.size(), unix_days_.data(),
                                               japanese_era_.data(), year.data(), month.data(),
                                               day.data());
      continue;
    }
    // Day counts are worked out when they are written, and the input's own calendar is read from
    // the input columns. For those targets targets_[t] is never filled, so code that reads it must
    // first test whether the target is the input's calendar.
    if (target.kind != scale::calendar || target == plan_.from) {
      continue; // written straight from the input
    }
    auto &[day, month, year] = targets_[t];
    // Converts every line, failed ones included; their results are simply not read later.
    to_calendar(unix_days_.data(), &n, &target.number, day.data(), month.data(), year.data());
  }
  if (written_months_) {
    for (std::size_t t = 0; t < plan_.to.size(); ++t) {
      const calendar_id target = plan_.to[t];
      if (target.kind != scale::calendar) {
        continue;
      }
      const bool same = target == plan_.from;
      const auto &years = same ? year_ : targets_[t][2];
      const auto &months = same ? month_ : targets_[t][1];
      // Tithis are derived from the position of the date, so for the input's own calendar they
      // come from the day_ that tithi_dates has set.
      if (!target_tithi_[t].empty()) {
        tessaly::support::hindu::tithis(target.number, lines_.size(), years.data(), months.data(),
                                        (same ? day_ : targets_[t][0]).data(),
                                        target_paksha_[t].data(), target_tithi_[t].data(),
                                        target_adhika_day_[t].data());
      }
      // The input already gave the month as people number it, so that is copied instead of being
      // derived again from the position.
      if (same && plan_.form.ordinary_months) {
        std::copy_n(ordinary_.begin(), lines_.size(), target_ordinary_[t].begin());
        std::copy_n(leap_.begin(), lines_.size(), target_leap_[t].begin());
        continue;
      }
      tessaly::support::ordinary_months(target.number, lines_.size(), years.data(), months.data(),
                                        target_ordinary_[t].data(), target_leap_[t].data());
    }
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    line &l = lines_[i];
    // The columns are reused, so a gap left by an earlier block must be cleared even for lines
    // that fail.
    for (auto &missing : missing_) {
      missing[i] = 0;
    }
    if (has_failed(l) || l.blank) {
      continue;
    }
    for (std::size_t t = 0; t < plan_.to.size(); ++t) {
      const calendar_id target = plan_.to[t];
      // The marks for "no date" differ: era 0 for a Japanese target, day -1 for another calendar.
      // Day counts always have a value, and so does the input's own calendar.
      const bool no_era = target.kind == scale::japanese && japanese_era_[i] == 0;
      if (!no_era &&
          (target.kind != scale::calendar || target == plan_.from || targets_[t][0][i] != -1)) {
        continue;
      }
      const auto day_number = static_cast<std::int32_t>(unix_days_[i] + unix_epoch_day_number);
      // When the targets were named, one without a date fails the whole line, and the first such
      // target gives the reason. Otherwise only that target is left out, and the line still shows
      // the others.
      if (plan_.targets_named) {
        l.error_at = errors_.size();
        errors_.append("no ").append(calendar_name(target)).append(" date: ");
        if (no_era) {
          errors_.append(no_japanese_reason(day_number));
        } else {
          append_no_date_reason(errors_, target.number, day_number);
        }
        l.error_length = errors_.size() - l.error_at;
        break;
      }
      missing_[t][i] = 1;
    }
  }
}

// Text columns have fixed widths, so that aligning them needs no look ahead
// in a stream; the last column of a line is not padded.
std::size_t text_width(calendar_id target) {
  // Room for a date or for the calendar's name with a space, whichever is wider: a name of 13
  // letters or fewer gives 14, one of 20 gives 21.
  if (target.kind == scale::japanese) {
    return japanese_text_width;
  }
  return std::max<std::size_t>(14, calendar_name(target).size() + 1);
}

// Writes one target of one line, in the plan's format. The caller writes what stands between
// targets; the separator between a date and its text column is written here.
void block::write_value(output_buffer &out, std::size_t t, std::size_t i) {
  const calendar_id target = plan_.to[t];
  const line &l = lines_[i];
  const bool failed = has_failed(l) || l.blank || missing_[t][i] != 0;
  const bool json = plan_.format == output_format::jsonl;
  // Width 0 means no padding, for the last column. With a text column after it, the date is padded
  // all the same and only the text goes without.
  const std::size_t width = t + 1 == plan_.to.size() ? 0 : text_width(target);
  const bool with_text = !plan_.names.empty() && target.kind == scale::calendar;
  if (failed) {
    if (json) {
      // A gap must fill as many columns as a date would: two dashes in text with a names column,
      // or in CSV an empty field and a delimiter for the empty one after it.
      out.put("null");
    } else if (plan_.format == output_format::text) {
      out.put_padded("-", with_text ? text_width(target) : width);
      if (with_text) {
        out.put(' ');
        out.put_padded("-", width == 0 ? 0 : 24);
      }
    } else if (with_text) {
      out.put(plan_.csv_rows ? plan_.delimiter : ',');
    }
    return;
  }
  if (target.kind == scale::japanese) {
    const auto &[day, month, year] = targets_[t];
    put_japanese(out, plan_.format, {japanese_era_[i], year[i], month[i], day[i]}, plan_.japanese,
                 width);
    return;
  }
  std::int64_t count = 0;
  if (target.kind == scale::day_number) {
    count = unix_days_[i] + unix_epoch_day_number;
  } else if (target.kind == scale::unix_day) {
    count = unix_days_[i];
  } else {
    const bool same = target == plan_.from;
    const std::int64_t year =
        written_year(target.number, same ? year_[i] : targets_[t][2][i], plan_.form);
    const std::int32_t month = same ? month_[i] : targets_[t][1][i];
    const std::int32_t day = same ? day_[i] : targets_[t][0][i];
    // Without the ordinary columns the position stands in for the month, and no month is marked as
    // leap.
    const std::int32_t ordinary = written_months_ ? target_ordinary_[t][i] : month;
    const bool leap = written_months_ && target_leap_[t][i] != 0;
    const std::int32_t shown_month = plan_.form.ordinary_months ? ordinary : month;
    const bool shown_leap = plan_.form.ordinary_months && leap;
    // A calendar of tithis in the ordinary form: the date as people write it.
    const bool tithis = written_months_ && !target_tithi_[t].empty();
    const std::optional<std::string> people =
        tithis && plan_.form.ordinary_months
            ? std::optional(tithi_date_text(year, ordinary, leap, target_paksha_[t][i],
                                            target_tithi_[t][i], target_adhika_day_[t][i] != 0,
                                            plan_.iso))
            : std::nullopt;
    // Made from the library's year and the position of the month, not from the year and month as
    // shown, which may follow another count.
    const auto written =
        plan_.names.empty()
            ? std::nullopt
            : written_text(plan_, target.number, {same ? year_[i] : targets_[t][2][i], month, day});
    // JSON gives both the position and the ordinary month whatever form was asked for, so
    // written_months_ is always set for it.
    if (json) {
      out.put("{\"year\":");
      out.put_int(year);
      out.put(",\"month\":");
      out.put_int(month);
      out.put(",\"day\":");
      out.put_int(day);
      out.put(",\"ordinary_month\":");
      out.put_int(ordinary);
      out.put(leap ? ",\"leap_month\":true" : ",\"leap_month\":false");
      if (tithis) {
        out.put(",\"paksha\":");
        out.put_int(target_paksha_[t][i]);
        out.put(",\"tithi\":");
        out.put_int(target_tithi_[t][i]);
        out.put(target_adhika_day_[t][i] != 0 ? ",\"adhika_day\":true" : ",\"adhika_day\":false");
      }
      if (!plan_.names.empty()) {
        out.put(",\"text\":");
        written ? out.put_json_string(*written) : out.put("null");
      }
      out.put('}');
    } else if (plan_.format == output_format::text) {
      // A week date comes first, then a date in tithis, then the plain year, month and day.
      const std::string shown =
          weeks_[t] ? week_date_text(year, month, day, plan_.iso)
                    : people.value_or(date_text(year, shown_month, day, plan_.iso, shown_leap));
      if (plan_.names.empty()) {
        out.put_padded(shown, width);
      } else {
        out.put_padded(shown, text_width(target));
        out.put(' ');
        out.put_padded(written.value_or("-"), width == 0 ? 0 : 24);
      }
    } else {
      if (people) {
        out.put(tithi_date_text(year, ordinary, leap, target_paksha_[t][i], target_tithi_[t][i],
                                target_adhika_day_[t][i] != 0, true));
      } else {
        out.put_date(year, shown_month, day, shown_leap);
      }
      if (!plan_.names.empty()) {
        // With whole CSV rows the input's own delimiter goes on; other CSV output uses a comma.
        // The header follows the same rule, and the two must agree.
        out.put(plan_.csv_rows ? plan_.delimiter : ',');
        out.put_csv_field(written.value_or(""));
      }
    }
    return;
  }
  if (plan_.format == output_format::text) {
    out.put_padded(std::to_string(count), width);
  } else {
    out.put_int(count);
  }
}

// A failed line's message, where the plan sends messages.
void block::report(output_buffer &out, const line &l, bool from_arguments) {
  message_.assign("tessaly: ");
  if (!from_arguments) {
    // A signed 64-bit number takes at most 20 characters. Arguments get no number in front, since
    // the token shown already tells which one is meant.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, l.number).ptr;
    message_.append("line ").append(digits, end).append(": ");
  }
  append_shown_token(message_, token(l));
  message_.append(": ").append(error(l)).append("\n");
  switch (plan_.messages) {
  case message_stream::with_output:
    out.put(message_);
    break;
  case message_stream::terminal:
    // Standard output is buffered and standard error is written directly, so without this the
    // message would appear above lines converted before it.
    out.flush();
    [[fallthrough]];
  case message_stream::separate:
    std::fwrite(message_.data(), 1, message_.size(), stderr);
    break;
  }
}

// Reports a failed line before its row. Without keep_going it stops there, with no row for that
// line; with it, the row follows with gaps in place of the dates.
bool block::write(output_buffer &out, failures &failed, bool from_arguments) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const line &l = lines_[i];
    ++failed.lines;
    if (has_failed(l)) {
      failed.add(l.number, token(l), error(l));
      report(out, l, from_arguments);
      if (!plan_.keep_going) {
        return false;
      }
    }
    // In text a blank line stays empty, with no dashes, so the output keeps the line count of the
    // input.
    if (l.blank && plan_.format == output_format::text) {
      out.put('\n');
      continue;
    }
    switch (plan_.format) {
    case output_format::text:
      out.put_padded(trim(token(l)), 14);
      for (std::size_t t = 0; t < plan_.to.size(); ++t) {
        out.put(' ');
        write_value(out, t, i);
      }
      break;
    case output_format::csv:
      // The record is passed on as it came, and the converted dates are added to it; otherwise a
      // new row is made from the token and the dates.
      if (plan_.csv_rows) {
        write_csv_row(out, i);
        break;
      }
      out.put_csv_field(trim(token(l)));
      for (std::size_t t = 0; t < plan_.to.size(); ++t) {
        out.put(',');
        write_value(out, t, i);
      }
      break;
    case output_format::jsonl:
      out.put(from_arguments ? "{\"argument\":" : "{\"line\":");
      out.put_int(l.number);
      out.put(",\"input\":");
      out.put_json_string(trim(token(l)));
      if (plan_.csv_input && !l.blank) {
        write_json_row(out, row(l));
      }
      // A failed or blank line has "error" or "blank" in place of the targets' keys, so a reader
      // can tell these from a target that is null.
      if (has_failed(l)) {
        out.put(",\"error\":");
        out.put_json_string(error(l));
      } else if (l.blank) {
        out.put(",\"blank\":true");
      } else {
        for (std::size_t t = 0; t < plan_.to.size(); ++t) {
          out.put(",\"");
          out.put(calendar_name(plan_.to[t]));
          out.put("\":");
          write_value(out, t, i);
        }
      }
      out.put('}');
      break;
    }
    out.put('\n');
  }
  return true;
}

// The fields of a CSV record, for JSON Lines: an object keyed by the
// header's names, or an array without a header (or with a record whose
// fields the header does not name one for one).
void block::write_json_row(output_buffer &out, std::string_view record) const {
  // Starts with one field and adds one at each delimiter outside quotes, so there is always at
  // least one. It splits the text by itself and needs no spans, so a malformed record can be shown
  // too.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (c == '"') {
      // Inside quotes a doubled quote stands for one; any other quote opens or closes the quoted
      // part and is not copied.
      if (quoted && i + 1 < record.size() && record[i + 1] == '"') {
        fields.back().push_back('"');
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == plan_.delimiter && !quoted) {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  // Without a header there are no column names, and as a record has at least one field the counts
  // cannot match, which gives the array.
  const bool named = columns_.size() == fields.size();
  out.put(named ? ",\"row\":{" : ",\"row\":[");
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      out.put(',');
    }
    if (named) {
      out.put_json_string(columns_[i]);
      out.put(':');
    }
    out.put_json_string(fields[i]);
  }
  out.put(named ? '}' : ']');
}

// A CSV record as it came, with the converted dates after it or in place
// of its date field, in the input's delimiter.
void block::write_csv_row(output_buffer &out, std::size_t i) {
  const line &l = lines_[i];
  const std::string_view whole = row(l);
  // In the row a,2024-01-01,b the date is at 2 with length 10, so the output is "a,", the new date
  // and ",b". When not replacing, each date is put after the row with a delimiter before it.
  const bool replace = plan_.replace_column && l.field_at + l.field_length <= whole.size();
  out.put(replace ? whole.substr(0, l.field_at) : whole);
  for (std::size_t t = 0; t < plan_.to.size(); ++t) {
    if (t > 0 || !replace) {
      out.put(plan_.delimiter);
    }
    write_value(out, t, i);
  }
  if (replace) {
    out.put(whole.substr(l.field_at + l.field_length));
  }
}

// Pads names as write_value pads dates, including the 24 characters for text, so a width changed
// in one must be changed in the other. JSON Lines has no header, since each object names its own
// keys.
void write_header(output_buffer &out, const conversion &plan) {
  if (!plan.print_header || plan.format == output_format::jsonl) {
    return;
  }
  const bool text = plan.format == output_format::text;
  text ? out.put_padded("input", 14) : out.put("input");
  for (std::size_t t = 0; t < plan.to.size(); ++t) {
    const calendar_id target = plan.to[t];
    const std::size_t width = t + 1 == plan.to.size() ? 0 : text_width(target);
    out.put(text ? ' ' : ',');
    const bool with_text = !plan.names.empty() && target.kind == scale::calendar;
    text ? out.put_padded(calendar_name(target), with_text ? text_width(target) : width)
         : out.put(calendar_name(target));
    if (with_text) {
      out.put(text ? ' ' : ',');
      const std::string name = std::string(calendar_name(target)) + "-text";
      text ? out.put_padded(name, width == 0 ? 0 : 24) : out.put(name);
    }
  }
  out.put('\n');
}

// The status of a run, and after one that kept going past failed lines the
// summary, below everything else, where the line messages went.
int finish(const conversion &plan, const failures &failed, bool from_arguments,
           output_buffer &out) {
  if (!failed.any()) {
    return exit_ok;
  }
  if (plan.keep_going) {
    const std::string summary = failed.summary(from_arguments);
    if (plan.messages == message_stream::with_output) {
      out.put(summary);
    } else {
      // Empties the buffered output first, so that the summary comes after the last converted
      // line.
      out.flush();
      std::fwrite(summary.data(), 1, summary.size(), stderr);
    }
  }
  return exit_some_failed;
}

} // namespace

// Without a column each line is a date; with one the input is CSV and the date is in that field.
// Returns a status for failed dates, but throws when the header or the input itself is at fault.
int convert_stream(std::FILE *in, const conversion &plan, const std::optional<csv_column> &column,
                   output_buffer &out) {
  const bool csv = column.has_value();
  record_reader reader(in, csv, csv ? column->delimiter : ',');
  block lines(plan);
  failures failed;
  std::string unquoted;
  std::optional<std::size_t> field;
  // A column given by number counts from 1, so 3 becomes index 2; anything below 1 is taken as the
  // first.
  if (csv && column->name.empty()) {
    field = static_cast<std::size_t>(std::max(column->index, 1) - 1);
  }
  // A column given by name needs the header to be found. One given by number has a header only if
  // told to skip it.
  bool header_pending = csv && (!column->name.empty() || column->skip_header);
  // CSV rows get the input's header, with the new columns' names; other
  // output has its own header, printed before anything is read.
  if (!plan.csv_rows) {
    write_header(out, plan);
  }

  auto flush_block = [&]() {
    lines.convert();
    const bool go_on = lines.write(out, failed, false);
    lines.clear();
    // Once the output cannot be written (a reader gone with SIGPIPE
    // ignored, a full disk), converting the rest is wasted.
    return go_on && out.good();
  };

  record r;
  while (reader.next(r)) {
    if (header_pending) {
      header_pending = false;
      if (r.too_long) {
        throw usage_error("line 1: the header line is longer than " + std::to_string(longest_line) +
                          " bytes");
      }
      if (!r.error.empty()) {
        throw usage_error("the header line is not CSV: " + r.error);
      }
      // An exact match anywhere in the header is preferred; only if there is none does the second
      // loop ignore case. With columns "DATE" and "date", asking for "date" takes the second one.
      for (std::size_t i = 0; i < r.fields.size() && !field && !column->name.empty(); ++i) {
        const auto &f = r.fields[i];
        if (trim(field_value(r.text.substr(f.at, f.length), unquoted)) == column->name) {
          field = i;
        }
      }
      for (std::size_t i = 0; i < r.fields.size() && !field && !column->name.empty(); ++i) {
        const auto &f = r.fields[i];
        if (lower(trim(field_value(r.text.substr(f.at, f.length), unquoted))) ==
            lower(column->name)) {
          field = i;
        }
      }
      // Only a name that was not found gets here, as a column given by number was set before the
      // reading began.
      if (!field) {
        throw usage_error("the header line has no column " + shown_token(column->name));
      }
      if (plan.format == output_format::jsonl) {
        std::vector<std::string> names;
        for (const auto &f : r.fields) {
          // The names are copied, because both the record and `unquoted` are reused for what
          // follows.
          names.emplace_back(field_value(r.text.substr(f.at, f.length), unquoted));
        }
        lines.set_columns(std::move(names));
      }
      // The header is treated as the rows will be: replacing the date in id,date,x puts the new
      // names where "date" was, and otherwise they go at the end.
      if (plan.csv_rows && plan.print_header) {
        const bool replace = plan.replace_column && *field < r.fields.size();
        const auto &date_field = replace ? r.fields[*field] : record::span{};
        out.put(replace ? r.text.substr(0, date_field.at) : r.text);
        for (std::size_t t = 0; t < plan.to.size(); ++t) {
          if (t > 0 || !replace) {
            out.put(plan.delimiter);
          }
          out.put_csv_field(calendar_name(plan.to[t]));
          if (!plan.names.empty() && plan.to[t].kind == scale::calendar) {
            out.put(plan.delimiter);
            out.put_csv_field(std::string(calendar_name(plan.to[t])) + "-text");
          }
        }
        if (replace) {
          out.put(r.text.substr(date_field.at + date_field.length));
        }
        out.put('\n');
      }
      continue;
    }
    if (r.too_long) {
      // No row is passed on, since the reader kept only the start of the record.
      lines.add(r.line, r.text, "longer than " + std::to_string(longest_line) + " bytes");
    } else if (!csv) {
      lines.add(r.line, r.text);
    } else if (!r.error.empty()) {
      // Faulty records are passed along whole, so that with keep_going their rows still appear in
      // the output.
      lines.add(r.line, r.text, "malformed CSV: " + r.error, r.text);
    } else if (trim(r.text).empty()) {
      lines.add(r.line, {}, {}, r.text); // a blank line: an empty row
    } else if (*field >= r.fields.size()) {
      lines.add(r.line, r.text,
                "malformed CSV: " + std::to_string(r.fields.size()) +
                    " fields, and the date is in field " + std::to_string(*field + 1),
                r.text);
    } else {
      // The value goes in without its quotes, but the place and length are those of the quoted
      // field, so that replacing it takes the quotes away too.
      const auto &f = r.fields[*field];
      lines.add(r.line, field_value(r.text.substr(f.at, f.length), unquoted), {}, r.text, f.at,
                f.length);
    }
    if (lines.full() && !flush_block()) {
      return exit_some_failed;
    }
  }
  // The reader stops in the same way for an error as for the end, so this must come before the
  // last block is written as if the input were complete.
  if (reader.failed()) {
    throw usage_error("cannot read standard input: " + system_reason(errno));
  }
  // Only a column asked for by name makes an empty input an error; with a column number it gives
  // no rows and succeeds.
  if (header_pending && !column->name.empty()) {
    throw usage_error("no header line: the input is empty");
  }
  if (!lines.empty() && !flush_block()) {
    return exit_some_failed;
  }
  return finish(plan, failed, false, out);
}

// Does for arguments what convert_stream does for lines, with their positions from 1 as line
// numbers. The last argument flushes the block, and with no arguments only the header is written.
int convert_tokens(const std::vector<std::string> &tokens, const conversion &plan,
                   output_buffer &out) {
  block lines(plan);
  failures failed;
  write_header(out, plan);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    lines.add(static_cast<std::int64_t>(i + 1), tokens[i]);
    if (lines.full() || i + 1 == tokens.size()) {
      lines.convert();
      const bool go_on = lines.write(out, failed, true);
      lines.clear();
      if (!go_on || !out.good()) {
        return exit_some_failed;
      }
    }
  }
  return finish(plan, failed, true, out);
}

// Falls back to the "native" names when the calendar has none of the kind asked for, and is empty
// when it lacks those as well.
std::optional<std::string> written_text(const conversion &plan, std::int32_t number,
                                        const date &d) {
  auto text = tessaly::support::native_date(number, d.year, d.month, d.day, plan.names);
  if (!text) {
    text = tessaly::support::native_date(number, d.year, d.month, d.day, "native");
  }
  return text;
}

// Adds to `text` and keeps what is there. The ranges worked out here are stored in static
// variables without a lock, so calls must come from one thread at a time.
void append_no_date_reason(std::string &text, std::int32_t number, std::int32_t day_number) {
  const auto append_day = [&text, day_number] {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, day_number).ptr;
    text.append("day number ").append(digits, end);
    if (const auto d = date_of(gregorian, day_number)) {
      text.append(" (").append(date_text(d->year, d->month, d->day)).append(")");
    }
  };
  if (number == chinese) {
    const chinese_table *table = active_chinese_table();
    if (table == nullptr) {
      text += "no Chinese year table is loaded";
      return;
    }
    const auto bounds = table->converting_back_bounds();
    if (!bounds) {
      text += "no day number converts back to a Chinese date with this table";
      return;
    }
    // Inside the bounds there can still be days that do not convert; those go on to the general
    // message at the end.
    if (day_number < bounds->first || day_number > bounds->last) {
      // The table's part of the message, written once for its bounds: a
      // column of failing lines costs little more than a column of good ones.
      static std::int32_t first = 0, last = -1;
      // The starting range, 0 to -1, is empty, so the first real bounds differ from it and the
      // text is built. It is built again when another table brings other bounds.
      static std::string outside;
      if (bounds->first != first || bounds->last != last) {
        first = bounds->first;
        last = bounds->last;
        outside = " is outside the days that convert to Chinese dates with this table, " +
                  gregorian_text(first) + " to " + gregorian_text(last);
      }
      append_day();
      text += outside;
      return;
    }
  }
  // A calendar of a few centuries' years (Umm al-Qura, Korean, Vietnamese):
  // the days of its years, written once a calendar.
  if (const auto *entry = tessaly::support::calendar_of(number);
      entry != nullptr && entry->years == tessaly::support::year_range::fixed &&
      std::int64_t{entry->last_year} - entry->first_year < 100000) {
    static std::vector<std::optional<std::pair<std::int32_t, std::int32_t>>> days_of(
        static_cast<std::size_t>(calendar_count) + 1);
    static std::vector<std::string> outside(static_cast<std::size_t>(calendar_count) + 1);
    // Indexed by the calendar's number itself, which is why the vectors have one entry more than
    // there are calendars.
    auto &days = days_of[static_cast<std::size_t>(number)];
    if (!days) {
      const auto first = layout_of(number, entry->first_year);
      const auto last = layout_of(number, entry->last_year);
      // A layout's end day is the day after its last, hence the 1 taken off. If a layout cannot be
      // had, that side is left open, and no day is called out of range there.
      days.emplace(first ? first->first_day : INT32_MIN, last ? last->end_day - 1 : INT32_MAX);
      outside[static_cast<std::size_t>(number)] = " is outside the " + year_range_text(number) +
                                                  ", " + gregorian_text(days->first) + " to " +
                                                  gregorian_text(days->second);
    }
    if (day_number < days->first || day_number > days->second) {
      append_day();
      text += outside[static_cast<std::size_t>(number)];
      return;
    }
  }
  text.append("the library finds no ")
      .append(calendar_title(as_calendar(number)))
      .append(" date for ");
  append_day();
}

std::string no_date_reason(std::int32_t number, std::int32_t day_number) {
  std::string text;
  append_no_date_reason(text, number, day_number);
  return text;
}

std::string_view without_time(std::string_view token) {
  // The search starts at the second character, so a date is never cut to nothing.
  const std::size_t separator = token.find_first_of(" T", 1);
  if (separator == std::string_view::npos || separator + 1 >= token.size()) {
    return token;
  }
  const std::string_view time = token.substr(separator + 1);
  // The rest must begin with a digit and hold only characters a time can have. "2024-05-01 12:30Z"
  // loses its time, while "2024-05-01 noon" comes back whole and is left for the date parser to
  // judge.
  if (time[0] < '0' || time[0] > '9' ||
      time.find_first_not_of("0123456789:.,+-Z ") != std::string_view::npos) {
    return token;
  }
  return token.substr(0, separator);
}

// Today by the local time zone, not by UTC, so near midnight it can differ from the current time
// divided into days.
std::int32_t today_unix_day() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  // Windows takes the result first and the time second, the reverse of localtime_r.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // The C library counts years from 1900 and months from 0, so a tm_year of 124 and a tm_mon of 0
  // mean January 2024.
  const date today{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  return static_cast<std::int32_t>(*day_number_of(gregorian, today) - unix_epoch_day_number);
}

} // namespace cli
