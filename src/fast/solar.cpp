// The Gregorian and Julian shortcuts: closed forms for one date each way,
// and the same forms in 32 bits over whole columns, which the compiler
// vectorises, for the reform-joined calendar too.
#include "core/solar.hpp"
#include "core/calendars.hpp"
#include "fast/column_forms.hpp"
#include "fast/gregorian_era.hpp"
#include "fast/shortcuts.hpp"

#include <algorithm>
#include <cstdint>

namespace tessaly {
namespace {

using namespace solar;
using columns::all_within;
using columns::in_blocks;
using columns::no_whole_blocks;
using columns::share;
using columns::within;

// 1 March of year 0, where the closed forms start their years.
constexpr std::int32_t gregorian_march_zero = 1721120;
constexpr std::int32_t julian_march_zero = 1721118;

// Days before each month (1 to 13) of a common year.
constexpr std::int16_t solar_days_before[13] = {0,   31,  59,  90,  120, 151, 181,
                                                212, 243, 273, 304, 334, 365};

template <bool gregorian_leaps>
std::int32_t solar_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
  constexpr std::int32_t first = first_year(gregorian_leaps), last = last_year(gregorian_leaps);
  if (year < first || year > last || month > 13) {
    return 0;
  }
  const std::int32_t months_before = month > 1 ? month - 1 : 0;
  const std::int64_t leap_day = months_before >= 2 && leap(year, gregorian_leaps) ? 1 : 0;
  const std::int64_t day_number =
      first_day(year, gregorian_leaps) + solar_days_before[months_before] + leap_day + day - 1;
  std::int32_t result = 0;
  return store_day_number(day_number, result) ? result : 0;
}

// Day number to date in a calendar of years from 1 March, where month
// lengths repeat every five months (153 days): 2141 / 65536 stands in for
// 5 / 153, exact over the 366 days of a year.
template <bool gregorian_leaps>
bool solar_date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                       std::int32_t &year) {
  constexpr std::int32_t first = first_year(gregorian_leaps), last = last_year(gregorian_leaps);
  // The search from the estimate reaches the day's year without failing
  // when both lie among the years that lay out.
  const std::int32_t estimate = estimate_year(day_number, estimate_offset, estimate_divisor);
  if (estimate < first || estimate > last) {
    return false;
  }
  std::uint64_t year_from_march = 0;
  std::uint32_t day_of_year = 0; // from 1 March
  if (gregorian_leaps) {
    const auto n = static_cast<std::uint64_t>(std::int64_t{day_number} - gregorian_march_zero +
                                              gregorian_shift_days);
    const std::uint64_t n1 = 4 * n + 3;
    const std::uint64_t century = n1 / 146097;
    const auto n2 = static_cast<std::uint32_t>(n1 % 146097) | 3u; // 4 * (day of century) + 3
    year_from_march = 100 * century + n2 / 1461;
    day_of_year = n2 % 1461 / 4;
  } else {
    const auto n = static_cast<std::uint64_t>(std::int64_t{day_number} - julian_march_zero +
                                              julian_shift_days);
    const std::uint64_t n1 = 4 * n + 3;
    year_from_march = n1 / 1461;
    day_of_year = static_cast<std::uint32_t>(n1 % 1461) / 4;
  }
  const std::uint32_t n3 = 2141 * day_of_year + 197913;
  const bool january_or_february = day_of_year >= 306;
  const std::int64_t y =
      static_cast<std::int64_t>(year_from_march) - shift_years + (january_or_february ? 1 : 0);
  if (y < first || y > last) {
    return false;
  }
  year = static_cast<std::int32_t>(y);
  month = static_cast<std::int32_t>((n3 >> 16) - (january_or_february ? 12 : 0));
  day = static_cast<std::int32_t>((n3 & 0xffff) / 2141 + 1);
  return true;
}

// The same closed forms in 32 bits for the years most columns hold, with
// the shift of the years reduced to 33000 (Gregorian 32800) so that
// 4 * day + 3 stays below 2^32 (after Neri and Schneider's Euclidean affine
// forms). Between these Unix days the estimate and the day's year both lie
// well inside the years that lay out, and every year in 32 bits.
constexpr std::int32_t narrow_first_unix_day = -12000000; // about year -30900
constexpr std::int32_t narrow_last_unix_day = 12000000;   // about year 34800
constexpr std::uint32_t gregorian_narrow_shift_years = 32800;
constexpr std::uint32_t julian_narrow_shift_years = 33000;
// 1 March of the shifted year 0 as a Unix day, negated.
constexpr std::uint32_t gregorian_narrow_origin =
    unix_epoch_day_number - gregorian_march_zero + gregorian_narrow_shift_years / 400 * 146097;
