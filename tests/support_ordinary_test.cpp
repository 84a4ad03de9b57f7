// Months as people number them, years counted by the Gregorian year they
// begin in, and names of more than one calendar, through the support
// library's C interface.
#include "tessaly.h"
#include "tessaly_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> shipped_chinese_table() {
  std::ifstream file(TESSALY_TEST_DATA_DIR "/../../data/chinese-4282-4942.bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class SupportOrdinary : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    table_ = shipped_chinese_table();
    ASSERT_GT(table_.size(), 4u);
    tessaly_use_chinese_table(table_.data());
  }
  static void TearDownTestSuite() { tessaly_use_chinese_table(nullptr); }
  static std::vector<unsigned char> table_;
};
std::vector<unsigned char> SupportOrdinary::table_;

struct ordinary {
  std::int32_t month;
  int leap;
  bool operator==(const ordinary &) const = default;
};

ordinary ordinary_of(std::int32_t number, std::int32_t year, std::int32_t position) {
  int leap = -1;
  const std::int32_t month = tessaly_ordinary_month(number, year, position, &leap);
  return {month, leap};
}

std::string text(size_t (*write)(int32_t, int32_t, int32_t, int, int32_t, char *, size_t),
                 std::int32_t number, std::int32_t year, std::int32_t month, int leap,
                 std::int32_t day) {
  char buffer[512];
  write(number, year, month, leap, day, buffer, sizeof buffer);
  return buffer;
}

TEST_F(SupportOrdinary, HebrewAndChineseMonthsAsPeopleNumberThem) {
  struct case_ {
    std::int32_t number, year, position;
    ordinary month;
  };
  const case_ cases[] = {
      // 5784 is a leap year: Adar I is the leap month 6, Adar II month 6.
      {TESSALY_HEBREW, 5784, 1, {1, 0}},
      {TESSALY_HEBREW, 5784, 5, {5, 0}},
      {TESSALY_HEBREW, 5784, 6, {6, 1}},
      {TESSALY_HEBREW, 5784, 7, {6, 0}},
      {TESSALY_HEBREW, 5784, 8, {7, 0}},
      {TESSALY_HEBREW, 5784, 13, {12, 0}},
      // 5785 is common: no position 7.
      {TESSALY_HEBREW, 5785, 6, {6, 0}},
      {TESSALY_HEBREW, 5785, 7, {0, 0}},
      {TESSALY_HEBREW, 5785, 8, {7, 0}},
      {TESSALY_HEBREW, 5785, 13, {12, 0}},
      // 4660 (2023) has a leap second month, 4662 (2025) a leap sixth.
      {TESSALY_CHINESE, 4660, 2, {2, 0}},
      {TESSALY_CHINESE, 4660, 3, {2, 1}},
      {TESSALY_CHINESE, 4660, 4, {3, 0}},
      {TESSALY_CHINESE, 4660, 13, {12, 0}},
      {TESSALY_CHINESE, 4662, 7, {6, 1}},
      {TESSALY_CHINESE, 4662, 9, {8, 0}},
      {TESSALY_CHINESE, 4661, 12, {12, 0}},
      {TESSALY_CHINESE, 4661, 13, {0, 0}},
      // Positions are the months elsewhere; none outside the year.
      {TESSALY_GREGORIAN, 2024, 2, {2, 0}},
      {TESSALY_GREGORIAN, 2024, 13, {0, 0}},
      {TESSALY_COPTIC, 1741, 13, {13, 0}},
      {TESSALY_PERSIAN, 2328, 1, {0, 0}},
      {TESSALY_CHINESE, 5000, 1, {0, 0}},
      {0, 2024, 1, {0, 0}},
  };
  for (const case_ &c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + std::to_string(c.year) + " " +
                 std::to_string(c.position));
    EXPECT_EQ(ordinary_of(c.number, c.year, c.position), c.month);
    const std::int32_t back = tessaly_month_position(c.number, c.year, c.month.month, c.month.leap);
    EXPECT_EQ(back, c.month.month == 0 ? 0 : c.position);
  }
  // Months that the year does not have.
  EXPECT_EQ(tessaly_month_position(TESSALY_HEBREW, 5785, 6, 1), 0);
  EXPECT_EQ(tessaly_month_position(TESSALY_CHINESE, 4662, 5, 1), 0);
  EXPECT_EQ(tessaly_month_position(TESSALY_GREGORIAN, 2024, 3, 1), 0);
  EXPECT_EQ(tessaly_month_position(TESSALY_GREGORIAN, 2024, 0, 0), 0);
  EXPECT_EQ(tessaly_month_position(TESSALY_GREGORIAN, 2024, 13, 0), 0);
  // The Korean lunar birthday of the 15th of the 8th month of 4662 is 6
  // October 2025, not the 15th of the position 8 (the leap sixth month
  // comes before).
  const std::int32_t position = tessaly_month_position(TESSALY_CHINESE, 4662, 8, 0);
  EXPECT_EQ(position, 9);
  EXPECT_EQ(dmy_to_day(15, position, 4662, TESSALY_CHINESE - 1), dmy_to_day(6, 10, 2025, 0));
}

