// The shipped China and Korea tables against ICU's chinese and dangi
// calendars over 1645 to 2300. ICU computes its own new moons and solar
// terms with low-precision formulas and reckons China at UTC+8 throughout;
// every year where it differs is listed below with the reason, and the test
// requires exactly that list.
#include "lunisolar.hpp"
#include "table_months.hpp"

#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/uvernum.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using lunisolar_tests::month;

constexpr std::int32_t unix_epoch_day_number = 2440588;
constexpr std::int32_t first_year = 4282; // 1645
constexpr std::int32_t last_year = 4937;  // 2300

// ICU's months from the month holding day `from` to the one before `to`.
std::vector<month> icu_months(const char *locale, std::int32_t from, std::int32_t to,
                              int year_offset) {
  constexpr double day_ms = 86400000.0;
  UErrorCode status = U_ZERO_ERROR;
  // Civil days of the calendar's own zone: with GMT, the ICU day holding a
  // day number's noon is that day.
  std::unique_ptr<icu::Calendar> calendar(
      icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale(locale), status));
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  std::vector<month> months;
  if (U_FAILURE(status)) {
    return months;
  }
  auto at = [&](std::int32_t n) {
    calendar->setTime((static_cast<double>(n - unix_epoch_day_number) + 0.5) * day_ms, status);
    month m{n, calendar->get(UCAL_EXTENDED_YEAR, status) + year_offset,
            calendar->get(UCAL_MONTH, status) + 1, calendar->get(UCAL_IS_LEAP_MONTH, status) != 0};
    return std::pair{m, calendar->get(UCAL_DATE, status)};
  };
  std::int32_t n = from - (at(from).second - 1);
  while (n < to && U_SUCCESS(status)) {
    const auto [m, date] = at(n);
    EXPECT_EQ(date, 1) << "day number " << n;
    months.push_back(m);
    n += at(n + 29).second == 1 ? 29 : 30;
  }
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  return months;
}

// Chinese years where the two lists of months differ.
std::map<std::int32_t, std::string> differing_years(const std::vector<month> &ours,
                                                    const std::vector<month> &icu) {
  std::map<std::int32_t, std::string> years;
  std::map<std::int32_t, month> icu_by_start;
  for (const month &m : icu) {
    icu_by_start[m.start] = m;
  }
  std::set<std::int32_t> our_starts;
  for (const month &m : ours) {
    our_starts.insert(m.start);
  }
  auto describe = [](const month &m) {
    return std::to_string(m.number) + (m.leap ? "i" : "") + "@" + std::to_string(m.start);
  };
  std::int32_t year = 0;
  auto note = [&](std::int32_t y, const std::string &what) {
    std::string &text = years[y];
    text += (text.empty() ? "" : ", ") + what;
  };
  for (const month &m : ours) {
    year = m.year;
    const auto found = icu_by_start.find(m.start);
    if (found == icu_by_start.end()) {
      note(m.year, "ours " + describe(m) + " is not an ICU month start");
    } else if (!(found->second == m)) {
      note(m.year, "ours " + describe(m) + ", ICU " + describe(found->second));
    }
  }
  (void)year;
  for (const month &m : icu) {
    if (!our_starts.count(m.start)) {
      note(m.year, "ICU " + describe(m) + " is not our month start");
    }
  }
  return years;
}

// Why ICU differs in a year: `almanac` when the table follows the recorded
// almanac there rather than the computation; `zone` when our astronomy,
// reckoned on ICU's clock, gives ICU's months (the difference is the time
// zone alone); `astronomy` when it does not (ICU's new moons or terms are
// minutes off).
enum reason { almanac, zone, astronomy };

struct expected_difference {
  std::int32_t year;
  reason why;
};

