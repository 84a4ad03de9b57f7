// The conversions, the year-layout dispatch, the Gregorian and Julian rules,
// the vector entry points and the month-name table.
//
// The conversions know no calendar: a date becomes a day number by laying out
// its year and adding the lengths of the months before it, and a day number
// becomes a date by estimating its year, stepping one year at a time until
// the layout contains the day, and walking the months. The only calendar
// choice made here is the one between Julian and Gregorian for the
// reform-joined calendar.
//
// Rules may offer shortcuts (a closed form, a better place to start the
// search) that give exactly what the general algorithm gives, and the
// vector calls reuse the year they laid out last while the next element
// falls in it. Both only skip work whose outcome is already known.
#include "calendar.hpp"
#include "tessaly.h"

#include <algorithm>
#include <cstring>

namespace tessaly {
namespace {

// Day number of 1 January 1970, the origin of Unix days.
constexpr std::int64_t unix_epoch_day_number = 2440588;

// Last day of the Julian calendar in the reform-joined calendar: 4 October
// 1582 (Julian) is followed by 15 October 1582 (Gregorian).
constexpr std::int32_t last_julian_day_number = 2299160;

// The dates that the reform-joined calendar reads as Julian. 5 October 1582
// still counts as Julian, so it names the same day as 15 October; 6 to 14
// October are read as Gregorian dates.
constexpr bool before_reform(std::int32_t day, std::int32_t month, std::int32_t year) {
  return year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day <= 5)));
}

// ---------------------------------------------------------------------------
// Gregorian and Julian rules (astronomical years: year 0 precedes year 1 and
// is a leap year in both calendars).

constexpr std::int8_t solar_month_lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The years whose first day and following first day fit in a day number.
constexpr std::int32_t gregorian_first_year = -5884322, gregorian_last_year = 5874897;
constexpr std::int32_t julian_first_year = -5884201, julian_last_year = 5874776;

// First days and leap years, for the layouts and the closed forms alike.
// Years are shifted by a whole number of cycles (400 years Gregorian, 4
// Julian) so that every year of a 32-bit day number becomes non-negative and
// the divisions need no rounding toward minus infinity.
constexpr std::int64_t shift_years = 5888000;
constexpr std::int64_t gregorian_shift_days = shift_years / 400 * 146097;
constexpr std::int64_t julian_shift_days = shift_years / 4 * 1461;

// Day number of 1 January: one day per year and per leap year before it.
constexpr std::int64_t solar_first_day(std::int64_t year, bool gregorian_leaps) {
  const auto y = static_cast<std::uint64_t>(year + shift_years - 1); // the years before it
  auto leap_days = static_cast<std::int64_t>(y / 4) - shift_years / 4;
  if (gregorian_leaps) {
    leap_days +=
        static_cast<std::int64_t>(y / 400 - y / 100) - shift_years / 400 + shift_years / 100;
  }
  return 365 * year + leap_days + (gregorian_leaps ? 1721061 : 1721059);
}

constexpr bool solar_leap(std::int64_t year, bool gregorian_leaps) {
  const auto y = static_cast<std::uint64_t>(year + shift_years);
  return y % 4 == 0 && (!gregorian_leaps || y % 100 != 0 || y % 400 == 0);
}

// The layout rule: the months of a common or leap year from the first day
// above. Years outside the range fail: their first day, or the first day of
// the year after, does not fit in a day number.
std::int32_t solar_year(std::int32_t year, bool gregorian_leaps, std::int32_t bounds[2],
                        std::int8_t month_days[14]) {
  const std::int32_t first_year = gregorian_leaps ? gregorian_first_year : julian_first_year;
  const std::int32_t last_year = gregorian_leaps ? gregorian_last_year : julian_last_year;
  if (year < first_year || year > last_year) {
    return layout_unavailable;
  }
  std::memcpy(month_days, solar_month_lengths, sizeof solar_month_lengths);
  if (solar_leap(year, gregorian_leaps)) {
    month_days[1] = 29;
  }
  bounds[0] = static_cast<std::int32_t>(solar_first_day(year, gregorian_leaps));
  return layout_ok;
}

std::int32_t gregorian_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return solar_year(year, true, bounds, month_days);
}

std::int32_t julian_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return solar_year(year, false, bounds, month_days);
}

