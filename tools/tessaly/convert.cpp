#include "convert.hpp"

#include "chinese_table.hpp"
#include "errors.hpp"
#include "output.hpp"

#include <tessaly.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>

namespace cli {
namespace {

std::string gregorian_text(std::int32_t day_number) {
  const auto d = date_of(gregorian, day_number);
  return d ? date_text(d->year, d->month, d->day) : "?";
}

bool fits_int32(std::int64_t value) {
  return value >= INT32_MIN && value <= INT32_MAX;
}

// Reads lines of bounded length from a stream: a line longer than
// longest_line is reported by its first characters, and the rest of it
// skipped.
class line_reader {
public:
  explicit line_reader(std::FILE *in) : in_(in), buffer_(longest_line + (1 << 16), '\0') {}

  // The next line without its line ending; false at the end of the input.
  bool next(std::string_view &line, bool &too_long) {
    too_long = false;
    while (true) {
      const char *start = buffer_.data() + begin_;
      const std::size_t available = end_ - begin_;
      const void *newline = std::memchr(start, '\n', available);
      if (newline != nullptr) {
        const auto length = static_cast<std::size_t>(static_cast<const char *>(newline) - start);
        begin_ += length + 1;
        if (skipping_) {
          skipping_ = false; // the end of a line already reported
          continue;
        }
        return take(std::string_view(start, length), line);
      }
      if (skipping_) {
        begin_ = end_;
      } else if (available > longest_line) {
        kept_.assign(start, longest_token);
        line = kept_;
        too_long = true;
        skipping_ = true;
        begin_ = end_;
        ++line_number_;
        return true;
      } else if (eof_) {
        if (available == 0) {
          return false;
        }
        begin_ = end_;
        return take(std::string_view(start, available), line);
      }
      if (eof_) {
        return false;
      }
      refill();
    }
  }

  std::int64_t line_number() const { return line_number_; }
  bool failed() const { return std::ferror(in_) != 0; }

private:
  bool take(std::string_view text, std::string_view &line) {
    ++line_number_;
    if (!text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
    }
    line = text;
    return true;
  }

  void refill() {
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, in_);
    end_ += got;
    eof_ = got == 0;
  }

