// The vector calls over columns that share memory: whatever the overlap, a
// call gives exactly what one scalar call per element in order gives, each
// element read after the outputs of those before it are written, and reads
// nothing outside its columns. Every calendar, both directions, every small
// offset between the columns in both directions, lengths around the
// column forms' blocks and probes, and values at the edges of their reach.
#include "calendar_list.hpp"
#include "lunar_table.hpp"
#include "tessaly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t unix_epoch = 2440588;
constexpr auto calendar_count =
    static_cast<std::int32_t>(std::size(tessaly::support::calendar_list));

// The reference: one scalar call per element, in order, over the same
// memory.
void scalar_to_calendar(const std::int32_t *days, std::int32_t n, std::int32_t number,
                        std::int32_t *day, std::int32_t *month, std::int32_t *year) {
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t d = -1, m = 0, y = 0;
    const std::int64_t day_number = std::int64_t{days[i]} + unix_epoch;
    if (number >= 1 && number <= calendar_count && day_number <= INT32_MAX) {
      day_to_dmy(static_cast<std::int32_t>(day_number), &d, &m, &y,
                 static_cast<std::uint32_t>(number - 1));
      if (d == -1) {
        m = 0;
      }
    }
    day[i] = d;
    month[i] = m;
    year[i] = y;
  }
}

void scalar_from_calendar(std::int32_t *days, std::int32_t n, std::int32_t number,
                          const std::int32_t *day, const std::int32_t *month,
                          const std::int32_t *year) {
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int64_t unix_day =
        std::int64_t{dmy_to_day(day[i], month[i], year[i], number - 1)} - unix_epoch;
    days[i] = unix_day >= INT32_MIN ? static_cast<std::int32_t>(unix_day)
                                    : static_cast<std::int32_t>(-unix_epoch);
  }
}

// Where the four columns lie, in elements from the start of the memory
// they share: the Unix days, then day, month and year.
using placement = std::array<std::int64_t, 4>;

// The placements of columns of n elements: each written column at every
// offset from -4 to 4 elements of each column it is written over or reads,
// the others apart; all four interleaved; and all in one place.
std::vector<placement> placements(std::int64_t n, bool dates_written) {
  std::vector<placement> out;
  const std::int64_t apart = n + 8;
  const auto separate = [&] { return placement{0, apart, 2 * apart, 3 * apart}; };
  const std::vector<int> written = dates_written ? std::vector<int>{1, 2, 3} : std::vector<int>{0};
  for (const int w : written) {
    for (int other = 0; other < 4; ++other) {
      if (other == w) {
        continue;
      }
      for (std::int64_t offset = -4; offset <= 4; ++offset) {
        placement p = separate();
        p[static_cast<std::size_t>(w)] = p[static_cast<std::size_t>(other)] + offset;
        out.push_back(p);
      }
    }
  }
  out.push_back({0, 1, 2, 3});
  out.push_back({3, 2, 1, 0});
  out.push_back({0, 0, 0, 0});
  out.push_back({0, n, n, n});
  return out;
}

// Values at the edges of the column forms' reach and their year tables,
// and of the 32-bit range, among values of the present and random ones.
std::vector<std::int32_t> edge_unix_days() {
  std::vector<std::int32_t> out;
  const std::vector<std::int64_t> centres = {0,
                                             -12000000,
                                             12000000,
                                             -11000000,
                                             11000000, // 32-bit reach
                                             -2805000,
                                             1649000,
                                             -1718000,
                                             2086000,
                                             -2895000,
                                             1493000, // year tables' ends
                                             -560000,
                                             74000,
                                             -1500000,
                                             -2440588,
                                             INT32_MIN + 3,
                                             INT32_MAX - 3,
                                             INT32_MAX - unix_epoch,
                                             -2145762588 - unix_epoch + 4000000};
  for (const std::int64_t c : centres) {
    for (std::int64_t d = c - 3; d <= c + 3; ++d) {
      if (d >= INT32_MIN && d <= INT32_MAX) {
        out.push_back(static_cast<std::int32_t>(d));
      }
    }
  }
  return out;
}

std::vector<std::int32_t> edge_years() {
  return {-30001, -30000, 29999, 30000,    30001,   -1000,     -999,      10999, 11000, -6000, 6000,
          6001,   -1096,  2327,  2328,     1299,    1300,      1600,      1601,  1,     0,     -1,
          5784,   1445,   -4712, -5884322, 5874897, INT32_MIN, INT32_MAX, 4660,  -2000, 7999};
}

