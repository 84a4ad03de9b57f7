// What every call must satisfy, checked by the fuzz harnesses after each
// call. A violation prints what it saw and aborts, so that libFuzzer keeps
// the input.
#ifndef TESSALY_FUZZ_INVARIANTS_HPP
#define TESSALY_FUZZ_INVARIANTS_HPP

#include "core/calendars.hpp"
#include "tessaly.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz {

using std::int32_t;
using std::int64_t;
using std::uint32_t;

// Outputs are preset to this, so that an output the call must leave alone
// shows when it was written. No year estimate comes near it.
inline constexpr int32_t unwritten = 0x5eed5eed;
inline constexpr int32_t unix_epoch = 2440588;
inline constexpr int32_t last_julian_day_number = 2299160;

template <typename... Args> [[noreturn]] void violated(const char *format, Args... args) {
  std::fprintf(stderr, "invariant violated: ");
  std::fprintf(stderr, format, args...);
  std::fputc('\n', stderr);
  std::abort();
}

#define FUZZ_REQUIRE(condition, ...)                                                               \
  do {                                                                                             \
    if (!(condition)) {                                                                            \
      ::fuzz::violated(__VA_ARGS__);                                                               \
    }                                                                                              \
  } while (false)

// A layout with room for every calendar's positions (13; 53 ISO weeks, 20
// Bahá'í months) and one byte more.
struct layout {
  int32_t status;
  int32_t bounds[2];
  std::int8_t months[tessaly::long_month_slots];
};

inline layout lay_out(int64_t year, uint32_t calendar) {
  layout l{};
  l.status = tessaly::long_year_layout(static_cast<int32_t>(year), l.bounds, l.months, calendar);
  return l;
}

inline int32_t positions_of(uint32_t rule) {
  return tessaly::month_positions_of(rule);
}

inline bool fits_int32(int64_t v) {
  return v >= INT32_MIN && v <= INT32_MAX;
}

// ---------------------------------------------------------------------------
// Values that reach the interesting places more often than uniform ones.

inline uint32_t any_calendar(FuzzedDataProvider &in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange<uint32_t>(0, tessaly::calendar_count)
                          : in.ConsumeIntegral<uint32_t>();
}

// The edges of the column forms' reach: the 32-bit forms' Unix days and
// years, and the years of the tables of years (Hebrew, French Republican,
// range-table Persian, Umm al-Qura, the Bahá'í Naw-Rúz days).
inline constexpr int32_t reach_unix_days[] = {-12000000, 12000000};
inline constexpr int32_t reach_years[] = {-30000, 30000, -1000, 10999, -6000, 6000, -1096,
                                          2327,   1300,  1600,  -13,   13,    172,  1221};

inline int32_t any_day_number(FuzzedDataProvider &in) {
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
  case 5:
    return unix_epoch + in.PickValueInArray(reach_unix_days) + in.ConsumeIntegralInRange(-40, 40);
  case 0:
    return unix_epoch + in.ConsumeIntegral<std::int16_t>() * 16 + in.ConsumeIntegralInRange(0, 15);
  case 1:
    return INT32_MIN + in.ConsumeIntegralInRange<int32_t>(0, 1 << 24);
  case 2:
    return INT32_MAX - in.ConsumeIntegralInRange<int32_t>(0, 1 << 24);
  case 3: // days of Chinese table years
    return 757862 + 365 * in.ConsumeIntegral<std::int16_t>() + in.ConsumeIntegralInRange(0, 800);
  default:
    return in.ConsumeIntegral<int32_t>();
  }
}

inline int32_t any_year(FuzzedDataProvider &in) {
  switch (in.ConsumeIntegralInRange<int>(0, 4)) {
  case 4:
    return in.PickValueInArray(reach_years) + in.ConsumeIntegralInRange(-3, 3);
  case 0:
    return in.ConsumeIntegral<std::int16_t>();
  case 1: // near the edges of the 32-bit domains
    return (in.ConsumeBool() ? 1 : -1) * (5870000 + in.ConsumeIntegralInRange(0, 200000));
  case 2:
    return in.ConsumeIntegralInRange(-1200, 2400);
  default:
    return in.ConsumeIntegral<int32_t>();
  }
}

inline int32_t any_small_or_large(FuzzedDataProvider &in, int32_t lo, int32_t hi) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange(lo, hi) : in.ConsumeIntegral<int32_t>();
}

// ---------------------------------------------------------------------------
// The installed Chinese table as the harnesses know it, decoded here
// independently of the library.

