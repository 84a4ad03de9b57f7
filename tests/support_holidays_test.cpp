// Holidays and Chinese names through the support library's C interface.
#include "tessaly.h"
#include "tessaly_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<tessaly_holiday> holidays(std::int32_t year, std::int32_t number = 0,
                                      std::uint32_t flags = 0) {
  std::vector<tessaly_holiday> found(tessaly_holidays(year, number, flags, nullptr, 0));
  EXPECT_EQ(tessaly_holidays(year, number, flags, found.data(), found.size()), found.size());
  return found;
}

TEST(SupportHolidays, CountsAsSnprintfDoes) {
  const auto all = holidays(2025);
  ASSERT_GT(all.size(), 20u);
  tessaly_holiday some[5] = {};
  some[3].key = "untouched";
  EXPECT_EQ(tessaly_holidays(2025, 0, 0, some, 3), all.size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(some[i].key, all[static_cast<std::size_t>(i)].key);
    EXPECT_EQ(some[i].day_number, all[static_cast<std::size_t>(i)].day_number);
  }
  EXPECT_STREQ(some[3].key, "untouched");
  // Nothing for a calendar that does not exist or a year that does not lay out.
  EXPECT_EQ(tessaly_holidays(2025, 99, 0, nullptr, 0), 0u);
  EXPECT_EQ(tessaly_holidays(2025, -1, 0, nullptr, 0), 0u);
  EXPECT_EQ(tessaly_holidays(INT32_MAX, 0, 0, nullptr, 0), 0u);
  EXPECT_EQ(tessaly_holidays(INT32_MIN, 0, 0, nullptr, 0), 0u);
}

// Over the whole Gregorian range, near its ends too, where the library's
// year search gives up: every holiday lies in its Gregorian year, is the day
// its own date names, and the list is in order.
TEST(SupportHolidays, EveryHolidayIsItsDateInItsYear) {
  std::vector<std::int32_t> years;
  for (std::int64_t y = -5884322; y <= 5874897; y += 104729) {
    years.push_back(static_cast<std::int32_t>(y));
  }
  for (const std::int32_t y : {-5884322, -5884321, -1, 0, 1, 1582, 1583, 2024, 5874896, 5874897}) {
    years.push_back(y);
  }
  for (const std::int32_t year : years) {
    tessaly_year gregorian{};
    ASSERT_TRUE(tessaly_year_of(TESSALY_GREGORIAN, year, &gregorian)) << year;
    const auto found = holidays(year);
    for (std::size_t i = 0; i < found.size(); ++i) {
      const tessaly_holiday &h = found[i];
      SCOPED_TRACE(std::to_string(year) + " " + h.key);
      EXPECT_GE(h.day_number, gregorian.first_day);
      EXPECT_LT(h.day_number, gregorian.end_day);
      EXPECT_EQ(dmy_to_day(h.day, h.month, h.year, h.number - 1), h.day_number);
      char problem[256];
      EXPECT_EQ(tessaly_date_problem(h.number, h.year, h.month, h.day, problem, sizeof problem), 0u)
          << problem;
      if (i > 0) {
        EXPECT_LE(found[i - 1].day_number, h.day_number);
      }
    }
    // Far from the eras some calendars have no years here; in the middle,
    // every calendar but the Chinese (no table installed) has holidays.
    if (year > -4000 && year < 4000) {
      for (const std::int32_t number :
           {TESSALY_GREGORIAN, TESSALY_JULIAN, TESSALY_HEBREW, TESSALY_ISLAMIC}) {
        EXPECT_FALSE(holidays(year, number).empty()) << year << " " << number;
      }
    }
  }
}

TEST(SupportHolidays, IsraelAndDiasporaForms) {
  for (const auto &[flags, excluded] :
       {std::pair{TESSALY_HOLIDAY_ISRAEL, TESSALY_HOLIDAY_DIASPORA},
        std::pair{TESSALY_HOLIDAY_DIASPORA, TESSALY_HOLIDAY_ISRAEL}}) {
    const auto found = holidays(2025, TESSALY_HEBREW, static_cast<std::uint32_t>(flags));
    ASSERT_FALSE(found.empty());
    for (const tessaly_holiday &h : found) {
      EXPECT_NE(h.where, excluded) << h.key;
    }
  }
  EXPECT_GT(holidays(2025, TESSALY_HEBREW).size(),
            holidays(2025, TESSALY_HEBREW, TESSALY_HOLIDAY_ISRAEL).size());
}