// Every year's positions, in order, are the months 1 to 12 (13 where a
// calendar has a thirteenth; the weeks of an ISO year; the Bahá'í months
// with Ayyám-i-Há numbered 0), each once, the leap month bearing its
// namesake's number right after (Chinese) or right before (Hebrew) it; the
// two directions and the columns agree, in any calendar and far from the
// present.
TEST_F(SupportOrdinary, EveryYearNumbersItsMonthsOnceEach) {
  std::mt19937 random(7);
  for (std::int32_t number = 1; number <= tessaly_calendar_count(); ++number) {
    if (tessaly_calendar_has_tithis(number)) {
      continue; // months numbered by name (support_hindu_test.cpp)
    }
    std::int32_t first = 0, last = 0;
    ASSERT_TRUE(tessaly_calendar_years(number, &first, &last));
    std::vector<std::int32_t> years = {first, last};
    std::uniform_int_distribution<std::int32_t> any(first, last);
    for (int i = 0; i < 300; ++i) {
      years.push_back(any(random));
    }
    std::vector<std::int32_t> column_years, column_positions;
    std::vector<ordinary> expected;
    for (const std::int32_t year : years) {
      tessaly_year layout{};
      if (!tessaly_year_of(number, year, &layout)) {
        continue;
      }
      SCOPED_TRACE(std::to_string(number) + " " + std::to_string(year));
      std::int32_t previous = 0, leap_months = 0;
      const std::int32_t positions = tessaly_calendar_positions(number);
      for (std::int32_t position = 0; position <= positions + 1; ++position) {
        const ordinary month = ordinary_of(number, year, position);
        const bool used =
            position >= 1 && position <= positions && layout.month_length[position - 1] > 0;
        column_years.push_back(year);
        column_positions.push_back(position);
        expected.push_back(month);
        if (!used) {
          EXPECT_EQ(month, (ordinary{0, 0}));
          continue;
        }
        EXPECT_EQ(tessaly_month_position(number, year, month.month, month.leap), position);
        if (month.leap) {
          ++leap_months;
          const ordinary next = ordinary_of(number, year, position + 1);
          EXPECT_TRUE(month.month == previous || month.month == next.month);
        } else if (month.month == 0) {
          // An intercalary period between two months (Ayyám-i-Há) counts none.
          EXPECT_EQ(number, TESSALY_BAHAI);
        } else {
          EXPECT_EQ(month.month, previous + 1);
          previous = month.month;
        }
      }
      EXPECT_EQ(leap_months, layout.leap_position != 0 && layout.leap_position <= 13 ? 1 : 0);
      EXPECT_GE(previous, 12);
    }
    // The column forms give what one call per element gives, in place too.
    const std::size_t n = column_years.size();
    std::vector<std::int32_t> months(n);
    std::vector<unsigned char> leaps(n);
    tessaly_ordinary_months(number, n, column_years.data(), column_positions.data(), months.data(),
                            leaps.data());
    std::vector<std::int32_t> back(column_positions);
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ((ordinary{months[i], leaps[i]}), expected[i]) << number << " " << i;
    }
    tessaly_month_positions(number, n, column_years.data(), months.data(), leaps.data(),
                            months.data());
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(months[i], expected[i].month == 0 ? 0 : column_positions[i]) << number << " " << i;
    }
  }
}