constexpr std::uint32_t julian_narrow_origin =
    unix_epoch_day_number - julian_march_zero + julian_narrow_shift_years / 4 * 1461;

struct narrow_date {
  std::int32_t day, month, year;
};

template <bool gregorian_leaps> constexpr narrow_date narrow_to_date(std::int32_t unix_day) {
  std::uint32_t year_from_march = 0;
  std::uint32_t day_of_year = 0;
  if constexpr (gregorian_leaps) {
    const columns::march_count count = columns::gregorian_march_count(
        static_cast<std::uint32_t>(unix_day) + gregorian_narrow_origin);
    year_from_march = count.years - gregorian_narrow_shift_years;
    day_of_year = count.day_of_year;
  } else {
    const std::uint32_t n1 = 4 * (static_cast<std::uint32_t>(unix_day) + julian_narrow_origin) + 3;
    year_from_march = n1 / 1461 - julian_narrow_shift_years;
    day_of_year = n1 % 1461 / 4;
  }
  const std::uint32_t n3 = 2141 * day_of_year + 197913;
  // January and February end the year from March: arithmetic rather than
  // a branch, which random days would mispredict.
  const std::uint32_t january_or_february = day_of_year >= 306 ? 1u : 0u;
  return {static_cast<std::int32_t>((n3 & 0xffff) / 2141 + 1),
          static_cast<std::int32_t>((n3 >> 16) - 12 * january_or_february),
          static_cast<std::int32_t>(year_from_march + january_or_february)};
}

// Day number of the first day of a month 1 to 13 (13: the January after),
// in 32 bits: years from 1 March again, and 979 / 32 for the mean month of
// 30.6 days.
template <bool gregorian_leaps>
constexpr std::int32_t narrow_month_first_day(std::int32_t year, std::int32_t month) {
  const std::uint32_t january_or_february = month <= 2 ? 1u : 0u;
  const std::uint32_t shift =
      gregorian_leaps ? gregorian_narrow_shift_years : julian_narrow_shift_years;
  const std::uint32_t y = static_cast<std::uint32_t>(year) + shift - january_or_february;
  const std::uint32_t m = static_cast<std::uint32_t>(month) + 12 * january_or_february;
  std::uint32_t days = 1461 * y / 4 + (979 * m - 2919) / 32;
  if constexpr (gregorian_leaps) {
    const std::uint32_t century = y / 100;
    days = days - century + century / 4;
    return static_cast<std::int32_t>(days) - static_cast<std::int32_t>(gregorian_narrow_origin) +
           unix_epoch_day_number;
  } else {
    return static_cast<std::int32_t>(days) - static_cast<std::int32_t>(julian_narrow_origin) +
           unix_epoch_day_number;
  }
}

static_assert(narrow_month_first_day<true>(1970, 1) == unix_epoch_day_number &&
              narrow_month_first_day<false>(1582, 10) == 2299157);
static_assert(narrow_to_date<true>(0).year == 1970 && narrow_to_date<true>(0).day == 1 &&
              narrow_to_date<false>(-141428).day == 4 &&
              narrow_to_date<false>(-141428).month == 10);

constexpr std::int32_t narrow_first_year = -30000, narrow_last_year = 30000;

// from_calendar of a date whose year is in 32-bit reach, in 32-bit
// arithmetic throughout and without branches, so that a column of them
// vectorises. Months of 0 and below are month 1; month 13 needs nothing of
// its own, as the count from 1 March already puts it at the January after.
// The day runs on from the month's first day; a day number that leaves 32
// bits, or whose Unix day does, gives day number 0 as a month above 13 does.
template <bool gregorian_leaps>
constexpr std::int32_t narrow_unix_day_of_date(std::int32_t day, std::int32_t month,
                                               std::int32_t year) {
  const std::int32_t before_first =
      narrow_month_first_day<gregorian_leaps>(year, month < 1 ? 1 : month) - 1 -
      unix_epoch_day_number;
  return columns::unix_day_of(before_first, day, month);
}

enum class solar_kind { gregorian, julian, reform };

template <solar_kind kind> constexpr narrow_date narrow_date_of(std::int32_t unix_day) {
  if constexpr (kind == solar_kind::reform) {
    const narrow_date g = narrow_to_date<true>(unix_day);
    const narrow_date j = narrow_to_date<false>(unix_day);
    const bool julian_day = unix_day <= last_julian_day_number - unix_epoch_day_number;
    return {julian_day ? j.day : g.day, julian_day ? j.month : g.month,
            julian_day ? j.year : g.year};
  } else {
    const auto date = narrow_to_date<kind == solar_kind::gregorian>(unix_day);
    return {date.day, date.month, date.year};
  }
}

