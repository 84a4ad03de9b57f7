// The Hindu calendars through the public interface: every day of 1900 to
// 2100 one date in each, both ways; the months published for those years
// (adhika months, the kshaya years, the Tamil new years and Pongal); the
// Vikram year's positions; and nothing outside the tables' years.
#include "support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace test;

namespace {

constexpr std::int32_t hindu_lunar = TESSALY_HINDU_LUNAR, vikram = TESSALY_VIKRAM,
                       tamil = TESSALY_TAMIL;
constexpr std::int32_t unix_epoch = 2440588;

std::uint32_t index_of(std::int32_t number) {
  return static_cast<std::uint32_t>(number - 1);
}

std::int32_t gregorian(std::int32_t year, std::int32_t month, std::int32_t day) {
  return static_cast<std::int32_t>(reference_gregorian_day(year, month, day));
}

std::int32_t day_number_of_text(const std::string &text) {
  int y = 0, m = 0, d = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d), 3) << text;
  return static_cast<std::int32_t>(reference_gregorian_day(y, m, d));
}

// Every day of the Gregorian years 1900 to 2100 is one date of each
// calendar, the dates in order (the next day, the next month's first or
// the next year's first), and each date converts back to its day: in
// columns and one at a time.
TEST(Hindu, EveryDayFrom1900To2100BothWays) {
  const auto first = static_cast<std::int32_t>(reference_gregorian_day(1900, 1, 1));
  const auto last = static_cast<std::int32_t>(reference_gregorian_day(2100, 12, 31));
  std::vector<std::int32_t> unix_days;
  for (std::int32_t d = first; d <= last; ++d) {
    unix_days.push_back(d - unix_epoch);
  }
  const auto n = static_cast<std::int32_t>(unix_days.size());
  for (const std::int32_t number : {hindu_lunar, vikram, tamil}) {
    std::vector<std::int32_t> day(unix_days.size()), month(day), year(day), back(day);
    to_calendar(unix_days.data(), &n, &number, day.data(), month.data(), year.data());
    from_calendar(back.data(), &n, &number, day.data(), month.data(), year.data());
    EXPECT_EQ(back, unix_days) << number;
    std::int32_t years = 0;
    for (std::size_t i = 0; i < unix_days.size(); ++i) {
      ASSERT_NE(day[i], -1) << number << " " << unix_days[i];
      if (i % 97 == 0) {
        EXPECT_EQ(to_date(unix_days[i] + unix_epoch, index_of(number)),
                  (date{day[i], month[i], year[i]}));
        EXPECT_EQ(dmy_to_day(day[i], month[i], year[i], number - 1), unix_days[i] + unix_epoch);
      }
      if (i == 0) {
        continue;
      }
      const date before{day[i - 1], month[i - 1], year[i - 1]}, now{day[i], month[i], year[i]};
      const bool next_day = now == date{before.day + 1, before.month, before.year};
      const bool next_month = now.day == 1 && now.month == before.month + 1 &&
                              now.year == before.year && before.day >= 13;
      const bool next_year = now == date{1, 1, before.year + 1} && before.day >= 13;
      EXPECT_TRUE(next_day || next_month || next_year)
          << number << ": " << before << " then " << now;
      years += next_year ? 1 : 0;
    }
    EXPECT_EQ(years, 201) << number; // 1900 to 2100 hold 201 new years
  }
}

// The adhika months, kshaya years and Tamil new years and Pongal as
// published (the tools' test data, each with its source): every first day
// as our tables have it, where two differ for the reasons given there.
TEST(Hindu, PublishedMonths) {
  const auto rows =
      read_tsv_file(std::string(TESSALY_HINDU_TEST_DATA_DIR) + "/published-months.tsv");
  ASSERT_GE(rows.size(), 18u);
  std::int32_t adhika = 0, kshaya = 0, tamil_days = 0;
  for (const auto &row : rows) {
    const std::string &kind = row[0], &event = row[1], &ours = row[3];
    const std::int32_t day_number = day_number_of_text(ours);
    if (kind == "tamil") {
      // Thai 1 or Chithirai 1.
      const date d = to_date(day_number, index_of(tamil));
      EXPECT_EQ(d.day, 1) << event << " " << ours;
      EXPECT_EQ(d.month, event.find("Thai") != std::string::npos ? 10 : 1) << event << " " << ours;
      EXPECT_NE(to_date(day_number - 1, index_of(tamil)).day, 1);
      ++tamil_days;
      continue;
    }
    // An adhika month begins a position that is not the year's last: the
    // ordinary month of its name follows it, so its first day is a
    // month's first day in both reckonings. A kshaya month's first day is
    // an amanta month's first day too.
    const date amanta = to_date(day_number, index_of(hindu_lunar));
    EXPECT_EQ(amanta.day, 1) << event << " " << ours;
    const date vikram_date = to_date(day_number, index_of(vikram));
    if (event.starts_with("adhika")) {
      EXPECT_EQ(vikram_date.day, 1) << event << " " << ours;
      EXPECT_EQ(vikram_date.year, amanta.year + 135);
      ++adhika;
    } else {
      ++kshaya;
    }
  }
  EXPECT_EQ(adhika, 11);
  EXPECT_EQ(kshaya, 2);
  EXPECT_GE(tamil_days, 5);
}

