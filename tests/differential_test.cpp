// The library against the straightforward algorithm kept in reference/: every
// output, every output a call leaves unwritten, the year last tried after a
// failure, and the Chinese leap month after each call must be the same, over
// millions of day numbers per calendar, both ends of the 32-bit range, the
// regions where the search fails, sorted and shuffled columns, and Chinese
// tables whose years overlap, leave gaps or hold extreme codes.
#include "calendar_list.hpp"
#include "reference/lunar_table.hpp"
#include "reference/naive.hpp"
#include "tessaly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::int32_t unwritten = 0x5eed;
constexpr std::int64_t unix_epoch = 2440588;
// Every calendar of the list, by index (its number less 1).
constexpr auto calendar_count = static_cast<std::uint32_t>(tessaly::support::calendar_count);

// Day numbers of a few years around the era of each calendar are where
// hosts live; the far ones are where the search walks or gives up.
constexpr std::int32_t day_number_of_year(std::int32_t year) {
  return static_cast<std::int32_t>(1721060 + std::int64_t{year} * 146097 / 400);
}

struct columns {
  std::vector<std::int32_t> day, month, year;
  explicit columns(std::size_t n) : day(n, unwritten), month(n, unwritten), year(n, unwritten) {}
};

// Installs one table in both the library and the reference.
class both_tables {
public:
  explicit both_tables(const std::vector<unsigned char> *bytes) {
    const void *table = bytes != nullptr ? bytes->data() : nullptr;
    set_chinese_calendar_data(table);
    naive::set_chinese_calendar_data(table);
  }
  ~both_tables() {
    set_chinese_calendar_data(nullptr);
    naive::set_chinese_calendar_data(nullptr);
  }
  both_tables(const both_tables &) = delete;
  both_tables &operator=(const both_tables &) = delete;
};

// Resets the leap month of both sides to the same value by laying out one
// year of a throwaway table, then installs `table` in both again.
void align_leap_months(const void *table) {
  const std::vector<unsigned char> throwaway = {1, 0, 0, 0, 0, 0x60, 0};
  set_chinese_calendar_data(throwaway.data());
  naive::set_chinese_calendar_data(throwaway.data());
  EXPECT_NE(dmy_to_day(1, 1, 0, 7), 0);
  EXPECT_NE(naive::dmy_to_day(1, 1, 0, 7), 0);
  EXPECT_EQ(get_chinese_intercalary_month(), naive::get_chinese_intercalary_month());
  set_chinese_calendar_data(table);
  naive::set_chinese_calendar_data(table);
}

// Compares the scalar conversion of every day number, one call at a time.
void expect_same_scalar(const std::vector<std::int32_t> &day_numbers, std::uint32_t index) {
  std::size_t reported = 0;
  for (const std::int32_t day_number : day_numbers) {
    std::int32_t d = unwritten, m = unwritten, y = unwritten;
    std::int32_t rd = unwritten, rm = unwritten, ry = unwritten;
    day_to_dmy(day_number, &d, &m, &y, index);
    naive::day_to_dmy(day_number, &rd, &rm, &ry, index);
    const bool same = d == rd && m == rm && y == ry &&
                      get_chinese_intercalary_month() == naive::get_chinese_intercalary_month();
    if (!same && reported++ < 5) {
      ADD_FAILURE() << "day_to_dmy(" << day_number << ", index " << index << "): " << y << '-' << m
                    << '-' << d << " leap " << get_chinese_intercalary_month() << ", reference "
                    << ry << '-' << rm << '-' << rd << " leap "
                    << naive::get_chinese_intercalary_month();
    }
  }
  EXPECT_EQ(reported, 0u) << "mismatches for index " << index;
}

// Compares to_calendar over a column, cut into calls of varying length up
// to `longest_call` so that the leap month is compared after many calls and
// the state one call leaves meets the next.
void expect_same_vector(const std::vector<std::int32_t> &unix_days, std::int32_t number,
                        std::mt19937 &random, std::size_t longest_call = 700) {
  columns out(unix_days.size()), expected(unix_days.size());
  std::uniform_int_distribution<std::size_t> length(1, longest_call);
  std::size_t reported = 0;
  for (std::size_t start = 0; start < unix_days.size();) {
    const std::size_t size = std::min(length(random), unix_days.size() - start);
    const auto n = static_cast<std::int32_t>(size);
    to_calendar(&unix_days[start], &n, &number, &out.day[start], &out.month[start],
                &out.year[start]);
    naive::to_calendar(&unix_days[start], &n, &number, &expected.day[start], &expected.month[start],
                       &expected.year[start]);
    if (get_chinese_intercalary_month() != naive::get_chinese_intercalary_month() &&
        reported++ < 5) {
      ADD_FAILURE() << "leap month after to_calendar of elements " << start << " to "
                    << start + size - 1 << ", calendar " << number << ": "
                    << get_chinese_intercalary_month() << ", reference "
                    << naive::get_chinese_intercalary_month();
    }
    start += size;
  }
  for (std::size_t i = 0; i < unix_days.size(); ++i) {
    if ((out.day[i] != expected.day[i] || out.month[i] != expected.month[i] ||
         out.year[i] != expected.year[i]) &&
        reported++ < 5) {
      ADD_FAILURE() << "to_calendar of " << unix_days[i] << ", calendar " << number << ": "
                    << out.year[i] << '-' << out.month[i] << '-' << out.day[i] << ", reference "
                    << expected.year[i] << '-' << expected.month[i] << '-' << expected.day[i];
    }
  }
  EXPECT_EQ(reported, 0u) << "mismatches for calendar number " << number;
}

