// The conversions, the year-layout dispatch, the Gregorian and Julian rules,
// the vector entry points and the month-name table.
//
// The conversions know no calendar: a date becomes a day number by laying out
// its year and adding the lengths of the months before it, and a day number
// becomes a date by estimating its year, stepping one year at a time until
// the layout contains the day, and walking the months. The only calendar
// choice made here is the one between Julian and Gregorian for the
// reform-joined calendar.
#include "calendar.hpp"
#include "tessaly.h"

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

// 1721061 + 365 y + (leap days of years 0 to y) - 1 is the first day of year
// y: one day per year, one per leap year before it. The leap-day count of
// floor(y/4) (less the century corrections) already includes year y itself
// when it is a leap year, so such a year takes its own 29 February back.
std::int32_t solar_year(std::int32_t year, bool gregorian_leaps, std::int32_t bounds[2],
                        std::int8_t month_days[14]) {
  const std::int64_t y = year;
  std::int64_t first = 365 * y + floor_div(y, 4);
  bool leap = (year & 3) == 0;
  if (gregorian_leaps) {
    first += floor_div(y, 400) - floor_div(y, 100);
    leap = leap && (floor_mod(y, 100) != 0 || floor_mod(y, 400) == 0);
  } else {
    first -= 2; // the Julian calendar is two days behind the Gregorian in year 0
  }
  std::memcpy(month_days, solar_month_lengths, sizeof solar_month_lengths);
  if (leap) {
    month_days[1] = 29;
    first -= 1;
  }
  return store_day_number(first + 1721061, bounds[0]) ? layout_ok : layout_unavailable;
}

std::int32_t gregorian_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return solar_year(year, true, bounds, month_days);
}

std::int32_t julian_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return solar_year(year, false, bounds, month_days);
}

// The dispatch, by calendar index. The reform-joined calendar has no rule of
// its own: the conversions replace it by Julian or Gregorian first.
constexpr const calendar_rule *calendars[calendar_count] = {
    &gregorian_calendar,         &julian_calendar,  &hebrew_calendar, &islamic_calendar,
    &french_republican_calendar, &persian_calendar, nullptr,          &chinese_calendar,
    &persian_modern_calendar,
};

const calendar_rule *rule_of(std::uint32_t calendar) {
  return calendar < calendar_count ? calendars[calendar] : nullptr;
}

} // namespace

const calendar_rule gregorian_calendar = {gregorian_year, 1721060, 365};
const calendar_rule julian_calendar = {julian_year, 1721060, 365};

std::int32_t year_layout(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14],
                         std::uint32_t calendar) {
  std::memset(month_days, 0, 14);
  const calendar_rule *rule = rule_of(calendar);
  if (rule == nullptr) {
    return layout_unavailable;
  }
  const std::int32_t status = rule->layout(year, bounds, month_days);
  if (status != layout_ok) {
    return status;
  }
  std::int64_t next_year = bounds[0];
  for (int i = 0; i < 13; ++i) {
    next_year += month_days[i];
  }
  return store_day_number(next_year, bounds[1]) ? layout_ok : layout_unavailable;
}

} // namespace tessaly

using namespace tessaly;

extern "C" {

std::int32_t dmy_to_day(std::int32_t day, std::int32_t month, std::int32_t year,
                        std::int32_t calendar) {
  auto index = static_cast<std::uint32_t>(calendar);
  if (index == julian_gregorian) {
    index = before_reform(day, month, year) ? julian : gregorian;
  }
  std::int32_t bounds[2];
  std::int8_t month_days[14];
  if (year_layout(year, bounds, month_days, index) != layout_ok) {
    return 0;
  }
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

void day_to_dmy(std::int32_t day_number, std::int32_t *day, std::int32_t *month, std::int32_t *year,
                std::uint32_t calendar) {
  *day = -1;
  if (calendar >= calendar_count) {
    return;
  }
  std::uint32_t index = calendar;
  if (index == julian_gregorian) {
    index = day_number <= last_julian_day_number ? julian : gregorian;
  }
  const calendar_rule &rule = *rule_of(index);

  // The estimate divides by a whole number of days per year, so it drifts
  // from the true year by about one year per 1500 (970 for the Islamic
  // calendar) away from the era; the search walks the difference.
  auto y = static_cast<std::int32_t>((std::int64_t{day_number} - rule.estimate_offset) /
                                     rule.estimate_divisor);
  std::int32_t bounds[2];
  std::int8_t month_days[14];
  int direction = 0;
  for (;;) {
    *year = y;
    if (year_layout(y, bounds, month_days, index) != layout_ok) {
      return;
    }
    const bool before = day_number < bounds[0];
    const bool after = day_number >= bounds[1];
    if (!before && !after) {
      break;
    }
    const int step = before ? -1 : 1;
    // Turning back means the day lies between two years that do not join
    // up (only a host's Chinese table can do that): no year contains it.
    // A layout that puts the day both before and after cannot place it.
    if ((before && after) || step == -direction) {
      return;
    }
    if (before ? y == INT32_MIN : y == INT32_MAX) {
      return;
    }
    direction = step;
    y += step;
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
  // Calendar number to index; 0 and negative numbers wrap above 8 and fail.
  const std::uint32_t index = static_cast<std::uint32_t>(*calendar) - 1u;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t d = -1;
    std::int32_t m = 0;
    std::int32_t y = 0;
    std::int32_t day_number = 0;
    if (store_day_number(days[i] + unix_epoch_day_number, day_number)) {
      day_to_dmy(day_number, &d, &m, &y, index);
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
  const auto index = static_cast<std::int32_t>(static_cast<std::uint32_t>(*calendar) - 1u);
  constexpr auto failed = static_cast<std::int32_t>(0 - unix_epoch_day_number);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int64_t unix_day =
        dmy_to_day(day[i], month[i], year[i], index) - unix_epoch_day_number;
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
