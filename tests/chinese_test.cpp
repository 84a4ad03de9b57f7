// The Chinese calendar from a host-supplied year table: the byte format,
// the process-wide table and leap month, the limits of the year search, and
// the astronomical reference listing for 1912 to 2102.
#include "support.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>

using namespace test;

namespace {

constexpr std::uint32_t chinese = tessaly::chinese;
constexpr std::int32_t chinese_number = 8;

// The anchor of a table year: 365 y + y / 4 + 757862, truncating.
constexpr std::int32_t anchor(std::int32_t year) {
  return 365 * year + year / 4 + 757862;
}

std::int32_t first_day(std::int32_t year) {
  return dmy_to_day(1, 1, year, chinese);
}

std::int32_t slot_length(std::int32_t year, std::int32_t slot) {
  return dmy_to_day(1, slot + 1, year, chinese) - dmy_to_day(1, slot, year, chinese);
}

TEST(ChineseTable, ByteOrderExample) {
  // Two years from 4660 (0x1234); each entry 0x699555: slots 1, 3, 5, ...,
  // 13 long, X = 844 = 14 * 60 + 4: new year 60 days after the anchor, leap
  // month after month 4.
  const installed_chinese_table table({0x02, 0x00, 0x34, 0x12, 0x55, 0x95, 0x69, 0x55, 0x95, 0x69});
  EXPECT_EQ(first_day(4660), 2459987);
  EXPECT_EQ(get_chinese_intercalary_month(), 5);
  for (std::int32_t slot = 1; slot <= 12; ++slot) {
    EXPECT_EQ(slot_length(4660, slot), slot % 2 == 1 ? 30 : 29) << slot;
  }
  EXPECT_EQ(first_day(4661), 2459987 + 365);
  EXPECT_EQ(first_day(4659), 0);
  EXPECT_EQ(first_day(4662), 0);
}

TEST(ChineseTable, Anchor) {
  // 13 December 2022 is the anchor of year 4660; an offset of 40 days puts
  // the new year on 22 January 2023.
  EXPECT_EQ(anchor(4660), 2459927);
  const installed_chinese_table table(chinese_table(4660, {chinese_entry(0, 40, 0)}));
  EXPECT_EQ(first_day(4660), 2459967);
  EXPECT_EQ(first_day(4660), to_day({22, 1, 2023}, tessaly::gregorian));
}

TEST(ChineseTable, NegativeYearsAnchorTowardZero) {
  const installed_chinese_table table(chinese_table(-5, {chinese_entry(0, 0, 0)}));
  EXPECT_EQ(first_day(-5), 365 * -5 - 1 + 757862);
}

TEST(ChineseTable, NoTableAndNegativeCounts) {
  {
    const installed_chinese_table table(chinese_table(4660, {chinese_entry(0, 20, 7)}));
    EXPECT_NE(first_day(4660), 0);
  }
  // Uninstalled: conversions fail, and the leap month of the last year laid
  // out stays.
  EXPECT_EQ(first_day(4660), 0);
  const date d = to_date(2459987, chinese);
  EXPECT_EQ(d.day, -1);
  EXPECT_EQ(d.month, unwritten);
  EXPECT_EQ(get_chinese_intercalary_month(), 7);

  // A negative year count rejects every year.
  const installed_chinese_table negative(chinese_table(4660, {0, 0}, -2));
  EXPECT_EQ(first_day(4660), 0);
  EXPECT_EQ(to_date(2459987, chinese).day, -1);
  EXPECT_EQ(get_chinese_intercalary_month(), 7);
}

// Entries of a contiguous synthetic table: each year starts where the one
// before ends. Every third year has a leap month; years are 355 or 385 days.
std::vector<std::uint32_t> contiguous_entries(std::int32_t first_year, int years) {
  std::vector<std::uint32_t> entries;
  std::int32_t start = anchor(first_year) + 60;
  for (int i = 0; i < years; ++i) {
    const std::int32_t year = first_year + i;
    const bool leap = i % 3 == 1;
    const std::uint32_t leap_slot = leap ? static_cast<std::uint32_t>(2 + i % 11) : 0;
    const std::uint32_t long_months = leap ? 0x1ab5 : 0x0ab5;
    const auto offset = static_cast<std::uint32_t>(start - anchor(year));
    entries.push_back(chinese_entry(long_months, offset, leap_slot));
    start += leap ? 385 : 355;
  }
  return entries;
}

std::vector<unsigned char> contiguous_table(std::int16_t first_year, int years) {
  return chinese_table(first_year, contiguous_entries(first_year, years));
}

TEST(ChineseTable, IntercalaryMonthFollowsTheLastYearLaidOut) {
  const installed_chinese_table table(contiguous_table(4650, 20));
  // Year 4651 has a leap month after month 2 (slot 3); 4652 has none.
  EXPECT_NE(first_day(4651), 0);
  EXPECT_EQ(get_chinese_intercalary_month(), 3);
  EXPECT_NE(first_day(4652), 0);
  EXPECT_EQ(get_chinese_intercalary_month(), 0);

  // A successful search leaves the leap month of the result's year.
  const date d = to_date(first_day(4651) + 5, chinese);
  EXPECT_EQ(d, (date{6, 1, 4651}));
  EXPECT_EQ(get_chinese_intercalary_month(), 3);

  // A failing layout leaves it unchanged.
  EXPECT_EQ(first_day(4649), 0);
  EXPECT_EQ(get_chinese_intercalary_month(), 3);

  // A failed search leaves the last year it laid out before failing: from
  // the estimate 4670 (outside) nothing lays out at all.
  const std::int32_t late_day = first_day(4669) + 300;
  EXPECT_NE(first_day(4652), 0);
  const date late = to_date(late_day, chinese);
  EXPECT_EQ(late.day, -1);
  EXPECT_EQ(get_chinese_intercalary_month(), 0);

  // After a vector call: the last year laid out for any element, here the
  // year of the first element, since the second fails without a layout.
  const std::int32_t days[2] = {first_day(4651) - 2440588, late_day - 2440588};
  std::int32_t day[2], month[2], year[2];
  const std::int32_t n = 2;
  EXPECT_NE(first_day(4652), 0);
  to_calendar(days, &n, &chinese_number, day, month, year);
  EXPECT_EQ(year[0], 4651);
  EXPECT_EQ(day[1], -1);
  EXPECT_EQ(get_chinese_intercalary_month(), 3);
}

TEST(ChineseTable, YearsAtTheEdgesOfTheTable) {
  const installed_chinese_table table(contiguous_table(4650, 20));
  EXPECT_NE(first_day(4650), 0);
  EXPECT_NE(first_day(4669), 0);
  EXPECT_EQ(first_day(4649), 0);
  EXPECT_EQ(first_day(4670), 0);
  // Every day of the table's years converts to a day number; converting
  // back fails exactly where the year estimate lies beyond the table.
  for (std::int32_t n = first_day(4650); n < dmy_to_day(1, 13, 4669, chinese) + 400; ++n) {
    const date d = to_date(n, chinese);
    const std::int32_t estimate = (n - 757862) / 365;
    if (estimate > 4669) {
      EXPECT_EQ(d.day, -1) << n;
      EXPECT_EQ(d.year, estimate) << n;
    } else {
      ASSERT_NE(d.day, -1) << n;
      EXPECT_EQ(to_day(d, chinese), n);
    }
  }
}

TEST(ChineseTable, TablesWhoseYearsDoNotJoinUp) {
  // Years with a gap between them, years that overlap, and extreme codes:
  // every search ends, and any date it reports converts back.
  const std::vector<std::vector<std::uint32_t>> hostile = {
      {chinese_entry(0, 0, 0), chinese_entry(0, 146, 13), chinese_entry(0, 0, 0)},
      {chinese_entry(0x1fff, 146, 13), chinese_entry(0, 0, 0), chinese_entry(0x1fff, 146, 5)},
      {0xffffff, 0xffffff, 0xffffff},
      {0, 0, 0},
  };
  for (const auto &entries : hostile) {
    const installed_chinese_table table(chinese_table(4000, entries));
    for (std::int32_t n = anchor(3990); n < anchor(4010); ++n) {
      const date d = to_date(n, chinese);
      if (d.day != -1) {
        EXPECT_EQ(to_day(d, chinese), n);
      }
    }
  }
  // A day in a gap between two years fails: the search walks down from its
  // estimate, finds the day after the end of 4005, and would turn back.
  std::vector<std::uint32_t> entries = contiguous_entries(4000, 12);
  entries[6] += 14 * 50 << 13; // year 4006 begins 50 days late
  const installed_chinese_table gap(chinese_table(4000, entries));
  const std::int32_t end_of_4005 = dmy_to_day(1, 13, 4005, chinese); // a twelve-month year
  const std::int32_t gap_day = first_day(4006) - 1;
  ASSERT_GT(gap_day, end_of_4005);
  ASSERT_LE((gap_day - 757862) / 365, 4011); // the search starts inside the table
  const date d = to_date(gap_day, chinese);
  EXPECT_EQ(d.day, -1);
  EXPECT_EQ(d.month, unwritten);
  EXPECT_EQ(d.year, 4005);
}

// Table year = Gregorian year + 2637; the listing gives new-year day
// numbers, month lengths, the leap slot, and the encoded table entry.
struct reference_year {
  std::int32_t year;
  std::int32_t new_year;
  std::int32_t leap_slot;
  std::vector<std::int32_t> months;
  std::uint32_t entry;
};

std::vector<reference_year> reference_years() {
  std::vector<reference_year> years;
  for (const auto &row : read_tsv("chinese-years-1912-2102.tsv")) {
    reference_year y;
    y.year = std::stoi(row[1]);
    y.new_year = std::stoi(row[3]);
    y.leap_slot = std::stoi(row[4]);
    std::stringstream lengths(row[6]);
    std::string length;
    while (std::getline(lengths, length, ',')) {
      y.months.push_back(std::stoi(length));
    }
    y.entry = static_cast<std::uint32_t>(std::stoul(row[8], nullptr, 16));
    years.push_back(y);
  }
  return years;
}

TEST(ChineseReference, EveryDayOf1912To2102) {
  const std::vector<reference_year> years = reference_years();
  ASSERT_EQ(years.size(), 191u);
  std::vector<std::uint32_t> entries;
  for (const reference_year &y : years) {
    entries.push_back(y.entry);
  }
  const installed_chinese_table table(
      chinese_table(static_cast<std::int16_t>(years[0].year), entries));
  const std::int32_t last_year = years.back().year;
  for (const reference_year &y : years) {
    SCOPED_TRACE(y.year);
    std::int32_t n = y.new_year;
    for (std::size_t slot = 0; slot < y.months.size(); ++slot) {
      for (std::int32_t day = 1; day <= y.months[slot]; ++day, ++n) {
        const date expected{day, static_cast<std::int32_t>(slot + 1), y.year};
        ASSERT_EQ(to_day(expected, chinese), n) << expected;
        const std::int32_t intercalary = get_chinese_intercalary_month();
        EXPECT_EQ(intercalary, y.leap_slot);
        const date d = to_date(n, chinese);
        if ((n - 757862) / 365 > last_year) {
          ASSERT_EQ(d.day, -1); // the search starts beyond the table
        } else {
          ASSERT_EQ(d, expected);
          ASSERT_EQ(get_chinese_intercalary_month(), y.leap_slot);
        }
      }
    }
    // Twelve-month years have no slot 13.
    if (y.months.size() == 12) {
      EXPECT_EQ(dmy_to_day(1, 13, y.year, chinese), n);
    }
  }
}

// The listing's encoded entries say what its other columns say.
TEST(ChineseReference, EntriesEncodeTheListing) {
  for (const reference_year &y : reference_years()) {
    std::uint32_t long_months = 0;
    for (std::size_t i = 0; i < y.months.size(); ++i) {
      long_months |= (y.months[i] == 30 ? 1u : 0u) << i;
    }
    const auto offset = static_cast<std::uint32_t>(y.new_year - anchor(y.year));
    EXPECT_EQ(y.entry, chinese_entry(long_months, offset, static_cast<std::uint32_t>(y.leap_slot)))
        << y.year;
    EXPECT_EQ(y.months.size(), y.leap_slot == 0 ? 12u : 13u);
  }
}

} // namespace