// Compares from_calendar (and so dmy_to_day) over date columns, in one call.
void expect_same_days(const columns &dates, std::int32_t number) {
  const auto n = static_cast<std::int32_t>(dates.day.size());
  std::vector<std::int32_t> out(dates.day.size(), unwritten), expected(out);
  from_calendar(out.data(), &n, &number, dates.day.data(), dates.month.data(), dates.year.data());
  naive::from_calendar(expected.data(), &n, &number, dates.day.data(), dates.month.data(),
                       dates.year.data());
  std::size_t reported = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] != expected[i] && reported++ < 5) {
      ADD_FAILURE() << "from_calendar(" << dates.day[i] << ", " << dates.month[i] << ", "
                    << dates.year[i] << "), calendar " << number << ": " << out[i] << ", reference "
                    << expected[i];
    }
  }
  EXPECT_EQ(reported, 0u) << "mismatches for calendar number " << number;
  EXPECT_EQ(get_chinese_intercalary_month(), naive::get_chinese_intercalary_month());
}

// The first and last year that lay out in a calendar index, found from the
// reference (the years that lay out are one range).
std::pair<std::int32_t, std::int32_t> years_that_lay_out(std::uint32_t index) {
  auto lays_out = [index](std::int64_t year) {
    std::int32_t bounds[2];
    std::int8_t month_days[54];
    return naive::long_year_layout(static_cast<std::int32_t>(year), bounds, month_days, index) == 0;
  };
  // Every rule but the Chinese lays out year 1400.
  std::int64_t good = 1400, bad = INT32_MIN;
  while (good - bad > 1) {
    const std::int64_t middle = bad + (good - bad) / 2;
    (lays_out(middle) ? good : bad) = middle;
  }
  const auto first = static_cast<std::int32_t>(good);
  good = 1400, bad = std::int64_t{INT32_MAX} + 1;
  while (bad - good > 1) {
    const std::int64_t middle = good + (bad - good) / 2;
    (lays_out(middle) ? good : bad) = middle;
  }
  return {first, static_cast<std::int32_t>(good)};
}

// Where the search's estimate (day_number - offset) / divisor reaches the
// first and the last year that lay out, and where those years begin and
// end: the shortcuts must hand over to the search exactly there.
void add_range_edges(std::vector<std::int32_t> &out, std::uint32_t index) {
  const auto &estimate = tessaly::support::calendar_list[index].estimate;
  const auto [first, last] = years_that_lay_out(index);
  std::vector<std::int64_t> centres = {
      std::int64_t{estimate.offset} + std::int64_t{estimate.divisor} * first,
      std::int64_t{estimate.offset} + std::int64_t{estimate.divisor} * last};
  std::int32_t bounds[2];
  std::int8_t month_days[54];
  if (naive::long_year_layout(first, bounds, month_days, index) == 0) {
    centres.push_back(bounds[0]);
  }
  if (naive::long_year_layout(last, bounds, month_days, index) == 0) {
    centres.push_back(bounds[1]);
  }
  for (const std::int64_t centre : centres) {
    for (std::int64_t d = centre - 1500; d <= centre + 1500; ++d) {
      if (d >= INT32_MIN && d <= INT32_MAX) {
        out.push_back(static_cast<std::int32_t>(d));
      }
    }
  }
}

// Day numbers for one calendar: a consecutive run around the present, a
// shuffled and a sorted random sample over years -4000 to 4000, a thin
// sample of the whole 32-bit range, consecutive runs at both ends, and the
// edges of the years that lay out.
std::vector<std::int32_t> day_numbers(std::mt19937 &random, std::size_t scale,
                                      std::uint32_t index) {
  std::vector<std::int32_t> out;
  if (index == 6) {
    add_range_edges(out, 0);
    add_range_edges(out, 1);
  } else if (index < calendar_count && index != 7) {
    // (The edges of a Chinese table come with the hostile tables below.)
    add_range_edges(out, index);
  }
  const std::int32_t present = day_number_of_year(1900);
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(scale); ++i) {
    out.push_back(present + i);
  }
  std::uniform_int_distribution<std::int32_t> wide(day_number_of_year(-4000),
                                                   day_number_of_year(4000));
  std::vector<std::int32_t> sorted;
  for (std::size_t i = 0; i < scale / 2; ++i) {
    out.push_back(wide(random));
    sorted.push_back(wide(random));
  }
  std::sort(sorted.begin(), sorted.end());
  out.insert(out.end(), sorted.begin(), sorted.end());
  std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
  for (std::size_t i = 0; i < scale / 256; ++i) {
    out.push_back(any(random));
  }
  for (std::int32_t i = 0; i < 2000; ++i) {
    out.push_back(INT32_MIN + i);
    out.push_back(INT32_MAX - i);
  }
  return out;
}

