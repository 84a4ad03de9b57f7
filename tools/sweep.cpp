// Whole-domain sweep of the conversions, on all cores.
//
// For every calendar index, each of the 2^32 day numbers goes through
// day_to_dmy and each 32-bit year through year_layout. What must hold:
//
// - Years: the years that lay out form one interval, the calendar's domain;
//   inside it every layout has month lengths of 0 to 32 (the Tamil months'
//   most), empty slots past the calendar's positions (13, 53 for ISO weeks,
//   20 Bahá'í, 16 Vikram), bounds[1] =
//   bounds[0] + the month lengths, and ends where the next year begins.
//   Outside it the layout fails with the documented status.
// - Days: the search starts at the year estimate (day - offset) / divisor,
//   truncated, and walks one year at a time. Over a domain of contiguous
//   years it must therefore succeed exactly when both the estimate and the
//   day itself lie in the domain. A success is a valid date (a month of
//   non-zero length, a day within it) that converts back to the same day
//   number, and consecutive days give consecutive dates. A failure writes
//   day -1, leaves the month alone and reports the year tried last: the
//   estimate when it lies outside the domain, otherwise the first year
//   beyond the domain on the side of the day.
// - Chinese tables whose years do not join up: every search still ends, and
//   each result is justified by the table: the years between the estimate
//   and the result all lie wholly on the side the search walked from, and
//   the last year either contains the day (success), does not lay out, or
//   lies wholly past the day, which would turn the search back (failure).
//
// The default is the full run; --stride N checks every Nth day and year
// plus every one in windows at both ends of the 32-bit range, around the
// domain's edges and around the points where the estimate leaves it.
#include "calendar_list.hpp"
#include "core/calendars.hpp"
#include "tessaly.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using std::int32_t;
using std::int64_t;
using std::uint32_t;
using std::uint64_t;

constexpr int64_t int32_min = std::numeric_limits<int32_t>::min();
constexpr int64_t int32_max = std::numeric_limits<int32_t>::max();
constexpr int32_t unwritten = 0x5eed5eed;

// The day-to-date search's year estimate per calendar index, as the
// calendar list documents it: a row for every calendar of the library.
static_assert(tessaly::calendar_count == tessaly::support::calendar_count,
              "the calendar list has a row for every calendar of the library");
using estimate_rule = tessaly::support::calendar_entry::year_estimate;
constexpr const estimate_rule &estimate_of(uint32_t calendar) {
  return tessaly::support::calendar_list[calendar].estimate;
}

int64_t estimated_year(int32_t day_number, uint32_t calendar) {
  const estimate_rule &e = estimate_of(calendar);
  return (int64_t{day_number} - e.offset) / e.divisor; // truncating, as the search does
}

// The reform-joined calendar lays out Julian years up to 4 October 1582.
constexpr int32_t last_julian_day_number = 2299160;
uint32_t rule_for_day(uint32_t calendar, int32_t day_number) {
  if (calendar != tessaly::julian_gregorian) {
    return calendar;
  }
  return day_number <= last_julian_day_number ? tessaly::julian : tessaly::gregorian;
}

struct layout {
  int32_t status;
  int32_t bounds[2];
  std::int8_t months[tessaly::long_month_slots];
};

layout lay_out(int64_t year, uint32_t calendar) {
  layout l{};
  l.status = tessaly::long_year_layout(static_cast<int32_t>(year), l.bounds, l.months, calendar);
  return l;
}

// The month positions of a rule's layouts.
int positions_of(uint32_t rule) {
  return tessaly::month_positions_of(rule);
}

struct date {
  int32_t day;
  int32_t month;
  int32_t year;
  bool operator==(const date &) const = default;
};

// ---------------------------------------------------------------------------
// Fault reporting, shared by all threads.

std::atomic<uint64_t> fault_count{0};
std::mutex print_mutex;

template <typename... Args> void fault(const char *format, Args... args) {
  if (fault_count.fetch_add(1) < 40) {
    const std::lock_guard<std::mutex> lock(print_mutex);
    std::fprintf(stderr, "FAULT: ");
    std::fprintf(stderr, format, args...);
    std::fputc('\n', stderr);
  }
}

// ---------------------------------------------------------------------------
// Chinese tables: contiguous synthetic ones and hostile ones.

