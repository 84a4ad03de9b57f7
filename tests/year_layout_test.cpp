// Year layouts of every calendar through the dispatch: first days, lengths,
// month patterns and statuses.
#include "support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>
#include <set>
#include <tuple>
#include <vector>

using namespace tessaly;

namespace {

struct layout {
  std::int32_t status;
  std::int32_t first;
  std::int32_t next;
  std::array<std::int8_t, 14> months;

  std::int32_t length() const { return next - first; }
};

layout lay_out(std::int32_t year, std::uint32_t calendar) {
  layout l{};
  std::int32_t bounds[2] = {INT_MIN, INT_MIN};
  l.months.fill(99); // the dispatch must zero every entry itself
  l.status = year_layout(year, bounds, l.months.data(), calendar);
  l.first = bounds[0];
  l.next = bounds[1];
  return l;
}

using months = std::array<std::int8_t, 14>;

struct expected_year {
  std::uint32_t calendar;
  std::int32_t year;
  std::int32_t first;
  months lengths;
};

// First days and month lengths of years whose dates are published or follow
// from the calendars' definitions.
const expected_year expected_years[] = {
    {gregorian, 1970, 2440588, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {gregorian, 1, 1721426, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {julian, 1, 1721424, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {gregorian, 0, 1721060, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {julian, 0, 1721058, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {gregorian, 1900, 2415021, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {julian, 1900, 2415033, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {gregorian, 2000, 2451545, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {julian, 2000, 2451558, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {gregorian, -1, 1720695, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {julian, -1, 1720693, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {gregorian, -4, 1719599, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {julian, -4, 1719597, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {gregorian, -100, 1684536, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {gregorian, -400, 1574963, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},

    // Hebrew: year 1 is complete (355 days); 5774 a complete leap year;
    // 5775 regular; 5777 deficient; 5776 and 5779 complete leap years.
    {hebrew, 1, 347998, {30, 30, 30, 29, 30, 29, 0, 30, 29, 30, 29, 30, 29}},
    {hebrew, 5774, 2456541, {30, 30, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29}},
    {hebrew, 5775, 2456926, {30, 29, 30, 29, 30, 29, 0, 30, 29, 30, 29, 30, 29}},
    {hebrew, 5776, 2457280, {30, 30, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29}},
    {hebrew, 5777, 2457665, {30, 29, 29, 29, 30, 29, 0, 30, 29, 30, 29, 30, 29}},
    {hebrew, 5778, 2458018, {30, 29, 30, 29, 30, 29, 0, 30, 29, 30, 29, 30, 29}},
    {hebrew, 5779, 2458372, {30, 30, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29}},

    {islamic, 1, 1948440, {30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29}},
    {islamic, 1435, 2456602, {30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29}},
    {islamic, 1436, 2456956, {30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 30}},

    {french_republican, 1, 2375840, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 5}},
    {french_republican, 3, 2376570, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 6}},

    {persian, 1, 1948321, {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29}},
    {persian_modern, 1, 1948321, {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29}},
    {persian, 1393, 2456738, {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29}},
    {persian_modern, 1393, 2456738, {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29}},
    {persian, 1403, 2460390, {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 30}},
    {persian_modern, 1403, 2460390, {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29}},
    {persian, 1404, 2460756, {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29}},
    {persian_modern, 1404, 2460755, {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 30}},

    // Coptic and Ethiopic: year 1 from 29 August 284 (Julian); 1739 (Amete
    // Mihret 2015), a year of the form 4k + 3, has six epagomenal days, and
    // the next year begins on 12 September 2023 in all three eras.
    {coptic, 1, 1825030, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 5}},
    {coptic, 1739, 2459834, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 6}},
    {ethiopic, 2016, 2460200, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 5}},
    {ethiopic_amete_alem, 7516, 2460200, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 5}},

    // Saka 1946 begins on 21 March 2024, in a Gregorian leap year, with a
    // Chaitra of 31 days; 1945 on 22 March 2023.
    {indian, 1946, 2460391, {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 30}},
    {indian, 1945, 2460026, {30, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 30}},

    {islamic_thursday, 1, 1948439, {30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29}},
    // Umm al-Qura: the first year of the tables (12 November 1882) and
    // AH 1445 (19 July 2023).
    {umm_al_qura, 1300, 2408762, {30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29}},
    {umm_al_qura, 1445, 2460145, {29, 30, 30, 30, 29, 30, 29, 29, 30, 29, 29, 30}},

    {thai_solar, 2567, 2460311, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {minguo, 113, 2460311, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
};

TEST(YearLayout, UmmAlQuraOnlyWithinItsTables) {
  for (std::int32_t year : {1299, 1601, 0, -1300, INT_MIN, INT_MAX}) {
    EXPECT_EQ(lay_out(year, umm_al_qura).status, -1) << year;
  }
  EXPECT_EQ(lay_out(1600, umm_al_qura).next, 2515427); // 26 November 2174
}

TEST(YearLayout, PublishedYears) {
  for (const expected_year &e : expected_years) {
    SCOPED_TRACE(testing::Message() << "calendar " << e.calendar << " year " << e.year);
    const layout l = lay_out(e.year, e.calendar);
    ASSERT_EQ(l.status, 0);
    EXPECT_EQ(l.first, e.first);
    EXPECT_EQ(l.months, e.lengths);
    EXPECT_EQ(l.length(), std::accumulate(e.lengths.begin(), e.lengths.end(), 0));
  }
}

TEST(YearLayout, RejectedIndices) {
  for (std::uint32_t calendar :
       {6u, calendar_count, calendar_count + 1, 0xffffffffu, 0x80000000u}) {
    const layout l = lay_out(2000, calendar);
    EXPECT_EQ(l.status, -1) << calendar;
    EXPECT_EQ(l.months, months{}) << calendar; // zeroed even when rejected
  }
}

// Layouts of more than thirteen positions (the ISO weeks, the Bahá'í
// months): only long_year_layout lays them out, and every byte past the
// calendar's positions is zero; year_layout's fourteen bytes hold none.
TEST(YearLayout, LongLayouts) {
  auto long_layout = [](std::int32_t year, std::uint32_t calendar) {
    std::array<std::int8_t, long_month_slots> months{};
    months.fill(99);
    std::int32_t bounds[2] = {INT_MIN, INT_MIN};
    const std::int32_t status = long_year_layout(year, bounds, months.data(), calendar);
    return std::tuple{status, bounds[0], bounds[1], months};
  };
  for (const std::uint32_t calendar : {iso_week, bahai}) {
    const layout l = lay_out(2026, calendar);
    EXPECT_EQ(l.status, -1) << calendar;
    EXPECT_EQ(l.months, months{}) << calendar;
  }
  EXPECT_EQ(month_positions_of(iso_week), 53);
  EXPECT_EQ(month_positions_of(bahai), 20);
  EXPECT_EQ(month_positions_of(hebrew), 13);
  struct expected_long_year {
    std::uint32_t calendar;
    std::int32_t year;
    std::int32_t first, next;
    std::vector<std::int8_t> lengths;
  };
  const std::vector<std::int8_t> weeks_52(52, 7), weeks_53(53, 7);
  std::vector<std::int8_t> bahai_182(20, 19), bahai_183(20, 19);
  bahai_182[18] = 5; // Ayyám-i-Há to Naw-Rúz on 21 March 2026
  bahai_183[18] = 4;
  const expected_long_year years[] = {
      {iso_week, 2025, 2460675, 2461039, weeks_52}, // 30 December 2024 to 28 December 2025
      {iso_week, 2026, 2461039, 2461410, weeks_53}, // to 3 January 2027
      {iso_week, 1, 1721426, 1721790, weeks_52},    // 1 January 1, a Monday
      {bahai, 182, 2460755, 2461121, bahai_182},    // 20 March 2025
      {bahai, 183, 2461121, 2461486, bahai_183},    // 21 March 2026
      {bahai, 1, 2394647, 2395012,
       std::vector<std::int8_t>{19, 19, 19, 19, 19, 19, 19, 19, 19, 19,
                                19, 19, 19, 19, 19, 19, 19, 19, 4,  19}},
  };
  for (const expected_long_year &e : years) {
    const auto [status, first, next, lengths] = long_layout(e.year, e.calendar);
    ASSERT_EQ(status, 0) << e.calendar << " " << e.year;
    EXPECT_EQ(first, e.first) << e.year;
    EXPECT_EQ(next, e.next) << e.year;
    for (std::size_t m = 0; m < lengths.size(); ++m) {
      EXPECT_EQ(lengths[m], m < e.lengths.size() ? e.lengths[m] : 0) << e.year << " " << m;
    }
  }
  EXPECT_EQ(std::get<0>(long_layout(1222, bahai)), -1);
  EXPECT_EQ(std::get<0>(long_layout(1221, bahai)), 0);
  EXPECT_EQ(std::get<0>(long_layout(2026, julian_gregorian)), -1);
  // The thirteen-position calendars lay out the same either way.
  const layout short_form = lay_out(5784, hebrew);
  const auto [status, first, next, lengths] = long_layout(5784, hebrew);
  EXPECT_EQ(status, short_form.status);
  EXPECT_EQ(first, short_form.first);
  EXPECT_EQ(next, short_form.next);
  EXPECT_TRUE(std::equal(short_form.months.begin(), short_form.months.end(), lengths.begin()));
  EXPECT_TRUE(
      std::all_of(lengths.begin() + 14, lengths.end(), [](std::int8_t m) { return m == 0; }));
}

TEST(YearLayout, HebrewMoladAtEighteenHours) {
  // A molad of exactly 18 hours postpones like any later one.
  EXPECT_EQ(lay_out(-3840, hebrew).first, -1054941);
  EXPECT_EQ(lay_out(75795, hebrew).first, 28031514);
  // Year 193152's molad falls on the seventh day at exactly 18 hours.
  EXPECT_EQ(lay_out(193152, hebrew).first, 70895762);
  EXPECT_EQ(lay_out(193151, hebrew).length(), 354);
}

TEST(YearLayout, IslamicCycleIsTenThousandSixHundredThirtyOneDays) {
  for (std::int32_t year : {-6000000, -100000, -31, -30, -1, 0, 1, 29, 1400, 6000000}) {
    EXPECT_EQ(lay_out(year + 30, islamic).first - lay_out(year, islamic).first, 10631) << year;
  }
  // Leap years of the cycle.
  const std::set<std::int32_t> leaps = {2, 5, 7, 10, 13, 16, 18, 21, 24, 26, 29};
  for (std::int32_t base : {-60, 0, 1410}) {
    for (std::int32_t b = 0; b < 30; ++b) {
      EXPECT_EQ(lay_out(base + b, islamic).length(), leaps.count(b) ? 355 : 354) << base + b;
    }
  }
}

TEST(YearLayout, FrenchRepublicanRanges) {
  // Sextile years of the civil era, and the years around each change of
  // correction range (first days from the rule's own arithmetic).
  for (std::int32_t year = 1; year <= 20; ++year) {
    const bool sextile = year == 3 || year == 7 || year == 11 || year == 15 || year == 20;
    EXPECT_EQ(lay_out(year, french_republican).months[12], sextile ? 6 : 5) << year;
  }
  const std::pair<std::int32_t, std::int32_t> firsts[] = {
      {-815, 2077802}, {-814, 2078168}, {-493, 2195410}, {-492, 2195776}, {-332, 2254214},
      {-331, 2254579}, {-109, 2335663}, {-108, 2336028}, {-1, 2375109},   {0, 2375475},
      {143, 2427704},  {144, 2428069},  {300, 2485047},  {301, 2485412},  {486, 2552982},
      {487, 2553347},  {610, 2598272},  {611, 2598638},
  };
  for (auto [year, first] : firsts) {
    EXPECT_EQ(lay_out(year, french_republican).first, first) << year;
  }
}

TEST(YearLayout, PersianTableRange) {
  EXPECT_EQ(lay_out(-1097, persian).status, -1);
  EXPECT_EQ(lay_out(2328, persian).status, -1);
  EXPECT_EQ(lay_out(INT_MIN, persian).status, -1);
  EXPECT_EQ(lay_out(INT_MAX, persian).status, -1);
  EXPECT_EQ(lay_out(-1096, persian).status, 0);
  EXPECT_EQ(lay_out(-1096, persian).first, 1547650);
  // Year 2327 ends where the last range's formula puts year 2328.
  const layout last = lay_out(2327, persian);
  ASSERT_EQ(last.status, 0);
  EXPECT_TRUE(last.months[11] == 29 || last.months[11] == 30);
  EXPECT_EQ(last.next, 365 * 2328 + (303 * 2328 + 852) / 1250 + 1947955);
}

TEST(YearLayout, PersianArithmeticCycle) {
  for (std::int32_t year : {-5000000, -50000, -1, 0, 1, 474, 1403, 50000, 5000000}) {
    EXPECT_EQ(lay_out(year, persian_modern).status, 0) << year;
    EXPECT_EQ(lay_out(year + 2820, persian_modern).first - lay_out(year, persian_modern).first,
              1029983)
        << year;
  }
  EXPECT_EQ(persian_modern_jd0(1), 1948320);
  EXPECT_EQ(persian_modern_jd0(1404), 2460754);
  for (long year : {-50000L, -1L, 0L, 1403L, 50000L}) {
    EXPECT_EQ(persian_modern_jd0(year),
              lay_out(static_cast<std::int32_t>(year), persian_modern).first - 1);
  }
}

TEST(YearLayout, PersianDayZeroOutsideThirtyTwoBits) {
  EXPECT_EQ(persian_modern_jd0(INT_MAX), 0);
  EXPECT_EQ(persian_modern_jd0(INT_MIN), 0);
  EXPECT_EQ(persian_modern_jd0(6000000), 0);
  if constexpr (sizeof(long) > 4) {
    EXPECT_EQ(persian_modern_jd0(static_cast<long>(LLONG_MAX)), 0);
    EXPECT_EQ(persian_modern_jd0(static_cast<long>(LLONG_MIN)), 0);
    EXPECT_EQ(persian_modern_jd0(static_cast<long>(1) << 32 | 1), 0);
  }
}

TEST(YearLayout, ChineseByteOrderExample) {
  // Two years from 4660 (0x1234); each entry 0x699555: slots 1, 3, 5, ...,
  // 13 long; X = 844: new year 60 days after the anchor, leap month after
  // month 4.
  const test::installed_chinese_table table(
      {0x02, 0x00, 0x34, 0x12, 0x55, 0x95, 0x69, 0x55, 0x95, 0x69});
  const layout l = lay_out(4660, chinese);
  ASSERT_EQ(l.status, 0);
  EXPECT_EQ(l.first, 2459987);
  EXPECT_EQ(l.length(), 384);
  EXPECT_EQ(l.months, (months{30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 0}));
  EXPECT_EQ(get_chinese_intercalary_month(), 5);
  EXPECT_EQ(lay_out(4661, chinese).status, 0);
  EXPECT_EQ(lay_out(4659, chinese).status, -2);
  EXPECT_EQ(lay_out(4662, chinese).status, -2);
  EXPECT_EQ(lay_out(INT_MIN, chinese).status, -2);
  EXPECT_EQ(lay_out(INT_MAX, chinese).status, -2);
}

TEST(YearLayout, ChineseWithoutTable) {
  set_chinese_calendar_data(nullptr);
  EXPECT_EQ(lay_out(4660, chinese).status, -1);
}

TEST(YearLayout, ChineseLeapMonthCodes) {
  struct code_case {
    std::uint32_t x;
    std::int32_t intercalary;
    std::int8_t slot13;
  };
  const code_case cases[] = {
      {14 * 60 + 4, 5, 30},   // leap month after month 4: thirteen months
      {14 * 60 + 0, 0, 0},    // no leap month: slot 13 is empty, bit 12 ignored
      {14 * 60 + 13, 14, 30}, // 13 names no month but keeps slot 13
      {14 * 146 + 3, 4, 30},  // the largest code: offset 146
      {14 * 145 + 12, 13, 30}, {1, 2, 30},
  };
  for (const code_case &c : cases) {
    const test::installed_chinese_table table(test::chinese_table(100, {c.x << 13 | 0x1aaa}));
    const layout l = lay_out(100, chinese);
    ASSERT_EQ(l.status, 0);
    EXPECT_EQ(get_chinese_intercalary_month(), c.intercalary) << c.x;
    EXPECT_EQ(l.months[12], c.slot13) << c.x;
    EXPECT_EQ(l.months[1], 30);
    EXPECT_EQ(l.months[0], 29);
    EXPECT_EQ(l.first, 365 * 100 + 25 + 757862 + static_cast<std::int32_t>(c.x / 14));
  }
}

// Years at the ends of the 32-bit range fail rather than wrap, for every
// calendar with a rule of its own.
TEST(YearLayout, YearsBeyondTheDayRangeFail) {
  for (std::uint32_t calendar :
       {gregorian, julian, hebrew, islamic, french_republican, persian_modern}) {
    for (std::int32_t year : {INT_MIN, INT_MIN + 1, -7000000, 7000000, INT_MAX - 1, INT_MAX}) {
      EXPECT_EQ(lay_out(year, calendar).status, -1) << calendar << " " << year;
    }
  }
}

std::set<std::int32_t> allowed_lengths(std::uint32_t calendar) {
  switch (calendar) {
  case hebrew:
    return {353, 354, 355, 383, 384, 385};
  case islamic:
    return {354, 355};
  default:
    return {365, 366};
  }
}

// Consecutive years join up, years have lengths their calendar allows, and
// months have lengths from 0 to 31,
// over a wide range and at the ends of each domain.
TEST(YearLayout, ContiguousYears) {
  for (std::uint32_t calendar :
       {gregorian, julian, hebrew, islamic, french_republican, persian, persian_modern}) {
    std::vector<std::int32_t> years;
    for (std::int32_t y = -20000; y <= 20000; ++y) {
      years.push_back(y);
    }
    for (std::int32_t y = -6100000; y <= 6100000; y += 7919) {
      years.push_back(y);
    }
    for (std::int32_t y : years) {
      const layout here = lay_out(y, calendar);
      const layout next = lay_out(y + 1, calendar);
      if (here.status != 0) {
        continue;
      }
      ASSERT_EQ(here.months[13], 0);
      for (std::size_t m = 0; m < 13; ++m) {
        ASSERT_GE(here.months[m], 0);
        ASSERT_LE(here.months[m], 31);
      }
      if (next.status == 0) {
        ASSERT_EQ(here.next, next.first) << "calendar " << calendar << " year " << y;
      }
      ASSERT_TRUE(allowed_lengths(calendar).count(here.length()))
          << "calendar " << calendar << " year " << y << " has " << here.length() << " days";
    }
  }
}

} // namespace
