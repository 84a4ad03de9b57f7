// Reading the reference data of the Hindu tables' tests (tests/data) and
// the shipped tables (data/hindu).
#ifndef TESSALY_HINDU_TEST_DATA_HPP
#define TESSALY_HINDU_TEST_DATA_HPP

#include "calendars.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hindu_tests {

// Binary mode keeps every byte as stored, with no newline translation; a file that cannot be
// opened throws, while an empty one gives an empty vector.
inline std::vector<unsigned char> read_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path);
  }
  // The iterator pair selects the vector's range constructor despite the braces, since iterators
  // do not convert to unsigned char.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<unsigned char> shipped(const std::string &name) {
  return read_bytes(std::string(HINDU_DATA_DIR) + "/" + name);
}

// A tab-separated table with a header row, as rows of named fields.
using row = std::map<std::string, std::string>;
inline std::vector<row> read_table(const std::string &path) {
  std::ifstream in(path);
  if (!in) {
    throw std::runtime_error("cannot read " + path);
  }
  std::vector<std::string> header;
  std::vector<row> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    // Splitting this way keeps empty fields between tabs but yields none after a trailing tab, so
    // "a\t\t" gives "a" and one empty field.
    for (std::string field; std::getline(split, field, '\t');) {
      fields.push_back(field);
    }
    // Blank lines ahead of the header leave it empty and are passed over; a later blank line
    // becomes a row of empty fields.
    if (header.empty()) {
      header = fields;
      continue;
    }
    row r;
    for (std::size_t i = 0; i < header.size(); ++i) {
      // Short rows are padded with empty strings, so each header name is present in each row;
      // fields beyond the header are dropped.
      r[header[i]] = i < fields.size() ? fields[i] : "";
    }
    rows.push_back(r);
  }
  return rows;
}

inline std::vector<row> reference(const std::string &name) {
  return read_table(std::string(HINDU_TEST_DATA_DIR) + "/" + name);
}

inline std::int32_t date_day(const std::string &iso) {
  int y = 0, m = 0, d = 0;
  // Text after the third number is ignored, so a full moment also passes and gives its written
  // date.
  if (std::sscanf(iso.c_str(), "%d-%d-%d", &y, &m, &d) != 3) {
    throw std::runtime_error("not a date: " + iso);
  }
  return hindu::day_number(y, m, d);
}

inline std::string date_text(std::int32_t day) {
  const hindu::civil_date g = hindu::gregorian(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", g.year, g.month, g.day);
  return text;
}

// A moment written YYYY-MM-DDTHH:MM:SS followed by Z or +05:30, as a Julian
// date in UT.
inline double moment_ut(const std::string &text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) {
    throw std::runtime_error("not a moment: " + text);
  }
  double offset_hours = 0;
  if (text.find("+05:30") != std::string::npos) {
    offset_hours = 5.5;
  } else if (text.back() != 'Z') {
    throw std::runtime_error("a moment without its zone: " + text);
  }
  // The day number stands for noon, so half a day is taken off to reach midnight. At
  // 00:00:00+05:30 the hour term is -5.5 / 24, which falls on the previous UT day.
  return hindu::day_number(y, mo, d) - 0.5 + (h - offset_hours) / 24.0 + mi / 1440.0 + s / 86400.0;
}

} // namespace hindu_tests

#endif