std::vector<std::int32_t> to_unix_days(const std::vector<std::int32_t> &day_numbers) {
  std::vector<std::int32_t> out;
  out.reserve(day_numbers.size() + 4000);
  for (const std::int32_t d : day_numbers) {
    out.push_back(static_cast<std::int32_t>(d - unix_epoch));
  }
  // Unix days whose day number leaves 32 bits.
  for (std::int32_t i = 0; i < 2000; ++i) {
    out.push_back(INT32_MAX - i);
    out.push_back(static_cast<std::int32_t>(INT32_MAX - unix_epoch + 1 + i));
  }
  return out;
}

// Dates to convert back: the dates of the given days, and the same with the
// day and month pushed out of range and the year shaken, plus random years
// over the whole 32-bit range.
columns calendar_dates(const std::vector<std::int32_t> &unix_days, std::int32_t number) {
  const auto n = static_cast<std::int32_t>(unix_days.size());
  columns dates(unix_days.size()), scratch(unix_days.size());
  naive::to_calendar(unix_days.data(), &n, &number, dates.day.data(), dates.month.data(),
                     dates.year.data());
  // The library converts the same days, so that both leave the same leap
  // month behind.
  to_calendar(unix_days.data(), &n, &number, scratch.day.data(), scratch.month.data(),
              scratch.year.data());
  return dates;
}

// The month positions of a calendar number's layouts (13 but for the ISO
// weeks and the Bahá'í months).
std::int32_t positions_of(std::int32_t number) {
  return tessaly::support::calendar_of(number)->positions;
}

columns dates_around(const std::vector<std::int32_t> &unix_days, std::int32_t number,
                     std::mt19937 &random) {
  columns dates = calendar_dates(unix_days, number);
  std::uniform_int_distribution<std::int32_t> day(-400, 400), month(-3, positions_of(number) + 3),
      shake(-3, 3);
  std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
  std::uniform_int_distribution<int> choice(0, 3);
  for (std::size_t i = 0; i < dates.day.size(); ++i) {
    switch (choice(random)) {
    case 0:
      break; // a date the calendar gave
    case 1:
      dates.day[i] = day(random);
      dates.month[i] = month(random);
      dates.year[i] += shake(random);
      break;
    case 2:
      dates.day[i] = any(random);
      dates.month[i] = month(random);
      break;
    default:
      dates.day[i] = day(random);
      dates.month[i] = month(random);
      dates.year[i] = any(random);
      break;
    }
  }
  return dates;
}

constexpr std::size_t scale = 1 << 20;

class Differential : public ::testing::TestWithParam<std::uint32_t> {};

// Day numbers to dates, scalar and vector, and dates around them back to day
// numbers, from a random seed of their own.
void expect_same_day_numbers_to_dates(std::uint32_t index, std::uint32_t seed) {
  std::mt19937 random(seed);
  const std::vector<std::int32_t> days = day_numbers(random, scale, index);
  expect_same_scalar(days, index);
  expect_same_vector(to_unix_days(days), static_cast<std::int32_t>(index + 1), random);
}

void expect_same_dates_to_day_numbers(std::uint32_t index, std::uint32_t seed) {
  std::mt19937 random(seed);
  const std::vector<std::int32_t> unix_days = to_unix_days(day_numbers(random, scale / 4, index));
  const auto number = static_cast<std::int32_t>(index + 1);
  expect_same_days(dates_around(unix_days, number, random), number);
}

TEST_P(Differential, DayNumbersToDates) {
  expect_same_day_numbers_to_dates(GetParam(), GetParam() + 1);
}

TEST_P(Differential, DatesToDayNumbers) {
  expect_same_dates_to_day_numbers(GetParam(), GetParam() + 101);
}

// The 32-bit column forms reach some 30000 years either side of the
// present: days across that reach and beyond it, densest where it ends, and
// dates of every year there, shaken, in both directions.
TEST_P(Differential, ColumnFormsToTheirReachAndBeyond) {
  const std::uint32_t index = GetParam();
  if (index == 7) {
    GTEST_SKIP() << "no Chinese table installed";
  }
  std::vector<std::int32_t> unix_days;
  for (std::int32_t d = -13000000; d <= 13000000; d += 37) {
    unix_days.push_back(d);
  }
  for (const std::int32_t edge : {-12000000, 12000000}) {
    for (std::int32_t d = edge - 3000; d <= edge + 3000; ++d) {
      unix_days.push_back(d);
    }
  }
  std::mt19937 random(index + 401);
  const auto number = static_cast<std::int32_t>(index + 1);
  expect_same_vector(unix_days, number, random);
  expect_same_days(dates_around(unix_days, number, random), number);
}

