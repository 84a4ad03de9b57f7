// The Chinese rule over the host's table, and the table's installation.
#include "core/chinese.hpp"

#include "core/calendars.hpp"
#include "tessaly.h"

namespace tessaly {

std::atomic<const unsigned char *> rules::chinese::installed_table{nullptr};
std::atomic<std::int32_t> rules::chinese::last_intercalary_month{0};

namespace {

using namespace rules::chinese;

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

} // namespace

const calendar_rule chinese_calendar = {
    .layout = chinese_year,
    .estimate_offset = anchor_offset,
    .estimate_divisor = estimate_divisor,
};

} // namespace tessaly

extern "C" {

void set_chinese_calendar_data(const void *table) {
  tessaly::rules::chinese::installed_table.store(static_cast<const unsigned char *>(table),
                                                 std::memory_order_relaxed);
}

std::int32_t get_chinese_intercalary_month(void) {
  return tessaly::rules::chinese::last_intercalary_month.load(std::memory_order_relaxed);
}

} // extern "C"