// Published dates of the holidays of each calendar that has them: Saudi
// Arabia's Eid al-Fitr, the Ethiopian and Coptic feasts (those fixed on
// Julian dates keep to them), the Indian national new year.
TEST(SupportHolidays, PublishedDates) {
  struct case_ {
    std::int32_t number;
    const char *key;
    std::int32_t year, month, day; // Gregorian
  };
  const case_ cases[] = {
      {TESSALY_UMM_AL_QURA, "eid-al-fitr", 2025, 3, 30},
      {TESSALY_UMM_AL_QURA, "ramadan", 2025, 3, 1},
      {TESSALY_UMM_AL_QURA, "eid-al-adha", 2024, 6, 16},
      {TESSALY_ETHIOPIC, "meskel", 2024, 9, 27},
      {TESSALY_ETHIOPIC, "meskel", 2023, 9, 28},
      {TESSALY_ETHIOPIC, "genna", 2025, 1, 7},
      {TESSALY_ETHIOPIC, "genna", 2024, 1, 7},
      {TESSALY_ETHIOPIC, "enkutatash", 2023, 9, 12},
      {TESSALY_ETHIOPIC, "enkutatash", 2024, 9, 11},
      {TESSALY_ETHIOPIC, "timkat", 2025, 1, 19},
      {TESSALY_ETHIOPIC, "timkat", 2024, 1, 20},
      {TESSALY_ETHIOPIC, "fasika", 2025, 4, 20},
      {TESSALY_ETHIOPIC, "fasika", 2024, 5, 5},
      {TESSALY_COPTIC, "coptic-christmas", 2025, 1, 7},
      {TESSALY_COPTIC, "nayrouz", 2024, 9, 11},
      {TESSALY_INDIAN, "indian-new-year", 2025, 3, 22},
      {TESSALY_INDIAN, "indian-new-year", 2024, 3, 21},
  };
  for (const case_ &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.year));
    const auto found = holidays(c.year, c.number);
    const auto it = std::find_if(found.begin(), found.end(), [&](const tessaly_holiday &h) {
      return std::string(h.key) == c.key;
    });
    ASSERT_NE(it, found.end());
    EXPECT_EQ(it->day_number, dmy_to_day(c.day, c.month, c.year, TESSALY_GREGORIAN - 1));
    EXPECT_EQ(it->number, c.number);
  }
}

// The Bahá'í holy days: the World Centre's Births of the Báb of 172 to 221
// (the Birth of Bahá'u'lláh the day after), Naw-Rúz as published, the Badí'
// dates from 172 and the Gregorian dates kept before, eleven days in every
// Gregorian year.
TEST(SupportHolidays, Bahai) {
  auto day_of = [](const std::string &text) {
    int y = 0, m = 0, d = 0;
    EXPECT_EQ(std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d), 3) << text;
    return dmy_to_day(d, m, y, TESSALY_GREGORIAN - 1);
  };
  auto find = [](const std::vector<tessaly_holiday> &found, const char *key) {
    const auto it = std::find_if(found.begin(), found.end(), [&](const tessaly_holiday &h) {
      return std::string(h.key) == key;
    });
    return it == found.end() ? 0 : it->day_number;
  };
  std::ifstream published(std::string(TESSALY_DATA_DIR) + "/bahai-published-172-221.tsv");
  std::string line;
  std::getline(published, line);
  int rows = 0;
  while (std::getline(published, line)) {
    const std::string naw_ruz = line.substr(line.find('\t') + 1, 10);
    const std::string birth = line.substr(line.rfind('\t') + 1, 10);
    const auto found = holidays(std::stoi(naw_ruz.substr(0, 4)), TESSALY_BAHAI);
    EXPECT_EQ(find(found, "naw-ruz"), day_of(naw_ruz)) << line;
    EXPECT_EQ(find(found, "birth-of-the-bab"), day_of(birth)) << line;
    EXPECT_EQ(find(found, "birth-of-bahaullah"), day_of(birth) + 1) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 50);
  const auto y2025 = holidays(2025, TESSALY_BAHAI), y2026 = holidays(2026, TESSALY_BAHAI);
  EXPECT_EQ(find(y2025, "naw-ruz"), day_of("2025-03-20"));
  EXPECT_EQ(find(y2026, "naw-ruz"), day_of("2026-03-21"));
  EXPECT_EQ(find(y2025, "birth-of-the-bab"), day_of("2025-10-22"));
  EXPECT_EQ(find(y2025, "declaration-of-the-bab"), day_of("2025-05-23")); // 8 ʻAẓamat
  EXPECT_EQ(find(y2026, "declaration-of-the-bab"), day_of("2026-05-24"));
  EXPECT_EQ(find(y2026, "martyrdom-of-the-bab"), day_of("2026-07-10")); // 17 Raḥmat
  // Before 172 (2015) the Gregorian dates.
  for (const std::int32_t year : {1900, 2014}) {
    const auto found = holidays(year, TESSALY_BAHAI);
    const std::string y = std::to_string(year);
    EXPECT_EQ(find(found, "naw-ruz"), day_of(y + "-03-21"));
    EXPECT_EQ(find(found, "ridvan-1"), day_of(y + "-04-21"));
    EXPECT_EQ(find(found, "ridvan-9"), day_of(y + "-04-29"));
    EXPECT_EQ(find(found, "ridvan-12"), day_of(y + "-05-02"));
    EXPECT_EQ(find(found, "declaration-of-the-bab"), day_of(y + "-05-23"));
    EXPECT_EQ(find(found, "ascension-of-bahaullah"), day_of(y + "-05-29"));
    EXPECT_EQ(find(found, "martyrdom-of-the-bab"), day_of(y + "-07-09"));
    EXPECT_EQ(find(found, "birth-of-the-bab"), day_of(y + "-10-20"));
    EXPECT_EQ(find(found, "birth-of-bahaullah"), day_of(y + "-11-12"));
    EXPECT_EQ(find(found, "day-of-the-covenant"), day_of(y + "-11-26"));
    EXPECT_EQ(find(found, "ascension-of-abdul-baha"), day_of(y + "-11-28"));
  }
  for (std::int32_t year = 1800; year <= 3064; ++year) {
    const auto found = holidays(year, TESSALY_BAHAI);
    ASSERT_EQ(found.size(), 11u) << year;
    for (const tessaly_holiday &h : found) {
      EXPECT_EQ(h.number, TESSALY_BAHAI);
      EXPECT_EQ(h.year, year - 1843) << h.key;
    }
  }
  EXPECT_TRUE(holidays(3065, TESSALY_BAHAI).empty()); // past the shipped years
  // At the start of the range too, where the library's year search gives up.
  EXPECT_EQ(holidays(-5884322, TESSALY_BAHAI).size(), 11u);
  EXPECT_NE(find(holidays(2025), "naw-ruz"), 0); // among every calendar's
}

