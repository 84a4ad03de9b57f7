// The Chinese shortcuts: the year search walked on the table's bounds alone,
// closed forms each way, and column forms that read the installed table
// once a call.
#include "core/chinese.hpp"
#include "core/calendars.hpp"
#include "core/year_search.hpp"
#include "fast/column_forms.hpp"
#include "fast/shortcuts.hpp"

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstring>

namespace tessaly {
namespace {

using namespace rules::chinese;

// The last year whose anchor is at or before a day. The anchor is 1461 y /
// 4 rounded down from year 0 on and rounded up before it.
constexpr std::int64_t last_year_anchored_by(std::int64_t day) {
  const std::int64_t days_after = day - anchor_offset;
  return days_after >= 0 ? (4 * days_after + 3) / 1461 : floor_div(4 * days_after, 1461);
}

// The first year that may still end after a day.
constexpr std::int64_t first_year_ending_after(std::int64_t day) {
  std::int64_t year = floor_div(4 * (day - latest_following_first_day(0)), 1461);
  while (latest_following_first_day(year) > day) {
    --year;
  }
  while (latest_following_first_day(year) <= day) {
    ++year;
  }
  return year;
}

// The estimate runs ahead of the table's years (it counts 365 days a year
// against 365.25), so the search mostly steps down through years whose
// anchor already lies after the day: whatever the table says, the day is
// before each of them. The search may begin at the last of the years it
// cannot rule out that way, as long as every year skipped and that year
// itself are in the table: then each skipped layout would have succeeded and
// stepped on, and the leap month the last of them would have left is
// overwritten by the layout of the start year. Years the estimate falls
// short of (far before the era) are skipped upward the same way.
// The start in a table whose years run from `first` to before `end`.
search_start start_in(std::int32_t day_number, std::int64_t first, std::int64_t end) {
  const std::int32_t estimate = estimate_of(day_number);
  const search_start from_estimate = start_at_estimate(estimate);
  if (estimate < first || estimate >= end) {
    return from_estimate;
  }
  const std::int64_t day = day_number;
  if (anchor(estimate) > day) {
    const std::int64_t year = last_year_anchored_by(day);
    // Every skipped year begins at or after its anchor, the first of them
    // at the anchor of the year after the start.
    return year >= first ? search_start{static_cast<std::int32_t>(year), -1} : from_estimate;
  }
  if (latest_following_first_day(estimate) <= day) {
    const std::int64_t year = first_year_ending_after(day);
    // Every skipped year ends by the latest end of the year before the start.
    return year < end ? search_start{static_cast<std::int32_t>(year), 1} : from_estimate;
  }
  return from_estimate;
}

search_start chinese_search_start(std::int32_t day_number) {
  const unsigned char *table = installed_table.load(std::memory_order_relaxed);
  if (table == nullptr) {
    return start_at_estimate(estimate_of(day_number));
  }
  const std::int64_t first = read_int16(table + 2);
  return start_in(day_number, first, first + read_int16(table));
}

// The bits set among 13, one load: the processors the library is built for
// need not count bits in one instruction.
struct thirteen_bit_counts {
  std::uint8_t of[1 << 13];
};
constexpr thirteen_bit_counts make_thirteen_bit_counts() {
  thirteen_bit_counts out{};
  for (std::uint32_t i = 0; i < (1u << 13); ++i) {
    out.of[i] = static_cast<std::uint8_t>(bits_set(i));
  }
  return out;
}
constexpr thirteen_bit_counts bit_counts_13 = make_thirteen_bit_counts();
constexpr std::uint32_t long_slots(std::uint32_t thirteen_bits) {
  return bit_counts_13.of[thirteen_bits & 0x1fff];
}

// The bounds of a year as its layout gives them, without laying out the
// months: 29 days a slot, one more for each long one, and no thirteenth
// slot without a leap month.
constexpr year_span bounds_of(std::int32_t year, const table_year &entry) {
  const std::int64_t first = anchor(year) + entry.code / 14;
  const bool leap = entry.code % 14 != 0;
  const std::uint32_t slots = leap ? 0x1fffu : 0xfffu;
  const auto length =
      static_cast<std::int64_t>((leap ? 13 : 12) * 29 + long_slots(entry.long_months & slots));
  return {first, first + length};
}

// The days of the slots before a slot (0 to 12).
constexpr std::int32_t days_before_slot(std::uint32_t long_months, std::int32_t slot) {
  return 29 * slot +
         static_cast<std::int32_t>(long_slots(
             long_months & ((std::uint32_t{1} << static_cast<std::uint32_t>(slot)) - 1)));
}

// The installed table as one call reads it: no years when there is none.
struct table_view {
  const unsigned char *bytes = nullptr;
  std::int64_t first = 0;
  std::int64_t end = 0; // the year after the last; at most first for no years

