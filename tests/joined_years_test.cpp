// The fast paths rest on two facts about every rule but the Chinese one:
// the years that lay out form one range, the one the calendar list gives
// (and the README lists), and
// within it each year ends where the next begins. Checked here directly on
// the layouts: every year near the era, every year near both ends of the
// range, and a random sample of the rest.
#include "calendar_list.hpp"
#include "core/calendars.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

struct year_range {
  std::uint32_t index;
  std::int32_t first;
  std::int32_t last;
};

bool lays_out(std::uint32_t index, std::int64_t year, std::int32_t bounds[2]) {
  std::int8_t month_days[tessaly::long_month_slots];
  return year >= INT32_MIN && year <= INT32_MAX &&
         tessaly::long_year_layout(static_cast<std::int32_t>(year), bounds, month_days, index) ==
             tessaly::layout_ok;
}

class JoinedYears : public ::testing::TestWithParam<year_range> {};

TEST_P(JoinedYears, OneRangeOfYearsThatJoinUp) {
  const year_range range = GetParam();
  std::int32_t bounds[2];
  EXPECT_TRUE(lays_out(range.index, range.first, bounds));
  EXPECT_TRUE(lays_out(range.index, range.last, bounds));
  EXPECT_FALSE(lays_out(range.index, std::int64_t{range.first} - 1, bounds));
  EXPECT_FALSE(lays_out(range.index, std::int64_t{range.last} + 1, bounds));

  auto expect_joined = [&](std::int64_t year) {
    std::int32_t this_year[2], next_year[2];
    ASSERT_TRUE(lays_out(range.index, year, this_year)) << year;
    ASSERT_TRUE(lays_out(range.index, year + 1, next_year)) << year + 1;
    ASSERT_EQ(this_year[1], next_year[0]) << "year " << year << ", calendar " << range.index;
  };
  for (std::int64_t year = -20000; year <= 20000; ++year) {
    if (year >= range.first && year < range.last) {
      expect_joined(year);
    }
  }
  for (std::int64_t k = 0; k < 20000; ++k) {
    if (range.first + k < range.last) {
      expect_joined(range.first + k);
    }
    if (range.last - 1 - k >= range.first) {
      expect_joined(range.last - 1 - k);
    }
  }
  std::mt19937 random(range.index);
  std::uniform_int_distribution<std::int32_t> any(range.first, range.last - 1);
  for (int k = 0; k < 200000; ++k) {
    expect_joined(any(random));
  }
}

// Every calendar of the list with a fixed range of years; the reform-joined
// calendar has no rule of its own (its years are the Julian and Gregorian
// ones).
std::vector<year_range> listed_ranges() {
  std::vector<year_range> ranges;
  for (const auto &entry : tessaly::support::calendar_list) {
    const auto index = static_cast<std::uint32_t>(entry.number - 1);
    if (entry.years == tessaly::support::year_range::fixed && index != tessaly::julian_gregorian) {
      ranges.push_back({index, entry.first_year, entry.last_year});
    }
  }
  return ranges;
}

INSTANTIATE_TEST_SUITE_P(EveryRuleButTheChinese, JoinedYears, ::testing::ValuesIn(listed_ranges()));

} // namespace

namespace {

// The calendar list documents each calendar's estimate, which the sweep and
// the differential test take from it: the rules' own. The reform-joined
// calendar estimates as the Julian and Gregorian ones do.
TEST(CalendarList, EstimatesAreTheRules) {
  for (const auto &entry : tessaly::support::calendar_list) {
    const auto index = static_cast<std::uint32_t>(entry.number - 1);
    const tessaly::calendar_rule *rule =
        tessaly::calendars[index == tessaly::julian_gregorian ? tessaly::gregorian : index].rule;
    ASSERT_NE(rule, nullptr) << entry.name;
    EXPECT_EQ(entry.estimate.offset, rule->estimate_offset) << entry.name;
    EXPECT_EQ(entry.estimate.divisor, rule->estimate_divisor) << entry.name;
  }
}

// And the month positions of each calendar's layouts, which hosts read from
// the list; none beyond the most a layout holds.
TEST(CalendarList, PositionsAreTheRules) {
  static_assert(tessaly::support::most_month_positions == tessaly::most_month_positions);
  for (const auto &entry : tessaly::support::calendar_list) {
    const auto index = static_cast<std::uint32_t>(entry.number - 1);
    const std::uint32_t rule = index == tessaly::julian_gregorian ? tessaly::gregorian : index;
    EXPECT_EQ(entry.positions, tessaly::month_positions_of(rule)) << entry.name;
    EXPECT_LE(entry.positions, tessaly::most_month_positions) << entry.name;
  }
  EXPECT_EQ(tessaly::month_positions_of(tessaly::julian_gregorian), 0);
  EXPECT_EQ(tessaly::month_positions_of(tessaly::calendar_count), 0);
}

} // namespace
