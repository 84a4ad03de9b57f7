// The Alexandrian shortcuts of the three eras: closed forms each way, and
// 32-bit column forms.
#include "core/coptic.hpp"
#include "core/calendars.hpp"
#include "fast/column_forms.hpp"
#include "fast/joined_calendar.hpp"

namespace tessaly {
namespace {

using namespace rules::alexandrian;

// The same forms in 32 bits over columns, for the Unix days within 12
// million of 0 and the years within 30000 of 0, far inside the years that
// lay out (and their estimates). Years are shifted by 10000 four-year
// cycles, so that the day count u from the shifted year 1 is non-negative
// and 4 u + 2 stays below 2^32. Year z + 1 begins 365 z + (z + 1) / 4 days
// after year 1, so the year of u is z = (4 u + 2) / 1461, the remainder
// over 4 its day.
constexpr std::int32_t narrow_shift_years = 40000;
constexpr std::int32_t narrow_reach_days = 12000000, narrow_reach_years = 30000;

template <std::int64_t epoch> constexpr columns::date narrow_date(std::int32_t unix_day) {
  constexpr auto origin =
      static_cast<std::uint32_t>(unix_epoch_day_number - epoch + narrow_shift_years / 4 * 1461);
  const std::uint32_t n = 4 * (static_cast<std::uint32_t>(unix_day) + origin) + 2;
  const std::uint32_t offset = n % 1461 / 4;
  const std::uint32_t k = offset / 30;
  return {static_cast<std::int32_t>(offset - 30 * k + 1), static_cast<std::int32_t>(k + 1),
          static_cast<std::int32_t>(n / 1461) - narrow_shift_years + 1};
}

// The Unix day before the first of a month 1 to 13.
template <std::int64_t epoch>
constexpr std::int32_t narrow_before_month(std::int32_t year, std::int32_t month) {
  constexpr auto origin = static_cast<std::int32_t>(epoch - unix_epoch_day_number -
                                                    std::int64_t{narrow_shift_years} / 4 * 1461);
  const std::int32_t shifted_year = year + narrow_shift_years;
  return origin + 365 * (shifted_year - 1) + shifted_year / 4 + 30 * (month - 1) - 1;
}

static_assert(narrow_date<coptic_epoch>(0).year == 1686 &&
              narrow_date<coptic_epoch>(0).month == 4 && narrow_date<coptic_epoch>(0).day == 23);
static_assert(narrow_before_month<coptic_epoch>(1686, 4) + 23 == 0);

// One era: its first day of year 1 and the offset its estimate counts
// from. Every year between the fitting first and last lays out, and years
// join up (the thirteenth month is 6 days exactly when the next year begins
// 366 days later).
template <std::int64_t epoch, std::int32_t estimate_offset_of> struct era_traits {
  static constexpr std::int32_t estimate_offset = estimate_offset_of;
  static constexpr std::int32_t estimate_divisor = 365;
  static constexpr std::int64_t first_day(std::int64_t year) {
    return rules::alexandrian::first_day<epoch>(year);
  }
  using years = fitting_years<rules::alexandrian::first_day<epoch>>;
  static constexpr std::int32_t first_year = years::first(INT32_MIN, 0);
  static constexpr std::int32_t last_year = years::last(0, INT32_MAX - 1);
  // The mean year of 1461 / 4 days puts a first day within a day of the
  // true one, so the mean year is within one of the day's year.
  static constexpr std::int64_t near_year(std::int32_t day_number) {
    return mean_year(day_number, static_cast<std::int32_t>(epoch), 1461, 4);
  }
  static constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
    return thirty_day_month_start(months_before, length);
  }
  // The narrow form's arithmetic in 64 bits: 2^22 four-year cycles more
  // keep every 32-bit day number's count non-negative.
  static constexpr bool date_inside(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                                    std::int32_t &year) {
    constexpr std::int64_t shift_years = std::int64_t{4} << 22;
    const auto n = static_cast<std::uint64_t>(
        4 * (std::int64_t{day_number} - epoch + shift_years / 4 * 1461) + 2);
    const auto offset = static_cast<std::uint32_t>(n % 1461 / 4);
    const std::uint32_t k = offset / 30;
    const std::int64_t y = static_cast<std::int64_t>(n / 1461) - shift_years + 1;
    if (y <= first_year || y >= last_year) {
      return false;
    }
    day = static_cast<std::int32_t>(offset - 30 * k + 1);
    month = static_cast<std::int32_t>(k + 1);
    year = static_cast<std::int32_t>(y);
    return true;
  }
  static void month_of(std::int32_t offset, std::int64_t length, std::int32_t &day,
                       std::int32_t &month) {
    thirty_day_month_of(offset, length, day, month);
  }
  using narrow_dates =
      columns::date_columns<narrow_date<epoch>, -narrow_reach_days, narrow_reach_days>;
  using narrow_days =
      columns::day_columns<narrow_before_month<epoch>, -narrow_reach_years, narrow_reach_years>;
};

using coptic_era = joined_calendar<era_traits<coptic_epoch, coptic_estimate_offset>>;
using ethiopic_era = joined_calendar<era_traits<ethiopic_epoch, ethiopic_estimate_offset>>;
using amete_alem_era = joined_calendar<era_traits<amete_alem_epoch, amete_alem_estimate_offset>>;

// The latest epoch, the Coptic, still leaves the shifted counts of every
// 32-bit day number non-negative.
static_assert(coptic_epoch > ethiopic_epoch && ethiopic_epoch > amete_alem_epoch &&
              std::int64_t{INT32_MIN} - coptic_epoch + (std::int64_t{1} << 22) * 1461 >= 0);

// The 64-bit form agrees with the years' first days at both ends of a year
// and at the ends of the days that lay out.
template <typename era, std::int64_t epoch> constexpr bool inside_agrees() {
  for (const std::int64_t year :
       {std::int64_t{-3}, std::int64_t{1}, std::int64_t{4}, std::int64_t{era::first_year} + 5,
        std::int64_t{era::last_year} - 5}) {
    for (const std::int64_t at : {first_day<epoch>(year), first_day<epoch>(year + 1) - 1}) {
      std::int32_t d = 0, m = 0, y = 0;
      if (!era_traits<epoch, 0>::date_inside(static_cast<std::int32_t>(at), d, m, y) || y != year ||
          at != first_day<epoch>(year) + 30 * (m - 1) + d - 1) {
        return false;
      }
    }
  }
  return true;
}
static_assert(inside_agrees<coptic_era, coptic_epoch>() &&
              inside_agrees<ethiopic_era, ethiopic_epoch>() &&
              inside_agrees<amete_alem_era, amete_alem_epoch>());

static_assert(first_day<coptic_epoch>(coptic_era::first_year) >= INT32_MIN &&
              first_day<coptic_epoch>(coptic_era::first_year - 1) < INT32_MIN &&
              first_day<coptic_epoch>(coptic_era::last_year + 1) <= INT32_MAX &&
              first_day<coptic_epoch>(coptic_era::last_year + 2) > INT32_MAX);

} // namespace

const calendar_shortcuts coptic_shortcuts = coptic_era::shortcuts;
const calendar_shortcuts ethiopic_shortcuts = ethiopic_era::shortcuts;
const calendar_shortcuts ethiopic_amete_alem_shortcuts = amete_alem_era::shortcuts;

} // namespace tessaly
