// The shipped China and Korea tables of 1645 to 1911 against the historical
// almanacs (tests/data, see its README): the months the generator takes
// from the record, the record itself month by month, and the agreement of
// the sources the record was taken from.
#include "lunisolar.hpp"
#include "table_months.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using lunisolar_tests::month;
// A month's name: Chinese year, number, leap.
using month_name = std::tuple<std::int32_t, int, bool>;
using almanac = std::map<month_name, std::int32_t>; // first days

constexpr std::int32_t first_recorded = 1645 + 2637, last_recorded = 1911 + 2637;

almanac read_almanac(const std::string &name) {
  std::ifstream in(std::string(TESSALY_TEST_DATA_DIR) + "/" + name);
  EXPECT_TRUE(in) << "cannot read " << name;
  almanac months;
  std::string line;
  std::getline(in, line); // header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) {
      fields.push_back(field);
    }
    const bool leap = fields.at(1).rfind("leap ", 0) == 0;
    const int number = std::stoi(leap ? fields[1].substr(5) : fields[1]);
    months[{std::stoi(fields[0]) + 2637, number, leap}] = std::stoi(fields.at(3));
  }
  return months;
}

almanac shipped_months(const char *table, std::int32_t from, std::int32_t to) {
  almanac months;
  for (const month &m : lunisolar_tests::table_months(
           lunisolar_tests::read_bytes(std::string(TESSALY_DATA_DIR) + "/" + table))) {
    if (m.year >= from && m.year <= to) {
      months[{m.year, m.number, m.leap}] = m.start;
    }
  }
  return months;
}

almanac computed_months(lunisolar::calendar c, std::int32_t from, std::int32_t to) {
  almanac months;
  for (const lunisolar::year_months &y : lunisolar::compute_years(c, from, to)) {
    std::int32_t day = y.new_year;
    int number = 1;
    for (std::size_t slot = 0; slot < y.month_lengths.size(); ++slot) {
      const bool leap = static_cast<std::int32_t>(slot) + 1 == y.leap_slot;
      months[{y.year, leap ? number - 1 : number, leap}] = day;
      number += leap ? 0 : 1;
      day += y.month_lengths[slot];
    }
  }
  return months;
}

std::string name_of(const month_name &m) {
  return std::string(std::get<2>(m) ? "leap " : "") + std::to_string(std::get<1>(m)) + "/" +
         std::to_string(std::get<0>(m) - 2637);
}

// The months where two lists differ, by name.
std::set<std::string> differences(const almanac &a, const almanac &b) {
  std::set<std::string> names;
  for (const auto &[name, day] : a) {
    const auto at = b.find(name);
    if (at == b.end() || at->second != day) {
      names.insert(name_of(name));
    }
  }
  for (const auto &[name, day] : b) {
    if (a.find(name) == a.end()) {
      names.insert(name_of(name));
    }
  }
  return names;
}

TEST(Records, TheTablesFollowTheAlmanacsIn1645To1911) {
  // Every month of the shipped tables, its day and its name, as the record.
  EXPECT_EQ(differences(shipped_months("chinese-4282-4942.bin", first_recorded, last_recorded),
                        read_almanac("qing-almanac-1645-1911.tsv")),
            std::set<std::string>{});
  EXPECT_EQ(differences(shipped_months("korean-4282-4942.bin", first_recorded, last_recorded),
                        read_almanac("joseon-almanac-1645-1911.tsv")),
            std::set<std::string>{});
}

TEST(Records, EachRecordedMonthIsWhereTheAlmanacPutsItAndTheComputationDoesNot) {
  struct table {
    lunisolar::calendar calendar;
    const char *file;
    std::size_t records;
  };
  for (const table t : {table{lunisolar::calendar::china, "chinese-4282-4942.bin", 39},
                        table{lunisolar::calendar::korea, "korean-4282-4942.bin", 108}}) {
    const std::vector<lunisolar::recorded_month> &records = lunisolar::recorded_months(t.calendar);
    EXPECT_EQ(records.size(), t.records);
    const almanac shipped = shipped_months(t.file, first_recorded, last_recorded);
    const almanac computed = computed_months(t.calendar, first_recorded, last_recorded);
    for (const lunisolar::recorded_month &r : records) {
      const month_name name{r.year, r.number, r.leap};
      const auto in_table = shipped.find(name);
      ASSERT_NE(in_table, shipped.end()) << name_of(name);
      EXPECT_EQ(in_table->second, r.first_day) << name_of(name);
      // The file's `computed` column is what the computation gives, and
      // differs from the record: no correction stands idle.
      const auto in_computation = computed.find(name);
      EXPECT_EQ(in_computation == computed.end() ? 0 : in_computation->second, r.computed_first_day)
          << name_of(name);
      EXPECT_NE(r.computed_first_day, r.first_day) << name_of(name);
    }
  }
  EXPECT_TRUE(lunisolar::recorded_months(lunisolar::calendar::vietnam).empty());
}

