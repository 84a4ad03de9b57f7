// The shipped tables (data/hindu): every day of 1900 to 2100 laid out once
// in each calendar, the tithi at each sunrise as the full models give it,
// and the adhika and kshaya months and Tamil month starts that were
// published (tests/data/published-months.tsv).
#include "tables.hpp"
#include "test_data.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using hindu_tests::date_day;
using hindu_tests::date_text;

const hindu::lunar_table_view &lunar() {
  static const hindu::lunar_table_view table =
      hindu::read_lunar_table(hindu_tests::shipped("lunar-1821-2022.bin"));
  return table;
}

const hindu::tamil_table_view &tamil() {
  static const hindu::tamil_table_view table =
      hindu::read_tamil_table(hindu_tests::shipped("tamil-1821-2022.bin"));
  return table;
}

// A civil day's date in a laid-out calendar: the year, the month's position
// (1-based) and the day's position in the month.
struct position {
  int year, month, day;
  bool operator<(const position &o) const {
    return std::tie(year, month, day) < std::tie(o.year, o.month, o.day);
  }
};

// Every day of the years once, in order: day number -> position, and back.
void expect_every_day_once(const std::vector<hindu::laid_year> &years, const char *calendar) {
  std::map<std::int32_t, position> dates;
  std::map<position, std::int32_t> days;
  std::int32_t next = years.front().first_day;
  for (const hindu::laid_year &y : years) {
    ASSERT_EQ(y.first_day, next) << calendar << " year " << y.year << " is not contiguous";
    for (std::size_t m = 0; m < y.months.size(); ++m) {
      for (int d = 1; d <= y.months[m].days; ++d) {
        const position p{y.year, static_cast<int>(m) + 1, d};
        EXPECT_TRUE(dates.emplace(next, p).second);
        EXPECT_TRUE(days.emplace(p, next).second);
        ++next;
      }
    }
  }
  // The years cover 1900 to 2100, and the two ways agree.
  EXPECT_LE(years.front().first_day, hindu::day_number(1900, 1, 1)) << calendar;
  EXPECT_GT(next, hindu::day_number(2100, 12, 31)) << calendar;
  for (const auto &[day, p] : dates) {
    ASSERT_EQ(days.at(p), day) << calendar;
  }
}

TEST(HinduTables, EveryDayIsOneDateInEachCalendar) {
  const auto amanta = hindu::amanta_years(lunar());
  const auto vikram = hindu::vikram_years(lunar());
  const auto solar = hindu::tamil_years(tamil());
  expect_every_day_once(amanta, "amanta");
  expect_every_day_once(vikram, "vikram");
  expect_every_day_once(solar, "tamil");
  ASSERT_EQ(amanta.front().year, 1821);
  ASSERT_EQ(amanta.back().year, 2022);
  ASSERT_EQ(vikram.front().year, 1956);
  std::map<std::size_t, int> amanta_months, vikram_months;
  for (const auto &y : amanta) {
    ++amanta_months[y.months.size()];
    EXPECT_EQ(y.months.front().name, hindu::chaitra) << y.year;
    for (const auto &m : y.months) {
      EXPECT_TRUE(m.days == 29 || m.days == 30) << y.year;
    }
  }
  for (const auto &y : vikram) {
    ++vikram_months[y.months.size()];
    // From Chaitra's bright half to the next Chaitra's dark half.
    EXPECT_EQ(y.months.front().name, hindu::chaitra) << y.year;
    EXPECT_EQ(y.months.back().name, hindu::chaitra) << y.year;
    EXPECT_FALSE(y.months.back().adhika) << y.year;
    EXPECT_LE(y.months.back().days, 16) << y.year;
  }
  for (const auto &y : solar) {
    int days = 0;
    for (const auto &m : y.months) {
      EXPECT_GE(m.days, 29);
      EXPECT_LE(m.days, 32);
      days += m.days;
    }
    EXPECT_TRUE(days == 365 || days == 366) << y.year;
  }
  // 12 or 13 lunations a year. The purnimanta years have a position more
  // (the year begins and ends mid-month), and another where an adhika
  // month splits the month of its name: 14 where the adhika month is
  // Chaitra, whose dark half is in the year before; 16 in Vikram 2039
  // (1982-83), with two adhika months and a kshaya month.
  EXPECT_EQ(amanta_months, (std::map<std::size_t, int>{{12, 128}, {13, 74}}));
  EXPECT_EQ(vikram_months, (std::map<std::size_t, int>{{13, 127}, {14, 7}, {15, 67}, {16, 1}}));
}

TEST(HinduTables, MonthsFollowTheirNames) {
  // Names run in order; an adhika month comes before the ordinary month of
  // its name; a kshaya month loses the name after its own. Margashirsha,
  // Pausha and Magha are never adhika (the Sun moves fastest then).
  const auto &records = lunar().lunations;
  int expected = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const hindu::lunation m = hindu::decode_lunation(records[i], 0);
    if (i > 0) {
      EXPECT_EQ(m.name, expected) << "lunation " << i;
    }
    if (m.adhika) {
      EXPECT_TRUE(m.name != 9 && m.name != 10 && m.name != 11) << "adhika " << m.name;
      expected = m.name;
    } else {
      expected = (m.name + (m.kshaya_follows ? 1 : 0)) % 12 + 1;
    }
  }
}

