// Arbitrary Chinese year tables: counts from negative to the largest,
// years that overlap, leave gaps or wander, and every code an entry can
// hold. Every year of the table lays out as its entry says, every search
// over it ends with a result the table justifies, and the vector calls
// leave the leap month their elements leave one by one.
#include "invariants.hpp"

#include <algorithm>

using namespace fuzz;

namespace {

chinese_table table;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  make_table(in, table, INT16_MAX);
  table.installed = true;
  set_chinese_calendar_data(table.bytes.data());

  const int32_t count = std::max(table.year_count(), 0);
  const int64_t first = table.first_year();
  // Every year for small tables, a spread of them for large ones; around
  // each, the days where a search turns: the first and last of the year
  // and their neighbours, and where the estimate changes year.
  const int32_t step = std::max(1, count / 48);
  for (int64_t y = first - 2; y < first + count + 2;
       y += (y < first || y >= first + count - 1 ? 1 : step)) {
    const int32_t year = static_cast<int32_t>(y);
    const int32_t start = checked_dmy_to_day(1, 1, year, tessaly::chinese, table);
    if (start == 0) {
      continue;
    }
    const int32_t end = checked_dmy_to_day(1, 14 - 1, year, tessaly::chinese, table) +
                        lay_out(year, tessaly::chinese).months[12];
    const int32_t estimate_turn = static_cast<int32_t>(757862 + 365 * (y + 1));
    for (int32_t n :
         {start - 1, start, start + 1, end - 1, end, estimate_turn - 1, estimate_turn}) {
      checked_day_to_dmy(n, tessaly::chinese, table);
    }
    checked_dmy_to_day(in.ConsumeIntegralInRange(-400, 800), in.ConsumeIntegralInRange(-1, 14),
                       year, tessaly::chinese, table);
  }

  // A column of days through the vector call, then the same days one by one;
  // the days repeated into a column long enough to be indexed.
  std::vector<int32_t> days;
  while (in.remaining_bytes() > 0 && days.size() < 64) {
    days.push_back(static_cast<int32_t>(757862 + 365 * first - unix_epoch) +
                   in.ConsumeIntegralInRange(-800, 365 * std::max(count, 1) + 800));
  }
  for (std::size_t i = 0; !days.empty() && days.size() < 320; ++i) {
    days.push_back(days[i]);
  }
  const auto n = static_cast<int32_t>(days.size());
  const int32_t number = tessaly::chinese + 1;
  std::vector<int32_t> day(days.size()), month(days.size()), year(days.size());
  to_calendar(days.data(), &n, &number, day.data(), month.data(), year.data());
  const int32_t after_vector = get_chinese_intercalary_month();
  for (std::size_t i = 0; i < days.size(); ++i) {
    date expected = checked_day_to_dmy(days[i] + unix_epoch, tessaly::chinese, table);
    if (expected.day == -1) {
      expected.month = 0;
    }
    FUZZ_REQUIRE(day[i] == expected.day && month[i] == expected.month && year[i] == expected.year,
                 "to_calendar element %zu differs from day_to_dmy", i);
  }
  if (!days.empty()) {
    FUZZ_REQUIRE(get_chinese_intercalary_month() == after_vector,
                 "to_calendar left leap month %d, its elements one by one %d", after_vector,
                 get_chinese_intercalary_month());
  }

  // The dates found, and the same a month on, back through the other
  // vector call.
  for (std::size_t i = 0; i < days.size(); i += 2) {
    month[i] += 1;
  }
  std::vector<int32_t> back(days.size());
  from_calendar(back.data(), &n, &number, day.data(), month.data(), year.data());
  const int32_t after_back = get_chinese_intercalary_month();
  for (std::size_t i = 0; i < days.size(); ++i) {
    const int64_t unix_day =
        int64_t{checked_dmy_to_day(day[i], month[i], year[i], tessaly::chinese, table)} -
        unix_epoch;
    const int32_t expected = fits_int32(unix_day) ? static_cast<int32_t>(unix_day) : -unix_epoch;
    FUZZ_REQUIRE(back[i] == expected, "from_calendar element %zu differs from dmy_to_day", i);
  }
  if (!days.empty()) {
    FUZZ_REQUIRE(get_chinese_intercalary_month() == after_back,
                 "from_calendar left leap month %d, its elements one by one %d", after_back,
                 get_chinese_intercalary_month());
  }
  set_chinese_calendar_data(nullptr);
  return 0;
}
