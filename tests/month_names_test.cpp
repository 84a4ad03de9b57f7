// The month-name table: exported data the host reads and replaces.
#include "tessaly.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Every test leaves the table as it found it.
class MonthNames : public testing::Test {
protected:
  // Copies the 13 pointers, not the text they point to, so a test may repoint slots but must not
  // write through them.
  void SetUp() override { std::memcpy(saved_, month_names, sizeof saved_); }
  void TearDown() override { std::memcpy(month_names, saved_, sizeof saved_); }

private:
  const char *saved_[13]{};
};

TEST_F(MonthNames, InitialNames) {
  const char *expected[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int month = 1; month <= 12; ++month) {
    // A null name only reads the slot; month 1 is index 0, so month 12 gives month_names[11],
    // "Dec".
    EXPECT_STREQ(set_month_name(month, nullptr), expected[month - 1]);
    EXPECT_EQ(month_names[month - 1], set_month_name(month, nullptr));
  }
  // Null is also what a refused month returns, so the next line reads the thirteenth slot itself
  // to show that it starts empty.
  EXPECT_EQ(set_month_name(13, nullptr), nullptr);
  EXPECT_EQ(month_names[12], nullptr);
}

TEST_F(MonthNames, SetStoresThePointerNotACopy) {
  static const char adar_ii[] = "Adar II";
  // EXPECT_EQ on char pointers compares addresses, where EXPECT_STREQ would also accept a copy.
  EXPECT_EQ(set_month_name(13, adar_ii), adar_ii);
  EXPECT_EQ(set_month_name(13, nullptr), adar_ii);
  EXPECT_EQ(month_names[12], adar_ii);
}

TEST_F(MonthNames, SettingOneSlotChangesNoOther) {
  const char *before[13];
  std::memcpy(before, month_names, sizeof before);
  static const char name[] = "Tammuz";
  set_month_name(7, name);
  for (int i = 0; i < 13; ++i) {
    // Month 7 is index 6.
    EXPECT_EQ(month_names[i], i == 6 ? name : before[i]) << i;
  }
}

TEST_F(MonthNames, SlotsOutsideOneToThirteenAreRefused) {
  const char *before[13];
  std::memcpy(before, month_names, sizeof before);
  static const char name[] = "Nowhere";
  // 0 and 14 sit just outside the range; for INT_MIN, month - 1 would itself overflow.
  for (int month : {0, 14, -1, INT_MIN, INT_MAX}) {
    EXPECT_EQ(set_month_name(month, name), nullptr) << month;
    EXPECT_EQ(set_month_name(month, nullptr), nullptr) << month;
  }
  EXPECT_EQ(std::memcmp(before, month_names, sizeof before), 0);
}

} // namespace
