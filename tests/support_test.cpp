// The support library through its C interface, as a foreign host sees it:
// the calendar list, layouts, month names and the validation messages.
#include "support.hpp"
#include "tessaly_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string month_name(std::int32_t number, std::int32_t year, std::int32_t month) {
  char text[64];
  tessaly_month_name(number, year, month, text, sizeof text);
  return text;
}

std::string problem(std::int32_t number, std::int32_t year, std::int32_t month, std::int32_t day) {
  char text[256];
  const size_t length = tessaly_date_problem(number, year, month, day, text, sizeof text);
  EXPECT_EQ(length, std::string(text).size());
  return text;
}

TEST(SupportCalendars, NamesAndNumbersRoundTrip) {
  ASSERT_GE(tessaly_calendar_count(), 9);
  for (std::int32_t number = 1; number <= tessaly_calendar_count(); ++number) {
    ASSERT_NE(tessaly_calendar_name(number), nullptr) << number;
    EXPECT_EQ(tessaly_calendar_number(tessaly_calendar_name(number)), number);
    EXPECT_EQ(tessaly_calendar_number(std::to_string(number).c_str()), number);
    EXPECT_NE(tessaly_calendar_title(number), nullptr);
  }
  EXPECT_EQ(tessaly_calendar_number(" Persian_Modern "), TESSALY_PERSIAN_MODERN);
  EXPECT_EQ(tessaly_calendar_number("jewish"), TESSALY_HEBREW);
  EXPECT_EQ(tessaly_calendar_number("HIJRI"), 0); // three calendars: support_ordinary_test
  for (const char *unknown : {"", "0", "-1", "mayan", "day-number", "1000", "99999999999"}) {
    EXPECT_EQ(tessaly_calendar_number(unknown), 0) << unknown;
  }
  EXPECT_EQ(tessaly_calendar_number(nullptr), 0);
  EXPECT_EQ(tessaly_calendar_name(0), nullptr);
  EXPECT_EQ(tessaly_calendar_name(tessaly_calendar_count() + 1), nullptr);
  std::int32_t first = 0, last = 0;
  ASSERT_EQ(tessaly_calendar_years(TESSALY_PERSIAN, &first, &last), 1);
  EXPECT_EQ(first, -1096);
  EXPECT_EQ(last, 2327);
  EXPECT_EQ(tessaly_calendar_years(0, nullptr, nullptr), 0);
}

TEST(SupportCalendars, YearLayouts) {
  tessaly_year year{};
  ASSERT_EQ(tessaly_year_of(TESSALY_HEBREW, 5784, &year), 1);
  EXPECT_EQ(year.first_day, 2460204);
  EXPECT_EQ(year.end_day - year.first_day, 383);
  EXPECT_EQ(year.leap_position, 7);
  EXPECT_EQ(year.month_length[6], 29);
  ASSERT_EQ(tessaly_year_of(TESSALY_HEBREW, 5785, &year), 1);
  EXPECT_EQ(year.leap_position, 0);
  EXPECT_EQ(year.month_length[6], 0);
  ASSERT_EQ(tessaly_year_of(TESSALY_GREGORIAN, 2024, &year), 1);
  EXPECT_EQ(year.month_first[2], 2460371); // 1 March 2024
  EXPECT_EQ(year.month_length[1], 29);
  EXPECT_EQ(year.month_length[12], 0);
  // The last year of a twelve-month calendar ends where its thirteenth
  // position would begin, though the year after does not lay out.
  ASSERT_EQ(tessaly_year_of(TESSALY_PERSIAN, 2327, &year), 1);
  EXPECT_EQ(tessaly_year_of(TESSALY_PERSIAN, 2328, &year), 0);
  EXPECT_EQ(tessaly_year_of(0, 2024, &year), 0);
  EXPECT_EQ(tessaly_year_of(TESSALY_GREGORIAN, 2024, nullptr), 0);
}