struct values {
  std::vector<std::int32_t> unix_days = edge_unix_days();
  std::vector<std::int32_t> years = edge_years();
};

// Fills the shared memory: Unix days or dates where the columns read, drawn
// from the edges and at random.
void fill(std::vector<std::int32_t> &memory, const values &v, bool dates_read,
          std::mt19937 &random) {
  std::uniform_int_distribution<int> choice(0, 9);
  std::uniform_int_distribution<std::int32_t> day(-40, 400), month(-1, 15),
      any(INT32_MIN, INT32_MAX);
  for (std::size_t i = 0; i < memory.size(); ++i) {
    const int c = choice(random);
    if (!dates_read) {
      memory[i] =
          c < 7 ? v.unix_days[static_cast<std::size_t>(random()) % v.unix_days.size()]
                : (c < 9 ? static_cast<std::int32_t>(random() % 800000) - 400000 : any(random));
    } else {
      // Day, month and year values mixed, as a column of each would hold
      // them and as the others overwrite them.
      switch (i % 3) {
      case 0:
        memory[i] = c < 8 ? day(random) : any(random);
        break;
      case 1:
        memory[i] = c < 8 ? month(random) : any(random);
        break;
      default:
        memory[i] = c < 7
                        ? v.years[static_cast<std::size_t>(random()) % v.years.size()]
                        : (c < 9 ? static_cast<std::int32_t>(random() % 8000) - 2000 : any(random));
        break;
      }
    }
  }
}

// The memory the columns span, exactly: an element read or written outside
// it is outside the allocation, which AddressSanitizer reports.
struct shared_memory {
  std::int64_t low = 0;
  std::vector<std::int32_t> elements;
  shared_memory(const placement &p, std::int64_t n) {
    low = *std::min_element(p.begin(), p.end());
    const std::int64_t high = *std::max_element(p.begin(), p.end()) + n;
    elements.resize(static_cast<std::size_t>(high - low));
  }
  std::int32_t *column(const placement &p, int k) {
    return elements.data() + (p[static_cast<std::size_t>(k)] - low);
  }
};

constexpr std::int32_t lengths[] = {1,  2,   3,   31,  32,  33,  63,  64,
                                    65, 255, 256, 257, 511, 512, 513, 1025};

class SharedColumns : public ::testing::TestWithParam<std::int32_t> {
protected:
  void SetUp() override { set_chinese_calendar_data(table.data()); }
  void TearDown() override { set_chinese_calendar_data(nullptr); }
  const std::vector<unsigned char> table = lunar_table::joined_table(-2000, 10000);
};

TEST_P(SharedColumns, ToCalendarIsOneScalarCallPerElement) {
  const std::int32_t number = GetParam();
  std::mt19937 random(static_cast<unsigned>(number));
  const values v;
  std::size_t failures = 0;
  for (const std::int32_t n : lengths) {
    for (const placement &p : placements(n, true)) {
      shared_memory vector_side(p, n);
      fill(vector_side.elements, v, false, random);
      shared_memory scalar_side = vector_side;
      to_calendar(vector_side.column(p, 0), &n, &number, vector_side.column(p, 1),
                  vector_side.column(p, 2), vector_side.column(p, 3));
      const std::int32_t vector_leap = get_chinese_intercalary_month();
      scalar_to_calendar(scalar_side.column(p, 0), n, number, scalar_side.column(p, 1),
                         scalar_side.column(p, 2), scalar_side.column(p, 3));
      const bool same = vector_side.elements == scalar_side.elements &&
                        vector_leap == get_chinese_intercalary_month();
      if (!same && failures++ < 5) {
        ADD_FAILURE() << "to_calendar, calendar " << number << ", " << n << " elements, columns at "
                      << p[0] << ' ' << p[1] << ' ' << p[2] << ' ' << p[3];
      }
    }
  }
  EXPECT_EQ(failures, 0u);
}