// Which calendars have holidays of their own, and the list of every
// calendar takes each calendar's once.
TEST(SupportHolidays, CalendarsThatHaveThem) {
  for (std::int32_t number = 1; number <= tessaly_calendar_count(); ++number) {
    const bool has = tessaly_calendar_has_holidays(number) != 0;
    bool found = false;
    for (const std::int32_t year : {2023, 2024, 2025}) {
      found = found || !holidays(year, number).empty();
    }
    // The Chinese calendar's come from a table, which none is installed here.
    EXPECT_EQ(found, has && number != TESSALY_CHINESE) << tessaly_calendar_name(number);
  }
  EXPECT_EQ(tessaly_calendar_has_holidays(0), 0);
  EXPECT_EQ(tessaly_calendar_has_holidays(tessaly_calendar_count() + 1), 0);
  for (const tessaly_holiday &h : holidays(2025)) {
    EXPECT_NE(h.number, TESSALY_ISLAMIC_THURSDAY) << h.key;
    EXPECT_NE(h.number, TESSALY_ETHIOPIC_AMETE_ALEM) << h.key;
  }
}

std::string text_of(size_t (*name)(int32_t, int, char *, size_t), std::int32_t year, int ascii) {
  char text[64];
  const size_t length = name(year, ascii, text, sizeof text);
  EXPECT_EQ(length, std::string(text).size());
  return text;
}

TEST(SupportChineseNames, CycleOfSixtyAndCut) {
  // 4621 is 1984, jiazi; the cycle repeats every sixty years, either way.
  for (const std::int32_t year : {4621, 4681, 4561, -59, 1, 4621 + 60 * 1000}) {
    EXPECT_EQ(text_of(tessaly_chinese_year_name, year, 1), "Jiazi") << year;
    EXPECT_EQ(text_of(tessaly_chinese_zodiac, year, 1), "Rat") << year;
  }
  EXPECT_EQ(text_of(tessaly_chinese_year_name, 4661, 0), "甲辰");
  EXPECT_EQ(text_of(tessaly_chinese_zodiac, 4680, 1), "Pig");
  EXPECT_FALSE(text_of(tessaly_chinese_year_name, INT32_MIN, 1).empty());
  char cut[4];
  EXPECT_EQ(tessaly_chinese_year_name(4661, 1, cut, sizeof cut), 7u); // "Jiachen"
  EXPECT_STREQ(cut, "Jia");
  char day[64];
  EXPECT_EQ(tessaly_chinese_day_name(2, 1, 6, 0, day, sizeof day),
            std::string("闰二月初六").size());
  EXPECT_STREQ(day, "闰二月初六");
  EXPECT_EQ(tessaly_chinese_day_name(13, 0, 1, 0, day, sizeof day), 0u);
  EXPECT_STREQ(day, "");
  EXPECT_EQ(tessaly_chinese_day_name(1, 0, 31, 1, day, sizeof day), 0u);
}

} // namespace