struct random_bits {
  uint64_t state;
  uint64_t next() { // splitmix64
    uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
};

int64_t chinese_anchor(int64_t year) {
  return 365 * year + year / 4 + 757862; // truncating, as the table format defines
}

void put_int16(std::vector<unsigned char> &bytes, int32_t value) {
  const auto u = static_cast<std::uint16_t>(value);
  bytes.push_back(static_cast<unsigned char>(u & 0xff));
  bytes.push_back(static_cast<unsigned char>(u >> 8));
}

void put_entry(std::vector<unsigned char> &bytes, uint32_t entry) {
  for (int shift = 0; shift < 24; shift += 8) {
    bytes.push_back(static_cast<unsigned char>(entry >> shift & 0xff));
  }
}

uint32_t chinese_entry(uint32_t long_months, int64_t offset, uint32_t leap_after) {
  return (long_months & 0x1fff) | static_cast<uint32_t>(14 * offset + leap_after) << 13;
}

// Years that join up: a year with a leap month moves the next new year about
// 19 days later against the anchor, one without about 11 days earlier, so
// choosing the leap years by the current offset keeps it between 40 and 90.
// Long months, the leap month's place and the ignored bit 12 of common years
// are random.
std::vector<unsigned char> contiguous_table(int32_t first_year, int32_t count, uint64_t seed) {
  std::vector<unsigned char> bytes;
  put_int16(bytes, count);
  put_int16(bytes, first_year);
  random_bits random{seed};
  int64_t offset = 60;
  for (int32_t i = 0; i < count; ++i) {
    const int64_t year = int64_t{first_year} + i;
    const bool leap = offset < 60;
    const auto long_months = static_cast<uint32_t>(random.next() & 0x1fff);
    const uint32_t leap_after = leap ? static_cast<uint32_t>(1 + random.next() % 13) : 0;
    put_entry(bytes, chinese_entry(long_months, offset, leap_after));
    const uint32_t used = leap ? 0x1fff : 0x0fff;
    const int64_t length = (leap ? 13 * 29 : 12 * 29) + std::popcount(long_months & used);
    offset += length - (chinese_anchor(year + 1) - chinese_anchor(year));
  }
  return bytes;
}

std::vector<unsigned char> uniform_table(int32_t first_year, int32_t count, uint32_t entry) {
  std::vector<unsigned char> bytes;
  put_int16(bytes, count);
  put_int16(bytes, first_year);
  for (int32_t i = 0; i < count; ++i) {
    put_entry(bytes, entry);
  }
  return bytes;
}

std::vector<unsigned char> random_table(int32_t first_year, int32_t count, uint64_t seed) {
  std::vector<unsigned char> bytes;
  put_int16(bytes, count);
  put_int16(bytes, first_year);
  random_bits random{seed};
  for (int32_t i = 0; i < count; ++i) {
    put_entry(bytes, static_cast<uint32_t>(random.next() & 0xffffff));
  }
  return bytes;
}

// A contiguous table with a gap of 40 days before one year and an overlap of
// 30 days before another.
std::vector<unsigned char> spliced_table(int32_t first_year, int32_t count, uint64_t seed) {
  std::vector<unsigned char> bytes = contiguous_table(first_year, count, seed);
  auto shift_offset = [&](int32_t index, int32_t days) {
    unsigned char *entry = bytes.data() + 4 + 3 * index;
    uint32_t value = entry[0] | uint32_t{entry[1]} << 8 | uint32_t{entry[2]} << 16;
    const uint32_t x = value >> 13;
    const auto shifted = static_cast<uint32_t>(static_cast<int32_t>(x) + 14 * days);
    value = (value & 0x1fff) | shifted << 13;
    for (int b = 0; b < 3; ++b) {
      entry[b] = static_cast<unsigned char>(value >> (8 * b) & 0xff);
    }
  };
  shift_offset(count / 3, 40);
  shift_offset(2 * count / 3, -30);
  return bytes;
}

// ---------------------------------------------------------------------------
// What is swept.

// Years that lay out, and the days they cover: [first_day, end_day).
struct domain {
  int64_t first_year = 1;
  int64_t last_year = 0; // empty when first_year > last_year
  int64_t first_day = 0;
  int64_t end_day = 0;
  bool contains_year(int64_t y) const { return y >= first_year && y <= last_year; }
  bool contains_day(int64_t d) const { return d >= first_day && d < end_day; }
  bool empty() const { return first_year > last_year; }
};

struct target {
  std::string name;
  uint32_t index;     // calendar index of the conversions
  bool joined = true; // layouts must join up (false for hostile Chinese tables)
  domain domains[tessaly::calendar_count]; // per rule index
  std::vector<unsigned char> table;        // Chinese only
  bool has_table = false;
  // Chinese: the table's layouts, for judging searches over hostile tables.
  int64_t table_first_year = 0;
  std::vector<layout> table_years;
  std::vector<uint32_t> year_rules; // rule indices whose years are swept

