// The Bahá'í shortcuts: closed forms each way, and 32-bit column forms
// counted from 21 March as the Indian ones are from 1 March, the shipped
// Naw-Rúz days moving each year of the table by its days from 21 March.
#include "core/bahai.hpp"
#include "core/calendars.hpp"
#include "fast/column_forms.hpp"
#include "fast/joined_calendar.hpp"
#include "fast/solar.hpp"

namespace tessaly {
namespace {

using namespace rules::bahai;

constexpr std::int32_t month_start_of(std::int32_t months_before, std::int64_t length) {
  return months_before <= intercalary_position - 1 ? month_length * months_before
                                                   : static_cast<std::int32_t>(length) - 19;
}

// Quotients by 19 of day offsets within a year (below 512) as a multiply
// and a shift, which vectorise more cheaply than a division.
constexpr std::uint32_t over_19(std::uint32_t offset) {
  return offset * 3450 >> 16;
}
constexpr bool month_quotients_exact() {
  for (std::uint32_t offset = 0; offset < 512; ++offset) {
    if (over_19(offset) != offset / 19) {
      return false;
    }
  }
  return true;
}
static_assert(month_quotients_exact());

// The month and day of a day offset into a year of `length` days: the
// first eighteen months, Ayyám-i-Há to the last month's nineteen days.
constexpr columns::date month_and_day(std::int32_t offset, std::int32_t length) {
  const std::uint32_t k = over_19(static_cast<std::uint32_t>(offset));
  const std::int32_t counted = k < 18 ? static_cast<std::int32_t>(k) : 18;
  const std::int32_t last_month_first = length - month_length;
  const bool last_month = offset >= last_month_first;
  return {last_month ? offset - last_month_first + 1 : offset - month_length * counted + 1,
          last_month ? positions : counted + 1, 0};
}

// The days of each year's Naw-Rúz from 21 March, from the year before the
// table (0, as before it) to the table's last: 32-bit values, which a loop
// of lookups vectorises with.
constexpr std::int32_t shifts_first_year = first_table_year - 1;
struct naw_ruz_shifts {
  std::int32_t of_year[last_year + 2 - shifts_first_year];
};
constexpr naw_ruz_shifts make_shifts() {
  naw_ruz_shifts out{};
  for (std::int32_t year = shifts_first_year; year <= last_year + 1; ++year) {
    out.of_year[year - shifts_first_year] = day_of_march(year) - 21;
  }
  return out;
}
constexpr naw_ruz_shifts shifts = make_shifts();
constexpr std::int32_t shift_count = last_year + 2 - shifts_first_year;

// The days of Naw-Rúz from 21 March of any year up to the table's last.
constexpr std::int32_t shift_of(std::int32_t year) {
  const std::int32_t i = year - shifts_first_year;
  return shifts.of_year[i < 0 ? 0 : (i >= shift_count ? shift_count - 1 : i)];
}

// The columns' reach: from 12 million Unix days before 0 and from 30000
// years before the era to the end of the table, far inside the years that
// lay out, with their estimates. The days from 1 March of year 0 are
// counted with the years shifted by 32800 (a multiple of 400), which keeps
// them non-negative.
constexpr std::int32_t narrow_first_unix_day = -12000000, narrow_first_year = -30000;
constexpr std::int32_t narrow_last_unix_day =
    static_cast<std::int32_t>(first_day(last_year + 1) - unix_epoch_day_number - 1);
constexpr std::uint32_t narrow_shift_years = 32800;
constexpr std::int32_t march_zero = 1721120; // 1 March of Gregorian year 0
constexpr std::uint32_t narrow_origin =
    unix_epoch_day_number - march_zero + narrow_shift_years / 400 * 146097;
constexpr std::int32_t march_21_after_march_1 = 20;

// Whether Gregorian year y of the shifted count (y + 32800) is a leap year.
constexpr std::int32_t shifted_leap(std::uint32_t y) {
  return static_cast<std::int32_t>((y % 4 == 0) & ((y % 100 != 0) | (y % 400 == 0)));
}

constexpr columns::date narrow_date(std::int32_t unix_day) {
  // The year from 21 March in which the day falls, and the day from it.
  const columns::march_count count = columns::gregorian_march_count(
      static_cast<std::uint32_t>(unix_day - march_21_after_march_1) + narrow_origin);
  const std::int32_t year =
      static_cast<std::int32_t>(count.years - narrow_shift_years) - gregorian_offset;
  const std::int32_t shift = shift_of(year);
  const std::int32_t offset = static_cast<std::int32_t>(count.day_of_year) - shift;
  const std::int32_t length = 365 + shifted_leap(count.years + 1) + shift_of(year + 1) - shift;
  // A Naw-Rúz on 22 March leaves 21 March to the year before, whose last day
  // it is; one before 21 March takes the days from it into the year after.
  const columns::date inside = month_and_day(offset < 0 ? 0 : offset, length);
  const bool before = offset < 0, after = offset >= length;
  return {before ? month_length : (after ? offset - length + 1 : inside.day),
          before ? positions : (after ? 1 : inside.month),
          before ? year - 1 : (after ? year + 1 : year)};
}

// The Unix day before the first of a month 1 to 20.
constexpr std::int32_t narrow_before_month(std::int32_t year, std::int32_t month) {
  const std::int32_t gregorian = year + gregorian_offset;
  const std::int32_t naw_ruz = fast_solar::narrow_month_first_day<true>(gregorian, 3) -
                               unix_epoch_day_number + march_21_after_march_1 + shift_of(year);
  const std::int32_t length =
      365 + shifted_leap(static_cast<std::uint32_t>(gregorian + 1) + narrow_shift_years) +
      shift_of(year + 1) - shift_of(year);
  return naw_ruz - 1 + month_start_of(month - 1, length);
}

// Naw-Rúz 182 on 20 March 2025 (Unix day 20167), 183 on 21 March 2026.
static_assert(narrow_date(20167).year == 182 && narrow_date(20167).month == 1 &&
              narrow_date(20167).day == 1 && narrow_date(20166).year == 181 &&
              narrow_date(20166).month == 20 && narrow_date(20166).day == 19);
static_assert(narrow_before_month(183, 1) + 1 == 20533 && narrow_before_month(1, 1) + 1 == -45941);

struct bahai_traits {
  static constexpr std::int32_t estimate_offset = rules::bahai::estimate_offset;
  static constexpr std::int32_t estimate_divisor = rules::bahai::estimate_divisor;
  static constexpr std::int32_t first_year = rules::bahai::first_year;
  static constexpr std::int32_t last_year = rules::bahai::last_year;
  static constexpr std::int32_t positions = rules::bahai::positions;
  static constexpr std::int64_t first_day(std::int64_t year) {
    return rules::bahai::first_day(year);
  }
  // The Gregorian mean year puts every 21 March within two days of its
  // own, and every Naw-Rúz lies within two days of 21 March.
  static constexpr std::int64_t near_year(std::int32_t day_number) {
    return mean_year(day_number, static_cast<std::int32_t>(rules::bahai::first_day(1)), 146097,
                     400);
  }
  static constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
    return month_start_of(months_before, length);
  }
  static void month_of(std::int32_t offset, std::int64_t length, std::int32_t &day,
                       std::int32_t &month) {
    const columns::date d = month_and_day(offset, static_cast<std::int32_t>(length));
    day = d.day;
    month = d.month;
  }
  using narrow_dates =
      columns::date_columns<narrow_date, narrow_first_unix_day, narrow_last_unix_day>;
  using narrow_days =
      columns::day_columns<narrow_before_month, narrow_first_year, last_year, nullptr, positions>;
};

using bahai_forms = joined_calendar<bahai_traits>;

} // namespace

const calendar_shortcuts bahai_shortcuts = bahai_forms::shortcuts;

} // namespace tessaly
