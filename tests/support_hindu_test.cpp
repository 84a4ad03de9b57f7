// The Hindu calendars through the support library's C interface: their
// months by name (adhika, kshaya, the Vikram year's halves), every day of
// their tables in the people's form and back, the reasons a date in that
// form is none, and the festivals in the holidays against the published
// days and the generator's table.
#include "tessaly.h"
#include "tessaly_support.h"

#include "support.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t hindu_lunar = TESSALY_HINDU_LUNAR, vikram = TESSALY_VIKRAM,
                       tamil = TESSALY_TAMIL;

template <typename Function, typename... Args> std::string text(Function function, Args... args) {
  char buffer[512];
  function(args..., buffer, sizeof buffer);
  return buffer;
}

std::string month_name(std::int32_t number, std::int32_t year, std::int32_t position) {
  return text(tessaly_month_name, number, year, position);
}

std::int32_t gregorian_day(int year, int month, int day) {
  return dmy_to_day(day, month, year, TESSALY_GREGORIAN - 1);
}

std::int32_t day_of_text(const std::string &iso) {
  int y = 0, m = 0, d = 0;
  EXPECT_EQ(std::sscanf(iso.c_str(), "%d-%d-%d", &y, &m, &d), 3) << iso;
  return gregorian_day(y, m, d);
}

struct people {
  std::int32_t month = 0;
  int leap = 0;
  std::int32_t paksha = 0, tithi = 0;
  int adhika_day = 0;
  bool operator==(const people &) const = default;
};

std::ostream &operator<<(std::ostream &out, const people &p) {
  return out << (p.leap ? "adhika " : "") << p.month << (p.paksha == 1 ? " Shukla " : " Krishna ")
             << p.tithi << (p.adhika_day ? " (adhika day)" : "");
}

// The months of 2023-24 and of the kshaya year 1982-83 by name, in both
// reckonings, with their numbers as people write them.
TEST(SupportHindu, MonthsByName) {
  // Shaka 1945: adhika Shravana (from 18 July 2023) before Shravana.
  EXPECT_EQ(month_name(hindu_lunar, 1945, 5), "Adhika Shravana");
  EXPECT_EQ(month_name(hindu_lunar, 1945, 6), "Shravana");
  EXPECT_EQ(month_name(hindu_lunar, 1945, 13), "Phalguna");
  EXPECT_EQ(text(tessaly_month_short_name, hindu_lunar, 1945, 5), "AShr");
  int leap = 0;
  EXPECT_EQ(tessaly_ordinary_month(hindu_lunar, 1945, 5, &leap), 5);
  EXPECT_EQ(leap, 1);
  EXPECT_EQ(tessaly_ordinary_month(hindu_lunar, 1945, 6, &leap), 5);
  EXPECT_EQ(leap, 0);
  EXPECT_EQ(tessaly_month_position(hindu_lunar, 1945, 5, 1), 5);
  EXPECT_EQ(tessaly_month_position(hindu_lunar, 1945, 12, 0), 13);
  // Vikram 2080: Chaitra's bright half, ..., Shravana's dark half, the
  // adhika month, Shravana's bright half, ..., the next Chaitra's dark half.
  const std::vector<std::string> vikram_2080 = {"Chaitra Shukla",
                                                "Vaishakha",
                                                "Jyeshtha",
                                                "Ashadha",
                                                "Shravana Krishna",
                                                "Adhika Shravana",
                                                "Shravana Shukla",
                                                "Bhadrapada",
                                                "Ashvina",
                                                "Kartika",
                                                "Margashirsha",
                                                "Pausha",
                                                "Magha",
                                                "Phalguna",
                                                "Chaitra Krishna",
                                                ""};
  for (std::int32_t p = 1; p <= 16; ++p) {
    EXPECT_EQ(month_name(vikram, 2080, p), vikram_2080[static_cast<std::size_t>(p - 1)]) << p;
  }
  EXPECT_EQ(text(tessaly_month_short_name, vikram, 2080, 1), "ChaS");
  EXPECT_EQ(tessaly_ordinary_month(vikram, 2080, 15, &leap), 1);
  EXPECT_EQ(tessaly_month_position(vikram, 2080, 5, 0), 5); // the first of Shravana's halves
  // Shaka 1904 (Vikram 2039): adhika Ashvina, and Magha lost to the month
  // in which the Sun entered both Makara and Kumbha; adhika Phalguna.
  std::vector<std::string> names;
  for (std::int32_t p = 1; p <= 13; ++p) {
    names.push_back(month_name(hindu_lunar, 1904, p));
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"Chaitra", "Vaishakha", "Jyeshtha", "Ashadha", "Shravana",
                                      "Bhadrapada", "Adhika Ashvina", "Ashvina", "Kartika",
                                      "Margashirsha", "Pausha", "Adhika Phalguna", "Phalguna"}));
  EXPECT_EQ(tessaly_month_position(hindu_lunar, 1904, 11, 0), 0);
  tessaly_year layout{};
  ASSERT_TRUE(tessaly_year_of(hindu_lunar, 1904, &layout));
  EXPECT_EQ(layout.leap_position, 7); // the first adhika month
  ASSERT_TRUE(tessaly_year_of(vikram, 2039, &layout));
  EXPECT_EQ(layout.positions, 16);
  EXPECT_GE(layout.month_length[15], 13); // a dark half
  EXPECT_EQ(month_name(vikram, 2039, 16), "Chaitra Krishna");
  // The Tamil months are fixed.
  EXPECT_EQ(month_name(tamil, 1947, 1), "Chithirai");
  EXPECT_EQ(month_name(tamil, 1947, 10), "Thai");
}

