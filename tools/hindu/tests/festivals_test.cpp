// The shipped festival table (data/hindu) against the published dates of
// tests/data/published-festivals.tsv, and the rules on the cases they turn
// on.
#include "festivals.hpp"
#include "test_data.hpp"

#include <gtest/gtest.h>

#include <map>

namespace {

using hindu_tests::date_day;

// Keys each date by its year and column heading and keeps it as the text in the file, so that it
// can be compared directly with the reference rows.
std::map<std::pair<int, std::string>, std::string> shipped_festivals() {
  std::map<std::pair<int, std::string>, std::string> days;
  for (const auto &r :
       hindu_tests::read_table(std::string(HINDU_DATA_DIR) + "/festivals-1900-2100.tsv")) {
    for (const auto &[column, value] : r) {
      if (column != "year") {
        days[{std::stoi(r.at("year")), column}] = value;
      }
    }
  }
  return days;
}

TEST(HinduFestivals, PublishedDates) {
  const auto days = shipped_festivals();
  // The years 1900 to 2100 are 201, with 13 festivals each; a missing year or column shows up
  // here.
  ASSERT_EQ(days.size(), 201u * 13);
  int compared = 0, differing = 0;
  for (const auto &r : hindu_tests::reference("published-festivals.tsv")) {
    const int year = std::stoi(r.at("published").substr(0, 4));
    const auto found = days.find({year, r.at("festival")});
    ASSERT_NE(found, days.end()) << r.at("festival") << " " << year;
    // The shipped date must equal the reference row's own "ours" column, not the published date.
    // Where those two columns differ, the row has to carry a note.
    EXPECT_EQ(found->second, r.at("ours"))
        << r.at("festival") << " " << year << " (" << r.at("source") << ")";
    ++compared;
    if (r.at("published") != r.at("ours")) {
      ++differing;
      EXPECT_FALSE(r.at("note").empty()) << "a difference without its reason";
    }
  }
  std::printf("%d published festival dates, %d of them differing for the reasons given\n", compared,
              differing);
}

TEST(HinduFestivals, EachFestivalKeepsItsSeason) {
  // Every year's festivals fall in their months of the Gregorian year, in
  // the order of the festival year, Holi the day after Holika Dahan.
  const auto days = shipped_festivals();
  for (int year = 1900; year <= 2100; ++year) {
    // Day numbers let the checks below subtract dates across month ends. A festival missing from
    // the table makes at() throw.
    auto day = [&](const char *f) { return date_day(days.at({year, f})); };
    const auto month = [&](const char *f) { return hindu::gregorian(day(f)).month; };
    EXPECT_EQ(month("makar_sankranti"), 1) << year;
    EXPECT_EQ(day("holi"), day("holika_dahan") + 1) << year;
    EXPECT_LT(day("maha_shivaratri"), day("holika_dahan")) << year;
    EXPECT_LT(day("ugadi"), day("rama_navami")) << year;
    // From the first tithi to the ninth is eight tithis, but one may hold no sunrise or two, so
    // the gap in civil days is allowed two either way.
    EXPECT_GE(day("rama_navami") - day("ugadi"), 6) << year;
    EXPECT_LE(day("rama_navami") - day("ugadi"), 10) << year;
    const auto tamil_new_year = hindu::gregorian(day("puthandu"));
    EXPECT_EQ(tamil_new_year.month, 4) << year;
    EXPECT_GE(tamil_new_year.day, 13) << year;
    EXPECT_LE(tamil_new_year.day, 15) << year;
    EXPECT_LT(day("raksha_bandhan"), day("janmashtami")) << year;
    EXPECT_LT(day("janmashtami"), day("ganesh_chaturthi")) << year;
    EXPECT_LT(day("ganesh_chaturthi"), day("navaratri")) << year;
    // Likewise nine tithis, from the first to the tenth, with two days of slack.
    EXPECT_GE(day("dussehra") - day("navaratri"), 7) << year;
    EXPECT_LE(day("dussehra") - day("navaratri"), 11) << year;
    // From the tenth tithi of the bright half to the new moon is about 20 days: five tithis to the
    // full moon and fifteen of the dark half.
    EXPECT_GE(day("diwali") - day("dussehra"), 18) << year;
    EXPECT_LE(day("diwali") - day("dussehra"), 22) << year;
  }
}

} // namespace
