// year_layout with arbitrary years, calendar indices and Chinese tables:
// the months are cleared first, a layout that succeeds adds up and joins
// the years beside it, and a failure carries a status the index allows.
// The fourteen bytes of year_layout hold the layouts of up to thirteen
// positions, the same as the long layout's, and refuse the longer ones.
#include "invariants.hpp"

#include <cstring>

using namespace fuzz;

namespace {

// Each input sets up at most one Chinese table, then draws calendar and year pairs until its bytes
// run out and checks the layout of each pair. The table is the state both functions share: the
// entry point fills it and hands its bytes to the library, and the checks read it to predict the
// status, month lengths and leap month. It must therefore stay as it is while pairs are being
// checked.
chinese_table table;

void check_layout(int32_t year, uint32_t calendar) {
  layout l;
  std::memset(&l, 0x7f, sizeof l); // garbage the call must clear or overwrite
  l.status = tessaly::long_year_layout(year, l.bounds, l.months, calendar);
  {
    int32_t bounds[2];
    std::int8_t months[tessaly::month_slots];
    std::memset(months, 0x7f, sizeof months);
    const int32_t status = tessaly::year_layout(year, bounds, months, calendar);
    // A rule with too many positions must be refused even where the long layout succeeds. For an
    // index without a rule both outcomes expect layout_unavailable, which is required of the long
    // layout below.
    const bool fits = positions_of(calendar) <= tessaly::month_positions;
    FUZZ_REQUIRE(status == (fits ? l.status : tessaly::layout_unavailable),
                 "index %u year %d: year_layout status %d, long layout %d", calendar, year, status,
                 l.status);
    // The bounds start uninitialized, so they are compared only after a success.
    FUZZ_REQUIRE(status != tessaly::layout_ok ||
                     (std::memcmp(months, l.months, sizeof months) == 0 &&
                      bounds[0] == l.bounds[0] && bounds[1] == l.bounds[1]),
                 "index %u year %d: year_layout differs from the long layout", calendar, year);
    if (!fits) {
      for (const std::int8_t m : months) {
        FUZZ_REQUIRE(m == 0, "index %u: a refused layout left months", calendar);
      }
    }
  }
  // julian_gregorian picks one of two rules by date, so it has no year layout of its own.
  const bool rule_exists =
      calendar < tessaly::calendar_count && calendar != tessaly::julian_gregorian;
  if (!rule_exists) {
    FUZZ_REQUIRE(l.status == tessaly::layout_unavailable, "index %u: status %d", calendar,
                 l.status);
    for (int m = 0; m < tessaly::long_month_slots; ++m) {
      FUZZ_REQUIRE(l.months[m] == 0, "index %u: month %d not cleared", calendar, m + 1);
    }
    return;
  }
  if (calendar == tessaly::chinese) {
    // has_year is also false without a table, so that case is told apart first: it has its own
    // status.
    const int32_t expected = !table.installed       ? tessaly::layout_unavailable
                             : table.has_year(year) ? tessaly::layout_ok
                                                    : tessaly::layout_outside_table;
    FUZZ_REQUIRE(l.status == expected, "Chinese year %d: status %d, not %d", year, l.status,
                 expected);
  } else if (calendar == tessaly::persian) {
    const bool in_range = year >= -1096 && year <= 2327;
    FUZZ_REQUIRE((l.status == tessaly::layout_ok) == in_range, "Persian year %d: status %d", year,
                 l.status);
  } else if (calendar == tessaly::umm_al_qura) {
    // The table, and nothing beyond it.
    const bool in_table = year >= 1343 && year <= 1600;
    FUZZ_REQUIRE((l.status == tessaly::layout_ok) == in_table, "Umm al-Qura year %d: status %d",
                 year, l.status);
  } else if (calendar == tessaly::korean || calendar == tessaly::vietnamese) {
    // The built-in tables, and nothing beyond them.
    const bool in_table = year >= 4282 && year <= 4942;
    FUZZ_REQUIRE((l.status == tessaly::layout_ok) == in_table, "index %u year %d: status %d",
                 calendar, year, l.status);
  } else if (calendar == tessaly::bahai) {
    // Nothing beyond the shipped Naw-Rúz days.
    FUZZ_REQUIRE(year <= 1221 || l.status == tessaly::layout_unavailable,
                 "Bahá'í year %d: status %d", year, l.status);
  }
  FUZZ_REQUIRE(l.status == tessaly::layout_ok || l.status == tessaly::layout_unavailable ||
                   (calendar == tessaly::chinese && l.status == tessaly::layout_outside_table),
               "index %u year %d: status %d", calendar, year, l.status);
  if (l.status != tessaly::layout_ok) {
    return;
  }

  int64_t sum = 0;
  const int32_t positions = positions_of(calendar);
  for (int m = 0; m < positions; ++m) {
    // Zero is allowed because a Chinese year without a leap month keeps an empty slot 13.
    FUZZ_REQUIRE(l.months[m] >= 0 && l.months[m] <= tessaly::most_month_days,
                 "index %u year %d: month %d of %d days", calendar, year, m + 1, l.months[m]);
    sum += l.months[m];
  }
  for (int m = positions; m < tessaly::long_month_slots; ++m) {
    FUZZ_REQUIRE(l.months[m] == 0, "index %u year %d: slot %d is %d", calendar, year, m + 1,
                 l.months[m]);
  }
  // The second bound is the day after the year's last: a year of 354 days from day 1000 has bounds
  // 1000 and 1354.
  FUZZ_REQUIRE(int64_t{l.bounds[1]} == l.bounds[0] + sum,
               "index %u year %d: bounds %d to %d, months of %lld days", calendar, year,
               l.bounds[0], l.bounds[1], static_cast<long long>(sum));
  // Keep this call ahead of the Chinese checks: it also sets the leap month that they read back.
  FUZZ_REQUIRE(dmy_to_day(1, 1, year, static_cast<int32_t>(calendar)) == l.bounds[0],
               "index %u year %d: dmy_to_day disagrees with the layout", calendar, year);

  if (calendar == tessaly::chinese) {
    // The entry, decoded here: long months, the leap month's slot 13, and
    // the new year's offset from the truncating anchor.
    const uint32_t entry = table.entry(year);
    // The code packs two values: 61 means a leap month after month 5 (61 % 14) and an offset of 4
    // days (61 / 14).
    const uint32_t code = entry >> 13;
    for (int m = 0; m < 13; ++m) {
      // Bit m gives slot m + 1 its length, so low bits 101 mean 30, 29 and 30 days. Without a leap
      // month bit 12 is ignored.
      const int expected = m == 12 && code % 14 == 0 ? 0 : (entry >> m & 1) != 0 ? 30 : 29;
      FUZZ_REQUIRE(l.months[m] == expected, "Chinese year %d: slot %d of %d days", year, m + 1,
                   l.months[m]);
    }
    // The division rounds toward zero, which matters before year 0: year -5 with code 61 begins on
    // -1825 - 1 + 757862 + 4 = 756040.
    FUZZ_REQUIRE(int64_t{l.bounds[0]} == 365 * int64_t{year} + year / 4 + 757862 + code / 14,
                 "Chinese year %d: begins on %d", year, l.bounds[0]);
    FUZZ_REQUIRE(get_chinese_intercalary_month() == table.intercalary(year),
                 "Chinese year %d: leap month %d", year, get_chinese_intercalary_month());
    // Arbitrary entries may overlap or leave gaps, so the neighbour checks below would not hold.
    return;
  }
  // The built-in calendars' years join up wherever both lay out.
  if (year < INT32_MAX) {
    // lay_out narrows to 32 bits, hence the guard against the largest year. A neighbour that fails
    // is accepted, as at the end of a table.
    const layout next = lay_out(int64_t{year} + 1, calendar);
    FUZZ_REQUIRE(next.status != tessaly::layout_ok || next.bounds[0] == l.bounds[1],
                 "index %u: year %d ends on %d, the next begins on %d", calendar, year, l.bounds[1],
                 next.bounds[0]);
  }
  if (year > INT32_MIN) {
    const layout previous = lay_out(int64_t{year} - 1, calendar);
    FUZZ_REQUIRE(previous.status != tessaly::layout_ok || previous.bounds[1] == l.bounds[0],
                 "index %u: year %d begins on %d, the one before ends on %d", calendar, year,
                 l.bounds[0], previous.bounds[1]);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  table.installed = in.ConsumeBool();
  if (table.installed) {
    make_table(in, table, 64);
  }
  // This must follow make_table, which can reallocate the bytes.
  set_chinese_calendar_data(table.installed ? table.bytes.data() : nullptr);
  while (in.remaining_bytes() > 0) {
    const uint32_t calendar = any_calendar(in);
    int32_t year = any_year(in);
    if (calendar == tessaly::chinese && table.installed && in.ConsumeBool()) {
      // With at most 64 entries, this range covers the whole table and years just outside both
      // ends.
      year = table.first_year() + in.ConsumeIntegralInRange(-2, 66);
    }
    check_layout(year, calendar);
  }
  set_chinese_calendar_data(nullptr);
  return 0;
}
