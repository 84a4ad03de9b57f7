// The shortcuts of a calendar whose years lay out and join up from its
// first year to its last (every rule but the Chinese, the Umm al-Qura and
// the reform-joined): a search start next to the day's year, closed forms
// each way, and column forms whose narrow (32-bit) tier the calendar gives
// and whose wide tier, beyond its reach, is the closed form. Each calendar
// gives its arithmetic once, as traits; the template derives the rest.
#ifndef TESSALY_FAST_JOINED_CALENDAR_HPP
#define TESSALY_FAST_JOINED_CALENDAR_HPP

#include "core/calendar.hpp"
#include "core/year_search.hpp"
#include "fast/column_forms.hpp"
#include "fast/shortcuts.hpp"

#include <concepts>
#include <cstdint>

namespace tessaly {

// What such a calendar gives: the rule's estimate, the years that lay out,
// each year's first day in 64 bits, a year within one of a day's year, and
// its months by the year's length: the days before month k + 1 (k from 0
// to 12) and the month and day of a day offset. And its narrow column
// forms each way, over years and days far inside those that lay out.
//
// It may give besides: `positions`, its layouts' month positions where
// they are more than thirteen; `bounds(year)`, both first days of a year at once,
// where that is cheaper than two first days; and `date_inside(day_number,
// day, month, year)`, its own closed form for a day well inside the joined
// days, false where the year it finds does not lie between the first and
// last year that lay out, exclusive; or `year_inside(day_number, year,
// span)`, the year of such a day and both its first days, where one
// computation gives them together (false as date_inside).
template <typename T>
concept joined_traits = requires(std::int64_t year, std::int32_t value, std::int32_t &out) {
  { T::estimate_offset } -> std::convertible_to<std::int32_t>;
  { T::estimate_divisor } -> std::convertible_to<std::int32_t>;
  { T::first_year } -> std::convertible_to<std::int32_t>;
  { T::last_year } -> std::convertible_to<std::int32_t>;
  { T::first_day(year) } -> std::same_as<std::int64_t>;
  { T::near_year(value) } -> std::same_as<std::int64_t>;
  { T::month_start(value, year) } -> std::same_as<std::int32_t>;
  T::month_of(value, year, out, out);
  requires columns::dates_form<typename T::narrow_dates>;
  requires columns::days_form<typename T::narrow_days>;
};

template <joined_traits T> struct joined_calendar {
  static constexpr std::int32_t first_year = T::first_year;
  static constexpr std::int32_t last_year = T::last_year;
  static constexpr joined_days joined =
      joined_days_of(T::estimate_offset, T::estimate_divisor, first_year, last_year);
  static_assert(first_year < 0 && last_year > 0 && joined.first < joined.last);

  // The closed form of a day takes the days whose estimate lies this far
  // inside the years that lay out; with a near year two years inside them,
  // the search from the estimate walks through years that lay out and join
  // up to the day's year.
  static constexpr std::int64_t margin_days = 2000;
  static constexpr std::int64_t first_inside = std::int64_t{joined.first} + margin_days;
  static constexpr std::int64_t last_inside = std::int64_t{joined.last} - margin_days;

  static constexpr std::int32_t positions = [] {
    if constexpr (requires { T::positions; }) {
      return T::positions;
    } else {
      return month_positions;
    }
  }();

  static constexpr year_span bounds(std::int64_t year) {
    if constexpr (requires { T::bounds(year); }) {
      return T::bounds(year);
    } else {
      return {T::first_day(year), T::first_day(year + 1)};
    }
  }

  static constexpr std::int32_t estimate(std::int32_t day_number) {
    return estimate_year(day_number, T::estimate_offset, T::estimate_divisor);
  }

  static search_start start(std::int32_t day_number) {
    return joined_years_start(estimate(day_number), T::near_year(day_number), first_year,
                              last_year);
  }

  // A year the closed form found and its bounds (none yet: no 32-bit year
  // and an empty span).
  struct found_year {
    std::int64_t year = INT64_MIN;
    year_span span{0, 0};
  };

  // The date of a day well inside the joined days; elsewhere the search
  // decides.
  static bool date(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                   std::int32_t &year) {
    found_year found;
    return date_after(day_number, day, month, year, found);
  }

  // The same, where `found` holds the year found last, which a day of the
  // same year takes without computing its bounds again: a column of far
  // days in order meets each year some 365 times.
  static bool date_after(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                         std::int32_t &year, found_year &found) {
    if (day_number < first_inside || day_number > last_inside) {
      return false;
    }
    if constexpr (requires { T::date_inside(day_number, day, month, year); }) {
      return T::date_inside(day_number, day, month, year);
    } else {
      // One comparison, not two: for random days the first of two would
      // go either way.
      if (static_cast<std::uint64_t>(std::int64_t{day_number} - found.span.first) >=
          static_cast<std::uint64_t>(found.span.next - found.span.first)) {
        if constexpr (requires(std::int64_t & y, year_span & span) {
                        T::year_inside(day_number, y, span);
                      }) {
          // The month from the year just found, not from `found` in memory.
          std::int64_t y = 0;
          year_span span{};
          if (!T::year_inside(day_number, y, span)) {
            return false;
          }
          found = {y, span};
          T::month_of(static_cast<std::int32_t>(day_number - span.first), span.next - span.first,
                      day, month);
          year = static_cast<std::int32_t>(y);
          return true;
        } else {
          const std::int64_t near = T::near_year(day_number);
          if (near < std::int64_t{first_year} + 2 || near > std::int64_t{last_year} - 2) {
            return false;
          }
          std::int64_t y = near;
          year_span span = bounds(y);
          if (day_number < span.first) {
            --y;
            span = {T::first_day(y), span.first};
          } else if (day_number >= span.next) {
            ++y;
            span = {span.next, T::first_day(y + 1)};
          }
          found = {y, span};
        }
      }
      T::month_of(static_cast<std::int32_t>(day_number - found.span.first),
                  found.span.next - found.span.first, day, month);
      year = static_cast<std::int32_t>(found.year);
      return true;
    }
  }

  // The day number of a date, as the layout of its year and the month sum
  // give it.
  static std::int32_t day_number(std::int32_t day, std::int32_t month, std::int32_t year) {
    found_year found;
    return day_number_after(day, month, year, found);
  }

  // The same, where `found` holds the year laid out last (as date_after).
  static std::int32_t day_number_after(std::int32_t day, std::int32_t month, std::int32_t year,
                                       found_year &found) {
    if (year < first_year || year > last_year) {
      return 0;
    }
    // Only bounds that take a computation of their own (the Hebrew molads)
    // pay for the comparison with the year kept.
    year_span span{};
    if constexpr (requires { T::bounds(std::int64_t{year}); }) {
      if (year != found.year) {
        found = {year, bounds(year)};
      }
      span = found.span;
    } else {
      span = bounds(year);
    }
    return month_sum(span.first, day, month, positions, [&](std::int32_t months_before) {
      return T::month_start(months_before, span.next - span.first);
    });
  }

  // The wide tier of the columns: a day beyond the narrow form's reach, as
  // the plain path converts it, where that is certain without a search: a
  // Unix day whose day number leaves 32 bits fails at year 0, a day whose
  // estimate lies outside the years fails where the search begins, at the
  // estimate, and a day well inside the joined days takes the closed form.
  static bool wide_date(std::int32_t unix_day, columns::date &d, found_year &found) {
    // The failures only outside the days well inside the joined days,
    // where neither can happen: those days skip the estimate.
    const std::int64_t n = std::int64_t{unix_day} + unix_epoch_day_number;
    if (n < first_inside || n > last_inside) {
      std::int32_t day_number = 0;
      if (!store_day_number(n, day_number)) {
        d = {-1, 0, 0};
        return true;
      }
      if (const std::int32_t e = estimate(day_number); e < first_year || e > last_year) {
        d = {-1, 0, e};
        return true;
      }
    }
    return date_after(static_cast<std::int32_t>(n), d.day, d.month, d.year, found);
  }
  static bool wide_date(std::int32_t unix_day, columns::date &d) {
    found_year found;
    return wide_date(unix_day, d, found);
  }
  static bool wide_unix_day(std::int32_t day, std::int32_t month, std::int32_t year,
                            std::int32_t &unix_day, found_year &found) {
    unix_day = columns::unix_day_of_day_number(day_number_after(day, month, year, found));
    return true;
  }
  static bool wide_unix_day(std::int32_t day, std::int32_t month, std::int32_t year,
                            std::int32_t &unix_day) {
    found_year found;
    return wide_unix_day(day, month, year, unix_day, found);
  }

  static std::int32_t dates(const std::int32_t *unix_days, std::int32_t count, std::int32_t *day,
                            std::int32_t *month, std::int32_t *year) {
    found_year found;
    return columns::dates_in_blocks<typename T::narrow_dates>(
        unix_days, count, day, month, year, [&found](std::int32_t unix_day, columns::date &d) {
          return wide_date(unix_day, d, found);
        });
  }
  static std::int32_t days(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                           const std::int32_t *month, const std::int32_t *year) {
    found_year found;
    return columns::days_in_blocks<typename T::narrow_days>(
        unix_days, count, day, month, year,
        [&found](std::int32_t d, std::int32_t m, std::int32_t y, std::int32_t &unix_day) {
          return wide_unix_day(d, m, y, unix_day, found);
        });
  }

  static constexpr calendar_shortcuts shortcuts = {
      .start_search = start,
      .date_of_day = date,
      .day_of_date = day_number,
      .dates_of_days = dates,
      .days_of_dates = days,
  };
};

} // namespace tessaly

#endif
