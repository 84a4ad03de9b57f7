#include "astronomy.hpp"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace lunisolar {
namespace {

constexpr double j2000 = 2451545.0;
constexpr double day_seconds = 86400.0;
constexpr double light_day_au = ERFA_DC; // au per day: the speed of light

double ecliptic_longitude(const double (&ecliptic_of_date)[3][3], const double (&gcrs)[3]) {
  double e[3];
  eraRxp(const_cast<double(*)[3]>(ecliptic_of_date), const_cast<double *>(gcrs), e);
  return std::atan2(e[1], e[0]) * ERFA_DR2D;
}

// Geocentric direction of the Sun as seen (light time and annual
// aberration), in the GCRS. The Sun's own motion about the barycentre during
// the 8 minutes of light time moves it by milliarcseconds and is left out.
void apparent_sun(double jd_tt, double (&direction)[3], double *au = nullptr) {
  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(jd_tt, 0.0, heliocentric, barycentric);
  double to_sun[3] = {-heliocentric[0][0], -heliocentric[0][1], -heliocentric[0][2]};
  double distance = 0, unit[3];
  eraPn(to_sun, &distance, unit);
  double velocity[3]; // in units of c
  for (int i = 0; i < 3; ++i) {
    velocity[i] = barycentric[1][i] / light_day_au;
  }
  const double bm1 = std::sqrt(1.0 - eraPdp(velocity, velocity));
  eraAb(unit, velocity, distance, bm1, direction);
  if (au != nullptr) {
    *au = distance;
  }
}

// Geocentric direction of the Moon as seen: its position when the light
// left it. Annual aberration does not apply to a body that moves with the
// Earth.
void apparent_moon(double jd_tt, double (&direction)[3]) {
  double pv[2][3];
  eraMoon98(jd_tt, 0.0, pv);
  const double light_time = eraPm(pv[0]) / light_day_au;
  eraMoon98(jd_tt - light_time, 0.0, pv);
  double distance = 0;
  eraPn(pv[0], &distance, direction);
}

struct ecliptic_frame {
  double matrix[3][3];
  explicit ecliptic_frame(double jd_tt) { eraEcm06(jd_tt, 0.0, matrix); }
};

// ---- Delta T ------------------------------------------------------------
//
// 1620 to 2005: Espenak and Meeus's polynomials (NASA's Five Millennium
// Canon of Solar Eclipses, 2006), fitted to the values of Stephenson and
// Morrison and of the IERS. 2005 to 2024: the IERS values at the start of
// each year. After 2024: the long-term parabola of Morrison and Stephenson
// (2004), -20 + 32 u^2 with u in centuries from 1820, joined to the last
// observed value by a linear term that fades out by 2150, as Espenak and
// Meeus join their own extrapolation to it.

constexpr std::array<double, 20> observed_2005_2024 = {
    64.69, 64.85, 65.15, 65.46, 65.78, 66.07, 66.32, 66.60, 66.91, 67.28,
    67.64, 68.10, 68.59, 68.97, 69.22, 69.36, 69.36, 69.29, 69.20, 69.18};
constexpr double last_observed_year = 2024.0;

double parabola(double y) {
  const double u = (y - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u;
}

double delta_t_of_year(double y) {
  if (y < 1620) {
    return parabola(y);
  }
  if (y < 1700) {
    const double t = y - 1600;
    return 120 - 0.9808 * t - 0.01532 * t * t + t * t * t / 7129;
  }
  if (y < 1800) {
    const double t = y - 1700;
    return 8.83 + t * (0.1603 + t * (-0.0059285 + t * (0.00013336 - t / 1174000)));
  }
  if (y < 1860) {
    const double t = y - 1800;
    return 13.72 +
           t * (-0.332447 +
                t * (0.0068612 +
                     t * (0.0041116 +
                          t * (-0.00037436 +
                               t * (0.0000121272 + t * (-0.0000001699 + t * 0.000000000875))))));
  }
  if (y < 1900) {
    const double t = y - 1860;
    return 7.62 +
           t * (0.5737 + t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233174))));
  }
  if (y < 1920) {
    const double t = y - 1900;
    return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
  }
  if (y < 1941) {
    const double t = y - 1920;
    return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
  }
  if (y < 1961) {
    const double t = y - 1950;
    return 29.07 + t * (0.407 + t * (-1.0 / 233 + t / 2547));
  }
  if (y < 1986) {
    const double t = y - 1975;
    return 45.45 + t * (1.067 + t * (-1.0 / 260 - t / 718));
  }
  if (y < 2005) {
    const double t = y - 2000;
    return 63.86 +
           t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
  }
  if (y < last_observed_year) {
    const double position = y - 2005.0;
    const auto i = static_cast<std::size_t>(position);
    const double fraction = position - static_cast<double>(i);
    return observed_2005_2024[i] + fraction * (observed_2005_2024[i + 1] - observed_2005_2024[i]);
  }
  if (y < 2150) {
    const double join = observed_2005_2024.back() - parabola(last_observed_year);
    return parabola(y) + join * (2150.0 - y) / (2150.0 - last_observed_year);
  }
  return parabola(y);
}

} // namespace

