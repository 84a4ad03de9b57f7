// The computed tables: China's against the 1912-2102 listing, the known
// differences of Vietnam's and Korea's from it, and every day of the shipped
// tables through the library both ways.
#include "lunisolar.hpp"
#include "table_months.hpp"

#include <tessaly.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using lunisolar_tests::month;

constexpr std::uint32_t chinese_index = 7;

std::vector<unsigned char> shipped(const std::string &name) {
  return lunisolar_tests::read_bytes(std::string(TESSALY_DATA_DIR) + "/" + name);
}

// Day number of a Gregorian date (Fliegel and Van Flandern).
std::int32_t day_number(int y, int m, int d) {
  const int a = (14 - m) / 12;
  const int yy = y + 4800 - a;
  const int mo = m + 12 * a - 3;
  return d + (153 * mo + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

std::map<std::int32_t, std::int32_t> new_years(const std::vector<unsigned char> &table) {
  std::map<std::int32_t, std::int32_t> first_days;
  for (const month &m : lunisolar_tests::table_months(table)) {
    first_days.emplace(m.year, m.start);
  }
  return first_days;
}

TEST(Tables, ComputedChinaEqualsTheListingByteForByte) {
  // Every month length, leap month and new year of Chinese years 4549 to
  // 4739 (1912 to 2102), computed independently of this generator.
  const std::vector<unsigned char> listing = shipped("chinese-1912-2102.bin");
  ASSERT_EQ(listing.size(), 4u + 3 * 191);
  EXPECT_EQ(lunisolar::compute_table(lunisolar::calendar::china, 4549, 4739).bytes, listing);
}

TEST(Tables, TheListingFollowsBeijingsMeridianBefore1929) {
  // The published tables of 1912 to 1928 were reckoned at Beijing's meridian,
  // 116 deg 25' E: at UTC+8 four of those years would differ from them.
  const std::vector<unsigned char> listing = shipped("chinese-1912-2102.bin");
  const auto at_utc8 = lunisolar::compute_years([](double) { return 8 * 3600.0; }, 4549, 4565);
  std::vector<std::int32_t> differing;
  for (const lunisolar::year_months &year : at_utc8) {
    const std::size_t at = 4 + 3 * static_cast<std::size_t>(year.year - 4549);
    const std::uint32_t entry = std::uint32_t{listing[at]} | std::uint32_t{listing[at + 1]} << 8 |
                                std::uint32_t{listing[at + 2]} << 16;
    if (lunisolar::encode_year(year) != entry) {
      differing.push_back(year.year - 2637);
    }
  }
  EXPECT_EQ(differing, (std::vector<std::int32_t>{1914, 1915, 1916, 1920}));
}

TEST(Tables, DatesRecordedInBothCalendarsBefore1912) {
  // Events of the Qing period dated in its almanac and in the Gregorian
  // calendar: the computed table at Beijing's meridian gives the recorded
  // Chinese dates; and Korea's at Seoul's meridian the day Korea took up the
  // Gregorian calendar. Month numbers as the almanacs name them.
  struct case_ {
    const char *table;
    int y, m, d;    // Gregorian
    int month, day; // in the Chinese year that holds it
    const char *event;
  } cases[] = {
      {"chinese-4282-4942.bin", 1722, 12, 20, 11, 13, "the Kangxi emperor dies"},
      {"chinese-4282-4942.bin", 1735, 10, 8, 8, 23,
       "the Yongzheng emperor dies (the year has a leap 4th month)"},
      {"chinese-4282-4942.bin", 1799, 2, 7, 1, 3, "the Qianlong emperor dies"},
      {"chinese-4282-4942.bin", 1839, 6, 3, 4, 22, "the opium at Humen begins to be destroyed"},
      {"chinese-4282-4942.bin", 1842, 8, 29, 7, 24, "the Treaty of Nanking"},
      {"chinese-4282-4942.bin", 1861, 8, 22, 7, 17, "the Xianfeng emperor dies"},
      {"chinese-4282-4942.bin", 1895, 4, 17, 3, 23, "the Treaty of Shimonoseki"},
      {"chinese-4282-4942.bin", 1901, 9, 7, 7, 25, "the Boxer Protocol"},
      {"chinese-4282-4942.bin", 1908, 11, 14, 10, 21, "the Guangxu emperor dies"},
      {"chinese-4282-4942.bin", 1911, 10, 10, 8, 19,
       "the Wuchang uprising (the year has a leap 6th month)"},
      {"chinese-4282-4942.bin", 1912, 1, 1, 11, 13, "the Republic is proclaimed"},
      {"korean-4282-4942.bin", 1896, 1, 1, 11, 17,
       "Korea counts the 17th day of the 11th month of 1895 as 1 January 1896"},
  };
  for (const case_ &c : cases) {
    const std::vector<unsigned char> table = shipped(c.table);
    set_chinese_calendar_data(table.data());
    std::int32_t day = 0, slot = 0, year = 0;
    day_to_dmy(day_number(c.y, c.m, c.d), &day, &slot, &year, chinese_index);
    const std::int32_t leap_slot = get_chinese_intercalary_month();
    const int month = leap_slot != 0 && slot >= leap_slot ? slot - 1 : slot;
    EXPECT_EQ(std::pair(month, day), std::pair(c.month, c.day)) << c.event;
    EXPECT_NE(slot, leap_slot) << c.event;
    set_chinese_calendar_data(nullptr);
  }
}

TEST(Tables, NewYearsWhereVietnamAndKoreaDifferFromChina) {
  // Published new years (Tet, Seollal) on the other side of a midnight from
  // China's: the new moon falls between 23:00 and midnight at UTC+8 and so
  // after midnight at UTC+9, or before midnight at UTC+7.
  struct case_ {
    const char *table;
    int year; // Gregorian
    std::int32_t there, in_china;
  } cases[] = {
      // Vietnam at UTC+7 from 1968: the North's Tet of 1968 came a day early.
      {"vietnamese-4282-4942.bin", 1968, day_number(1968, 1, 29), day_number(1968, 1, 30)},
      // Month 11 of 1984 began a day apart, so the leap month and the new
      // year moved by a month: Tet on 21 January, a month before China's.
      {"vietnamese-4282-4942.bin", 1985, day_number(1985, 1, 21), day_number(1985, 2, 20)},
      {"vietnamese-4282-4942.bin", 2007, day_number(2007, 2, 17), day_number(2007, 2, 18)},
      // Korea at UTC+9: Seollal of 1997 a day after the Chinese new year.
      {"korean-4282-4942.bin", 1997, day_number(1997, 2, 8), day_number(1997, 2, 7)},
  };
  const auto china = new_years(shipped("chinese-4282-4942.bin"));
  for (const case_ &c : cases) {
    const auto there = new_years(shipped(c.table));
    EXPECT_EQ(there.at(c.year + 2637), c.there) << c.table << " " << c.year;
    EXPECT_EQ(china.at(c.year + 2637), c.in_china) << c.year;
  }
}

TEST(Tables, VietnamFollowsChinaFrom1929To1966) {
  // The same clock, UTC+8, from China's change to it until Vietnam's change
  // to UTC+7: the same months. (Before 1929 China reckoned at Beijing's
  // meridian and Vietnam at UTC+8.)
  const auto vietnam = lunisolar_tests::table_months(shipped("vietnamese-4282-4942.bin"));
  const auto china = lunisolar_tests::table_months(shipped("chinese-4282-4942.bin"));
  ASSERT_EQ(vietnam.size(), china.size());
  int compared = 0;
  for (std::size_t i = 0; i < china.size(); ++i) {
    if (china[i].year >= 1929 + 2637 && china[i].year <= 1966 + 2637) {
      EXPECT_EQ(vietnam[i], china[i]) << "Chinese year " << china[i].year;
      ++compared;
    }
  }
  EXPECT_GT(compared, 12 * 37);
}

TEST(Tables, EveryDayOfTheShippedTablesConvertsBothWays) {
  const std::int32_t last_day = day_number(2300, 12, 31);
  for (const char *name :
       {"chinese-4282-4942.bin", "korean-4282-4942.bin", "vietnamese-4282-4942.bin"}) {
    SCOPED_TRACE(name);
    const std::vector<unsigned char> table = shipped(name);
    const std::vector<month> months = lunisolar_tests::table_months(table);
    ASSERT_FALSE(months.empty());
    ASSERT_EQ(months.front().year, 4282);
    set_chinese_calendar_data(table.data());
    std::size_t next_month = 0;
    int slot = 0;
    std::int32_t expected_day = 0;
    for (std::int32_t n = months.front().start; n <= last_day; ++n) {
      if (next_month < months.size() && months[next_month].start == n) {
        const bool new_year =
            next_month == 0 || months[next_month].year != months[next_month - 1].year;
        slot = new_year ? 1 : slot + 1;
        expected_day = 1;
        ++next_month;
      } else {
        ++expected_day;
      }
      const month &current = months[next_month - 1];
      std::int32_t day = 0, month_slot = 0, year = 0;
      day_to_dmy(n, &day, &month_slot, &year, chinese_index);
      ASSERT_EQ(day, expected_day) << "day number " << n;
      ASSERT_EQ(month_slot, slot) << "day number " << n;
      ASSERT_EQ(year, current.year) << "day number " << n;
      ASSERT_EQ(dmy_to_day(day, month_slot, year, chinese_index), n) << "day number " << n;
    }
    set_chinese_calendar_data(nullptr);
  }
}

TEST(Tables, RequestsOutsideTheModelsAreRefused) {
  using lunisolar::range_error;
  EXPECT_THROW(lunisolar::compute_table(lunisolar::calendar::china, 4300, 4299), range_error);
  EXPECT_THROW(lunisolar::compute_table(lunisolar::calendar::china,
                                        lunisolar::first_computable_year - 1, 4300),
               range_error);
  EXPECT_THROW(lunisolar::compute_table(lunisolar::calendar::china, 4300,
                                        lunisolar::last_computable_year + 1),
               range_error);
}

} // namespace
