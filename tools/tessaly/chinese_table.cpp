#include "chinese_table.hpp"

#include "calendars.hpp"
#include "errors.hpp"
#include "output.hpp"

#include <tessaly.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

namespace cli {
namespace {

constexpr std::int32_t largest_offset = 146; // 11 bits hold 14 * 146 + 3 at most
constexpr std::uint32_t largest_code = (1u << 11) - 1;

const chinese_table *active = nullptr;

std::uint32_t entry_at(const std::vector<unsigned char> &bytes, std::int32_t index) {
  const auto at = static_cast<std::size_t>(4 + 3 * index);
  return bytes[at] | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16;
}

std::int16_t int16_at(const std::vector<unsigned char> &bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8));
}

chinese_year_row decode(std::int32_t year, std::uint32_t entry) {
  const std::uint32_t code = entry >> 13;
  const auto leap_after = static_cast<std::int32_t>(code % 14);
  chinese_year_row row;
  row.year = year;
  row.new_year = static_cast<std::int32_t>(chinese_anchor(year) + code / 14);
  row.leap_slot = leap_after == 0 ? 0 : leap_after + 1;
  const int months = leap_after == 0 ? 12 : 13;
  for (int i = 0; i < months; ++i) {
    row.month_lengths.push_back((entry >> i & 1) != 0 ? 30 : 29);
  }
  return row;
}

std::int32_t year_length(const chinese_year_row &row) {
  std::int32_t days = 0;
  for (const int length : row.month_lengths) {
    days += length;
  }
  return days;
}

std::string gregorian_text(std::int32_t day_number) {
  const auto d = date_of(gregorian, day_number);
  return d ? date_text(d->year, d->month, d->day) : "?";
}

std::vector<std::string_view> split(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t at = line.find(separator);
    fields.push_back(line.substr(0, at));
    if (at == std::string_view::npos) {
      return fields;
    }
    line.remove_prefix(at + 1);
  }
}

usage_error row_error(const std::string &origin, const chinese_year_row &row,
                      const std::string &reason) {
  return usage_error(origin + (row.line > 0 ? ":" + std::to_string(row.line) : "") + ": year " +
                     std::to_string(row.year) + ": " + reason);
}

} // namespace

std::uint32_t chinese_entry(const chinese_year_row &row, const std::string &origin) {
  auto refuse = [&](const std::string &reason) { return row_error(origin, row, reason); };
  if (row.leap_slot != 0 && (row.leap_slot < 2 || row.leap_slot > 13)) {
    throw refuse("leap_slot " + std::to_string(row.leap_slot) +
                 ": the leap month is at position 2 to 13 (0 for none)");
  }
  const std::size_t months = row.leap_slot == 0 ? 12 : 13;
  if (row.month_lengths.size() != months) {
    throw refuse(std::to_string(row.month_lengths.size()) + " month lengths; a year " +
                 (row.leap_slot == 0 ? "without a leap month has 12" : "with a leap month has 13"));
  }
  std::uint32_t long_months = 0;
  for (std::size_t m = 0; m < months; ++m) {
    const int length = row.month_lengths[m];
    if (length != 29 && length != 30) {
      throw refuse("month " + std::to_string(m + 1) + " has " + std::to_string(length) +
                   " days; months have 29 or 30");
    }
    long_months |= (length == 30 ? 1u : 0u) << m;
  }
  const std::int64_t offset = row.new_year - chinese_anchor(row.year);
  if (offset < 0 || offset > largest_offset) {
    throw refuse("the new year " + gregorian_text(row.new_year) + " lies " +
                 std::to_string(offset) + " days after the year's anchor " +
                 gregorian_text(static_cast<std::int32_t>(chinese_anchor(row.year))) +
                 "; the table holds 0 to " + std::to_string(largest_offset));
  }
  const std::uint32_t leap_after =
      row.leap_slot == 0 ? 0 : static_cast<std::uint32_t>(row.leap_slot - 1);
  const std::uint32_t code = 14 * static_cast<std::uint32_t>(offset) + leap_after;
  if (code > largest_code) {
    throw refuse("a new year " + std::to_string(offset) +
                 " days after the anchor with a leap month after month " +
                 std::to_string(leap_after) + " does not fit the entry's 11 bits");
  }
  return long_months | code << 13;
}

namespace {} // namespace

const chinese_table *active_chinese_table() {
  return active;
}

