// The Hebrew shortcuts: a table of new years over the years most dates
// fall in, the year of a day's last molad, closed forms each way, and
// column forms over the table.
#include "core/hebrew.hpp"
#include "core/calendars.hpp"
#include "fast/joined_calendar.hpp"
#include "fast/year_table.hpp"

namespace tessaly {
namespace {

using namespace rules::hebrew;

// The new years of years -1000 to 11000, which hold every date from about
// 4760 BC to AD 7240, as days after 365 days a year from year 1: a table
// read instead of two molad computations. Built at compile time in chunks
// (each small enough for any compiler's constant evaluation) from the
// rule's own computation.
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

// The year of the last molad at or before a day number: the new year
// follows its molad by at most two days, so the day lies in that year or,
// in the first two days after the molad, in the year before.
constexpr std::int32_t molad_year(std::int32_t day_number) {
  // The last lunation m whose molad day, the first day of year 1 plus
  // (lunation_parts m + 5604) / parts_per_day, is at or before the day
  // (shifted by whole cycles, which keeps the dividend positive for every
  // 32-bit day number, so that the division needs no rounding
  // correction), and the year whose months it falls in.
  constexpr std::uint64_t shift_months = shift_cycles * cycle_months;
  const auto lunation = static_cast<std::uint64_t>(
      ((std::int64_t{day_number} - year_one_first_day + 1) * parts_per_day - 5604 - 1 +
       static_cast<std::int64_t>(shift_months) * lunation_parts) /
      lunation_parts);
  return static_cast<std::int32_t>(static_cast<std::int64_t>((19 * lunation + 252) / 235) -
                                   static_cast<std::int64_t>(shift_cycles * cycle_years));
}
static_assert((std::int64_t{INT32_MIN} - year_one_first_day + 1) * parts_per_day - 5605 +
                  static_cast<std::int64_t>(shift_cycles * cycle_months) * lunation_parts >
              0);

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
constexpr std::int32_t hebrew_kind_of(std::int64_t length) {
  return static_cast<std::int32_t>(length > 370 ? length - 383 + 3 : length - 353);
}

// The table's years over columns, with their kinds of year.
struct hebrew_table_years {
  static constexpr std::int32_t first_year = table_first_year;
  static constexpr std::int32_t year_count = table_end_year - 1 - table_first_year;
  static constexpr std::int32_t kind_count = 6;
  static constexpr bool every_year = false;
  static constexpr std::int32_t estimate_offset = era_day_number;
  static constexpr std::int32_t estimate_divisor = rules::hebrew::estimate_divisor;
  static constexpr std::int32_t edge_years = 0;
  static constexpr std::int64_t first_day(std::int64_t year) {
    return tabled_new_year(static_cast<std::int32_t>(year));
  }
  static constexpr std::int32_t kind_of(std::int64_t, std::int64_t length) {
    return hebrew_kind_of(length);
  }
  static constexpr std::int32_t month_start(std::int32_t kind, std::int32_t months_before) {
    return arithmetic_month_start(kind, months_before);
  }
};
using hebrew_columns = columns::year_table<hebrew_table_years>;

struct hebrew_traits {
  static constexpr std::int32_t estimate_offset = era_day_number;
  static constexpr std::int32_t estimate_divisor = rules::hebrew::estimate_divisor;
  static constexpr std::int32_t first_year = rules::hebrew::first_year;
  static constexpr std::int32_t last_year = rules::hebrew::last_year;
  static constexpr year_span bounds(std::int64_t year) {
    const hebrew_bounds b = bounds_of_any(static_cast<std::int32_t>(year));
    return {b.first, b.next};
  }
  static constexpr std::int64_t first_day(std::int64_t year) { return bounds(year).first; }
  static constexpr std::int64_t near_year(std::int32_t day_number) {
    return molad_year(day_number);
  }
  static constexpr std::int32_t month_start(std::int32_t months_before, std::int64_t length) {
    return hebrew_month_starts.of_kind[hebrew_kind_of(length)][months_before];
  }
  static void month_of(std::int32_t offset, std::int64_t length, std::int32_t &day,
                       std::int32_t &month) {
    month_of_offset(hebrew_month_starts.of_kind[hebrew_kind_of(length)], offset, day, month);
  }
  using narrow_dates = hebrew_columns;
  using narrow_days = hebrew_columns;
};
using hebrew_forms = joined_calendar<hebrew_traits>;

} // namespace

const calendar_shortcuts hebrew_shortcuts = hebrew_forms::shortcuts;

} // namespace tessaly
