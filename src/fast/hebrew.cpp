// The Hebrew shortcuts: a table of new years over the years most dates
// fall in, the year of a day's last molad, closed forms each way, and
// column forms over the table.
#include "core/hebrew.hpp"
#include "core/calendars.hpp"
#include "fast/joined_calendar.hpp"
#include "fast/year_table.hpp"

#include <cstdint>
#include <iterator>
#include <type_traits>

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

// Beyond the table, the new years come from their molads in fewer steps
// than the rule's: no weekday division and no branch on the four rules. A
// molad is counted in parts from the rule's origin, the first day of which is
// `origin` below; its week and its place in the week (weekday * 25920 +
// parts) give the new year: 7 days a week and the days from the week's
// start to the postponed new year (0 to 7), a step function of the place.
constexpr std::int64_t parts_per_week = 7 * parts_per_day;
constexpr std::int64_t origin =
    era_day_number - static_cast<std::int64_t>(shift_cycles) * cycle_days;

// The new year's days from the start of its molad's week, as the rule's
// `postponed` gives them, for each of the four pairs of whether the year
// and the year before are leap (leap + 2 * leap_before).
constexpr std::int64_t new_year_in_week(std::int64_t place, std::uint32_t leaps) {
  const auto weekday = static_cast<std::uint64_t>(place / parts_per_day);
  const auto parts = static_cast<std::uint64_t>(place % parts_per_day);
  return static_cast<std::int64_t>(postponed(weekday, weekday, parts, leaps & 1u, leaps >> 1));
}

// The rule compares a molad's parts only with 9924, 16789 and 19440 (and
// its weekday changes at 0): its choice is the same from each of these
// places in a day to the next.
constexpr std::int64_t part_steps[] = {0, 9924, 16789, 19440, parts_per_day};

// The places at which that function rises by a day (a place twice where it
// rises by two), less one for a signed comparison: it rises seven times a
// week, for every pair, and never falls. The eighth entry is never passed.
struct new_year_steps {
  alignas(16) std::int32_t after[4][8];
};

constexpr new_year_steps make_new_year_steps() {
  new_year_steps out{};
  for (std::uint32_t leaps = 0; leaps < 4; ++leaps) {
    std::int32_t count = 0;
    std::int64_t days = new_year_in_week(0, leaps);
    for (std::int64_t weekday = 0; weekday < 7; ++weekday) {
      for (const std::int64_t step : part_steps) {
        const std::int64_t place = weekday * parts_per_day + step;
        for (; place < parts_per_week && days < new_year_in_week(place, leaps); ++days) {
          out.after[leaps][count++ & 7] = static_cast<std::int32_t>(place - 1);
        }
      }
    }
    for (; count < 8; ++count) {
      out.after[leaps][count] = INT32_MAX;
    }
  }
  return out;
}
constexpr new_year_steps hebrew_new_year_steps = make_new_year_steps();

// How many of a pair's steps lie at or before a place in the week (0 to
// 181439): the new year's days from the week's start.
constexpr std::int64_t steps_passed(std::int32_t place, std::uint32_t leaps) {
  const std::int32_t *after = hebrew_new_year_steps.after[leaps];
#if TESSALY_HAVE_SSE2
  if (!std::is_constant_evaluated()) {
    const __m128i at = _mm_set1_epi32(place);
    const __m128i passed = _mm_add_epi32(
        _mm_cmpgt_epi32(at, _mm_load_si128(reinterpret_cast<const __m128i *>(after))),
        _mm_cmpgt_epi32(at, _mm_load_si128(reinterpret_cast<const __m128i *>(after + 4))));
    const __m128i pairs = _mm_add_epi32(passed, _mm_shuffle_epi32(passed, 0x4e));
    const __m128i all = _mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, 0xb1));
    return -_mm_cvtsi128_si32(all); // each step passed counts -1
  }
#endif
  std::int64_t passed = 0;
  for (int i = 0; i < 8; ++i) {
    passed += place > after[i] ? 1 : 0;
  }
  return passed;
}

