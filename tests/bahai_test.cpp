// The Bahá'í calendar against the days the Bahá'í World Centre published for
// 172 to 221 BE, against the shipped listing of every year from 172 to 1221,
// and before 172 against a closed form of its own (every year from 21
// March), in both directions.
#include "support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace test;

namespace {

constexpr std::int32_t bahai = TESSALY_BAHAI;
constexpr std::uint32_t bahai_index = TESSALY_BAHAI - 1;

std::int32_t day_number_of_text(const std::string &text) {
  int y = 0, m = 0, d = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d), 3) << text;
  return static_cast<std::int32_t>(reference_gregorian_day(y, m, d));
}

std::int32_t naw_ruz(std::int32_t year) {
  return dmy_to_day(1, 1, year, bahai_index);
}
std::int32_t ayyam_i_ha(std::int32_t year) {
  return dmy_to_day(1, 20, year, bahai_index) - dmy_to_day(1, 19, year, bahai_index);
}

std::vector<std::vector<std::string>> shipped(const std::string &name) {
  return read_tsv_file(std::string(TESSALY_DATA_DIR) + "/" + name);
}

// The World Centre's table of 172 to 221: Naw-Rúz and Ayyám-i-Há of each
// year (the Birth of the Báb is the support library's, see its tests).
TEST(Bahai, ThePublishedYears) {
  const auto rows = shipped("bahai-published-172-221.tsv");
  ASSERT_EQ(rows.size(), 50u);
  for (const auto &row : rows) {
    const std::int32_t year = std::stoi(row[0]);
    const std::int32_t first = day_number_of_text(row[1]);
    EXPECT_EQ(naw_ruz(year), first) << year;
    EXPECT_EQ(ayyam_i_ha(year), std::stoi(row[2])) << year;
    EXPECT_EQ(to_date(first, bahai_index), (date{1, 1, year}));
    EXPECT_EQ(to_date(first - 1, bahai_index), (date{19, 20, year - 1}));
  }
  // As published: Naw-Rúz 2025 on 20 March, 2026 on 21 March (the equinox
  // three seconds after sunset at Tehran).
  EXPECT_EQ(naw_ruz(182), reference_gregorian_day(2025, 3, 20));
  EXPECT_EQ(naw_ruz(183), reference_gregorian_day(2026, 3, 21));
}

// Every year of the listing, 172 to 1221, and nothing after it: the table
// ends with the Naw-Rúz of 1222.
TEST(Bahai, TheShippedYearsAndTheirEnd) {
  const auto rows = shipped("bahai-years-172-1221.tsv");
  ASSERT_EQ(rows.size(), 1050u);
  for (const auto &row : rows) {
    const std::int32_t year = std::stoi(row[0]);
    ASSERT_EQ(naw_ruz(year), day_number_of_text(row[1])) << year;
    ASSERT_EQ(ayyam_i_ha(year), std::stoi(row[6])) << year;
  }
  const std::int32_t end = static_cast<std::int32_t>(reference_gregorian_day(3065, 3, 20));
  EXPECT_EQ(to_date(end - 1, bahai_index), (date{19, 20, 1221}));
  EXPECT_EQ(to_date(end, bahai_index).day, -1);
  EXPECT_EQ(naw_ruz(1222), 0);
  EXPECT_EQ(dmy_to_day(19, 20, 1221, bahai_index), end - 1);
}

// The close cases of the listing (the equinox within ten minutes of sunset
// at Tehran) decide the day on either side of a sunset: each is the
// listing's day, and 2026 (+3 s) and 2059 (-130 s) as named.
TEST(Bahai, TheCloseCases) {
  int close = 0;
  for (const auto &row : shipped("bahai-years-172-1221.tsv")) {
    const std::int32_t seconds = std::stoi(row[5]);
    if (seconds >= -600 && seconds <= 600) {
      ++close;
      EXPECT_EQ(naw_ruz(std::stoi(row[0])), day_number_of_text(row[1])) << row[0];
    }
  }
  EXPECT_GT(close, 0);
  EXPECT_EQ(naw_ruz(183), reference_gregorian_day(2026, 3, 21));
  EXPECT_EQ(naw_ruz(216), reference_gregorian_day(2059, 3, 20));
}

// Before 172 a year begins on 21 March and its Ayyám-i-Há has five days
// when the February inside it has 29: every day of Gregorian years -9999
// to 2015, both ways.
TEST(Bahai, TheYearsFrom21MarchBothWays) {
  const std::int64_t first = reference_gregorian_day(-9999, 3, 21);
  const std::int64_t last = reference_gregorian_day(2015, 3, 20);
  std::vector<std::int32_t> unix_days;
  std::vector<date> expected;
  std::int64_t g = -9999;
  for (std::int64_t d = first; d <= last; ++d) {
    if (d == reference_gregorian_day(g + 1, 3, 21)) {
      ++g;
    }
    const std::int64_t start = reference_gregorian_day(g, 3, 21);
    const std::int64_t length = reference_gregorian_day(g + 1, 3, 21) - start;
    const std::int64_t offset = d - start;
    const std::int64_t ala = length - 19;
    const std::int64_t month = offset < 342 ? offset / 19 + 1 : (offset < ala ? 19 : 20);
    const std::int64_t day =
        offset < 342 ? offset % 19 + 1 : (offset < ala ? offset - 341 : offset - ala + 1);
    unix_days.push_back(static_cast<std::int32_t>(d - 2440588));
    expected.push_back({static_cast<std::int32_t>(day), static_cast<std::int32_t>(month),
                        static_cast<std::int32_t>(g - 1843)});
  }
  std::ostringstream report;
  EXPECT_EQ(wrong_both_ways(unix_days, expected, bahai, report), 0u) << report.str();
  // Year 1 from 21 March 1844; Ayyám-i-Há of five days in 2 (February 1846
  // has 28 days: four) and 4 (February 1848 has 29: five).
  EXPECT_EQ(naw_ruz(1), reference_gregorian_day(1844, 3, 21));
  EXPECT_EQ(ayyam_i_ha(2), 4);
  EXPECT_EQ(ayyam_i_ha(4), 5);
  EXPECT_EQ(naw_ruz(171), reference_gregorian_day(2014, 3, 21));
  EXPECT_EQ(ayyam_i_ha(171), 4); // to the Naw-Rúz of 172 on 21 March 2015
}

// Months and days run on as in every calendar; positions beyond 20 give 0.
TEST(Bahai, MonthsAndDaysRunOn) {
  const std::int32_t first = naw_ruz(182);
  EXPECT_EQ(dmy_to_day(20, 1, 182, bahai_index), first + 19);
  EXPECT_EQ(dmy_to_day(1, 0, 182, bahai_index), first);
  EXPECT_EQ(dmy_to_day(6, 19, 182, bahai_index), dmy_to_day(1, 20, 182, bahai_index)); // five
  EXPECT_EQ(dmy_to_day(1, 21, 182, bahai_index), 0);
}

} // namespace