TEST_F(SupportOrdinary, DatesInOrdinaryFormAndTheirProblems) {
  EXPECT_EQ(text(tessaly_ordinary_date_problem, TESSALY_CHINESE, 4662, 6, 1, 29), "");
  EXPECT_EQ(text(tessaly_ordinary_date_problem, TESSALY_CHINESE, 4662, 5, 1, 1),
            "leap month 5 does not exist in 4662; its months are 1 to 12 and leap 6 (Leap month "
            "6)");
  EXPECT_EQ(text(tessaly_ordinary_date_problem, TESSALY_HEBREW, 5785, 6, 1, 1),
            "leap month 6 does not exist in 5785, a year without a leap month; its months are 1 "
            "to 12");
  EXPECT_EQ(text(tessaly_ordinary_date_problem, TESSALY_HEBREW, 5784, 6, 0, 30),
            "day 30 does not exist: month 6 (Adar II) of 5784 has 29 days");
  EXPECT_EQ(text(tessaly_ordinary_date_problem, TESSALY_GREGORIAN, 2024, 13, 0, 1),
            "month 13 does not exist; the months of 2024 are 1 to 12");
  // A year outside a table says how the two ways of counting years relate.
  EXPECT_EQ(text(tessaly_ordinary_date_problem, TESSALY_CHINESE, 2025, 8, 0, 15),
            "year 2025 is outside the years of the Chinese table (4282 to 4942); a Chinese year "
            "is the Gregorian year in which it begins + 2637: the year that began in 2025 is "
            "4662");
}

TEST(SupportYears, CountedByTheGregorianYearTheyBeginIn) {
  std::int32_t offset = 0;
  ASSERT_EQ(tessaly_gregorian_year_offset(TESSALY_CHINESE, &offset), 1);
  EXPECT_EQ(offset, 2637);
  EXPECT_EQ(tessaly_gregorian_year_offset(TESSALY_CHINESE, nullptr), 1);
  for (const std::int32_t number : {0, 1, 3, 99}) {
    offset = -7;
    EXPECT_EQ(tessaly_gregorian_year_offset(number, &offset), 0) << number;
    EXPECT_EQ(offset, -7);
  }
}

TEST(SupportNames, NamesOfMoreThanOneCalendarNameNone) {
  char message[1024];
  for (const char *name : {"hijri", " Hijri ", "HIJRI", "solar_hijri", "jalali", "lunar"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(tessaly_calendar_number(name), 0);
    const size_t length = tessaly_calendar_name_problem(name, message, sizeof message);
    EXPECT_EQ(length, std::string(message).size());
    EXPECT_NE(std::string(message).find("is used for more than one calendar"), std::string::npos);
  }
  tessaly_calendar_name_problem("hijri", message, sizeof message);
  for (const char *meant : {"islamic (", "islamic-thursday (", "umm-al-qura ("}) {
    EXPECT_NE(std::string(message).find(meant), std::string::npos) << meant;
  }
  // Calendars this build has no number for are left out of the list.
  tessaly_calendar_name_problem("lunar", message, sizeof message);
  EXPECT_NE(std::string(message).find("chinese ("), std::string::npos);
  EXPECT_EQ(std::string(message).find("; ;"), std::string::npos);
  EXPECT_EQ(tessaly_calendar_name_problem("islamic-civil", message, sizeof message), 0u);
  EXPECT_STREQ(message, "");
  EXPECT_EQ(tessaly_calendar_number("islamic-civil"), TESSALY_ISLAMIC);
  tessaly_calendar_name_problem("klingon", message, sizeof message);
  EXPECT_EQ(std::string(message).substr(0, 47), "unknown calendar; the calendars are gregorian, ");
  EXPECT_GT(tessaly_calendar_name_problem(nullptr, nullptr, 0), 0u);
}

} // namespace
