// The Korean and Vietnamese calendars (numbers 18 and 19): the shipped tables
// of Korea and Vietnam built into the library. Every day of their years
// against the Chinese calendar with the same table installed, their ends,
// the Chinese leap month they leave alone, and published dates.
#include "support.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

using namespace test;

namespace {

constexpr std::int32_t unix_epoch = 2440588;

std::vector<unsigned char> shipped_table(const char *name) {
  std::ifstream in(std::string(TESSALY_TEST_DATA_DIR) + "/../../data/" + name, std::ios::binary);
  if (!in) {
    throw std::runtime_error(std::string("cannot read the shipped table ") + name);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct built_in {
  tessaly::calendar_index index;
  const char *table;
};
const built_in built_ins[] = {
    {tessaly::korean, "korean-4282-4942.bin"},
    {tessaly::vietnamese, "vietnamese-4282-4942.bin"},
};

std::int32_t gregorian_day(std::int32_t year, std::int32_t month, std::int32_t day) {
  return dmy_to_day(day, month, year, tessaly::gregorian);
}

// Every day of the table's years: the built-in calendar gives the date the
// Chinese calendar gives with the table installed, wherever that converts,
// and converts every other day of those years too (the Chinese search gives
// up in the table's last years, the built-in one does not); each date
// converts back, scalar and vector alike. The days beside the years fail.
TEST(BuiltInLunisolar, EveryDayAsTheChineseCalendarWithTheSameTable) {
  for (const built_in &b : built_ins) {
    SCOPED_TRACE(b.table);
    const std::vector<unsigned char> table = shipped_table(b.table);
    set_chinese_calendar_data(table.data());
    const std::int32_t first = dmy_to_day(1, 1, 4282, tessaly::chinese);
    ASSERT_EQ(to_day({1, 1, 4282}, b.index), first);
    // The last day: the last that converts, from the day before the
    // thirteenth position of the last year (or before the next year) on.
    std::int32_t last = to_day({1, 13, 4942}, b.index) - 1;
    while (to_date(last + 1, b.index).day != -1) {
      ++last;
    }
    ASSERT_EQ(to_date(last, b.index).year, 4942);
    std::int32_t chinese_converted = 0;
    std::vector<std::int32_t> unix_days;
    std::vector<date> dates;
    for (std::int32_t n = first; n <= last; ++n) {
      const date d = to_date(n, b.index);
      ASSERT_NE(d.day, -1) << n;
      ASSERT_EQ(to_day(d, b.index), n) << d;
      const date chinese = to_date(n, tessaly::chinese);
      if (chinese.day != -1) {
        ASSERT_EQ(d, chinese) << n;
        ++chinese_converted;
      }
      ASSERT_EQ(to_day(d, tessaly::chinese), n) << d;
      unix_days.push_back(n - unix_epoch);
      dates.push_back(d);
    }
    // Every day of 1645 to 2300 converts through the Chinese calendar too.
    EXPECT_GT(chinese_converted, gregorian_day(2300, 12, 31) - first);
    set_chinese_calendar_data(nullptr);

    // The same through the vector calls, with no table installed.
    const auto count = static_cast<std::int32_t>(unix_days.size());
    const std::int32_t number = static_cast<std::int32_t>(b.index) + 1;
    std::vector<std::int32_t> day(unix_days.size()), month(unix_days.size()),
        year(unix_days.size()), back(unix_days.size());
    to_calendar(unix_days.data(), &count, &number, day.data(), month.data(), year.data());
    from_calendar(back.data(), &count, &number, day.data(), month.data(), year.data());
    for (std::size_t i = 0; i < unix_days.size(); ++i) {
      ASSERT_EQ((date{day[i], month[i], year[i]}), dates[i]) << unix_days[i];
      ASSERT_EQ(back[i], unix_days[i]) << dates[i];
    }

    // Beside the years: the search stops at the year it cannot lay out.
    EXPECT_EQ(to_date(first - 1, b.index), (date{-1, unwritten, 4281}));
    EXPECT_EQ(to_date(last + 1, b.index), (date{-1, unwritten, 4943}));
    for (const date d : {date{1, 1, 4281}, date{30, 12, 4281}, date{1, 1, 4943}, date{1, 1, 0}}) {
      EXPECT_EQ(to_day(d, b.index), 0) << d;
    }
  }
}

// The Chinese leap month is the Chinese calendar's: Korean and Vietnamese
// conversions, scalar and vector, each way, and their failures, leave it as
// the last Chinese layout set it.
TEST(BuiltInLunisolar, LeaveTheChineseLeapMonthAlone) {
  const std::vector<unsigned char> table = shipped_table("chinese-4282-4942.bin");
  set_chinese_calendar_data(table.data());
  // 4660 (2023) has a leap second month: position 3.
  ASSERT_NE(dmy_to_day(1, 1, 4660, tessaly::chinese), 0);
  ASSERT_EQ(get_chinese_intercalary_month(), 3);
  for (const built_in &b : built_ins) {
    const std::int32_t number = static_cast<std::int32_t>(b.index) + 1;
    // 4662 (2025) has a leap sixth month, 4661 none, in every table.
    EXPECT_NE(to_day({1, 1, 4662}, b.index), 0);
    EXPECT_NE(to_day({1, 1, 4661}, b.index), 0);
    EXPECT_NE(to_date(gregorian_day(2025, 8, 1), b.index).day, -1);
    EXPECT_EQ(to_date(0, b.index).day, -1);
    std::int32_t unix_days[] = {0, 20000, 20300, -100000, 123456789};
    const std::int32_t count = 5;
    std::int32_t day[5], month[5], year[5];
    to_calendar(unix_days, &count, &number, day, month, year);
    from_calendar(unix_days, &count, &number, day, month, year);
    EXPECT_EQ(get_chinese_intercalary_month(), 3) << b.table;
  }
  set_chinese_calendar_data(nullptr);
}

struct published {
  tessaly::calendar_index index;
  date lunar;          // positions: a leap month takes the position after it
  date gregorian_date; // day, month, year
  const char *what;
};

// Published dates of Korea's and Vietnam's calendars. Years are the
// tables': Gregorian year of the new year + 2637. 4662 (2025) has a leap
// sixth month in both, so the eighth month is position 9.
const published published_dates[] = {
    {tessaly::korean, {1, 1, 4660}, {22, 1, 2023}, "Seollal 2023"},
    {tessaly::korean, {1, 1, 4661}, {10, 2, 2024}, "Seollal 2024"},
    {tessaly::korean, {1, 1, 4662}, {29, 1, 2025}, "Seollal 2025"},
    // 4660 has a leap second month: the eighth month is position 9.
    {tessaly::korean, {15, 9, 4660}, {29, 9, 2023}, "Chuseok 2023"},
    {tessaly::korean, {15, 8, 4661}, {17, 9, 2024}, "Chuseok 2024"},
    {tessaly::korean, {15, 9, 4662}, {6, 10, 2025}, "Chuseok 2025"},
    // Korea's new year a day after China's (7 February).
    {tessaly::korean, {1, 1, 4634}, {8, 2, 1997}, "Seollal 1997"},
    {tessaly::vietnamese, {1, 1, 4622}, {21, 1, 1985}, "Tet 1985"},
    {tessaly::vietnamese, {1, 1, 4605}, {29, 1, 1968}, "Tet 1968 (the North)"},
    {tessaly::vietnamese, {1, 1, 4661}, {10, 2, 2024}, "Tet 2024"},
    {tessaly::vietnamese, {1, 1, 4662}, {29, 1, 2025}, "Tet 2025"},
    {tessaly::vietnamese, {15, 9, 4662}, {6, 10, 2025}, "Tet Trung Thu 2025"},
};

TEST(BuiltInLunisolar, PublishedDates) {
  for (const published &p : published_dates) {
    const std::int32_t n = to_day(p.gregorian_date, tessaly::gregorian);
    EXPECT_EQ(to_day(p.lunar, p.index), n) << p.what;
    EXPECT_EQ(to_date(n, p.index), p.lunar) << p.what;
  }
}

// Tet of 1985 came a month before China's new year: Vietnam's eleventh
// month of 1984 began a day apart from China's, which moved the leap month
// and the new year.
TEST(BuiltInLunisolar, Tet1985AgainstChina) {
  const std::vector<unsigned char> table = shipped_table("chinese-4282-4942.bin");
  set_chinese_calendar_data(table.data());
  EXPECT_EQ(dmy_to_day(1, 1, 4622, tessaly::chinese), gregorian_day(1985, 2, 20));
  EXPECT_EQ(dmy_to_day(1, 1, 4622, tessaly::vietnamese), gregorian_day(1985, 1, 21));
  EXPECT_EQ(to_date(gregorian_day(1985, 1, 21), tessaly::chinese).year, 4621);
  set_chinese_calendar_data(nullptr);
}

} // namespace