  bool in_table(int64_t y) const {
    return y >= table_first_year && y < table_first_year + static_cast<int64_t>(table_years.size());
  }
  const layout &table_year(int64_t y) const {
    return table_years[static_cast<std::size_t>(y - table_first_year)];
  }
};

// The domain of a rule, found by bisection from a year that lays out on
// the assumption that the layable years form an interval; the year sweep
// then checks that assumption year by year.
domain find_domain(uint32_t rule, int64_t seed_year) {
  domain d;
  if (lay_out(seed_year, rule).status != tessaly::layout_ok) {
    return d;
  }
  int64_t lo = seed_year, hi = int32_max + 1;
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    (lay_out(mid, rule).status == tessaly::layout_ok ? lo : hi) = mid;
  }
  d.last_year = lo;
  lo = int32_min - 1;
  hi = seed_year;
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    (lay_out(mid, rule).status == tessaly::layout_ok ? hi : lo) = mid;
  }
  d.first_year = hi;
  d.first_day = lay_out(d.first_year, rule).bounds[0];
  d.end_day = lay_out(d.last_year, rule).bounds[1];
  return d;
}

// ---------------------------------------------------------------------------
// Work split over threads: a list of arithmetic runs of points, cut into
// pieces that threads take in turn.

struct run {
  int64_t first;
  int64_t count;
  int64_t step;
};

// Every point of [first, last], or every `stride`th with the windows around
// both ends and around each centre.
std::vector<run> runs_over(int64_t first, int64_t last, int64_t stride, int64_t window,
                           const std::vector<int64_t> &centres) {
  if (stride <= 1) {
    return {{first, last - first + 1, 1}};
  }
  std::vector<run> runs;
  runs.push_back({first, (last - first) / stride + 1, stride});
  runs.push_back({last, 1, 1});
  std::vector<int64_t> all = centres;
  all.push_back(first);
  all.push_back(last);
  for (int64_t c : all) {
    const int64_t lo = std::max(first, c - window);
    const int64_t hi = std::min(last, c + window);
    if (lo <= hi) {
      runs.push_back({lo, hi - lo + 1, 1});
    }
  }
  return runs;
}

std::vector<run> runs_over_int32(int64_t stride, int64_t window,
                                 const std::vector<int64_t> &centres) {
  return runs_over(int32_min, int32_max, stride, window, centres);
}

// Set by --progress: report every 1/32 of a target's work on stderr.
const char *progress_label = nullptr;

template <typename Work>
void parallel_runs(const std::vector<run> &runs, unsigned threads, Work work) {
  // Pieces small enough that the costly ones at the ends of the range
  // spread over all threads, and large enough to be cheap to hand out.
  int64_t total = 0;
  for (const run &r : runs) {
    total += r.count;
  }
  const int64_t piece = std::clamp<int64_t>(total / (int64_t{threads} * 256), 64, 1 << 16);
  std::vector<run> pieces;
  for (const run &r : runs) {
    for (int64_t i = 0; i < r.count; i += piece) {
      pieces.push_back({r.first + i * r.step, std::min(piece, r.count - i), r.step});
    }
  }
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (std::size_t i = next.fetch_add(1); i < pieces.size(); i = next.fetch_add(1)) {
        work(pieces[i]);
        const std::size_t finished = done.fetch_add(1) + 1;
        if (progress_label != nullptr && pieces.size() >= 32 &&
            finished * 32 / pieces.size() != (finished - 1) * 32 / pieces.size()) {
          const std::lock_guard<std::mutex> lock(print_mutex);
          std::fprintf(
              stderr, "%s: %zu/32 done, %.1f s\n", progress_label, finished * 32 / pieces.size(),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
      }
    });
  }
  for (std::thread &t : pool) {
    t.join();
  }
}