  table_year entry(std::int64_t year) const {
    return read_year(bytes, first, end - first, static_cast<std::int32_t>(year));
  }
  bool holds(std::int64_t year) const { return year >= first && year < end; }
  // The bounds of a year it holds. Its years lie from -32768 to 32767 +
  // 32766, whose bounds all fit in a day number: every one lays out.
  year_span span(std::int64_t year) const {
    return bounds_of(static_cast<std::int32_t>(year), entry(year));
  }
};

table_view installed_view() {
  const unsigned char *table = installed_table.load(std::memory_order_relaxed);
  if (table == nullptr) {
    return {};
  }
  const std::int64_t first = read_int16(table + 2);
  return {table, first, first + read_int16(table)};
}

// The search as the layouts would run it, walked on the table's bounds
// alone, and the date when it finds the day's year: true then. `year` is
// the year found or, when the search fails, the year it tried last;
// `laid_out` the entry of the last year it laid out (not in the table when
// none), whose leap month the layouts would have left.
bool date_on_table(const table_view &table, std::int32_t day_number, std::int32_t &day,
                   std::int32_t &month, std::int32_t &year, table_year &laid_out) {
  table_year last{};
  year_span bounds{};
  const auto bounds_from_table = [&](std::int32_t y, year_span &span) {
    const table_year entry = table.entry(y);
    if (!entry.in_table) {
      return false;
    }
    last = entry;
    span = bounds = bounds_of(y, entry);
    return span.next <= INT32_MAX;
  };
  const bool found = search_year(day_number, start_in(day_number, table.first, table.end), year,
                                 bounds_from_table);
  laid_out = last;
  if (!found) {
    return false;
  }
  // The slot begun last: slots of 29 or 30 days put it at offset / 30 or
  // the slot after.
  const auto offset = static_cast<std::int32_t>(day_number - bounds.first);
  std::int32_t slot = offset / 30;
  if (slot < 12 && days_before_slot(last.long_months, slot + 1) <= offset) {
    ++slot;
  }
  month = slot + 1;
  day = offset - days_before_slot(last.long_months, slot) + 1;
  return true;
}

// The search on the table's bounds: when it finds the day's year it stores
// that year's leap month, as the layouts would have left it, and gives the
// date. A search that fails leaves everything to the general one, which
// repeats it with its layouts. Flattened: the search, which the column
// form calls too, inlined here, as every scalar conversion takes it.
[[gnu::flatten]] bool chinese_date_of_day(std::int32_t day_number, std::int32_t &day,
                                          std::int32_t &month, std::int32_t &year) {
  const table_view table = installed_view();
  if (table.bytes == nullptr) {
    return false;
  }
  // The day and month are written only where the search succeeds.
  std::int32_t found = 0;
  table_year laid_out{};
  if (!date_on_table(table, day_number, day, month, found, laid_out)) {
    return false;
  }
  last_intercalary_month.store(intercalary_month(laid_out.code), std::memory_order_relaxed);
  year = found;
  return true;
}

// The layout of the year and the month sum, leap month included.
std::int32_t chinese_day_of_date(std::int32_t day, std::int32_t month, std::int32_t year) {
  const unsigned char *table = installed_table.load(std::memory_order_relaxed);
  if (table == nullptr) {
    return 0;
  }
  const table_year entry = read_year(table, read_int16(table + 2), read_int16(table), year);
  if (!entry.in_table) {
    return 0;
  }
  last_intercalary_month.store(intercalary_month(entry.code), std::memory_order_relaxed);
  // Years of a table lie within 16 bits: both bounds fit in a day number.
  return month_sum(
      bounds_of(year, entry).first, day, month, month_positions,
      [&](std::int32_t slots_before) { return days_before_slot(entry.long_months, slots_before); });
}

// ---------------------------------------------------------------------------
// Column forms. The call reads the installed table once, at its start, and
// converts every element: by lookups in an index of the table built on the
// call's stack when the column's days or years are few beside its length,
// else each element by its own short walk; an element that neither can
// promise the search's result for takes the search on the table's bounds,
// with the layouts' effects, failures included. Only the last effect of a
// column shows: the leap month of the last element whose conversion laid
// out a year.

// An index of days costs about a store per bucket and sixteen per year, a
// row of a year sixteen stores; each is built when that is at most this
// many stores per element, where it pays for itself against the walk of
// each element (as measured: a store costs about a nanosecond, a walk some
// ten more than a lookup in the index of days, a date read from its year's
// entry one or two more than one from a row).
constexpr std::int64_t day_index_stores_per_element = 6;
constexpr std::int64_t row_stores_per_element = 2;

// The 16-bit years of a table: the anchor of each, and of the years around
// them, fits in 32 bits.
constexpr std::int32_t anchor_32(std::int32_t year) {
  return 365 * year + year / 4 + anchor_offset;
}
static_assert(anchor_32(-32768 - 1) == anchor(-32768 - 1) &&
              anchor_32(32767 + 32767 + 1) == anchor(32767 + 32767 + 1));

// X / 14 of a new-year code (11 bits) by a multiply and a shift, proved
// over every code. The factor (585 = 9 * 65) has few bits: a loop
// vectorised at baseline x86-64, which has no product of 32-bit lanes,
// multiplies by shifts and adds.
constexpr std::uint32_t code_offset(std::uint32_t code) {
  return (code + 1) * 585 >> 13;
}
// A value of 16 bits or less, for a 16-bit lane.
constexpr std::uint16_t to_16(std::uint32_t value) {
  return static_cast<std::uint16_t>(value);
}
// The same in 16-bit lanes, which multiply, keeping the high half: x / 14
// of a code and x / 30 of a day of a year (below 512).
constexpr std::uint16_t code_offset_16(std::uint16_t code) {
  return static_cast<std::uint16_t>(std::uint32_t{code} * 4682u >> 16);
}
constexpr std::uint16_t over_30_16(std::uint16_t offset) {
  return static_cast<std::uint16_t>(std::uint32_t{offset} * 2185u >> 16);
}
constexpr bool code_offsets_exact() {
  for (std::uint16_t code = 0; code < 2048; ++code) {
    if (code_offset(code) != code / 14u || code_offset_16(code) != code / 14u ||
        (code < 512 && over_30_16(code) != code / 30u)) {
      return false;
    }
  }
  return true;
}
static_assert(code_offsets_exact());

// The entries of a year and of the year before it, `row` counted from the
// table's first year to the year before: six bytes that lie inside a table
// of at least row + 2 years.
inline void two_entries(const unsigned char *bytes, std::uint32_t row, std::uint32_t &before,
                        std::uint32_t &entry) {
  const unsigned char *at = bytes + 4 + 3 * std::size_t{row};
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t low = 0;
    std::uint16_t high = 0;
    std::memcpy(&low, at, 4);
    std::memcpy(&high, at + 4, 2);
    before = low & 0xffffff;
    entry = low >> 24 | std::uint32_t{high} << 8;
  } else {
    before = at[0] | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16;
    entry = at[3] | std::uint32_t{at[4]} << 8 | std::uint32_t{at[5]} << 16;
  }
}

// The days a walk takes: those from which the estimate lies in the table.
// The search from the estimate then steps down, without turning back, to
// the last year anchored at or before the day or to the year before it;
// or, far before year 0, where the estimate (365-day years) falls short of
// that last year anchored, it steps up, from the first year that may still
// end after the day, to one of the same two. The walk checks that both
// years are in the table. Estimates never decrease with the day, so these
// days are one range, found once a call. Empty (first > last) for a table
// of fewer than two years.
struct walk_range {
  std::int32_t first_day = 1;
  std::int32_t last_day = 0;
  // From here on the estimate never falls short of the last year anchored,
  // which is then at least the table's second year: the search steps down.
  std::int32_t down_from = 1;
};

walk_range walk_range_of(const table_view &table) {
  if (table.end - table.first < 2) {
    return {};
  }
  // The first and last day from which the estimate, (day - anchor of year
  // 0) / 365 truncated toward zero, is a given year.
  const auto first_estimating = [](std::int64_t year) {
    return anchor_offset + (year >= 1 ? 365 * year : 365 * year - 364);
  };
  const auto last_estimating = [](std::int64_t year) {
    return anchor_offset + (year >= 0 ? 365 * year + 364 : 365 * year);
  };
  const std::int64_t first = std::max(first_estimating(table.first), anchor(table.first + 1));
  const std::int64_t last = last_estimating(table.end - 1);
  // After the last day for a table that ends before it: none.
  const std::int64_t down_from =
      std::min(std::max(first, std::int64_t{anchor_offset} - 533264), last + 1);
  return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(last),
          static_cast<std::int32_t>(down_from)};
}

