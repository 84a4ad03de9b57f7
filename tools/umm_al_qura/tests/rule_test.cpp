// The months of AH 1501 to 1600 in the generated table against the official
// rule computed again here with simple models of the Sun and the Moon, and
// none of the generator's code or ephemeris: the Sun from its mean elements
// and equation of the centre, the Moon from the main terms of the
// ELP-2000/82 series (both as Meeus gives them, Astronomical Algorithms,
// 2nd ed., chapters 25 and 47), sidereal time from the IAU 1982 formula.
// Their positions are good to some arcseconds (the Moon to about ten),
// so their moments to a minute or so: every month where they decide
// otherwise than the table must be among the generator's close cases.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double degree = std::numbers::pi / 180.0;
constexpr double day_seconds = 86400.0;

double sin_d(double x) {
  return std::sin(x * degree);
}
double cos_d(double x) {
  return std::cos(x * degree);
}
double wrap180(double x) {
  x = std::fmod(x + 180.0, 360.0);
  return (x < 0 ? x + 360.0 : x) - 180.0;
}

// TT - UT: Espenak and Meeus's polynomial for 2050 to 2150 and the long-term
// parabola after it.
double delta_t_days(double jd_ut) {
  const double y = 2000.0 + (jd_ut - 2451545.0) / 365.25;
  const double u = (y - 1820.0) / 100.0;
  const double seconds = y < 2150 ? -20 + 32 * u * u - 0.5628 * (2150 - y) : -20 + 32 * u * u;
  return seconds / day_seconds;
}

struct ecliptic {
  double longitude, latitude; // apparent, of date, degrees
  double distance_km;
};

// Nutation in longitude and the true obliquity (the few largest terms).
struct nutation {
  double longitude, obliquity; // degrees
};
nutation nutation_at(double t) {
  const double omega = 125.04452 - 1934.136261 * t;
  const double sun = 280.4665 + 36000.7698 * t, moon = 218.3165 + 481267.8813 * t;
  const double dpsi = (-17.20 * sin_d(omega) - 1.32 * sin_d(2 * sun) - 0.23 * sin_d(2 * moon) +
                       0.21 * sin_d(2 * omega)) /
                      3600.0;
  const double deps = (9.20 * cos_d(omega) + 0.57 * cos_d(2 * sun) + 0.10 * cos_d(2 * moon) -
                       0.09 * cos_d(2 * omega)) /
                      3600.0;
  const double mean = 23.0 + 26.0 / 60 + (21.448 - 46.8150 * t) / 3600.0;
  return {dpsi, mean + deps};
}

ecliptic sun_at(double jd_tt) {
  const double t = (jd_tt - 2451545.0) / 36525.0;
  const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
  const double m = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
  const double e = 0.016708634 - 0.000042037 * t;
  const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * sin_d(m) +
                   (0.019993 - 0.000101 * t) * sin_d(2 * m) + 0.000289 * sin_d(3 * m);
  const double r = 1.000001018 * (1 - e * e) / (1 + e * cos_d(m + c));
  // Aberration (20.5" at 1 au) and nutation.
  const double longitude = l0 + c - 20.4898 / 3600.0 / r + nutation_at(t).longitude;
  return {longitude, 0.0, r * 149597870.7};
}

