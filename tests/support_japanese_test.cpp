// Japanese era dates through the support library's C interface, as a host
// sees them: each era's first and last day, 元年, the written forms both
// ways, the refusals and every day of 1873 to 2100 round trip.
#include "tessaly_support.h"

#include <tessaly.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Short names for the three written forms, so a loop over {kanji, letter, romaji} covers each of
// them. The tests pass 3 and 7 as forms that are none of these, and expect no text or name back.
constexpr int kanji = TESSALY_JAPANESE_KANJI;
constexpr int letter = TESSALY_JAPANESE_LETTER;
constexpr int romaji = TESSALY_JAPANESE_ROMAJI;

// Writes a Gregorian date as an era date and compares the returned length with the string in the
// buffer. The call returns the uncut length, so a text of more than 63 bytes would fail here too.
// An empty result means the date or the form was refused.
std::string text_of(std::int32_t y, std::int32_t m, std::int32_t d, int form) {
  char text[64];
  const size_t length = tessaly_japanese_text(y, m, d, form, text, sizeof text);
  EXPECT_EQ(length, std::string(text).size());
  return text;
}

// Returns why an era date does not exist, or "" when it does. The buffer starts uninitialised, so
// this relies on the call ending it with a NUL even when there is nothing to report.
std::string era_problem(std::int32_t era, std::int32_t year, std::int32_t m, std::int32_t d) {
  char text[512];
  tessaly_japanese_era_problem(era, year, m, d, text, sizeof text);
  return text;
}

// The counterpart of era_problem for a Gregorian date, used here for dates before 1873 and for
// days that are in no month.
std::string gregorian_problem(std::int32_t y, std::int32_t m, std::int32_t d) {
  char text[512];
  tessaly_japanese_problem(y, m, d, text, sizeof text);
  return text;
}

// What one read gave: ok is the call's own 1 or 0, the date is Gregorian, and problem is empty
// after a successful read.
struct read_result {
  int ok;
  std::int32_t year, month, day;
  std::string problem;
};
// The date starts as zeros, which is what lets Refusals check for year 0 after a text that was not
// read.
read_result read(const char *text) {
  read_result r{0, 0, 0, 0, {}};
  char problem[512];
  r.ok = tessaly_japanese_read(text, &r.year, &r.month, &r.day, problem, sizeof problem);
  r.problem = problem;
  return r;
}

// Neighbouring rows stand on either side of a change of era: 29 July 1912 is Meiji 45 and the next
// day Taishō 1, both in 1912. An era year is the Gregorian year less the era's first year plus
// one, so 2026 is 2026 - 2019 + 1 = Reiwa 8. The table starts at Meiji 6 because 1873 is the first
// year converted.
TEST(SupportJapanese, EachErasFirstAndLastDay) {
  struct case_ {
    std::int32_t y, m, d;
    std::int32_t era, era_year;
    const char *kanji, *letter, *romaji;
  } cases[] = {
      {1873, 1, 1, 1, 6, "明治6年1月1日", "M6.1.1", "Meiji 6-01-01"},
      {1912, 7, 29, 1, 45, "明治45年7月29日", "M45.7.29", "Meiji 45-07-29"},
      {1912, 7, 30, 2, 1, "大正元年7月30日", "T1.7.30", "Taishō 1-07-30"},
      {1926, 12, 24, 2, 15, "大正15年12月24日", "T15.12.24", "Taishō 15-12-24"},
      {1926, 12, 25, 3, 1, "昭和元年12月25日", "S1.12.25", "Shōwa 1-12-25"},
      {1989, 1, 7, 3, 64, "昭和64年1月7日", "S64.1.7", "Shōwa 64-01-07"},
      {1989, 1, 8, 4, 1, "平成元年1月8日", "H1.1.8", "Heisei 1-01-08"},
      {2019, 4, 30, 4, 31, "平成31年4月30日", "H31.4.30", "Heisei 31-04-30"},
      {2019, 5, 1, 5, 1, "令和元年5月1日", "R1.5.1", "Reiwa 1-05-01"},
      {2026, 12, 25, 5, 8, "令和8年12月25日", "R8.12.25", "Reiwa 8-12-25"},
  };
  for (const case_ &c : cases) {
    // No row expects a zero, so an output the call forgot to set shows up as a mismatch.
    std::int32_t era = 0, era_year = 0, year = 0;
    ASSERT_EQ(tessaly_japanese_from_gregorian(c.y, c.m, c.d, &era, &era_year), 1) << c.romaji;
    EXPECT_EQ(era, c.era) << c.romaji;
    EXPECT_EQ(era_year, c.era_year) << c.romaji;
    // Only the year comes back, because month and day are the same in an era date and in its
    // Gregorian date.
    ASSERT_EQ(tessaly_japanese_to_gregorian(c.era, c.era_year, c.m, c.d, &year), 1) << c.romaji;
    EXPECT_EQ(year, c.y) << c.romaji;
    EXPECT_EQ(text_of(c.y, c.m, c.d, kanji), c.kanji);
    EXPECT_EQ(text_of(c.y, c.m, c.d, letter), c.letter);
    EXPECT_EQ(text_of(c.y, c.m, c.d, romaji), c.romaji);
    EXPECT_EQ(era_problem(c.era, c.era_year, c.m, c.d), "") << c.romaji;
  }
  EXPECT_EQ(tessaly_japanese_era_count(), 5);
  EXPECT_STREQ(tessaly_japanese_era_name(3, kanji), "昭和");
  EXPECT_STREQ(tessaly_japanese_era_name(3, letter), "S");
  EXPECT_STREQ(tessaly_japanese_era_name(3, romaji), "Shōwa");
  // Numbers just outside 1 to 5, and a form past the three, give a null pointer rather than an
  // empty string, so a caller has to test the result before using it as text.
  EXPECT_EQ(tessaly_japanese_era_name(0, romaji), nullptr);
  EXPECT_EQ(tessaly_japanese_era_name(6, romaji), nullptr);
  EXPECT_EQ(tessaly_japanese_era_name(1, 3), nullptr);
}

