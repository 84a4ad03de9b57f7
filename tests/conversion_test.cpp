// The scalar conversions: published anchor dates, the reform-joined
// calendar, unvalidated days and months, failure values, and the limits of
// the 32-bit domain.
#include "support.hpp"

#include <gtest/gtest.h>

#include <climits>

using namespace test;
using tessaly::french_republican;
using tessaly::gregorian;
using tessaly::hebrew;
using tessaly::islamic;
using tessaly::julian;
using tessaly::julian_gregorian;
using tessaly::persian;
using tessaly::persian_modern;

namespace {

struct anchor {
  date when;
  std::uint32_t calendar;
  std::int32_t day_number;
};

// Dates whose day numbers are known from outside the library.
const anchor anchors[] = {
    {{1, 1, 1970}, gregorian, 2440588},
    {{1, 3, 1900}, gregorian, 2415080},
    {{1, 3, 1900}, julian, 2415093},
    {{1, 1, 1}, gregorian, 1721426},
    {{1, 1, 1}, julian, 1721424},
    {{1, 1, 0}, gregorian, 1721060},
    {{1, 1, 0}, julian, 1721058},
    {{1, 1, -4712}, julian, 0},      // the Julian Day epoch
    {{24, 11, -4713}, gregorian, 0}, // the same day, proleptic Gregorian
    {{29, 2, 2000}, gregorian, 2451604},
    {{4, 10, 1582}, julian_gregorian, 2299160},
    {{15, 10, 1582}, julian_gregorian, 2299161},
    {{1, 1, 5775}, hebrew, 2456926}, // 25 September 2014
    {{1, 1, 1}, hebrew, 347998},
    {{1, 1, 1}, islamic, 1948440},    // 16 July 622, Julian
    {{1, 1, 1436}, islamic, 2456956}, // 25 October 2014
    {{1, 1, 1}, french_republican, 2375840},
    {{1, 1, 1}, persian, 1948321},
    {{1, 1, 1}, persian_modern, 1948321},
    {{1, 1, 1393}, persian, 2456738}, // 21 March 2014
};

TEST(Conversion, AnchorsBothWays) {
  for (const anchor &a : anchors) {
    SCOPED_TRACE(testing::Message() << "calendar " << a.calendar << " date " << a.when);
    EXPECT_EQ(to_day(a.when, a.calendar), a.day_number);
    EXPECT_EQ(to_date(a.day_number, a.calendar), a.when);
  }
}

TEST(Conversion, ReformJoinedCalendar) {
  // 5 October 1582 counts as Julian and names the same day as 15 October;
  // 6 to 14 October are read as Gregorian dates.
  EXPECT_EQ(dmy_to_day(5, 10, 1582, julian_gregorian), 2299161);
  EXPECT_EQ(dmy_to_day(6, 10, 1582, julian_gregorian), 2299152);
  EXPECT_EQ(dmy_to_day(14, 10, 1582, julian_gregorian), 2299160);
  EXPECT_EQ(dmy_to_day(31, 12, 1581, julian_gregorian), dmy_to_day(31, 12, 1581, julian));
  EXPECT_EQ(dmy_to_day(1, 11, 1582, julian_gregorian), dmy_to_day(1, 11, 1582, gregorian));
  EXPECT_EQ(dmy_to_day(30, 9, 1582, julian_gregorian), dmy_to_day(30, 9, 1582, julian));

  EXPECT_EQ(to_date(2299160, julian_gregorian), (date{4, 10, 1582}));
  EXPECT_EQ(to_date(2299161, julian_gregorian), (date{15, 10, 1582}));
  // The choice of rule is made once per day number, so the year search of
  // a day just before the reform never strays into Gregorian years.
  for (std::int32_t n = 2299161 - 800; n < 2299161 + 800; ++n) {
    const std::uint32_t rule = n <= 2299160 ? julian : gregorian;
    EXPECT_EQ(to_date(n, julian_gregorian), to_date(n, rule)) << n;
  }
}

TEST(Conversion, DaysAndMonthsAreNotValidated) {
  EXPECT_EQ(dmy_to_day(32, 1, 1970, gregorian), dmy_to_day(1, 2, 1970, gregorian));
  EXPECT_EQ(dmy_to_day(0, 3, 1970, gregorian), dmy_to_day(28, 2, 1970, gregorian));
  EXPECT_EQ(dmy_to_day(-364, 1, 1970, gregorian), dmy_to_day(1, 1, 1969, gregorian));
  EXPECT_EQ(dmy_to_day(400, 12, 1970, gregorian), dmy_to_day(400, 12, 1970, gregorian));
  for (std::int32_t month : {0, -1, -100, INT_MIN}) {
    EXPECT_EQ(dmy_to_day(10, month, 1970, gregorian), dmy_to_day(10, 1, 1970, gregorian)) << month;
  }
  // Month 13 exists in the layout of every calendar (of length 0 in most):
  // it starts where the year ends.
  EXPECT_EQ(dmy_to_day(1, 13, 1970, gregorian), dmy_to_day(1, 1, 1971, gregorian));
}

TEST(Conversion, MonthsAboveThirteenFail) {
  for (std::int32_t month : {14, 15, 16, 100, INT_MAX}) {
    EXPECT_EQ(dmy_to_day(1, month, 1970, gregorian), 0) << month;
    EXPECT_EQ(dmy_to_day(1, month, 5775, hebrew), 0) << month;
  }
}

TEST(Conversion, ResultsBeyondThirtyTwoBitsFail) {
  EXPECT_EQ(dmy_to_day(INT_MAX, 1, 1970, gregorian), 0);
  EXPECT_EQ(dmy_to_day(INT_MIN, 1, -4712, julian), 0);
  // The largest day that still fits converts.
  EXPECT_EQ(dmy_to_day(INT_MAX - 2440587, 1, 1970, gregorian), INT_MAX);
}

TEST(Conversion, InvalidCalendarIndex) {
  for (std::uint32_t calendar : {calendar_count, calendar_count + 1, 0xffffffffu, 0x80000000u}) {
    EXPECT_EQ(dmy_to_day(1, 1, 1970, static_cast<std::int32_t>(calendar)), 0) << calendar;
    // Only the day is written.
    EXPECT_EQ(to_date(2440588, calendar), (date{-1, unwritten, unwritten})) << calendar;
  }
}

TEST(Conversion, HebrewCommonYearSkipsPositionSeven) {
  // 5775 is a common year: position 6 (Adar) is followed by position 8
  // (Nisan), in both directions.
  const std::int32_t last_of_adar = dmy_to_day(29, 6, 5775, hebrew);
  EXPECT_EQ(to_date(last_of_adar, hebrew), (date{29, 6, 5775}));
  EXPECT_EQ(to_date(last_of_adar + 1, hebrew), (date{1, 8, 5775}));
  EXPECT_EQ(dmy_to_day(1, 7, 5775, hebrew), last_of_adar + 1);
  EXPECT_EQ(dmy_to_day(1, 8, 5775, hebrew), last_of_adar + 1);
  const std::int32_t first = dmy_to_day(1, 1, 5775, hebrew);
  const std::int32_t next = dmy_to_day(1, 1, 5776, hebrew);
  for (std::int32_t n = first; n < next; ++n) {
    EXPECT_NE(to_date(n, hebrew).month, 7) << n;
  }
}

// Every calendar and every 32-bit day number returns; where the conversion
// succeeds it is a date that converts back. Near the ends of the range the
// year estimate is thousands of years off, and the search must get there.
TEST(Conversion, EndsOfTheThirtyTwoBitRange) {
  for (std::uint32_t calendar = 0; calendar < tessaly::calendar_count; ++calendar) {
    for (std::int64_t base : {std::int64_t{INT_MIN}, std::int64_t{INT_MAX} - 2000}) {
      for (std::int64_t k = 0; k <= 2000; k += 7) {
        const auto n = static_cast<std::int32_t>(base + k);
        const date d = to_date(n, calendar);
        if (d.day != -1) {
          EXPECT_EQ(to_day(d, calendar), n) << "calendar " << calendar << " day " << n;
        } else {
          EXPECT_EQ(d.month, unwritten);
        }
      }
    }
  }
}

// Far dates that convert need a long search: the estimate runs some 3900
// years (6000 for the Islamic calendar) away from the true year.
TEST(Conversion, FarDatesConvert) {
  struct far {
    std::uint32_t calendar;
    date when;
  };
  const far cases[] = {
      {gregorian, {1, 1, 5800000}},
      {gregorian, {1, 1, -5800000}},
      {julian, {1, 1, 5800000}},
      {julian, {1, 1, -5800000}},
      {hebrew, {1, 1, 5800000}},
      {hebrew, {1, 1, -5800000}},
      {islamic, {1, 1, 6000000}},
      {islamic, {1, 1, -6000000}},
      {french_republican, {1, 1, 5800000}},
      {french_republican, {1, 1, -5800000}},
      {persian_modern, {1, 1, 5800000}},
      {persian_modern, {1, 1, -5800000}},
  };
  for (const far &c : cases) {
    const std::int32_t n = to_day(c.when, c.calendar);
    ASSERT_NE(n, 0) << c.when;
    EXPECT_EQ(to_date(n, c.calendar), c.when) << "calendar " << c.calendar;
  }
}

} // namespace