// The periodic terms of the Moon's longitude and distance: multiples of D,
// M, M', F and the coefficients (1e-6 degree, 1e-3 km).
struct lr_term {
  int d, m, mp, f;
  double l, r;
};
constexpr lr_term lr_terms[] = {
    {0, 0, 1, 0, 6288774, -20905355},
    {2, 0, -1, 0, 1274027, -3699111},
    {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},
    {0, 1, 0, 0, -185116, 48888},
    {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},
    {2, -1, -1, 0, 57066, -152138},
    {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},
    {0, 1, -1, 0, -40923, -129620},
    {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},
    {2, 0, 0, -2, 15327, 10321},
    {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},
    {4, 0, -1, 0, 10675, -34782},
    {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},
    {2, 1, -1, 0, -7888, 24208},
    {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},
    {1, 1, 0, 0, 4987, -16675},
    {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},
    {4, 0, 0, 0, 3861, -11650},
    {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},
    {2, 0, -1, 2, -2602, 0},
    {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},
    {2, -2, 0, 0, 2236, -9884},
    {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0},
    {2, -2, -1, 0, 2048, -4950},
    {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},
    {4, -1, -1, 0, 1215, -3958},
    {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258},
    {2, 1, 1, 0, -810, 2616},
    {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117},
    {2, 2, -1, 0, -700, 2354},
    {2, 1, -2, 0, 691, 0},
    {2, -1, 0, -2, 596, 0},
    {4, 0, 1, 0, 549, -1423},
    {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571},
    {1, 0, -2, 0, -487, -1739},
    {2, 1, 0, -2, -399, 0},
    {0, 0, 2, -2, -381, -4421},
    {1, 1, 1, 0, 351, 0},
    {3, 0, -2, 0, -340, 0},
    {4, 0, -3, 0, 330, 0},
    {2, -1, 2, 0, 327, 0},
    {0, 2, 1, 0, -323, 1165},
    {1, 1, -1, 0, 299, 0},
    {2, 0, 3, 0, 294, 0},
    {2, 0, -1, -2, 0, 8752},
};
struct b_term {
  int d, m, mp, f;
  double b;
};
constexpr b_term b_terms[] = {
    {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602},  {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237},
    {2, 0, -1, 1, 55413},  {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},   {0, 0, 2, 1, 17198},
    {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},   {2, -1, 0, -1, 8216},  {2, 0, -2, -1, 4324},
    {2, 0, 1, 1, 4200},    {2, 1, 0, -1, -3359},  {2, -1, -1, 1, 2463},  {2, -1, 0, 1, 2211},
    {2, -1, -1, -1, 2065}, {0, 1, -1, -1, -1870}, {4, 0, -1, -1, 1828},  {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},   {0, 1, -1, 1, -1565},  {1, 0, 0, 1, -1491},   {0, 1, 1, 1, -1475},
    {0, 1, 1, -1, -1410},  {0, 1, 0, -1, -1344},  {1, 0, 0, -1, -1335},  {0, 0, 3, 1, 1107},
    {4, 0, 0, -1, 1021},   {4, 0, -1, 1, 833},
};

ecliptic moon_at(double jd_tt) {
  const double t = (jd_tt - 2451545.0) / 36525.0;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  const double lp =
      218.3164477 + 481267.88123421 * t - 0.0015786 * t2 + t3 / 538841 - t4 / 65194000;
  const double d = 297.8501921 + 445267.1114034 * t - 0.0018819 * t2 + t3 / 545868 - t4 / 113065000;
  const double m = 357.5291092 + 35999.0502909 * t - 0.0001536 * t2 + t3 / 24490000;
  const double mp = 134.9633964 + 477198.8675055 * t + 0.0087414 * t2 + t3 / 69699 - t4 / 14712000;
  const double f = 93.2720950 + 483202.0175233 * t - 0.0036539 * t2 - t3 / 3526000 + t4 / 863310000;
  const double a1 = 119.75 + 131.849 * t, a2 = 53.09 + 479264.290 * t, a3 = 313.45 + 481266.484 * t;
  const double e = 1 - 0.002516 * t - 0.0000074 * t2;
  double sl = 0, sr = 0, sb = 0;
  for (const lr_term &k : lr_terms) {
    const double arg = k.d * d + k.m * m + k.mp * mp + k.f * f;
    const double factor = std::pow(e, std::abs(k.m));
    sl += k.l * factor * sin_d(arg);
    sr += k.r * factor * cos_d(arg);
  }
  for (const b_term &k : b_terms) {
    sb += k.b * std::pow(e, std::abs(k.m)) * sin_d(k.d * d + k.m * m + k.mp * mp + k.f * f);
  }
  sl += 3958 * sin_d(a1) + 1962 * sin_d(lp - f) + 318 * sin_d(a2);
  sb += -2235 * sin_d(lp) + 382 * sin_d(a3) + 175 * sin_d(a1 - f) + 175 * sin_d(a1 + f) +
        127 * sin_d(lp - mp) - 115 * sin_d(lp + mp);
  return {lp + sl / 1e6 + nutation_at(t).longitude, sb / 1e6, 385000.56 + sr / 1000};
}