// The column forms of the Hebrew, French Republican, range-table Persian,
// Umm al-Qura, Korean, Vietnamese, Bahá'í and Hindu calendars read tables of
// years that end at these years (the Persian one also where its search stops
// reaching the day's year, and all but the first two have no years beyond).
// Every day around each end, sorted and shuffled, and the dates around them.
TEST(Differential, ColumnFormsAroundTheirYearTables) {
  struct table_ends {
    std::uint32_t index;
    std::vector<std::int32_t> years;
  };
  const std::vector<table_ends> all = {
      {2, {-1000, -998, 11285, 11287}},
      {4, {-6000, 6001}},
      {5, {-1096, -1083, 2315, 2328}},
      {14, {1343, 1344, 1600, 1601}},
      {17, {4282, 4283, 4942, 4943}},
      {18, {4282, 4283, 4942, 4943}},
      {19, {-4000, -3999, 4000, 4001}},
      {20, {-5843, -5842, 171, 172, 1221, 1222}},
      {21, {1821, 2022}},
      {22, {1956, 2157}},
      {23, {1821, 2022}},
  };
  std::mt19937 random(17);
  for (const table_ends &ends : all) {
    std::vector<std::int32_t> days;
    for (const std::int32_t year : ends.years) {
      // The first day of the year, or one year on from the year before.
      std::int32_t first = naive::dmy_to_day(1, 1, year, static_cast<std::int32_t>(ends.index));
      if (first == 0) {
        first = naive::dmy_to_day(1, 1, year - 1, static_cast<std::int32_t>(ends.index)) + 365;
      }
      for (std::int32_t d = first - 1500; d <= first + 1500; ++d) {
        days.push_back(static_cast<std::int32_t>(d - unix_epoch));
      }
    }
    const auto number = static_cast<std::int32_t>(ends.index + 1);
    std::vector<std::int32_t> shuffled = days;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    expect_same_vector(days, number, random);
    expect_same_vector(shuffled, number, random);
    expect_same_days(dates_around(days, number, random), number);
    expect_same_days(dates_around(shuffled, number, random), number);
  }
}

// Columns of plain dates only (months 1 to 13, or to the calendar's last
// position, days within 2^30 of 0), which the column forms convert a whole
// block at a time without the clamp and overflow checks: the calendar's own
// dates, last months (the thirteenth), days run on
// or back, and days near 2^30. Consecutive days give blocks of one or two
// years (so blocks that end in the first year of a new range of a
// calendar's formula); days 37 apart, blocks of some 50 years across the
// reach and beyond it.
TEST_P(Differential, PlainDateColumns) {
  const std::uint32_t index = GetParam();
  if (index == 7) {
    GTEST_SKIP() << "no Chinese table installed";
  }
  std::vector<std::int32_t> unix_days;
  for (std::int32_t d = -1100000; d <= 300000; ++d) { // about AD 1000 to 2800
    unix_days.push_back(d);
  }
  for (std::int32_t d = -13000000; d <= 13000000; d += 37) {
    unix_days.push_back(d);
  }
  const auto number = static_cast<std::int32_t>(index + 1);
  columns dates = calendar_dates(unix_days, number);
  std::mt19937 random(index + 501);
  std::uniform_int_distribution<std::int32_t> day(-400, 400), month_day(1, 31), huge(1, 1000);
  std::uniform_int_distribution<int> choice(0, 5);
  for (std::size_t i = 0; i < dates.day.size(); ++i) {
    switch (choice(random)) {
    case 0:
      dates.month[i] = positions_of(number);
      dates.day[i] = month_day(random);
      break;
    case 1:
      dates.day[i] = day(random);
      break;
    case 2:
      dates.day[i] = (1 << 30) - huge(random);
      break;
    case 3:
      dates.day[i] = -(1 << 30) - 1 + huge(random);
      break;
    default:
      break; // a date the calendar gave
    }
  }
  expect_same_days(dates, number);
}

// The Chinese calendar needs a table: a long one whose years join up.
class DifferentialWithTable : public Differential {
protected:
  void SetUp() override { align_leap_months(joined.data()); }
  const std::vector<unsigned char> joined = lunar_table::joined_table(-32768, 32767);
  const both_tables installed{&joined};
};

TEST_P(DifferentialWithTable, DayNumbersToDates) {
  expect_same_day_numbers_to_dates(GetParam(), GetParam() + 201);
}

// Long calls, which a calendar may convert through an index of its own.
TEST_P(DifferentialWithTable, DayNumbersToDatesInLongCalls) {
  std::mt19937 random(GetParam() + 501);
  const std::vector<std::int32_t> days = day_numbers(random, scale, GetParam());
  expect_same_vector(to_unix_days(days), static_cast<std::int32_t>(GetParam() + 1), random,
                     std::size_t{1} << 18);
}

TEST_P(DifferentialWithTable, DatesToDayNumbers) {
  expect_same_dates_to_day_numbers(GetParam(), GetParam() + 301);
}

INSTANTIATE_TEST_SUITE_P(EveryCalendar, Differential, ::testing::Range(0u, calendar_count));
INSTANTIATE_TEST_SUITE_P(Chinese, DifferentialWithTable, ::testing::Values(7u));

