// Conversions from many threads at once give what one thread gives. Built
// with ThreadSanitizer, these tests also show that the calls which the
// library promises to be safe together share no unsynchronised data.
#include "support.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

using namespace test;

namespace {

constexpr int thread_count = 8;
constexpr std::int32_t unix_epoch = 2440588;

// Day numbers around the present and a sample across the whole 32-bit
// range, both ends included, so that failing searches are compared too.
std::vector<std::int32_t> sample_day_numbers() {
  std::vector<std::int32_t> days;
  for (std::int32_t n = unix_epoch - 1500; n < unix_epoch + 1500; ++n) {
    days.push_back(n);
  }
  for (std::int64_t n = INT_MIN; n <= INT_MAX; n += 4294967 * 7 + 3) {
    days.push_back(static_cast<std::int32_t>(n));
  }
  days.push_back(INT_MAX);
  return days;
}

// Everything one pass of conversions writes, scalar and vector alike.
struct outcome {
  std::vector<date> scalar;
  std::vector<std::int32_t> back;
  std::vector<std::int32_t> vector_day, vector_month, vector_year, vector_back;
  bool operator==(const outcome &) const = default;
};

outcome convert_all(const std::vector<std::int32_t> &day_numbers, std::uint32_t calendar) {
  outcome out;
  for (std::int32_t n : day_numbers) {
    const date d = to_date(n, calendar);
    out.scalar.push_back(d);
    out.back.push_back(d.day == -1 ? 0 : to_day(d, calendar));
  }
  std::vector<std::int32_t> unix_days;
  for (std::int32_t n : day_numbers) {
    unix_days.push_back(static_cast<std::int32_t>(std::int64_t{n} - unix_epoch));
  }
  const auto count = static_cast<std::int32_t>(unix_days.size());
  const auto number = static_cast<std::int32_t>(calendar + 1);
  out.vector_day.resize(unix_days.size());
  out.vector_month.resize(unix_days.size());
  out.vector_year.resize(unix_days.size());
  out.vector_back.resize(unix_days.size());
  to_calendar(unix_days.data(), &count, &number, out.vector_day.data(), out.vector_month.data(),
              out.vector_year.data());
  from_calendar(out.vector_back.data(), &count, &number, out.vector_day.data(),
                out.vector_month.data(), out.vector_year.data());
  return out;
}

// Runs `work(thread)` on thread_count threads released at the same moment.
template <typename Work> void run_together(Work work) {
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < thread_count) {
        std::this_thread::yield();
      }
      work(t);
    });
  }
  for (std::thread &t : threads) {
    t.join();
  }
}

// Every calendar index but the Chinese one, which the next test takes.
const std::vector<std::uint32_t> rule_calendars = [] {
  std::vector<std::uint32_t> out;
  for (std::uint32_t index = 0; index < tessaly::calendar_count; ++index) {
    if (index != tessaly::chinese) {
      out.push_back(index);
    }
  }
  return out;
}();

TEST(Threads, EveryCalendarButTheChineseConvertsConcurrently) {
  const std::vector<std::int32_t> day_numbers = sample_day_numbers();
  std::vector<outcome> expected;
  for (std::uint32_t calendar : rule_calendars) {
    expected.push_back(convert_all(day_numbers, calendar));
  }
  // Each thread takes the calendars in its own order, so that different
  // calendars and the same calendar both run side by side; the month names
  // are read meanwhile, which is safe while nobody writes them.
  std::atomic<int> mismatches{0};
  run_together([&](int thread) {
    for (std::size_t i = 0; i < rule_calendars.size(); ++i) {
      const std::size_t c = (i + static_cast<std::size_t>(thread)) % rule_calendars.size();
      if (!(convert_all(day_numbers, rule_calendars[c]) == expected[c])) {
        mismatches.fetch_add(1);
      }
      for (int month = 1; month <= 13; ++month) {
        if (set_month_name(month, nullptr) != month_names[month - 1]) {
          mismatches.fetch_add(1);
        }
      }
    }
  });
  EXPECT_EQ(mismatches.load(), 0);
}

// Chinese conversions over one installed table also give every thread the
// right dates; only the leap month of the year laid out last is shared, so
// it reports some thread's last year.
TEST(Threads, ChineseConversionsShareOnlyTheLeapMonth) {
  // Years that join up: a year of thirteen months (384 days) whenever the
  // new year falls less than 40 days after its anchor, else twelve (354).
  std::vector<std::uint32_t> entries;
  std::int32_t start = 365 * 4630 + 4630 / 4 + 757862 + 40;
  for (std::int32_t year = 4630; year < 4690; ++year) {
    const std::int32_t anchor = 365 * year + year / 4 + 757862;
    const bool leap = start - anchor < 40;
    entries.push_back(
        chinese_entry(0x1aa5, static_cast<std::uint32_t>(start - anchor), leap ? 5 : 0));
    start += leap ? 384 : 354;
  }
  const installed_chinese_table table(chinese_table(4630, entries));
  std::vector<std::int32_t> day_numbers;
  for (std::int32_t n = dmy_to_day(1, 1, 4628, tessaly::chinese) - 800;
       n < dmy_to_day(1, 1, 4690, tessaly::chinese) + 800; n += 7) {
    day_numbers.push_back(n);
  }
  day_numbers.push_back(2459987);
  const outcome expected = convert_all(day_numbers, tessaly::chinese);
  std::atomic<int> mismatches{0};
  run_together([&](int) {
    for (int pass = 0; pass < 3; ++pass) {
      if (!(convert_all(day_numbers, tessaly::chinese) == expected)) {
        mismatches.fetch_add(1);
      }
      const std::int32_t leap = get_chinese_intercalary_month();
      if (leap != 0 && leap != 5) {
        mismatches.fetch_add(1);
      }
    }
  });
  EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
