// The dates the support library writes in each calendar's own script
// against ICU's long date format of the same locale and calendar, day by
// day from 1900 to 2100: an independent formatter over CLDR's data.
#include "tessaly.h"
#include "tessaly_support.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> shipped_chinese_table() {
  std::ifstream file(TESSALY_TEST_DATA_DIR "/../../data/chinese-4282-4942.bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct written {
  const char *calendar;
  const char *icu_locale;
};

class NativeNamesAgainstIcu : public ::testing::TestWithParam<written> {};

TEST_P(NativeNamesAgainstIcu, EveryDayFrom1900To2100) {
  const written w = GetParam();
  const std::int32_t number = tessaly_calendar_number(w.calendar);
  if (number == 0) {
    GTEST_SKIP() << w.calendar << " is not a calendar of this build";
  }
  const auto table = shipped_chinese_table();
  tessaly_use_chinese_table(table.data());
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale(w.icu_locale);
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateInstance(icu::DateFormat::kLong, locale));
  ASSERT_NE(format, nullptr);
  format->setTimeZone(*icu::TimeZone::getGMT());
  std::unique_ptr<icu::Calendar> calendar(
      icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), locale, status));
  ASSERT_TRUE(U_SUCCESS(status));
  const std::int32_t first = dmy_to_day(1, 1, 1900, 0), last = dmy_to_day(31, 12, 2100, 0);
  int compared = 0, differing = 0;
  for (std::int32_t day_number = first; day_number <= last; ++day_number) {
    std::int32_t d = -1, m = 0, y = 0;
    day_to_dmy(day_number, &d, &m, &y, static_cast<std::uint32_t>(number - 1));
    if (d == -1) {
      continue;
    }
    const UDate when = (static_cast<double>(day_number) - 2440588.0) * U_MILLIS_PER_DAY;
    calendar->setTime(when, status);
    // Where ICU's calendar has another day of the month (its own Chinese
    // astronomy, its Umm al-Qura table), the two name different dates.
    if (calendar->get(UCAL_DATE, status) != d) {
      continue;
    }
    int leap = 0;
    const std::int32_t ordinary = tessaly_ordinary_month(number, y, m, &leap);
    const bool lunisolar = std::string(w.icu_locale).find("chinese") != std::string::npos ||
                           std::string(w.icu_locale).find("dangi") != std::string::npos;
    if (lunisolar && (calendar->get(UCAL_MONTH, status) + 1 != ordinary ||
                      calendar->get(UCAL_IS_LEAP_MONTH, status) != leap)) {
      continue; // ICU's leap month is another (its own astronomy)
    }
    char ours[256];
    tessaly_native_date(number, y, m, d, nullptr, ours, sizeof ours);
    icu::UnicodeString text;
    format->format(when, text);
    std::string theirs;
    text.toUTF8String(theirs);
    // ICU writes CLDR's placeholders for eras that have no name in the
    // locale ("ERA1"); the support library leaves them out.
    for (const char *placeholder : {" ERA0", " ERA1"}) {
      if (theirs.size() > 5 && theirs.compare(theirs.size() - 5, 5, placeholder) == 0) {
        theirs.resize(theirs.size() - 5);
      }
    }
    ++compared;
    if (theirs != ours) {
      ++differing;
      if (differing <= 5) {
        ADD_FAILURE() << w.calendar << " " << y << "-" << m << "-" << d << ": ours " << ours
                      << ", ICU " << theirs;
      }
    }
  }
  tessaly_use_chinese_table(nullptr);
  EXPECT_GT(compared, 60000);
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWrittenCalendar, NativeNamesAgainstIcu,
    ::testing::Values(
        written{"hebrew", "he@calendar=hebrew"}, written{"islamic", "ar@calendar=islamic-civil"},
        written{"islamic-thursday", "ar@calendar=islamic-tbla"},
        written{"umm-al-qura", "ar_SA@calendar=islamic-umalqura"},
        written{"persian", "fa@calendar=persian"}, written{"chinese", "zh@calendar=chinese"},
        written{"korean", "ko@calendar=dangi"}, written{"vietnamese", "vi@calendar=chinese"},
        written{"coptic", "ar@calendar=coptic"}, written{"ethiopic", "am@calendar=ethiopic"},
        written{"indian", "hi@calendar=indian"}, written{"thai-solar", "th@calendar=buddhist"},
        written{"minguo", "zh_Hant@calendar=roc"}),
    [](const auto &info) {
      std::string name = info.param.calendar;
      for (char &c : name) {
        c = c == '-' ? '_' : c;
      }
      return name;
    });

} // namespace