// ---------------------------------------------------------------------------
// Day checks.

// Whether `next` is the day after `previous` in the layouts of the target.
bool follows(const target &t, const date &previous, const date &next, int32_t next_day_number) {
  if (t.index == tessaly::julian_gregorian && next_day_number == last_julian_day_number + 1) {
    return previous == date{4, 10, 1582} && next == date{15, 10, 1582};
  }
  const uint32_t rule = rule_for_day(t.index, next_day_number);
  const layout l = lay_out(previous.year, rule);
  if (previous.day < l.months[previous.month - 1]) {
    return next == date{previous.day + 1, previous.month, previous.year};
  }
  for (int m = previous.month; m < positions_of(rule); ++m) {
    if (l.months[m] > 0) {
      return next == date{1, m + 1, previous.year};
    }
  }
  const layout following = lay_out(int64_t{previous.year} + 1, rule);
  for (int m = 0; m < positions_of(rule); ++m) {
    if (following.months[m] > 0) {
      return next == date{1, m + 1, previous.year + 1};
    }
  }
  return false;
}

// Over a hostile Chinese table: every year the search passed lies wholly on
// the side it walked from.
bool passed_years_justified(const target &t, int32_t n, int64_t estimate, int64_t last) {
  const int64_t step = last > estimate ? 1 : -1;
  for (int64_t y = estimate; y != last; y += step) {
    if (!t.in_table(y)) {
      return false;
    }
    const layout &l = t.table_year(y);
    if (step > 0 ? !(l.bounds[1] <= n) : !(l.bounds[0] > n)) {
      return false;
    }
  }
  return true;
}

void check_hostile_search(const target &t, int32_t n, const date &r, bool converted) {
  const int64_t estimate = estimated_year(n, t.index);
  if (!passed_years_justified(t, n, estimate, r.year)) {
    fault("%s day %d: the search from %" PRId64 " passed a year it should have stopped at (%d)",
          t.name.c_str(), n, estimate, r.year);
    return;
  }
  if (converted) {
    return; // the date itself is checked like every other
  }
  if (!t.in_table(r.year)) {
    return; // the last year tried does not lay out
  }
  const layout &l = t.table_year(r.year);
  const bool turns_back = r.year > estimate ? n < l.bounds[0] : n >= l.bounds[1];
  if (r.year == estimate || !turns_back) {
    fault("%s day %d: failed at year %d, which lays out and would not turn the search back",
          t.name.c_str(), n, r.year);
  }
}

struct day_outcome {
  date result;
  bool converted;
};

day_outcome check_day(const target &t, int32_t n) {
  date r{unwritten, unwritten, unwritten};
  day_to_dmy(n, &r.day, &r.month, &r.year, t.index);
  const uint32_t rule = rule_for_day(t.index, n);
  const domain &dom = t.domains[rule];
  const int64_t estimate = estimated_year(n, t.index);
  const bool expected = dom.contains_year(estimate) && dom.contains_day(n);

  if (r.day == -1) {
    if (r.month != unwritten) {
      fault("%s day %d: failure wrote month %d", t.name.c_str(), n, r.month);
    }
    if (t.joined) {
      if (expected) {
        fault("%s day %d: failed inside the domain (year %d)", t.name.c_str(), n, r.year);
      }
      int64_t last_tried = estimate;
      if (dom.contains_year(estimate)) {
        last_tried = n < dom.first_day ? std::max(dom.first_year - 1, int32_min)
                                       : std::min(dom.last_year + 1, int32_max);
      }
      if (r.year != last_tried) {
        fault("%s day %d: failure reports year %d, not %" PRId64, t.name.c_str(), n, r.year,
              last_tried);
      }
    } else {
      check_hostile_search(t, n, r, false);
    }
    return {r, false};
  }

  if (t.joined && !expected) {
    fault("%s day %d: converted (%d-%d-%d) where the search cannot reach", t.name.c_str(), n,
          r.year, r.month, r.day);
  }
  if (!t.joined) {
    check_hostile_search(t, n, r, true);
  }
  if (r.month < 1 || r.month > positions_of(rule) || r.day < 1) {
    fault("%s day %d: invalid date %d-%d-%d", t.name.c_str(), n, r.year, r.month, r.day);
    return {r, false};
  }
  const layout l = lay_out(r.year, rule);
  if (l.status != tessaly::layout_ok || r.day > l.months[r.month - 1]) {
    fault("%s day %d: date %d-%d-%d is not in its year's layout", t.name.c_str(), n, r.year,
          r.month, r.day);
    return {r, false};
  }
  int64_t back = int64_t{l.bounds[0]} + r.day - 1;
  for (int m = 0; m < r.month - 1; ++m) {
    back += l.months[m];
  }
  const int32_t converted_back = dmy_to_day(r.day, r.month, r.year, static_cast<int32_t>(t.index));
  if (back != n || converted_back != n) {
    fault("%s day %d: %d-%d-%d converts back to %d", t.name.c_str(), n, r.year, r.month, r.day,
          converted_back);
  }
  return {r, true};
}

