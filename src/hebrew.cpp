// Hebrew calendar, counted from the creation era (year 1 begins on day
// number 347998).
//
// A year begins at the mean new moon (molad) of Tishri, counted in parts of
// 1/25920 day from the molad of year 1, and is then postponed by the four
// classical rules so that the year has an allowed length and the new year
// never falls on a Sunday, Wednesday or Friday. The lengths of Heshvan and
// Kislev absorb the year's length; leap years insert Adar II at position 7.
#include "calendar.hpp"
#include "shortcuts.hpp"
#include "year_table.hpp"

#include <cstring>

namespace tessaly {
namespace {

constexpr std::int64_t parts_per_day = 25920;
// A lunation of 29 days 13753 parts.
constexpr std::int64_t lunation_parts = 29 * parts_per_day + 13753;

// The search estimates years of 365 days from this day number on, two days
// before the first day of year 1.
constexpr std::int32_t era_day_number = 347996;
constexpr std::int32_t estimate_divisor = 365;
constexpr std::int32_t year_one_first_day = era_day_number + 2;

// The calendar repeats exactly every 689472 years (8527680 months, 329
// times the 25920 lunations that make 765433 whole days), which are
// 251827457 days, a whole number of weeks. Shifting every 32-bit year by
// 3115 such cycles makes it positive, so that the arithmetic below is on
// unsigned 64-bit values and every division is by a constant without
// rounding corrections.
constexpr std::uint64_t cycle_years = 689472;
constexpr std::int64_t cycle_days = 251827457;
constexpr std::uint64_t cycle_months = cycle_years * 235 / 19;
constexpr std::uint64_t shift_cycles = 3115;
static_assert(cycle_months % 25920 == 0 && cycle_days % 7 == 0 &&
              shift_cycles * cycle_years > std::uint64_t{1} << 31);

constexpr std::uint64_t shifted(std::int64_t year) {
  return static_cast<std::uint64_t>(year + static_cast<std::int64_t>(shift_cycles * cycle_years));
}

// Years 3, 6, 8, 11, 14, 17 and 19 of the 19-year cycle have 13 months:
// bit p is set for the year at position p (0 to 18) of its cycle, three
// cycles in a row so that the years before and after read the same way.
constexpr std::uint64_t leap_positions =
    1u << 2 | 1u << 5 | 1u << 7 | 1u << 10 | 1u << 13 | 1u << 16 | 1u << 18;
constexpr std::uint64_t leap_years_around =
    leap_positions | leap_positions << 19 | leap_positions << 38;

// The first day of a year from the day and parts of its molad: a day
// later when the molad falls 18 hours or more into its day, one more when
// that would be the first, fourth or sixth day of the week; two days for a
// common year that would otherwise be 356 days long and one for a year
// after a leap year that would otherwise be 382. Chosen without branches,
// which random days would mispredict.
constexpr std::uint64_t postponed(std::uint64_t day, std::uint64_t weekday, std::uint64_t parts,
                                  std::uint64_t leap, std::uint64_t leap_before) {
  const std::uint64_t long_common = static_cast<std::uint64_t>(weekday == 3) &
                                    static_cast<std::uint64_t>(parts > 9923) & (leap ^ 1u);
  const std::uint64_t short_leap_before = static_cast<std::uint64_t>(weekday == 2) &
                                          static_cast<std::uint64_t>(parts > 16788) & leap_before;
  const std::uint64_t late = static_cast<std::uint64_t>(parts >= 19440);
  const std::uint64_t w = weekday + late == 7 ? 0 : weekday + late;
  const std::uint64_t regular = late + ((0b1010010u >> w) & 1u);
  return day + (long_common != 0 ? 2 : (short_leap_before != 0 ? 1 : regular));
}

struct hebrew_bounds {
  std::int64_t first; // first day of the year
  std::int64_t next;  // first day of the year after
  bool leap;
};

// Both new years of a year. One division by 19 places the year in its
// cycle, which gives the months elapsed before it and the leap years
// around it; the molad of the next year is the molad of this one 12 or 13
// lunations (of 29 days 13753 parts) on.
constexpr hebrew_bounds bounds_of(std::int64_t year) {
  const std::uint64_t before = shifted(year) - 1; // years elapsed before the year
  const std::uint64_t cycles = before / 19;
  const std::uint64_t position = before % 19;
  const std::uint64_t leap_before = leap_years_around >> (position + 18) & 1u;
  const std::uint64_t leap = leap_years_around >> (position + 19) & 1u;
  const std::uint64_t leap_after = leap_years_around >> (position + 20) & 1u;
  // 235 months a cycle, 12 a year, and the leap months so far in the cycle.
  const std::uint64_t months = 235 * cycles + 12 * position + (7 * position + 1) / 19;
  // 5604 parts: the first molad's fraction of its day.
  const std::uint64_t all_parts = 13753 * months + 5604;
  const std::uint64_t day = 29 * months + 2 + all_parts / parts_per_day;
  const std::uint64_t parts = all_parts % parts_per_day;
  const std::uint64_t weekday = day % 7;

  const std::uint64_t lunations = 12 + leap;
  const std::uint64_t next_parts_all = parts + 13753 * lunations; // below 8 days
  const std::uint64_t carry = next_parts_all / parts_per_day;
  const std::uint64_t next_parts = next_parts_all - carry * parts_per_day;
  const std::uint64_t next_day = day + 29 * lunations + carry;
  // 29 * 12 and 29 * 13 days are 5 and 6 days past whole weeks.
  std::uint64_t next_weekday = weekday + 5 + leap + carry; // below 21
  next_weekday -= next_weekday >= 7 ? 7 : 0;
  next_weekday -= next_weekday >= 7 ? 7 : 0;

  constexpr std::int64_t origin =
      era_day_number - static_cast<std::int64_t>(shift_cycles) * cycle_days;
  return {
      static_cast<std::int64_t>(postponed(day, weekday, parts, leap, leap_before)) + origin,
      static_cast<std::int64_t>(postponed(next_day, next_weekday, next_parts, leap_after, leap)) +
          origin,
      leap != 0};
}

static_assert(bounds_of(1).first == year_one_first_day && bounds_of(5785).first == 2460587 &&
              bounds_of(5784).next == 2460587 && bounds_of(5784).leap && !bounds_of(5785).leap);

// Tishri, Heshvan, Kislev, Tevet, Shevat, Adar (I), Adar II, Nisan, Iyar,
// Sivan, Tammuz, Av, Elul, in a common and a leap year of regular length.
constexpr std::int8_t common_months[14] = {30, 29, 30, 29, 30, 29, 0, 30, 29, 30, 29, 30, 29, 0};
constexpr std::int8_t leap_months[14] = {30, 29, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29, 0};

// The new years of years -1000 to 11000, which hold every date from about
// 4760 BC to AD 7240, as days after 365 days a year from year 1: a table
// read instead of two molad computations. Built at compile time in chunks
// (each small enough for any compiler's constant evaluation), and checked
// against the computation by the tests, since every layout goes through it.
constexpr std::int32_t table_first_year = -1000;
constexpr std::int32_t chunk_years = 2048;
constexpr std::int32_t chunk_count = 6;
constexpr std::int32_t table_end_year = table_first_year + chunk_years * chunk_count; // excluded

constexpr std::int64_t plain_new_year(std::int64_t year) {
  return year_one_first_day + 365 * (year - 1);
}

struct new_year_chunk {
  std::int16_t days_after_plain[chunk_years];
};

constexpr new_year_chunk make_chunk(std::int32_t chunk) {
  new_year_chunk out{};
  for (std::int32_t i = 0; i < chunk_years; ++i) {
    const std::int64_t year = table_first_year + chunk * chunk_years + i;
    out.days_after_plain[i] =
        static_cast<std::int16_t>(bounds_of(year).first - plain_new_year(year));
  }
  return out;
}

constexpr new_year_chunk new_year_chunks[chunk_count] = {
    make_chunk(0), make_chunk(1), make_chunk(2), make_chunk(3), make_chunk(4), make_chunk(5)};

constexpr std::int64_t tabled_new_year(std::int32_t year) {
  const auto i = static_cast<std::uint32_t>(year - table_first_year);
  return plain_new_year(year) + new_year_chunks[i / chunk_years].days_after_plain[i % chunk_years];
}

static_assert(tabled_new_year(5785) == 2460587 &&
              tabled_new_year(table_end_year - 1) == bounds_of(table_end_year - 1).first);

// First day of a year and of the year after, from the table where it
// holds them.
constexpr hebrew_bounds bounds_of_any(std::int32_t year) {
  if (year >= table_first_year && year < table_end_year - 1) {
    const std::int64_t first = tabled_new_year(year);
    const std::int64_t next = tabled_new_year(year + 1);
    return {first, next, next - first > 370};
  }
  return bounds_of(year);
}

std::int32_t hebrew_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  const hebrew_bounds year_bounds = bounds_of_any(year);
  if (!store_day_number(year_bounds.first, bounds[0])) {
    return layout_unavailable;
  }
  // Leap years have 383 to 385 days, common years 353 to 355.
  const std::int64_t length = year_bounds.next - year_bounds.first;
  const bool leap = length > 370;
  std::memcpy(month_days, leap ? leap_months : common_months, 14);
  // A deficient year (353 or 383 days) shortens Kislev, a complete one (355
  // or 385) lengthens Heshvan.
  const std::int64_t excess = length - (leap ? 383 : 353);
  month_days[1] = static_cast<std::int8_t>(excess == 2 ? 30 : 29);
  month_days[2] = static_cast<std::int8_t>(excess == 0 ? 29 : 30);
  return layout_ok;
}

// Years whose first day and following first day fit in a day number.
constexpr std::int32_t first_year = -5880492, last_year = 5878588;

// The year of the last molad at or before the day: the new year follows
// its molad by at most two days, so the day lies in that year or, in the
// first two days after the molad, in the year before.
constexpr joined_days hebrew_joined_days =
    joined_days_of(era_day_number, estimate_divisor, first_year, last_year);

// The year of the last molad at or before a day number, for day numbers of
// the joined days.
constexpr std::int32_t molad_year(std::int32_t day_number) {
  // The last lunation m whose molad day, the first day of year 1 plus
  // (lunation_parts m + 5604) / parts_per_day, is at or before the day
  // (shifted by whole cycles so that the division needs no rounding
  // correction), and the year whose months it falls in.
  constexpr std::uint64_t shift_months = shift_cycles * cycle_months;
  const auto lunation = static_cast<std::uint64_t>(
      ((std::int64_t{day_number} - year_one_first_day + 1) * parts_per_day - 5604 - 1 +
       static_cast<std::int64_t>(shift_months) * lunation_parts) /
      lunation_parts);
  return static_cast<std::int32_t>(static_cast<std::int64_t>((19 * lunation + 252) / 235) -
                                   static_cast<std::int64_t>(shift_cycles * cycle_years));
}

search_start hebrew_search_start(std::int32_t day_number) {
  // Between these day numbers the estimate and the year below lie well
  // within the years that lay out (and a lunation count shifted by whole
  // cycles is positive, for divisions without rounding corrections).
  constexpr std::int32_t first_day = hebrew_joined_days.first + 2000;
  constexpr std::int32_t last_day = hebrew_joined_days.last - 2000;
  if (day_number < first_day || day_number > last_day) {
    return start_at_estimate(estimate_year(day_number, era_day_number, estimate_divisor));
  }
  return {molad_year(day_number), 0, 0, false};
}

// Where each month begins in the six kinds of year: common and leap, each
// deficient, regular and complete (353 to 355 and 383 to 385 days). The
// last entries hold the year's length.
struct month_starts {
  alignas(16) std::int16_t of_kind[6][16];
};

constexpr month_starts make_month_starts() {
  month_starts out{};
  for (int kind = 0; kind < 6; ++kind) {
    const std::int8_t *lengths = kind < 3 ? common_months : leap_months;
    std::int16_t start = 0;
    for (int i = 0; i < 16; ++i) {
      out.of_kind[kind][i] = start;
      std::int16_t length = i < 13 ? lengths[i] : 0;
      length = static_cast<std::int16_t>(i == 1 && kind % 3 == 2 ? 30 : length);
      length = static_cast<std::int16_t>(i == 2 && kind % 3 == 0 ? 29 : length);
      start = static_cast<std::int16_t>(start + length);
    }
  }
  return out;
}
constexpr month_starts hebrew_month_starts = make_month_starts();

static_assert(hebrew_month_starts.of_kind[0][15] == 353 &&
              hebrew_month_starts.of_kind[5][15] == 385);

// The same starts in arithmetic, for columns of dates: a regular common
// year's months alternate 30 and 29 days around an empty Adar II at place
// 7, a leap year's Adar I has 30 days (Adar II follows with 29), a complete
// year's Heshvan gains a day and a deficient year's Kislev loses one. By
// masks rather than branches, so that a column's loop vectorises. For k
// months before (0 to 13, 13 giving the year's length).
constexpr std::int32_t arithmetic_month_start(std::int32_t kind, std::int32_t k) {
  const std::int32_t after_adar = -static_cast<std::int32_t>(k >= 7);
  const std::int32_t leap = -static_cast<std::int32_t>(kind >= 3);
  const std::int32_t excess = kind - (3 & leap);
  const std::int32_t regular_common = (59 * (k + after_adar) + 1) >> 1;
  const std::int32_t leap_days =
      leap & ((30 & after_adar) | (1 & -static_cast<std::int32_t>(k == 6)));
  const std::int32_t complete_day = 1 & -static_cast<std::int32_t>(excess == 2 && k >= 2);
  const std::int32_t deficient_day = 1 & -static_cast<std::int32_t>(excess == 0 && k >= 3);
  return regular_common + leap_days + complete_day - deficient_day;
}

constexpr bool arithmetic_starts_agree() {
  for (std::int32_t kind = 0; kind < 6; ++kind) {
    for (std::int32_t k = 0; k <= 13; ++k) {
      if (arithmetic_month_start(kind, k) != hebrew_month_starts.of_kind[kind][k]) {
        return false;
      }
    }
  }
  return true;
}
static_assert(arithmetic_starts_agree());

// The kind of a year from its length.
constexpr std::int32_t kind_of(std::int64_t length) {
  return static_cast<std::int32_t>(length > 370 ? length - 383 + 3 : length - 353);
}

// A day number of the years the table holds, from its molad year: the day
// lies in that year or the one before. Elsewhere the search runs.
bool hebrew_date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                        std::int32_t &year) {
  constexpr std::int64_t first_day = tabled_new_year(table_first_year + 2);
  constexpr std::int64_t last_day = tabled_new_year(table_end_year - 2) - 1;
  if (day_number < first_day || day_number > last_day) {
    return false;
  }
  std::int32_t y = molad_year(day_number);
  std::int64_t first = tabled_new_year(y);
  std::int64_t next = tabled_new_year(y + 1);
  if (day_number < first) {
    --y;
    next = first;
    first = tabled_new_year(y);
  }
  month_of_offset(hebrew_month_starts.of_kind[kind_of(next - first)],
                  static_cast<std::int32_t>(day_number - first), day, month);
  year = y;
  return true;
}

