// The Hindu calendars laid out from the sky: the amanta lunisolar months
// (their civil days and the tithi at each sunrise at New Delhi), the Shaka
// years they make, and the Tamil solar months and years (at Chennai).
#ifndef TESSALY_HINDU_CALENDARS_HPP
#define TESSALY_HINDU_CALENDARS_HPP

#include "sky.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace hindu {

// The months by name, 1 Chaitra ... 12 Phalguna; the Tamil months 1
// Chithirai ... 12 Panguni follow the signs, 1 for Mesha.
inline constexpr int chaitra = 1;
inline constexpr int months_per_year = 12;

// An amanta month: from the first sunrise after a new moon to the last
// sunrise before the next.
struct lunation {
  double new_moon = 0;         // the moment that begins it, UT
  std::int32_t first_day = 0;  // civil day of its first sunrise
  int days = 0;                // civil days, 29 or 30
  int bright_days = 0;         // of them with a tithi of the bright half at sunrise
  int name = 0;                // 1 Chaitra ... 12 Phalguna
  bool adhika = false;         // the Sun enters no sign in it
  bool kshaya_follows = false; // the Sun enters two signs in it: the next name is lost
  // Sunrises in each tithi 1 to 30: 0 where it is skipped (kshaya tithi),
  // 2 where it is repeated (adhika tithi), else 1.
  std::array<int, 30> sunrises{};

  // The tithi at the sunrise of the month's day `position` (1 to days).
  int tithi_of_day(int position) const;
};

// A Shaka year of the lunisolar calendar: from the first Chaitra (adhika,
// when there is one) to the next.
struct lunar_year {
  int shaka = 0;
  std::int32_t first_day = 0;
  std::size_t first_lunation = 0; // index into the lunations
  std::size_t lunations = 0;
};

// A Tamil solar month: from the civil day the Sun's entry into its sign
// counts on at Chennai.
struct solar_month {
  int sign = 0; // 0 Mesha ... 11 Meena: month sign + 1
  double sankranti = 0;
  std::int32_t first_day = 0;
  int days = 0;
};

struct solar_year {
  int shaka = 0;
  std::int32_t first_day = 0;
  std::array<int, 12> month_days{};
};

struct hindu_calendars {
  std::vector<lunation> lunations;
  std::vector<lunar_year> lunar_years;
  std::vector<solar_month> solar_months;
  std::vector<solar_year> solar_years;
};

// Lays out the Shaka years `first_shaka` to `last_shaka` of both calendars
// from a sky that covers them.
hindu_calendars lay_out(const sky &sky, int first_shaka, int last_shaka);

// The civil day a sankranti begins a Tamil month on: its own day when the
// entry comes before sunset at Chennai, else the next.
std::int32_t tamil_month_start(const sky &sky, double sankranti_ut);

// Gregorian dates of day numbers and back (proleptic, any year of the span).
struct civil_date {
  int year, month, day;
};
civil_date gregorian(std::int32_t day);
std::int32_t day_number(int year, int month, int day);

} // namespace hindu

#endif
