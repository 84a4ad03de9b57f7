// Dates published outside this library: the official Persian new-year
// table, the French Republican calendar of the years it was in use, the
// range-table Persian form's limits, feasts and new years of the Coptic,
// Ethiopian, Indian national and Saudi calendars, and a second source of the
// Umm al-Qura tables.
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

struct published_date {
  std::uint32_t calendar;
  date in_calendar;
  date gregorian_date;
};

// New years and feasts as their authorities announce them.
const published_date published_dates[] = {
    // Ethiopian New Year (Enkutatash), 1 Meskerem; 12 September before a
    // Gregorian leap year, else 11 September.
    {tessaly::ethiopic, {1, 1, 2016}, {12, 9, 2023}},
    {tessaly::ethiopic, {1, 1, 2017}, {11, 9, 2024}},
    {tessaly::ethiopic, {1, 1, 2012}, {12, 9, 2019}},
    {tessaly::ethiopic_amete_alem, {1, 1, 7516}, {12, 9, 2023}},
    // Nayrouz, the Coptic new year, 1 Thout, on the same days.
    {tessaly::coptic, {1, 1, 1740}, {12, 9, 2023}},
    {tessaly::coptic, {1, 1, 1741}, {11, 9, 2024}},
    // 1 Chaitra, the Indian national new year; the calendar came into use
    // on 1 Chaitra 1879, 22 March 1957.
    {tessaly::indian, {1, 1, 1946}, {21, 3, 2024}},
    {tessaly::indian, {1, 1, 1945}, {22, 3, 2023}},
    {tessaly::indian, {1, 1, 1879}, {22, 3, 1957}},
    // Saudi dates by the Umm al-Qura calendar: Ramadan, Eid al-Fitr
    // (1 Shawwal), Eid al-Adha (10 Dhu al-Hijjah), the new year.
    {tessaly::umm_al_qura, {1, 9, 1445}, {11, 3, 2024}},
    {tessaly::umm_al_qura, {1, 10, 1445}, {10, 4, 2024}},
    {tessaly::umm_al_qura, {10, 12, 1445}, {16, 6, 2024}},
    {tessaly::umm_al_qura, {1, 1, 1446}, {7, 7, 2024}},
    {tessaly::umm_al_qura, {1, 9, 1444}, {23, 3, 2023}},
    {tessaly::umm_al_qura, {1, 10, 1444}, {21, 4, 2023}},
    // The Thai solar year has begun on 1 January since BE 2484 (1941); the
    // Republic of China counts from 1912.
    {tessaly::thai_solar, {1, 1, 2484}, {1, 1, 1941}},
    {tessaly::thai_solar, {1, 1, 2567}, {1, 1, 2024}},
    {tessaly::minguo, {1, 1, 1}, {1, 1, 1912}},
    {tessaly::minguo, {10, 10, 113}, {10, 10, 2024}},
    {tessaly::minguo, {31, 12, 0}, {31, 12, 1911}},
};

TEST(PublishedDates, NewCalendars) {
  for (const published_date &p : published_dates) {
    const std::int32_t day_number = to_day(p.gregorian_date, gregorian);
    EXPECT_EQ(to_day(p.in_calendar, p.calendar), day_number)
        << "calendar " << p.calendar << " " << p.in_calendar;
    EXPECT_EQ(to_date(day_number, p.calendar), p.in_calendar) << "calendar " << p.calendar;
  }
}

TEST(PublishedDates, IslamicEpochs) {
  // The astronomical epoch, 15 July 622 (Julian), is one day before the
  // civil one, and every date follows a day earlier.
  EXPECT_EQ(dmy_to_day(1, 1, 1, tessaly::islamic_thursday), to_day({15, 7, 622}, tessaly::julian));
  for (std::int32_t year = -2000; year <= 4000; year += 7) {
    for (std::int32_t month = 1; month <= 12; ++month) {
      ASSERT_EQ(dmy_to_day(1, month, year, tessaly::islamic_thursday),
                dmy_to_day(1, month, year, tessaly::islamic) - 1)
          << year << '-' << month;
    }
  }
}

