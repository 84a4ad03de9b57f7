// The Indian national shortcuts: closed forms each way, and 32-bit column
// forms counted from 1 March as the Gregorian ones are.
#include "core/indian.hpp"
#include "core/calendars.hpp"
#include "fast/column_forms.hpp"
#include "fast/joined_calendar.hpp"
#include "fast/solar.hpp"

#include <algorithm>

namespace tessaly {
namespace {

using namespace rules::indian;

// Chaitra has 30 days, 31 in a year of 366; then five months of 31 days
// and six of 30, which end the year.
void indian_month_of(std::int32_t offset, std::int64_t length, std::int32_t &day,
                     std::int32_t &month) {
  const std::int32_t chaitra = length == 366 ? 31 : 30;
  if (offset < chaitra) {
    month = 1;
    day = offset + 1;
    return;
  }
  const std::int32_t after_chaitra = offset - chaitra;
  if (after_chaitra < 155) {
    month = 2 + after_chaitra / 31;
    day = after_chaitra % 31 + 1;
    return;
  }
  month = 7 + (after_chaitra - 155) / 30;
  day = (after_chaitra - 155) % 30 + 1;
}

// The same forms in 32 bits over columns, for the Unix days within 12
// million of 0 and the years within 30000 of 0 (far inside the years that
// lay out, as are their estimates). Vaisakha 1 falls 51 days after 1 March
// of Gregorian year y + 78 in every year, so counted from there a year is
// five months of 31 days, six of 30 and the next year's Chaitra, whose
// leap day ends the count as the Gregorian February's does: the days from
// 1 March of year 0 (Neri and Schneider's Euclidean affine forms, years
// shifted by 32800 so that every count is non-negative) give the year and
// the day within it.
constexpr std::uint32_t narrow_shift_years = 32800;
constexpr std::int32_t narrow_reach_days = 12000000, narrow_reach_years = 30000;
constexpr std::int32_t march_zero = 1721120; // 1 March of Gregorian year 0
constexpr std::uint32_t narrow_origin =
    unix_epoch_day_number - march_zero + narrow_shift_years / 400 * 146097;
constexpr std::int32_t vaisakha_after_march = 51;
constexpr std::int32_t saka_after_gregorian = 78;

// The month and day of a day counted from Vaisakha 1 (0 to 365): five
// months of 31 days, six of 30, then the next year's Chaitra.
struct saka_month_day {
  std::uint32_t day, month, chaitra;
};
constexpr saka_month_day from_vaisakha(std::uint32_t v) {
  const bool chaitra = v >= 335;
  const bool months_of_31 = v < 155;
  // Offsets below 1024 (masked where v < 155 makes the second unused).
  const std::uint32_t after_31 = (v - 155) & 1023u;
  const std::uint32_t of_31 = columns::over_31(v);
  const std::uint32_t of_30 = columns::over_30(after_31);
  const std::uint32_t month = chaitra ? 1 : (months_of_31 ? 2 + of_31 : 7 + of_30);
  const std::uint32_t day =
      chaitra ? v - 334 : (months_of_31 ? v - 31 * of_31 + 1 : after_31 - 30 * of_30 + 1);
  return {day, month, chaitra ? 1u : 0u};
}

constexpr columns::date narrow_date(std::int32_t unix_day) {
  const columns::march_count count = columns::gregorian_march_count(
      static_cast<std::uint32_t>(unix_day - vaisakha_after_march) + narrow_origin);
  const saka_month_day md = from_vaisakha(count.day_of_year);
  return {static_cast<std::int32_t>(md.day), static_cast<std::int32_t>(md.month),
          static_cast<std::int32_t>(count.years + md.chaitra) -
              static_cast<std::int32_t>(narrow_shift_years) - saka_after_gregorian};
}

// The Unix day before the first of a month 1 to 13, counted from 1 March of
// a Gregorian year: Vaisakha (month 2) begins 51 days on, five months of 31
// days and six of 30 follow, and Chaitra is the thirteenth month of the
// year before (386 days on), so that every month takes one count of the
// days before a 1 March and no selects of whole days.
constexpr std::int32_t narrow_before_month(std::int32_t year, std::int32_t month) {
  const std::uint32_t chaitra = month == 1 ? 1u : 0u;
  const std::uint32_t k = static_cast<std::uint32_t>(month) + 12 * chaitra; // 2 to 13
  const std::uint32_t march_year =
      static_cast<std::uint32_t>(year + saka_after_gregorian) + narrow_shift_years - chaitra;
  const std::uint32_t century = march_year / 100;
  const std::uint32_t march_first = 1461 * march_year / 4 - century + century / 4;
  const std::uint32_t start = 30 * k - 9 + std::min(k - 2, 5u);
  return static_cast<std::int32_t>(march_first + start - narrow_origin) - 1;
}

static_assert(narrow_date(0).year == 1891 && narrow_date(0).month == 10 &&
              narrow_date(0).day == 11);
static_assert(narrow_before_month(1891, 10) + 11 == 0 &&
              narrow_before_month(1946, 1) + 1 == 2460391 - unix_epoch_day_number);

struct indian_traits {
  static constexpr std::int32_t estimate_offset = rules::indian::estimate_offset;
  static constexpr std::int32_t estimate_divisor = rules::indian::estimate_divisor;
  // The rule's first day by the Gregorian one's shifted arithmetic, which
  // needs no rounding corrections.
  static constexpr std::int64_t first_day(std::int64_t year) {
    return solar::first_day(year + saka_after_gregorian, true) + 80;
  }
  using years = fitting_years<rules::indian::first_day>;
  static constexpr std::int32_t first_year = years::first(INT32_MIN, 0);
  static constexpr std::int32_t last_year = years::last(0, INT32_MAX - 100);
  // The Gregorian mean year of 146097 / 400 days keeps a first day within
  // two days of the mean, so the mean year is within one of the day's year.
  static constexpr std::int64_t near_year(std::int32_t day_number) {
    return mean_year(day_number, static_cast<std::int32_t>(first_day(1)), 146097, 400);
  }
  // Without branches: random dates would mispredict them.
  static constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
    const std::int32_t chaitra = length == 366 ? 31 : 30;
    const std::int32_t after_chaitra =
        chaitra + 31 * (months_before - 1) - (months_before > 6 ? months_before - 6 : 0);
    return months_before == 0 ? 0 : after_chaitra;
  }
  static bool date_inside(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                          std::int32_t &year) {
    const fast_solar::wide_march_count count = fast_solar::gregorian_march_count_64(
        std::int64_t{day_number} - vaisakha_after_march - march_zero);
    const saka_month_day md = from_vaisakha(count.day_of_year);
    const std::int64_t y = count.years + md.chaitra - saka_after_gregorian;
    if (y <= first_year || y >= last_year) {
      return false;
    }
    day = static_cast<std::int32_t>(md.day);
    month = static_cast<std::int32_t>(md.month);
    year = static_cast<std::int32_t>(y);
    return true;
  }
  static void month_of(std::int32_t offset, std::int64_t length, std::int32_t &day,
                       std::int32_t &month) {
    indian_month_of(offset, length, day, month);
  }
  using narrow_dates = columns::date_columns<narrow_date, -narrow_reach_days, narrow_reach_days>;
  using narrow_days =
      columns::day_columns<narrow_before_month, -narrow_reach_years, narrow_reach_years>;
};
using indian_forms = joined_calendar<indian_traits>;
// The two first days agree over a whole 400-year cycle of Gregorian leap
// years and at the ends of the years that lay out, so everywhere.
constexpr bool first_days_agree() {
  for (std::int64_t year = -200; year < 200; ++year) {
    if (indian_traits::first_day(year) != first_day(year)) {
      return false;
    }
  }
  for (const std::int64_t year : {indian_forms::first_year, indian_forms::last_year + 1}) {
    if (indian_traits::first_day(year) != first_day(year)) {
      return false;
    }
  }
  return true;
}
static_assert(first_days_agree());
static_assert(first_day(indian_forms::first_year) >= INT32_MIN &&
              first_day(indian_forms::first_year - 1) < INT32_MIN &&
              first_day(indian_forms::last_year + 1) <= INT32_MAX &&
              first_day(indian_forms::last_year + 2) > INT32_MAX);

} // namespace

const calendar_shortcuts indian_shortcuts = indian_forms::shortcuts;

} // namespace tessaly
