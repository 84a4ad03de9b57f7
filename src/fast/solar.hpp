// Gregorian and Julian speed code: the 64-bit closed form from a day number
// to its date and the 32-bit column forms (after Neri and Schneider's
// Euclidean affine forms, years counted from 1 March so that the leap day
// ends them), and the joined-calendar traits of the Gregorian and Julian
// calendars and of the Gregorian calendars of shifted eras.
#ifndef TESSALY_FAST_SOLAR_HPP
#define TESSALY_FAST_SOLAR_HPP

#include "core/gregorian_eras.hpp"
#include "core/solar.hpp"
#include "fast/column_forms.hpp"
#include "fast/joined_calendar.hpp"
#include "fast/shortcuts.hpp"

#include <cstdint>

namespace tessaly::fast_solar {

using namespace solar;

// 1 March of year 0, where the closed forms start their years.
inline constexpr std::int32_t gregorian_march_zero = 1721120;
inline constexpr std::int32_t julian_march_zero = 1721118;

// A day offset from 1 March within a year from March (0 to 365) as its
// month (3 to 14, January and February counting on as 13 and 14) and day:
// 2141 / 65536 stands in for 5 / 153, month lengths repeating every five
// months (153 days).
constexpr std::uint32_t march_month(std::uint32_t day_of_year) {
  return (2141 * day_of_year + 197913) >> 16;
}
constexpr std::uint32_t march_day(std::uint32_t day_of_year) {
  return ((2141 * day_of_year + 197913) & 0xffff) / 2141 + 1;
}
// The days from 1 March to the first of month m (3 to 14): 979 / 32 for the
// mean month of 30.6 days.
constexpr std::uint32_t days_before_march_month(std::uint32_t m) {
  return (979 * m - 2919) / 32;
}

// Both proved against the months of a year from March.
constexpr bool march_months_exact() {
  constexpr std::uint32_t lengths[12] = {31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 29};
  std::uint32_t month_first = 0;
  for (std::uint32_t k = 0; k < 12; ++k) {
    if (days_before_march_month(k + 3) != month_first) {
      return false;
    }
    for (std::uint32_t d = 0; d < lengths[k]; ++d) {
      if (march_month(month_first + d) != k + 3 || march_day(month_first + d) != d + 1) {
        return false;
      }
    }
    month_first += lengths[k];
  }
  return true;
}
static_assert(march_months_exact());

// Days before each month (1 to 13) of a common and of a leap year, and the
// year's length after the twelfth, as month_of_offset takes them.
inline constexpr std::int16_t solar_month_starts[2][16] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365, 365, 365, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366, 366, 366, 366}};

// The Gregorian years from 1 March of year 0 (negative before it) and the
// day within the year from 1 March, of a count of days from that 1 March
// within the 32-bit day numbers, in 64 bits.
struct wide_march_count {
  std::int64_t years;
  std::uint32_t day_of_year;
};
constexpr wide_march_count gregorian_march_count_64(std::int64_t days_from_march_zero) {
  const auto n1 = 4 * static_cast<std::uint64_t>(days_from_march_zero + gregorian_shift_days) + 3;
  const columns::march_count count =
      columns::years_of_century(static_cast<std::uint32_t>(n1 % 146097) | 3u);
  return {static_cast<std::int64_t>(100 * (n1 / 146097) + count.years) - shift_years,
          count.day_of_year};
}

// The date of a day number in 64 bits: every day number of the years that
// lay out.
template <bool gregorian_leaps>
constexpr columns::date date_in_64_bits(std::int32_t day_number, std::int64_t &year) {
  wide_march_count count{};
  if constexpr (gregorian_leaps) {
    count = gregorian_march_count_64(std::int64_t{day_number} - gregorian_march_zero);
  } else {
    const auto n1 = 4 * static_cast<std::uint64_t>(std::int64_t{day_number} - julian_march_zero +
                                                   julian_shift_days) +
                    3;
    count = {static_cast<std::int64_t>(n1 / 1461) - shift_years,
             static_cast<std::uint32_t>(n1 % 1461) / 4};
  }
  const std::uint32_t january_or_february = count.day_of_year >= 306 ? 1u : 0u;
  year = count.years + january_or_february;
  return {static_cast<std::int32_t>(march_day(count.day_of_year)),
          static_cast<std::int32_t>(march_month(count.day_of_year) - 12 * january_or_february), 0};
}

// The same in 32 bits for the years most columns hold, with the shift of
// the years reduced to 33000 (Gregorian 32800) so that 4 * day + 3 stays
// below 2^32. Between these Unix days the estimate and the day's year both
// lie well inside the years that lay out, and every year in 32 bits.
inline constexpr std::int32_t narrow_first_unix_day = -12000000; // about year -30900
inline constexpr std::int32_t narrow_last_unix_day = 12000000;   // about year 34800
inline constexpr std::int32_t narrow_first_year = -30000, narrow_last_year = 30000;
inline constexpr std::uint32_t gregorian_narrow_shift_years = 32800;
inline constexpr std::uint32_t julian_narrow_shift_years = 33000;
// 1 March of the shifted year 0 as a Unix day, negated.
inline constexpr std::uint32_t gregorian_narrow_origin =
    unix_epoch_day_number - gregorian_march_zero + gregorian_narrow_shift_years / 400 * 146097;