// Covers what a reader must tolerate: 元年 or 1年 for the first year, full-width digits, either
// letter case, leading zeros, blanks around the text or repeated inside it, and romaji with or
// without the macron. The largest year is R5872879, since 5872879 + 2018 = 5874897, the last year
// of the Gregorian range.
TEST(SupportJapanese, WrittenFormsAreRead) {
  struct case_ {
    const char *text;
    std::int32_t y, m, d;
  } cases[] = {
      {"令和8年12月25日", 2026, 12, 25},
      {"R8.12.25", 2026, 12, 25},
      {"Reiwa 8-12-25", 2026, 12, 25},
      {"令和元年5月1日", 2019, 5, 1},
      {"令和1年5月1日", 2019, 5, 1},
      {"令和８年１２月２５日", 2026, 12, 25},
      {"r8.12.25", 2026, 12, 25},
      {"R08.01.07", 2026, 1, 7},
      {"  Showa 64-1-7\t", 1989, 1, 7},
      {"SHŌWA 64-01-07", 1989, 1, 7},
      {"taisho  1-07-30", 1912, 7, 30},
      {"H31.4.30", 2019, 4, 30},
      {"明治6年1月1日", 1873, 1, 1},
      {"R5872879.12.31", 5874897, 12, 31},
      {"\xe3\x80\x80平成元年1月8日", 1989, 1, 8}, // a full-width space before it
  };
  for (const case_ &c : cases) {
    const read_result r = read(c.text);
    // Stops at a refused text, whose date would only be zeros, and prints the reason the library
    // gave.
    ASSERT_EQ(r.ok, 1) << c.text << ": " << r.problem;
    EXPECT_EQ(r.year, c.y) << c.text;
    EXPECT_EQ(r.month, c.m) << c.text;
    EXPECT_EQ(r.day, c.d) << c.text;
    EXPECT_EQ(r.problem, "") << c.text;
  }
}

