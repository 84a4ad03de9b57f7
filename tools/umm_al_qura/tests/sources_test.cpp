// The published months of AH 1343 to 1500 against every source they were
// decided from (tests/data, see its README): each month names the sources
// that give its first day and, with the day they give, those that do not.
// The disagreements are exactly the ones listed, and each is decided by a
// primary record: an issue of the Umm al-Qura newspaper, the KFUPM
// comparison calendar or KACST's own tables.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using month_key = std::pair<int, int>; // year, month
using month_starts = std::map<month_key, int>;

std::string data_path(const std::string &name) {
  return std::string(TESSALY_TEST_DATA_DIR) + "/" + name;
}

std::vector<std::vector<std::string>> read_rows(const std::string &path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line); // header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) {
      fields.push_back(field);
    }
    rows.push_back(fields);
  }
  return rows;
}

month_starts read_month_starts(const std::string &name) {
  month_starts starts;
  for (const auto &row : read_rows(data_path(name))) {
    starts[{std::stoi(row.at(0)), std::stoi(row.at(1))}] = std::stoi(row.at(2));
  }
  return starts;
}

// The first day of each month that holds an issue of the newspaper: the
// issue's date less its day of the month. Issues that disagree on a month
// are reported.
month_starts newspaper_month_starts() {
  month_starts starts;
  for (const auto &row : read_rows(data_path("umm-al-qura-newspaper-issues.tsv"))) {
    const month_key key{std::stoi(row.at(1)), std::stoi(row.at(2))};
    const int start = std::stoi(row.at(5)) - std::stoi(row.at(3)) + 1;
    const auto [at, inserted] = starts.emplace(key, start);
    EXPECT_TRUE(inserted || at->second == start)
        << "issue " << row.at(0) << " puts month " << key.second << "/" << key.first
        << " elsewhere than the issues before it";
  }
  return starts;
}

std::string iso_date(int day_number) {
  // Gregorian date of a day number (Richards' algorithm).
  const int f = day_number + 1401 + (((4 * day_number + 274277) / 146097) * 3) / 4 - 38;
  const int e = 4 * f + 3, g = e % 1461 / 4, h = 5 * g + 2;
  const int day = h % 153 / 5 + 1, month = (h / 153 + 2) % 12 + 1;
  const int year = e / 1461 - 4716 + (12 + 2 - month) / 12;
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

struct published_month {
  month_key key;
  int day_number;
  std::string first_day, length, agree, differ;
};

std::vector<published_month> read_published() {
  std::vector<published_month> months;
  for (const auto &row :
       read_rows(std::string(TESSALY_UMM_AL_QURA_DIR) + "/published-month-starts-1343-1500.tsv")) {
    months.push_back({{std::stoi(row.at(0)), std::stoi(row.at(1))},
                      std::stoi(row.at(3)),
                      row.at(2),
                      row.at(4),
                      row.at(5),
                      row.at(6)});
  }
  return months;
}

TEST(UmmAlQuraSources, EachMonthNamesTheSourcesThatGiveItAndThoseThatDoNot) {
  const std::vector<std::pair<std::string, month_starts>> sources = {
      {"newspaper", newspaper_month_starts()},
      {"kfupm", read_month_starts("umm-al-qura-kfupm-1356-1411.tsv")},
      {"kacst", read_month_starts("umm-al-qura-kacst-1431-1500.tsv")},
      {"hijridate", read_month_starts("umm-al-qura-month-starts-1343-1500.tsv")},
      {"van-gent", read_month_starts("umm-al-qura-van-gent-1356-1500.tsv")},
      {"dotnet", read_month_starts("umm-al-qura-dotnet-1318-1500.tsv")},
      {"gist", read_month_starts("umm-al-qura-gist-1356-1500.tsv")},
  };
  const std::vector<published_month> published = read_published();
  ASSERT_EQ(published.size(), 158u * 12 + 1); // 1 Muharram 1343 to 1 Muharram 1501
  EXPECT_EQ(published.front().key, (month_key{1343, 1}));
  EXPECT_EQ(published.back().key, (month_key{1501, 1}));
  int disagreements = 0;
  for (std::size_t i = 0; i < published.size(); ++i) {
    const published_month &m = published[i];
    EXPECT_EQ(m.first_day, iso_date(m.day_number));
    if (i + 1 < published.size()) {
      EXPECT_EQ(m.length, std::to_string(published[i + 1].day_number - m.day_number));
    }
    std::string agree, differ;
    for (const auto &[name, starts] : sources) {
      const auto at = starts.find(m.key);
      if (at == starts.end()) {
        continue;
      }
      if (at->second == m.day_number) {
        agree += (agree.empty() ? "" : " ") + name;
      } else {
        differ += (differ.empty() ? "" : " ") + name + "=" + iso_date(at->second);
        ++disagreements;
      }
    }
    EXPECT_EQ(m.agree, agree) << m.key.second << "/" << m.key.first;
    EXPECT_EQ(m.differ, differ.empty() ? "-" : differ) << m.key.second << "/" << m.key.first;
  }
  // .NET's table in 312 months of 1343 to 1401, the gist in three.
  EXPECT_EQ(disagreements, 315);
}

TEST(UmmAlQuraSources, EveryDisagreementIsDecidedByAPrimaryRecord) {
  // A month where the compilations differ carries the day of a newspaper
  // issue, of the KFUPM calendar or of KACST's tables.
  for (const published_month &m : read_published()) {
    if (m.differ == "-") {
      continue;
    }
    const bool primary = m.agree.find("newspaper") != std::string::npos ||
                         m.agree.find("kfupm") != std::string::npos ||
                         m.agree.find("kacst") != std::string::npos;
    EXPECT_TRUE(primary) << m.key.second << "/" << m.key.first << ": " << m.agree;
  }
}

TEST(UmmAlQuraSources, TheIrregularMonthsOfTheEarlyYears) {
  // The newspaper's dates give eight months of 28 or 31 days, all before AH
  // 1365; every other month has 29 or 30.
  std::map<month_key, std::string> irregular;
  for (const published_month &m : read_published()) {
    if (m.length != "29" && m.length != "30" && m.length != "-") {
      irregular[m.key] = m.length;
    }
  }
  const std::map<month_key, std::string> expected = {
      {{1343, 9}, "28"},  {{1345, 5}, "31"},  {{1345, 8}, "28"},  {{1348, 11}, "31"},
      {{1348, 12}, "28"}, {{1349, 10}, "28"}, {{1349, 11}, "31"}, {{1364, 8}, "28"},
  };
  EXPECT_EQ(irregular, expected);
}

TEST(UmmAlQuraSources, NewspaperIssuesFallOnFridays) {
  // The weekly appeared on Fridays: its Gregorian dates were read right
  // wherever it did (374 of 380 issues; the others appeared a day or two
  // off around holidays), so the Hijri dates beside them fix the months.
  int fridays = 0, issues = 0;
  for (const auto &row : read_rows(data_path("umm-al-qura-newspaper-issues.tsv"))) {
    ++issues;
    // Day numbers count from a Monday: day number mod 7 is 4 on Fridays.
    if (std::stoi(row.at(5)) % 7 == 4) {
      ++fridays;
    }
  }
  EXPECT_EQ(issues, 380);
  EXPECT_EQ(fridays, 374);
}

} // namespace