// Invalid calendar indices and numbers, where nothing but the day is written.
TEST(Differential, InvalidCalendars) {
  std::mt19937 random(7);
  std::vector<std::int32_t> days;
  for (std::int32_t i = -1000; i < 1000; ++i) {
    days.push_back(i * 9973);
  }
  for (const std::uint32_t index : {calendar_count, calendar_count + 1, 0xffffffffu, 0x80000000u}) {
    expect_same_scalar(days, index);
  }
  for (const std::int32_t number :
       {0, static_cast<std::int32_t>(calendar_count) + 1, -1, INT32_MIN, INT32_MAX}) {
    expect_same_vector(days, number, random);
    columns dates(days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
      dates.day[i] = 1;
      dates.month[i] = 1;
      dates.year[i] = days[i] / 100;
    }
    expect_same_days(dates, number);
  }
}

// The range-table Persian form fails near both ends of its table, and the
// search gives up there even for days of years it could lay out. Columns
// that mix such days with good ones, sorted and shuffled.
TEST(Differential, PersianTableEdges) {
  std::mt19937 random(11);
  std::vector<std::int32_t> days;
  for (const std::int32_t edge : {1547650, 2797673}) {
    for (std::int32_t i = -1500; i < 1500; ++i) {
      days.push_back(edge + i);
    }
  }
  std::vector<std::int32_t> shuffled = days;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  for (const std::uint32_t index : {5u, 8u}) {
    expect_same_scalar(days, index);
    expect_same_vector(to_unix_days(days), static_cast<std::int32_t>(index + 1), random);
    expect_same_vector(to_unix_days(shuffled), static_cast<std::int32_t>(index + 1), random);
  }
}

// Random tables: entries of random bits give gaps, overlaps, offsets up to
// 146 days and leap codes of 13; counts from negative to long; first years
// anywhere in 16 bits. Days around and inside each table, sorted, shuffled
// and mixed with days outside it.
TEST(Differential, HostileChineseTables) {
  std::mt19937 random(13);
  std::uniform_int_distribution<std::uint32_t> entry(0, 0xffffff);
  std::uniform_int_distribution<int> count_kind(0, 5), first_year(-32768, 32767);
  for (int table_number = 0; table_number < 60; ++table_number) {
    std::int16_t count = 0;
    switch (count_kind(random)) {
    case 0:
      count = static_cast<std::int16_t>(-1 - table_number);
      break;
    case 1:
      count = static_cast<std::int16_t>(table_number % 3);
      break;
    case 2:
      count = 32767;
      break;
    default:
      count = static_cast<std::int16_t>(3 + table_number * 7);
      break;
    }
    const auto first = static_cast<std::int16_t>(first_year(random));
    std::vector<unsigned char> bytes = {
        static_cast<unsigned char>(count & 0xff), static_cast<unsigned char>(count >> 8 & 0xff),
        static_cast<unsigned char>(first & 0xff), static_cast<unsigned char>(first >> 8 & 0xff)};
    const int stored = std::max<int>(count, 0);
    const bool joined_then_broken = table_number % 4 == 3 && stored > 0;
    if (joined_then_broken) {
      // A well-formed table with a few entries replaced: mostly joined up.
      bytes = lunar_table::joined_table(
          first, static_cast<std::int16_t>(std::min<int>(stored, 32767 - first + 1)));
      bytes[0] = static_cast<unsigned char>(count & 0xff);
      bytes[1] = static_cast<unsigned char>(count >> 8 & 0xff);
      bytes.resize(4 + 3 * static_cast<std::size_t>(stored), 0x55);
      for (int k = 0; k < 1 + stored / 50; ++k) {
        const std::size_t at = 4 + 3 * (entry(random) % static_cast<std::uint32_t>(stored));
        const std::uint32_t value = entry(random);
        bytes[at] = static_cast<unsigned char>(value & 0xff);
        bytes[at + 1] = static_cast<unsigned char>(value >> 8 & 0xff);
        bytes[at + 2] = static_cast<unsigned char>(value >> 16 & 0xff);
      }
    } else {
      for (int k = 0; k < stored; ++k) {
        const std::uint32_t value = entry(random);
        bytes.push_back(static_cast<unsigned char>(value & 0xff));
        bytes.push_back(static_cast<unsigned char>(value >> 8 & 0xff));
        bytes.push_back(static_cast<unsigned char>(value >> 16 & 0xff));
      }
    }
    const both_tables installed(&bytes);
    align_leap_months(bytes.data());

    const std::int64_t low = lunar_table::anchor(first) - 1000;
    const std::int64_t high = lunar_table::anchor(std::int64_t{first} + stored) + 1000;
    std::vector<std::int32_t> days;
    const std::int64_t span = high - low;
    const std::int64_t step = std::max<std::int64_t>(1, span / 40000);
    for (std::int64_t d = low; d < high; d += step) {
      days.push_back(static_cast<std::int32_t>(d));
    }
    for (std::int64_t d = low; d < low + 3000; ++d) {
      days.push_back(static_cast<std::int32_t>(d));
    }
    for (std::int64_t d = high - 3000; d < high; ++d) {
      days.push_back(static_cast<std::int32_t>(d));
    }
    std::vector<std::int32_t> shuffled = days;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    expect_same_scalar(days, 7);
    for (const std::size_t longest_call : {std::size_t{700}, std::size_t{1} << 16}) {
      expect_same_vector(to_unix_days(days), 8, random, longest_call);
      expect_same_vector(to_unix_days(shuffled), 8, random, longest_call);
    }

    // Dates to day numbers within and around the table, in a column long
    // enough to be indexed for short tables and not for long ones.
    columns dates(40000);
    std::uniform_int_distribution<std::int32_t> year(first - 3, first + stored + 3), day(-100, 500),
        month(-1, 15);
    for (std::size_t i = 0; i < dates.day.size(); ++i) {
      dates.day[i] = day(random);
      dates.month[i] = month(random);
      dates.year[i] = year(random);
    }
    expect_same_days(dates, 8);
  }
}

