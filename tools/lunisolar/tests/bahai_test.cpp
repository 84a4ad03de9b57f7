// The Bahá'í years: sunsets against an independent low-precision solar
// theory, every published Naw-Rúz and Birth of the Báb of 172-221 BE against
// the computation, and the close cases the published table had to decide.
#include "bahai.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace bahai = lunisolar::bahai;

bahai::published_table published() {
  std::ifstream in(std::string(TESSALY_DATA_DIR) + "/bahai-published-172-221.tsv");
  return bahai::read_published(in);
}

// Day number of a Gregorian date (Fliegel and Van Flandern).
std::int32_t day_number(int y, int m, int d) {
  const int a = (14 - m) / 12;
  const int yy = y + 4800 - a;
  const int mo = m + 12 * a - 3;
  return d + (153 * mo + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

// Sunset from the Astronomical Almanac's low-precision formulas for the Sun
// (0.01 degree over 1950-2050) and mean sidereal time, iterated on the hour
// angle: a different theory, frame and time reckoning from ERFA's.
double low_precision_sunset(double latitude, double longitude, std::int32_t day) {
  constexpr double radian = M_PI / 180.0;
  double t = day - longitude / 360.0 + 0.25;
  for (int i = 0; i < 10; ++i) {
    const double n = t - 2451545.0;
    const double mean_longitude = 280.460 + 0.9856474 * n;
    const double anomaly = (357.528 + 0.9856003 * n) * radian;
    const double ecliptic =
        (mean_longitude + 1.915 * std::sin(anomaly) + 0.020 * std::sin(2 * anomaly)) * radian;
    const double obliquity = (23.439 - 0.0000004 * n) * radian;
    const double right_ascension =
        std::atan2(std::cos(obliquity) * std::sin(ecliptic), std::cos(ecliptic));
    const double declination = std::asin(std::sin(obliquity) * std::sin(ecliptic));
    const double sidereal = (280.46061837 + 360.98564736629 * n) * radian;
    const double hour_angle =
        std::remainder(sidereal + longitude * radian - right_ascension, 2 * M_PI);
    const double setting = std::acos(
        (std::sin(-50.0 / 60.0 * radian) - std::sin(latitude * radian) * std::sin(declination)) /
        (std::cos(latitude * radian) * std::cos(declination)));
    t += (setting - hour_angle) / (2 * M_PI);
  }
  return t;
}

TEST(Bahai, SunsetsAgreeWithALowPrecisionTheory) {
  struct case_ {
    double latitude, longitude;
    int y, m, d;
  } cases[] = {{bahai::tehran.latitude, bahai::tehran.longitude, 2015, 3, 20},
               {bahai::tehran.latitude, bahai::tehran.longitude, 2026, 3, 20},
               {bahai::tehran.latitude, bahai::tehran.longitude, 2027, 10, 29},
               {bahai::tehran.latitude, bahai::tehran.longitude, 2049, 6, 21},
               {51.48, 0.0, 2030, 12, 21},   // Greenwich
               {-33.87, 151.21, 2040, 1, 5}, // Sydney
               {40.71, -74.01, 2020, 9, 22}};
  for (const case_ &c : cases) {
    const std::int32_t day = day_number(c.y, c.m, c.d);
    const double ours = lunisolar::sunset({c.latitude, c.longitude}, day);
    const double theirs = low_precision_sunset(c.latitude, c.longitude, day);
    EXPECT_NEAR((ours - theirs) * 86400.0, 0.0, 10.0)
        << c.y << "-" << c.m << "-" << c.d << " at " << c.latitude << ", " << c.longitude;
    // On the civil day asked for, in the evening of local time.
    const double local_hours = std::fmod(ours + 0.5 + c.longitude / 360.0, 1.0) * 24.0;
    EXPECT_GT(local_hours, 15.0);
    EXPECT_LT(local_hours, 21.0);
  }
}

TEST(Bahai, ThePublishedDaysAreTheComputedOnes) {
  const bahai::published_table table = published();
  ASSERT_EQ(table.size(), 50u);
  for (const bahai::year &y : bahai::compute_years(172, 221, table)) {
    EXPECT_EQ(y.computed_naw_ruz, y.published_naw_ruz) << y.year;
    EXPECT_EQ(y.computed_birth_of_the_bab, y.published_birth_of_the_bab) << y.year;
    EXPECT_EQ(y.ayyam_i_ha(), table.at(y.year).ayyam_i_ha) << y.year;
  }
}

TEST(Bahai, TheCloseCasesOfThePublishedYears) {
  const auto years = bahai::compute_years(172, 221, published());
  const auto at = [&](std::int32_t year) { return years[static_cast<std::size_t>(year - 172)]; };
  // 2026: the equinox falls seconds after sunset, so Naw-Rúz is 21 March;
  // 2059: two minutes before it, 20 March.
  EXPECT_GT(at(183).equinox_from_sunset, 0.0);
  EXPECT_LT(at(183).equinox_from_sunset, 30.0);
  EXPECT_EQ(at(183).naw_ruz, day_number(2026, 3, 21));
  EXPECT_LT(at(216).equinox_from_sunset, -60.0);
  EXPECT_GT(at(216).equinox_from_sunset, -180.0);
  EXPECT_EQ(at(216).naw_ruz, day_number(2059, 3, 20));
  // The first new moons of 2034 and 2053 fall on Naw-Rúz itself and are
  // not counted: the Twin Holy Birthdays are in November, not October.
  EXPECT_EQ(at(191).birth_of_the_bab, day_number(2034, 11, 12));
  EXPECT_EQ(at(210).birth_of_the_bab, day_number(2053, 11, 11));
  // Within ten minutes of a sunset in these years: the two equinoxes and the
  // eighth new moon of 2027, six minutes before sunset.
  const auto close = bahai::close_cases(years);
  ASSERT_EQ(close.size(), 3u);
  EXPECT_EQ(close[0].year, 183);
  EXPECT_EQ(close[1].year, 184);
  EXPECT_EQ(close[1].event, bahai::close_case::eighth_new_moon);
  EXPECT_EQ(close[2].year, 216);
}

TEST(Bahai, YearsFollowOnAndTheIntercalaryDaysAreFourOrFive) {
  const auto years = bahai::compute_years(172, bahai::last_computable_year, published());
  for (std::size_t i = 0; i + 1 < years.size(); ++i) {
    EXPECT_EQ(years[i].next_naw_ruz, years[i + 1].naw_ruz) << years[i].year;
  }
  for (const bahai::year &y : years) {
    EXPECT_TRUE(y.ayyam_i_ha() == 4 || y.ayyam_i_ha() == 5) << y.year;
    // Naw-Rúz from 19 to 22 March; the Birth of the Báb in Mashíyyat, 'Ilm
    // or Qudrat (days 191 to 247 of the year).
    const std::int32_t march = day_number(bahai::gregorian_year(y.year), 3, 1) - 1;
    EXPECT_GE(y.naw_ruz - march, 19) << y.year;
    EXPECT_LE(y.naw_ruz - march, 22) << y.year;
    EXPECT_GE(y.birth_of_the_bab - y.naw_ruz + 1, 191) << y.year;
    EXPECT_LE(y.birth_of_the_bab - y.naw_ruz + 1, 247) << y.year;
  }
}

TEST(Bahai, RefusesYearsItCannotCompute) {
  EXPECT_THROW(bahai::compute_years(171, 180, {}), lunisolar::range_error);
  EXPECT_THROW(bahai::compute_years(200, bahai::last_computable_year + 1, {}),
               lunisolar::range_error);
  EXPECT_THROW(bahai::compute_years(300, 299, {}), lunisolar::range_error);
}

TEST(Bahai, ThePublishedTableIsChecked) {
  const char *broken[] = {
      // a year missing
      "year\tnaw_ruz\tayyam_i_ha\tbirth_of_the_bab\n"
      "172\t2015-03-21\t4\t2015-11-13\n174\t2017-03-20\t5\t2017-10-21\n",
      // Ayyám-i-Há that does not reach the next Naw-Rúz
      "year\tnaw_ruz\tayyam_i_ha\tbirth_of_the_bab\n"
      "172\t2015-03-21\t5\t2015-11-13\n173\t2016-03-20\t4\t2016-11-01\n",
      // not a date
      "year\tnaw_ruz\tayyam_i_ha\tbirth_of_the_bab\n172\t2015-03-21\t4\t13 Nov 2015\n",
      "year\tnaw_ruz\tayyam_i_ha\tbirth_of_the_bab\n172\t2015-03-21\t6\t2015-11-13\n"};
  for (const char *text : broken) {
    std::istringstream in(text);
    EXPECT_THROW(bahai::read_published(in), std::runtime_error) << text;
  }
}

} // namespace
