// The months of the historical almanacs where they differ from the
// computation (tools/lunisolar/corrections/*.tsv, compiled in), and their
// application to computed years.
#include "lunisolar.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace lunisolar {

namespace recorded_text {
extern const char china[];
extern const char korea[];
} // namespace recorded_text

namespace {

// Day number of a Gregorian date (Fliegel and Van Flandern).
std::int32_t day_number(int y, int m, int d) {
  const int a = (14 - m) / 12;
  const int yy = y + 4800 - a;
  const int mo = m + 12 * a - 3;
  return d + (153 * mo + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

std::int32_t parse_date(const std::string &text, const std::string &line) {
  int y = 0, m = 0, d = 0;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &rest) != 3) {
    throw std::logic_error("lunisolar: unreadable date in recorded month: " + line);
  }
  return day_number(y, m, d);
}

// Lines of `year	month	almanac	computed	source`: the Gregorian year the
// Chinese year begins in, the month (`6`, or `leap 6`), its first day in
// the almanac and in the computation (`-` when it has no such month).
std::vector<recorded_month> parse(const char *text) {
  std::vector<recorded_month> months;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line); // header
  while (std::getline(lines, line)) {
    if (line.empty()) {
      continue;
    }
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) {
      fields.push_back(field);
    }
    if (fields.size() != 5) {
      throw std::logic_error("lunisolar: a recorded month needs five fields: " + line);
    }
    recorded_month m;
    m.year = std::stoi(fields[0]) + 2637;
    m.leap = fields[1].rfind("leap ", 0) == 0;
    m.number = std::stoi(m.leap ? fields[1].substr(5) : fields[1]);
    m.first_day = parse_date(fields[2], line);
    m.computed_first_day = fields[3] == "-" ? 0 : parse_date(fields[3], line);
    m.source = fields[4];
    if (m.number < 1 || m.number > 12) {
      throw std::logic_error("lunisolar: no such month: " + line);
    }
    months.push_back(m);
  }
  return months;
}

struct flat_month {
  std::int32_t start;
  std::int32_t year;
  int number;
  bool leap;
};

} // namespace

const std::vector<recorded_month> &recorded_months(calendar c) {
  static const std::vector<recorded_month> china = parse(recorded_text::china);
  static const std::vector<recorded_month> korea = parse(recorded_text::korea);
  static const std::vector<recorded_month> none;
  switch (c) {
  case calendar::china:
    return china;
  case calendar::korea:
    return korea;
  case calendar::vietnam:
    break;
  }
  return none;
}

std::vector<year_months> apply_records(const std::vector<year_months> &years,
                                       const std::vector<recorded_month> &records) {
  if (years.empty()) {
    return years;
  }
  std::vector<flat_month> months;
  std::int32_t end = 0;
  for (const year_months &y : years) {
    std::int32_t day = y.new_year;
    int number = 1;
    for (std::size_t slot = 0; slot < y.month_lengths.size(); ++slot) {
      const bool leap = static_cast<std::int32_t>(slot) + 1 == y.leap_slot;
      months.push_back({day, y.year, leap ? number - 1 : number, leap});
      number += leap ? 0 : 1;
      day += y.month_lengths[slot];
    }
    end = day;
  }
  const std::int32_t first_year = years.front().year, last_year = years.back().year;
  for (const recorded_month &r : records) {
    if (r.year < first_year || r.year > last_year || r.first_day < months.front().start ||
        r.first_day >= end) {
      continue;
    }
    std::erase_if(months, [&](const flat_month &m) {
      const bool same_name = m.year == r.year && m.number == r.number && m.leap == r.leap;
      const bool other_leap = r.leap && m.year == r.year && m.leap;
      return same_name || other_leap || m.start == r.first_day;
    });
    months.push_back({r.first_day, r.year, r.number, r.leap});
  }
  std::sort(months.begin(), months.end(),
            [](const flat_month &a, const flat_month &b) { return a.start < b.start; });

  // Rebuild the years, requiring a calendar of them.
  std::vector<year_months> rebuilt;
  for (std::size_t k = 0; k < months.size(); ++k) {
    const flat_month &m = months[k];
    const std::int32_t next = k + 1 < months.size() ? months[k + 1].start : end;
    const int length = next - m.start;
    const bool opens_year = m.number == 1 && !m.leap;
    if (opens_year) {
      if (!rebuilt.empty() && rebuilt.back().year + 1 != m.year) {
        throw std::logic_error("lunisolar: the recorded months skip a year at " +
                               std::to_string(m.year));
      }
      year_months y;
      y.year = m.year;
      y.new_year = m.start;
      rebuilt.push_back(y);
    } else if (k == 0 || rebuilt.empty()) {
      throw std::logic_error("lunisolar: the recorded months do not begin with a new year");
    }
    year_months &y = rebuilt.back();
    const flat_month &previous = months[k == 0 ? 0 : k - 1];
    const bool in_order =
        opens_year || (m.year == y.year && (m.leap ? !previous.leap && m.number == previous.number
                                                   : m.number == previous.number + 1));
    if (!in_order || (m.leap && y.leap_slot != 0) || (length != 29 && length != 30)) {
      throw std::logic_error("lunisolar: the recorded months of " + std::to_string(m.year - 2637) +
                             " do not make a year");
    }
    y.month_lengths.push_back(length);
    if (m.leap) {
      y.leap_slot = static_cast<std::int32_t>(y.month_lengths.size());
    }
  }
  for (const year_months &y : rebuilt) {
    const std::size_t expected = y.leap_slot != 0 ? 13 : 12;
    if (y.month_lengths.size() != expected) {
      throw std::logic_error("lunisolar: the recorded months of " + std::to_string(y.year - 2637) +
                             " do not make a year");
    }
  }
  return rebuilt;
}

} // namespace lunisolar
