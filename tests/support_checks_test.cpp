// Whole columns of dates checked at once, against the one-date messages.
#include "tessaly.h"
#include "tessaly_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string problem_of(std::int32_t number, std::int32_t year, std::int32_t month,
                       std::int32_t day) {
  char text[512];
  tessaly_date_problem(number, year, month, day, text, sizeof text);
  return text;
}

// Dates near the present and at the ends of each calendar's years, most of
// them real and the rest wrong in every part, and the checks of a column
// are one per element: the code says what the message says, the Unix days
// are from_calendar's.
TEST(SupportChecks, ColumnsAgreeWithEachDatesMessage) {
  std::mt19937 random(11);
  for (std::int32_t number = 1; number <= tessaly_calendar_count(); ++number) {
    if (number == TESSALY_CHINESE) {
      continue; // no table installed: every year fails, as below
    }
    std::int32_t first = 0, last = 0;
    ASSERT_TRUE(tessaly_calendar_years(number, &first, &last));
    std::vector<std::int32_t> year, month, day;
    std::uniform_int_distribution<std::int32_t> near(-2000, 2000), months(-1, 14), days(-1, 32);
    const std::int32_t middle = first / 2 + last / 2;
    for (int i = 0; i < 20000; ++i) {
      const int kind = i % 10;
      year.push_back(kind == 0   ? first + (i / 10) % 3 - 1
                     : kind == 1 ? last + (i / 10) % 3 - 1
                     : kind == 2 ? INT32_MIN + i % 5
                                 : std::clamp(middle + near(random), first, last));
      month.push_back(kind < 6 ? months(random) : 1 + i % 12);
      day.push_back(kind < 8 ? days(random) : 1 + i % 28);
    }
    const std::size_t n = year.size();
    std::vector<std::int32_t> unix_days(n), expected_days(n);
    std::vector<unsigned char> problems(n);
    tessaly_check_dates(number, n, year.data(), month.data(), day.data(), unix_days.data(),
                        problems.data());
    const auto count = static_cast<std::int32_t>(n);
    from_calendar(expected_days.data(), &count, &number, day.data(), month.data(), year.data());
    for (std::size_t i = 0; i < n; ++i) {
      SCOPED_TRACE(std::to_string(number) + ": " + std::to_string(year[i]) + "-" +
                   std::to_string(month[i]) + "-" + std::to_string(day[i]));
      const std::string message = problem_of(number, year[i], month[i], day[i]);
      const int code = problems[i];
      ASSERT_EQ(unix_days[i], expected_days[i]);
      if (code == TESSALY_DATE_OK || code == TESSALY_NO_UNIX_DAY) {
        ASSERT_EQ(message, "");
      } else {
        ASSERT_NE(message, "") << code;
        tessaly_year layout{};
        const bool lays_out = tessaly_year_of(number, year[i], &layout) != 0;
        ASSERT_EQ(code == TESSALY_NO_SUCH_YEAR, !lays_out) << message;
      }
      if (code == TESSALY_DATE_OK) {
        std::int32_t d = 0, m = 0, y = 0;
        day_to_dmy(unix_days[i] + 2440588, &d, &m, &y, static_cast<std::uint32_t>(number - 1));
        // Converted back unchanged, or one of the dates converted one way.
        ASSERT_TRUE((d == day[i] && m == month[i] && y == year[i]) || d == -1);
      }
    }
    // The outputs may be the inputs.
    std::vector<std::int32_t> in_place(year);
    tessaly_check_dates(number, n, in_place.data(), month.data(), day.data(), in_place.data(),
                        reinterpret_cast<unsigned char *>(day.data()));
    EXPECT_EQ(in_place, unix_days);
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(reinterpret_cast<unsigned char *>(day.data())[i], problems[i]);
    }
  }
}

TEST(SupportChecks, CodesOfEachKindOfProblem) {
  const std::int32_t year[] = {2024, 2024, 2024, 5785, 2328, 1582, -5884323};
  const std::int32_t month[] = {2, 2, 13, 7, 1, 10, 1};
  const std::int32_t day[] = {29, 30, 1, 1, 1, 10, 1};
  const std::int32_t number[] = {TESSALY_GREGORIAN, TESSALY_GREGORIAN, TESSALY_GREGORIAN,
                                 TESSALY_HEBREW,    TESSALY_PERSIAN,   TESSALY_JULIAN_GREGORIAN,
                                 TESSALY_GREGORIAN};
  const int expected[] = {TESSALY_DATE_OK,       TESSALY_NO_SUCH_DAY,  TESSALY_NO_SUCH_MONTH,
                          TESSALY_NO_SUCH_MONTH, TESSALY_NO_SUCH_YEAR, TESSALY_NO_SUCH_DAY,
                          TESSALY_NO_SUCH_YEAR};
  for (std::size_t i = 0; i < std::size(year); ++i) {
    unsigned char problem = 99;
    std::int32_t unix_day = 0;
    tessaly_check_dates(number[i], 1, &year[i], &month[i], &day[i], &unix_day, &problem);
    EXPECT_EQ(problem, expected[i]) << i;
  }
  // An invalid calendar fails every element; no element, nothing written.
  unsigned char problems[2] = {7, 7};
  tessaly_check_dates(0, 2, year, month, day, nullptr, problems);
  EXPECT_EQ(problems[0], TESSALY_NO_SUCH_CALENDAR);
  EXPECT_EQ(problems[1], TESSALY_NO_SUCH_CALENDAR);
  problems[0] = 7;
  tessaly_check_dates(TESSALY_GREGORIAN, 0, year, month, day, nullptr, problems);
  EXPECT_EQ(problems[0], 7);
}

TEST(SupportChecks, DatesInOrdinaryForm) {
  // Hebrew 5784 (leap) and 5785: Adar I is leap 6, Adar II and Adar 6.
  const std::int32_t year[] = {5784, 5784, 5785, 5785, 5784, 5785};
  const std::int32_t month[] = {6, 6, 6, 6, 12, 13};
  const unsigned char leap[] = {1, 0, 0, 1, 0, 0};
  const std::int32_t day[] = {30, 29, 29, 1, 29, 1};
  const int expected[] = {TESSALY_DATE_OK,       TESSALY_DATE_OK, TESSALY_DATE_OK,
                          TESSALY_NO_SUCH_MONTH, TESSALY_DATE_OK, TESSALY_NO_SUCH_MONTH};
  const std::int32_t position[] = {6, 7, 6, 0, 13, 0};
  std::int32_t unix_days[6];
  unsigned char problems[6];
  tessaly_check_ordinary_dates(TESSALY_HEBREW, 6, year, month, leap, day, unix_days, problems);
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(problems[i], expected[i]);
    if (position[i] != 0) {
      EXPECT_EQ(unix_days[i],
                dmy_to_day(day[i], position[i], year[i], TESSALY_HEBREW - 1) - 2440588);
    }
  }
  // No leap column: no leap months.
  tessaly_check_ordinary_dates(TESSALY_HEBREW, 6, year, month, nullptr, day, nullptr, problems);
  EXPECT_EQ(problems[0], TESSALY_NO_SUCH_DAY); // Adar II of 5784 has 29 days
  EXPECT_EQ(problems[3], TESSALY_DATE_OK);
}

} // namespace
