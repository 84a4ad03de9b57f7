// The vector entry points: every argument by address, Unix days on the
// host's side, calendar numbers from 1.
#include "support.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

using namespace test;

namespace {

constexpr std::int32_t failed_unix_day = -2440588;

struct columns {
  std::vector<std::int32_t> day, month, year;
  explicit columns(std::size_t n, std::int32_t fill = unwritten)
      : day(n, fill), month(n, fill), year(n, fill) {}
};

columns convert_to(const std::vector<std::int32_t> &days, std::int32_t calendar) {
  columns out(days.size());
  const auto n = static_cast<std::int32_t>(days.size());
  to_calendar(days.data(), &n, &calendar, out.day.data(), out.month.data(), out.year.data());
  return out;
}

std::vector<std::int32_t> convert_from(const columns &in, std::int32_t calendar) {
  std::vector<std::int32_t> days(in.day.size(), unwritten);
  const auto n = static_cast<std::int32_t>(days.size());
  from_calendar(days.data(), &n, &calendar, in.day.data(), in.month.data(), in.year.data());
  return days;
}

TEST(Vector, UnixEpochAndReform) {
  const columns epoch = convert_to({0}, 1);
  EXPECT_EQ(epoch.day[0], 1);
  EXPECT_EQ(epoch.month[0], 1);
  EXPECT_EQ(epoch.year[0], 1970);

  const columns reform = convert_to({-141427, -141428}, 7);
  EXPECT_EQ((date{reform.day[0], reform.month[0], reform.year[0]}), (date{15, 10, 1582}));
  EXPECT_EQ((date{reform.day[1], reform.month[1], reform.year[1]}), (date{4, 10, 1582}));

  columns dates(2);
  dates.day = {1, 15};
  dates.month = {1, 10};
  dates.year = {1970, 1582};
  EXPECT_EQ(convert_from(dates, 1)[0], 0);
  EXPECT_EQ(convert_from(dates, 7)[1], -141427);
}

TEST(Vector, AgreesWithScalarConversions) {
  std::vector<std::int32_t> days;
  for (std::int32_t d = -800000; d <= 800000; d += 997) {
    days.push_back(d);
  }
  for (std::int32_t number = 1; number <= static_cast<std::int32_t>(calendar_count); ++number) {
    const auto index = static_cast<std::uint32_t>(number - 1);
    const columns out = convert_to(days, number);
    for (std::size_t i = 0; i < days.size(); ++i) {
      const date d = to_date(days[i] + 2440588, index);
      ASSERT_EQ(out.day[i], d.day);
      if (d.day != -1) {
        ASSERT_EQ(out.month[i], d.month);
        ASSERT_EQ(out.year[i], d.year);
      }
    }
    const std::vector<std::int32_t> back = convert_from(out, number);
    for (std::size_t i = 0; i < days.size(); ++i) {
      const std::int32_t expected =
          dmy_to_day(out.day[i], out.month[i], out.year[i], static_cast<std::int32_t>(index)) -
          2440588;
      ASSERT_EQ(back[i], expected) << "calendar " << number << " element " << i;
    }
  }
}

TEST(Vector, InvalidCalendarNumbersFailEveryElement) {
  for (std::int32_t number :
       {0, static_cast<std::int32_t>(calendar_count) + 1, -1, INT_MIN, INT_MAX}) {
    const columns out = convert_to({0, 1, 2}, number);
    columns dates(3, 1);
    dates.year = {1970, 1970, 1970};
    const std::vector<std::int32_t> back = convert_from(dates, number);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(out.day[i], -1) << number;
      EXPECT_EQ(out.month[i], 0) << number;
      EXPECT_EQ(out.year[i], 0) << number;
      EXPECT_EQ(back[i], failed_unix_day) << number;
    }
  }
}

TEST(Vector, FailedElementsAreMarked) {
  // Persian range-table years end at 2327; the search gives up at the year
  // it last tried, which the element reports.
  const std::int32_t late = 2797674 - 2440588; // 11 of month 6, 2326: the estimate says 2328
  const columns out = convert_to({0, late, INT_MAX, INT_MAX - 2440587, INT_MIN}, 6);
  EXPECT_NE(out.day[0], -1);
  EXPECT_EQ(out.day[1], -1);
  EXPECT_EQ(out.month[1], 0);
  EXPECT_EQ(out.year[1], 2328);
  // Unix days whose day number leaves 32 bits fail without a search.
  for (std::size_t i : {2u, 3u}) {
    EXPECT_EQ(out.day[i], -1);
    EXPECT_EQ(out.month[i], 0);
    EXPECT_EQ(out.year[i], 0);
  }
  // The lowest Unix day is a valid day number, far below year -1096.
  EXPECT_EQ(out.day[4], -1);
  EXPECT_EQ(out.month[4], 0);
}

TEST(Vector, ResultsBeyondThirtyTwoBitsFail) {
  // Day numbers this low are valid, but as Unix days they leave 32 bits.
  const std::int32_t low = INT_MIN + 1000;
  const std::int32_t far_year = -5000000;
  const std::int32_t first = dmy_to_day(1, 1, far_year, 0);
  columns dates(2);
  dates.day = {1, static_cast<std::int32_t>(std::int64_t{low} - first + 1)};
  dates.month = {1, 1};
  dates.year = {1970, far_year};
  ASSERT_EQ(dmy_to_day(dates.day[1], 1, far_year, 0), low);
  const std::vector<std::int32_t> back = convert_from(dates, 1);
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[1], failed_unix_day);
}

TEST(Vector, NonPositiveCountTouchesNothing) {
  for (std::int32_t n : {0, -1, INT_MIN}) {
    // Null arrays prove that nothing is read or written, and the calendar
    // number is not even looked at.
    to_calendar(nullptr, &n, nullptr, nullptr, nullptr, nullptr);
    from_calendar(nullptr, &n, nullptr, nullptr, nullptr, nullptr);
  }
  std::array<std::int32_t, 1> sentinel{unwritten};
  const std::int32_t zero = 0, number = 1;
  to_calendar(sentinel.data(), &zero, &number, sentinel.data(), sentinel.data(), sentinel.data());
  EXPECT_EQ(sentinel[0], unwritten);
}

} // namespace