  std::FILE *in_;
  std::string buffer_;
  std::string kept_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  bool skipping_ = false;
  std::int64_t line_number_ = 0;
};

// One CSV line split into fields (RFC 4180 quoting within the line).
// Returns an error text for a malformed line.
std::optional<std::string> split_csv(std::string_view line, std::vector<std::string> &fields) {
  fields.clear();
  std::size_t at = 0;
  while (true) {
    const std::size_t number = fields.size() + 1;
    std::string field;
    if (at < line.size() && line[at] == '"') {
      ++at;
      while (true) {
        const std::size_t quote = line.find('"', at);
        if (quote == std::string_view::npos) {
          return "unterminated quoted field " + std::to_string(number);
        }
        field.append(line.substr(at, quote - at));
        at = quote + 1;
        if (at < line.size() && line[at] == '"') {
          field.push_back('"');
          ++at;
          continue;
        }
        break;
      }
      if (at < line.size() && line[at] != ',') {
        return "text after the closing quote of field " + std::to_string(number);
      }
    } else {
      const std::size_t comma = std::min(line.find(',', at), line.size());
      const std::string_view text = line.substr(at, comma - at);
      if (text.find('"') != std::string_view::npos) {
        return "a quote inside the unquoted field " + std::to_string(number);
      }
      field.assign(text);
      at = comma;
    }
    fields.push_back(std::move(field));
    if (at >= line.size()) {
      return std::nullopt;
    }
    ++at; // the comma
  }
}

std::string lower(std::string_view s) {
  std::string text(s);
  for (char &c : text) {
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return text;
}

// The lines of one block, converted together.
class block {
public:
  explicit block(const conversion &plan) : plan_(plan) {
    for (auto *column :
         {&unix_days_, &day_, &month_, &year_, &back_day_, &back_month_, &back_year_}) {
      column->resize(block_size);
    }
    targets_.resize(plan.to.size());
    for (auto &target : targets_) {
      for (auto &column : target) {
        column.resize(block_size);
      }
    }
    missing_.assign(plan.to.size(), std::vector<char>(block_size, 0));
    tokens_.reserve(block_size * longest_token);
    lines_.reserve(block_size);
    if (plan_.from.kind == scale::calendar) {
      // "today" in the calendar the lines are in.
      const std::int32_t today =
          static_cast<std::int32_t>(today_unix_day() + unix_epoch_day_number);
      today_ = date_of(plan_.from.number, today);
    }
  }

  bool full() const { return lines_.size() == block_size; }
  bool empty() const { return lines_.empty(); }

  void add(std::int64_t line_number, std::string_view token, std::string error = {}) {
    if (error.empty() && token.size() > longest_token) {
      error = "longer than " + std::to_string(longest_token) + " characters; not a date";
    }
    const std::string_view kept = token.substr(0, std::min(token.size(), longest_token));
    lines_.push_back({line_number, tokens_.size(), kept.size(), std::move(error)});
    tokens_.append(kept);
  }

  void convert();

  // Writes the lines in order. Returns false at the first failed line when
  // not keeping going, having written the lines before it.
  bool write(output_buffer &out, bool &any_failed, bool from_arguments);

  void clear() {
    lines_.clear();
    tokens_.clear();
  }

private:
  struct line {
    std::int64_t number;
    std::size_t token_at;
    std::size_t token_length;
    std::string error;
  };

  std::string_view token(const line &l) const {
    return {tokens_.data() + l.token_at, l.token_length};
  }
  void parse(std::size_t i);
  void write_value(output_buffer &out, std::size_t target, std::size_t i);

  const conversion &plan_;
  std::vector<line> lines_;
  std::string tokens_;
  std::vector<std::int32_t> unix_days_, day_, month_, year_, back_day_, back_month_, back_year_;
  std::vector<std::array<std::vector<std::int32_t>, 3>> targets_; // day, month, year
  std::vector<std::vector<char>> missing_; // per target and line: no date there
  std::optional<date> today_;
};

void block::parse(std::size_t i) {
  line &l = lines_[i];
  // Placeholders for lines that fail, so that the vector calls see dates.
  day_[i] = month_[i] = 1;
  year_[i] = 2000;
  unix_days_[i] = 0;
  if (!l.error.empty()) {
    return;
  }
  const std::string_view text = trim(token(l));
  if (plan_.from.kind == scale::calendar) {
    std::optional<date> d;
    if (text == "today") {
      d = today_;
      if (!d) {
        l.error = "today has no " + std::string(calendar_title(plan_.from)) + " date";
        return;
      }
    } else {
      d = parse_date(text);
    }
    if (!d) {
      l.error = "not a date (year-month-day, such as 2024-03-15)";
      return;
    }
    day_[i] = d->day;
    month_[i] = d->month;
    year_[i] = d->year;
    return;
  }
  if (text == "today") {
    unix_days_[i] = today_unix_day();
    return;
  }
  const auto n = parse_int32(text);
  if (!n) {
    l.error = plan_.from.kind == scale::day_number ? "not a day number" : "not a Unix day";
    return;
  }
  const std::int64_t unix_day =
      plan_.from.kind == scale::day_number ? *n - unix_epoch_day_number : std::int64_t{*n};
  if (!fits_int32(unix_day) || !fits_int32(unix_day + unix_epoch_day_number)) {
    l.error = plan_.from.kind == scale::day_number
                  ? "day number " + std::to_string(*n) + " has no 32-bit Unix day"
                  : "Unix day " + std::to_string(*n) + " has no 32-bit day number";
    return;
  }
  unix_days_[i] = static_cast<std::int32_t>(unix_day);
}

void block::convert() {
  const auto n = static_cast<std::int32_t>(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    parse(i);
  }
  if (plan_.from.kind == scale::calendar) {
    const std::int32_t number = plan_.from.number;
    from_calendar(unix_days_.data(), &n, &number, day_.data(), month_.data(), year_.data());
    // A date is one of the calendar when it comes back unchanged; the rare
    // date that does not is checked against its year's layout, which tells
    // what is wrong with it, or that it is a date the library converts only
    // one way (the last years of a Chinese table).
    to_calendar(unix_days_.data(), &n, &number, back_day_.data(), back_month_.data(),
                back_year_.data());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      line &l = lines_[i];
      if (!l.error.empty() ||
          (back_day_[i] == day_[i] && back_month_[i] == month_[i] && back_year_[i] == year_[i])) {
        continue;
      }
      const date d{year_[i], month_[i], day_[i]};
      if (auto problem = date_problem(number, d)) {
        l.error = std::move(*problem);
        continue;
      }
      // from_calendar also reports a day number whose Unix day leaves 32
      // bits as its failure value.
      const auto day_number = day_number_of(number, d);
      if (!day_number || !fits_int32(*day_number - unix_epoch_day_number)) {
        l.error = "its day number has no 32-bit Unix day";
      }
    }
  }
  for (std::size_t t = 0; t < plan_.to.size(); ++t) {
    const calendar_id target = plan_.to[t];
    if (target.kind != scale::calendar || target == plan_.from) {
      continue; // written straight from the input
    }
    auto &[day, month, year] = targets_[t];
    to_calendar(unix_days_.data(), &n, &target.number, day.data(), month.data(), year.data());
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    line &l = lines_[i];
    for (auto &missing : missing_) {
      missing[i] = 0;
    }
    if (!l.error.empty()) {
      continue;
    }
    for (std::size_t t = 0; t < plan_.to.size(); ++t) {
      const calendar_id target = plan_.to[t];
      if (target.kind != scale::calendar || target == plan_.from || targets_[t][0][i] != -1) {
        continue;
      }
      const auto day_number = static_cast<std::int32_t>(unix_days_[i] + unix_epoch_day_number);
      if (plan_.targets_named) {
        l.error = "no " + std::string(calendar_name(target)) +
                  " date: " + no_date_reason(target.number, day_number);
        break;
      }
      missing_[t][i] = 1;
    }
  }
}

// Text columns have fixed widths, so that aligning them needs no look ahead
// in a stream; the last column of a line is not padded.
std::size_t text_width(calendar_id target) {
  return std::max<std::size_t>(14, calendar_name(target).size() + 1);
}

void block::write_value(output_buffer &out, std::size_t t, std::size_t i) {
  const calendar_id target = plan_.to[t];
  const line &l = lines_[i];
  const bool failed = !l.error.empty() || missing_[t][i] != 0;
  const bool json = plan_.format == output_format::jsonl;
  const std::size_t width = t + 1 == plan_.to.size() ? 0 : text_width(target);
  if (failed) {
    if (json) {
      out.put("null");
    } else if (plan_.format == output_format::text) {
      out.put_padded("-", width);
    }
    return;
  }
  std::int64_t count = 0;
  if (target.kind == scale::day_number) {
    count = unix_days_[i] + unix_epoch_day_number;
  } else if (target.kind == scale::unix_day) {
    count = unix_days_[i];
  } else {
    const bool same = target == plan_.from;
    const std::int32_t year = same ? year_[i] : targets_[t][2][i];
    const std::int32_t month = same ? month_[i] : targets_[t][1][i];
    const std::int32_t day = same ? day_[i] : targets_[t][0][i];
    if (json) {
      out.put("{\"year\":");
      out.put_int(year);
      out.put(",\"month\":");
      out.put_int(month);
      out.put(",\"day\":");
      out.put_int(day);
      out.put('}');
    } else if (plan_.format == output_format::text) {
      out.put_padded(date_text(year, month, day), width);
    } else {
      out.put_date(year, month, day);
    }
    return;
  }
  if (plan_.format == output_format::text) {
    out.put_padded(std::to_string(count), width);
  } else {
    out.put_int(count);
  }
}

bool block::write(output_buffer &out, bool &any_failed, bool from_arguments) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const line &l = lines_[i];
    if (!l.error.empty()) {
      any_failed = true;
      out.flush();
      std::fprintf(stderr, "tessaly: %s%s: %s\n",
                   from_arguments ? "" : ("line " + std::to_string(l.number) + ": ").c_str(),
                   shown_token(token(l)).c_str(), l.error.c_str());
      if (!plan_.keep_going) {
        return false;
      }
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
      if (!l.error.empty()) {
        out.put(",\"error\":");
        out.put_json_string(l.error);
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
    text ? out.put_padded(calendar_name(target), width) : out.put(calendar_name(target));
  }
  out.put('\n');
}

} // namespace