double delta_t_seconds(double jd) {
  return delta_t_of_year(2000.0 + (jd - j2000) / 365.25);
}

double tt_from_ut(double jd_ut) {
  // Delta T changes by well under a second a day: one refinement suffices.
  const double guess = jd_ut + delta_t_seconds(jd_ut) / day_seconds;
  return jd_ut + delta_t_seconds(guess) / day_seconds;
}

double ut_from_tt(double jd_tt) {
  const double guess = jd_tt - delta_t_seconds(jd_tt) / day_seconds;
  return jd_tt - delta_t_seconds(guess) / day_seconds;
}

double sun_longitude(double jd_tt) {
  const ecliptic_frame frame(jd_tt);
  double sun[3];
  apparent_sun(jd_tt, sun);
  double dpsi = 0, deps = 0;
  eraNut00b(jd_tt, 0.0, &dpsi, &deps);
  return wrap360(ecliptic_longitude(frame.matrix, sun) + dpsi * ERFA_DR2D);
}

double moon_sun_elongation(double jd_tt) {
  // Nutation shifts both longitudes alike and drops out.
  const ecliptic_frame frame(jd_tt);
  double sun[3], moon[3];
  apparent_sun(jd_tt, sun);
  apparent_moon(jd_tt, moon);
  return wrap360(ecliptic_longitude(frame.matrix, moon) - ecliptic_longitude(frame.matrix, sun));
}

double new_moon_near(double jd_tt_guess) {
  return angle_root([](double t) { return wrap180(moon_sun_elongation(t)); }, jd_tt_guess);
}

double new_moon_at_or_after(double jd_tt) {
  // The elongation grows by 11 to 15 degrees a day: step to the conjunction
  // ahead, then solve.
  const double ahead = 360.0 - moon_sun_elongation(jd_tt);
  double moon = new_moon_near(jd_tt + ahead / 12.19);
  if (moon < jd_tt) {
    moon = new_moon_near(moon + 29.53);
  }
  return moon;
}

double solar_longitude_near(double degrees, double jd_tt_guess) {
  return angle_root([degrees](double t) { return wrap180(sun_longitude(t) - degrees); },
                    jd_tt_guess);
}

double solar_term_after_march_equinox(double degrees, int gregorian_year) {
  // The March equinox falls near 20 March; the Sun gains 360 / 365.2422
  // degrees a day.
  double djm0 = 0, djm = 0;
  eraCal2jd(gregorian_year, 3, 20, &djm0, &djm);
  return solar_longitude_near(degrees, djm0 + djm + wrap360(degrees) * 365.2422 / 360.0);
}

gcrs_place apparent_sun_place(double jd_tt) {
  gcrs_place place{};
  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(jd_tt, 0.0, heliocentric, barycentric);
  double to_sun[3] = {-heliocentric[0][0], -heliocentric[0][1], -heliocentric[0][2]};
  double unit[3];
  eraPn(to_sun, &place.distance_au, unit);
  apparent_sun(jd_tt, place.direction);
  return place;
}

gcrs_place apparent_moon_place(double jd_tt) {
  gcrs_place place{};
  apparent_moon(jd_tt, place.direction);
  double pv[2][3];
  eraMoon98(jd_tt, 0.0, pv);
  place.distance_au = eraPm(pv[0]);
  return place;
}

double moon_longitude(double jd_tt) {
  const ecliptic_frame frame(jd_tt);
  double moon[3];
  apparent_moon(jd_tt, moon);
  return wrap360(ecliptic_longitude(frame.matrix, moon) + nutation_in_longitude(jd_tt));
}

double moon_sun_elongation_near(double degrees, double jd_tt_guess) {
  return angle_root([degrees](double t) { return wrap180(moon_sun_elongation(t) - degrees); },
                    jd_tt_guess);
}

double nutation_in_longitude(double jd_tt) {
  double dpsi = 0, deps = 0;
  eraNut00b(jd_tt, 0.0, &dpsi, &deps);
  return dpsi * ERFA_DR2D;
}

