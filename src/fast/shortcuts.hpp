// The shortcut contract: faster ways to exactly the results of the plain
// algorithm (the estimate and one-year search for a day number, the layout
// and month sum for a date), effects included, and the helpers that
// calendars build theirs from. The dispatch (core/calendars.hpp) gives each
// calendar its shortcuts, or none: then it converts through the plain path
// alone.
#ifndef TESSALY_FAST_SHORTCUTS_HPP
#define TESSALY_FAST_SHORTCUTS_HPP

#include "core/calendar.hpp"
#include "core/year_search.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TESSALY_HAVE_SSE2 1
#endif

namespace tessaly {

// Each shortcut must leave every output and every effect exactly as the
// plain algorithm would.
//
// A search start may replace the estimate by a year nearer the day's year
// when the search from the estimate would reach that year with the same
// result (the same year found, the same year last tried on failure, the same
// last layout): typically when every year between lays out and the years
// join up. It returns the estimate itself when it cannot promise that.
using search_start_rule = search_start(std::int32_t day_number);

// A closed form from a day number to its date; false (nothing written)
// where it cannot promise the search's result, which then runs instead.
using date_rule = bool(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                       std::int32_t &year);

// A closed form from a date to its day number, with the result of the
// layout and month sum, 0 on failure included.
using day_number_rule = std::int32_t(std::int32_t day, std::int32_t month, std::int32_t year);

// Closed forms over whole columns, as the vector calls take them: each
// converts elements from the first on and returns how many it converted,
// stopping at the first element it leaves to the element-by-element path.
// They are offered only columns that share no memory (column_forms.hpp),
// and leave the effects that the element-by-element conversion of those
// elements would leave.
using dates_column_rule = std::int32_t(const std::int32_t *unix_days, std::int32_t count,
                                       std::int32_t *day, std::int32_t *month, std::int32_t *year);
using days_column_rule = std::int32_t(std::int32_t *unix_days, std::int32_t count,
                                      const std::int32_t *day, const std::int32_t *month,
                                      const std::int32_t *year);

// A rule's shortcuts, each optional (null: the plain path decides).
struct calendar_shortcuts {
  search_start_rule *start_search = nullptr;
  date_rule *date_of_day = nullptr;
  day_number_rule *day_of_date = nullptr;
  dates_column_rule *dates_of_days = nullptr;
  days_column_rule *days_of_dates = nullptr;
  // The shortest column the column forms take: shorter ones (and the
  // rest of a column, once shorter) go element by element without them.
  std::int32_t shortest_column = 0;
};

// Day numbers whose estimate lies among years that lay out and join up:
// from such a day the search reaches the day's year whenever that year lies
// among them too.
struct joined_days {
  std::int32_t first;
  std::int32_t last;
};

// The day numbers whose estimate lies from first_year to last_year, for a
// calendar whose years lay out and join up over that range.
constexpr joined_days joined_days_of(std::int32_t estimate_offset, std::int32_t estimate_divisor,
                                     std::int32_t first_year, std::int32_t last_year) {
  return {static_cast<std::int32_t>(std::int64_t{estimate_offset} +
                                    std::int64_t{estimate_divisor} * first_year),
          static_cast<std::int32_t>(std::int64_t{estimate_offset} +
                                    std::int64_t{estimate_divisor} * last_year)};
}

// The year of a day number by the calendar's mean year of
// mean_days_numerator / mean_days_denominator days, counted from the first
// day of year 1. Within a year of the true year for every calendar whose
// new years stay within a year of their mean.
constexpr std::int64_t mean_year(std::int32_t day_number, std::int32_t year_one_first_day,
                                 std::int64_t mean_days_numerator,
                                 std::int64_t mean_days_denominator) {
  return floor_div((std::int64_t{day_number} - year_one_first_day) * mean_days_denominator,
                   mean_days_numerator) +
         1;
}

// The search start of a calendar whose years all join up from first_year
// to last_year: from the estimate, the search walks through years that all
// lay out to the day's year whenever both lie in that range, and the year
// `near`, within a year of the day's year, reaches it the same way. Outside
// the range the search runs from the estimate, to fail where it fails.
constexpr search_start joined_years_start(std::int32_t estimate, std::int64_t near,
                                          std::int32_t first_year, std::int32_t last_year) {
  // Two years of margin on `near` keep the day's year inside the range.
  if (estimate >= first_year && estimate <= last_year && near >= std::int64_t{first_year} + 2 &&
      near <= std::int64_t{last_year} - 2) {
    return {static_cast<std::int32_t>(near), 0};
  }
  return start_at_estimate(estimate);
}

// The years whose first day and following first day fit in a day number,
// for first days that never decrease with the year: found by bisection at
// compile time, between bounds where first_day is defined and that bracket
// the answer.
template <std::int64_t (*first_day)(std::int64_t)> struct fitting_years {
  static constexpr std::int32_t first(std::int64_t low, std::int64_t high) {
    // Smallest y in [low, high] with first_day(y) >= INT32_MIN.
    while (low < high) {
      const std::int64_t mid = low + (high - low) / 2;
      if (first_day(mid) >= INT32_MIN) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    return static_cast<std::int32_t>(low);
  }
  static constexpr std::int32_t last(std::int64_t low, std::int64_t high) {
    // Largest y in [low, high] with first_day(y + 1) <= INT32_MAX.
    while (low < high) {
      const std::int64_t mid = high - (high - low) / 2;
      if (first_day(mid + 1) <= INT32_MAX) {
        low = mid;
      } else {
        high = mid - 1;
      }
    }
    return static_cast<std::int32_t>(low);
  }
};

// The months of a year of twelve months of 30 days followed by a short
// thirteenth (the Alexandrian epagomenal days, the French complementary
// days): where each begins, and the month and day of a day offset.
constexpr std::int32_t thirty_day_month_start(std::int32_t months_before, std::int64_t) {
  return 30 * months_before;
}
inline void thirty_day_month_of(std::int32_t offset, std::int64_t, std::int32_t &day,
                                std::int32_t &month) {
  const std::int32_t k = std::min(12, offset / 30);
  month = k + 1;
  day = offset - 30 * k + 1;
}

// The month (1 to 13) and day of a day offset within a year whose months
// begin at the offsets `month_start`: sixteen entries that never decrease,
// the last ones at the year's length, which the offset stays below. The
// month is the last one begun, which passes over months of length 0 as a
// walk of the month lengths does.
inline void month_of_offset(const std::int16_t month_start[16], std::int32_t offset,
                            std::int32_t &day, std::int32_t &month) {
  const auto at = static_cast<std::int16_t>(offset);
#if TESSALY_HAVE_SSE2
  // The starts after the offset are the tail of the sixteen: the months
  // begun are the trailing zeros of that mask, never all sixteen.
  const __m128i offsets = _mm_set1_epi16(at);
  const __m128i after_low =
      _mm_cmpgt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(month_start)), offsets);
  const __m128i after_high =
      _mm_cmpgt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(month_start + 8)), offsets);
  const auto after =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(after_low, after_high)));
  const auto begun = static_cast<std::int32_t>(std::countr_zero(after));
#else
  std::int32_t begun = 0;
  for (int i = 0; i < 16; ++i) {
    begun += at >= month_start[i] ? 1 : 0;
  }
#endif
  month = begun;
  day = offset - month_start[begun - 1] + 1;
}

} // namespace tessaly

#endif