// Long columns over a table that ends within them: days of years before,
// inside and after it mixed at random, runs across both of its ends, sorted
// and shuffled, and the dates around them back.
TEST(Differential, LongColumnsAcrossTableEnds) {
  std::mt19937 random(29);
  const std::vector<unsigned char> joined = lunar_table::joined_table(-2000, 10000);
  const both_tables installed(&joined);
  align_leap_months(joined.data());
  std::uniform_int_distribution<std::int32_t> any_year(day_number_of_year(-4000),
                                                       day_number_of_year(12000));
  std::vector<std::int32_t> days;
  for (int i = 0; i < 300000; ++i) {
    days.push_back(any_year(random));
  }
  for (const std::int64_t end : {lunar_table::anchor(-2000), lunar_table::anchor(8000)}) {
    for (std::int64_t d = end - 3000; d < end + 3000; ++d) {
      days.push_back(static_cast<std::int32_t>(d));
    }
  }
  std::vector<std::int32_t> sorted = days;
  std::sort(sorted.begin(), sorted.end());
  for (const auto *column : {&days, &sorted}) {
    const std::vector<std::int32_t> unix_days = to_unix_days(*column);
    expect_same_vector(unix_days, 8, random, std::size_t{1} << 17);
    expect_same_days(dates_around(unix_days, 8, random), 8);
  }
}

// Chinese dates to days in single calls whose blocks keep to a few years,
// span more years than rows on the stack hold, or both in turn; long and
// short, in order either way and at random, with dates shaken and of other
// years mixed in.
TEST(Differential, ChineseDatesOfManyYearsInOneCall) {
  std::mt19937 random(31);
  const std::vector<unsigned char> joined = lunar_table::joined_table(-2000, 10000);
  const both_tables installed(&joined);
  align_leap_months(joined.data());
  const auto days_of_years = [&](std::int32_t first, std::int32_t last, std::size_t count) {
    std::uniform_int_distribution<std::int32_t> any(day_number_of_year(first),
                                                    day_number_of_year(last + 1) - 1);
    std::vector<std::int32_t> days(count);
    for (auto &d : days) {
      d = any(random);
    }
    return days;
  };
  std::vector<std::vector<std::int32_t>> columns_of_days = {
      days_of_years(1000, 2500, 200000),  // rows of its years in the tail
      days_of_years(-3000, 9000, 200000), // years beyond the table too
      days_of_years(1900, 2100, 3000),    // rows on the stack
      days_of_years(1000, 1400, 1000),    // more years than a short call pays rows for
  };
  std::vector<std::int32_t> in_order = days_of_years(-1000, 3000, 300000);
  std::sort(in_order.begin(), in_order.end());
  columns_of_days.push_back(in_order);
  std::reverse(in_order.begin(), in_order.end());
  columns_of_days.push_back(in_order);
  std::vector<std::int32_t> narrow_then_wide = days_of_years(1800, 1810, 60000);
  for (const std::int32_t d : days_of_years(0, 3000, 100000)) {
    narrow_then_wide.push_back(d);
  }
  columns_of_days.push_back(narrow_then_wide);
  // A first block of no year of the table, then one whose years the rest
  // leave on both sides.
  std::vector<std::int32_t> spreading = days_of_years(20000, 20100, 512);
  for (const auto &part : {days_of_years(1000, 2000, 512), days_of_years(500, 2500, 150000)}) {
    spreading.insert(spreading.end(), part.begin(), part.end());
  }
  columns_of_days.push_back(spreading);
  std::uniform_int_distribution<std::int32_t> day(-40, 40), month(-1, 14), shake(-2, 2);
  for (const auto &days : columns_of_days) {
    const std::vector<std::int32_t> unix_days = to_unix_days(days);
    // Dates of the column's own years, so that its range of years stays
    // that of its days, and then dates of any year mixed in.
    columns dates = calendar_dates(unix_days, 8);
    for (std::size_t i = 0; i < dates.day.size(); i += 3) {
      dates.day[i] = day(random);
      dates.month[i] = month(random);
      dates.year[i] += shake(random);
    }
    expect_same_days(dates, 8);
    expect_same_days(dates_around(unix_days, 8, random), 8);
  }
}