struct totals {
  std::atomic<uint64_t> checked{0};
  std::atomic<uint64_t> converted{0};
};

void check_days(const target &t, const run &piece, totals &sum) {
  uint64_t checked = 0, converted = 0;
  day_outcome previous{};
  bool have_previous = false;
  if (piece.step == 1 && piece.first > int32_min) {
    previous = check_day(t, static_cast<int32_t>(piece.first - 1));
    have_previous = true;
  }
  for (int64_t i = 0; i < piece.count; ++i) {
    const auto n = static_cast<int32_t>(piece.first + i * piece.step);
    const day_outcome now = check_day(t, n);
    ++checked;
    converted += now.converted ? 1 : 0;
    if (piece.step != 1) {
      // Strided: the day after each point stands in for the continuity check.
      if (n < int32_max) {
        const day_outcome after = check_day(t, n + 1);
        if (t.joined && now.converted && after.converted &&
            !follows(t, now.result, after.result, n + 1)) {
          fault("%s day %d: next date does not follow", t.name.c_str(), n + 1);
        }
      }
      continue;
    }
    if (t.joined && have_previous && previous.converted && now.converted &&
        !follows(t, previous.result, now.result, n)) {
      const date &p = previous.result, &c = now.result;
      fault("%s day %d: %d-%d-%d does not follow %d-%d-%d", t.name.c_str(), n, c.year, c.month,
            c.day, p.year, p.month, p.day);
    }
    previous = now;
    have_previous = true;
  }
  sum.checked += checked;
  sum.converted += converted;
}

// ---------------------------------------------------------------------------
// Year checks.

void check_years(const target &t, uint32_t rule, const run &piece, std::atomic<uint64_t> &count) {
  const domain &dom = t.domains[rule < tessaly::calendar_count ? rule : 0];
  const bool valid_rule = rule < tessaly::calendar_count && rule != tessaly::julian_gregorian;
  layout previous{};
  bool have_previous = false;
  if (piece.step == 1 && piece.first > int32_min) {
    previous = lay_out(piece.first - 1, rule);
    have_previous = true;
  }
  for (int64_t i = 0; i < piece.count; ++i) {
    const int64_t y = piece.first + i * piece.step;
    const layout l = lay_out(y, rule);
    const bool inside = valid_rule && dom.contains_year(y);
    if ((l.status == tessaly::layout_ok) != inside) {
      fault("%s rule %u year %" PRId64 ": status %d, but the year is %s the domain", t.name.c_str(),
            rule, y, l.status, inside ? "inside" : "outside");
    }
    if (l.status != tessaly::layout_ok) {
      const int32_t expected = rule == tessaly::chinese && t.has_table
                                   ? tessaly::layout_outside_table
                                   : tessaly::layout_unavailable;
      if (l.status != expected) {
        fault("%s rule %u year %" PRId64 ": status %d, not %d", t.name.c_str(), rule, y, l.status,
              expected);
      }
      if (!valid_rule && std::any_of(l.months, l.months + tessaly::long_month_slots,
                                     [](std::int8_t m) { return m != 0; })) {
        fault("%s rule %u year %" PRId64 ": months not cleared", t.name.c_str(), rule, y);
      }
    } else {
      int64_t sum = 0;
      const int positions = positions_of(rule);
      bool lengths_ok = std::all_of(l.months + positions, l.months + tessaly::long_month_slots,
                                    [](std::int8_t m) { return m == 0; });
      for (int m = 0; m < positions; ++m) {
        lengths_ok = lengths_ok && l.months[m] >= 0 && l.months[m] <= tessaly::most_month_days;
        sum += l.months[m];
      }
      if (!lengths_ok || sum <= 0 || int64_t{l.bounds[1]} - l.bounds[0] != sum) {
        fault("%s rule %u year %" PRId64 ": layout of %" PRId64 " days from %d to %d",
              t.name.c_str(), rule, y, sum, l.bounds[0], l.bounds[1]);
      }
      if (t.joined && have_previous && previous.status == tessaly::layout_ok &&
          previous.bounds[1] != l.bounds[0]) {
        fault("%s rule %u year %" PRId64 ": begins on %d, the year before ends on %d",
              t.name.c_str(), rule, y, l.bounds[0], previous.bounds[1]);
      }
    }
    previous = l;
    have_previous = piece.step == 1;
  }
  count += static_cast<uint64_t>(piece.count);
}