TEST_P(SharedColumns, FromCalendarIsOneScalarCallPerElement) {
  const std::int32_t number = GetParam();
  std::mt19937 random(static_cast<unsigned>(number) + 100);
  const values v;
  std::size_t failures = 0;
  for (const std::int32_t n : lengths) {
    for (const placement &p : placements(n, false)) {
      shared_memory vector_side(p, n);
      fill(vector_side.elements, v, true, random);
      shared_memory scalar_side = vector_side;
      from_calendar(vector_side.column(p, 0), &n, &number, vector_side.column(p, 1),
                    vector_side.column(p, 2), vector_side.column(p, 3));
      const std::int32_t vector_leap = get_chinese_intercalary_month();
      scalar_from_calendar(scalar_side.column(p, 0), n, number, scalar_side.column(p, 1),
                           scalar_side.column(p, 2), scalar_side.column(p, 3));
      const bool same = vector_side.elements == scalar_side.elements &&
                        vector_leap == get_chinese_intercalary_month();
      if (!same && failures++ < 5) {
        ADD_FAILURE() << "from_calendar, calendar " << number << ", " << n
                      << " elements, columns at " << p[0] << ' ' << p[1] << ' ' << p[2] << ' '
                      << p[3];
      }
    }
  }
  EXPECT_EQ(failures, 0u);
}

std::vector<std::int32_t> every_calendar_number() {
  std::vector<std::int32_t> out;
  for (const auto &entry : tessaly::support::calendar_list) {
    out.push_back(entry.number);
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryCalendar, SharedColumns, ::testing::ValuesIn(every_calendar_number()),
                         [](const auto &info) {
                           return std::string(tessaly::support::calendar_list[info.index].name ==
                                                      "julian-gregorian"
                                                  ? "julian_gregorian"
                                                  : "number_") +
                                  std::to_string(info.param);
                         });

// The faults that columns sharing memory once met: a block checked the
// years or days of a whole run before converting any of it, and then read
// values that earlier elements had overwritten.
struct overlap_case {
  const char *what;
  std::int32_t number;
  bool to;
  placement at;
  std::vector<std::int32_t> memory;
};

TEST(SharedColumns, FaultsOnceMet) {
  const std::vector<overlap_case> cases = {
      // Hebrew from_calendar, the Unix days one element after the years: the
      // Unix day of year -1000 overwrote the next year, and the block, which
      // had found every year in its table, read the table there.
      {"Hebrew year -1000, Unix days after the years", 3, false, {2, 100, 200, 1}, {}},
      {"Hebrew 5784, Unix days after the years", 3, false, {2, 100, 200, 1}, {}},
      {"Islamic (Thursday epoch) year 0, Unix days after the years",
       14,
       false,
       {2, 100, 200, 1},
       {}},
      // Umm al-Qura to_calendar, month and year two elements after the day:
      // a failed element's year came from a day overwritten before it.
      {"Umm al-Qura, month and year two after the day", 15, true, {0, 300, 302, 302}, {}},
  };
  for (const overlap_case &c : cases) {
    constexpr std::int32_t n = 64;
    shared_memory vector_side(c.at, n);
    std::mt19937 random(5);
    if (c.to) {
      // Days of the tables' years and beyond them.
      for (std::size_t i = 0; i < vector_side.elements.size(); ++i) {
        vector_side.elements[i] = i % 2 == 0 ? -31000 + 37 * static_cast<std::int32_t>(i)
                                             : 75000 + 400 * static_cast<std::int32_t>(i);
      }
    } else {
      const std::int32_t year = std::string(c.what).find("-1000") != std::string::npos  ? -1000
                                : std::string(c.what).find("5784") != std::string::npos ? 5784
                                                                                        : 0;
      for (auto &e : vector_side.elements) {
        e = year;
      }
      for (std::int32_t i = 0; i < n; ++i) {
        vector_side.column(c.at, 1)[i] = 1 + i % 28;
        vector_side.column(c.at, 2)[i] = 1 + i % 12;
      }
    }
    shared_memory scalar_side = vector_side;
    if (c.to) {
      to_calendar(vector_side.column(c.at, 0), &n, &c.number, vector_side.column(c.at, 1),
                  vector_side.column(c.at, 2), vector_side.column(c.at, 3));
      scalar_to_calendar(scalar_side.column(c.at, 0), n, c.number, scalar_side.column(c.at, 1),
                         scalar_side.column(c.at, 2), scalar_side.column(c.at, 3));
    } else {
      from_calendar(vector_side.column(c.at, 0), &n, &c.number, vector_side.column(c.at, 1),
                    vector_side.column(c.at, 2), vector_side.column(c.at, 3));
      scalar_from_calendar(scalar_side.column(c.at, 0), n, c.number, scalar_side.column(c.at, 1),
                           scalar_side.column(c.at, 2), scalar_side.column(c.at, 3));
    }
    EXPECT_EQ(vector_side.elements, scalar_side.elements) << c.what;
  }
}

} // namespace