// The Vikram year: Chaitra's bright half first and the next Chaitra's dark
// half last; an adhika month between the halves of the month of its name.
// 2080 (2023-24, adhika Shravana) has 15 positions and 2039 (1982-83, two
// adhika months and a kshaya one) 16, the most.
TEST(Hindu, VikramPositions) {
  auto lengths = [](std::int32_t year) {
    std::vector<std::int32_t> out;
    for (std::int32_t month = 1; month <= 16; ++month) {
      const std::int32_t next = month < 16 ? dmy_to_day(1, month + 1, year, vikram - 1)
                                           : dmy_to_day(1, 1, year + 1, vikram - 1);
      out.push_back(next - dmy_to_day(1, month, year, vikram - 1));
    }
    return out;
  };
  const std::vector<std::int32_t> year_2080 = lengths(2080);
  EXPECT_EQ(year_2080, (std::vector<std::int32_t>{16, 29, 30, 29, 14, 30, 15, 29, 29, 30, 29, 30,
                                                  30, 30, 14, 0}));
  std::int32_t positions = 0;
  for (const std::int32_t length : lengths(2039)) {
    positions += length > 0 ? 1 : 0;
  }
  EXPECT_EQ(positions, 16);
  // Vikram 2082 began with Shaka 1947 on 30 March 2025 (Ugadi); adhika
  // Shravana 2023 began on 18 July, between the halves of Shravana.
  EXPECT_EQ(dmy_to_day(1, 1, 2082, vikram - 1), reference_gregorian_day(2025, 3, 30));
  EXPECT_EQ(dmy_to_day(1, 1, 1947, hindu_lunar - 1), reference_gregorian_day(2025, 3, 30));
  EXPECT_EQ(dmy_to_day(1, 6, 2080, vikram - 1), reference_gregorian_day(2023, 7, 18));
  // Months beyond the most positions give day number 0.
  EXPECT_EQ(dmy_to_day(1, 17, 2080, vikram - 1), 0);
  EXPECT_EQ(dmy_to_day(1, 14, 1945, hindu_lunar - 1), 0);
}

// Only the tables' years lay out: a day before or after them has no date,
// and the search gives up at the year beside the tables.
TEST(Hindu, NothingOutsideTheTables) {
  struct ends {
    std::int32_t number, first_year, last_year;
  };
  for (const ends &e :
       {ends{hindu_lunar, 1821, 2022}, ends{vikram, 1956, 2157}, ends{tamil, 1821, 2022}}) {
    const std::uint32_t index = index_of(e.number);
    const std::int32_t first = dmy_to_day(1, 1, e.first_year, e.number - 1);
    EXPECT_NE(first, 0);
    EXPECT_NE(dmy_to_day(1, 1, e.last_year, e.number - 1), 0);
    EXPECT_EQ(dmy_to_day(1, 1, e.last_year + 1, e.number - 1), 0);
    EXPECT_EQ(dmy_to_day(1, 1, e.first_year - 1, e.number - 1), 0);
    EXPECT_EQ(to_date(first, index), (date{1, 1, e.first_year}));
    EXPECT_EQ(to_date(first - 1, index), (date{-1, unwritten, e.first_year - 1}));
    EXPECT_EQ(to_date(gregorian(1000, 1, 1), index).day, -1);
    EXPECT_EQ(to_date(gregorian(2200, 1, 1), index).day, -1);
  }
  // The last days: 29 March 2101 is the last of Shaka 2022, 14 April 2101
  // the last of the Tamil year 2022.
  EXPECT_EQ(to_date(static_cast<std::int32_t>(reference_gregorian_day(2101, 3, 29)),
                    index_of(hindu_lunar))
                .year,
            2022);
  EXPECT_EQ(to_date(static_cast<std::int32_t>(reference_gregorian_day(2101, 3, 30)),
                    index_of(hindu_lunar)),
            (date{-1, unwritten, 2023}));
  EXPECT_EQ(
      to_date(static_cast<std::int32_t>(reference_gregorian_day(2101, 4, 14)), index_of(tamil))
          .year,
      2022);
  EXPECT_EQ(
      to_date(static_cast<std::int32_t>(reference_gregorian_day(2101, 4, 15)), index_of(tamil)),
      (date{-1, unwritten, 2023}));
}

} // namespace