TEST(Records, TheTwoQingTablesAgreeButInThreeYears) {
  // Zhang Peiyu's tables in Y. T. Liu's edition and in Yujian Zhang's (with
  // Fang Shiming and Fang Xiaofen's): 1732 is an erratum of Zhang's that Liu
  // corrects (the 8th month long, the 10th short); 1735 and 1748 are not
  // among Liu's errata, and there the Joseon almanac and the computation
  // give Liu's days too.
  const almanac liu = read_almanac("qing-almanac-1645-1911.tsv");
  const almanac other = read_almanac("qing-almanac-fang-1645-1911.tsv");
  EXPECT_EQ(differences(liu, other), (std::set<std::string>{"9/1732", "10/1732", "2/1735", "4/1735",
                                                            "5/1735", "6/1735", "2/1748"}));
  // None of the recorded months of China is among them.
  for (const lunisolar::recorded_month &r :
       lunisolar::recorded_months(lunisolar::calendar::china)) {
    EXPECT_EQ(other.at({r.year, r.number, r.leap}), r.first_day);
  }
}

TEST(Records, JoseonKeptTheDatongCalendarUntil1653AndThenTheQingMonths) {
  const almanac joseon = read_almanac("joseon-almanac-1645-1911.tsv");
  const almanac qing = read_almanac("qing-almanac-1645-1911.tsv");
  const almanac datong = read_almanac("datong-calendar-1645-1653.tsv");
  almanac early, late, qing_late;
  for (const auto &[name, day] : joseon) {
    (std::get<0>(name) <= 1653 + 2637 ? early : late)[name] = day;
  }
  for (const auto &[name, day] : qing) {
    if (std::get<0>(name) > 1653 + 2637) {
      qing_late[name] = day;
    }
  }
  EXPECT_EQ(differences(early, datong), std::set<std::string>{});
  // Korea's own almanac parted from Beijing's in three months.
  EXPECT_EQ(differences(late, qing_late), (std::set<std::string>{"2/1699", "11/1709", "12/1841"}));
}

TEST(Records, FromNineteenTwelveTheComputationStands) {
  // The records end with 1911: the years after are the computation's, byte
  // for byte.
  for (const auto &[calendar, file] :
       {std::pair{lunisolar::calendar::china, "chinese-4282-4942.bin"},
        std::pair{lunisolar::calendar::korea, "korean-4282-4942.bin"}}) {
    const auto shipped =
        lunisolar_tests::read_bytes(std::string(TESSALY_DATA_DIR) + "/" + std::string(file));
    const auto computed =
        lunisolar::compute_table(calendar, 4549, 4942, 600, lunisolar::history::computed).bytes;
    ASSERT_EQ(shipped.size(), 4 + 3 * (4942u - 4282 + 1));
    EXPECT_TRUE(
        std::equal(computed.begin() + 4, computed.end(), shipped.begin() + 4 + 3 * (4549 - 4282)))
        << file;
  }
}

TEST(Records, ARecordThatBreaksTheYearIsRefused) {
  const std::vector<lunisolar::year_months> years =
      lunisolar::compute_years(lunisolar::calendar::china, 4300, 4302);
  // The 5th month of 4301 moved by two days leaves months of 28 and 31 days.
  lunisolar::recorded_month bad;
  bad.year = 4301;
  bad.number = 5;
  const almanac computed = computed_months(lunisolar::calendar::china, 4300, 4302);
  bad.first_day = computed.at({4301, 5, false}) + 2;
  EXPECT_THROW(lunisolar::apply_records(years, {bad}), std::logic_error);
  // A leap month where the year has room for none.
  lunisolar::recorded_month leap = bad;
  leap.first_day = computed.at({4301, 5, false});
  leap.leap = true;
  leap.number = 4;
  EXPECT_THROW(lunisolar::apply_records(years, {leap}), std::logic_error);
  // No record changes nothing.
  const std::vector<lunisolar::year_months> same = lunisolar::apply_records(years, {});
  ASSERT_EQ(same.size(), years.size());
  for (std::size_t i = 0; i < years.size(); ++i) {
    EXPECT_EQ(lunisolar::encode_year(same[i]), lunisolar::encode_year(years[i]));
  }
}

} // namespace