double general_precession(double jd_tt) {
  double eps0, psia, oma, bpa, bqa, pia, bpia, epsa, chia, za, zetaa, thetaa, pa, gam, phi, psi;
  eraP06e(jd_tt, 0.0, &eps0, &psia, &oma, &bpa, &bqa, &pia, &bpia, &epsa, &chia, &za, &zetaa,
          &thetaa, &pa, &gam, &phi, &psi);
  return pa * ERFA_DR2D;
}

double sun_distance(double jd_tt) {
  double direction[3], au = 0;
  apparent_sun(jd_tt, direction, &au);
  return au;
}

namespace {

// The Sun's declination and local hour angle (radians) at a moment, from
// its apparent direction in the GCRS at that moment.
struct sun_place {
  double declination;
  double hour_angle;
};

sun_place seen_from(const observer &at, double jd_ut, double jd_tt, const double (&gcrs)[3]) {
  double of_date[3], rbpn[3][3];
  eraPnm00b(jd_tt, 0.0, rbpn);
  eraRxp(rbpn, const_cast<double *>(gcrs), of_date);
  const double right_ascension = std::atan2(of_date[1], of_date[0]);
  const double declination = std::atan2(of_date[2], std::hypot(of_date[0], of_date[1]));
  // UT1 - UTC (under a second) is not modelled: UT stands for UT1.
  const double sidereal_time = eraGst00b(jd_ut, 0.0);
  return {declination, sidereal_time + at.longitude * ERFA_DD2R - right_ascension};
}

template <class Sun> double altitude_of(const Sun &sun, const observer &at, double jd_ut) {
  const double jd_tt = tt_from_ut(jd_ut);
  double gcrs[3];
  sun(jd_tt, gcrs);
  const sun_place place = seen_from(at, jd_ut, jd_tt, gcrs);
  const double latitude = at.latitude * ERFA_DD2R;
  return std::asin(std::sin(latitude) * std::sin(place.declination) +
                   std::cos(latitude) * std::cos(place.declination) * std::cos(place.hour_angle)) *
         ERFA_DR2D;
}

template <class Sun>
double crossing(const Sun &sun, double degrees, bool rising, const observer &at,
                double jd_ut_guess) {
  // Each step moves to where the hour angle of the wanted altitude would be
  // reached at the Sun's place of that moment, at the Sun's hour angle's
  // rate of a turn a day; the change of the Sun's place over the step (a
  // degree a day) makes the steps converge geometrically.
  const double latitude = at.latitude * ERFA_DD2R;
  const double altitude = degrees * ERFA_DD2R;
  double t = jd_ut_guess;
  for (int i = 0; i < 10; ++i) {
    const double jd_tt = tt_from_ut(t);
    double gcrs[3];
    sun(jd_tt, gcrs);
    const sun_place place = seen_from(at, t, jd_tt, gcrs);
    const double cos_hour_angle =
        (std::sin(altitude) - std::sin(latitude) * std::sin(place.declination)) /
        (std::cos(latitude) * std::cos(place.declination));
    // Beyond the polar circles the Sun may not reach the altitude: the
    // nearest approach stands for it there.
    const double wanted = std::acos(std::clamp(cos_hour_angle, -1.0, 1.0)) * (rising ? -1.0 : 1.0);
    const double step = eraAnpm(wanted - place.hour_angle) / ERFA_D2PI;
    t += step;
    if (std::fabs(step) < 1e-8) { // about a millisecond
      break;
    }
  }
  return t;
}

void full_sun(double jd_tt, double (&gcrs)[3]) {
  apparent_sun(jd_tt, gcrs);
}

} // namespace

double sun_altitude(double jd_ut, const observer &at) {
  return altitude_of(full_sun, at, jd_ut);
}

double sun_at_altitude(double degrees, bool rising, const observer &at, double jd_ut_guess) {
  return crossing(full_sun, degrees, rising, at, jd_ut_guess);
}

// ---- The sampled Sun -------------------------------------------------------

namespace {
constexpr double sample_margin_days = 4;
}

sun_ephemeris::sun_ephemeris(double first_jd_tt, double last_jd_tt)
    : first_jd_tt_(std::floor(first_jd_tt) - sample_margin_days) {
  const double last = std::ceil(last_jd_tt) + sample_margin_days;
  for (double t = first_jd_tt_; t <= last; t += 1.0) {
    std::array<double, 4> sample{};
    double direction[3], au = 0;
    apparent_sun(t, direction, &au);
    sample = {direction[0], direction[1], direction[2], au};
    samples_.push_back(sample);
  }
}