// 1 << shift for shifts of 0 to 15, in lanes of 16 or 32 bits, by
// constant shifts and selects: baseline x86-64 shifts no vector lane by a
// count of its own, and a loop would not vectorise.
template <std::unsigned_integral lane> constexpr lane power_of_two(lane shift) {
  lane power = 1;
  power = (shift & 1) != 0 ? static_cast<lane>(power << 1) : power;
  power = (shift & 2) != 0 ? static_cast<lane>(power << 2) : power;
  power = (shift & 4) != 0 ? static_cast<lane>(power << 4) : power;
  return (shift & 8) != 0 ? static_cast<lane>(power << 8) : power;
}
// The bits set among 13 by adding neighbouring fields, which vectorises
// where a load from bit_counts_13 would be a gather.
template <std::unsigned_integral lane> constexpr lane bits_set_13(lane bits) {
  bits = static_cast<lane>(bits - (bits >> 1 & 0x5555u));
  bits = static_cast<lane>((bits & 0x3333u) + (bits >> 2 & 0x3333u));
  bits = static_cast<lane>((bits + (bits >> 4)) & 0x0f0fu);
  return static_cast<lane>((bits + (bits >> 8)) & 0x1fu);
}
template <std::unsigned_integral lane> constexpr bool lane_helpers_exact() {
  for (lane shift = 0; shift < 16; ++shift) {
    if (power_of_two(shift) != 1u << shift) {
      return false;
    }
  }
  for (lane bits = 0; bits < (1u << 13); ++bits) {
    if (bits_set_13(bits) != bit_counts_13.of[bits]) {
      return false;
    }
  }
  return true;
}
static_assert(lane_helpers_exact<std::uint16_t>() && lane_helpers_exact<std::uint32_t>());