static_assert(solar_first_day(1970, true) == 2440588 && solar_first_day(1582, false) == 2298884);
static_assert(solar_first_day(gregorian_first_year, true) >= INT32_MIN &&
              solar_first_day(gregorian_first_year - 1, true) < INT32_MIN &&
              solar_first_day(gregorian_last_year + 1, true) <= INT32_MAX &&
              solar_first_day(gregorian_last_year + 2, true) > INT32_MAX);
static_assert(solar_first_day(julian_first_year, false) >= INT32_MIN &&
              solar_first_day(julian_first_year - 1, false) < INT32_MIN &&
              solar_first_day(julian_last_year + 1, false) <= INT32_MAX &&
              solar_first_day(julian_last_year + 2, false) > INT32_MAX);

// Days before each month (1 to 13) of a common year.
constexpr std::int16_t solar_days_before[13] = {0,   31,  59,  90,  120, 151, 181,
                                                212, 243, 273, 304, 334, 365};

template <bool gregorian_leaps>
std::int32_t solar_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
  constexpr std::int32_t first_year = gregorian_leaps ? gregorian_first_year : julian_first_year;
  constexpr std::int32_t last_year = gregorian_leaps ? gregorian_last_year : julian_last_year;
  if (year < first_year || year > last_year || month > 13) {
    return 0;
  }
  const std::int32_t months_before = month > 1 ? month - 1 : 0;
  const std::int64_t leap_day = months_before >= 2 && solar_leap(year, gregorian_leaps) ? 1 : 0;
  const std::int64_t day_number = solar_first_day(year, gregorian_leaps) +
                                  solar_days_before[months_before] + leap_day + day - 1;
  std::int32_t result = 0;
  return store_day_number(day_number, result) ? result : 0;
}