// Mecca, and its horizon: upper limbs on the horizon that refraction raises
// by 34'.
constexpr double latitude = 21.4225, longitude = 39.8262;
constexpr double earth_radius_km = 6378.14, moon_radius_km = 1737.4;
constexpr double refraction = 34.0 / 60.0;

// The altitude of the upper limb above the refracted horizon, degrees: the
// Moon's seen from the surface (its parallax in altitude), the Sun's from
// the centre.
double limb_above_horizon(bool moon, double jd_ut) {
  const double jd_tt = jd_ut + delta_t_days(jd_ut);
  const double t = (jd_tt - 2451545.0) / 36525.0;
  const ecliptic p = moon ? moon_at(jd_tt) : sun_at(jd_tt);
  const nutation n = nutation_at(t);
  const double ra = std::atan2(sin_d(p.longitude) * cos_d(n.obliquity) -
                                   std::tan(p.latitude * degree) * sin_d(n.obliquity),
                               cos_d(p.longitude)) /
                    degree;
  const double dec = std::asin(sin_d(p.latitude) * cos_d(n.obliquity) +
                               cos_d(p.latitude) * sin_d(n.obliquity) * sin_d(p.longitude)) /
                     degree;
  const double tu = (jd_ut - 2451545.0) / 36525.0;
  const double sidereal = 280.46061837 + 360.98564736629 * (jd_ut - 2451545.0) +
                          0.000387933 * tu * tu + n.longitude * cos_d(n.obliquity);
  const double hour_angle = sidereal + longitude - ra;
  double altitude =
      std::asin(sin_d(latitude) * sin_d(dec) + cos_d(latitude) * cos_d(dec) * cos_d(hour_angle)) /
      degree;
  double radius = 959.63 / 3600.0 * 149597870.7 / p.distance_km;
  if (moon) {
    altitude -= std::asin(earth_radius_km / p.distance_km) / degree * cos_d(altitude);
    radius =
        std::asin(moon_radius_km / (p.distance_km - earth_radius_km * sin_d(altitude))) / degree;
  }
  return altitude + radius + refraction;
}

// The setting nearest to a guess within `hours`.
double setting(bool moon, double guess, double hours) {
  double best = NAN;
  const double step = 10.0 / 1440.0;
  for (double t = guess - hours / 24; t < guess + hours / 24; t += step) {
    if (limb_above_horizon(moon, t) > 0 && limb_above_horizon(moon, t + step) <= 0) {
      double low = t, high = t + step;
      while (high - low > 1e-6) {
        const double mid = (low + high) / 2;
        (limb_above_horizon(moon, mid) > 0 ? low : high) = mid;
      }
      if (std::isnan(best) || std::fabs(low - guess) < std::fabs(best - guess)) {
        best = low;
      }
    }
  }
  return best;
}

// The conjunction (equal apparent longitudes) nearest to a moment, in UT.
double conjunction_near(double jd_ut) {
  double t = jd_ut + delta_t_days(jd_ut); // TT
  for (int i = 0; i < 10; ++i) {
    const double gap = wrap180(moon_at(t).longitude - sun_at(t).longitude);
    t -= gap / 12.19; // degrees a day the Moon gains
  }
  return t - delta_t_days(t);
}

// Whether the month whose 29th is `day_number` ends that day.
bool begins_month_after(int day_number) {
  const double local_noon_ut = day_number - 3.0 / 24.0;
  const double sunset = setting(false, local_noon_ut + 6.25 / 24.0, 3.0);
  const double moonset = setting(true, sunset, 12.0);
  return conjunction_near(sunset) < sunset && moonset > sunset;
}

