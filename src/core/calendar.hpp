// Internal interface between the conversions and the calendar rules.
//
// A rule describes one year of one calendar as a year layout: the day number
// of its first day in bounds[0] and the lengths of its months in
// month_days[0..positions - 1], thirteen positions for most calendars and
// as many as a calendar needs for the others (the weeks of a week-numbering
// year). The dispatch zeroes the months, calls the rule and derives
// bounds[1] (the first day of the following year) from the month lengths,
// so every rule is only the arithmetic of its calendar.
#ifndef TESSALY_CORE_CALENDAR_HPP
#define TESSALY_CORE_CALENDAR_HPP

#include <cstdint>
#include <limits>

namespace tessaly {

// The 0-based calendar index of the scalar conversions.
enum calendar_index : std::uint32_t {
  gregorian = 0,
  julian = 1,
  hebrew = 2,
  islamic = 3,
  french_republican = 4,
  persian = 5,
  julian_gregorian = 6,
  chinese = 7,
  persian_modern = 8,
  coptic = 9,
  ethiopic = 10,
  ethiopic_amete_alem = 11,
  indian = 12,
  islamic_thursday = 13,
  umm_al_qura = 14,
  thai_solar = 15,
  minguo = 16,
  korean = 17,
  vietnamese = 18,
  iso_week = 19,
  bahai = 20,
  hindu_lunar = 21,
  vikram = 22,
  tamil = 23,
};

// Day number of 1 January 1970, the origin of the vector calls' Unix days.
inline constexpr std::int32_t unix_epoch_day_number = 2440588;

// Status of a year layout.
inline constexpr std::int32_t layout_ok = 0;
inline constexpr std::int32_t layout_unavailable = -1;   // no such calendar or year
inline constexpr std::int32_t layout_outside_table = -2; // year outside the Chinese table

// A layout's months: thirteen positions, each a signed byte of days, and
// one more byte that is always 0, as year_layout gives them. A calendar may
// have more positions (calendar_rule::positions), up to the most that any
// has; its layouts fill long_month_slots bytes.
inline constexpr std::int32_t month_positions = 13;
inline constexpr std::int32_t month_slots = month_positions + 1;
inline constexpr std::int32_t most_month_positions = 53; // the weeks of an ISO year
inline constexpr std::int32_t long_month_slots = most_month_positions + 1;
// The most days of any month position: a Tamil month of 32 (every other
// calendar's months have 31 or fewer).
inline constexpr std::int32_t most_month_days = 32;

// Rules compute first days in 64 bits; this stores one that fits a day
// number and reports false for one that does not.
constexpr bool store_day_number(std::int64_t day_number, std::int32_t &out) {
  if (day_number < std::numeric_limits<std::int32_t>::min() ||
      day_number > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  out = static_cast<std::int32_t>(day_number);
  return true;
}

// The bits set in a 32-bit value, counted without std::popcount, for which
// the processors the library is built for have no instruction (the
// compiler would call its runtime's helper).
constexpr std::int32_t bits_set(std::uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0f0f0f0fu;
  return static_cast<std::int32_t>((x * 0x01010101u) >> 24);
}

// Division rounding toward minus infinity, and the remainder that goes with
// it (always 0 <= mod < b for b > 0).
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
constexpr std::int64_t floor_mod(std::int64_t a, std::int64_t b) {
  return a - b * floor_div(a, b);
}

// The signature every calendar rule shares. month_days arrives zeroed, its
// calendar's positions and one byte more (14 bytes for thirteen positions);
// the rule sets bounds[0] and the month lengths and returns a status. A rule
// may write bounds[1] on its way; the dispatch replaces it.
using year_rule = std::int32_t(std::int32_t year, std::int32_t bounds[2], std::int8_t *month_days);

// What the conversions know of a calendar: its rule, the era offset and
// divisor from which the day-to-date search estimates a year, as
// (day_number - estimate_offset) / estimate_divisor truncated toward zero,
// and the month positions of its layouts.
struct calendar_rule {
  year_rule *layout;
  std::int32_t estimate_offset;
  std::int32_t estimate_divisor;
  std::int32_t positions = month_positions;
};

// The day number of a date in a year that begins on `first_day` and whose
// layout has `positions` months: the days of the months before its month,
// `days_before(k)` for k months before (months of 0 and below count as
// month 1), and the days before its day. 0 for a month beyond the layout's
// positions, which holds no lengths to run on with, and for a day number
// beyond 32 bits. Every way from a date to its day number takes this rule.
template <typename DaysBefore>
constexpr std::int32_t month_sum(std::int64_t first_day, std::int32_t day, std::int32_t month,
                                 std::int32_t positions, DaysBefore days_before) {
  if (month > positions) {
    return 0;
  }
  const std::int32_t months_before = month > 1 ? month - 1 : 0;
  std::int32_t result = 0;
  return store_day_number(first_day + days_before(months_before) + day - 1, result) ? result : 0;
}

// The year the search estimates for a day number; shortcuts call it with
// their rule's own constants so that the division is by a constant.
constexpr std::int32_t estimate_year(std::int32_t day_number, std::int32_t offset,
                                     std::int32_t divisor) {
  return static_cast<std::int32_t>((std::int64_t{day_number} - offset) / divisor);
}

// Fills the layout of `year` in calendar `calendar` (an index, taken as
// unsigned). Returns layout_ok, or a failure status after which the
// contents of bounds and month_days must not be used. Years whose first day
// or following first day do not fit in a 32-bit day number fail with
// layout_unavailable. A calendar of more than thirteen positions does not
// fit the fourteen bytes and fails too, with month_days zeroed:
// long_year_layout lays out every calendar.
std::int32_t year_layout(std::int32_t year, std::int32_t bounds[2],
                         std::int8_t month_days[month_slots], std::uint32_t calendar);
std::int32_t long_year_layout(std::int32_t year, std::int32_t bounds[2],
                              std::int8_t month_days[long_month_slots], std::uint32_t calendar);

// The month positions of a calendar's layouts; 0 for an index without a
// rule of its own (the reform-joined calendar) or out of range.
std::int32_t month_positions_of(std::uint32_t calendar);

} // namespace tessaly

#endif