std::vector<month> months_of(const std::vector<lunisolar::year_months> &years) {
  std::vector<month> months;
  for (const lunisolar::year_months &y : years) {
    std::int32_t day = y.new_year;
    int number = 1;
    for (std::size_t i = 0; i < y.month_lengths.size(); ++i) {
      const bool leap = static_cast<std::int32_t>(i + 1) == y.leap_slot;
      months.push_back({day, y.year, leap ? number - 1 : number, leap});
      number += leap ? 0 : 1;
      day += y.month_lengths[i];
    }
  }
  return months;
}

void compare(lunisolar::calendar calendar, const char *table, const char *locale, int year_offset,
             const std::function<double(double)> &icu_zone,
             const std::vector<expected_difference> &expected) {
  if (U_ICU_VERSION_MAJOR_NUM != 72) {
    GTEST_SKIP() << "the differences listed are ICU 72's; this is ICU " << U_ICU_VERSION;
  }
  const auto bytes = lunisolar_tests::read_bytes(std::string(TESSALY_DATA_DIR) + "/" + table);
  std::vector<month> ours;
  std::int32_t to = 0;
  for (const month &m : lunisolar_tests::table_months(bytes)) {
    if (m.year >= first_year && m.year <= last_year) {
      ours.push_back(m);
    } else if (m.year == last_year + 1 && to == 0) {
      to = m.start;
    }
  }
  ASSERT_FALSE(ours.empty());
  const std::vector<month> icu = icu_months(locale, ours.front().start, to, year_offset);
  std::map<std::int32_t, std::string> found = differing_years(ours, icu);
  // Months ICU lists beyond our last year's end are not differences.
  found.erase(last_year + 1);
  std::map<std::int32_t, reason> expected_years;
  for (const expected_difference &e : expected) {
    expected_years[e.year] = e.why;
  }
  for (const auto &[year, what] : found) {
    std::vector<month> icu_year;
    for (const month &m : icu) {
      if (m.year == year) {
        icu_year.push_back(m);
      }
    }
    std::vector<month> our_year;
    for (const month &m : ours) {
      if (m.year == year) {
        our_year.push_back(m);
      }
    }
    std::vector<lunisolar::close_call> close;
    const bool follows_almanac =
        months_of(lunisolar::compute_years(calendar, year, year)) != our_year;
    const reason why =
        follows_almanac ? almanac
        : months_of(lunisolar::compute_years(icu_zone, year, year, &close, 7200)) == icu_year
            ? zone
            : astronomy;
    // The event nearest to a midnight on ICU's clock that moves a month.
    std::string nearest;
    double margin = 1e9;
    for (const lunisolar::close_call &c : close) {
      if (c.changes_table && std::fabs(c.margin_seconds) < std::fabs(margin)) {
        margin = c.margin_seconds;
        nearest = c.event == lunisolar::close_call::new_moon
                      ? std::string("new moon")
                      : "principal term " + std::to_string(c.longitude);
      }
    }
    std::printf("%s %d (%d) %s: %s; nearest midnight on ICU's clock: %s, %+.1f min\n", locale, year,
                year - 2637,
                why == almanac ? "almanac"
                : why == zone  ? "zone"
                               : "astronomy",
                what.c_str(), nearest.c_str(), margin / 60);
    const auto e = expected_years.find(year);
    if (e == expected_years.end()) {
      ADD_FAILURE() << "an unexplained difference in " << year << ": " << what;
    } else {
      EXPECT_EQ(e->second, why) << year << ": " << what;
    }
  }
  for (const expected_difference &e : expected) {
    EXPECT_TRUE(found.count(e.year)) << "ICU no longer differs in " << e.year;
  }
}

} // namespace