// Whether the estimate of a day lies before the last year anchored at or
// before it, from the days since that year's anchor (below 366): for a day
// before the anchor of year 0 the estimate is (d - anchor of year 0) / 365
// rounded up, which is below y exactly when d lies at least 365 days before
// 365 y days from that anchor, that is, when the days since the anchor of
// y and 365 do not exceed -y / 4 rounded down; from year 0 on, never.
constexpr bool estimate_before_year(std::int32_t since, std::int32_t y) {
  return since + 365 <= (-y) >> 2;
}
// Proved in every year of a table, from -32769 to 32767 + 32767: the
// estimate never decreases with the day, so the days it holds for are the
// first of the year, like those the test gives, and agreeing at the first
// and last day of the year and at both sides of the test's last day shows
// they are the same. In parts, each within a compiler's budget of steps.
constexpr bool estimates_before_years_exact(std::int32_t part) {
  const std::int32_t from_year = -32769 + 8192 * part;
  for (std::int32_t y = from_year; y < from_year + 8192 && y <= 32767 + 32767; ++y) {
    const std::int32_t days = anchor_32(y + 1) - anchor_32(y);
    const std::int32_t last = (-y >> 2) - 365;
    for (const std::int32_t since : {0, last, last + 1, days - 1}) {
      if (since >= 0 && since < days &&
          estimate_before_year(since, y) != (estimate_of(anchor_32(y) + since) < y)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(estimates_before_years_exact(0));
static_assert(estimates_before_years_exact(1));
static_assert(estimates_before_years_exact(2));
static_assert(estimates_before_years_exact(3));
static_assert(estimates_before_years_exact(4));
static_assert(estimates_before_years_exact(5));
static_assert(estimates_before_years_exact(6));
static_assert(estimates_before_years_exact(7));
static_assert(estimates_before_years_exact(8));
static_assert(estimates_before_years_exact(9));
static_assert(estimates_before_years_exact(10));
static_assert(estimates_before_years_exact(11));

// What a block of days holds: any day the walk takes, every day one (and
// so none that fails at the estimate), any day far enough before year 0
// that its estimate may fall short of the last year anchored.
struct walked_days {
  bool any = false;
  bool every = true;
  bool below_down = false;
};
walked_days walked_days_of(walk_range range, const std::int32_t *unix_days, std::int32_t count) {
  const auto range_first = static_cast<std::uint32_t>(range.first_day);
  const std::uint32_t range_days =
      static_cast<std::uint32_t>(range.last_day) - static_cast<std::uint32_t>(range.first_day);
  std::uint32_t any = 0, every = 1, below_down = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t day_number =
        static_cast<std::uint32_t>(unix_days[i]) + unix_epoch_day_number;
    const auto taken = static_cast<std::uint32_t>(day_number - range_first <= range_days);
    any |= taken;
    every &= taken;
    below_down |=
        taken & static_cast<std::uint32_t>(static_cast<std::int32_t>(day_number) < range.down_from);
  }
  return {any != 0, every != 0, below_down != 0};
}

// Each day of a block that the walk takes, by its own walk: the date when
// the day lies in one of the two years, whose year is then also the last
// the search lays out; and, unless every day is known to be taken
// (`may_fail` false), the days whose search fails at the estimate, which
// lies outside the table (and Unix days whose day number would leave 32
// bits), by arithmetic. Day 0 marks the others (the days it does not take,
// and a day in a gap between two years, which would turn the search back).
// True when it marked any. `may_step_up`: whether any day lies where the
// search may step up. Two loops: the first finds each day's last anchored
// year, the days since its anchor, and the entries of that year and the
// year before, which it leaves in the outputs (loads at byte offsets and
// 32-bit products, which stay scalar); the second, without branches, loads
// or products of 32 bits, which random days would mispredict and which
// keep a loop from vectorising, decodes them, in unsigned arithmetic, which
// wraps for the days marked. Kept out of line so that it stays so.
template <bool may_step_up, bool may_fail>
[[gnu::noinline]] bool walk_block(const unsigned char *bytes, std::int32_t table_first,
                                  std::int32_t table_end, walk_range range,
                                  const std::int32_t *__restrict unix_days, std::int32_t count,
                                  std::int32_t *__restrict day, std::int32_t *__restrict month,
                                  std::int32_t *__restrict year) {
  const auto first_year = static_cast<std::uint32_t>(table_first);
  // Rows of a year and the year before it: from the table's second year to
  // its last.
  const std::uint32_t rows = static_cast<std::uint32_t>(table_end) - first_year - 1;
  const auto range_first = static_cast<std::uint32_t>(range.first_day);
  const std::uint32_t range_days =
      static_cast<std::uint32_t>(range.last_day) - static_cast<std::uint32_t>(range.first_day);
  // Years are counted 33000 on (a multiple of 4), from -32769 on positive.
  constexpr std::uint32_t year_shift = 33000;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t day_number =
        static_cast<std::uint32_t>(unix_days[i]) + unix_epoch_day_number;
    // The last year anchored at or before the day: the anchor is 1461 y / 4
    // rounded down from year 0 on and rounded up before it, so that the
    // year is (4 d + 3) / 1461 from the anchor of year 0 on and 4 d / 1461
    // before it (d counted from that anchor), here shifted on.
    const std::uint32_t after = day_number - anchor_offset;
    const std::uint32_t from_year_zero = (after >> 31) ^ 1u;
    const std::uint32_t shifted_year = (4 * after + 3 * from_year_zero + year_shift * 1461) / 1461;
    const std::uint32_t any_row = shifted_year - (year_shift + first_year + 1);
    const bool taken = (day_number - range_first <= range_days) & (any_row < rows);
    const std::uint32_t row = taken ? any_row : 0;
    std::uint32_t before_entry = 0, entry = 0;
    two_entries(bytes, row, before_entry, entry);
    // The days since the year's anchor (365 y + y / 4 truncated), below
    // 366, beside its row (16 bits).
    const std::uint32_t quarter = ((shifted_year + 3 - 3 * from_year_zero) >> 2) - year_shift / 4;
    const std::uint32_t since = after - 365 * (shifted_year - year_shift) - quarter;
    day[i] = taken ? static_cast<std::int32_t>(row << 9 | (since & 511)) : -1;
    month[i] = static_cast<std::int32_t>(before_entry);
    year[i] = static_cast<std::int32_t>(entry);
  }
  std::uint32_t left = 0;
  // Days of years, codes and months in 16-bit lanes: eight to a vector, and
  // they multiply. Years and the outputs in 32 bits.
  using u16 = std::uint16_t;
  for (std::int32_t i = 0; i < count; ++i) {
    const auto packed = static_cast<std::uint32_t>(day[i]);
    const bool taken = packed >> 31 == 0;
    const u16 since = to_16(packed & 511);
    const auto y = static_cast<std::int32_t>((packed >> 9 & 0xffff) + first_year + 1);
    const auto before_entry = static_cast<std::uint32_t>(month[i]);
    const auto entry = static_cast<std::uint32_t>(year[i]);
    const u16 year_code = to_16(entry >> 13), before_code = to_16(before_entry >> 13);
    const u16 year_long = to_16(entry & 0x1fff), before_long = to_16(before_entry & 0x1fff);
    // Days from the anchor of the year before to the year's: 366 where the
    // rounding of 1461 y / 4 moves (y a multiple of 4 from year 1 on, 1
    // more than one before).
    const u16 gap =
        to_16(365u + static_cast<std::uint32_t>((y & 3) == static_cast<std::int32_t>(y <= 0)));
    // The first days of the year and the year before, from the year's
    // anchor (the year before's wraps below 0).
    const u16 year_first = code_offset_16(year_code);
    const u16 before_offset = code_offset_16(before_code);
    const u16 before_first = static_cast<u16>(before_offset - gap);
    const auto signed_16 = [](u16 a, u16 b) {
      return static_cast<std::int16_t>(static_cast<u16>(a - b));
    };
    const auto length_of = [](u16 code, u16 long_months, u16 offset_days) {
      const u16 leap = static_cast<u16>(code != static_cast<u16>(14 * offset_days));
      return static_cast<u16>(
          12 * 29 + 29 * leap +
          bits_set_13(static_cast<u16>(long_months & (0xfffu | std::uint32_t{leap} << 12))));
    };
    // Stepping down, the day lies in the year before when it is before the
    // year's first day. Stepping up (the estimate before the year), the
    // search starts at the year before, unless that ends for certain by
    // the day (its latest end: 146 days after its anchor and 13 months of
    // 30 days), and takes it when the day is before its end.
    bool in_before = signed_16(since, year_first) < 0;
    if constexpr (may_step_up) {
      const bool up = estimate_before_year(static_cast<std::int32_t>(since), y);
      const bool before_may_hold = static_cast<u16>(since + gap) < 2047 / 14 + 13 * 30;
      const auto before_end =
          static_cast<u16>(before_first + length_of(before_code, before_long, before_offset));
      const bool up_in_before = before_may_hold & (signed_16(since, before_end) < 0);
      in_before = (up & up_in_before) | (!up & in_before);
    }
    const u16 offset = static_cast<u16>(since - (in_before ? before_first : year_first));
    const u16 code = in_before ? before_code : year_code;
    const u16 long_months = in_before ? before_long : year_long;
    // A day outside the year it lies in by that (before its first day when
    // stepping up, past its end either way) turns the search back.
    const bool walks =
        taken & (offset < length_of(code, long_months, in_before ? before_offset : year_first));
    // Slots of 29 or 30 days put the day's slot at offset / 30 or the one
    // after (never past the twelfth, within the year's length).
    const u16 slot = static_cast<u16>(over_30_16(static_cast<u16>(offset & 511u)) & 15u);
    const u16 slot_bit = power_of_two(slot);
    const auto slot_start =
        static_cast<u16>(29 * slot + bits_set_13(static_cast<u16>(long_months & (slot_bit - 1))));
    const auto next_start =
        static_cast<u16>(slot_start + 29 + static_cast<u16>((long_months & slot_bit) != 0));
    const bool in_next = next_start <= offset;
    std::int32_t estimate = 0;
    bool fails = false;
    if constexpr (may_fail) {
      estimate = columns::estimate_or_zero<anchor_offset, estimate_divisor>(unix_days[i]);
      fails = (unix_days[i] > INT32_MAX - unix_epoch_day_number) | (estimate < table_first) |
              (estimate >= table_end);
    }
    day[i] = walks ? static_cast<std::int32_t>(
                         static_cast<u16>(offset - (in_next ? next_start : slot_start) + 1))
             : fails ? -1
                     : 0;
    month[i] = walks ? static_cast<std::int32_t>(slot + 1 + static_cast<u16>(in_next)) : 0;
    year[i] = walks ? y - static_cast<std::int32_t>(in_before) : estimate;
    left |= static_cast<std::uint32_t>(!walks & !fails);
  }
  return left != 0;
}

// The walk of a block of the days `days` describes.
bool walk_days(const walked_days &days, const unsigned char *bytes, std::int32_t table_first,
               std::int32_t table_end, walk_range range, const std::int32_t *unix_days,
               std::int32_t count, std::int32_t *day, std::int32_t *month, std::int32_t *year) {
  if (!days.every) {
    return days.below_down ? walk_block<true, true>(bytes, table_first, table_end, range, unix_days,
                                                    count, day, month, year)
                           : walk_block<false, true>(bytes, table_first, table_end, range,
                                                     unix_days, count, day, month, year);
  }
  return days.below_down ? walk_block<true, false>(bytes, table_first, table_end, range, unix_days,
                                                   count, day, month, year)
                         : walk_block<false, false>(bytes, table_first, table_end, range, unix_days,
                                                    count, day, month, year);
}

// The days of a block whose search fails at the estimate, as walk_block
// marks them; day 0 marks the others. True when it marked any.
bool estimate_block(std::int32_t table_first, std::int32_t table_end,
                    const std::int32_t *__restrict unix_days, std::int32_t count,
                    std::int32_t *__restrict day, std::int32_t *__restrict month,
                    std::int32_t *__restrict year) {
  std::uint32_t left = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t estimate =
        columns::estimate_or_zero<anchor_offset, estimate_divisor>(unix_days[i]);
    const bool fails = (unix_days[i] > INT32_MAX - unix_epoch_day_number) |
                       (estimate < table_first) | (estimate >= table_end);
    day[i] = fails ? -1 : 0;
    month[i] = 0;
    year[i] = estimate;
    left |= static_cast<std::uint32_t>(!fails);
  }
  return left != 0;
}

// One load: the four bytes that end with the entry, the last of the
// header's or the entry before's first, lie inside the table.
inline std::uint32_t entry_bits(const unsigned char *bytes, std::uint32_t row) {
  const unsigned char *at = bytes + 4 + 3 * std::size_t{row};
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t word = 0;
    std::memcpy(&word, at - 1, 4);
    return word >> 8;
  } else {
    return at[0] | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16;
  }
}