TEST(SupportCalendars, MonthNames) {
  EXPECT_EQ(month_name(TESSALY_HEBREW, 5784, 6), "Adar I");
  EXPECT_EQ(month_name(TESSALY_HEBREW, 5785, 6), "Adar");
  EXPECT_EQ(month_name(TESSALY_HEBREW, 5784, 7), "Adar II");
  EXPECT_EQ(month_name(TESSALY_HEBREW, 5785, 7), ""); // a common year has no month 7
  EXPECT_EQ(month_name(TESSALY_ISLAMIC, 1445, 9), "Ramadan");
  EXPECT_EQ(month_name(TESSALY_FRENCH_REPUBLICAN, 232, 13), "jours complémentaires");
  EXPECT_EQ(month_name(TESSALY_GREGORIAN, 2024, 13), "");
  EXPECT_EQ(month_name(TESSALY_GREGORIAN, 2024, 0), "");
  char short_name[8];
  tessaly_month_short_name(TESSALY_HEBREW, 5784, 7, short_name, sizeof short_name);
  EXPECT_STREQ(short_name, "AdII");
  // snprintf-style: the whole length, and as much as fits.
  char cut[4];
  EXPECT_EQ(tessaly_month_name(TESSALY_GREGORIAN, 2024, 9, cut, sizeof cut), 9u);
  EXPECT_STREQ(cut, "Sep");
  EXPECT_EQ(tessaly_month_name(TESSALY_GREGORIAN, 2024, 9, nullptr, 0), 9u);
}

TEST(SupportCalendars, DateProblems) {
  struct case_ {
    std::int32_t number, year, month, day;
    const char *problem;
  };
  const case_ cases[] = {
      {TESSALY_GREGORIAN, 2024, 2, 29, ""},
      {TESSALY_GREGORIAN, 2024, 2, 30,
       "day 30 does not exist: month 2 (February) of 2024 has 29 days"},
      {TESSALY_HEBREW, 5785, 7, 15,
       "month 7 (Adar II) does not exist in 5785, a common year; its months are 1 to 6 and 8 "
       "to 13"},
      {TESSALY_GREGORIAN, 2024, 13, 1, "month 13 does not exist; the months of 2024 are 1 to 12"},
      // A common Hebrew year skips position 7, and says so for any month.
      {TESSALY_HEBREW, 5785, 14, 1,
       "month 14 does not exist; the months of 5785 are 1 to 6 and 8 to 13"},
      {TESSALY_JULIAN_GREGORIAN, 1582, 10, 10,
       "5 to 14 October 1582 are not dates of the julian-gregorian calendar: 4 October (Julian) "
       "was followed by 15 October (Gregorian)"},
      {TESSALY_PERSIAN, 2328, 1, 1,
       "year 2328 is outside the years of the Persian calendar (-1096 to 2327)"},
      {0, 2024, 1, 1, "there is no calendar number 0 (calendars are 1 to "},
  };
  for (const case_ &c : cases) {
    const std::string text = problem(c.number, c.year, c.month, c.day);
    EXPECT_EQ(text.substr(0, std::string(c.problem).size()), c.problem)
        << c.number << " " << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(text.empty(), std::string(c.problem).empty());
  }
}

TEST(SupportCalendars, ChineseYearsFromTheInstalledTable) {
  // Two years from 4660 that join up: 384 days with a leap month after
  // month 4 (slot 5), then twelve months of 29 days.
  const std::vector<unsigned char> table = test::chinese_table(
      4660, {test::chinese_entry(0x1555, 60, 5), test::chinese_entry(0, 60 + 384 - 365, 0)});
  tessaly_use_chinese_table(table.data());
  std::int32_t first = 0, last = 0;
  ASSERT_EQ(tessaly_calendar_years(TESSALY_CHINESE, &first, &last), 1);
  EXPECT_EQ(first, 4660);
  EXPECT_EQ(last, 4661);
  tessaly_year year{};
  ASSERT_EQ(tessaly_year_of(TESSALY_CHINESE, 4660, &year), 1);
  EXPECT_EQ(year.leap_position, 5);
  EXPECT_EQ(month_name(TESSALY_CHINESE, 4660, 5), "Leap month 4");
  EXPECT_EQ(month_name(TESSALY_CHINESE, 4660, 6), "Month 5");
  // The table's last year ends where its own entry says, 12 months of 29.
  ASSERT_EQ(tessaly_year_of(TESSALY_CHINESE, 4661, &year), 1);
  EXPECT_EQ(year.end_day - year.first_day, 12 * 29);
  EXPECT_EQ(problem(TESSALY_CHINESE, 4662, 1, 1),
            "year 4662 is outside the years of the Chinese table (4660 to 4661)");
  tessaly_use_chinese_table(nullptr);
  EXPECT_EQ(tessaly_calendar_years(TESSALY_CHINESE, &first, &last), 0);
  EXPECT_EQ(tessaly_year_of(TESSALY_CHINESE, 4660, &year), 0);
}

} // namespace