inline constexpr std::uint32_t julian_narrow_origin =
    unix_epoch_day_number - julian_march_zero + julian_narrow_shift_years / 4 * 1461;

template <bool gregorian_leaps> constexpr columns::date narrow_to_date(std::int32_t unix_day) {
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
  // January and February end the year from March: arithmetic rather than
  // a branch, which random days would mispredict.
  const std::uint32_t january_or_february = day_of_year >= 306 ? 1u : 0u;
  return {static_cast<std::int32_t>(march_day(day_of_year)),
          static_cast<std::int32_t>(march_month(day_of_year) - 12 * january_or_february),
          static_cast<std::int32_t>(year_from_march + january_or_february)};
}

// Day number of the first day of a month 1 to 13 (13: the January after),
// in 32 bits, years from 1 March again.
template <bool gregorian_leaps>
constexpr std::int32_t narrow_month_first_day(std::int32_t year, std::int32_t month) {
  const std::uint32_t january_or_february = month <= 2 ? 1u : 0u;
  const std::uint32_t shift =
      gregorian_leaps ? gregorian_narrow_shift_years : julian_narrow_shift_years;
  const std::uint32_t y = static_cast<std::uint32_t>(year) + shift - january_or_february;
  const std::uint32_t m = static_cast<std::uint32_t>(month) + 12 * january_or_february;
  std::uint32_t days = 1461 * y / 4 + days_before_march_month(m);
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

// Reform-joined plain dates on both sides of the reform: the count of days
// both forms share (taken from the Gregorian shift of years, a multiple of
// 4 as the Julian leap years need), less the Gregorian centuries' leap days
// where the date comes after the reform.
inline constexpr std::uint32_t julian_origin_at_gregorian_shift =
    unix_epoch_day_number - julian_march_zero + gregorian_narrow_shift_years / 4 * 1461;

constexpr std::int32_t narrow_reform_month_first_day(std::int32_t day, std::int32_t month,
                                                     std::int32_t year) {
  const std::uint32_t january_or_february = month <= 2 ? 1u : 0u;
  const std::uint32_t y =
      static_cast<std::uint32_t>(year) + gregorian_narrow_shift_years - january_or_february;
  const std::uint32_t m = static_cast<std::uint32_t>(month) + 12 * january_or_february;
  const std::uint32_t days = 1461 * y / 4 + days_before_march_month(m);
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

enum class solar_kind { gregorian, julian, reform };

// The narrow column forms of the Gregorian (or Julian, or reform-joined)
// calendar, over years that are the calendar's years plus year_offset (0
// but for the Gregorian calendars of shifted eras, whose years are shifted
// back afterwards).
template <solar_kind kind, std::int32_t year_offset = 0> struct narrow_forms {
  static constexpr std::int32_t first_year = narrow_first_year - year_offset;
  static constexpr std::int32_t last_year = narrow_last_year - year_offset;

  static constexpr columns::date to_date(std::int32_t unix_day) {
    columns::date d{};
    if constexpr (kind == solar_kind::reform) {
      const columns::date g = narrow_to_date<true>(unix_day);
      const columns::date j = narrow_to_date<false>(unix_day);
      const bool julian_day = unix_day <= last_julian_day_number - unix_epoch_day_number;
      d = {julian_day ? j.day : g.day, julian_day ? j.month : g.month,
           julian_day ? j.year : g.year};
    } else {
      d = narrow_to_date<kind == solar_kind::gregorian>(unix_day);
    }
    return {d.day, d.month, d.year - year_offset}; // within some 30000 of 0: no overflow
  }

  static constexpr std::int32_t unix_day_of_date(std::int32_t d, std::int32_t m, std::int32_t y) {
    if constexpr (kind == solar_kind::reform) {
      const std::int32_t g = narrow_unix_day_of_date<true>(d, m, y);
      const std::int32_t j = narrow_unix_day_of_date<false>(d, m, y);
      return before_reform(d, m, y) ? j : g;
    } else {
      return narrow_unix_day_of_date<kind == solar_kind::gregorian>(d, m, y + year_offset);
    }
  }

  // Unix days to dates.
  static constexpr bool takes(std::int32_t unix_day) {
    return unix_day >= narrow_first_unix_day && unix_day <= narrow_last_unix_day;
  }
  template <solar_kind side>
  static void dates_loop(const std::int32_t *__restrict unix_days, std::int32_t count,
                         std::int32_t *__restrict day, std::int32_t *__restrict month,
                         std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      const columns::date d = narrow_forms<side, year_offset>::to_date(unix_days[i]);
      day[i] = d.day;
      month[i] = d.month;
      year[i] = d.year;
    }
  }
  // A reform-joined block on one side of the reform takes that side's loop
  // alone.
  static void dates_block(const std::int32_t *unix_days, std::int32_t count, std::int32_t *day,
                          std::int32_t *month, std::int32_t *year) {
    constexpr std::int32_t last_julian = last_julian_day_number - unix_epoch_day_number;
    if (kind == solar_kind::reform &&
        columns::all_within(unix_days, count, last_julian + 1, narrow_last_unix_day)) {
      dates_loop<solar_kind::gregorian>(unix_days, count, day, month, year);
    } else if (kind == solar_kind::reform &&
               columns::all_within(unix_days, count, narrow_first_unix_day, last_julian)) {
      dates_loop<solar_kind::julian>(unix_days, count, day, month, year);
    } else {
      dates_loop<kind>(unix_days, count, day, month, year);
    }
  }

  // Dates to Unix days.
  static constexpr bool takes_year(std::int32_t year) {
    return year >= first_year && year <= last_year;
  }
  static void days_block(std::int32_t *__restrict unix_days, std::int32_t count,
                         const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                         const std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      unix_days[i] = unix_day_of_date(day[i], month[i], year[i]);
    }
  }
  // Dates with a month of 1 to 13 and a day within 2^30 of 0, whose day
  // numbers and Unix days cannot leave 32 bits in years of 32-bit reach.
  template <bool gregorian_leaps>
  static void plain_loop(std::int32_t *__restrict unix_days, std::int32_t count,
                         const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                         const std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      unix_days[i] = narrow_month_first_day<gregorian_leaps>(year[i] + year_offset, month[i]) - 1 -
                     unix_epoch_day_number + day[i];
    }
  }
  static void plain_reform_loop(std::int32_t *__restrict unix_days, std::int32_t count,
                                const std::int32_t *__restrict day,
                                const std::int32_t *__restrict month,
                                const std::int32_t *__restrict year) {
    for (std::int32_t i = 0; i < count; ++i) {
      unix_days[i] = narrow_reform_month_first_day(day[i], month[i], year[i]) - 1 -
                     unix_epoch_day_number + day[i];
    }
  }
  // A reform-joined block of years on one side of 1582 takes that side's
  // loop alone.
  static bool plain_days_block(std::int32_t *unix_days, std::int32_t count, const std::int32_t *day,
                               const std::int32_t *month, const std::int32_t *year) {
    if (!columns::plain_dates(day, month, year, count, first_year, last_year)) {
      return false;
    }
    if (kind == solar_kind::gregorian ||
        (kind == solar_kind::reform && columns::all_within(year, count, 1583, narrow_last_year))) {
      plain_loop<true>(unix_days, count, day, month, year);
    } else if (kind == solar_kind::julian ||
               (kind == solar_kind::reform &&
                columns::all_within(year, count, narrow_first_year, 1581))) {
      plain_loop<false>(unix_days, count, day, month, year);
    } else {
      plain_reform_loop(unix_days, count, day, month, year);
    }
    return true;
  }
};