// Unix days to dates: 16-day buckets over days of one run of joined years,
// each a word that gives the month its first day lies in. Months are at
// least 29 days long, so a month begins at most once within a bucket:
//   bits 0-4   days into the bucket at which the next month begins, 1 to 16
//              (16: not within it)
//   bit 5      that month begins a new year
//   bits 6-10  days of the month before the bucket's first day
//   bits 11-14 the month's slot
//   bits 16-31 its year, counted from the run's first
// The buckets live on the call's stack: 8192 of them, 32 KB, some 358 years.
constexpr std::int32_t index_buckets = 8192;

struct day_index {
  std::int32_t first_day = 0;
  std::uint32_t days = 0; // none indexed
  std::int32_t run_first = 0;
  std::int32_t run_last = -1;
};

// The years from `low` to `high` of the table, longest run of years that
// each begin where the year before ends.
struct year_run {
  std::int64_t first = 0;
  std::int64_t last = -1; // none
};

year_run longest_joined_run(const table_view &table, std::int64_t low, std::int64_t high) {
  year_run best;
  std::int64_t run_first = low;
  std::int64_t previous_next = INT64_MIN;
  for (std::int64_t y = low; y <= high; ++y) {
    const year_span span = table.span(y);
    if (span.first != previous_next) {
      run_first = y;
    }
    if (y - run_first > best.last - best.first) {
      best = {run_first, y};
    }
    previous_next = span.next;
  }
  return best;
}

// A day of the buckets, whose estimate lies in the run, lies in one year of
// the run, and the search from the estimate steps through years of the run
// that lay out, each before or after the day, to that year: the buckets'
// year is the search's, with its leap month as the last layout's.
// Where an index of a column's days lies: the days from first_day to
// before end_day, of the run of joined years from run_first to run_last,
// in bucket_count buckets (none: 0).
struct index_plan {
  std::int64_t first_day = 0, end_day = 0;
  year_run run;
  std::int32_t bucket_count = 0;
};

// The index for a column, where it pays for itself and holds no more
// buckets than `capacity`.
index_plan plan_index(const table_view &table, const std::int32_t *unix_days, std::int32_t count,
                      std::int64_t capacity) {
  index_plan plan;
  if (table.end <= table.first) {
    return plan;
  }
  std::int32_t low = 0, high = 0;
  columns::range_of(unix_days, count, low, high);
  // The column's days among the table's, and the years that may hold
  // them or be their estimates.
  const std::int64_t low_day =
      std::max(std::int64_t{low} + unix_epoch_day_number, anchor(table.first));
  const std::int64_t high_day = std::min(std::int64_t{high} + unix_epoch_day_number,
                                         latest_following_first_day(table.end - 1) - 1);
  if (low_day > high_day || (high_day - low_day) / 16 >= capacity) {
    return plan;
  }
  const std::int64_t low_year =
      std::max(table.first, std::min<std::int64_t>(estimate_of(static_cast<std::int32_t>(low_day)),
                                                   first_year_ending_after(low_day)));
  const std::int64_t high_year = std::min(
      table.end - 1, std::max<std::int64_t>(estimate_of(static_cast<std::int32_t>(high_day)),
                                            last_year_anchored_by(high_day)));
  if (low_year > high_year || (high_day - low_day) / 16 + 16 * (high_year - low_year) >
                                  day_index_stores_per_element * count) {
    return plan;
  }
  plan.run = longest_joined_run(table, low_year, high_year);
  if (plan.run.last < plan.run.first) {
    return plan;
  }
  plan.first_day = std::max(low_day, table.span(plan.run.first).first);
  plan.end_day = std::min(high_day + 1, table.span(plan.run.last).next);
  if (plan.first_day < plan.end_day) {
    plan.bucket_count = static_cast<std::int32_t>((plan.end_day - plan.first_day + 15) / 16);
  }
  return plan;
}

// Writes the buckets of a plan.
day_index fill_index(const table_view &table, const index_plan &plan, std::uint32_t *buckets) {
  std::int32_t filled = 0;
  for (std::int64_t y = plan.run.first; y <= plan.run.last && filled < plan.bucket_count; ++y) {
    const table_year entry = table.entry(y);
    std::int64_t month_first = table.span(y).first;
    const std::uint32_t slots = entry.code % 14 != 0 ? 13 : 12;
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
      const std::int64_t month_end = month_first + 29 + (entry.long_months >> slot & 1);
      for (; filled < plan.bucket_count; ++filled) {
        const std::int64_t bucket_first = plan.first_day + 16 * std::int64_t{filled};
        if (bucket_first >= month_end) {
          break;
        }
        const auto next_month =
            static_cast<std::uint32_t>(std::min<std::int64_t>(month_end - bucket_first, 16));
        const bool new_year = slot + 1 == slots;
        buckets[filled] = static_cast<std::uint32_t>(y - plan.run.first) << 16 | slot << 11 |
                          static_cast<std::uint32_t>(bucket_first - month_first) << 6 |
                          std::uint32_t{new_year} << 5 | next_month;
      }
      month_first = month_end;
    }
  }
  return {static_cast<std::int32_t>(plan.first_day),
          static_cast<std::uint32_t>(plan.end_day - plan.first_day),
          static_cast<std::int32_t>(plan.run.first), static_cast<std::int32_t>(plan.run.last)};
}