// The proof: the count agrees with the rule at both ends of every range of
// places over which the rule's choice is the same, hence at every place.
constexpr bool new_year_steps_agree() {
  for (std::uint32_t leaps = 0; leaps < 4; ++leaps) {
    for (std::int64_t weekday = 0; weekday < 7; ++weekday) {
      for (std::size_t k = 0; k + 1 < std::size(part_steps); ++k) {
        for (const std::int64_t step : {part_steps[k], part_steps[k + 1] - 1}) {
          const std::int64_t place = weekday * parts_per_day + step;
          std::int64_t passed = 0;
          for (const std::int32_t after : hebrew_new_year_steps.after[leaps]) {
            passed += place > after ? 1 : 0;
          }
          if (passed != new_year_in_week(place, leaps)) {
            return false;
          }
        }
      }
    }
    if (hebrew_new_year_steps.after[leaps][7] != INT32_MAX) {
      return false;
    }
  }
  return true;
}
static_assert(new_year_steps_agree());

// The new year of a molad `molad` parts from the origin (below 2^57).
constexpr std::int64_t new_year_of_molad(std::uint64_t molad, std::uint32_t leaps) {
  const std::uint64_t weeks = molad / parts_per_week;                           // below 2^40
  const auto place = static_cast<std::int32_t>(molad - weeks * parts_per_week); // 0 to 181439
  return static_cast<std::int64_t>(7 * weeks) + steps_passed(place, leaps) + origin;
}

// Each place of a year in the 19-year cycle: its Tishri molad in parts from
// the cycle's first day (the months before it, of 765433 parts, and the
// first molad's 2 days and 5604 parts), the parts of its 12 or 13
// lunations, and the pairs of leap years for its new year and the next.
struct cycle_place {
  std::uint32_t molad;      // below 2^28
  std::uint32_t year_parts; // below 2^24
  std::uint32_t leaps, next_leaps;
};

struct cycle_places {
  cycle_place at[19];
};

constexpr cycle_places make_cycle_places() {
  cycle_places out{};
  for (std::uint32_t p = 0; p < 19; ++p) {
    const std::uint64_t months = 12 * p + (7 * p + 1) / 19;
    const auto leap_before = static_cast<std::uint32_t>(leap_years_around >> (p + 18) & 1u);
    const auto leap = static_cast<std::uint32_t>(leap_years_around >> (p + 19) & 1u);
    const auto leap_after = static_cast<std::uint32_t>(leap_years_around >> (p + 20) & 1u);
    out.at[p] = {static_cast<std::uint32_t>(months * lunation_parts + 2 * parts_per_day + 5604),
                 static_cast<std::uint32_t>((12 + leap) * lunation_parts), leap + 2 * leap_before,
                 leap_after + 2 * leap};
  }
  return out;
}
constexpr cycle_places hebrew_cycle_places = make_cycle_places();

// A cycle of 235 lunations.
constexpr std::uint64_t cycle_parts = 235 * lunation_parts;

// Both new years of the year at place `place` of the cycle after `cycles`
// whole ones (of the rule's shifted years): a division each gives the two
// molads' weeks.
constexpr year_span bounds_in_cycle(std::uint64_t cycles, std::uint32_t place) {
  const cycle_place at = hebrew_cycle_places.at[place];
  const std::uint64_t molad = cycle_parts * cycles + at.molad; // below 2^57 for cycles below 2^29
  return {new_year_of_molad(molad, at.leaps),
          new_year_of_molad(molad + at.year_parts, at.next_leaps)};
}

// Both new years of a year, as the rule's `bounds_of` gives them, for the
// years beyond the table.
constexpr year_span computed_bounds(std::int64_t year) {
  const std::uint64_t before = shifted(year) - 1; // 2^31 to 2^33 for 32-bit years
  const std::uint64_t cycles = before / 19;       // below 2^29
  return bounds_in_cycle(cycles, static_cast<std::uint32_t>(before - 19 * cycles));
}

// First day of a year and of the year after, from the table where it
// holds them.
constexpr year_span bounds_of_any(std::int32_t year) {
  if (year >= table_first_year && year < table_end_year - 1) {
    return {tabled_new_year(year), tabled_new_year(year + 1)};
  }
  return computed_bounds(year);
}