TEST(HinduTables, TheTithisOfEveryMonthAreConsistent) {
  for (std::uint64_t record : lunar().lunations) {
    const hindu::lunation m = hindu::decode_lunation(record, 0);
    int days = 0, bright = 0, previous = 0;
    for (int t = 0; t < 30; ++t) {
      const int sunrises = m.sunrises[static_cast<std::size_t>(t)];
      ASSERT_LE(sunrises, 2);
      days += sunrises;
      bright += t < 15 ? sunrises : 0;
      // No two tithis in a row hold no sunrise.
      ASSERT_FALSE(sunrises == 0 && previous == 0 && t > 0 && t < 29);
      previous = sunrises;
    }
    EXPECT_EQ(days, m.days);
    EXPECT_EQ(bright, m.bright_days);
    // The month's first day is Pratipada or, where Pratipada held no
    // sunrise, Dwitiya; its last Amavasya or Chaturdashi.
    EXPECT_LE(m.tithi_of_day(1), 2);
    EXPECT_GE(m.tithi_of_day(m.days), 29);
    EXPECT_EQ(hindu::encode_lunation(m), record);
  }
}

TEST(HinduTables, TheTithiAtSunriseIsTheFullModelsTithi) {
  // The tables come from the sampled Sun; recomputed here day by day from
  // the full models (sunrise at New Delhi and the elongation at it), the
  // years 2015 to 2026 give the same tithi every day.
  const auto years = hindu::amanta_years(lunar());
  for (const auto &y : years) {
    if (y.year < 1937 || y.year > 1948) {
      continue;
    }
    std::int32_t day = y.first_day;
    std::uint32_t index =
        lunar().years[static_cast<std::size_t>(y.year - lunar().first_shaka)] & 0xfff;
    for (const auto &laid : y.months) {
      const hindu::lunation m = hindu::decode_lunation(lunar().lunations[index++], day);
      for (int d = 1; d <= laid.days; ++d, ++day) {
        const double rise = hindu::sunrise(hindu::new_delhi, day);
        ASSERT_EQ(hindu::tithi_at(rise), m.tithi_of_day(d)) << date_text(day);
      }
    }
  }
}

TEST(HinduTables, PublishedMonths) {
  const auto amanta = hindu::amanta_years(lunar());
  // The first day of every adhika and kshaya month, and of the Tamil
  // months Thai and Chithirai.
  std::map<std::int32_t, std::string> adhika;
  std::map<int, std::int32_t> kshaya; // Shaka year -> first day of the month
  const char *names[] = {"",         "Chaitra",    "Vaishakha", "Jyeshtha", "Ashadha",
                         "Shravana", "Bhadrapada", "Ashvina",   "Kartika",  "Margashirsha",
                         "Pausha",   "Magha",      "Phalguna"};
  std::size_t index = 0;
  for (const auto &y : amanta) {
    std::int32_t day = y.first_day;
    for (const auto &m : y.months) {
      const hindu::lunation l = hindu::decode_lunation(lunar().lunations[index++], day);
      if (m.adhika) {
        adhika[day] = std::string("adhika ") + names[m.name];
      }
      if (l.kshaya_follows) {
        kshaya[y.year] = day;
      }
      day += m.days;
    }
  }
  std::map<std::int32_t, std::string> tamil_starts;
  for (const auto &y : hindu::tamil_years(tamil())) {
    std::int32_t day = y.first_day;
    for (const auto &m : y.months) {
      if (m.name == 1) {
        tamil_starts[day] = "Chithirai 1 (Puthandu)";
      }
      if (m.name == 10) {
        tamil_starts[day] = "Thai 1 (Pongal)";
      }
      day += m.days;
    }
  }
  std::set<int> published_kshaya;
  for (const auto &r : hindu_tests::reference("published-months.tsv")) {
    const std::string &event = r.at("event");
    if (event == "kshaya") {
      const int shaka = std::stoi(r.at("published").substr(6));
      published_kshaya.insert(shaka);
      EXPECT_EQ(date_text(kshaya[shaka]), r.at("ours")) << event << " " << r.at("published");
      continue;
    }
    const std::int32_t ours = date_day(r.at("ours"));
    const auto &found = r.at("calendar") == "tamil" ? tamil_starts : adhika;
    EXPECT_TRUE(found.count(ours) && found.at(ours) == event)
        << event << " on " << r.at("ours") << " (" << r.at("source") << ")";
    if (r.at("published") != r.at("ours")) {
      EXPECT_FALSE(r.at("note").empty()) << "a difference without its reason";
    }
  }
  // The only kshaya months of 1900 to 2100 are the published ones.
  std::set<int> ours;
  for (const auto &[year, day] : kshaya) {
    ours.insert(year);
  }
  EXPECT_EQ(ours, published_kshaya);
}

} // namespace