TEST(SupportJapanese, Refusals) {
  // Past an era's end, before its beginning, and before 1873.
  std::int32_t year = 12345;
  // Shōwa 65 would be 1925 + 65 = 1990, after the era ended in January 1989. The 12345 put in
  // beforehand shows that a refused conversion leaves its output alone.
  EXPECT_EQ(tessaly_japanese_to_gregorian(3, 65, 1, 1, &year), 0);
  EXPECT_EQ(year, 12345);
  EXPECT_EQ(era_problem(3, 65, 1, 1), "Shōwa 65-01-01 does not exist: Shōwa ended on 7 January "
                                      "1989 (Shōwa 64-01-07); 1 January 1990 is Heisei 2-01-01");
  // Here the era year does exist but ended after seven days, so the comparison has to be made on
  // the whole date and not on the year.
  EXPECT_EQ(era_problem(3, 64, 1, 8), "Shōwa 64-01-08 does not exist: Shōwa ended on 7 January "
                                      "1989 (Shōwa 64-01-07); 8 January 1989 is Heisei 1-01-08");
  // The same at the other end: 2019 is both Heisei 31 and Reiwa 1, and 30 April falls one day
  // before Reiwa begins.
  EXPECT_EQ(era_problem(5, 1, 4, 30), "Reiwa 1-04-30 does not exist: Reiwa began on 1 May 2019; "
                                      "30 April 2019 is Heisei 31-04-30");
  // Meiji 5 is 1867 + 5 = 1872. Only fragments of this message are compared, so its remaining
  // wording may change without failing the test.
  const std::string meiji = era_problem(1, 5, 12, 2);
  EXPECT_NE(meiji.find("Meiji 5-12-02 (1872-12-02) is before 1 January 1873 (Meiji 6)"),
            std::string::npos)
      << meiji;
  EXPECT_NE(meiji.find("the lunisolar calendar Japan used until then is not converted"),
            std::string::npos)
      << meiji;
  const std::string before = gregorian_problem(1872, 12, 31);
  EXPECT_NE(before.find("31 December 1872 is before 1 January 1873"), std::string::npos) << before;
  EXPECT_NE(before.find("lunisolar calendar"), std::string::npos) << before;
  // 99 is no era number, so finding it afterwards shows that the refusal wrote nothing.
  std::int32_t era = 99, era_year = 99;
  EXPECT_EQ(tessaly_japanese_from_gregorian(1872, 12, 31, &era, &era_year), 0);
  EXPECT_EQ(era, 99);
  EXPECT_EQ(text_of(1872, 12, 31, kanji), "");
  // Dates that are no dates, and era dates that are none.
  EXPECT_NE(gregorian_problem(2023, 2, 29).find("day 29 does not exist"), std::string::npos);
  // Null outputs are accepted here, with a date that is refused.
  EXPECT_EQ(tessaly_japanese_from_gregorian(2023, 2, 29, nullptr, nullptr), 0);
  // Reiwa 6 is 2018 + 6 = 2024, a leap year, so the message must say 29 days and not 28.
  EXPECT_EQ(era_problem(5, 6, 2, 30),
            "day 30 does not exist: month 2 (February) of Reiwa 6 (2024) has 29 days");
  EXPECT_EQ(era_problem(5, 6, 13, 1),
            "month 13 does not exist; the months of Reiwa 6 (2024) are 1 to 12");
  EXPECT_EQ(era_problem(5, 0, 1, 1),
            "Reiwa 0 does not exist: an era's years begin at 1 (元年, the first year)");
  EXPECT_EQ(era_problem(5, -3, 1, 1),
            "Reiwa -3 does not exist: an era's years begin at 1 (元年, the first year)");
  // 2147483647 + 2018 does not fit in 32 bits. The answer has to be the message about the range,
  // not one about a year that wrapped round to a negative number.
  EXPECT_NE(era_problem(5, 2147483647, 1, 1).find("after the last the library converts"),
            std::string::npos);
  // The rest of the date is a plausible one, so the era number alone causes the refusal.
  EXPECT_EQ(era_problem(0, 1, 1, 1), "there is no era number 0 (eras are 1, Meiji, to 5, Reiwa)");
  EXPECT_EQ(era_problem(6, 1, 1, 1), "there is no era number 6 (eras are 1, Meiji, to 5, Reiwa)");
  // The date is good and only the form is unknown, which gives the same empty text as a refused
  // date.
  EXPECT_EQ(text_of(2026, 12, 25, 7), "");
  // Texts that are not era dates, or name dates that do not exist.
  struct case_ {
    const char *text;
    // The whole message expected, or null where it is enough that some message is given.
    const char *problem;
  } unread[] = {
      {"Kyoho 3-1-1", "'Kyoho' is not a Japanese era; the eras are Meiji, Taishō, Shōwa, Heisei "
                      "and Reiwa (dates from 1 January 1873)"},
      {"2026-12-25", "'2026-12-25' is not a Japanese era date: write it 令和8年12月25日, "
                     "R8.12.25 or Reiwa 8-12-25"},
      {"", "'' is not a Japanese era date: write it 令和8年12月25日, R8.12.25 or Reiwa 8-12-25"},
      {"R8.12", nullptr},
      {"R8.12.25.", nullptr},
      {"令和8年12月25", nullptr},
      {"令和年12月25日", nullptr},
      {"R99999999999.1.1", nullptr},
      {"Reiwa 8/12/25", nullptr},
      {"S65.1.1", "Shōwa 65-01-01 does not exist: Shōwa ended on 7 January 1989 (Shōwa 64-01-07); "
                  "1 January 1990 is Heisei 2-01-01"},
      {"令和元年4月30日", "Reiwa 1-04-30 does not exist: Reiwa began on 1 May 2019; 30 April 2019 "
                          "is Heisei 31-04-30"},
  };
  // Two kinds of text fail here: those not written as an era date, such as "R8.12", and those that
  // read well but name a day that does not exist. The second kind gets the message of the numeric
  // check, so "S65.1.1" gives the same words as era_problem(3, 65, 1, 1).
  for (const case_ &c : unread) {
    const read_result r = read(c.text);
    EXPECT_EQ(r.ok, 0) << c.text;
    EXPECT_EQ(r.year, 0) << c.text;
    if (c.problem != nullptr) {
      EXPECT_EQ(r.problem, c.problem) << c.text;
    } else {
      EXPECT_NE(r.problem, "") << c.text;
    }
  }
  // With nothing to read and nowhere to write, the call still returns 0.
  EXPECT_EQ(tessaly_japanese_read(nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
}

// Six bytes hold "Reiwa" and its NUL, while the return value is 13, the length of the whole "Reiwa
// 8-12-25". A null buffer of size 0 gives that same 13, so a caller can measure first and then
// allocate length + 1 bytes.
TEST(SupportJapanese, TextsAreCutAsSnprintfCutsThem) {
  char small[6];
  const size_t length = tessaly_japanese_text(2026, 12, 25, romaji, small, sizeof small);
  EXPECT_EQ(length, std::string("Reiwa 8-12-25").size());
  EXPECT_STREQ(small, "Reiwa");
  EXPECT_EQ(tessaly_japanese_text(2026, 12, 25, romaji, nullptr, 0), length);
}

TEST(SupportJapanese, EveryDayOf1873To2100RoundTrips) {
  // The day functions take day, month, year and a calendar one lower than its TESSALY_ number,
  // whereas the Japanese calls take year, month, day. Mixing up the two orders compiles without
  // complaint.
  const std::int32_t first = dmy_to_day(1, 1, 1873, TESSALY_GREGORIAN - 1);
  const std::int32_t last = dmy_to_day(31, 12, 2100, TESSALY_GREGORIAN - 1);
  // 1 January 1873 is Meiji 6, so starting from era 1 and year 6 lets the first day pass the check
  // against the day before.
  std::int32_t previous_era = 1, previous_year = 6, changes = 0;
  for (std::int32_t day = first; day <= last; ++day) {
    std::int32_t d = 0, m = 0, y = 0;
    day_to_dmy(day, &d, &m, &y, TESSALY_GREGORIAN - 1);
    std::int32_t era = 0, era_year = 0, year = 0;
    ASSERT_EQ(tessaly_japanese_from_gregorian(y, m, d, &era, &era_year), 1) << y << "-" << m;
    ASSERT_EQ(tessaly_japanese_to_gregorian(era, era_year, m, d, &year), 1);
    ASSERT_EQ(year, y);
    // Eras only move on; an era's year grows by one on 1 January, and the
    // new era's year 1 begins in the middle of the old era's last year.
    if (era != previous_era) {
      // On 30 July 1912 the era goes from 1 to 2 while the era year falls from 45 to 1; skipping
      // an era or going back fails here.
      ASSERT_EQ(era, previous_era + 1) << y << "-" << m << "-" << d;
      ASSERT_EQ(era_year, 1);
      ++changes;
    } else {
      ASSERT_TRUE(era_year == previous_year || (era_year == previous_year + 1 && m == 1 && d == 1));
    }
    previous_era = era;
    previous_year = era_year;
    // Each text is read back without any other hint, so a form that was ambiguous on even one day
    // would return a different date.
    for (int form : {kanji, letter, romaji}) {
      const std::string text = text_of(y, m, d, form);
      const read_result r = read(text.c_str());
      ASSERT_EQ(r.ok, 1) << text << ": " << r.problem;
      ASSERT_EQ(r.year, y) << text;
      ASSERT_EQ(r.month, m) << text;
      ASSERT_EQ(r.day, d) << text;
    }
  }
  // Five eras make four changes. Without this count, a conversion that stayed in Meiji for ever,
  // adding a year each January, would pass the loop.
  EXPECT_EQ(changes, 4);
}

// The day number of 1 January 1970 as dmy_to_day counts. Taking it away turns a day number into
// days since that date.
constexpr std::int32_t unix_epoch = 2440588;

// Takes year, month, day and reorders them for dmy_to_day. The result is the count that the era
// bounds and the column calls use: 7 January 1989 is 6946, and days before 1970 are negative.
std::int32_t unix_day_of(std::int32_t y, std::int32_t m, std::int32_t d) {
  return dmy_to_day(d, m, y, TESSALY_GREGORIAN - 1) - unix_epoch;
}

TEST(SupportJapanese, EraNamesAndDays) {
  struct case_ {
    const char *name;
    // The era number expected, 0 meaning that the name is no era. A name must match as a whole:
    // "Rei" and "令" are too short, "RR" and "令和元" too long.
    std::int32_t era;
  } names[] = {{"令和", 5}, {"R", 5},     {"r", 5},     {"Reiwa", 5},  {" reiwa\t", 5},
               {"昭和", 3}, {"Shōwa", 3}, {"SHŌWA", 3}, {"showa", 3},  {"Taisho", 2},
               {"M", 1},    {"Meiji", 1}, {"", 0},      {"Rei", 0},    {"RR", 0},
               {"X", 0},    {"Kyoho", 0}, {"令", 0},    {"令和元", 0}, {"5", 0}};
  for (const case_ &c : names) {
    EXPECT_EQ(tessaly_japanese_era_number(c.name), c.era) << c.name;
  }
  EXPECT_EQ(tessaly_japanese_era_number(nullptr), 0);
  char problem[256];
  // The name is good, so both the returned length and the text are empty. For a bad name the
  // message quotes it without the blanks around it, as with " Kyoho " below.
  EXPECT_EQ(tessaly_japanese_era_name_problem(" Showa ", problem, sizeof problem), 0u);
  EXPECT_STREQ(problem, "");
  tessaly_japanese_era_name_problem(" Kyoho ", problem, sizeof problem);
  EXPECT_STREQ(problem, "'Kyoho' is not a Japanese era; the eras are Meiji, Taishō, Shōwa, Heisei "
                        "and Reiwa (dates from 1 January 1873)");
  // Even a null name has a message, whose length can be asked for without a buffer.
  EXPECT_GT(tessaly_japanese_era_name_problem(nullptr, nullptr, 0), 0u);
  // Each era's first and last day, the last the day before the next begins.
  EXPECT_EQ(tessaly_japanese_era_first_day(1), unix_day_of(1873, 1, 1));
  EXPECT_EQ(tessaly_japanese_era_last_day(1), unix_day_of(1912, 7, 29));
  EXPECT_EQ(tessaly_japanese_era_first_day(3), unix_day_of(1926, 12, 25));
  EXPECT_EQ(tessaly_japanese_era_last_day(3), unix_day_of(1989, 1, 7));
  EXPECT_EQ(tessaly_japanese_era_last_day(4), unix_day_of(2019, 4, 30));
  EXPECT_EQ(tessaly_japanese_era_first_day(5), unix_day_of(2019, 5, 1));
  // The last era has no end yet. Its last day is the same value that a number which is no era
  // gets, so the two can be told apart only by the first day.
  EXPECT_EQ(tessaly_japanese_era_last_day(5), TESSALY_JAPANESE_NO_DAY);
  for (std::int32_t era : {0, 6, -1}) {
    EXPECT_EQ(tessaly_japanese_era_first_day(era), TESSALY_JAPANESE_NO_DAY);
    EXPECT_EQ(tessaly_japanese_era_last_day(era), TESSALY_JAPANESE_NO_DAY);
  }
}

// The columns give what the scalar calls give, element by element: every
// day from 1872 to 2100 and days at the ends of the 32-bit range, the
// conversion back in place (the era column also the Unix days'), and
// random era dates, most of them no dates at all.
TEST(SupportJapanese, ColumnsAgreeWithTheScalarCalls) {
  // Starting a year before the first date converted puts the 366 days of 1872 into the columns,
  // where each must come out as zeros.
  std::vector<std::int32_t> days;
  for (std::int32_t day = unix_day_of(1872, 1, 1); day <= unix_day_of(2100, 12, 31); ++day) {
    days.push_back(day);
  }
  // INT32_MAX - unix_epoch is the last Unix day whose day number still fits in 32 bits, and the
  // next one overflows. The value that means no day is also tried as an input.
  for (std::int32_t day : {INT32_MIN, INT32_MIN + 1, -2440589, TESSALY_JAPANESE_NO_DAY,
                           INT32_MAX - unix_epoch, INT32_MAX - unix_epoch + 1, INT32_MAX}) {
    days.push_back(day);
  }
  const std::size_t n = days.size();
  std::vector<std::int32_t> era(n), era_year(n), month(n), day(n);
  tessaly_to_japanese(n, days.data(), era.data(), era_year.data(), month.data(), day.data());
  for (std::size_t i = 0; i < n; ++i) {
    std::int32_t d = 0, m = 0, y = 0, e = 0, ey = 0;
    // Added in 64 bits, because a Unix day near INT32_MAX plus 2440588 would overflow a 32-bit
    // integer, which is undefined behaviour in C++.
    const std::int64_t day_number = std::int64_t{days[i]} + unix_epoch;
    const bool fits = day_number >= INT32_MIN && day_number <= INT32_MAX;
    if (fits) {
      day_to_dmy(static_cast<std::int32_t>(day_number), &d, &m, &y, TESSALY_GREGORIAN - 1);
    }
    // The scalar calls decide what is expected. A day too large for them, one for which day_to_dmy
    // gives -1 as the day, or one without an era belongs to the other branch.
    if (fits && d != -1 && tessaly_japanese_from_gregorian(y, m, d, &e, &ey) == 1) {
      ASSERT_EQ(era[i], e) << days[i];
      ASSERT_EQ(era_year[i], ey) << days[i];
      ASSERT_EQ(month[i], m) << days[i];
      ASSERT_EQ(day[i], d) << days[i];
    } else {
      // The four values OR to zero only if each is zero, so a row that is partly filled in fails.
      ASSERT_EQ(era[i] | era_year[i] | month[i] | day[i], 0) << days[i];
    }
  }
  // back is both the era column read and the column of days written, so an element's era must be
  // read before its result replaces it. The copy leaves era intact for the comparison.
  std::vector<std::int32_t> back = era;
  tessaly_from_japanese(n, back.data(), era_year.data(), month.data(), day.data(), back.data());
  for (std::size_t i = 0; i < n; ++i) {
    // The rows of zeros left by days without an era date must come back as no day, not as some
    // real day.
    ASSERT_EQ(back[i], era[i] == 0 ? TESSALY_JAPANESE_NO_DAY : days[i]) << days[i];
  }

  // A fixed seed gives the same dates on every run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 random(24);
  const std::int32_t edges[] = {INT32_MIN, -1, 0,  1,  2,  12, 13,       28,
                                29,        30, 31, 32, 64, 65, INT32_MAX};
  // About one value in four comes from the edges, and the others are spread evenly from low to
  // high, both included.
  auto pick = [&](std::int32_t low, std::int32_t high) {
    return random() % 4 == 0 ? edges[random() % std::size(edges)]
                             : std::uniform_int_distribution<std::int32_t>(low, high)(random);
  };
  const std::size_t m = 200000;
  std::vector<std::int32_t> e(m), y(m), mo(m), d(m), out(m);
  for (std::size_t i = 0; i < m; ++i) {
    // Each range goes one past the valid values at both ends, as with 0 and 6 for eras 1 to 5.
    // Years go up to 70, beyond Shōwa's 64, so that dates past an era's end are common.
    e[i] = pick(0, 6);
    y[i] = pick(0, 70);
    mo[i] = pick(0, 13);
    d[i] = pick(0, 32);
  }
  tessaly_from_japanese(m, e.data(), y.data(), mo.data(), d.data(), out.data());
  std::size_t dates = 0;
  for (std::size_t i = 0; i < m; ++i) {
    std::int32_t year = 0;
    if (tessaly_japanese_to_gregorian(e[i], y[i], mo[i], d[i], &year) == 1) {
      ASSERT_EQ(out[i], unix_day_of(year, mo[i], d[i]));
      ++dates;
    } else {
      ASSERT_EQ(out[i], TESSALY_JAPANESE_NO_DAY)
          << e[i] << " " << y[i] << "-" << mo[i] << "-" << d[i];
    }
  }
  // More than 20000 of the 200000 rows must be real dates; otherwise the loop could pass by
  // comparing little but refusals.
  EXPECT_GT(dates, m / 10);
  // With no rows, the null columns must not be touched.
  tessaly_to_japanese(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  tessaly_from_japanese(0, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST(SupportJapanese, TextColumns) {
  // The second day lies before 1873 and has no era date, which is why four days give a count of 3.
  const std::vector<std::int32_t> days = {unix_day_of(2026, 12, 25), unix_day_of(1872, 12, 31),
                                          unix_day_of(2019, 5, 1), unix_day_of(1989, 1, 7)};
  const std::size_t width = TESSALY_JAPANESE_TEXT_SIZE;
  // Filled with 'x', so that the empty record and the padding are seen to be written and not
  // merely left as zeros.
  std::vector<char> out(days.size() * width, 'x');
  EXPECT_EQ(tessaly_japanese_texts(days.size(), days.data(), kanji, out.data(), width), 3u);
  // Looks no further than w bytes, because a text that fills its record has no NUL to stop at.
  auto record = [&](std::size_t i, std::size_t w) {
    const char *at = out.data() + i * w;
    return std::string(at, strnlen(at, w));
  };
  EXPECT_EQ(record(0, width), "令和8年12月25日");
  EXPECT_EQ(record(1, width), "");
  EXPECT_EQ(record(2, width), "令和元年5月1日");
  EXPECT_EQ(record(3, width), "昭和64年1月7日");
  EXPECT_EQ(out[width - 1], '\0') << "records are padded with NULs";
  // A text of exactly the width fills its record; a longer one leaves it empty.
  std::vector<char> tight(2 * 9, 'x');
  // In the letter form these are "R8.12.25" of eight bytes and "R8.1.5" of six. A width of 8 just
  // holds both, the first without a NUL; a width of 7 holds only the second.
  const std::int32_t two[] = {unix_day_of(2026, 12, 25), unix_day_of(2026, 1, 5)};
  EXPECT_EQ(tessaly_japanese_texts(2, two, letter, tight.data(), 8), 2u);
  EXPECT_EQ(std::string(tight.data(), 8), "R8.12.25");
  // The length is given explicitly, since a string built from the literal alone would end before
  // the two NULs being checked.
  EXPECT_EQ(std::string(tight.data() + 8, 8), std::string("R8.1.5\0\0", 8));
  EXPECT_EQ(tessaly_japanese_texts(2, two, letter, tight.data(), 7), 1u);
  EXPECT_EQ(std::string(tight.data(), 7), std::string(7, '\0'));
  // An unknown form writes no text but still clears both records, so nothing of the previous call
  // remains.
  EXPECT_EQ(tessaly_japanese_texts(2, two, 3, tight.data(), 8), 0u);
  EXPECT_EQ(std::string(tight.data(), 16), std::string(16, '\0'));
  // The longest texts, of era years of seven digits (the most a 32-bit day
  // number reaches), fit in TESSALY_JAPANESE_TEXT_SIZE with a NUL.
  const std::int32_t latest[] = {unix_day_of(5000000, 12, 31), unix_day_of(5000000, 9, 30)};
  for (int form : {kanji, letter, romaji}) {
    std::vector<char> longest(2 * width, 'x');
    // One less than the full size is passed as the width, so a text that fits here leaves room for
    // a NUL in a record of full size.
    EXPECT_EQ(tessaly_japanese_texts(2, latest, form, longest.data(), width - 1), 2u) << form;
    // The shortest form, "R4997982.12.31", already has 14 bytes, so a text that lost digits would
    // fail.
    EXPECT_GT(strnlen(longest.data(), width - 1), 13u) << form;
    std::vector<std::uint32_t> points(2 * TESSALY_JAPANESE_TEXT_POINTS);
    EXPECT_EQ(tessaly_japanese_texts_utf32(2, latest, form, points.data(),
                                           TESSALY_JAPANESE_TEXT_POINTS - 1),
              2u)
        << form;
  }

  // Reading: records end at their first NUL or fill their width.
  constexpr std::size_t record_width = 20;
  // "S65.1.1" is well written but names no date, and the last record is lengthened below; these
  // two are why seven records give a count of 5.
  const char *const records[] = {"R8.12.25",  "令和8年1月5日", "Showa 64-1-7", "S65.1.1",
                                 "R１.５.１", "Reiwa 8-12-2",  "Reiwa 8-12-25"};
  std::vector<char> texts(std::size(records) * record_width, '\0');
  for (std::size_t i = 0; i < std::size(records); ++i) {
    const std::size_t length = std::strlen(records[i]);
    ASSERT_LE(length, record_width);
    // Copies no NUL. The zeros the buffer was filled with end the shorter records.
    std::memcpy(texts.data() + i * record_width, records[i], length);
  }
  // The last record filled to its end with digits: no NUL, one text.
  std::memcpy(texts.data() + 6 * record_width + 13, "1234567", 7);
  std::int32_t read_days[std::size(records)] = {};
  EXPECT_EQ(tessaly_read_japanese_texts(std::size(records), texts.data(), record_width, read_days),
            5u);
  EXPECT_EQ(read_days[0], unix_day_of(2026, 12, 25));
  EXPECT_EQ(read_days[1], unix_day_of(2026, 1, 5));
  EXPECT_EQ(read_days[2], unix_day_of(1989, 1, 7));
  EXPECT_EQ(read_days[3], TESSALY_JAPANESE_NO_DAY);
  EXPECT_EQ(read_days[4], unix_day_of(2019, 5, 1)) << "full-width digits";
  EXPECT_EQ(read_days[5], unix_day_of(2026, 12, 2));
  EXPECT_EQ(read_days[6], TESSALY_JAPANESE_NO_DAY) << "the whole record is the text";

  // The same in UTF-32 records.
  constexpr std::size_t points = 10;
  std::vector<std::uint32_t> wide(days.size() * points, 7u);
  EXPECT_EQ(tessaly_japanese_texts_utf32(days.size(), days.data(), kanji, wide.data(), points), 3u);
  const std::u32string reiwa = U"令和元年5月1日";
  // The text has 8 code points, so the remaining two of its ten must be zeros in place of the 7s.
  EXPECT_EQ(std::u32string(wide.begin() + 2 * points, wide.begin() + 2 * points + 8), reiwa);
  EXPECT_EQ(wide[2 * points + 8], 0u);
  EXPECT_EQ(wide[points], 0u) << "a day without an era date leaves its record empty";
  EXPECT_EQ(tessaly_japanese_texts_utf32(1, days.data(), kanji, wide.data(), 9), 0u)
      << "令和8年12月25日 is ten code points";
  EXPECT_EQ(wide[0], 0u);
  const std::u32string readable[] = {U"令和８年１２月２５日", U"S64.1.7", U"R1.5.1?",
                                     U"Reiwa 1-5-1"};
  // Records of eleven, the length of "Reiwa 1-5-1", so the last text has no zero after it and the
  // others do.
  std::vector<std::uint32_t> utf32(std::size(readable) * 11, 0u);
  for (std::size_t i = 0; i < std::size(readable); ++i) {
    std::copy(readable[i].begin(), readable[i].end(), utf32.begin() + static_cast<long>(i * 11));
  }
  // Stored as a number, because a surrogate cannot be written as a character in a U"" literal.
  utf32[2 * 11 + 6] = 0xD800; // a surrogate in place of the question mark
  std::int32_t wide_days[std::size(readable)] = {};
  EXPECT_EQ(tessaly_read_japanese_texts_utf32(std::size(readable), utf32.data(), 11, wide_days),
            3u);
  EXPECT_EQ(wide_days[0], unix_day_of(2026, 12, 25));
  EXPECT_EQ(wide_days[1], unix_day_of(1989, 1, 7));
  EXPECT_EQ(wide_days[2], TESSALY_JAPANESE_NO_DAY) << "a surrogate is no character";
  EXPECT_EQ(wide_days[3], unix_day_of(2019, 5, 1)) << "eleven code points filling the record";
  // No records means nothing is read through either null pointer, and the count is 0.
  EXPECT_EQ(tessaly_read_japanese_texts(0, nullptr, 16, nullptr), 0u);
}

} // namespace