// One block without exits: the days of the index by a lookup, the days
// whose search fails at the estimate, which lies outside the table (and
// Unix days whose day number would leave 32 bits), by arithmetic; day 0
// marks the others. True when it marked any. Kept out of line: inlined into
// its caller, the loop no longer vectorises.
[[gnu::noinline]] bool dates_block(const day_index &index, const std::uint32_t *__restrict buckets,
                                   std::int32_t table_first, std::int32_t table_end,
                                   const std::int32_t *__restrict unix_days, std::int32_t count,
                                   std::int32_t *__restrict day, std::int32_t *__restrict month,
                                   std::int32_t *__restrict year) {
  const auto first_day = static_cast<std::uint32_t>(index.first_day);
  const std::uint32_t days = index.days;
  const auto run_first = static_cast<std::uint32_t>(index.run_first);
  const auto run_years = static_cast<std::uint32_t>(index.run_last) - run_first;
  std::uint32_t left = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t unix_day = unix_days[i];
    const bool valid = unix_day <= INT32_MAX - unix_epoch_day_number;
    const auto day_number = static_cast<std::uint32_t>(unix_day) + unix_epoch_day_number;
    const std::int32_t estimate =
        columns::estimate_or_zero<anchor_offset, estimate_divisor>(unix_day);
    const std::uint32_t offset = day_number - first_day;
    const bool indexed =
        valid & (offset < days) & (static_cast<std::uint32_t>(estimate) - run_first <= run_years);
    // A masked, signed index: the compiler gathers through nothing else.
    const std::uint32_t word =
        buckets[static_cast<std::int32_t>(offset >> 4 & (0u - std::uint32_t{indexed}))];
    const std::uint32_t into = offset & 15;
    const std::uint32_t next_month = word & 31;
    const bool in_next = into >= next_month;
    const bool new_year = in_next & ((word >> 5 & 1) != 0);
    const std::uint32_t slot = word >> 11 & 15;
    const std::uint32_t found_day = in_next ? into - next_month + 1 : (word >> 6 & 31) + into + 1;
    const std::uint32_t found_month = new_year ? 1 : slot + 1 + std::uint32_t{in_next};
    const std::uint32_t found_year = run_first + (word >> 16) + std::uint32_t{new_year};
    const bool fails = !valid | (estimate < table_first) | (estimate >= table_end);
    day[i] = indexed ? static_cast<std::int32_t>(found_day) : (fails ? -1 : 0);
    month[i] = indexed ? static_cast<std::int32_t>(found_month) : 0;
    year[i] = indexed ? static_cast<std::int32_t>(found_year) : estimate;
    left |= static_cast<std::uint32_t>(!indexed & !fails);
  }
  return left != 0;
}

// An element left to the search on the table's bounds, with the layouts'
// result and effects. True when it laid out a year.
bool search_element(const table_view &table, std::int32_t day_number, std::int32_t &day,
                    std::int32_t &month, std::int32_t &year) {
  table_year laid_out{};
  if (!date_on_table(table, day_number, day, month, year, laid_out)) {
    day = -1;
    month = 0;
  }
  if (laid_out.in_table) {
    last_intercalary_month.store(intercalary_month(laid_out.code), std::memory_order_relaxed);
  }
  return laid_out.in_table;
}

// The elements of a block of a column, each by the index when there is
// one, else by its walk, and what neither converts by the arithmetic of
// its failure or by the search. `at` is the block's first element in the
// column; `last_searched` the last element whose search laid out a year.
struct block_converter {
  const table_view &table;
  const day_index &index;
  const std::uint32_t *buckets;
  walk_range range;
  std::int32_t table_first, table_end;
  std::int32_t last_searched = -1;

  void convert(std::int32_t at, const std::int32_t *unix_days, std::int32_t n, std::int32_t *day,
               std::int32_t *month, std::int32_t *year) {
    const bool walks = range.first_day <= range.last_day;
    bool left = true;
    if (index.days != 0) {
      left = dates_block(index, buckets, table_first, table_end, unix_days, n, day, month, year);
    } else if (walks) {
      const walked_days days = walked_days_of(range, unix_days, n);
      left = days.any ? walk_days(days, table.bytes, table_first, table_end, range, unix_days, n,
                                  day, month, year)
                      : estimate_block(table_first, table_end, unix_days, n, day, month, year);
    }
    if (!left) {
      return;
    }
    for (std::int32_t i = 0; i < n; ++i) {
      if (index.days != 0 ? day[i] != 0 : (walks && day[i] != 0)) {
        continue; // converted, or failed at the estimate
      }
      // Days the index leaves take the walk; what neither converts fails at
      // the estimate where that lies outside the table, else the search
      // decides.
      if (index.days != 0 && walks &&
          !walk_block<true, true>(table.bytes, table_first, table_end, range, unix_days + i, 1,
                                  day + i, month + i, year + i)) {
        continue;
      }
      std::int32_t day_number = 0;
      if (!store_day_number(std::int64_t{unix_days[i]} + unix_epoch_day_number, day_number)) {
        day[i] = -1;
        month[i] = 0;
        year[i] = 0;
      } else if (const std::int32_t estimate = estimate_of(day_number);
                 estimate < table_first || estimate >= table_end) {
        day[i] = -1;
        month[i] = 0;
        year[i] = estimate;
      } else if (search_element(table, day_number, day[i], month[i], year[i])) {
        last_searched = at + i;
      }
    }
  }
};

