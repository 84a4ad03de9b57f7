// Whole columns of dates checked at once: each date against the month
// lengths of its year, laid out once for all the dates of that year, beside
// the library's vector call for the days; the rare dates that need words of
// their own (the reform's gap, the last years of a range) through
// date_problem.
#include "date_checks.hpp"

#include "year_cache.hpp"

#include <tessaly.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <tuple>
#include <vector>

namespace tessaly::support {
namespace {

constexpr std::int32_t unix_epoch_day_number = 2440588;
constexpr std::int32_t block = 4096;

date_check classify(std::int32_t number, std::int32_t year, std::int32_t month, std::int32_t day) {
  if (date_problem(number, year, month, day)) {
    const auto layout = layout_of(number, year);
    if (!layout) {
      return date_check::no_such_year;
    }
    return layout->uses(month) ? date_check::no_such_day : date_check::no_such_month;
  }
  // A date of the calendar that the library converts one way only (the end
  // of a Chinese table) has its day number; a day number far from 1970 may
  // have no 32-bit Unix day.
  const auto day_number = day_number_of(number, year, month, day);
  if (!day_number || std::int64_t{*day_number} - unix_epoch_day_number < INT32_MIN) {
    return date_check::no_unix_day;
  }
  return date_check::ok;
}

// The month lengths of a year, as the column checks keep them.
using month_lengths =
    std::array<std::uint8_t, std::tuple_size_v<decltype(year_layout::month_length)>>;

month_lengths lengths_of(const year_layout &layout) {
  month_lengths lengths{};
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    lengths[i] = static_cast<std::uint8_t>(layout.month_length[i]); // 0 to 31
  }
  return lengths;
}

// The month lengths of the years a thread's columns name.
class month_lengths_cache {
public:
  explicit month_lengths_cache(std::int32_t number)
      : cache_(thread_year_cache<month_lengths>(number)) {}
  // Null when the year does not lay out.
  const month_lengths *find(std::int32_t year) { return cache_.find(year, lengths_of); }

private:
  year_cache<month_lengths> &cache_;
};

// Checks one block of dates by positions: each against its year's month
// lengths, which is what date_problem checks. The days from_calendar gives,
// and the dates it would explain otherwise (the reform's gap, the years
// whose layout needs the year after, a day number that has no Unix day),
// through date_problem itself. `has_month` says which elements have a
// position at all (ordinary months that the year does not have: none).
void check_block(std::int32_t number, std::int32_t n, const std::int32_t *year,
                 const std::int32_t *month, const std::int32_t *day, const bool *has_month,
                 month_lengths_cache &years, std::int32_t *days, unsigned char *problem) {
  from_calendar(days, &n, &number, day, month, year);
  const bool reform = number == TESSALY_JULIAN_GREGORIAN;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t y = year[i], m = month[i], d = day[i];
    date_check check = date_check::ok;
    const auto *lengths = years.find(y);
    if (has_month != nullptr && !has_month[i]) {
      check = lengths != nullptr ? date_check::no_such_month : date_check::no_such_year;
    } else if (lengths == nullptr || (reform && y == 1582 && m == 10) ||
               days[i] == -unix_epoch_day_number) {
      check = classify(number, y, m, d);
    } else if (m < 1 || m > static_cast<std::int32_t>(lengths->size()) ||
               (*lengths)[static_cast<std::size_t>(m - 1)] == 0) {
      check = date_check::no_such_month;
    } else if (d < 1 || d > (*lengths)[static_cast<std::size_t>(m - 1)]) {
      check = date_check::no_such_day;
    }
    problem[i] = static_cast<unsigned char>(check);
  }
}

void fail_all(std::size_t n, std::int32_t *unix_days, unsigned char *problem) {
  std::fill_n(problem, n, static_cast<unsigned char>(date_check::no_such_calendar));
  if (unix_days != nullptr) {
    std::fill_n(unix_days, n, -unix_epoch_day_number);
  }
}