chinese_table chinese_table::load(const std::filesystem::path &file) {
  // The largest table: 32767 years.
  const std::string bytes = read_file(file.string(), 4 + 3 * 32767);
  return from_bytes({bytes.begin(), bytes.end()}, file.string());
}

chinese_table chinese_table::from_bytes(std::vector<unsigned char> bytes,
                                        const std::string &origin) {
  auto refuse = [&](const std::string &reason) {
    return usage_error("Chinese year table " + origin + ": " + reason);
  };
  if (bytes.size() < 4) {
    throw refuse("shorter than its 4-byte header (" + std::to_string(bytes.size()) + " bytes)");
  }
  chinese_table table;
  table.count_ = int16_at(bytes, 0);
  table.first_year_ = int16_at(bytes, 2);
  if (table.count_ < 1) {
    throw refuse("the year count is " + std::to_string(table.count_) + "; it must be at least 1");
  }
  const auto expected = 4 + 3 * static_cast<std::size_t>(table.count_);
  if (bytes.size() != expected) {
    throw refuse("its header announces " + std::to_string(table.count_) + " years, which take " +
                 std::to_string(expected) + " bytes, but it has " + std::to_string(bytes.size()));
  }
  table.bytes_ = std::move(bytes);
  std::int32_t expected_new_year = 0;
  for (std::int32_t i = 0; i < table.count_; ++i) {
    const std::int32_t year = table.first_year_ + i;
    const std::uint32_t entry = entry_at(table.bytes_, i);
    if ((entry >> 13) % 14 == 13) {
      throw refuse("the entry of year " + std::to_string(year) +
                   " names a leap month after month 13, which does not exist");
    }
    const chinese_year_row row = decode(year, entry);
    // Years must join up: the search for a day's year relies on it.
    if (i > 0 && row.new_year != expected_new_year) {
      throw refuse("year " + std::to_string(year) + " begins on day number " +
                   std::to_string(row.new_year) + " (" + gregorian_text(row.new_year) +
                   ") but the year before it ends on day number " +
                   std::to_string(expected_new_year - 1));
    }
    expected_new_year = row.new_year + year_length(row);
  }
  return table;
}

chinese_table chinese_table::encode(const std::vector<chinese_year_row> &rows,
                                    const std::string &origin) {
  if (rows.empty()) {
    throw usage_error(origin + ": the listing has no years");
  }
  if (rows.size() > 32767) {
    throw usage_error(origin + ": " + std::to_string(rows.size()) +
                      " years do not fit the table's 16-bit year count (at most 32767)");
  }
  std::vector<unsigned char> bytes;
  auto put = [&](std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      bytes.push_back(static_cast<unsigned char>(value >> (8 * i) & 0xff));
    }
  };
  const std::int32_t first_year = rows.front().year;
  if (first_year < -32768 || first_year > 32767) {
    throw row_error(origin, rows.front(),
                    "the first year must fit the table's 16-bit first year (-32768 to 32767)");
  }
  put(static_cast<std::uint32_t>(rows.size()), 2);
  put(static_cast<std::uint32_t>(static_cast<std::uint16_t>(first_year)), 2);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const chinese_year_row &row = rows[i];
    if (i > 0 && row.year != rows[i - 1].year + 1) {
      throw row_error(origin, row,
                      "follows year " + std::to_string(rows[i - 1].year) +
                          "; the years of a table are consecutive");
    }
    const std::uint32_t entry = chinese_entry(row, origin);
    if (i > 0) {
      const chinese_year_row &before = rows[i - 1];
      const std::int32_t expected = before.new_year + year_length(before);
      if (row.new_year != expected) {
        throw row_error(origin, row,
                        "begins on " + gregorian_text(row.new_year) + " but year " +
                            std::to_string(before.year) + " ends on " +
                            gregorian_text(expected - 1) + "; consecutive years must join up");
      }
    }
    put(entry, 3);
  }
  return from_bytes(std::move(bytes), origin);
}

std::vector<chinese_year_row> chinese_table::rows() const {
  std::vector<chinese_year_row> all;
  for (std::int32_t i = 0; i < count_; ++i) {
    all.push_back(decode(first_year_ + i, entry_at(bytes_, i)));
  }
  return all;
}

std::optional<chinese_year_row> chinese_table::row(std::int32_t year) const {
  if (year < first_year_ || year > last_year()) {
    return std::nullopt;
  }
  return decode(year, entry_at(bytes_, year - first_year_));
}

void chinese_table::install() const {
  tessaly::support::use_chinese_table(bytes_.data());
  active = this;
}

