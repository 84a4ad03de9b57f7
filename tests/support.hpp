// Helpers shared by the tests.
#ifndef TESSALY_TEST_SUPPORT_HPP
#define TESSALY_TEST_SUPPORT_HPP

#include "calendar_list.hpp"
#include "core/calendars.hpp" // calendar index names and count only
#include "tessaly.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {

using tessaly::calendar_index;

// The calendars, as the calendar list has them: the first index (and the
// number) beyond them names none.
inline constexpr auto calendar_count = static_cast<std::uint32_t>(tessaly::support::calendar_count);
static_assert(calendar_count == tessaly::calendar_count,
              "the calendar list has a row for every calendar of the library");

struct date {
  std::int32_t day;
  std::int32_t month;
  std::int32_t year;
  bool operator==(const date &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const date &d) {
  return out << d.year << '-' << d.month << '-' << d.day;
}

// day_to_dmy with outputs preset to a sentinel, so that unwritten outputs show.
inline constexpr std::int32_t unwritten = 0x5eed;
inline date to_date(std::int32_t day_number, std::uint32_t calendar) {
  date d{unwritten, unwritten, unwritten};
  day_to_dmy(day_number, &d.day, &d.month, &d.year, calendar);
  return d;
}

inline std::int32_t to_day(const date &d, std::uint32_t calendar) {
  return dmy_to_day(d.day, d.month, d.year, static_cast<std::int32_t>(calendar));
}

// Converts a column of Unix days to calendar number `number` and the dates
// back in one call each: the number of days whose date differs from
// `expected` or that do not come back, the first five reported.
inline std::size_t wrong_both_ways(const std::vector<std::int32_t> &unix_days,
                                   const std::vector<date> &expected, std::int32_t number,
                                   std::ostream &report) {
  const auto n = static_cast<std::int32_t>(unix_days.size());
  std::vector<std::int32_t> day(unix_days.size()), month(day), year(day), back(day);
  to_calendar(unix_days.data(), &n, &number, day.data(), month.data(), year.data());
  from_calendar(back.data(), &n, &number, day.data(), month.data(), year.data());
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < unix_days.size(); ++i) {
    const date got{day[i], month[i], year[i]};
    if ((got != expected[i] || back[i] != unix_days[i]) && wrong++ < 5) {
      report << "Unix day " << unix_days[i] << ": " << got << " back " << back[i] << ", expected "
             << expected[i] << "\n";
    }
  }
  return wrong;
}

// The lines of a tab-separated file split into fields, its header line
// first.
inline std::vector<std::vector<std::string>> read_tsv_lines(const std::string &path) {
  std::ifstream in(path);
  if (!in) {
    throw std::runtime_error("cannot open " + path);
  }
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    for (std::string field; std::getline(s, field, '\t');) {
      fields.push_back(field);
    }
    lines.push_back(fields);
  }
  return lines;
}

// Rows of a tab-separated file, without its header line.
inline std::vector<std::vector<std::string>> read_tsv_file(const std::string &path) {
  std::vector<std::vector<std::string>> rows = read_tsv_lines(path);
  if (!rows.empty()) {
    rows.erase(rows.begin());
  }
  return rows;
}

// Rows of a tab-separated file as fields named by its header line (empty
// where a row is short).
inline std::vector<std::map<std::string, std::string>>
read_named_tsv_file(const std::string &path) {
  const std::vector<std::vector<std::string>> lines = read_tsv_lines(path);
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < lines[0].size(); ++i) {
      row[lines[0][i]] = i < lines[k].size() ? lines[k][i] : "";
    }
    rows.push_back(row);
  }
  return rows;
}

// The same of a file from the test data.
inline std::vector<std::vector<std::string>> read_tsv(const std::string &name) {
  return read_tsv_file(std::string(TESSALY_TEST_DATA_DIR) + "/" + name);
}

// A Chinese year table in the library's byte format.
inline std::vector<unsigned char> chinese_table(std::int16_t first_year,
                                                const std::vector<std::uint32_t> &entries,
                                                std::int16_t count_override = 0) {
  const auto count =
      count_override != 0 ? count_override : static_cast<std::int16_t>(entries.size());
  std::vector<unsigned char> bytes;
  auto put16 = [&](std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    bytes.push_back(static_cast<unsigned char>(u & 0xff));
    bytes.push_back(static_cast<unsigned char>(u >> 8));
  };
  put16(count);
  put16(first_year);
  for (std::uint32_t e : entries) {
    bytes.push_back(static_cast<unsigned char>(e & 0xff));
    bytes.push_back(static_cast<unsigned char>((e >> 8) & 0xff));
    bytes.push_back(static_cast<unsigned char>((e >> 16) & 0xff));
  }
  return bytes;
}

// Entry value from its fields: long-month bits, new-year offset, leap month
// position (0 for none, else the 1-based slot of the leap month).
inline std::uint32_t chinese_entry(std::uint32_t long_months, std::uint32_t offset,
                                   std::uint32_t leap_slot) {
  const std::uint32_t leap_after = leap_slot == 0 ? 0 : leap_slot - 1;
  return long_months | (14 * offset + leap_after) << 13;
}

// Installs a table for the lifetime of a scope and uninstalls it after.
class installed_chinese_table {
public:
  explicit installed_chinese_table(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {
    set_chinese_calendar_data(bytes_.data());
  }
  ~installed_chinese_table() { set_chinese_calendar_data(nullptr); }
  installed_chinese_table(const installed_chinese_table &) = delete;
  installed_chinese_table &operator=(const installed_chinese_table &) = delete;

private:
  std::vector<unsigned char> bytes_;
};

// Independent closed forms for the proleptic Gregorian and Julian calendars
// (years counted from 1 March, so that the leap day ends the year), giving
// day numbers for any 64-bit year.
inline std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
inline std::int64_t march_day_of_year(std::int64_t month, std::int64_t day) {
  return (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
}
inline std::int64_t reference_gregorian_day(std::int64_t year, std::int64_t month,
                                            std::int64_t day) {
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = floor_div(y, 400);
  const std::int64_t year_of_era = y - era * 400;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + march_day_of_year(month, day);
  return era * 146097 + day_of_era + 1721120; // 1 March of year 0
}
inline std::int64_t reference_julian_day(std::int64_t year, std::int64_t month, std::int64_t day) {
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = floor_div(y, 4);
  const std::int64_t year_of_era = y - era * 4;
  return era * 1461 + year_of_era * 365 + march_day_of_year(month, day) + 1721118;
}

} // namespace test

#endif