std::int32_t chinese_dates_of_days(const std::int32_t *unix_days, std::int32_t count,
                                   std::int32_t *day, std::int32_t *month, std::int32_t *year) {
  const table_view table = installed_view();
  if (table.bytes == nullptr) {
    return 0; // every element fails through the plain path
  }
  // The index on the stack where it fits there, else in the tail of the
  // column of years, which the call writes last: its elements convert into
  // the day and month columns first, each date packed into its day and its
  // year into its month, and are unpacked once the index is done with.
  std::uint32_t stack_buckets[index_buckets];
  const index_plan plan = plan_index(table, unix_days, count, count);
  std::uint32_t *buckets = stack_buckets;
  std::int32_t tail = count;
  if (plan.bucket_count > index_buckets) {
    tail = count - plan.bucket_count;
    // int32 storage read as uint32: a signed type's unsigned counterpart
    // may alias it.
    buckets = reinterpret_cast<std::uint32_t *>(year + tail);
  }
  const day_index index = plan.bucket_count > 0 ? fill_index(table, plan, buckets) : day_index{};
  block_converter converter{table,
                            index,
                            buckets,
                            walk_range_of(table),
                            static_cast<std::int32_t>(table.first),
                            static_cast<std::int32_t>(std::max(table.end, table.first))};
  for (std::int32_t done = 0; done < tail; done += columns::block_size) {
    const std::int32_t n = std::min(columns::block_size, tail - done);
    converter.convert(done, unix_days + done, n, day + done, month + done, year + done);
  }
  for (std::int32_t done = tail; done < count; done += columns::block_size) {
    const std::int32_t n = std::min(columns::block_size, count - done);
    std::int32_t block_day[columns::block_size], block_month[columns::block_size],
        block_year[columns::block_size];
    converter.convert(done, unix_days + done, n, block_day, block_month, block_year);
    for (std::int32_t i = 0; i < n; ++i) {
      day[done + i] = (block_day[i] & 0xff) | block_month[i] << 8;
      month[done + i] = block_year[i];
    }
  }
  for (std::int32_t i = tail; i < count; ++i) {
    year[i] = month[i];
    month[i] = day[i] >> 8;
    day[i] = static_cast<std::int8_t>(day[i] & 0xff);
  }
  // After the last search with an effect, the last element converted
  // otherwise (a date, where the days that fail at the estimate have day -1)
  // laid out its year last.
  for (std::int32_t i = count - 1; i > converter.last_searched; --i) {
    if (day[i] > 0) {
      last_intercalary_month.store(intercalary_month(table.entry(year[i]).code),
                                   std::memory_order_relaxed);
      break;
    }
  }
  return count;
}

// Dates to Unix days: a row of sixteen Unix days for each table year, the
// day before the first day of each slot 0 to 12 as the layout and the month
// sum give it, then padding, so that a lookup by year and slot loads one
// 32-bit word. Rows live on the call's stack, 512 years (32 KB), filled as
// the column's blocks reach new years, at most row_stores_per_element
// stores an element; when a block spans more years than that, rows for the
// years of the rest of the column may go in its tail, which the call writes
// last. Dates that neither holds convert from their years' entries.
constexpr std::int32_t row_length = 16;
constexpr std::int32_t stack_row_years = 512;

// The slot a month counts from: months below 1 count as month 1, and a
// month above 13 fails whatever its slot.
constexpr std::int32_t slot_of_month(std::int32_t month) {
  return month < 1 ? 0 : (month > 13 ? 12 : month - 1);
}

// The rows of the years from first_year to before end_year.
void fill_rows(const table_view &table, std::int64_t first_year, std::int64_t end_year,
               std::int32_t *rows) {
  for (std::int64_t y = first_year; y < end_year; ++y) {
    const table_year entry = table.entry(y);
    auto before = static_cast<std::int32_t>(bounds_of(static_cast<std::int32_t>(y), entry).first -
                                            1 - unix_epoch_day_number);
    std::int32_t *row = rows + row_length * (y - first_year);
    for (std::int32_t slot = 0; slot < row_length; ++slot) {
      row[slot] = before;
      before += slot < 12 ? 29 + static_cast<std::int32_t>(entry.long_months >> slot & 1) : 0;
    }
  }
}

// The dates of a block by the rows of `years` years (at least one) from
// first_year; a date of another year fails. True when there was any, which
// is right only where its year is not in the table.
bool rows_block(const std::int32_t *__restrict rows, std::int32_t first_year, std::uint32_t years,
                std::int32_t *__restrict unix_days, std::int32_t count,
                const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                const std::int32_t *__restrict year) {
  std::uint32_t missing = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t row =
        static_cast<std::uint32_t>(year[i]) - static_cast<std::uint32_t>(first_year);
    const bool held = row < years;
    const std::int32_t m = month[i];
    const auto at = static_cast<std::int32_t>(
        (row * row_length + static_cast<std::uint32_t>(slot_of_month(m))) &
        (0u - std::uint32_t{held}));
    const std::int32_t unix_day = columns::unix_day_of(rows[at], day[i], m);
    unix_days[i] = held ? unix_day : -unix_epoch_day_number;
    missing |= std::uint32_t{!held};
  }
  return missing != 0;
}

// Each date from its year's entry: the first day, and the long months
// before its slot. Without branches, which dates of years in and out of
// the table would mispredict: a date of another year reads the first
// year's entry, then fails. Two loops: the first loads each entry into the
// Unix day (loads at byte offsets keep a loop from vectorising), the second
// decodes it and vectorises.
void entries_block(const table_view &table, std::int32_t *__restrict unix_days, std::int32_t count,
                   const std::int32_t *__restrict day, const std::int32_t *__restrict month,
                   const std::int32_t *__restrict year) {
  const auto years = static_cast<std::uint32_t>(std::max<std::int64_t>(table.end - table.first, 0));
  if (years == 0) {
    for (std::int32_t i = 0; i < count; ++i) {
      unix_days[i] = -unix_epoch_day_number;
    }
    return;
  }
  const auto first = static_cast<std::uint32_t>(table.first);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t any_row = static_cast<std::uint32_t>(year[i]) - first;
    const std::uint32_t row = any_row < years ? any_row : 0;
    unix_days[i] = static_cast<std::int32_t>(entry_bits(table.bytes, row));
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const bool held = static_cast<std::uint32_t>(year[i]) - first < years;
    const auto bits = static_cast<std::uint32_t>(unix_days[i]);
    // The anchor of a year of 16 bits: 1461 y / 4, rounded down from year 0
    // on and up before it.
    const std::int32_t y = year[i];
    const std::int32_t y_held = held ? y : static_cast<std::int32_t>(first);
    const auto anchor_of =
        static_cast<std::uint32_t>((1461 * y_held + (y_held >> 31 & 3)) >> 2) + anchor_offset;
    // The days into the year before the slot, in 16-bit lanes.
    const std::int32_t m = month[i];
    const std::uint16_t slot = to_16(static_cast<std::uint32_t>(slot_of_month(m)));
    const std::uint16_t long_months = to_16(bits & 0x1fff);
    const auto into_year = static_cast<std::uint16_t>(
        code_offset_16(to_16(bits >> 13)) + 29 * slot +
        bits_set_13(static_cast<std::uint16_t>(long_months & (power_of_two(slot) - 1))));
    const std::uint32_t before = anchor_of + into_year - 1 - unix_epoch_day_number;
    const std::int32_t unix_day =
        columns::unix_day_of(static_cast<std::int32_t>(before), day[i], m);
    unix_days[i] = held ? unix_day : -unix_epoch_day_number;
  }
}