// Every day of the tables in the people's form and back to the same date,
// one at a time and in columns (in place too): a month begins with Shukla
// Pratipada or Dwitiya; each day's tithi follows the day before's, or
// skips one, or repeats it as the adhika day; the paksha turns after
// tithi 15; the month of a position date is its ordinary month.
TEST(SupportHindu, EveryDayInThePeoplesFormAndBack) {
  for (const std::int32_t number : {hindu_lunar, vikram}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(tessaly_calendar_has_tithis(number), 1);
    std::int32_t first = 0, last = 0;
    ASSERT_TRUE(tessaly_calendar_years(number, &first, &last));
    std::vector<std::int32_t> years, months, days;
    std::vector<people> expected;
    people before;
    std::int32_t adhika_days = 0, skipped = 0;
    for (std::int32_t year = first; year <= last; ++year) {
      tessaly_year layout{};
      ASSERT_TRUE(tessaly_year_of(number, year, &layout));
      for (std::int32_t position = 1; position <= layout.positions; ++position) {
        for (std::int32_t day = 1; day <= layout.month_length[position - 1]; ++day) {
          people p;
          ASSERT_TRUE(tessaly_tithi_of(number, year, position, day, &p.month, &p.leap, &p.paksha,
                                       &p.tithi, &p.adhika_day))
              << year << " " << position << " " << day;
          int leap = 0;
          EXPECT_EQ(tessaly_ordinary_month(number, year, position, &leap), p.month);
          EXPECT_EQ(leap, p.leap);
          std::int32_t m = 0, d = 0;
          ASSERT_TRUE(tessaly_tithi_date(number, year, p.month, p.leap, p.paksha, p.tithi,
                                         p.adhika_day, &m, &d))
              << year << " " << p;
          EXPECT_EQ(m, position);
          EXPECT_EQ(d, day);
          EXPECT_EQ(text(tessaly_tithi_problem, number, year, p.month, p.leap, p.paksha, p.tithi,
                         p.adhika_day),
                    "");
          const std::int32_t t = (p.paksha - 1) * 15 + p.tithi,
                             t_before = (before.paksha - 1) * 15 + before.tithi;
          if (before.paksha != 0 && p.adhika_day) {
            EXPECT_EQ(t, t_before);
            ++adhika_days;
          } else if (before.paksha != 0) {
            // A new month after Amavasya (or Chaturdashi, Amavasya skipped).
            const std::int32_t step = t < t_before ? t + 30 - t_before : t - t_before;
            EXPECT_TRUE(step == 1 || step == 2) << year << " " << before << " then " << p;
            skipped += step == 2 ? 1 : 0;
            if (t < t_before && number == hindu_lunar) {
              EXPECT_EQ(day, 1); // amanta months begin after the new moon
            }
          }
          before = p;
          years.push_back(year);
          months.push_back(position);
          days.push_back(day);
          expected.push_back(p);
        }
      }
    }
    // About one tithi in 60 holds no sunrise and as many hold two.
    EXPECT_GT(adhika_days, 1000);
    EXPECT_GT(skipped, 1000);
    const std::size_t n = years.size();
    std::vector<std::int32_t> paksha(n), tithi(n), ordinary(n), back_month(n), back_day(n);
    std::vector<unsigned char> adhika(n), leap(n);
    tessaly_tithis(number, n, years.data(), months.data(), days.data(), paksha.data(), tithi.data(),
                   adhika.data());
    tessaly_ordinary_months(number, n, years.data(), months.data(), ordinary.data(), leap.data());
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ((people{ordinary[i], leap[i], paksha[i], tithi[i], adhika[i]}), expected[i]) << i;
    }
    tessaly_tithi_dates(number, n, years.data(), ordinary.data(), leap.data(), paksha.data(),
                        tithi.data(), adhika.data(), back_month.data(), back_day.data());
    EXPECT_EQ(back_month, months);
    EXPECT_EQ(back_day, days);
    // In place: the tithis over the days, the positions over the months.
    std::vector<std::int32_t> in_place = days;
    tessaly_tithis(number, n, years.data(), months.data(), in_place.data(), paksha.data(),
                   in_place.data(), adhika.data());
    EXPECT_EQ(in_place, tithi);
    std::vector<std::int32_t> positions = ordinary;
    tessaly_tithi_dates(number, n, years.data(), positions.data(), leap.data(), paksha.data(),
                        tithi.data(), adhika.data(), positions.data(), back_day.data());
    EXPECT_EQ(positions, months);
  }
  // Other calendars have none.
  EXPECT_EQ(tessaly_calendar_has_tithis(tamil), 0);
  EXPECT_EQ(tessaly_tithi_of(tamil, 1947, 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(tessaly_tithi_of(hindu_lunar, 1947, 1, 31, nullptr, nullptr, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(tessaly_tithi_of(hindu_lunar, 2023, 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr),
            0);
}

// Published days in the people's form: Janmashtami 2025 was Shravana
// (amanta; Bhadrapada purnimanta) Krishna Ashtami, Ugadi 2025 Chaitra
// Shukla Pratipada; a tithi that holds no sunrise, an adhika day asked of a
// tithi held once, a lost month and the ranges have their reasons.
TEST(SupportHindu, DatesInThePeoplesForm) {
  auto at = [](std::int32_t number, int year, int month, int day) {
    std::int32_t d = -1, m = 0, y = 0;
    day_to_dmy(gregorian_day(year, month, day), &d, &m, &y, static_cast<std::uint32_t>(number - 1));
    people p;
    EXPECT_TRUE(
        tessaly_tithi_of(number, y, m, d, &p.month, &p.leap, &p.paksha, &p.tithi, &p.adhika_day));
    return p;
  };
  EXPECT_EQ(at(hindu_lunar, 2025, 8, 16), (people{5, 0, TESSALY_KRISHNA, 8, 0}));
  EXPECT_EQ(at(vikram, 2025, 8, 16), (people{6, 0, TESSALY_KRISHNA, 8, 0}));
  EXPECT_EQ(at(hindu_lunar, 2025, 3, 30), (people{1, 0, TESSALY_SHUKLA, 1, 0}));
  EXPECT_EQ(at(vikram, 2023, 7, 18), (people{5, 1, TESSALY_SHUKLA, 1, 0}));
  EXPECT_EQ(text(tessaly_tithi_name, TESSALY_KRISHNA, 8), "Krishna Ashtami");
  EXPECT_EQ(text(tessaly_tithi_name, TESSALY_KRISHNA, 15), "Krishna Amavasya");
  EXPECT_EQ(text(tessaly_tithi_name, TESSALY_SHUKLA, 15), "Shukla Purnima");
  EXPECT_EQ(text(tessaly_tithi_name, 3, 1), "");

  // Find a skipped tithi and a repeated one in Shaka 1947.
  std::int32_t skipped_paksha = 0, skipped_tithi = 0, month_of_skip = 0, single_paksha = 0,
               single_tithi = 0;
  for (std::int32_t t = 1; t <= 30 && (skipped_tithi == 0 || single_tithi == 0); ++t) {
    const std::int32_t paksha = t <= 15 ? 1 : 2, tithi = t <= 15 ? t : t - 15;
    for (std::int32_t m = 1; m <= 12 && skipped_tithi == 0; ++m) {
      if (!tessaly_tithi_date(hindu_lunar, 1947, m, 0, paksha, tithi, 0, nullptr, nullptr)) {
        skipped_paksha = paksha, skipped_tithi = tithi, month_of_skip = m;
      }
    }
    if (single_tithi == 0 &&
        tessaly_tithi_date(hindu_lunar, 1947, 1, 0, paksha, tithi, 0, nullptr, nullptr) &&
        !tessaly_tithi_date(hindu_lunar, 1947, 1, 0, paksha, tithi, 1, nullptr, nullptr)) {
      single_paksha = paksha, single_tithi = tithi;
    }
  }
  ASSERT_NE(skipped_tithi, 0);
  EXPECT_NE(text(tessaly_tithi_problem, hindu_lunar, 1947, month_of_skip, 0, skipped_paksha,
                 skipped_tithi, 0)
                .find("holds no sunrise: that tithi is skipped (kshaya tithi)"),
            std::string::npos);
  EXPECT_NE(text(tessaly_tithi_problem, hindu_lunar, 1947, 1, 0, single_paksha, single_tithi, 1)
                .find("of Chaitra in Shaka 1947 holds one sunrise: it has no adhika (second) day"),
            std::string::npos);
  EXPECT_EQ(text(tessaly_tithi_problem, hindu_lunar, 1904, 11, 0, 1, 1, 0),
            "month 11 (Magha) does not exist in Shaka 1904, a kshaya year, which loses that "
            "month's name; its months are Chaitra, Vaishakha, Jyeshtha, Ashadha, Shravana, "
            "Bhadrapada, Adhika Ashvina, Ashvina, Kartika, Margashirsha, Pausha, Adhika "
            "Phalguna, Phalguna");
  EXPECT_NE(text(tessaly_tithi_problem, hindu_lunar, 1947, 5, 1, 1, 1, 0)
                .find("leap month 5 (Adhika Shravana) does not exist in Shaka 1947;"),
            std::string::npos);
  EXPECT_NE(text(tessaly_tithi_problem, vikram, 2082, 5, 1, 2, 1, 0)
                .find("leap month 5 (Adhika Shravana Krishna) does not exist in Vikram 2082"),
            std::string::npos);
  // Chaitra's dark half ends the Vikram year that its bright half begins.
  EXPECT_EQ(text(tessaly_tithi_problem, vikram, 2082, 1, 0, 2, 1, 0), "");
  EXPECT_EQ(text(tessaly_tithi_problem, hindu_lunar, 1947, 1, 0, 1, 16, 0),
            "tithi 16 does not exist: a paksha has tithis 1 (Pratipada) to 15 (Purnima or "
            "Amavasya)");
  EXPECT_EQ(text(tessaly_tithi_problem, hindu_lunar, 1947, 1, 0, 3, 1, 0),
            "paksha 3 does not exist: it is 1 (Shukla, the bright half) or 2 (Krishna, the dark "
            "half)");
  EXPECT_EQ(text(tessaly_tithi_problem, hindu_lunar, 2023, 1, 0, 1, 1, 0),
            "year 2023 is outside the years of the Hindu lunisolar calendar (1821 to 2022)");
  EXPECT_NE(text(tessaly_tithi_problem, tamil, 1947, 1, 0, 1, 1, 0).find("has no tithis"),
            std::string::npos);
}

// In the calendars' own scripts: Hindi (Devanagari) for the lunisolar ones,
// Tamil for the solar one, with Devanagari digits on request; and English.
TEST(SupportHindu, NativeNames) {
  EXPECT_STREQ(tessaly_native_locale(hindu_lunar), "hi");
  EXPECT_STREQ(tessaly_native_locale(vikram), "hi");
  EXPECT_STREQ(tessaly_native_locale(tamil), "ta");
  EXPECT_EQ(text(tessaly_native_date, hindu_lunar, 1947, 5, 23, ""), "श्रावण कृष्ण अष्टमी, शक 1947");
  EXPECT_EQ(text(tessaly_native_date, vikram, 2082, 6, 7, "hi-u-nu-deva"),
            "भाद्रपद कृष्ण अष्टमी, विक्रम संवत २०८२");
  EXPECT_EQ(text(tessaly_native_date, hindu_lunar, 1947, 5, 23, "en"),
            "Shravana Krishna Ashtami, Shaka 1947");
  EXPECT_EQ(text(tessaly_native_date, tamil, 1947, 4, 32, "native"), "32 ஆடி 1947");
  EXPECT_EQ(text(tessaly_native_month_name, hindu_lunar, 1945, 5, "hi"), "अधिक श्रावण");
  EXPECT_EQ(text(tessaly_native_month_name, vikram, 2080, 1, ""), "चैत्र शुक्ल");
  EXPECT_EQ(text(tessaly_native_month_name, tamil, 1947, 10, ""), "தை");
  // The adhika day of a tithi, and locales the calendars are not written in.
  std::int32_t m = 0, d = 0;
  for (std::int32_t t = 1; t <= 30 && m == 0; ++t) {
    for (std::int32_t month = 1; month <= 12 && m == 0; ++month) {
      tessaly_tithi_date(hindu_lunar, 1947, month, 0, t <= 15 ? 1 : 2, t <= 15 ? t : t - 15, 1, &m,
                         &d);
    }
  }
  ASSERT_NE(m, 0);
  EXPECT_NE(text(tessaly_native_date, hindu_lunar, 1947, m, d, "").find(" (अधिक), शक 1947"),
            std::string::npos);
  EXPECT_EQ(text(tessaly_native_date, hindu_lunar, 1947, 5, 23, "ta"), "");
  EXPECT_EQ(text(tessaly_native_date, tamil, 1947, 1, 1, "ta-u-nu-deva"), "");
}

// The festivals through the holidays: every day of the generator's table
// for 1900 to 2100 (Puthandu as the Tamil Chithirai 1), the same days in
// the Vikram calendar, none in the years beyond; and the published dates of
// the tools' test data, as the table has them.
std::vector<tessaly_holiday> holidays(std::int32_t year, std::int32_t number) {
  std::vector<tessaly_holiday> found(tessaly_holidays(year, number, 0, nullptr, 0));
  tessaly_holidays(year, number, 0, found.data(), found.size());
  return found;
}

std::int32_t holiday_day(const std::vector<tessaly_holiday> &found, const std::string &key) {
  for (const tessaly_holiday &h : found) {
    if (key == h.key) {
      return h.day_number;
    }
  }
  return 0;
}

// The holiday key of a column of the festival tables.
std::string key_of(const std::string &column) {
  std::string key = column;
  for (char &c : key) {
    c = c == '_' ? '-' : c;
  }
  return key;
}

TEST(SupportHindu, FestivalsInTheHolidays) {
  const auto table =
      test::read_named_tsv_file(std::string(TESSALY_DATA_DIR) + "/hindu/festivals-1900-2100.tsv");
  ASSERT_EQ(table.size(), 201u);
  for (const auto &row : table) {
    const std::int32_t year = std::stoi(row.at("year"));
    const auto lunar = holidays(year, hindu_lunar), dated_vikram = holidays(year, vikram),
               solar = holidays(year, tamil), all = holidays(year, 0);
    EXPECT_EQ(lunar.size(), 12u) << year;
    for (const auto &[column, iso] : row) {
      if (column == "year") {
        continue;
      }
      const bool tamil_new_year = column == "puthandu";
      const auto &found = tamil_new_year ? solar : lunar;
      EXPECT_EQ(holiday_day(found, key_of(column)), day_of_text(iso)) << year << " " << column;
      EXPECT_EQ(holiday_day(all, key_of(column)), day_of_text(iso)) << year << " " << column;
      if (!tamil_new_year) {
        EXPECT_EQ(holiday_day(dated_vikram, key_of(column)), day_of_text(iso));
      }
    }
  }
  EXPECT_EQ(holidays(1899, hindu_lunar).size(), 0u);
  EXPECT_EQ(holidays(2101, hindu_lunar).size(), 0u);
  EXPECT_EQ(tessaly_calendar_has_holidays(hindu_lunar), 1);
  EXPECT_EQ(tessaly_calendar_has_holidays(vikram), 1);
  EXPECT_EQ(tessaly_calendar_has_holidays(tamil), 1);
  // 2025 as the holidays list them: a hindu-lunar date each.
  const auto of_2025 = holidays(2025, hindu_lunar);
  ASSERT_EQ(of_2025.size(), 12u);
  EXPECT_STREQ(of_2025[0].key, "makar-sankranti");
  EXPECT_EQ(of_2025[0].day_number, gregorian_day(2025, 1, 14));
  EXPECT_EQ((std::vector<std::int32_t>{of_2025[7].year, of_2025[7].month, of_2025[7].day}),
            (std::vector<std::int32_t>{1947, 5, 23})); // Janmashtami, 23 Shravana 1947
}

TEST(SupportHindu, PublishedFestivals) {
  const auto rows = test::read_named_tsv_file(std::string(TESSALY_HINDU_TEST_DATA_DIR) +
                                              "/published-festivals.tsv");
  ASSERT_GE(rows.size(), 80u);
  std::int32_t differing = 0;
  for (const auto &row : rows) {
    const std::string &column = row.at("festival");
    const std::int32_t year = std::stoi(row.at("published").substr(0, 4));
    const std::int32_t number = column == "puthandu" ? tamil : hindu_lunar;
    EXPECT_EQ(holiday_day(holidays(year, number), key_of(column)), day_of_text(row.at("ours")))
        << column << " " << year << " (" << row.at("source") << ")";
    if (row.at("published") != row.at("ours")) {
      ++differing;
      EXPECT_FALSE(row.at("note").empty());
    }
  }
  EXPECT_EQ(differing, 7); // each for the reason its note gives
}

} // namespace