// The day number of a date: the year's first day, the months before and
// the days before the day, as the layout and month sum give it.
std::int32_t hebrew_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
  if (year < first_year || year > last_year || month > 13) {
    return 0;
  }
  const hebrew_bounds bounds = bounds_of_any(year);
  const std::int32_t months_before = month > 1 ? month - 1 : 0;
  const std::int64_t day_number =
      bounds.first +
      hebrew_month_starts.of_kind[kind_of(bounds.next - bounds.first)][months_before] + day - 1;
  std::int32_t result = 0;
  return store_day_number(day_number, result) ? result : 0;
}

// The table's years over columns, with their kinds of year.
struct hebrew_table_years {
  static constexpr std::int32_t first_year = table_first_year;
  static constexpr std::int32_t year_count = table_end_year - 1 - table_first_year;
  static constexpr std::int32_t kind_count = 6;
  static constexpr bool every_year = false;
  static constexpr std::int32_t estimate_offset = era_day_number;
  static constexpr std::int32_t estimate_divisor = tessaly::estimate_divisor;
  static constexpr std::int32_t edge_years = 0;
  static constexpr std::int64_t first_day(std::int64_t year) {
    return tabled_new_year(static_cast<std::int32_t>(year));
  }
  static constexpr std::int32_t kind_of(std::int64_t, std::int64_t length) {
    return tessaly::kind_of(length);
  }
  static constexpr std::int32_t month_start(std::int32_t kind, std::int32_t months_before) {
    return arithmetic_month_start(kind, months_before);
  }
};
using hebrew_columns = columns::year_table<hebrew_table_years>;

constexpr calendar_shortcuts hebrew_shortcuts = {
    .start_search = hebrew_search_start,
    .date_of_day = hebrew_date_of_day,
    .day_of_date = hebrew_day_of_date,
    .dates_of_days = hebrew_columns::dates,
    .days_of_dates = hebrew_columns::days,
    .joined = hebrew_joined_days,
};

} // namespace

const calendar_rule hebrew_calendar = {
    .layout = hebrew_year,
    .estimate_offset = era_day_number,
    .estimate_divisor = estimate_divisor,
    .shortcuts = &hebrew_shortcuts,
};

} // namespace tessaly