// The first and last days of the table convert both ways; the days beside
// them have no Umm al-Qura date, and the search reports the year past the
// table that it tried. AH 1342 and 1601 do not lay out.
TEST(UmmAlQuraReference, EndsOfTheTable) {
  const std::int32_t first = to_day({1, 8, 1924}, gregorian);
  const std::int32_t last = to_day({25, 11, 2174}, gregorian);
  const date last_date = to_date(last, tessaly::umm_al_qura);
  EXPECT_EQ(to_date(first, tessaly::umm_al_qura), (date{1, 1, 1343}));
  EXPECT_EQ(last_date.month, 12);
  EXPECT_EQ(last_date.year, 1600);
  EXPECT_EQ(to_day(last_date, tessaly::umm_al_qura), last);
  EXPECT_EQ(to_day({1, 1, 1343}, tessaly::umm_al_qura), first);
  EXPECT_EQ(to_date(first - 1, tessaly::umm_al_qura), (date{-1, unwritten, 1342}));
  EXPECT_EQ(to_date(last + 1, tessaly::umm_al_qura), (date{-1, unwritten, 1601}));
  for (const date d : {date{1, 1, 1342}, date{29, 12, 1342}, date{1, 1, 1601}, date{1, 1, 1300}}) {
    EXPECT_EQ(to_day(d, tessaly::umm_al_qura), 0) << d;
  }
}

// Every month start of the published calendar, AH 1343 to 1500, as decided
// from its sources (the table's generator reads the same file), months of
// 28 and 31 days among them: both ways, with each month's length.
TEST(UmmAlQuraReference, PublishedMonthStarts) {
  const auto rows = read_tsv("../../tools/umm_al_qura/published-month-starts-1343-1500.tsv");
  ASSERT_EQ(rows.size(), 158u * 12 + 1); // and 1 Muharram 1501, which ends them
  std::map<std::int32_t, int> lengths;
  for (const auto &row : rows) {
    const std::int32_t year = std::stoi(row[0]), month = std::stoi(row[1]);
    const std::int32_t day_number = std::stoi(row[3]);
    ASSERT_EQ(to_day({1, month, year}, tessaly::umm_al_qura), day_number) << year << '-' << month;
    ASSERT_EQ(to_date(day_number, tessaly::umm_al_qura), (date{1, month, year}));
    if (row[4] != "-") {
      const std::int32_t length = std::stoi(row[4]);
      const date last_day = to_date(day_number + length - 1, tessaly::umm_al_qura);
      EXPECT_EQ(last_day, (date{length, month, year}));
      ++lengths[length];
    }
  }
  // Eight irregular months, in AH 1343 to 1364.
  const std::map<std::int32_t, int> expected = {{28, 5}, {29, 882}, {30, 1006}, {31, 3}};
  EXPECT_EQ(lengths, expected);
}

// Every day of AH 1343 to 1600 both ways: each day's date follows the
// previous day's (the next day of its month, or day 1 of the next month or
// year) and converts back to the day.
TEST(UmmAlQuraReference, EveryDayBothWays) {
  const std::int32_t first = to_day({1, 1, 1343}, tessaly::umm_al_qura);
  // Month 13 of a twelve-month year is the first day of the next.
  const std::int32_t last = to_day({1, 13, 1600}, tessaly::umm_al_qura) - 1;
  ASSERT_EQ(last, 2515426);
  date previous{29, 12, 1342}; // as if AH 1342 had been one
  for (std::int32_t n = first; n <= last; ++n) {
    const date d = to_date(n, tessaly::umm_al_qura);
    const bool next_day = d == date{previous.day + 1, previous.month, previous.year};
    const bool next_month =
        previous.day >= 28 && d.day == 1 &&
        (previous.month < 12 ? d.month == previous.month + 1 && d.year == previous.year
                             : d.month == 1 && d.year == previous.year + 1);
    ASSERT_TRUE(next_day || next_month) << n << ": " << d << " after " << previous;
    ASSERT_EQ(to_day(d, tessaly::umm_al_qura), n) << d;
    previous = d;
  }
  EXPECT_EQ(previous, (date{previous.day, 12, 1600}));
}

} // namespace