// Private copies of a block's columns, so that the outputs may be the
// inputs.
struct block_buffers {
  std::vector<std::int32_t> year, month, day, days, position;
  std::vector<unsigned char> leap, problem;
  std::unique_ptr<bool[]> has_month;
  explicit block_buffers(std::size_t n)
      : year(n), month(n), day(n), days(n), position(n), leap(n), problem(n),
        has_month(new bool[n]) {}
};

} // namespace

void check_dates(std::int32_t number, std::size_t n, const std::int32_t *year,
                 const std::int32_t *month, const std::int32_t *day, std::int32_t *unix_days,
                 unsigned char *problem) {
  if (calendar_of(number) == nullptr) {
    fail_all(n, unix_days, problem);
    return;
  }
  month_lengths_cache years(number);
  const auto span = [n](const void *p, std::size_t element) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    return std::array<std::uintptr_t, 2>{at, at + n * element};
  };
  const auto overlap = [](std::array<std::uintptr_t, 2> a, std::array<std::uintptr_t, 2> b) {
    return a[0] < b[1] && b[0] < a[1];
  };
  bool shared = false;
  for (const auto input : {span(year, 4), span(month, 4), span(day, 4)}) {
    shared = shared || overlap(input, span(problem, 1)) ||
             (unix_days != nullptr && overlap(input, span(unix_days, 4)));
  }
  if (!shared && unix_days != nullptr && !overlap(span(problem, 1), span(unix_days, 4))) {
    // Nothing to copy: the days go straight where they are asked for.
    for (std::size_t start = 0; start < n; start += block) {
      const auto count = static_cast<std::int32_t>(std::min<std::size_t>(block, n - start));
      check_block(number, count, year + start, month + start, day + start, nullptr, years,
                  unix_days + start, problem + start);
    }
    return;
  }
  const std::size_t size = std::min<std::size_t>(block, n);
  block_buffers b(size);
  for (std::size_t start = 0; start < n; start += block) {
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(block, n - start));
    std::copy_n(year + start, count, b.year.data());
    std::copy_n(month + start, count, b.month.data());
    std::copy_n(day + start, count, b.day.data());
    check_block(number, count, b.year.data(), b.month.data(), b.day.data(), nullptr, years,
                b.days.data(), b.problem.data());
    std::copy_n(b.problem.data(), count, problem + start);
    if (unix_days != nullptr) {
      std::copy_n(b.days.data(), count, unix_days + start);
    }
  }
}

void check_ordinary_dates(std::int32_t number, std::size_t n, const std::int32_t *year,
                          const std::int32_t *ordinary, const unsigned char *leap,
                          const std::int32_t *day, std::int32_t *unix_days,
                          unsigned char *problem) {
  if (calendar_of(number) == nullptr) {
    fail_all(n, unix_days, problem);
    return;
  }
  const std::size_t size = std::min<std::size_t>(block, n);
  block_buffers b(size);
  month_lengths_cache years(number);
  for (std::size_t start = 0; start < n; start += block) {
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(block, n - start));
    const auto length = static_cast<std::size_t>(count);
    std::copy_n(year + start, count, b.year.data());
    std::copy_n(ordinary + start, count, b.month.data());
    std::copy_n(day + start, count, b.day.data());
    if (leap != nullptr) {
      std::copy_n(leap + start, count, b.leap.data());
    } else {
      std::fill_n(b.leap.data(), count, 0);
    }
    month_positions(number, length, b.year.data(), b.month.data(), b.leap.data(),
                    b.position.data());
    for (std::size_t i = 0; i < length; ++i) {
      b.has_month[i] = b.position[i] != 0;
      b.position[i] = b.has_month[i] ? b.position[i] : 1;
    }
    check_block(number, count, b.year.data(), b.position.data(), b.day.data(), b.has_month.get(),
                years, b.days.data(), b.problem.data());
    std::copy_n(b.problem.data(), count, problem + start);
    if (unix_days != nullptr) {
      std::copy_n(b.days.data(), count, unix_days + start);
    }
  }
}

} // namespace tessaly::support