// ---------------------------------------------------------------------------

struct options {
  int64_t stride = 1;
  int64_t window = 1 << 20;
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::string> only;
  bool days = true;
  bool years = true;
  bool progress = false;
  // --range: the day numbers swept, so that a full run can be split up.
  int64_t first_day = int32_min;
  int64_t last_day = int32_max;
};

// The year ranges that the library documents; the sweep holds it to them.
struct documented_domain {
  uint32_t rule;
  int64_t first_year;
  int64_t last_year;
};
// The calendar list's years of every calendar with a rule of its own and a
// fixed range (the reform-joined calendar takes the Julian and Gregorian
// rules' years).
std::vector<documented_domain> documented_domains() {
  std::vector<documented_domain> domains;
  for (const auto &entry : tessaly::support::calendar_list) {
    const auto index = static_cast<uint32_t>(entry.number - 1);
    if (entry.years == tessaly::support::year_range::fixed && index != tessaly::julian_gregorian) {
      domains.push_back({index, entry.first_year, entry.last_year});
    }
  }
  return domains;
}

std::vector<target> all_targets() {
  std::vector<target> targets;
  for (uint32_t index = 0; index < tessaly::calendar_count; ++index) {
    if (index == tessaly::chinese) {
      continue;
    }
    target t;
    t.name = std::string(tessaly::support::calendar_list[index].name);
    t.index = index;
    t.year_rules = {index};
    targets.push_back(std::move(t));
  }
  // The reform-joined calendar's own index has no rule, nor have these.
  targets.push_back({});
  targets.back().name = "invalid-indices";
  targets.back().index = tessaly::calendar_count;
  targets.back().year_rules = {tessaly::calendar_count, tessaly::calendar_count + 1, 0x7fffffff,
                               0x80000000, 0xffffffff};

  struct chinese_case {
    const char *name;
    bool joined;
    bool has_table;
    std::vector<unsigned char> table;
  };
  const std::vector<chinese_case> chinese_cases = {
      {"chinese-contiguous-low", true, true, contiguous_table(-32768, 32767, 1)},
      {"chinese-contiguous-middle", true, true, contiguous_table(-16000, 32767, 2)},
      {"chinese-contiguous-high", true, true, contiguous_table(32767, 32767, 3)},
      {"chinese-spliced", false, true, spliced_table(1000, 9000, 4)},
      {"chinese-random", false, true, random_table(-16384, 32767, 5)},
      {"chinese-overlapping", false, true, uniform_table(-32768, 32767, 0xffffff)},
      {"chinese-gaps", false, true, uniform_table(0, 32767, 0)},
      {"chinese-one-year", true, true, contiguous_table(4660, 1, 6)},
      {"chinese-empty", true, true, uniform_table(0, 0, 0)},
      {"chinese-negative-count", true, true, uniform_table(0, -1, 0)},
      {"chinese-most-negative-count", true, true, uniform_table(100, -32768, 0)},
      {"chinese-none", true, false, {}},
  };
  for (const chinese_case &c : chinese_cases) {
    target t;
    t.name = c.name;
    t.index = tessaly::chinese;
    t.joined = c.joined;
    t.has_table = c.has_table;
    t.table = c.table;
    t.year_rules = {tessaly::chinese};
    targets.push_back(std::move(t));
  }
  return targets;
}

