// The months of a table in the library's byte format, read back for the
// tests: each month's first day number, its number and whether it is the
// leap month.
#ifndef TESSALY_LUNISOLAR_TESTS_TABLE_MONTHS_HPP
#define TESSALY_LUNISOLAR_TESTS_TABLE_MONTHS_HPP

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lunisolar_tests {

struct month {
  std::int32_t start = 0;
  std::int32_t year = 0; // Chinese year
  int number = 0;        // 1 to 12
  bool leap = false;
  bool operator==(const month &) const = default;
};

inline std::vector<unsigned char> read_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The months of every year of a table, and the day after its last month.
inline std::vector<month> table_months(const std::vector<unsigned char> &bytes,
                                       std::int32_t *end = nullptr) {
  std::vector<month> months;
  if (bytes.size() < 4) {
    return months;
  }
  const int count = static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
  const int first = static_cast<std::int16_t>(bytes[2] | bytes[3] << 8);
  std::int32_t day = 0;
  for (int i = 0; i < count && 4 + 3 * static_cast<std::size_t>(i) + 2 < bytes.size(); ++i) {
    const std::size_t at = 4 + 3 * static_cast<std::size_t>(i);
    const std::uint32_t entry = std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
                                std::uint32_t{bytes[at + 2]} << 16;
    const std::int32_t year = first + i;
    const auto code = static_cast<std::int32_t>(entry >> 13);
    const int leap_after = code % 14;
    day = 365 * year + year / 4 + 757862 + code / 14;
    int number = 1;
    for (int slot = 0; slot < (leap_after ? 13 : 12); ++slot) {
      const bool leap = leap_after != 0 && slot == leap_after;
      months.push_back({day, year, leap ? number - 1 : number, leap});
      if (!leap) {
        ++number;
      }
      day += (entry >> slot & 1) ? 30 : 29;
    }
  }
  if (end != nullptr) {
    *end = day;
  }
  return months;
}

} // namespace lunisolar_tests

#endif