static_assert(computed_bounds(1).first == year_one_first_day &&
              computed_bounds(5785).first == 2460587 && computed_bounds(5784).next == 2460587 &&
              computed_bounds(-5880492).first == bounds_of(-5880492).first &&
              computed_bounds(5878588).next == bounds_of(5878588).next);

// The parts from the rule's shifted origin (which keeps them positive for
// every 32-bit day number, so that divisions need no rounding correction)
// to a day number's end, less the first molad's: a lunation whose molad
// day, the first day of year 1 plus (lunation_parts m + 5604) /
// parts_per_day, is at or before the day lies within them. 2^54 to 2^55.
constexpr std::uint64_t shifted_parts(std::int32_t day_number) {
  constexpr std::int64_t shift_months = static_cast<std::int64_t>(shift_cycles * cycle_months);
  return static_cast<std::uint64_t>((std::int64_t{day_number} - year_one_first_day + 1) *
                                        parts_per_day -
                                    5604 - 1 + shift_months * lunation_parts);
}
// The last such lunation: 2^34 to 2^35.
constexpr std::uint64_t last_lunation(std::int32_t day_number) {
  return shifted_parts(day_number) / lunation_parts;
}
static_assert((std::int64_t{INT32_MIN} - year_one_first_day + 1) * parts_per_day - 5605 +
                  static_cast<std::int64_t>(shift_cycles * cycle_months) * lunation_parts >
              0);

// The year of the last molad at or before a day number: the new year
// follows its molad by at most two days, so the day lies in that year or,
// in the first two days after the molad, in the year before.
constexpr std::int32_t molad_year(std::int32_t day_number) {
  return static_cast<std::int32_t>(
      static_cast<std::int64_t>((19 * last_lunation(day_number) + 252) / 235) -
      static_cast<std::int64_t>(shift_cycles * cycle_years));
}

// The place in its cycle (0 to 18) of the year that the cycle's lunation m
// (0 to 234) falls in, as molad_year places it.
struct month_places {
  std::uint8_t year_place[235];
};
constexpr month_places make_month_places() {
  month_places out{};
  for (std::uint32_t m = 0; m < 235; ++m) {
    out.year_place[m] = static_cast<std::uint8_t>((19 * m + 252) / 235 - 1);
  }
  return out;
}
constexpr month_places hebrew_month_places = make_month_places();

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

// The year of a day whose year lies inside the years that lay out, and
// both its new years, in one pass: its last molad's lunation gives the year
// and the cycle's place, and those the new years, from the table or in
// arithmetic; the day lies in that year or, before its postponed new year,
// in the one before.
inline bool hebrew_year_of(std::int32_t day_number, std::int64_t &year, year_span &span) {
  // The lunation and its cycles, each straight from the parts (a division
  // of a division by 235 is one by 235 lunations), which keeps them apart.
  const std::uint64_t parts = shifted_parts(day_number);
  const std::uint64_t lunation = parts / lunation_parts;
  const std::uint64_t cycles = parts / cycle_parts; // below 2^29
  const std::uint32_t place = hebrew_month_places.year_place[lunation - 235 * cycles];
  std::int64_t y = static_cast<std::int64_t>(19 * cycles + place + 1) -
                   static_cast<std::int64_t>(shift_cycles * cycle_years); // a 32-bit year
  year_span found = y >= table_first_year && y < table_end_year - 1
                        ? year_span{tabled_new_year(static_cast<std::int32_t>(y)),
                                    tabled_new_year(static_cast<std::int32_t>(y + 1))}
                        : bounds_in_cycle(cycles, place);
  if (day_number < found.first) [[unlikely]] {
    --y;
    found = {bounds_of_any(static_cast<std::int32_t>(y)).first, found.first};
  }
  if (y <= rules::hebrew::first_year || y >= rules::hebrew::last_year) {
    return false;
  }
  year = y;
  span = found;
  return true;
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
    return bounds_of_any(static_cast<std::int32_t>(year));
  }
  static constexpr std::int64_t first_day(std::int64_t year) { return bounds(year).first; }
  static constexpr std::int64_t near_year(std::int32_t day_number) {
    return molad_year(day_number);
  }
  static bool year_inside(std::int32_t day_number, std::int64_t &year, year_span &span) {
    return hebrew_year_of(day_number, year, span);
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