// Columns that share memory: the host may convert in place or hand over
// overlapping arrays, and every element must still be read before its own
// outputs are written, as one call per element would. Each case places the
// columns at offsets in one buffer, which both sides get a copy of.
TEST(Differential, ColumnsThatShareMemory) {
  std::mt19937 random(19);
  const std::vector<unsigned char> joined = lunar_table::joined_table(-2000, 10000);
  const both_tables installed(&joined);
  align_leap_months(joined.data());
  constexpr std::int32_t n = 3000;
  std::uniform_int_distribution<std::int32_t> unix_day(-2000000, 2000000);
  // Offsets of the Unix-day column and of the day, month and year columns.
  const std::vector<std::array<std::size_t, 4>> placements = {
      {0, 0, n, 2 * n},         // days converted in place into the day column
      {0, 1, n + 1, 2 * n + 1}, // day column one element behind the input
      {1, 0, n, 2 * n},         // day column one element ahead
      {0, n, n, n},             // one column for day, month and year
      {2 * n, 0, n, 2 * n},     // the year column is the input
      {5, 2, 4, 6},             // all interleaved
  };
  for (std::int32_t number = 1; number <= static_cast<std::int32_t>(calendar_count); ++number) {
    for (const auto &at : placements) {
      std::vector<std::int32_t> buffer(4 * n + 8);
      for (auto &v : buffer) {
        v = unix_day(random);
      }
      std::vector<std::int32_t> expected = buffer;
      std::int32_t count = n;
      to_calendar(&buffer[at[0]], &count, &number, &buffer[at[1]], &buffer[at[2]], &buffer[at[3]]);
      naive::to_calendar(&expected[at[0]], &count, &number, &expected[at[1]], &expected[at[2]],
                         &expected[at[3]]);
      EXPECT_EQ(buffer, expected) << "to_calendar, calendar " << number << ", placement " << at[0]
                                  << ' ' << at[1] << ' ' << at[2] << ' ' << at[3];
      // The same placements the other way: the Unix-day column is written.
      for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = expected[i] =
            static_cast<std::int32_t>(i % 3 == 0 ? unix_day(random) % 3000 : unix_day(random) % 40);
      }
      from_calendar(&buffer[at[0]], &count, &number, &buffer[at[1]], &buffer[at[2]],
                    &buffer[at[3]]);
      naive::from_calendar(&expected[at[0]], &count, &number, &expected[at[1]], &expected[at[2]],
                           &expected[at[3]]);
      EXPECT_EQ(buffer, expected) << "from_calendar, calendar " << number << ", placement " << at[0]
                                  << ' ' << at[1] << ' ' << at[2] << ' ' << at[3];
      EXPECT_EQ(get_chinese_intercalary_month(), naive::get_chinese_intercalary_month());
    }
  }
}

// Runs of days in one year broken by single days of other years, and runs
// of dates of one year broken the same way: a vector call that reuses the
// year it found last must still leave the leap month of the last year the
// element-by-element conversion would have laid out.
TEST(Differential, RunsBrokenByOtherYears) {
  std::mt19937 random(23);
  const std::vector<unsigned char> joined = lunar_table::joined_table(-2000, 10000);
  const both_tables installed(&joined);
  align_leap_months(joined.data());
  std::uniform_int_distribution<std::int32_t> far(-200000, 200000);
  std::uniform_int_distribution<int> gap(2, 9);
  std::vector<std::int32_t> days;
  for (std::int32_t i = 0; days.size() < 200000; ++i) {
    days.push_back(-25567 + i);
    if (i % gap(random) == 0) {
      days.push_back(far(random));
    }
  }
  for (std::int32_t number = 1; number <= static_cast<std::int32_t>(calendar_count); ++number) {
    expect_same_vector(days, number, random);
    expect_same_days(dates_around(days, number, random), number);
  }
}

// With no table every Chinese conversion fails, and the leap month stays.
TEST(Differential, NoChineseTable) {
  std::mt19937 random(17);
  const both_tables none(nullptr);
  std::vector<std::int32_t> days;
  for (std::int32_t i = 0; i < 5000; ++i) {
    days.push_back(day_number_of_year(1900) + i * 37);
  }
  expect_same_scalar(days, 7);
  expect_same_vector(to_unix_days(days), 8, random);
}

} // namespace