// The traits of a calendar of Gregorian (or Julian) months and days whose
// years are the Gregorian (Julian) years less year_offset, with the
// estimate counting 365 days a year from estimate_offset.
template <bool gregorian_leaps, std::int32_t year_offset, std::int32_t estimate_offset_of>
struct solar_traits {
  static constexpr std::int32_t estimate_offset = estimate_offset_of;
  static constexpr std::int32_t estimate_divisor = 365;
  static constexpr std::int32_t first_year = solar::first_year(gregorian_leaps) - year_offset;
  static constexpr std::int32_t last_year = solar::last_year(gregorian_leaps) - year_offset;

  static constexpr std::int64_t first_day(std::int64_t year) {
    return solar::first_day(year + year_offset, gregorian_leaps);
  }
  // The mean year puts every 1 January within two days of it.
  static constexpr std::int64_t near_year(std::int32_t day_number) {
    return mean_year(day_number, static_cast<std::int32_t>(first_day(1)),
                     gregorian_leaps ? 146097 : 1461, gregorian_leaps ? 400 : 4);
  }
  static constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
    return solar_month_starts[length == 366 ? 1 : 0][months_before];
  }
  static void month_of(std::int32_t offset, std::int64_t length, std::int32_t &day,
                       std::int32_t &month) {
    month_of_offset(solar_month_starts[length == 366 ? 1 : 0], offset, day, month);
  }
  static bool date_inside(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                          std::int32_t &year) {
    std::int64_t solar_year = 0;
    const columns::date d = date_in_64_bits<gregorian_leaps>(day_number, solar_year);
    const std::int64_t y = solar_year - year_offset;
    if (y <= first_year || y >= last_year) {
      return false;
    }
    day = d.day;
    month = d.month;
    year = static_cast<std::int32_t>(y);
    return true;
  }
  using narrow_dates =
      narrow_forms<gregorian_leaps ? solar_kind::gregorian : solar_kind::julian, year_offset>;
  using narrow_days = narrow_dates;
};

using gregorian_calendar_forms = joined_calendar<solar_traits<true, 0, estimate_offset>>;
using julian_calendar_forms = joined_calendar<solar_traits<false, 0, estimate_offset>>;

// A Gregorian calendar of a shifted era.
template <rules::gregorian_eras::era e>
using era_calendar_forms =
    joined_calendar<solar_traits<true, e.gregorian_offset, e.estimate_offset>>;

} // namespace tessaly::fast_solar

#endif
