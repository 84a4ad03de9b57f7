// Dates published outside this library: the official Persian new-year
// table, the French Republican calendar of the years it was in use, and
// the range-table Persian form's limits.
#include "support.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace test;
using tessaly::french_republican;
using tessaly::gregorian;
using tessaly::persian;
using tessaly::persian_modern;

namespace {

std::int32_t year_length(std::int32_t year, std::uint32_t calendar) {
  return dmy_to_day(1, 1, year + 1, static_cast<std::int32_t>(calendar)) -
         dmy_to_day(1, 1, year, static_cast<std::int32_t>(calendar));
}

// The Institute of Geophysics of the University of Tehran publishes the new
// year (Nowruz) and leap years of 1206 to 1498.
TEST(PersianReference, RangeTableFormMatchesTheOfficialTable) {
  const auto rows = read_tsv("persian-nowruz-1206-1498.tsv");
  ASSERT_EQ(rows.size(), 293u);
  for (const auto &row : rows) {
    const std::int32_t year = std::stoi(row[0]);
    const bool leap = row[1] == "1";
    const std::int32_t nowruz = std::stoi(row[3]);
    EXPECT_EQ(dmy_to_day(1, 1, year, persian), nowruz) << year;
    EXPECT_EQ(year_length(year, persian), leap ? 366 : 365) << year;
    EXPECT_EQ(to_date(nowruz, persian), (date{1, 1, year}));
    const date eve = to_date(nowruz - 1, persian);
    EXPECT_EQ(eve.month, 12) << year;
    EXPECT_EQ(eve.year, year - 1) << year;
  }
}

// The 2820-year rule differs from the official table in five pairs of
// years: it moves the leap day by one year, early in 1209 and 1242, late in
// 1403, 1436 and 1469, so the second year of each pair begins a day off.
// That difference is why both forms exist.
TEST(PersianReference, ArithmeticFormDiffersInFivePairs) {
  const auto rows = read_tsv("persian-nowruz-1206-1498.tsv");
  const std::set<std::int32_t> leap_differs = {1209, 1210, 1242, 1243, 1403,
                                               1404, 1436, 1437, 1469, 1470};
  const std::map<std::int32_t, std::int32_t> nowruz_differs = {
      {1210, 1}, {1243, 1}, {1404, -1}, {1437, -1}, {1470, -1}};
  for (const auto &row : rows) {
    const std::int32_t year = std::stoi(row[0]);
    const bool leap = row[1] == "1";
    const std::int32_t nowruz = std::stoi(row[3]);
    EXPECT_EQ(year_length(year, persian_modern) != (leap ? 366 : 365),
              leap_differs.count(year) == 1)
        << year;
    const std::int32_t arithmetic = dmy_to_day(1, 1, year, persian_modern);
    const auto differs = nowruz_differs.find(year);
    EXPECT_EQ(arithmetic, nowruz + (differs == nowruz_differs.end() ? 0 : differs->second)) << year;
    EXPECT_EQ(persian_modern_jd0(year), arithmetic - 1) << year;
  }
}

TEST(PersianReference, RangeTableFormConvertsOnlyWithinItsYears) {
  // The search starts from an estimate that reaches 2328 on 11 of month 6
  // of 2326 and gives up there; below year -1096 nothing lays out.
  EXPECT_EQ(to_date(2797673, persian), (date{10, 6, 2326}));
  EXPECT_EQ(to_date(2797674, persian), (date{-1, unwritten, 2328}));
  EXPECT_EQ(dmy_to_day(11, 6, 2326, persian), 2797674);
  EXPECT_EQ(to_date(1547650, persian), (date{1, 1, -1096}));
  EXPECT_EQ(to_date(1547649, persian).day, -1);
  // Dates of year 2327 still convert to day numbers, up to its last day.
  const std::int32_t last = dmy_to_day(1, 1, 2328, persian_modern);
  EXPECT_NE(dmy_to_day(1, 1, 2327, persian), 0);
  EXPECT_EQ(dmy_to_day(1, 1, 2328, persian), 0);
  EXPECT_EQ(dmy_to_day(1, 13, 2327, persian), last); // both forms agree on that day
}

// The French Republican calendar was in civil use from year 1 to year 14;
// its years began on these Gregorian dates, and it ended on 1 January
// 1806, 11 Nivose of year 14.
TEST(FrenchRepublicanReference, CivilYears) {
  const date new_years[14] = {
      {22, 9, 1792}, {22, 9, 1793}, {22, 9, 1794}, {23, 9, 1795}, {22, 9, 1796},
      {22, 9, 1797}, {22, 9, 1798}, {23, 9, 1799}, {23, 9, 1800}, {23, 9, 1801},
      {23, 9, 1802}, {24, 9, 1803}, {23, 9, 1804}, {23, 9, 1805},
  };
  for (std::int32_t year = 1; year <= 14; ++year) {
    const std::int32_t first = to_day(new_years[year - 1], gregorian);
    EXPECT_EQ(dmy_to_day(1, 1, year, french_republican), first) << year;
    EXPECT_EQ(to_date(first, french_republican), (date{1, 1, year}));
  }
  // 18 Brumaire of year 8 is 9 November 1799; the last day of year 3 is its
  // sixth complementary day.
  EXPECT_EQ(dmy_to_day(18, 2, 8, french_republican), to_day({9, 11, 1799}, gregorian));
  EXPECT_EQ(to_date(to_day({22, 9, 1795}, gregorian), french_republican), (date{6, 13, 3}));
  EXPECT_EQ(dmy_to_day(11, 4, 14, french_republican), to_day({1, 1, 1806}, gregorian));
}

TEST(FrenchRepublicanReference, NewYearStaysNearTheEquinox) {
  for (std::int32_t year = -3000 - 1791; year <= 5000 - 1791; ++year) {
    const date g = to_date(dmy_to_day(1, 1, year, french_republican), gregorian);
    ASSERT_EQ(g.month, 9) << year;
    ASSERT_GE(g.day, 20) << year;
    ASSERT_LE(g.day, 25) << year;
  }
}

} // namespace