chinese_table::day_range chinese_table::days() const {
  const chinese_year_row last = *row(last_year());
  return {row(first_year_)->new_year, last.new_year + year_length(last) - 1};
}

namespace {

// Converts the days of [first, last] to Chinese dates through the vector
// call, a block at a time, from the front or from the back, and hands each
// day with whether it converted to `visit`, which returns false to stop.
template <typename visitor>
void scan_days(std::int32_t first, std::int32_t last, bool backwards, visitor visit) {
  constexpr std::int32_t block = 4096;
  std::vector<std::int32_t> unix_days(block), day(block), month(block), year(block);
  const std::int32_t number = chinese;
  for (std::int64_t done = 0; done <= std::int64_t{last} - first;) {
    const auto n = static_cast<std::int32_t>(
        std::min<std::int64_t>(block, std::int64_t{last} - first + 1 - done));
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int64_t day_number = backwards ? last - done - i : first + done + i;
      unix_days[static_cast<std::size_t>(i)] =
          static_cast<std::int32_t>(day_number - unix_epoch_day_number);
    }
    to_calendar(unix_days.data(), &n, &number, day.data(), month.data(), year.data());
    for (std::int32_t i = 0; i < n; ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (!visit(static_cast<std::int32_t>(unix_days[at] + unix_epoch_day_number), day[at] != -1)) {
        return;
      }
    }
    done += n;
  }
}

} // namespace

std::optional<chinese_table::day_range> chinese_table::converting_back_bounds() const {
  if (!bounds_) {
    const day_range all = days();
    std::optional<std::int32_t> first, last;
    scan_days(all.first, all.last, false, [&](std::int32_t n, bool converts) {
      if (converts) {
        first = n;
      }
      return !converts;
    });
    if (first) {
      scan_days(*first, all.last, true, [&](std::int32_t n, bool converts) {
        if (converts) {
          last = n;
        }
        return !converts;
      });
    }
    bounds_.emplace(first ? std::optional<day_range>(day_range{*first, *last}) : std::nullopt);
  }
  return *bounds_;
}

std::vector<chinese_table::day_range> chinese_table::converting_back_ranges() const {
  std::vector<day_range> ranges;
  const day_range all = days();
  scan_days(all.first, all.last, false, [&](std::int32_t n, bool converts) {
    if (converts) {
      if (ranges.empty() || ranges.back().last != n - 1) {
        ranges.push_back({n, n});
      } else {
        ranges.back().last = n;
      }
    }
    return true;
  });
  return ranges;
}