struct chinese_table {
  std::vector<unsigned char> bytes; // exactly as long as its year count says
  bool installed = false;

  int32_t year_count() const { return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8); }
  int32_t first_year() const { return static_cast<std::int16_t>(bytes[2] | bytes[3] << 8); }
  bool has_year(int64_t year) const {
    return installed && year >= first_year() && year - first_year() < year_count();
  }
  uint32_t entry(int64_t year) const {
    const unsigned char *e = bytes.data() + 4 + 3 * (year - first_year());
    return e[0] | uint32_t{e[1]} << 8 | uint32_t{e[2]} << 16;
  }
  int32_t intercalary(int64_t year) const {
    const uint32_t leap_after = (entry(year) >> 13) % 14;
    return leap_after == 0 ? 0 : static_cast<int32_t>(leap_after) + 1;
  }
  // Whether every year begins where the one before ends, so that the year
  // search must find every day of the table reachable from its estimate.
  bool joined() const {
    for (int64_t y = first_year(); y + 1 < int64_t{first_year()} + year_count(); ++y) {
      if (lay_out(y, tessaly::chinese).bounds[1] != lay_out(y + 1, tessaly::chinese).bounds[0]) {
        return false;
      }
    }
    return true;
  }
};

// A table from the fuzzer's bytes: a header and up to the count's entries,
// the rest of the count filled by repeating what was given. The block is
// exactly as long as the header says, so that reading past it is caught.
inline void make_table(FuzzedDataProvider &in, chinese_table &table, int32_t max_entries) {
  const auto count = in.ConsumeIntegralInRange<std::int16_t>(
      static_cast<std::int16_t>(-3), static_cast<std::int16_t>(max_entries));
  const auto first = in.ConsumeIntegral<std::int16_t>();
  const std::vector<unsigned char> given =
      in.ConsumeBytes<unsigned char>(3 * static_cast<std::size_t>(count > 0 ? count : 0));
  table.bytes.assign(4 + 3 * static_cast<std::size_t>(count > 0 ? count : 0), 0);
  table.bytes[0] = static_cast<unsigned char>(static_cast<std::uint16_t>(count) & 0xff);
  table.bytes[1] = static_cast<unsigned char>(static_cast<std::uint16_t>(count) >> 8);
  table.bytes[2] = static_cast<unsigned char>(static_cast<std::uint16_t>(first) & 0xff);
  table.bytes[3] = static_cast<unsigned char>(static_cast<std::uint16_t>(first) >> 8);
  for (std::size_t i = 4; i < table.bytes.size() && !given.empty(); ++i) {
    table.bytes[i] = given[(i - 4) % given.size()];
  }
}

// ---------------------------------------------------------------------------
// The scalar conversions.

inline uint32_t rule_for_day(uint32_t calendar, int32_t day_number) {
  if (calendar != tessaly::julian_gregorian) {
    return calendar;
  }
  return day_number <= last_julian_day_number ? tessaly::julian : tessaly::gregorian;
}

inline bool before_reform(int32_t day, int32_t month, int32_t year) {
  return year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day <= 5)));
}

// dmy_to_day against its definition: the year's first day plus the months
// before the given one plus the day, or 0.
inline int32_t checked_dmy_to_day(int32_t day, int32_t month, int32_t year, int32_t calendar,
                                  const chinese_table &table) {
  const int32_t intercalary_before = get_chinese_intercalary_month();
  const int32_t got = dmy_to_day(day, month, year, calendar);
  const int32_t intercalary_after = get_chinese_intercalary_month();
  auto rule = static_cast<uint32_t>(calendar);
  if (rule == tessaly::julian_gregorian) {
    rule = before_reform(day, month, year) ? tessaly::julian : tessaly::gregorian;
  }
  if (rule == tessaly::chinese) {
    // A year that lays out sets the leap month; one that does not leaves it.
    FUZZ_REQUIRE(
        intercalary_after == (table.has_year(year) ? table.intercalary(year) : intercalary_before),
        "intercalary month %d after dmy_to_day of Chinese year %d", intercalary_after, year);
  }
  const layout l = lay_out(year, rule);
  if (rule == tessaly::chinese) {
    FUZZ_REQUIRE((l.status == tessaly::layout_ok) == table.has_year(year),
                 "Chinese year %d: status %d", year, l.status);
  }
  int64_t expected = 0;
  if (l.status == tessaly::layout_ok && month <= positions_of(rule)) {
    expected = int64_t{l.bounds[0]} + day - 1;
    for (int32_t m = 1; m < month; ++m) {
      expected += l.months[m - 1];
    }
    if (!fits_int32(expected)) {
      expected = 0;
    }
  }
  FUZZ_REQUIRE(got == expected, "dmy_to_day(%d, %d, %d, %d) = %d, expected %lld", day, month, year,
               calendar, got, static_cast<long long>(expected));
  return got;
}

