// The fast paths rest on two facts about every rule but the Chinese one:
// the years that lay out form one range, the one the README lists, and
// within it each year ends where the next begins. Checked here directly on
// the layouts: every year near the era, every year near both ends of the
// range, and a random sample of the rest.
#include "calendar.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

struct year_range {
  std::uint32_t index;
  std::int32_t first;
  std::int32_t last;
};

bool lays_out(std::uint32_t index, std::int64_t year, std::int32_t bounds[2]) {
  std::int8_t month_days[14];
  return year >= INT32_MIN && year <= INT32_MAX &&
         tessaly::year_layout(static_cast<std::int32_t>(year), bounds, month_days, index) ==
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

INSTANTIATE_TEST_SUITE_P(
    EveryRuleButTheChinese, JoinedYears,
    ::testing::Values(year_range{tessaly::gregorian, -5884322, 5874897},
                      year_range{tessaly::julian, -5884201, 5874776},
                      year_range{tessaly::hebrew, -5880492, 5878588},
                      year_range{tessaly::islamic, -6065558, 6054562},
                      year_range{tessaly::french_republican, -5886119, 5873110},
                      year_range{tessaly::persian, -1096, 2327},
                      year_range{tessaly::persian_modern, -5884948, 5874281},
                      year_range{tessaly::coptic, -5884485, 5874493},
                      year_range{tessaly::ethiopic, -5884209, 5874769},
                      year_range{tessaly::ethiopic_amete_alem, -5878709, 5880269},
                      year_range{tessaly::indian, -5884400, 5874819},
                      year_range{tessaly::islamic_thursday, -6065558, 6054562},
                      year_range{tessaly::umm_al_qura, 1300, 1600},
                      year_range{tessaly::thai_solar, -5883779, 5875440},
                      year_range{tessaly::minguo, -5886233, 5872986}));

} // namespace