// Far from the present the Hebrew new years come from their molads in
// arithmetic of its own, apart from the year table: every year the
// calendar lays out, its new year, the day before it and the first of
// Nisan (which the year's length places) each way, in columns and one at a
// time, against the reference's new years.
TEST(Differential, HebrewNewYearsOfEveryYear) {
  constexpr std::int32_t hebrew = 3;
  constexpr std::int32_t failed_unix_day = -2440588; // day number 0
  const auto &entry = tessaly::support::calendar_list[hebrew - 1];
  constexpr std::int32_t chunk = 1 << 20;
#ifdef TESSALY_PLAIN_ONLY
  // The plain search walks thousands of years from far days' estimates.
  constexpr std::int32_t days_stride = 4099;
#else
  constexpr std::int32_t days_stride = 1;
#endif
  std::size_t reported = 0;
  for (std::int64_t first = entry.first_year; first <= entry.last_year; first += chunk) {
    const auto n =
        static_cast<std::int32_t>(std::min<std::int64_t>(chunk, entry.last_year - first + 1));
    // Each year as (1, 1), (29, 13) and (1, 8).
    const std::size_t size = 3 * static_cast<std::size_t>(n);
    std::vector<std::int32_t> day(size), month(size), year(size);
    for (std::int32_t i = 0; i < n; ++i) {
      const auto y = static_cast<std::int32_t>(first + i);
      const auto at = 3 * static_cast<std::size_t>(i);
      day[at] = 1, month[at] = 1, year[at] = y;
      day[at + 1] = 29, month[at + 1] = 13, year[at + 1] = y;
      day[at + 2] = 1, month[at + 2] = 8, year[at + 2] = y;
    }
    const auto count = static_cast<std::int32_t>(size);
    std::vector<std::int32_t> unix_days(size, unwritten), expected(size, unwritten);
    from_calendar(unix_days.data(), &count, &hebrew, day.data(), month.data(), year.data());
    naive::from_calendar(expected.data(), &count, &hebrew, day.data(), month.data(), year.data());
    for (std::size_t i = 0; i < size; ++i) {
      if (unix_days[i] != expected[i] && reported++ < 5) {
        ADD_FAILURE() << "from_calendar " << year[i] << '-' << month[i] << '-' << day[i] << ": "
                      << unix_days[i] << ", reference " << expected[i];
      }
    }
    // The reference's days back to dates: the day before a new year is the
    // last of Elul (29, 13) of the year before.
    std::vector<std::int32_t> days;
    for (std::int32_t i = 0; i < n; i += days_stride) {
      const auto at = 3 * static_cast<std::size_t>(i);
      if (expected[at] != failed_unix_day && expected[at + 2] != failed_unix_day) {
        days.push_back(expected[at]);
        days.push_back(expected[at] - 1);
        days.push_back(expected[at + 2]);
      }
    }
    const auto days_count = static_cast<std::int32_t>(days.size());
    columns dates(days.size());
    to_calendar(days.data(), &days_count, &hebrew, dates.day.data(), dates.month.data(),
                dates.year.data());
    // Near the ends of the 32-bit range the search fails some of these (the
    // estimate lies beyond the years there): those against the reference.
    for (std::size_t i = 0; i < days.size(); i += 3) {
      const std::int32_t y = dates.year[i];
      const std::int32_t want[3][3] = {{1, 1, y}, {29, 13, y - 1}, {1, 8, y}};
      for (std::size_t k = 0; k < 3; ++k) {
        std::int32_t got[3] = {dates.day[i + k], dates.month[i + k], dates.year[i + k]};
        if (std::equal(got, got + 3, want[k]) || reported >= 5) {
          continue;
        }
        std::int32_t ref[3] = {unwritten, unwritten, unwritten};
        const std::int32_t one = 1;
        naive::to_calendar(&days[i + k], &one, &hebrew, &ref[0], &ref[1], &ref[2]);
        if (!std::equal(got, got + 3, ref) && reported++ < 5) {
          ADD_FAILURE() << "to_calendar(" << days[i + k] << "): " << got[2] << '-' << got[1] << '-'
                        << got[0] << ", reference " << ref[2] << '-' << ref[1] << '-' << ref[0];
        }
      }
    }
    // One at a time, through the scalar closed forms: a year in 97 to day
    // numbers, one in 9973 back (the reference's search walks thousands of
    // years there).
    for (std::int32_t i = 0; i < n; i += 97) {
      const auto y = static_cast<std::int32_t>(first + i);
      const std::int32_t day_number = dmy_to_day(1, 1, y, hebrew - 1);
      if (day_number != naive::dmy_to_day(1, 1, y, hebrew - 1) && reported++ < 5) {
        ADD_FAILURE() << "dmy_to_day(1, 1, " << y << "): " << day_number;
      }
      if (i % 9973 == 0) {
        for (const std::int32_t d : {day_number - 1, day_number}) {
          std::int32_t got[3] = {unwritten, unwritten, unwritten};
          std::int32_t want[3] = {unwritten, unwritten, unwritten};
          day_to_dmy(d, &got[0], &got[1], &got[2], hebrew - 1u);
          naive::day_to_dmy(d, &want[0], &want[1], &want[2], hebrew - 1u);
          if (!std::equal(got, got + 3, want) && reported++ < 5) {
            ADD_FAILURE() << "day_to_dmy(" << d << "): " << got[2] << '-' << got[1] << '-' << got[0]
                          << ", reference " << want[2] << '-' << want[1] << '-' << want[0];
          }
        }
      }
    }
  }
}
