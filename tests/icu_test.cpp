// Comparisons with ICU's calendars, an independent implementation: every
// day of wide ranges, both directions.
#include "support.hpp"

#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <climits>
#include <limits>
#include <memory>

using namespace test;

namespace {

constexpr double millis_per_day = 86400000.0;

// An ICU calendar of the given kind in UTC, positioned by day number.
class icu_calendar {
public:
  explicit icu_calendar(const char *locale) {
    UErrorCode status = U_ZERO_ERROR;
    calendar_.reset(icu::Calendar::createInstance(icu::TimeZone::createTimeZone("Etc/UTC"),
                                                  icu::Locale(locale), status));
    if (U_FAILURE(status)) {
      throw std::runtime_error(u_errorName(status));
    }
  }

  icu::Calendar &get() { return *calendar_; }

  // ICU's fields for the day: extended year, 0-based month, day of month.
  // Returns false when ICU reports an error.
  bool at(std::int32_t day_number, std::int32_t &year, std::int32_t &month, std::int32_t &day) {
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime((day_number - 2440588.0) * millis_per_day + millis_per_day / 2, status);
    year = calendar_->get(UCAL_EXTENDED_YEAR, status);
    month = calendar_->get(UCAL_MONTH, status);
    day = calendar_->get(UCAL_DATE, status);
    return U_SUCCESS(status);
  }

private:
  std::unique_ptr<icu::Calendar> calendar_;
};

// Every day from `first` to `last`, compared both ways through a mapping of
// ICU's fields to this library's date.
template <typename Map>
void compare_every_day(icu_calendar &icu, std::uint32_t calendar, std::int32_t first,
                       std::int32_t last, Map map) {
  for (std::int32_t n = first; n <= last; ++n) {
    std::int32_t y = 0, m = 0, d = 0;
    ASSERT_TRUE(icu.at(n, y, m, d)) << n;
    const date expected = map(y, m, d);
    if (expected.day == 0) {
      continue; // excluded by the mapping
    }
    ASSERT_EQ(to_date(n, calendar), expected) << "day number " << n;
    ASSERT_EQ(to_day(expected, calendar), n) << expected;
  }
}

bool hebrew_leap(std::int64_t year) {
  return ((7 * year + 1) % 19 + 19) % 19 < 7;
}

// ICU 72 postpones the new year one day too far when the molad of Tishri
// falls on a Sunday between 15h 589p and 18h and the year before is a leap
// year: Sunday is not a permitted day, so the new year belongs on Monday,
// but ICU moves it to Tuesday as if the molad fell on a Monday. 1 Tishri
// 5807 is such a year (1 October 2046, which ICU puts on 2 October); years
// 1 to 10000 hold 55 of them. The molad is computed here on its own, in
// parts of 1/25920 day from the molad of year 1 (Monday, 5h 204p).
bool icu_misplaces_new_year(std::int64_t year) {
  const std::int64_t cycles = (year - 1) / 19;
  const std::int64_t in_cycle = (year - 1) % 19;
  const std::int64_t months = 235 * cycles + 12 * in_cycle + (7 * in_cycle + 1) / 19;
  const std::int64_t parts = 5604 + months * 13753 + months * 29 * 25920;
  const std::int64_t day = 1 + parts / 25920; // 0: Sunday, counting from the day before year 1
  const std::int64_t time = parts % 25920;
  return day % 7 == 0 && time >= 16789 && time < 19440 && hebrew_leap(year - 1);
}

// ICU numbers Hebrew months from 0 (Tishri) and always counts Adar I as
// month 5, so its common-year Adar is month 6, the month it calls Adar II
// in leap years; this library puts the common-year Adar at position 6 and
// Adar II at position 7.
date from_icu_hebrew(std::int32_t year, std::int32_t month, std::int32_t day) {
  if (icu_misplaces_new_year(year) || icu_misplaces_new_year(std::int64_t{year} + 1)) {
    return {0, 0, 0}; // excluded: ICU's date is a day off in part of the year
  }
  std::int32_t position = month + 1;
  if (month == 6 && !hebrew_leap(year)) {
    position = 6;
  }
  return {day, position, year};
}

TEST(Icu, HebrewEveryDayOfYears1To10000) {
  icu_calendar icu("en@calendar=hebrew");
  const std::int32_t first = dmy_to_day(1, 1, 1, tessaly::hebrew);
  const std::int32_t last = dmy_to_day(1, 1, 10001, tessaly::hebrew) - 1;
  compare_every_day(icu, tessaly::hebrew, first, last, from_icu_hebrew);
}

TEST(Icu, HebrewYearsIcuMisplaces) {
  // The exclusion above covers exactly the years where ICU's new year
  // differs, by one day, and ICU agrees on every other year.
  icu_calendar icu("en@calendar=hebrew");
  for (std::int32_t year = 2; year <= 10000; ++year) {
    const std::int32_t first = dmy_to_day(1, 1, year, tessaly::hebrew);
    std::int32_t y = 0, m = 0, d = 0;
    ASSERT_TRUE(icu.at(first, y, m, d));
    const bool same = y == year && m == 0 && d == 1;
    ASSERT_EQ(same, !icu_misplaces_new_year(year)) << year;
    if (!same) {
      ASSERT_TRUE(icu.at(first + 1, y, m, d));
      EXPECT_EQ((date{d, m, y}), (date{1, 0, year})) << year;
    }
  }
  EXPECT_TRUE(icu_misplaces_new_year(5807));
  EXPECT_EQ(dmy_to_day(1, 1, 5807, tessaly::hebrew), to_day({1, 10, 2046}, tessaly::gregorian));
}

date from_icu_plain(std::int32_t year, std::int32_t month, std::int32_t day) {
  return {day, month + 1, year};
}

TEST(Icu, IslamicCivilEveryDayOfYearsMinus10000To10000) {
  icu_calendar icu("en@calendar=islamic-civil");
  const std::int32_t first = dmy_to_day(1, 1, -10000, tessaly::islamic);
  const std::int32_t last = dmy_to_day(1, 1, 10001, tessaly::islamic) - 1;
  compare_every_day(icu, tessaly::islamic, first, last, from_icu_plain);
}

TEST(Icu, IslamicCivilAcrossTheDomain) {
  icu_calendar icu("en@calendar=islamic-civil");
  // Years ICU handles: a sample of the whole range, a short run of
  // consecutive days at every step.
  for (std::int32_t year = -5000000; year <= 5000000; year += 9973) {
    const std::int32_t first = dmy_to_day(1, 1, year, tessaly::islamic);
    compare_every_day(icu, tessaly::islamic, first, first + 400, from_icu_plain);
  }
}

TEST(Icu, PersianEveryDayOfYears1178To1634) {
  // ICU's 33-year rule equals the range-table form over these years.
  icu_calendar icu("en@calendar=persian");
  const std::int32_t first = dmy_to_day(1, 1, 1178, tessaly::persian);
  const std::int32_t last = dmy_to_day(1, 1, 1635, tessaly::persian) - 1;
  compare_every_day(icu, tessaly::persian, first, last, from_icu_plain);
}

TEST(Icu, ReformJoinedCalendarMatchesIcusDefaultCutover) {
  // ICU's Gregorian calendar switches from the Julian calendar on
  // 15 October 1582 by default, as calendar index 6 does.
  icu_calendar icu("en@calendar=gregorian");
  const std::int32_t first = dmy_to_day(1, 1, -4000, tessaly::julian);
  const std::int32_t last = dmy_to_day(1, 1, 4000, tessaly::gregorian);
  compare_every_day(icu, tessaly::julian_gregorian, first, last, from_icu_plain);
}

// The calendars ICU counts in this library's years and months (months from
// 0): years -10000 to 10000 of each, every day.
struct plain_icu_case {
  const char *locale;
  std::uint32_t calendar;
};

class IcuPlain : public ::testing::TestWithParam<plain_icu_case> {};

TEST_P(IcuPlain, EveryDayOfYearsMinus10000To10000) {
  icu_calendar icu(GetParam().locale);
  const std::uint32_t calendar = GetParam().calendar;
  const std::int32_t first = dmy_to_day(1, 1, -10000, static_cast<std::int32_t>(calendar));
  const std::int32_t last = dmy_to_day(1, 1, 10001, static_cast<std::int32_t>(calendar)) - 1;
  compare_every_day(icu, calendar, first, last, from_icu_plain);
}

// ICU's islamic-tbla is the tabular calendar with the Thursday epoch.
INSTANTIATE_TEST_SUITE_P(
    Icu, IcuPlain,
    ::testing::Values(plain_icu_case{"en@calendar=coptic", tessaly::coptic},
                      plain_icu_case{"en@calendar=ethiopic", tessaly::ethiopic},
                      plain_icu_case{"en@calendar=indian", tessaly::indian},
                      plain_icu_case{"en@calendar=islamic-tbla", tessaly::islamic_thursday}));

// ICU's extended year of the Amete Alem calendar still counts Amete Mihret
// years (its YEAR field holds the Amete Alem year, but only in ICU's one
// era); the Amete Alem year is 5500 more.
TEST(Icu, EthiopicAmeteAlemEveryDayOfYears0To15000) {
  icu_calendar icu("en@calendar=ethiopic-amete-alem");
  const std::int32_t first = dmy_to_day(1, 1, 0, tessaly::ethiopic_amete_alem);
  const std::int32_t last = dmy_to_day(1, 1, 15001, tessaly::ethiopic_amete_alem) - 1;
  compare_every_day(icu, tessaly::ethiopic_amete_alem, first, last,
                    [](std::int32_t year, std::int32_t month, std::int32_t day) {
                      return date{day, month + 1, year + 5500};
                    });
}

// ICU's Buddhist and Republic of China calendars are its Gregorian calendar
// with another era: their extended year is the Gregorian year, and before
// 15 October 1582 they follow the Julian calendar unless told otherwise.
// Made proleptic here, as the library's eras are.
void compare_gregorian_era(const char *locale, std::uint32_t calendar,
                           std::int32_t years_after_gregorian) {
  icu_calendar icu(locale);
  auto *gregorian = dynamic_cast<icu::GregorianCalendar *>(&icu.get());
  ASSERT_NE(gregorian, nullptr);
  UErrorCode status = U_ZERO_ERROR;
  gregorian->setGregorianChange(-std::numeric_limits<double>::max(), status);
  ASSERT_TRUE(U_SUCCESS(status));
  const std::int32_t first = dmy_to_day(1, 1, -10000, tessaly::gregorian);
  const std::int32_t last = dmy_to_day(1, 1, 10001, tessaly::gregorian) - 1;
  compare_every_day(
      icu, calendar, first, last,
      [years_after_gregorian](std::int32_t year, std::int32_t month, std::int32_t day) {
        return date{day, month + 1, year + years_after_gregorian};
      });
}

TEST(Icu, BuddhistEveryDayOfGregorianYearsMinus10000To10000) {
  compare_gregorian_era("en@calendar=buddhist", tessaly::thai_solar, 543);
}

TEST(Icu, RepublicOfChinaEveryDayOfGregorianYearsMinus10000To10000) {
  compare_gregorian_era("en@calendar=roc", tessaly::minguo, -1911);
}

// ISO 8601 weeks as ICU's proleptic Gregorian calendar counts them with
// weeks from Monday whose first week has four days: the week-numbering
// year, the week and the weekday of every day of years 2 to 9999 (ICU
// counts its years within eras, so that years before 1 need more).
TEST(Icu, IsoWeeksEveryDayOfYears2To9999) {
  icu_calendar icu("en@calendar=gregorian");
  auto *gregorian = dynamic_cast<icu::GregorianCalendar *>(&icu.get());
  ASSERT_NE(gregorian, nullptr);
  UErrorCode status = U_ZERO_ERROR;
  gregorian->setGregorianChange(-std::numeric_limits<double>::max(), status);
  gregorian->setFirstDayOfWeek(UCAL_MONDAY);
  gregorian->setMinimalDaysInFirstWeek(4);
  ASSERT_TRUE(U_SUCCESS(status));
  const std::uint32_t iso_week = TESSALY_ISO_WEEK - 1;
  const std::int32_t first = dmy_to_day(1, 1, 2, tessaly::gregorian);
  const std::int32_t last = dmy_to_day(31, 12, 9999, tessaly::gregorian);
  for (std::int32_t n = first; n <= last; ++n) {
    gregorian->setTime((n - 2440588.0) * millis_per_day + millis_per_day / 2, status);
    const date expected{gregorian->get(UCAL_DOW_LOCAL, status),
                        gregorian->get(UCAL_WEEK_OF_YEAR, status),
                        gregorian->get(UCAL_YEAR_WOY, status)};
    ASSERT_TRUE(U_SUCCESS(status)) << n;
    ASSERT_EQ(to_date(n, iso_week), expected) << "day number " << n;
    ASSERT_EQ(to_day(expected, iso_week), n) << expected;
  }
}

// ICU carries the published Umm al-Qura tables for AH 1300 to 1600 and an
// arithmetic calendar outside them; the library has the tables alone.
TEST(Icu, UmmAlQuraEveryDayOfAh1300To1600) {
  icu_calendar icu("en@calendar=islamic-umalqura");
  const std::int32_t first = dmy_to_day(1, 1, 1300, tessaly::umm_al_qura);
  // Month 13 of a twelve-month year is the first day of the next.
  const std::int32_t last = dmy_to_day(1, 13, 1600, tessaly::umm_al_qura) - 1;
  EXPECT_EQ(first, 2408762);
  EXPECT_EQ(last, 2515426);
  compare_every_day(icu, tessaly::umm_al_qura, first, last, from_icu_plain);
  // Beyond the tables neither direction converts.
  EXPECT_EQ(to_date(first - 1, tessaly::umm_al_qura).day, -1);
  EXPECT_EQ(to_date(last + 1, tessaly::umm_al_qura).day, -1);
  EXPECT_EQ(dmy_to_day(1, 1, 1601, tessaly::umm_al_qura), 0);
  EXPECT_EQ(dmy_to_day(30, 12, 1299, tessaly::umm_al_qura), 0);
}

} // namespace