// Day number to date in a calendar of years from 1 March, where month
// lengths repeat every five months (153 days): 2141 / 65536 stands in for
// 5 / 153, exact over the 366 days of a year.
template <bool gregorian_leaps>
bool solar_date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                       std::int32_t &year) {
  constexpr std::int32_t first_year = gregorian_leaps ? gregorian_first_year : julian_first_year;
  constexpr std::int32_t last_year = gregorian_leaps ? gregorian_last_year : julian_last_year;
  // The search from the estimate reaches the day's year without failing
  // when both lie among the years that lay out.
  const std::int32_t estimate = estimate_year(day_number, 1721060, 365);
  if (estimate < first_year || estimate > last_year) {
    return false;
  }
  std::uint64_t year_from_march = 0;
  std::uint32_t day_of_year = 0; // from 1 March
  if (gregorian_leaps) {
    // 1721120 is 1 March of year 0.
    const auto n =
        static_cast<std::uint64_t>(std::int64_t{day_number} - 1721120 + gregorian_shift_days);
    const std::uint64_t n1 = 4 * n + 3;
    const std::uint64_t century = n1 / 146097;
    const auto n2 = static_cast<std::uint32_t>(n1 % 146097) | 3u; // 4 * (day of century) + 3
    year_from_march = 100 * century + n2 / 1461;
    day_of_year = n2 % 1461 / 4;
  } else {
    const auto n =
        static_cast<std::uint64_t>(std::int64_t{day_number} - 1721118 + julian_shift_days);
    const std::uint64_t n1 = 4 * n + 3;
    year_from_march = n1 / 1461;
    day_of_year = static_cast<std::uint32_t>(n1 % 1461) / 4;
  }
  const std::uint32_t n3 = 2141 * day_of_year + 197913;
  const bool january_or_february = day_of_year >= 306;
  const std::int64_t y =
      static_cast<std::int64_t>(year_from_march) - shift_years + (january_or_february ? 1 : 0);
  if (y < first_year || y > last_year) {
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
    2440588 - 1721120 + gregorian_narrow_shift_years / 400 * 146097;
constexpr std::uint32_t julian_narrow_origin =
    2440588 - 1721118 + julian_narrow_shift_years / 4 * 1461;

struct narrow_date {
  std::int32_t day, month, year;
};

template <bool gregorian_leaps> constexpr narrow_date narrow_to_date(std::int32_t unix_day) {
  std::uint32_t year_from_march = 0;
  std::uint32_t day_of_year = 0;
  if constexpr (gregorian_leaps) {
    const std::uint32_t n1 =
        4 * (static_cast<std::uint32_t>(unix_day) + gregorian_narrow_origin) + 3;
    const std::uint32_t century = n1 / 146097;
    // 2939745 / 2^32 stands in for 4 / 1461 over the days of a century.
    const std::uint64_t p = std::uint64_t{2939745} * (n1 % 146097 | 3u);
    year_from_march = 100 * century + static_cast<std::uint32_t>(p >> 32);
    day_of_year = static_cast<std::uint32_t>(p) / 2939745 / 4;
    year_from_march -= gregorian_narrow_shift_years;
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
           2440588;
  } else {
    return static_cast<std::int32_t>(days) - static_cast<std::int32_t>(julian_narrow_origin) +
           2440588;
  }
}

static_assert(narrow_month_first_day<true>(1970, 1) == 2440588 &&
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
      narrow_month_first_day<gregorian_leaps>(year, month < 1 ? 1 : month) - 1 - 2440588;
  // Signed overflow of before_first + day, found on the wrapped sum.
  const std::uint32_t sum =
      static_cast<std::uint32_t>(before_first) + static_cast<std::uint32_t>(day);
  const bool overflow = (((static_cast<std::uint32_t>(before_first) ^ sum) &
                          (static_cast<std::uint32_t>(day) ^ sum)) >>
                         31) != 0;
  const auto unix_day = static_cast<std::int32_t>(sum);
  const bool fits = month <= 13 && !overflow && unix_day <= INT32_MAX - 2440588;
  return fits ? unix_day : -2440588;
}

// Whether two columns of count elements share any memory.
bool share(const std::int32_t *a, const std::int32_t *b, std::int32_t count) {
  const auto x = reinterpret_cast<std::uintptr_t>(a);
  const auto y = reinterpret_cast<std::uintptr_t>(b);
  const auto bytes = static_cast<std::uintptr_t>(count) * sizeof(std::int32_t);
  return x < y + bytes && y < x + bytes;
}

bool all_within(const std::int32_t *values, std::int32_t count, std::int32_t low,
                std::int32_t high) {
  // Counting the elements outside, with no branch, lets the loop vectorise.
  std::uint32_t outside = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    outside |=
        static_cast<std::uint32_t>(values[i] < low) | static_cast<std::uint32_t>(values[i] > high);
  }
  return outside == 0;
}

// The closed forms over columns go block by block: a block whose elements
// all lie in reach of the 32-bit forms converts in one loop without exits,
// which the compiler vectorises; the first block with an element beyond
// them goes element by element up to that element. Columns that share
// memory go element by element throughout, so that every element is read
// before its outputs are written, as one call per element would.
constexpr std::int32_t block_size = 512;

enum class solar_kind { gregorian, julian, reform };

template <solar_kind kind> constexpr narrow_date narrow_date_of(std::int32_t unix_day) {
  if constexpr (kind == solar_kind::reform) {
    const narrow_date g = narrow_to_date<true>(unix_day);
    const narrow_date j = narrow_to_date<false>(unix_day);
    const bool julian_day = unix_day <= last_julian_day_number - 2440588;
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

template <solar_kind kind>
void narrow_days(std::int32_t *__restrict unix_days, std::int32_t count,
                 const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                 const std::int32_t *__restrict year) {
  for (std::int32_t i = 0; i < count; ++i) {
    unix_days[i] = narrow_unix_day_of<kind>(day[i], month[i], year[i]);
  }
}

// Dates with a month of 1 to 13 and a day within 2^30 of 0, whose day
// numbers and Unix days cannot leave 32 bits in years of 32-bit reach.
template <bool gregorian_leaps>
void plain_days(std::int32_t *__restrict unix_days, std::int32_t count,
                const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                const std::int32_t *__restrict year) {
  for (std::int32_t i = 0; i < count; ++i) {
    unix_days[i] =
        narrow_month_first_day<gregorian_leaps>(year[i], month[i]) - 1 - 2440588 + day[i];
  }
}

template <solar_kind kind>
std::int32_t solar_dates_of_days(const std::int32_t *unix_days, std::int32_t count,
                                 std::int32_t *day, std::int32_t *month, std::int32_t *year) {
  const bool separate = !share(unix_days, day, count) && !share(unix_days, month, count) &&
                        !share(unix_days, year, count) && !share(day, month, count) &&
                        !share(day, year, count) && !share(month, year, count);
  std::int32_t done = 0;
  while (done < count) {
    const std::int32_t n = std::min(block_size, count - done);
    if (separate && all_within(unix_days + done, n, narrow_first_unix_day, narrow_last_unix_day)) {
      constexpr std::int32_t last_julian = last_julian_day_number - 2440588;
      // A reform-joined block on one side of the reform takes that side's
      // loop alone.
      if (kind == solar_kind::reform &&
          all_within(unix_days + done, n, last_julian + 1, narrow_last_unix_day)) {
        narrow_dates<solar_kind::gregorian>(unix_days + done, n, day + done, month + done,
                                            year + done);
      } else if (kind == solar_kind::reform &&
                 all_within(unix_days + done, n, narrow_first_unix_day, last_julian)) {
        narrow_dates<solar_kind::julian>(unix_days + done, n, day + done, month + done,
                                         year + done);
      } else {
        narrow_dates<kind>(unix_days + done, n, day + done, month + done, year + done);
      }
      done += n;
      continue;
    }
    for (const std::int32_t end = done + n; done < end; ++done) {
      const std::int32_t unix_day = unix_days[done];
      if (unix_day < narrow_first_unix_day || unix_day > narrow_last_unix_day) {
        return done;
      }
      const narrow_date date = narrow_date_of<kind>(unix_day);
      day[done] = date.day;
      month[done] = date.month;
      year[done] = date.year;
    }
  }
  return count;
}

template <solar_kind kind>
std::int32_t solar_days_of_dates(std::int32_t *unix_days, std::int32_t count,
                                 const std::int32_t *day, const std::int32_t *month,
                                 const std::int32_t *year) {
  const bool separate = !share(unix_days, day, count) && !share(unix_days, month, count) &&
                        !share(unix_days, year, count);
  std::int32_t done = 0;
  while (done < count) {
    const std::int32_t n = std::min(block_size, count - done);
    if (separate && all_within(year + done, n, narrow_first_year, narrow_last_year)) {
      // Blocks of plain dates (months 1 to 13, days that cannot overflow)
      // skip the clamps and checks, and a reform-joined block of years on
      // one side of 1582 takes that side's loop alone.
      const bool plain =
          all_within(month + done, n, 1, 13) && all_within(day + done, n, -(1 << 30), 1 << 30);
      const bool gregorian_block =
          kind == solar_kind::gregorian ||
          (kind == solar_kind::reform && all_within(year + done, n, 1583, narrow_last_year));
      const bool julian_block =
          kind == solar_kind::julian ||
          (kind == solar_kind::reform && all_within(year + done, n, narrow_first_year, 1581));
      if (plain && gregorian_block) {
        plain_days<true>(unix_days + done, n, day + done, month + done, year + done);
      } else if (plain && julian_block) {
        plain_days<false>(unix_days + done, n, day + done, month + done, year + done);
      } else {
        narrow_days<kind>(unix_days + done, n, day + done, month + done, year + done);
      }
      done += n;
      continue;
    }
    for (const std::int32_t end = done + n; done < end; ++done) {
      const std::int32_t y = year[done];
      if (y < narrow_first_year || y > narrow_last_year) {
        return done;
      }
      unix_days[done] = narrow_unix_day_of<kind>(day[done], month[done], y);
    }
  }
  return count;
}

// The dispatch, by calendar index. The reform-joined calendar has no rule of
// its own: the conversions replace it by Julian or Gregorian first.
constexpr const calendar_rule *calendars[calendar_count] = {
    &gregorian_calendar,
    &julian_calendar,
    &hebrew_calendar,
    &islamic_calendar,
    &french_republican_calendar,
    &persian_calendar,
    nullptr,
    &chinese_calendar,
    &persian_modern_calendar,
    &coptic_calendar,
    &ethiopic_calendar,
    &ethiopic_amete_alem_calendar,
    &indian_calendar,
    &islamic_thursday_calendar,
    &umm_al_qura_calendar,
    &thai_solar_calendar,
    &minguo_calendar,
};

const calendar_rule *rule_of(std::uint32_t calendar) {
  return calendar < calendar_count ? calendars[calendar] : nullptr;
}

} // namespace

const calendar_rule gregorian_calendar = {
    gregorian_year,
    1721060,
    365,
    joined_days_of(1721060, 365, gregorian_first_year, gregorian_last_year),
    nullptr,
    solar_date_of_day<true>,
    solar_day_of_date<true>,
    solar_dates_of_days<solar_kind::gregorian>,
    solar_days_of_dates<solar_kind::gregorian>};
const calendar_rule julian_calendar = {
    julian_year,
    1721060,
    365,
    joined_days_of(1721060, 365, julian_first_year, julian_last_year),
    nullptr,
    solar_date_of_day<false>,
    solar_day_of_date<false>,
    solar_dates_of_days<solar_kind::julian>,
    solar_days_of_dates<solar_kind::julian>};

namespace {

std::int32_t lay_out(const calendar_rule &rule, std::int32_t year, std::int32_t bounds[2],
                     std::int8_t month_days[14]) {
  // Two overlapping 8-byte stores zero the 14 bytes.
  constexpr std::uint64_t zero = 0;
  std::memcpy(month_days, &zero, 8);
  std::memcpy(month_days + 6, &zero, 8);
  const std::int32_t status = rule.layout(year, bounds, month_days);
  if (status != layout_ok) {
    return status;
  }
  std::int64_t next_year = bounds[0];
  // Byte by byte: each load then comes straight from the rule's store.
  for (int i = 0; i < 13; ++i) {
    next_year += month_days[i];
  }
  return store_day_number(next_year, bounds[1]) ? layout_ok : layout_unavailable;
}

search_start start_of_search(const calendar_rule &rule, std::int32_t day_number) {
  if (rule.start_search != nullptr) {
    return rule.start_search(day_number);
  }
  const std::int32_t estimate =
      estimate_year(day_number, rule.estimate_offset, rule.estimate_divisor);
  return {estimate, 0, estimate};
}

// The days that would take the same path through the search: below every
// first day it stepped down from, and at or after every following first
// day it stepped up from.
struct search_path {
  std::int64_t below = INT64_MAX;
  std::int64_t at_or_after = INT64_MIN;
};

// The one-year search from `start`: lays out years until one contains the
// day. `year` holds the year tried last; true when that year contains the
// day and its layout is in bounds and month_days.
inline bool search_year(std::int32_t day_number, const calendar_rule &rule, search_start start,
                        std::int32_t &year, std::int32_t bounds[2], std::int8_t month_days[14],
                        search_path &path) {
  std::int32_t y = start.year;
  std::int32_t direction = start.direction;
  for (;;) {
    year = y;
    if (lay_out(rule, y, bounds, month_days) != layout_ok) {
      return false;
    }
    const bool before = day_number < bounds[0];
    const bool after = day_number >= bounds[1];
    if (!before && !after) {
      return true;
    }
    const std::int32_t step = before ? -1 : 1;
    // Turning back means the day lies between two years that do not join
    // up (only a host's Chinese table can do that): no year contains it.
    // A layout that puts the day both before and after cannot place it.
    if ((before && after) || step == -direction) {
      return false;
    }
    if (before ? y == INT32_MIN : y == INT32_MAX) {
      return false;
    }
    if (before) {
      path.below = std::min<std::int64_t>(path.below, std::min(bounds[0], bounds[1]));
    } else {
      path.at_or_after = std::max<std::int64_t>(path.at_or_after, std::max(bounds[0], bounds[1]));
    }
    direction = step;
    y += step;
  }
}

// The day number of a date in a year laid out: its first day plus the
// months before the date's month and the days before its day.
std::int32_t month_sum(const std::int32_t bounds[2], const std::int8_t month_days[14],
                       std::int32_t day, std::int32_t month) {
  // No calendar has a month beyond position 13, and the layout holds no
  // lengths to run on with.
  if (month > 13) {
    return 0;
  }
  // Months of 0 and below count as month 1.
  const std::int32_t months_before = month > 1 ? month - 1 : 0;
  std::int64_t day_number = std::int64_t{bounds[0]} + day - 1;
  for (std::int32_t i = 0; i < months_before; ++i) {
    day_number += month_days[i];
  }
  std::int32_t result = 0;
  return store_day_number(day_number, result) ? result : 0;
}

// The calendar index a conversion lays out years of: the reform-joined
// calendar is Julian up to its last Julian day, Gregorian after.
std::uint32_t index_for_day(std::uint32_t calendar, std::int32_t day_number) {
  if (calendar == julian_gregorian) {
    return day_number <= last_julian_day_number ? julian : gregorian;
  }
  return calendar;
}

std::uint32_t index_for_date(std::uint32_t calendar, std::int32_t day, std::int32_t month,
                             std::int32_t year) {
  if (calendar == julian_gregorian) {
    return before_reform(day, month, year) ? julian : gregorian;
  }
  return calendar;
}

// The year a vector call laid out last, kept while the following elements
// fall in it. Its months are kept as the day offsets at which they begin.
struct kept_year {
  std::uint32_t index = calendar_count; // none kept
  std::int32_t year = 0;
  std::int32_t first = 0; // bounds of the year
  std::int32_t next = 0;
  // The day offsets at which months 1 to 13 begin, and three more entries
  // at the year's length, which no day of the year reaches. Thirteen months
  // of at most 127 days begin within 16 bits, and sixteen of them make two
  // SSE2 vectors.
  alignas(16) std::int16_t month_start[16] = {};

  // Keeps a layout whose months all have a length of 0 or more (as every
  // rule's do), so that month starts never decrease, and finds the month
  // and day of a day offset within it on the way. Scalar throughout: wide
  // loads of bytes the rule has just stored one by one, or of the starts
  // stored here, would wait for the stores to retire.
  void keep(std::uint32_t calendar, std::int32_t y, const std::int32_t bounds[2],
            const std::int8_t month_days[14], std::int32_t offset, std::int32_t &day,
            std::int32_t &month) {
    std::int32_t start = 0, begun = 0, begun_at = 0;
    std::int8_t signs = 0;
    for (int i = 0; i < 13; ++i) {
      month_start[i] = static_cast<std::int16_t>(start);
      const bool has_begun = offset >= start;
      begun += has_begun ? 1 : 0;
      begun_at = has_begun ? start : begun_at;
      signs = static_cast<std::int8_t>(signs | month_days[i]);
      start += month_days[i];
    }
    month_start[13] = month_start[14] = month_start[15] = static_cast<std::int16_t>(start);
    month = begun;
    day = offset - begun_at + 1;
    if (signs < 0) {
      // A negative length (no rule has one) needs the walk of the months.
      index = calendar_count;
      std::int32_t rest = offset;
      for (int i = 0; i < 13; ++i) {
        if (rest < month_days[i]) {
          month = i + 1;
          day = rest + 1;
          return;
        }
        rest -= month_days[i];
      }
      return;
    }
    index = calendar;
    year = y;
    first = bounds[0];
    next = bounds[1];
  }

  // Month and day of a day offset within the year: the month is the last
  // one that begins at or before the offset, which passes over months of
  // length 0 as the month walk does.
  void date_of(std::int32_t offset, std::int32_t &day, std::int32_t &month) const {
    month_of_offset(month_start, offset, day, month);
  }

  // dmy_to_day of a date of this year.
  std::int32_t day_number_of(std::int32_t day, std::int32_t month) const {
    if (month > 13) {
      return 0;
    }
    const std::int32_t months_before = month > 1 ? month - 1 : 0;
    const std::int64_t day_number = std::int64_t{first} + day - 1 + month_start[months_before];
    std::int32_t result = 0;
    return store_day_number(day_number, result) ? result : 0;
  }
};

// The way the search took from the estimate to a kept year: a later day
// with the same estimate that respects the way's limits and falls in the
// year takes the same way, and so the same layouts.
struct kept_search {
  kept_year kept;
  bool on_the_way = false;
  std::int64_t estimate_first = 0; // the day numbers with the same estimate
  std::int64_t estimate_last = -1;
  search_path path;

  void keep_way(const calendar_rule &rule, const search_start &start, const search_path &way) {
    on_the_way = start.on_the_way;
    if (!on_the_way) {
      return;
    }
    // (day_number - offset) / divisor truncates toward zero.
    const std::int64_t e = start.estimate, divisor = rule.estimate_divisor;
    const std::int64_t offset = rule.estimate_offset;
    estimate_first = offset + (e > 0 ? e * divisor : e * divisor - (divisor - 1));
    estimate_last = offset + (e >= 0 ? e * divisor + (divisor - 1) : e * divisor);
    path.below = std::min(way.below, start.skipped_below);
    path.at_or_after = std::max(way.at_or_after, start.skipped_at_or_after);
  }

  // For a day inside the kept year.
  bool holds(std::int32_t day_number) const {
    return on_the_way && day_number >= estimate_first && day_number <= estimate_last &&
           day_number < path.below && day_number >= path.at_or_after;
  }
};

} // namespace

std::int32_t year_layout(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14],
                         std::uint32_t calendar) {
  const calendar_rule *rule = rule_of(calendar);
  if (rule == nullptr) {
    std::memset(month_days, 0, 14);
    return layout_unavailable;
  }
  return lay_out(*rule, year, bounds, month_days);
}

} // namespace tessaly