// The first day of every month of the generated table, from its two arrays.
std::map<std::pair<int, int>, int> table_month_starts(const std::string &path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto numbers = [&](const std::string &name) {
    std::vector<long> values;
    const std::regex array(name + R"(\[\d+\] = \{([^}]*)\})");
    std::smatch found;
    if (std::regex_search(text, found, array)) {
      std::istringstream list(found[1].str());
      for (std::string value; std::getline(list, value, ',');) {
        if (value.find_first_not_of(" \n") != std::string::npos) {
          values.push_back(std::stol(value, nullptr, 0));
        }
      }
    }
    return values;
  };
  const std::vector<long> year_starts = numbers("umm_al_qura_year_starts");
  const std::vector<long> lengths = numbers("umm_al_qura_month_lengths");
  EXPECT_EQ(year_starts.size(), lengths.size() + 1);
  std::map<std::pair<int, int>, int> starts;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    long day = year_starts[i];
    for (int m = 0; m < 12; ++m) {
      starts[{1343 + static_cast<int>(i), m + 1}] = static_cast<int>(day);
      day += 28 + (lengths[i] >> (2 * m) & 3);
    }
    EXPECT_EQ(day, year_starts[i + 1]) << "AH " << 1343 + i;
  }
  if (!year_starts.empty()) {
    starts[{1343 + static_cast<int>(lengths.size()), 1}] = static_cast<int>(year_starts.back());
  }
  return starts;
}

std::set<std::pair<int, int>> close_cases() {
  std::ifstream in(std::string(TESSALY_UMM_AL_QURA_DIR) + "/close-cases-1501-1600.tsv");
  EXPECT_TRUE(in);
  std::set<std::pair<int, int>> months;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int year = 0, month = 0;
    fields >> year >> month;
    months.insert({year, month});
  }
  return months;
}

TEST(UmmAlQuraRule, SimpleModelsAgreeWithTheTableBeyondTheCloseCases) {
  const auto starts = table_month_starts(TESSALY_UMM_AL_QURA_TABLE);
  const auto close = close_cases();
  ASSERT_EQ(starts.size(), 258u * 12 + 1);
  std::vector<std::pair<int, int>> differing, differing_unlisted;
  for (int year = 1501; year <= 1600; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const int start = starts.at({year, month});
      const int next = starts.at(month == 12 ? std::pair{year + 1, 1} : std::pair{year, month + 1});
      const bool table_ends_on_29 = next - start == 29;
      ASSERT_TRUE(next - start == 29 || next - start == 30) << month << "/" << year;
      if (begins_month_after(start + 28) != table_ends_on_29) {
        differing.push_back({year, month});
        if (close.count({year, month}) == 0) {
          differing_unlisted.push_back({year, month});
        }
      }
    }
  }
  EXPECT_TRUE(differing_unlisted.empty())
      << differing_unlisted.size() << " months, the first " << differing_unlisted.front().second
      << "/" << differing_unlisted.front().first;
  // The simple models are not the generator's: some close cases go the
  // other way, but not many.
  EXPECT_LT(differing.size(), close.size() / 4);
  std::printf("the simple models decide %zu of the 1200 months of AH 1501 to 1600 otherwise, "
              "all among the %zu close cases:",
              differing.size(), close.size());
  for (const auto &[year, month] : differing) {
    std::printf(" %d/%d", month, year);
  }
  std::printf("\n");
}

TEST(UmmAlQuraRule, SimpleModelsReproduceThePublishedMonthsSinceTheRule) {
  // AH 1423 to 1500 as published: the rule as computed here gives every
  // month but the three where KACST's own computation fell on the other
  // side of a margin of seconds, as the generator's does: the conjunction
  // a minute before sunset on 29 Jumada I 1427, the Moon setting seconds
  // before the Sun on 29 Jumada I 1446 and 29 Ramadan 1485.
  const auto starts = table_month_starts(TESSALY_UMM_AL_QURA_TABLE);
  std::vector<std::pair<int, int>> differing;
  for (int year = 1423; year <= 1500; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const int start = starts.at({year, month});
      const int next = starts.at(month == 12 ? std::pair{year + 1, 1} : std::pair{year, month + 1});
      if (begins_month_after(start + 28) != (next - start == 29)) {
        differing.push_back({year, month});
      }
    }
  }
  const std::vector<std::pair<int, int>> departures = {{1427, 5}, {1446, 5}, {1485, 9}};
  EXPECT_EQ(differing, departures);
}

} // namespace