// The rules whose domains decide a target's days and years.
bool relevant_rule(const target &t, uint32_t rule) {
  return rule == t.index || (t.index == tessaly::julian_gregorian &&
                             (rule == tessaly::julian || rule == tessaly::gregorian));
}

void prepare(target &t) {
  set_chinese_calendar_data(t.has_table ? t.table.data() : nullptr);
  for (uint32_t rule = 0; rule < tessaly::calendar_count; ++rule) {
    if (!relevant_rule(t, rule) || rule == tessaly::julian_gregorian) {
      continue;
    }
    // The first year of each rule's range in the calendar list lays out
    // (the layout tests hold the list to the rules): the tables' calendars
    // (Umm al-Qura, the Hindu ones) lay out no year 0.
    int64_t seed_year = tessaly::support::calendar_list[rule].first_year;
    if (rule == tessaly::chinese) {
      if (!t.has_table) {
        continue;
      }
      seed_year = static_cast<std::int16_t>(t.table[2] | t.table[3] << 8);
    }
    t.domains[rule] = find_domain(rule, seed_year);
  }
  if (t.index == tessaly::chinese && !t.domains[tessaly::chinese].empty()) {
    const domain &d = t.domains[tessaly::chinese];
    t.table_first_year = d.first_year;
    for (int64_t y = d.first_year; y <= d.last_year; ++y) {
      t.table_years.push_back(lay_out(y, tessaly::chinese));
    }
  }
}

// Indices that name no calendar write only the day, whatever the day number.
void check_invalid_index_days(const target &t, const run &piece, totals &sum) {
  for (int64_t i = 0; i < piece.count; ++i) {
    const auto n = static_cast<int32_t>(piece.first + i * piece.step);
    for (uint32_t index : t.year_rules) {
      if (index < tessaly::calendar_count) {
        continue;
      }
      date r{unwritten, unwritten, unwritten};
      day_to_dmy(n, &r.day, &r.month, &r.year, index);
      if (!(r == date{-1, unwritten, unwritten})) {
        fault("%s index %u day %d: wrote %d-%d-%d", t.name.c_str(), index, n, r.year, r.month,
              r.day);
      }
      sum.checked += 1;
    }
  }
}

bool check_documented(const target &t) {
  for (const documented_domain &doc : documented_domains()) {
    if (t.index == doc.rule && (t.domains[doc.rule].first_year != doc.first_year ||
                                t.domains[doc.rule].last_year != doc.last_year)) {
      fault("%s: years %" PRId64 " to %" PRId64 " lay out, documented %" PRId64 " to %" PRId64,
            t.name.c_str(), t.domains[doc.rule].first_year, t.domains[doc.rule].last_year,
            doc.first_year, doc.last_year);
      return false;
    }
  }
  return true;
}