int convert_stream(std::FILE *in, const conversion &plan, const std::optional<csv_column> &column,
                   output_buffer &out) {
  line_reader reader(in);
  block lines(plan);
  bool any_failed = false;
  std::vector<std::string> fields;
  std::optional<std::size_t> field;
  if (column && column->name.empty() && column->index > 0) {
    field = static_cast<std::size_t>(column->index - 1);
  }
  bool header_pending = column && (!column->name.empty() || column->skip_header);
  write_header(out, plan);

  auto flush_block = [&]() {
    lines.convert();
    const bool go_on = lines.write(out, any_failed, false);
    lines.clear();
    return go_on;
  };

  std::string_view text;
  bool too_long = false;
  while (reader.next(text, too_long)) {
    if (too_long) {
      lines.add(reader.line_number(), text,
                "longer than " + std::to_string(longest_line) + " bytes");
    } else if (header_pending) {
      header_pending = false;
      if (column->name.empty()) {
        continue;
      }
      if (const auto error = split_csv(text, fields)) {
        throw usage_error("the header line is not CSV: " + *error);
      }
      for (std::size_t i = 0; i < fields.size() && !field; ++i) {
        if (trim(fields[i]) == column->name) {
          field = i;
        }
      }
      for (std::size_t i = 0; i < fields.size() && !field; ++i) {
        if (lower(trim(fields[i])) == lower(column->name)) {
          field = i;
        }
      }
      if (!field) {
        throw usage_error("the header line has no column " + shown_token(column->name));
      }
      continue;
    } else if (trim(text).empty()) {
      continue; // blank lines carry no date
    } else if (field) {
      if (const auto error = split_csv(text, fields)) {
        lines.add(reader.line_number(), text, "malformed CSV: " + *error);
      } else if (*field >= fields.size()) {
        lines.add(reader.line_number(), text,
                  "malformed CSV: " + std::to_string(fields.size()) +
                      " fields, and the date is in field " + std::to_string(*field + 1));
      } else {
        lines.add(reader.line_number(), fields[*field]);
      }
    } else {
      lines.add(reader.line_number(), text);
    }
    if (lines.full() && !flush_block()) {
      return exit_some_failed;
    }
  }
  if (reader.failed()) {
    throw usage_error("cannot read standard input");
  }
  if (header_pending && !column->name.empty()) {
    throw usage_error("no header line: the input is empty");
  }
  if (!lines.empty() && !flush_block()) {
    return exit_some_failed;
  }
  return any_failed ? exit_some_failed : exit_ok;
}