std::vector<chinese_year_row> read_chinese_listing(std::string_view text,
                                                   const std::string &origin) {
  std::vector<chinese_year_row> rows;
  std::map<std::string, std::size_t, std::less<>> columns;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (trim(line).empty() || line.front() == '#') {
      continue;
    }
    const std::vector<std::string_view> fields = split(line, '\t');
    const std::string where = origin + ":" + std::to_string(line_number) + ": ";
    if (columns.empty()) {
      for (std::size_t i = 0; i < fields.size(); ++i) {
        columns.emplace(std::string(trim(fields[i])), i);
      }
      for (const char *required :
           {"chinese_year", "new_year_gregorian", "leap_slot", "month_lengths"}) {
        if (!columns.contains(required)) {
          throw usage_error(where + "the header has no column " + required +
                            " (tab-separated columns chinese_year, new_year_gregorian, "
                            "leap_slot, month_lengths)");
        }
      }
      continue;
    }
    auto field = [&](std::string_view name) -> std::optional<std::string_view> {
      const auto column = columns.find(name);
      if (column == columns.end()) {
        return std::nullopt;
      }
      if (column->second >= fields.size()) {
        throw usage_error(where + "the row has " + std::to_string(fields.size()) +
                          " fields and no column " + std::string(name));
      }
      return trim(fields[column->second]);
    };
    auto number = [&](std::string_view name, std::string_view value) {
      const auto n = parse_int32(value);
      if (!n) {
        throw usage_error(where + std::string(name) + " " + shown_token(value) +
                          " is not a number");
      }
      return *n;
    };
    chinese_year_row row;
    row.line = line_number;
    row.year = number("chinese_year", *field("chinese_year"));
    const std::string year_where = where + "year " + std::to_string(row.year) + ": ";
    const std::string_view new_year_text = *field("new_year_gregorian");
    const auto new_year = parse_date(new_year_text);
    const auto new_year_day = new_year ? day_number_of(gregorian, *new_year) : std::nullopt;
    if (!new_year || !new_year_day || date_problem(gregorian, *new_year)) {
      throw usage_error(year_where + "new_year_gregorian " + shown_token(new_year_text) +
                        " is not a Gregorian date (year-month-day)");
    }
    row.new_year = *new_year_day;
    row.leap_slot = number("leap_slot", *field("leap_slot"));
    for (const std::string_view length : split(*field("month_lengths"), ',')) {
      row.month_lengths.push_back(number("month_lengths", trim(length)));
    }

    // Columns that repeat what the others say must agree with them.
    auto check = [&](std::string_view name, std::int64_t expected, bool hex = false) {
      const auto value = field(name);
      if (!value) {
        return;
      }
      std::int64_t given = 0;
      bool read = false;
      if (hex) {
        std::istringstream in{std::string(*value)};
        in >> std::hex >> given;
        read = !in.fail() && in.peek() == EOF;
      } else if (const auto n = parse_int32(*value)) {
        given = *n;
        read = true;
      }
      if (!read || given != expected) {
        std::string shown = hex ? "" : std::to_string(expected);
        if (hex) {
          char digits[16];
          std::snprintf(digits, sizeof digits, "%06llx", static_cast<unsigned long long>(expected));
          shown = digits;
        }
        throw usage_error(year_where + std::string(name) + " is " + shown_token(*value) +
                          " but the other columns make it " + shown);
      }
    };
    std::int64_t days = 0;
    for (const int length : row.month_lengths) {
      days += length;
    }
    check("related_iso", new_year->year);
    check("new_year_jdn", row.new_year);
    check("new_year_offset", row.new_year - chinese_anchor(row.year));
    check("days", days);
    if (field("table_entry_hex")) {
      check("table_entry_hex", chinese_entry(row, origin), true);
    }
    rows.push_back(std::move(row));
  }
  if (columns.empty()) {
    throw usage_error(origin + ": the listing is empty");
  }
  return rows;
}

void write_chinese_listing(output_buffer &out, const std::vector<chinese_year_row> &rows,
                           const std::string &origin) {
  out.put("related_iso\tchinese_year\tnew_year_gregorian\tnew_year_jdn\tleap_slot\t"
          "new_year_offset\tmonth_lengths\tdays\ttable_entry_hex\n");
  for (const chinese_year_row &row : rows) {
    const auto new_year = date_of(gregorian, row.new_year);
    char entry[16];
    std::snprintf(entry, sizeof entry, "%06x", static_cast<unsigned>(chinese_entry(row, origin)));
    out.put_int(new_year ? new_year->year : 0);
    out.put('\t');
    out.put_int(row.year);
    out.put('\t');
    out.put(gregorian_text(row.new_year));
    out.put('\t');
    out.put_int(row.new_year);
    out.put('\t');
    out.put_int(row.leap_slot);
    out.put('\t');
    out.put_int(row.new_year - chinese_anchor(row.year));
    out.put('\t');
    for (std::size_t i = 0; i < row.month_lengths.size(); ++i) {
      if (i > 0) {
        out.put(',');
      }
      out.put_int(row.month_lengths[i]);
    }
    out.put('\t');
    out.put_int(year_length(row));
    out.put('\t');
    out.put(entry);
    out.put('\n');
  }
}

std::string read_file(const std::string &name, std::size_t limit) {
  const std::string shown = name == "-" ? "standard input" : name;
  std::error_code error;
  if (name != "-" && std::filesystem::is_directory(name, error)) {
    throw usage_error("cannot read " + shown + ": it is a directory");
  }
  errno = 0;
  std::FILE *file = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    throw usage_error("cannot open " + shown + ": " + system_reason(errno));
  }
  // Read in pieces up to one byte past the limit, so that neither a huge
  // file nor an endless device is read whole.
  std::string text;
  char buffer[1 << 16];
  std::size_t got = 0;
  errno = 0;
  while (text.size() <= limit && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, got);
  }
  const bool failed = std::ferror(file) != 0;
  const int reason = errno;
  if (file != stdin) {
    std::fclose(file);
  }
  if (failed) {
    throw usage_error("cannot read " + shown + ": " + system_reason(reason));
  }
  if (text.size() > limit) {
    throw usage_error(shown + " is too large (more than " + std::to_string(limit) + " bytes)");
  }
  return text;
}

std::string system_reason(int error) {
  return error != 0 ? std::strerror(error) : "input/output error";
}

} // namespace cli