using namespace tessaly;

extern "C" {

std::int32_t dmy_to_day(std::int32_t day, std::int32_t month, std::int32_t year,
                        std::int32_t calendar) {
  const std::uint32_t index =
      index_for_date(static_cast<std::uint32_t>(calendar), day, month, year);
  const calendar_rule *rule = rule_of(index);
  if (rule == nullptr) {
    return 0;
  }
  if (rule->day_of_date != nullptr) {
    return rule->day_of_date(day, month, year);
  }
  std::int32_t bounds[2];
  std::int8_t month_days[14];
  if (lay_out(*rule, year, bounds, month_days) != layout_ok) {
    return 0;
  }
  return month_sum(bounds, month_days, day, month);
}

void day_to_dmy(std::int32_t day_number, std::int32_t *day, std::int32_t *month, std::int32_t *year,
                std::uint32_t calendar) {
  *day = -1;
  if (calendar >= calendar_count) {
    return;
  }
  const calendar_rule &rule = *rule_of(index_for_day(calendar, day_number));
  std::int32_t d = 0, m = 0, y = 0;
  if (rule.date_of_day != nullptr && rule.date_of_day(day_number, d, m, y)) {
    *year = y;
    *month = m;
    *day = d;
    return;
  }
  std::int32_t bounds[2];
  std::int8_t month_days[14];
  search_path path;
  const bool found =
      search_year(day_number, rule, start_of_search(rule, day_number), y, bounds, month_days, path);
  *year = y;
  if (!found) {
    return;
  }
  std::int32_t offset = day_number - bounds[0];
  for (int i = 0; i < 13; ++i) {
    if (offset < month_days[i]) {
      *month = i + 1;
      *day = offset + 1;
      return;
    }
    offset -= month_days[i];
  }
}

void to_calendar(const std::int32_t *days, const std::int32_t *n, const std::int32_t *calendar,
                 std::int32_t *day, std::int32_t *month, std::int32_t *year) {
  const std::int32_t count = *n;
  if (count <= 0) {
    return;
  }
  // Calendar number to index; 0 and negative numbers wrap above 16 and fail.
  const std::uint32_t calendar_index = static_cast<std::uint32_t>(*calendar) - 1u;
  dates_column_rule *const closed_form =
      calendar_index == julian_gregorian ? solar_dates_of_days<solar_kind::reform>
      : calendar_index < calendar_count  ? rule_of(calendar_index)->dates_of_days
                                         : nullptr;
  kept_search last;
  std::int32_t last_closed_form_year = 0;
  std::uint32_t last_closed_form_index = calendar_count;
  for (std::int32_t i = 0; i < count; ++i) {
    if (closed_form != nullptr) {
      i += closed_form(days + i, count - i, day + i, month + i, year + i);
      if (i == count) {
        break;
      }
    }
    std::int32_t d = -1;
    std::int32_t m = 0;
    std::int32_t y = 0;
    std::int32_t day_number = 0;
    if (calendar_index < calendar_count &&
        store_day_number(days[i] + unix_epoch_day_number, day_number)) {
      const std::uint32_t index = index_for_day(calendar_index, day_number);
      const calendar_rule &rule = *rule_of(index);
      const kept_year &kept = last.kept;
      const bool joined = day_number >= rule.joined.first && day_number <= rule.joined.last;
      if (index == kept.index && day_number >= kept.first && day_number < kept.next &&
          (joined || last.holds(day_number))) {
        kept.date_of(day_number - kept.first, d, m);
        y = kept.year;
      } else if (rule.date_of_day != nullptr && rule.date_of_day(day_number, d, m, y)) {
        // The closed form has the effects of the search for its own year,
        // which need not be those of the kept year's layouts.
        last.kept.index = calendar_count;
        // Two days running in one year: keep that year, so that the days
        // after them in a sorted column need no closed form at all.
        if (y == last_closed_form_year && index == last_closed_form_index) {
          std::int32_t bounds[2];
          std::int8_t month_days[14];
          std::int32_t unused_day = 0, unused_month = 0;
          if (joined) {
            // Any day of the joined days in that year is found in it.
            if (lay_out(rule, y, bounds, month_days) == layout_ok) {
              last.kept.keep(index, y, bounds, month_days, 0, unused_day, unused_month);
              last.on_the_way = false;
            }
          } else {
            // Elsewhere the search's own way decides which days share the
            // year: repeat the search, which finds the same year with the
            // same effects, to learn its way.
            search_path path;
            const search_start start = start_of_search(rule, day_number);
            std::int32_t found = 0;
            if (search_year(day_number, rule, start, found, bounds, month_days, path)) {
              last.kept.keep(index, found, bounds, month_days, 0, unused_day, unused_month);
              last.keep_way(rule, start, path);
            } else {
              last.kept.index = calendar_count;
            }
          }
        }
        last_closed_form_year = y;
        last_closed_form_index = index;
      } else {
        std::int32_t bounds[2];
        std::int8_t month_days[14];
        search_path path;
        const search_start start = start_of_search(rule, day_number);
        if (search_year(day_number, rule, start, y, bounds, month_days, path)) {
          last.kept.keep(index, y, bounds, month_days, day_number - bounds[0], d, m);
          last.keep_way(rule, start, path);
        } else {
          // The failed search laid out years of its own: what is kept no
          // longer describes the last layout.
          last.kept.index = calendar_count;
        }
      }
    }
    day[i] = d;
    month[i] = m;
    year[i] = y;
  }
}

void from_calendar(std::int32_t *days, const std::int32_t *n, const std::int32_t *calendar,
                   const std::int32_t *day, const std::int32_t *month, const std::int32_t *year) {
  const std::int32_t count = *n;
  if (count <= 0) {
    return;
  }
  const std::uint32_t calendar_index = static_cast<std::uint32_t>(*calendar) - 1u;
  constexpr auto failed = static_cast<std::int32_t>(0 - unix_epoch_day_number);
  days_column_rule *const closed_form =
      calendar_index == julian_gregorian ? solar_days_of_dates<solar_kind::reform>
      : calendar_index < calendar_count  ? rule_of(calendar_index)->days_of_dates
                                         : nullptr;
  kept_year last;
  std::int32_t last_closed_form_year = 0;
  std::uint32_t last_closed_form_index = calendar_count;
  for (std::int32_t i = 0; i < count; ++i) {
    if (closed_form != nullptr) {
      i += closed_form(days + i, count - i, day + i, month + i, year + i);
      if (i == count) {
        break;
      }
    }
    const std::int32_t d = day[i], m = month[i], y = year[i];
    const std::uint32_t index = index_for_date(calendar_index, d, m, y);
    const calendar_rule *rule = rule_of(index);
    std::int32_t day_number = 0;
    if (rule == nullptr) {
      day_number = 0;
    } else if (index == last.index && y == last.year) {
      day_number = last.day_number_of(d, m);
    } else if (rule->day_of_date != nullptr) {
      day_number = rule->day_of_date(d, m, y);
      // The closed form has the effects of its own year's layout, which
      // need not be those of the kept year. Two dates running in one year:
      // keep that year for the dates after them.
      last.index = calendar_count;
      if (y == last_closed_form_year && index == last_closed_form_index) {
        std::int32_t bounds[2];
        std::int8_t month_days[14];
        if (lay_out(*rule, y, bounds, month_days) == layout_ok) {
          std::int32_t unused_day = 0, unused_month = 0;
          last.keep(index, y, bounds, month_days, 0, unused_day, unused_month);
        }
      }
      last_closed_form_year = y;
      last_closed_form_index = index;
    } else {
      std::int32_t bounds[2];
      std::int8_t month_days[14];
      if (lay_out(*rule, y, bounds, month_days) == layout_ok) {
        std::int32_t unused_day = 0, unused_month = 0;
        last.keep(index, y, bounds, month_days, 0, unused_day, unused_month);
        day_number = month_sum(bounds, month_days, d, m);
      }
    }
    const std::int64_t unix_day = day_number - unix_epoch_day_number;
    std::int32_t stored = failed;
    days[i] = store_day_number(unix_day, stored) ? stored : failed;
  }
}

const char *month_names[13] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",  "Jul",
                               "Aug", "Sep", "Oct", "Nov", "Dec", nullptr};

const char *set_month_name(int month, const char *name) {
  if (!(month >= 1 && month <= 13)) {
    return nullptr;
  }
  if (name == nullptr) {
    return month_names[month - 1];
  }
  month_names[month - 1] = name;
  return name;
}

} // extern "C"