struct date {
  int32_t day;
  int32_t month;
  int32_t year;
};

// Over a table whose years do not join up the search may stop early, but
// only for a reason: every year it passed lies wholly on the side it walked
// from, and the last one contains the day, does not lay out, or lies
// wholly past the day, which would turn the search back.
inline void check_chinese_search(int32_t n, const date &r, bool converted,
                                 const chinese_table &table) {
  const int64_t estimate = (int64_t{n} - 757862) / 365;
  const int64_t step = r.year > estimate ? 1 : -1;
  for (int64_t y = estimate; y != r.year; y += step) {
    FUZZ_REQUIRE(table.has_year(y), "Chinese day %d: the search passed year %lld outside the table",
                 n, static_cast<long long>(y));
    const layout l = lay_out(y, tessaly::chinese);
    FUZZ_REQUIRE(step > 0 ? l.bounds[1] <= n : l.bounds[0] > n,
                 "Chinese day %d: the search passed year %lld, which it should have stopped at", n,
                 static_cast<long long>(y));
  }
  if (converted || !table.has_year(r.year)) {
    return;
  }
  const layout l = lay_out(r.year, tessaly::chinese);
  const bool turns_back = r.year > estimate ? n < l.bounds[0] : n >= l.bounds[1];
  FUZZ_REQUIRE(
      r.year != estimate && turns_back,
      "Chinese day %d: failed at year %d, which lays out and would not turn the search back", n,
      r.year);
}

// day_to_dmy: a failure writes day -1 and no month, and no year for an
// index that names no calendar; a success is a day within a month of
// non-zero length that converts back.
inline date checked_day_to_dmy(int32_t n, uint32_t calendar, const chinese_table &table) {
  date r{unwritten, unwritten, unwritten};
  day_to_dmy(n, &r.day, &r.month, &r.year, calendar);
  if (calendar >= tessaly::calendar_count) {
    FUZZ_REQUIRE(r.day == -1 && r.month == unwritten && r.year == unwritten,
                 "day_to_dmy(%d, index %u) wrote %d %d %d", n, calendar, r.day, r.month, r.year);
    return r;
  }
  FUZZ_REQUIRE(r.year != unwritten, "day_to_dmy(%d, %u) left the year unwritten", n, calendar);
  if (r.day == -1) {
    FUZZ_REQUIRE(r.month == unwritten, "day_to_dmy(%d, %u) failed but wrote month %d", n, calendar,
                 r.month);
    if (calendar == tessaly::chinese) {
      check_chinese_search(n, r, false, table);
    }
    return r;
  }
  const uint32_t rule = rule_for_day(calendar, n);
  FUZZ_REQUIRE(r.month >= 1 && r.month <= positions_of(rule) && r.day >= 1,
               "day_to_dmy(%d, %u) gave %d-%d-%d", n, calendar, r.year, r.month, r.day);
  if (rule == tessaly::chinese) {
    FUZZ_REQUIRE(get_chinese_intercalary_month() == table.intercalary(r.year),
                 "intercalary month %d after converting day %d to Chinese year %d",
                 get_chinese_intercalary_month(), n, r.year);
    check_chinese_search(n, r, true, table);
  }
  const layout l = lay_out(r.year, rule);
  FUZZ_REQUIRE(l.status == tessaly::layout_ok, "day_to_dmy(%d, %u) gave year %d, which fails", n,
               calendar, r.year);
  FUZZ_REQUIRE(l.months[r.month - 1] > 0 && r.day <= l.months[r.month - 1],
               "day_to_dmy(%d, %u) gave day %d of month %d, of %d days", n, calendar, r.day,
               r.month, l.months[r.month - 1]);
  const int32_t back = dmy_to_day(r.day, r.month, r.year, static_cast<int32_t>(calendar));
  FUZZ_REQUIRE(back == n, "day_to_dmy(%d, %u) gave %d-%d-%d, which converts back to %d", n,
               calendar, r.year, r.month, r.day, back);
  return r;
}

} // namespace fuzz

#endif