std::int32_t chinese_days_of_dates(std::int32_t *unix_days, std::int32_t count,
                                   const std::int32_t *day, const std::int32_t *month,
                                   const std::int32_t *year) {
  const table_view table = installed_view();
  if (table.bytes == nullptr) {
    return 0; // every date fails through the plain path
  }
  // The stack's rows: years from stack_first, filled from filled_first to
  // before filled_end.
  std::int32_t stack_rows[row_length * stack_row_years];
  std::int64_t stack_first = 0, filled_first = 0, filled_end = 0;
  std::int64_t stores_left = row_stores_per_element * std::int64_t{count};
  const auto stack_block = [&](std::int32_t at, std::int32_t n) {
    return rows_block(&stack_rows[row_length * (filled_first - stack_first)],
                      static_cast<std::int32_t>(filled_first),
                      static_cast<std::uint32_t>(filled_end - filled_first), unix_days + at, n,
                      day + at, month + at, year + at);
  };
  // The tail's rows, of the years from tail_first to before tail_end, from
  // element `tail` on (none: count).
  std::int32_t tail = count;
  std::int64_t tail_first = 0, tail_end = 0;
  bool tail_tried = false;
  // The dates of a block that rows from rows_first to before rows_end left
  // failed although their years are in the table: each from its entry.
  const auto entries_beyond = [&](std::int32_t at, std::int32_t n, std::int64_t rows_first,
                                  std::int64_t rows_end) {
    for (std::int32_t i = at; i < at + n; ++i) {
      if (table.holds(year[i]) && (year[i] < rows_first || year[i] >= rows_end)) {
        entries_block(table, unix_days + i, 1, day + i, month + i, year + i);
      }
    }
  };
  for (std::int32_t done = 0; done < count;) {
    const std::int32_t n = std::min(columns::block_size, (done < tail ? tail : count) - done);
    if (done < tail && tail < count) {
      if (rows_block(unix_days + tail, static_cast<std::int32_t>(tail_first),
                     static_cast<std::uint32_t>(tail_end - tail_first), unix_days + done, n,
                     day + done, month + done, year + done)) {
        entries_beyond(done, n, tail_first, tail_end);
      }
      done += n;
      continue;
    }
    // Most blocks keep to the years of the rows so far.
    const bool some = filled_first < filled_end;
    if (some && !stack_block(done, n)) {
      done += n;
      continue;
    }
    // The block's years in the table, found while they are in the cache.
    std::int32_t low = 0, high = 0;
    columns::range_of(year + done, n, low, high);
    const std::int64_t first = std::max<std::int64_t>(low, table.first);
    const std::int64_t end = std::min<std::int64_t>(std::int64_t{high} + 1, table.end);
    if (first >= end || (some && first >= filled_first && end <= filled_end)) {
      // The dates the rows left are of other years; or every date's is.
      for (std::int32_t i = done; !some && i < done + n; ++i) {
        unix_days[i] = -unix_epoch_day_number;
      }
      done += n;
      continue;
    }
    // The rows so far and the block's, where they fit the stack's frame,
    // else the block's alone; and some years either side, where the budget
    // allows, for the blocks that follow (days in order reach a new year
    // every block or two).
    std::int64_t want_first = some ? std::min(first, filled_first) : first;
    std::int64_t want_end = some ? std::max(end, filled_end) : end;
    std::int64_t frame_first = stack_first;
    if (want_first < frame_first || want_end > frame_first + stack_row_years) {
      frame_first = want_first = first;
      want_end = end;
    }
    const bool rebased = frame_first != stack_first || !some;
    const auto stores_for = [&](std::int64_t from, std::int64_t to) {
      return row_length * ((to - from) - (rebased ? 0 : filled_end - filled_first));
    };
    if (want_end <= frame_first + stack_row_years &&
        stores_for(want_first, want_end) <= stores_left) {
      constexpr std::int64_t ahead_years = 32;
      const std::int64_t wider_first =
          std::max({want_first - ahead_years, table.first, frame_first});
      const std::int64_t wider_end =
          std::min({want_end + ahead_years, table.end, frame_first + stack_row_years});
      if (stores_for(wider_first, wider_end) <= stores_left) {
        want_first = wider_first;
        want_end = wider_end;
      }
      stores_left -= stores_for(want_first, want_end);
      if (rebased) {
        stack_first = filled_first = filled_end = frame_first;
      }
      fill_rows(table, want_first, std::max(want_first, filled_first),
                &stack_rows[row_length * (want_first - stack_first)]);
      const std::int64_t after = std::max(filled_end, want_first);
      fill_rows(table, after, want_end, &stack_rows[row_length * (after - stack_first)]);
      filled_first = want_first;
      filled_end = want_end;
      stack_block(done, n);
      done += n;
      continue;
    }
    if (!tail_tried) {
      // Too many years for the stack: rows of the block's years and some
      // more in the column's tail, where they cost at most a quarter of the
      // rest; the dates of other years convert from their entries.
      tail_tried = true;
      const std::int64_t margin = (end - first) / 32;
      const std::int64_t rows_first = std::max(first - margin, table.first);
      const std::int64_t rows_end = std::min(end + margin, table.end);
      const std::int64_t size = row_length * (rows_end - rows_first);
      if (4 * size <= count - done) {
        tail = static_cast<std::int32_t>(count - size);
        tail_first = rows_first;
        tail_end = rows_end;
        fill_rows(table, tail_first, tail_end, unix_days + tail);
        continue;
      }
    }
    if (some) {
      entries_beyond(done, n, filled_first, filled_end);
    } else {
      entries_block(table, unix_days + done, n, day + done, month + done, year + done);
    }
    done += n;
  }
  // Every date of a table year lays that year out.
  for (std::int32_t i = count - 1; i >= 0; --i) {
    if (table.holds(year[i])) {
      last_intercalary_month.store(intercalary_month(table.entry(year[i]).code),
                                   std::memory_order_relaxed);
      break;
    }
  }
  return count;
}

} // namespace

// A host's table need not join up: no joined days.
const calendar_shortcuts chinese_shortcuts = {
    .start_search = chinese_search_start,
    .date_of_day = chinese_date_of_day,
    .day_of_date = chinese_day_of_date,
    .dates_of_days = chinese_dates_of_days,
    .days_of_dates = chinese_days_of_dates,
};

} // namespace tessaly
