// Chinese lunisolar calendar from a year table that the host supplies.
//
// The library computes no astronomy: each table entry says which month slots
// are long (30 days rather than 29), whether the year has a leap month and
// after which month, and how many days after a nominal anchor the year
// begins. The anchor of year y, 365 y + y / 4 days after the anchor of year
// 0, runs about a month and a half before the earliest possible new year.
//
// Table layout, little-endian, read byte by byte so that neither alignment
// nor host byte order matters:
//   0  int16  year_count
//   2  int16  first_year
//   4  3 * year_count bytes: one 24-bit entry per year from first_year on,
//      bits 0-12 long months, bits 13-23 X = 14 * new-year offset + leap month.
#include "calendar.hpp"
#include "shortcuts.hpp"
#include "tessaly.h"
#include "year_search.hpp"

#include <atomic>
#include <bit>

namespace tessaly {
namespace {

// Process-wide: the host's table and the leap month of the year laid out
// last. Relaxed atomics give the plain-variable semantics hosts expect
// (the last writer wins) without a data race when they convert from
// several threads.
std::atomic<const unsigned char *> installed_table{nullptr};
std::atomic<std::int32_t> last_intercalary_month{0};

// The anchor of year 0; the search estimates 365-day years from it.
constexpr std::int32_t anchor_offset = 757862;
constexpr std::int32_t estimate_divisor = 365;

constexpr std::int32_t estimate_of(std::int32_t day_number) {
  return estimate_year(day_number, anchor_offset, estimate_divisor);
}

std::int16_t read_int16(const unsigned char *bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

// One year's entry of the installed table.
struct table_year {
  bool in_table;
  std::uint32_t long_months; // bit i: slot i + 1 has 30 days
  std::uint32_t code;        // 14 * new-year offset + the month the leap month follows
};

// The entry of a year in a table of `count` years from `first`.
table_year read_year(const unsigned char *table, std::int64_t first, std::int64_t count,
                     std::int32_t year) {
  const std::int64_t index = std::int64_t{year} - first;
  if (index < 0 || index >= count) {
    return {false, 0, 0};
  }
  const unsigned char *entry = table + 4 + 3 * index;
  const std::uint32_t value =
      entry[0] | std::uint32_t{entry[1]} << 8 | std::uint32_t{entry[2]} << 16;
  return {true, value & 0x1fff, value >> 13};
}

// What a layout of the year stores as the leap month.
constexpr std::int32_t intercalary_month(std::uint32_t code) {
  return code % 14 != 0 ? static_cast<std::int32_t>(code % 14) + 1 : 0;
}

// The anchor of a year: no year of any table begins before it, nor later
// than 146 days (the largest offset) after it, and no year is longer than 13
// months of 30 days. y / 4 truncates toward zero as the table format
// defines.
constexpr std::int64_t anchor(std::int64_t year) {
  return 365 * year + year / 4 + anchor_offset;
}
constexpr std::int64_t latest_following_first_day(std::int64_t year) {
  return anchor(year) + 2047 / 14 + 13 * 30;
}

std::int32_t chinese_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  const unsigned char *table = installed_table.load(std::memory_order_relaxed);
  if (table == nullptr) {
    return layout_unavailable;
  }
  // A negative count rejects every year.
  const table_year entry = read_year(table, read_int16(table + 2), read_int16(table), year);
  if (!entry.in_table) {
    return layout_outside_table;
  }
  for (int i = 0; i < 13; ++i) {
    month_days[i] = (entry.long_months >> i & 1) != 0 ? 30 : 29;
  }
  // The leap month follows month code % 14; 13 names no month but keeps
  // the thirteenth slot like 1 to 12 do.
  last_intercalary_month.store(intercalary_month(entry.code), std::memory_order_relaxed);
  if (entry.code % 14 == 0) {
    month_days[12] = 0;
  }
  // Years of a table lie within 16 bits, so the first day fits.
  bounds[0] = static_cast<std::int32_t>(anchor(year) + entry.code / 14);
  return layout_ok;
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
    // The last year whose anchor is at or before the day. The anchor is
    // 1461 y / 4 rounded down from year 0 on and rounded up before it.
    const std::int64_t days_after = day - anchor_offset;
    const std::int64_t year =
        days_after >= 0 ? (4 * days_after + 3) / 1461 : floor_div(4 * days_after, 1461);
    // Every skipped year begins at or after its anchor, the first of them
    // at the anchor of the year after the start.
    return year >= first
               ? search_start{static_cast<std::int32_t>(year), -1, estimate, true, anchor(year + 1)}
               : from_estimate;
  }
  if (latest_following_first_day(estimate) <= day) {
    // The first year that may still end after the day.
    std::int64_t year = floor_div(4 * (day - anchor_offset - 536), 1461);
    while (latest_following_first_day(year) > day) {
      --year;
    }
    while (latest_following_first_day(year) <= day) {
      ++year;
    }
    // Every skipped year ends by the latest end of the year before the start.
    return year < end
               ? search_start{static_cast<std::int32_t>(year),     1, estimate, true, INT64_MAX,
                              latest_following_first_day(year - 1)}
               : from_estimate;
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

// Bits set among the low 13, from a small table: the processors the
// library is built for need not count bits in one instruction.
struct bit_counts {
  std::uint8_t of[128];
};
constexpr bit_counts make_bit_counts() {
  bit_counts out{};
  for (unsigned i = 0; i < 128; ++i) {
    out.of[i] = static_cast<std::uint8_t>(std::popcount(i));
  }
  return out;
}
constexpr bit_counts seven_bit_counts = make_bit_counts();
constexpr std::uint32_t long_slots(std::uint32_t thirteen_bits) {
  return seven_bit_counts.of[thirteen_bits & 127] + seven_bit_counts.of[thirteen_bits >> 7 & 63];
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

// The search, walked on the table's bounds alone: when it finds the day's
// year it stores that year's leap month, as the layouts would have left
// it, and gives the date. A search that fails leaves everything to the
// general one, which repeats it with its layouts.
bool chinese_date_of_day(std::int32_t day_number, std::int32_t &day, std::int32_t &month,
                         std::int32_t &year) {
  const unsigned char *table = installed_table.load(std::memory_order_relaxed);
  if (table == nullptr) {
    return false;
  }
  const std::int64_t first = read_int16(table + 2);
  const std::int64_t count = read_int16(table);
  table_year entry{};
  year_span bounds{};
  const auto bounds_from_table = [&](std::int32_t y, year_span &span) {
    entry = read_year(table, first, count, y);
    if (!entry.in_table) {
      return false;
    }
    span = bounds = bounds_of(y, entry);
    return span.next <= INT32_MAX;
  };
  std::int32_t found = 0;
  search_path unused_path;
  if (!search_year(day_number, start_in(day_number, first, first + count), found, unused_path,
                   bounds_from_table)) {
    return false;
  }
  last_intercalary_month.store(intercalary_month(entry.code), std::memory_order_relaxed);
  // The slot begun last: slots of 29 or 30 days put it at offset / 30 or
  // the slot after.
  const auto offset = static_cast<std::int32_t>(day_number - bounds.first);
  std::int32_t slot = offset / 30;
  if (slot < 12 && days_before_slot(entry.long_months, slot + 1) <= offset) {
    ++slot;
  }
  month = slot + 1;
  day = offset - days_before_slot(entry.long_months, slot) + 1;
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
  const year_span bounds = bounds_of(year, entry);
  if (bounds.next > INT32_MAX || month > 13) {
    return 0;
  }
  const std::int32_t slots_before = month > 1 ? month - 1 : 0;
  const std::int64_t day_number =
      bounds.first + days_before_slot(entry.long_months, slots_before) + day - 1;
  std::int32_t result = 0;
  return store_day_number(day_number, result) ? result : 0;
}

// A host's table need not join up: no joined days.
constexpr calendar_shortcuts chinese_shortcuts = {
    .start_search = chinese_search_start,
    .date_of_day = chinese_date_of_day,
    .day_of_date = chinese_day_of_date,
};

} // namespace

const calendar_rule chinese_calendar = {
    .layout = chinese_year,
    .estimate_offset = anchor_offset,
    .estimate_divisor = estimate_divisor,
    .shortcuts = &chinese_shortcuts,
};

} // namespace tessaly

extern "C" {

void set_chinese_calendar_data(const void *table) {
  tessaly::installed_table.store(static_cast<const unsigned char *>(table),
                                 std::memory_order_relaxed);
}

std::int32_t get_chinese_intercalary_month(void) {
  return tessaly::last_intercalary_month.load(std::memory_order_relaxed);
}

} // extern "C"
