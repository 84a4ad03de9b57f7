// Dates in each calendar's own script, through the support library's C
// interface: the forms people write, the locales a calendar takes, and the
// snprintf-style texts.
#include "tessaly.h"
#include "tessaly_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string native_date(std::int32_t number, std::int32_t year, std::int32_t month,
                        std::int32_t day, const char *locale = nullptr) {
  char text[256];
  const size_t length = tessaly_native_date(number, year, month, day, locale, text, sizeof text);
  EXPECT_EQ(length, std::string(text).size());
  return text;
}

std::string native_month(std::int32_t number, std::int32_t year, std::int32_t month,
                         const char *locale = nullptr) {
  char text[256];
  tessaly_native_month_name(number, year, month, locale, text, sizeof text);
  return text;
}

TEST(SupportNativeNames, DatesAsTheirUsersWriteThem) {
  std::ifstream file(TESSALY_TEST_DATA_DIR "/../../data/chinese-4282-4942.bin", std::ios::binary);
  const std::vector<unsigned char> table{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
  tessaly_use_chinese_table(table.data());
  struct case_ {
    std::int32_t number, year, month, day;
    const char *locale;
    const char *text;
  };
  const case_ cases[] = {
      {TESSALY_HEBREW, 5784, 7, 5, nullptr, "ה׳ באדר ב׳ תשפ״ד"},
      {TESSALY_HEBREW, 5784, 6, 15, "he", "ט״ו באדר א׳ תשפ״ד"},
      {TESSALY_HEBREW, 5785, 6, 16, "", "ט״ז באדר תשפ״ה"},
      {TESSALY_HEBREW, 5784, 7, 5, "he-u-nu-latn", "5 באדר ב׳ 5784"},
      {TESSALY_ISLAMIC, 1445, 9, 5, nullptr, "٥ رمضان ١٤٤٥ هـ"},
      {TESSALY_ISLAMIC, 1445, 9, 5, "ar-u-nu-latn", "5 رمضان 1445 هـ"},
      {TESSALY_ISLAMIC, 1445, 9, 5, "en", "5 Ramadan 1445"},
      {TESSALY_PERSIAN, 1403, 1, 1, nullptr, "۱ فروردین ۱۴۰۳"},
      {TESSALY_CHINESE, 4662, 7, 15, nullptr, "2025乙巳年闰六月十五"},
      {TESSALY_CHINESE, 4662, 9, 15, "zh", "2025乙巳年八月十五"},
      {TESSALY_ETHIOPIC, 2017, 1, 17, nullptr, "17 መስከረም 2017"},
      {TESSALY_INDIAN, 1947, 1, 1, "hi-u-nu-deva", "१ चैत्र १९४७ शक"},
      {TESSALY_THAI_SOLAR, 2568, 4, 13, "th-u-nu-thai", "๑๓ เมษายน ๒๕๖๘"},
      {TESSALY_MINGUO, 114, 10, 10, nullptr, "民國114年10月10日"},
      {TESSALY_MINGUO, 0, 10, 10, nullptr, "民國前1年10月10日"},
      {TESSALY_GREGORIAN, 2025, 3, 15, nullptr, "15 March 2025"},
      // Not dates, and locales these calendars are not written in here.
      {TESSALY_HEBREW, 5785, 7, 1, nullptr, ""},
      {TESSALY_GREGORIAN, 2025, 2, 29, nullptr, ""},
      {TESSALY_HEBREW, 5784, 7, 5, "ar", ""},
      {TESSALY_HEBREW, 5784, 7, 5, "he-u-nu-klingon", ""},
      {TESSALY_GREGORIAN, 2025, 3, 15, "he", ""},
      {0, 2025, 3, 15, nullptr, ""},
  };
  for (const case_ &c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " " + std::to_string(c.year) + "-" +
                 std::to_string(c.month) + "-" + std::to_string(c.day) + " " +
                 (c.locale != nullptr ? c.locale : "null"));
    EXPECT_EQ(native_date(c.number, c.year, c.month, c.day, c.locale), c.text);
  }
  EXPECT_EQ(native_month(TESSALY_HEBREW, 5784, 6), "אדר א׳");
  EXPECT_EQ(native_month(TESSALY_HEBREW, 5785, 6), "אדר");
  EXPECT_EQ(native_month(TESSALY_HEBREW, 5785, 7), "");
  EXPECT_EQ(native_month(TESSALY_CHINESE, 4662, 7), "闰六月");
  EXPECT_EQ(native_month(TESSALY_CHINESE, 4662, 13), "腊月");
  EXPECT_EQ(native_month(TESSALY_ISLAMIC, 1445, 9, "EN"), "Ramadan");
  char name[16];
  EXPECT_EQ(tessaly_native_year_name(TESSALY_CHINESE, 4662, nullptr, name, sizeof name),
            std::string("乙巳").size());
  EXPECT_STREQ(name, "乙巳");
  tessaly_native_year_name(TESSALY_CHINESE, 4662, "en", name, sizeof name);
  EXPECT_STREQ(name, "Yisi");
  EXPECT_EQ(tessaly_native_year_name(TESSALY_HEBREW, 5784, nullptr, name, sizeof name), 0u);
  // snprintf-style: the whole length, as much as fits, cut between bytes.
  char cut[5];
  EXPECT_EQ(tessaly_native_date(TESSALY_GREGORIAN, 2025, 3, 15, nullptr, cut, sizeof cut), 13u);
  EXPECT_STREQ(cut, "15 M");
  EXPECT_STREQ(tessaly_native_locale(TESSALY_HEBREW), "he");
  EXPECT_STREQ(tessaly_native_locale(TESSALY_MINGUO), "zh-Hant");
  EXPECT_STREQ(tessaly_native_locale(TESSALY_GREGORIAN), "en");
  EXPECT_EQ(tessaly_native_locale(0), nullptr);
  tessaly_use_chinese_table(nullptr);
}

} // namespace