namespace {

// The four samples around a moment and Lagrange's cubic weights for it.
struct cubic {
  std::size_t first;
  double weights[4];
};

cubic cubic_at(double first_jd_tt, std::size_t samples, double jd_tt) {
  const double position = jd_tt - first_jd_tt;
  const double day = std::floor(position);
  if (day < 1 || day + 2 >= static_cast<double>(samples)) {
    throw std::out_of_range("lunisolar::sun_ephemeris: a moment outside the sampled span");
  }
  const double u = position - day; // [0, 1)
  return {static_cast<std::size_t>(day) - 1,
          {-u * (u - 1) * (u - 2) / 6, (u + 1) * (u - 1) * (u - 2) / 2, -(u + 1) * u * (u - 2) / 2,
           (u + 1) * u * (u - 1) / 6}};
}

} // namespace

void sun_ephemeris::sun_direction(double jd_tt, double (&gcrs)[3]) const {
  const cubic c = cubic_at(first_jd_tt_, samples_.size(), jd_tt);
  double v[3] = {0, 0, 0};
  for (std::size_t k = 0; k < 4; ++k) {
    for (std::size_t i = 0; i < 3; ++i) {
      v[i] += c.weights[k] * samples_[c.first + k][i];
    }
  }
  double length = 0;
  eraPn(v, &length, gcrs);
}

double sun_ephemeris::sun_distance(double jd_tt) const {
  const cubic c = cubic_at(first_jd_tt_, samples_.size(), jd_tt);
  double au = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    au += c.weights[k] * samples_[c.first + k][3];
  }
  return au;
}

double sun_ephemeris::sun_longitude(double jd_tt) const {
  const ecliptic_frame frame(jd_tt);
  double sun[3];
  sun_direction(jd_tt, sun);
  return wrap360(ecliptic_longitude(frame.matrix, sun) + nutation_in_longitude(jd_tt));
}

double sun_ephemeris::moon_sun_elongation(double jd_tt) const {
  const ecliptic_frame frame(jd_tt);
  double sun[3], moon[3];
  sun_direction(jd_tt, sun);
  apparent_moon(jd_tt, moon);
  return wrap360(ecliptic_longitude(frame.matrix, moon) - ecliptic_longitude(frame.matrix, sun));
}

double sun_ephemeris::moon_sun_elongation_near(double degrees, double jd_tt_guess) const {
  return angle_root([this, degrees](double t) { return wrap180(moon_sun_elongation(t) - degrees); },
                    jd_tt_guess);
}

double sun_ephemeris::sun_altitude(double jd_ut, const observer &at) const {
  return altitude_of([this](double t, double(&gcrs)[3]) { sun_direction(t, gcrs); }, at, jd_ut);
}

double sun_ephemeris::sun_at_altitude(double degrees, bool rising, const observer &at,
                                      double jd_ut_guess) const {
  return crossing([this](double t, double(&gcrs)[3]) { sun_direction(t, gcrs); }, degrees, rising,
                  at, jd_ut_guess);
}

namespace {

// The Sun's apparent right ascension and declination of date, radians.
void sun_of_date(double jd_tt, double &right_ascension, double &declination) {
  double gcrs[3];
  apparent_sun(jd_tt, gcrs);
  double npb[3][3];
  eraPnm06a(jd_tt, 0.0, npb);
  double of_date[3];
  eraRxp(npb, gcrs, of_date);
  right_ascension = std::atan2(of_date[1], of_date[0]);
  declination = std::atan2(of_date[2], std::hypot(of_date[0], of_date[1]));
}

} // namespace

double sunset(const place &where, long day, double altitude) {
  const double latitude = where.latitude * ERFA_DD2R;
  const double longitude = where.longitude * ERFA_DD2R;
  // From six hours after local noon, the hour angle of sunset is refined
  // by the Sun's place at each estimate.
  double t = static_cast<double>(day) - where.longitude / 360.0 + 0.25;
  // The Sun's hour angle grows by a turn a solar day.
  constexpr double solar_rate = ERFA_D2PI;
  for (int i = 0; i < 20; ++i) {
    const double tt = tt_from_ut(t);
    double right_ascension = 0, declination = 0;
    sun_of_date(tt, right_ascension, declination);
    const double hour_angle = eraAnpm(eraGst06a(t, 0.0, tt, 0.0) + longitude - right_ascension);
    const double cos_setting =
        (std::sin(altitude * ERFA_DD2R) - std::sin(latitude) * std::sin(declination)) /
        (std::cos(latitude) * std::cos(declination));
    const double setting = std::acos(std::clamp(cos_setting, -1.0, 1.0));
    const double correction = (setting - hour_angle) / solar_rate;
    t += correction;
    if (std::fabs(correction) < 1e-8) {
      break;
    }
  }
  return t;
}

} // namespace lunisolar
