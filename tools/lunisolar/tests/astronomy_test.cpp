// The moments of solar terms and new moons against published figures
// (tests/data/solar-terms-and-new-moons.tsv and its README).
#include "astronomy.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct reference_moment {
  std::string event;
  int longitude;
  std::string scale;
  double jd;
  double resolution;
  std::string source;
  std::string text;
};

double julian_date(int y, int m, int d, int hh, int mm, int ss) {
  // Gregorian calendar to Julian date (Fliegel and Van Flandern's day count).
  const int a = (14 - m) / 12;
  const int yy = y + 4800 - a;
  const int mo = m + 12 * a - 3;
  const long day = d + (153 * mo + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
  return static_cast<double>(day) - 0.5 + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

std::vector<reference_moment> read_references() {
  std::ifstream in(std::string(TESSALY_TEST_DATA_DIR) + "/solar-terms-and-new-moons.tsv");
  std::vector<reference_moment> rows;
  std::string line;
  std::getline(in, line); // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    reference_moment r;
    std::string longitude, moment, resolution;
    std::getline(fields, r.event, '\t');
    std::getline(fields, longitude, '\t');
    std::getline(fields, r.scale, '\t');
    std::getline(fields, moment, '\t');
    std::getline(fields, resolution, '\t');
    std::getline(fields, r.source, '\t');
    int y, m, d, hh, mm, ss;
    if (std::sscanf(moment.c_str(), "%d-%d-%dT%d:%d:%d", &y, &m, &d, &hh, &mm, &ss) != 6) {
      ADD_FAILURE() << "unreadable moment " << moment;
      continue;
    }
    r.longitude = std::stoi(longitude);
    r.jd = julian_date(y, m, d, hh, mm, ss);
    r.resolution = std::stod(resolution);
    r.text = moment + " " + r.scale;
    rows.push_back(r);
  }
  return rows;
}

// Seconds by which our moment is later than the published one.
double error_seconds(const reference_moment &r) {
  const double guess = r.scale == "UT" ? lunisolar::tt_from_ut(r.jd) : r.jd;
  double computed = r.event == "new_moon" ? lunisolar::new_moon_near(guess)
                                          : lunisolar::solar_longitude_near(r.longitude, guess);
  if (r.scale == "UT") {
    computed = lunisolar::ut_from_tt(computed);
  }
  return (computed - r.jd) * 86400.0;
}

TEST(Astronomy, MomentsAgreeWithPublishedFigures) {
  const std::vector<reference_moment> references = read_references();
  ASSERT_FALSE(references.empty());
  double worst = 0;
  for (const reference_moment &r : references) {
    const double error = error_seconds(r);
    worst = std::max(worst, std::fabs(error));
    // Within the rounding of the published figure, plus 15 seconds for
    // the models and, for figures in UT, Delta T.
    EXPECT_LE(std::fabs(error), r.resolution / 2 + 15.0)
        << r.event << " " << r.longitude << " at " << r.text << " (" << r.source << "): off by "
        << error << " s";
  }
  std::printf("largest difference from the published figures: %.1f s\n", worst);
}

TEST(Astronomy, DeltaTFollowsTheObservedValues) {
  // TT - UT at the start of the years, seconds (IERS; Stephenson and
  // Morrison for 1700 and 1800, through Espenak and Meeus's fits).
  struct case_ {
    int year;
    double seconds, tolerance;
  } cases[] = {{1700, 8.8, 1.0},  {1800, 13.7, 1.0}, {1900, -2.8, 1.0}, {1950, 29.1, 1.0},
               {2000, 63.8, 0.5}, {2010, 66.1, 0.1}, {2020, 69.4, 0.1}};
  for (const case_ &c : cases) {
    EXPECT_NEAR(lunisolar::delta_t_seconds(julian_date(c.year, 1, 1, 0, 0, 0)), c.seconds,
                c.tolerance)
        << c.year;
  }
  // Continuous where the pieces meet.
  for (int year : {1700, 1800, 1860, 1900, 1920, 1941, 1961, 1986, 2005, 2024, 2150}) {
    const double at = julian_date(year, 1, 1, 0, 0, 0);
    EXPECT_NEAR(lunisolar::delta_t_seconds(at - 1), lunisolar::delta_t_seconds(at + 1), 1.0)
        << year;
  }
}

} // namespace
