// ISO 8601 week dates against a closed form of their own: a date's week from
// its ordinal day and weekday, a year's weeks from the weekdays of its last
// day and of the year before's, over every day of years -9999 to 9999 in
// both directions, and the years of 53 weeks.
#include "support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

using namespace test;

namespace {

constexpr std::int32_t iso_week = TESSALY_ISO_WEEK;
std::int64_t floor_mod(std::int64_t a, std::int64_t b) {
  return a - b * floor_div(a, b);
}
constexpr std::uint32_t iso_week_index = TESSALY_ISO_WEEK - 1;

// Gregorian year of a day number (Hinnant's civil_from_days).
std::int64_t gregorian_year_of(std::int64_t day_number) {
  const std::int64_t z = day_number - 1721120; // days from 1 March of year 0
  const std::int64_t era = floor_div(z, 146097);
  const std::int64_t day_of_era = z - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t march_month = (5 * day_of_year + 2) / 153;
  return year_of_era + era * 400 + (march_month >= 10 ? 1 : 0);
}

// 31 December of year y falls on weekday p(y) (0 Sunday to 6 Saturday); a
// year has 53 weeks when it ends on a Thursday or the year before on a
// Wednesday.
std::int64_t last_weekday(std::int64_t y) {
  return floor_mod(y + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400), 7);
}
std::int64_t weeks_of(std::int64_t y) {
  return last_weekday(y) == 4 || last_weekday(y - 1) == 3 ? 53 : 52;
}

date iso_date_of(std::int64_t day_number) {
  const std::int64_t weekday = floor_mod(day_number, 7) + 1; // day number 0 was a Monday
  std::int64_t year = gregorian_year_of(day_number);
  const std::int64_t ordinal = day_number - reference_gregorian_day(year, 1, 1) + 1;
  std::int64_t week = (ordinal - weekday + 10) / 7;
  if (week < 1) {
    --year;
    week = weeks_of(year);
  } else if (week > weeks_of(year)) {
    ++year;
    week = 1;
  }
  return {static_cast<std::int32_t>(weekday), static_cast<std::int32_t>(week),
          static_cast<std::int32_t>(year)};
}

TEST(IsoWeek, EveryDayOfYearsMinus9999To9999BothWays) {
  const std::int64_t first = reference_gregorian_day(-9999, 1, 1);
  const std::int64_t last = reference_gregorian_day(9999, 12, 31);
  std::vector<std::int32_t> unix_days;
  std::vector<date> expected;
  for (std::int64_t d = first; d <= last; ++d) {
    unix_days.push_back(static_cast<std::int32_t>(d - 2440588));
    expected.push_back(iso_date_of(d));
  }
  std::ostringstream report;
  EXPECT_EQ(wrong_both_ways(unix_days, expected, iso_week, report), 0u) << report.str();
  // The scalar calls, on every 97th day.
  for (std::size_t i = 0; i < unix_days.size(); i += 97) {
    const std::int32_t day_number = unix_days[i] + 2440588;
    EXPECT_EQ(to_date(day_number, iso_week_index), expected[i]);
    EXPECT_EQ(to_day(expected[i], iso_week_index), day_number);
  }
}

TEST(IsoWeek, YearsOf53Weeks) {
  auto has_week_53 = [](std::int32_t y) {
    return dmy_to_day(1, 53, y, iso_week_index) != dmy_to_day(1, 1, y + 1, iso_week_index);
  };
  std::vector<std::int32_t> long_years;
  for (std::int32_t y = 2000; y <= 2100; ++y) {
    if (has_week_53(y)) {
      long_years.push_back(y);
    }
  }
  EXPECT_EQ(long_years,
            (std::vector<std::int32_t>{2004, 2009, 2015, 2020, 2026, 2032, 2037, 2043, 2048, 2054,
                                       2060, 2065, 2071, 2076, 2082, 2088, 2093, 2099}));
  // 71 in every 400 years, as the Gregorian cycle repeats its weekdays.
  for (const std::int32_t start : {-400000, -2000, 0, 1600, 2000, 400000}) {
    int count = 0;
    for (std::int32_t y = start; y < start + 400; ++y) {
      count += has_week_53(y) ? 1 : 0;
      ASSERT_EQ(has_week_53(y), weeks_of(y) == 53) << y;
    }
    EXPECT_EQ(count, 71) << start;
  }
}

// Weeks and weekdays are positions and days as every calendar's months and
// days are: not validated, they run on.
TEST(IsoWeek, WeeksAndDaysRunOn) {
  const std::int32_t monday = dmy_to_day(1, 1, 2026, iso_week_index); // 29 December 2025
  EXPECT_EQ(monday, 2461039);
  EXPECT_EQ(dmy_to_day(8, 1, 2026, iso_week_index), monday + 7);
  EXPECT_EQ(dmy_to_day(0, 1, 2026, iso_week_index), monday - 1);
  EXPECT_EQ(dmy_to_day(1, 0, 2026, iso_week_index), monday);
  // 2025 has 52 weeks: its week 53 is 2026's week 1.
  EXPECT_EQ(dmy_to_day(1, 53, 2025, iso_week_index), monday);
  EXPECT_EQ(dmy_to_day(1, 54, 2026, iso_week_index), 0); // beyond the 53 positions
  EXPECT_EQ(to_date(dmy_to_day(5, 53, 2026, iso_week_index), iso_week_index),
            (date{5, 53, 2026})); // 1 January 2027
}

} // namespace