TEST(IcuComparison, China) {
  compare(lunisolar::calendar::china, "chinese-4282-4942.bin", "en@calendar=chinese", 0,
          [](double) { return 8 * 3600.0; },
          {{4286, zone},      {4288, almanac},   {4298, almanac},   {4299, zone},
           {4310, almanac},   {4312, astronomy}, {4324, almanac},   {4331, zone},
           {4341, almanac},   {4345, almanac},   {4357, astronomy}, {4374, astronomy},
           {4376, astronomy}, {4396, zone},      {4397, astronomy}, {4400, zone},
           {4409, astronomy}, {4414, astronomy}, {4415, zone},      {4416, zone},
           {4417, astronomy}, {4424, astronomy}, {4426, almanac},   {4432, astronomy},
           {4433, zone},      {4435, astronomy}, {4437, astronomy}, {4441, astronomy},
           {4442, almanac},   {4445, astronomy}, {4450, almanac},   {4451, astronomy},
           {4452, astronomy}, {4458, astronomy}, {4464, astronomy}, {4468, zone},
           {4527, astronomy}, {4533, zone},      {4534, astronomy}, {4554, astronomy},
           {4559, astronomy}, {4591, astronomy}, {4592, astronomy}, {4624, astronomy},
           {4635, astronomy}, {4649, astronomy}, {4655, astronomy}, {4664, astronomy},
           {4667, astronomy}, {4694, astronomy}, {4707, astronomy}, {4738, astronomy},
           {4752, astronomy}, {4756, astronomy}, {4758, astronomy}, {4784, astronomy},
           {4785, astronomy}, {4801, astronomy}, {4802, astronomy}, {4809, astronomy},
           {4810, astronomy}, {4829, astronomy}, {4836, astronomy}, {4844, astronomy},
           {4846, astronomy}, {4860, astronomy}, {4864, astronomy}, {4879, astronomy},
           {4880, astronomy}, {4885, astronomy}, {4893, astronomy}, {4896, astronomy},
           {4898, astronomy}, {4901, astronomy}, {4936, astronomy}, {4937, astronomy}});
}

// ICU's clock for Korea: UTC+8 before 1908, then Korea's own zones.
double korea_as_icu_reckons(double jd_ut) {
  return jd_ut < 2418032.5 - 8.5 / 24
             ? 8 * 3600.0
             : lunisolar::utc_offset_seconds(lunisolar::calendar::korea, jd_ut);
}

TEST(IcuComparison, Korea) {
  // ICU numbers dangi years from 2333 BC: 2637 - 2333 = 304 years later.
  compare(lunisolar::calendar::korea, "korean-4282-4942.bin", "en@calendar=dangi", 304,
          korea_as_icu_reckons,
          {{4285, almanac},   {4286, almanac},   {4287, almanac},   {4288, almanac},
           {4289, almanac},   {4290, almanac},   {4298, zone},      {4299, almanac},
           {4310, zone},      {4312, astronomy}, {4324, almanac},   {4331, almanac},
           {4336, almanac},   {4341, zone},      {4345, almanac},   {4346, almanac},
           {4357, almanac},   {4374, almanac},   {4376, almanac},   {4396, almanac},
           {4397, almanac},   {4400, almanac},   {4409, almanac},   {4414, almanac},
           {4415, almanac},   {4416, almanac},   {4417, almanac},   {4424, almanac},
           {4426, almanac},   {4432, almanac},   {4433, almanac},   {4435, almanac},
           {4437, astronomy}, {4441, almanac},   {4442, astronomy}, {4445, astronomy},
           {4450, astronomy}, {4451, astronomy}, {4452, almanac},   {4458, almanac},
           {4464, almanac},   {4468, almanac},   {4478, astronomy}, {4527, almanac},
           {4533, almanac},   {4654, astronomy}, {4688, astronomy}, {4733, astronomy},
           {4757, astronomy}, {4760, astronomy}, {4765, astronomy}, {4784, astronomy},
           {4785, astronomy}, {4797, astronomy}, {4804, astronomy}, {4806, astronomy},
           {4817, astronomy}, {4820, astronomy}, {4823, astronomy}, {4831, astronomy},
           {4836, astronomy}, {4853, astronomy}, {4860, astronomy}, {4865, astronomy},
           {4868, astronomy}, {4879, astronomy}, {4880, astronomy}, {4895, astronomy},
           {4907, astronomy}, {4908, astronomy}, {4914, astronomy}, {4926, astronomy}});
}