int convert_tokens(const std::vector<std::string> &tokens, const conversion &plan,
                   output_buffer &out) {
  block lines(plan);
  bool any_failed = false;
  write_header(out, plan);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    lines.add(static_cast<std::int64_t>(i + 1), tokens[i]);
    if (lines.full() || i + 1 == tokens.size()) {
      lines.convert();
      const bool go_on = lines.write(out, any_failed, true);
      lines.clear();
      if (!go_on) {
        return exit_some_failed;
      }
    }
  }
  return any_failed ? exit_some_failed : exit_ok;
}

std::string no_date_reason(std::int32_t number, std::int32_t day_number) {
  const auto gregorian_date = date_of(gregorian, day_number);
  const std::string shown =
      "day number " + std::to_string(day_number) +
      (gregorian_date
           ? " (" + date_text(gregorian_date->year, gregorian_date->month, gregorian_date->day) +
                 ")"
           : std::string());
  if (number == chinese) {
    const chinese_table *table = active_chinese_table();
    if (table == nullptr) {
      return "no Chinese year table is loaded";
    }
    const std::int32_t first = table->row(table->first_year())->new_year;
    const std::int32_t last = table->last_day_converting_back();
    if (day_number < first || day_number > last) {
      return shown + " is outside the days that convert to Chinese dates with this table, " +
             gregorian_text(first) + " to " + gregorian_text(last);
    }
  }
  return "the library finds no " + std::string(calendar_title(as_calendar(number))) + " date for " +
         shown;
}

std::int32_t today_unix_day() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  const date today{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  return static_cast<std::int32_t>(*day_number_of(gregorian, today) - unix_epoch_day_number);
}

} // namespace cli
