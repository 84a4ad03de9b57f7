// Properties over wide ranges: every successful conversion converts back,
// dates come out in order, and the Gregorian and Julian calendars agree
// with independent closed forms.
#include "support.hpp"

#include <gtest/gtest.h>

#include <climits>

using namespace test;

namespace {

// Every day in `count` days from `first`, then a sample across the whole
// 32-bit range with a stride that is prime to most periods.
template <typename Check> void for_days_around_present_and_whole_range(Check check) {
  for (std::int32_t n = 2440588 - 1500000; n < 2440588 + 1500000; ++n) {
    check(n);
  }
  for (std::int64_t n = INT_MIN; n <= INT_MAX; n += 4294967 * 3 + 1) {
    check(static_cast<std::int32_t>(n));
  }
  check(INT_MIN);
  check(INT_MAX);
}

class RoundTrip : public testing::TestWithParam<std::uint32_t> {};

TEST_P(RoundTrip, DayToDateToDay) {
  const std::uint32_t calendar = GetParam();
  std::int64_t converted = 0;
  for_days_around_present_and_whole_range([&](std::int32_t n) {
    const date d = to_date(n, calendar);
    if (d.day == -1) {
      ASSERT_EQ(d.month, unwritten) << n;
      return;
    }
    ++converted;
    ASSERT_GE(d.day, 1) << n;
    ASSERT_GE(d.month, 1) << n;
    ASSERT_LE(d.month, 13) << n;
    ASSERT_EQ(to_day(d, calendar), n) << "calendar " << calendar << " date " << d;
  });
  // Around the present every day converts, except in the range-table
  // Persian form, which covers only years -1096 to 2327.
  EXPECT_GT(converted, calendar == tessaly::persian ? 880000 : 3000000);
}

TEST_P(RoundTrip, ConsecutiveDaysAreConsecutiveDates) {
  const std::uint32_t calendar = GetParam();
  date previous = to_date(2440588 - 400000, calendar);
  for (std::int32_t n = 2440588 - 400000 + 1; n < 2440588 + 400000; ++n) {
    const date d = to_date(n, calendar);
    if (d.day == -1 || previous.day == -1) {
      previous = d;
      continue;
    }
    const bool next_day =
        d.year == previous.year && d.month == previous.month && d.day == previous.day + 1;
    const bool next_month = d.year == previous.year && d.month > previous.month && d.day == 1;
    const bool next_year = d.year == previous.year + 1 && d.day == 1 && d.month == 1;
    const bool reform = calendar == tessaly::julian_gregorian && previous == date{4, 10, 1582} &&
                        d == date{15, 10, 1582};
    ASSERT_TRUE(next_day || next_month || next_year || reform)
        << "calendar " << calendar << ": " << previous << " then " << d;
    previous = d;
  }
}

// The Chinese calendar needs a table; it has its own tests.
INSTANTIATE_TEST_SUITE_P(AllRuleCalendars, RoundTrip,
                         testing::Values(tessaly::gregorian, tessaly::julian, tessaly::hebrew,
                                         tessaly::islamic, tessaly::french_republican,
                                         tessaly::persian, tessaly::julian_gregorian,
                                         tessaly::persian_modern));

TEST(ClosedForms, GregorianAndJulianAgreeEveryDay) {
  // Every day of years -10000 to 10000, both directions.
  const auto first = static_cast<std::int32_t>(reference_gregorian_day(-10000, 1, 1));
  const auto last = static_cast<std::int32_t>(reference_gregorian_day(10000, 12, 31));
  for (std::int32_t n = first; n <= last; ++n) {
    const date g = to_date(n, tessaly::gregorian);
    ASSERT_EQ(reference_gregorian_day(g.year, g.month, g.day), n) << g;
    ASSERT_LE(g.day, reference_gregorian_day(g.year, g.month + 1, 1) -
                         reference_gregorian_day(g.year, g.month, 1))
        << g;
    const date j = to_date(n, tessaly::julian);
    ASSERT_EQ(reference_julian_day(j.year, j.month, j.day), n) << j;
  }
}

TEST(ClosedForms, FirstDaysAcrossTheDomain) {
  for (std::int32_t year = -5800000; year <= 5800000; year += 997) {
    ASSERT_EQ(dmy_to_day(1, 1, year, tessaly::gregorian), reference_gregorian_day(year, 1, 1))
        << year;
    ASSERT_EQ(dmy_to_day(1, 3, year, tessaly::julian), reference_julian_day(year, 3, 1)) << year;
  }
}

} // namespace