template <solar_kind kind>
constexpr std::int32_t narrow_unix_day_of(std::int32_t d, std::int32_t m, std::int32_t y) {
  if constexpr (kind == solar_kind::reform) {
    const std::int32_t g = narrow_unix_day_of_date<true>(d, m, y);
    const std::int32_t j = narrow_unix_day_of_date<false>(d, m, y);
    return before_reform(d, m, y) ? j : g;
  } else {
    return narrow_unix_day_of_date<kind == solar_kind::gregorian>(d, m, y);
  }
}

template <solar_kind kind>
void narrow_dates(const std::int32_t *__restrict unix_days, std::int32_t count,
                  std::int32_t *__restrict day, std::int32_t *__restrict month,
                  std::int32_t *__restrict year) {
  for (std::int32_t i = 0; i < count; ++i) {
    const narrow_date date = narrow_date_of<kind>(unix_days[i]);
    day[i] = date.day;
    month[i] = date.month;
    year[i] = date.year;
  }
}

// The columns of dates take their years as the calendar's years plus
// year_offset (0 but for the Gregorian calendars of shifted eras), which
// keeps them within 32-bit reach.
template <solar_kind kind>
void narrow_days(std::int32_t *__restrict unix_days, std::int32_t count,
                 const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                 const std::int32_t *__restrict year, std::int32_t year_offset) {
  for (std::int32_t i = 0; i < count; ++i) {
    unix_days[i] = narrow_unix_day_of<kind>(day[i], month[i], year[i] + year_offset);
  }
}

// Dates with a month of 1 to 13 and a day within 2^30 of 0, whose day
// numbers and Unix days cannot leave 32 bits in years of 32-bit reach.
template <bool gregorian_leaps>
void plain_days(std::int32_t *__restrict unix_days, std::int32_t count,
                const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                const std::int32_t *__restrict year, std::int32_t year_offset) {
  for (std::int32_t i = 0; i < count; ++i) {
    unix_days[i] = narrow_month_first_day<gregorian_leaps>(year[i] + year_offset, month[i]) - 1 -
                   unix_epoch_day_number + day[i];
  }
}

// Reform-joined plain dates on both sides of the reform: the count of days
// both forms share (taken from the Gregorian shift of years, a multiple of
// 4 as the Julian leap years need), less the Gregorian centuries' leap days
// where the date comes after the reform.
constexpr std::uint32_t julian_origin_at_gregorian_shift =
    unix_epoch_day_number - julian_march_zero + gregorian_narrow_shift_years / 4 * 1461;

constexpr std::int32_t narrow_reform_month_first_day(std::int32_t day, std::int32_t month,
                                                     std::int32_t year) {
  const std::uint32_t january_or_february = month <= 2 ? 1u : 0u;
  const std::uint32_t y =
      static_cast<std::uint32_t>(year) + gregorian_narrow_shift_years - january_or_february;
  const std::uint32_t m = static_cast<std::uint32_t>(month) + 12 * january_or_february;
  const std::uint32_t days = 1461 * y / 4 + (979 * m - 2919) / 32;
  const std::uint32_t century = y / 100;
  const std::uint32_t julian_mask =
      0u - static_cast<std::uint32_t>(before_reform(day, month, year));
  const std::uint32_t gregorian =
      days - century + century / 4 - gregorian_narrow_origin + unix_epoch_day_number;
  const std::uint32_t julian = days - julian_origin_at_gregorian_shift + unix_epoch_day_number;
  return static_cast<std::int32_t>((julian & julian_mask) | (gregorian & ~julian_mask));
}

static_assert(
    narrow_reform_month_first_day(1, 10, 1582) == narrow_month_first_day<false>(1582, 10) &&
    narrow_reform_month_first_day(15, 10, 1582) == narrow_month_first_day<true>(1582, 10) &&
    narrow_reform_month_first_day(1, 2, -4000) == narrow_month_first_day<false>(-4000, 2) &&
    narrow_reform_month_first_day(1, 13, 4000) == narrow_month_first_day<true>(4000, 13));

void plain_reform_days(std::int32_t *__restrict unix_days, std::int32_t count,
                       const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                       const std::int32_t *__restrict year) {
  for (std::int32_t i = 0; i < count; ++i) {
    unix_days[i] = narrow_reform_month_first_day(day[i], month[i], year[i]) - 1 -
                   unix_epoch_day_number + day[i];
  }
}