// Points worth covering day by day in a strided run: where the domain's
// days begin and end, and where the estimate enters and leaves it.
std::vector<int64_t> day_centres(const target &t) {
  std::vector<int64_t> centres = {2440588, last_julian_day_number};
  for (uint32_t rule = 0; rule < tessaly::calendar_count; ++rule) {
    const domain &d = t.domains[rule];
    if (d.empty() || !relevant_rule(t, rule)) {
      continue;
    }
    const estimate_rule &e = estimate_of(t.index);
    centres.push_back(d.first_day);
    centres.push_back(d.end_day);
    centres.push_back(int64_t{e.offset} + int64_t{e.divisor} * d.first_year);
    centres.push_back(int64_t{e.offset} + int64_t{e.divisor} * (d.last_year + 1));
  }
  return centres;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int usage() {
  std::fprintf(
      stderr,
      "usage: tessaly-sweep [--stride N] [--window N] [--threads N] [--days | --years]\n"
      "                     [--only NAME[,NAME...]] [--list] [--progress] [--range FIRST:LAST]\n"
      "Checks every day number and every year of every calendar (--stride N: every\n"
      "Nth, plus every one within --window of the range's ends and the domains' edges).\n"
      "--range limits the day numbers, so that a full run can be split into parts.\n");
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  options opt;
  std::vector<target> targets = all_targets();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--stride" || arg == "--window" || arg == "--threads" || arg == "--only") {
      const char *v = value();
      if (v == nullptr) {
        return usage();
      }
      if (arg == "--only") {
        std::string list = v;
        for (std::size_t p = 0; p != std::string::npos;) {
          const std::size_t comma = list.find(',', p);
          opt.only.push_back(list.substr(p, comma == std::string::npos ? comma : comma - p));
          p = comma == std::string::npos ? comma : comma + 1;
        }
        continue;
      }
      const long long n = std::atoll(v);
      if (n < 1) {
        return usage();
      }
      if (arg == "--stride") {
        opt.stride = n;
      } else if (arg == "--window") {
        opt.window = n;
      } else {
        opt.threads = static_cast<unsigned>(n);
      }
    } else if (arg == "--range") {
      const char *v = value();
      long long first = 0, last = 0;
      if (v == nullptr || std::sscanf(v, "%lld:%lld", &first, &last) != 2 || first > last ||
          first < int32_min || last > int32_max) {
        return usage();
      }
      opt.first_day = first;
      opt.last_day = last;
    } else if (arg == "--progress") {
      opt.progress = true;
    } else if (arg == "--days") {
      opt.years = false;
    } else if (arg == "--years") {
      opt.days = false;
    } else if (arg == "--list") {
      for (const target &t : targets) {
        std::printf("%s\n", t.name.c_str());
      }
      return 0;
    } else {
      return usage();
    }
  }

  std::printf("sweep: %s, %u threads\n",
              opt.stride == 1 ? "every day and year"
                              : ("stride " + std::to_string(opt.stride) + ", windows of " +
                                 std::to_string(opt.window))
                                    .c_str(),
              opt.threads);
  const auto start = std::chrono::steady_clock::now();
  // --only runs the named targets in the order given.
  std::vector<target *> chosen;
  for (const std::string &name : opt.only) {
    const auto found = std::find_if(targets.begin(), targets.end(),
                                    [&](const target &t) { return t.name == name; });
    if (found == targets.end()) {
      std::fprintf(stderr, "tessaly-sweep: no target %s (see --list)\n", name.c_str());
      return 2;
    }
    chosen.push_back(&*found);
  }
  if (opt.only.empty()) {
    for (target &t : targets) {
      chosen.push_back(&t);
    }
  }
  for (target *chosen_target : chosen) {
    target &t = *chosen_target;
    const auto target_start = std::chrono::steady_clock::now();
    progress_label = opt.progress ? t.name.c_str() : nullptr;
    prepare(t);
    check_documented(t);

    totals days;
    if (opt.days && t.index < tessaly::calendar_count) {
      parallel_runs(runs_over(opt.first_day, opt.last_day, opt.stride, opt.window, day_centres(t)),
                    opt.threads, [&](const run &piece) { check_days(t, piece, days); });
    } else if (opt.days) {
      parallel_runs(runs_over_int32(std::max<int64_t>(opt.stride, 4099), 1 << 10, {0}), opt.threads,
                    [&](const run &piece) { check_invalid_index_days(t, piece, days); });
    }
    std::atomic<uint64_t> years{0};
    if (opt.years) {
      for (uint32_t rule : t.year_rules) {
        const domain &d = t.domains[rule < tessaly::calendar_count ? rule : 0];
        std::vector<int64_t> centres = {0};
        if (!d.empty()) {
          centres.push_back(d.first_year);
          centres.push_back(d.last_year);
        }
        parallel_runs(runs_over_int32(opt.stride, std::min<int64_t>(opt.window, 1 << 16), centres),
                      opt.threads, [&](const run &piece) { check_years(t, rule, piece, years); });
      }
    }
    const domain d =
        t.index < tessaly::calendar_count ? t.domains[rule_for_day(t.index, 2440588)] : domain{};
    std::printf(
        "%-28s years %s; %" PRIu64 " days checked, %" PRIu64 " converted; %" PRIu64
        " years checked; %.1f s\n",
        t.name.c_str(),
        d.empty() ? "none"
                  : (std::to_string(d.first_year) + " to " + std::to_string(d.last_year)).c_str(),
        days.checked.load(), days.converted.load(), years.load(), seconds_since(target_start));
    std::fflush(stdout);
  }
  set_chinese_calendar_data(nullptr);
  const uint64_t faults = fault_count.load();
  std::printf("sweep: %" PRIu64 " faults, %.1f s in all\n", faults, seconds_since(start));
  return faults == 0 ? 0 : 1;
}
