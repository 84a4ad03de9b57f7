// The astronomy of the Hindu tables against published figures
// (tests/data/published-moments.tsv), and the sampled Sun against the full
// models it stands in for.
#include "sky.hpp"
#include "test_data.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>

namespace {

using hindu_tests::moment_ut;

constexpr double day_seconds = 86400.0;

double degrees_of(const std::string &text) {
  int d = 0, m = 0, s = 0;
  if (std::sscanf(text.c_str(), "%d:%d:%d", &d, &m, &s) == 3) {
    return d + m / 60.0 + s / 3600.0;
  }
  return std::stod(text);
}

// Seconds by which our moment of the row's event is later than the
// published one; for the ayanamsa, arcseconds by which ours is larger.
double difference(const hindu_tests::row &r) {
  const std::string &kind = r.at("kind");
  const double published = moment_ut(r.at("moment"));
  const double guess = lunisolar::tt_from_ut(published);
  double ours = 0;
  if (kind == "new_moon" || kind == "full_moon") {
    ours = lunisolar::moon_sun_elongation_near(std::stod(r.at("value")), guess);
  } else if (kind == "tropical_sun") {
    ours = lunisolar::solar_longitude_near(std::stod(r.at("value")), guess);
  } else if (kind == "sankranti") {
    ours = hindu::sankranti_near(std::stod(r.at("value")), guess);
  } else if (kind == "ayanamsa") {
    return (hindu::lahiri_ayanamsa(guess) - degrees_of(r.at("value"))) * 3600;
  } else if (kind == "sunrise" || kind == "sunset") {
    const std::int32_t day = hindu::civil_day(hindu::new_delhi, published);
    const double t = kind == "sunrise" ? hindu::sunrise(hindu::new_delhi, day)
                                       : hindu::sunset(hindu::new_delhi, day);
    return (t - published) * day_seconds;
  } else {
    ADD_FAILURE() << "unknown kind " << kind;
    return 0;
  }
  return (lunisolar::ut_from_tt(ours) - published) * day_seconds;
}

TEST(HinduAstronomy, MomentsAgreeWithPublishedFigures) {
  const auto rows = hindu_tests::reference("published-moments.tsv");
  ASSERT_GE(rows.size(), 15u);
  std::map<std::string, double> worst;
  for (const auto &r : rows) {
    const double resolution = std::stod(r.at("resolution_seconds"));
    // Within the published figure's rounding and, for moments, 15 seconds
    // of the models and Delta T (60 for the figures of 1954, which the
    // Calendar Reform Committee interpolated in the daily longitudes of the
    // almanacs of its time); the ayanamsa within the rounding and half an
    // arcsecond.
    const bool ayanamsa = r.at("kind") == "ayanamsa";
    const bool old = r.at("moment").starts_with("1954");
    const double tolerance = resolution / 2 + (ayanamsa ? 0.5 : old ? 60 : 15);
    const double d = difference(r);
    EXPECT_LE(std::fabs(d), tolerance)
        << r.at("kind") << " " << r.at("value") << " at " << r.at("moment") << " ("
        << r.at("source") << "): off by " << d << (ayanamsa ? "\"" : " s");
    worst[r.at("kind")] = std::max(worst[r.at("kind")], std::fabs(d));
  }
  for (const auto &[kind, largest] : worst) {
    std::printf("%s: largest difference from the published figures %.1f%s\n", kind.c_str(), largest,
                kind == "ayanamsa" ? "\"" : " s");
  }
}

TEST(HinduAstronomy, TheAyanamsaIsTheCommitteesDefinition) {
  // 23 deg 15' 00" of true longitude at 0h UT on 21 March 1956, moving with
  // the general precession: the mean ayanamsa then was 23 deg 14' 43.2"
  // (the nutation in longitude was +16.8") and it gained 50.28" a year.
  const double at_reference = lunisolar::tt_from_ut(2435553.5);
  EXPECT_NEAR(hindu::lahiri_ayanamsa(at_reference), 23.25, 1e-9);
  const double mean =
      hindu::lahiri_ayanamsa(at_reference) - lunisolar::nutation_in_longitude(at_reference);
  EXPECT_NEAR(mean * 3600, (23 * 60 + 14) * 60 + 43.2, 0.1);
  const double a_year_on = at_reference + 365.25;
  const double yearly =
      (hindu::lahiri_ayanamsa(a_year_on) - lunisolar::nutation_in_longitude(a_year_on) - mean) *
      3600;
  EXPECT_NEAR(yearly, 50.28, 0.01);
  // Sidereal longitudes are the apparent ones less the ayanamsa.
  const double t = lunisolar::tt_from_ut(2460676.5); // 2025-01-01
  EXPECT_NEAR(std::remainder(hindu::sidereal_sun_longitude(t) - lunisolar::sun_longitude(t) +
                                 hindu::lahiri_ayanamsa(t),
                             360.0),
              0, 1e-9);
  EXPECT_NEAR(std::remainder(hindu::sidereal_moon_longitude(t) - lunisolar::moon_longitude(t) +
                                 hindu::lahiri_ayanamsa(t),
                             360.0),
              0, 1e-9);
}

TEST(HinduAstronomy, SunriseIsTheUpperLimbWithRefraction) {
  // At sunrise the Sun's centre is a semidiameter and the 34' of
  // refraction below the horizon, less the 9" of parallax.
  const std::int32_t day = hindu::day_number(2025, 6, 21);
  const double rise = hindu::sunrise(hindu::new_delhi, day);
  const double altitude = lunisolar::sun_altitude(rise, hindu::new_delhi.position);
  EXPECT_NEAR(altitude, -(34.0 / 60) - 0.2623 + 0.0024, 0.0005);
  // Sunrise and sunset fall on their civil day, morning and evening.
  for (const hindu::place *p : {&hindu::new_delhi, &hindu::chennai}) {
    for (std::int32_t d = day - 200; d < day + 200; d += 7) {
      const double r = hindu::sunrise(*p, d), s = hindu::sunset(*p, d);
      const double local_rise = (r - hindu::civil_midnight(*p, d)) * 24;
      const double local_set = (s - hindu::civil_midnight(*p, d)) * 24;
      EXPECT_GT(local_rise, 5.0) << p->name;
      EXPECT_LT(local_rise, 7.5) << p->name;
      EXPECT_GT(local_set, 17.0) << p->name;
      EXPECT_LT(local_set, 19.5) << p->name;
    }
  }
}

TEST(HinduAstronomy, TheSampledSunMatchesTheFullModels) {
  // The tables are computed with the Sun sampled once a day and
  // interpolated: it must give what the full models give.
  const double first = lunisolar::tt_from_ut(hindu::day_number(1899, 12, 1));
  const double last = lunisolar::tt_from_ut(hindu::day_number(2101, 2, 1));
  const lunisolar::sun_ephemeris sampled(first, last);
  std::mt19937_64 random(25);
  std::uniform_real_distribution<double> moment(first, last);
  double worst_longitude = 0, worst_elongation = 0, worst_distance = 0;
  for (int i = 0; i < 3000; ++i) {
    const double t = moment(random);
    worst_longitude = std::max(
        worst_longitude,
        std::fabs(std::remainder(sampled.sun_longitude(t) - lunisolar::sun_longitude(t), 360.0)));
    worst_elongation =
        std::max(worst_elongation,
                 std::fabs(std::remainder(
                     sampled.moon_sun_elongation(t) - lunisolar::moon_sun_elongation(t), 360.0)));
    worst_distance =
        std::max(worst_distance, std::fabs(sampled.sun_distance(t) - lunisolar::sun_distance(t)));
  }
  EXPECT_LT(worst_longitude * 3600, 0.001);
  EXPECT_LT(worst_elongation * 3600, 0.001);
  EXPECT_LT(worst_distance, 1e-8); // au: 1.5 km, 0.00001" of semidiameter
  // Sunrise and sunset from either agree to a millisecond or so.
  for (std::int32_t day = hindu::day_number(1900, 1, 1); day < hindu::day_number(2100, 12, 31);
       day += 997) {
    const double guess = static_cast<double>(day) - 77.21 / 360 - 0.25;
    const double altitude =
        hindu::sunrise_altitude(lunisolar::sun_distance(lunisolar::tt_from_ut(guess)));
    const double full =
        lunisolar::sun_at_altitude(altitude, true, hindu::new_delhi.position, guess);
    const double fast = sampled.sun_at_altitude(altitude, true, hindu::new_delhi.position, guess);
    EXPECT_NEAR((fast - full) * day_seconds, 0, 0.01) << hindu_tests::date_text(day);
  }
}

TEST(HinduAstronomy, TheSkysTithisAndSankrantisAreInOrder) {
  const hindu::sky sky(hindu::day_number(2024, 1, 1), hindu::day_number(2024, 12, 31));
  const auto &tithis = sky.tithis();
  ASSERT_GT(tithis.size(), 360u);
  for (std::size_t i = 1; i < tithis.size(); ++i) {
    EXPECT_EQ(tithis[i].number, tithis[i - 1].number % 30 + 1);
    EXPECT_EQ(tithis[i].begins, tithis[i - 1].ends);
    // A tithi lasts between about 19 and 27 hours.
    const double hours = (tithis[i].ends - tithis[i].begins) * 24;
    EXPECT_GT(hours, 19.0);
    EXPECT_LT(hours, 27.0);
    // The plain computation of the tithi agrees away from its ends.
    const double middle = (tithis[i].begins + tithis[i].ends) / 2;
    EXPECT_EQ(hindu::tithi_at(middle), tithis[i].number);
  }
  const auto &sankrantis = sky.sankrantis();
  for (std::size_t i = 1; i < sankrantis.size(); ++i) {
    EXPECT_EQ(sankrantis[i].sign, (sankrantis[i - 1].sign + 1) % 12);
    const double days = sankrantis[i].jd_ut - sankrantis[i - 1].jd_ut;
    EXPECT_GT(days, 29.2);
    EXPECT_LT(days, 31.6);
    const double at = hindu::sidereal_sun_longitude(lunisolar::tt_from_ut(sankrantis[i].jd_ut));
    EXPECT_NEAR(std::remainder(at - 30.0 * sankrantis[i].sign, 360.0), 0, 1e-6) << i;
  }
}

} // namespace