template <solar_kind kind>
std::int32_t solar_dates_of_days(const std::int32_t *unix_days, std::int32_t count,
                                 std::int32_t *day, std::int32_t *month, std::int32_t *year) {
  const bool separate = columns::separate_dates(unix_days, count, day, month, year);
  const auto block = [&](std::int32_t first, std::int32_t n) {
    constexpr std::int32_t last_julian = last_julian_day_number - unix_epoch_day_number;
    const std::int32_t *const from = unix_days + first;
    // A reform-joined block on one side of the reform takes that side's
    // loop alone.
    if (kind == solar_kind::reform && all_within(from, n, last_julian + 1, narrow_last_unix_day)) {
      narrow_dates<solar_kind::gregorian>(from, n, day + first, month + first, year + first);
    } else if (kind == solar_kind::reform &&
               all_within(from, n, narrow_first_unix_day, last_julian)) {
      narrow_dates<solar_kind::julian>(from, n, day + first, month + first, year + first);
    } else {
      narrow_dates<kind>(from, n, day + first, month + first, year + first);
    }
  };
  const auto element = [&](std::int32_t i) {
    const narrow_date date = narrow_date_of<kind>(unix_days[i]);
    day[i] = date.day;
    month[i] = date.month;
    year[i] = date.year;
  };
  return in_blocks(count, separate, unix_days, within{narrow_first_unix_day, narrow_last_unix_day},
                   no_whole_blocks, block, element);
}

template <solar_kind kind>
std::int32_t solar_days_of_shifted_dates(std::int32_t year_offset, std::int32_t *unix_days,
                                         std::int32_t count, const std::int32_t *day,
                                         const std::int32_t *month, const std::int32_t *year) {
  const bool separate = !share(unix_days, day, count) && !share(unix_days, month, count) &&
                        !share(unix_days, year, count);
  const std::int32_t first_year = narrow_first_year - year_offset;
  const std::int32_t last_year = narrow_last_year - year_offset;
  // Blocks of plain dates (months 1 to 13, days that cannot overflow) skip
  // the clamps and checks, and a reform-joined block of years on one side
  // of 1582 takes that side's loop alone.
  const auto whole = [&](std::int32_t first, std::int32_t n) {
    if (!columns::plain_dates(day + first, month + first, year + first, n, first_year, last_year)) {
      return false;
    }
    const std::int32_t *const years = year + first;
    if (kind == solar_kind::gregorian ||
        (kind == solar_kind::reform && all_within(years, n, 1583, narrow_last_year))) {
      plain_days<true>(unix_days + first, n, day + first, month + first, years, year_offset);
    } else if (kind == solar_kind::julian ||
               (kind == solar_kind::reform && all_within(years, n, narrow_first_year, 1581))) {
      plain_days<false>(unix_days + first, n, day + first, month + first, years, year_offset);
    } else {
      plain_reform_days(unix_days + first, n, day + first, month + first, years);
    }
    return true;
  };
  const auto block = [&](std::int32_t first, std::int32_t n) {
    narrow_days<kind>(unix_days + first, n, day + first, month + first, year + first, year_offset);
  };
  const auto element = [&](std::int32_t i) {
    unix_days[i] = narrow_unix_day_of<kind>(day[i], month[i], year[i] + year_offset);
  };
  return in_blocks(count, separate, year, within{first_year, last_year}, whole, block, element);
}

template <solar_kind kind>
std::int32_t solar_days_of_dates(std::int32_t *unix_days, std::int32_t count,
                                 const std::int32_t *day, const std::int32_t *month,
                                 const std::int32_t *year) {
  return solar_days_of_shifted_dates<kind>(0, unix_days, count, day, month, year);
}

} // namespace

std::int32_t gregorian_days_of_era_dates(std::int32_t gregorian_offset, std::int32_t *unix_days,
                                         std::int32_t count, const std::int32_t *day,
                                         const std::int32_t *month, const std::int32_t *year) {
  return solar_days_of_shifted_dates<solar_kind::gregorian>(gregorian_offset, unix_days, count, day,
                                                            month, year);
}

const calendar_shortcuts gregorian_shortcuts = {
    .date_of_day = solar_date_of_day<true>,
    .day_of_date = solar_day_of_date<true>,
    .dates_of_days = solar_dates_of_days<solar_kind::gregorian>,
    .days_of_dates = solar_days_of_dates<solar_kind::gregorian>,
    .joined = joined_days_of(estimate_offset, estimate_divisor, gregorian_first_year,
                             gregorian_last_year),
};
const calendar_shortcuts julian_shortcuts = {
    .date_of_day = solar_date_of_day<false>,
    .day_of_date = solar_day_of_date<false>,
    .dates_of_days = solar_dates_of_days<solar_kind::julian>,
    .days_of_dates = solar_days_of_dates<solar_kind::julian>,
    .joined =
        joined_days_of(estimate_offset, estimate_divisor, julian_first_year, julian_last_year),
};
const calendar_shortcuts julian_gregorian_shortcuts = {
    .dates_of_days = solar_dates_of_days<solar_kind::reform>,
    .days_of_dates = solar_days_of_dates<solar_kind::reform>,
};

} // namespace tessaly
