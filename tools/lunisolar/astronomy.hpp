// Geocentric apparent positions of the Sun and the Moon, and the moments of
// new moons and solar terms, from ERFA's IAU models. Times are Julian dates;
// "tt" ones are Terrestrial Time, "ut" ones Universal Time.
#ifndef TESSALY_LUNISOLAR_ASTRONOMY_HPP
#define TESSALY_LUNISOLAR_ASTRONOMY_HPP

#include <array>
#include <cmath>
#include <vector>

namespace lunisolar {

// An angle in degrees brought into 0 to 360, and the signed one into -180
// to 180.
inline double wrap360(double degrees) {
  const double d = std::fmod(degrees, 360.0);
  return d < 0 ? d + 360.0 : d;
}
inline double wrap180(double degrees) {
  return wrap360(degrees + 180.0) - 180.0;
}

// Solves f(t) = 0 near t by Newton's method with a numerical derivative;
// f is a signed angle in degrees that grows through the root.
template <class F> double angle_root(F f, double t) {
  constexpr double step = 1e-3; // days
  for (int i = 0; i < 20; ++i) {
    const double value = f(t);
    const double slope = (f(t + step) - value) / step;
    const double correction = value / slope;
    t -= correction;
    if (std::fabs(correction) < 1e-8) { // about a millisecond
      break;
    }
  }
  return t;
}

// TT - UT in seconds at a Julian date (either scale: the difference is
// immaterial at this resolution).
double delta_t_seconds(double jd);
double tt_from_ut(double jd_ut);
double ut_from_tt(double jd_tt);

// Apparent geocentric ecliptic longitude of the Sun, in degrees 0 to 360,
// referred to the true equinox of date.
double sun_longitude(double jd_tt);
// Apparent longitude of the Moon minus that of the Sun, degrees 0 to 360.
double moon_sun_elongation(double jd_tt);

// The new moon (elongation 0) nearest to a guess within a week or so of it.
double new_moon_near(double jd_tt_guess);
// The first new moon at or after a moment.
double new_moon_at_or_after(double jd_tt);
// The moment the Sun's apparent longitude reaches `degrees`, nearest to a
// guess within a few days of it.
double solar_longitude_near(double degrees, double jd_tt_guess);
// The moment the Sun reaches `degrees` (0 to 360) in the tropical year that
// begins at the March equinox of a Gregorian year.
double solar_term_after_march_equinox(double degrees, int gregorian_year);

// The apparent geocentric place of the Sun and of the Moon in the GCRS
// (ICRS axes, not precessed): unit direction and distance. The Sun's is
// corrected for light time and annual aberration, the Moon's for light time.
struct gcrs_place {
  double direction[3];
  double distance_au;
};
gcrs_place apparent_sun_place(double jd_tt);
gcrs_place apparent_moon_place(double jd_tt);
// Apparent geocentric ecliptic longitude of the Moon, degrees 0 to 360,
// referred to the true equinox of date.
double moon_longitude(double jd_tt);
// The moment the elongation of the Moon from the Sun reaches `degrees`,
// nearest to a guess within a few days of it.
double moon_sun_elongation_near(double degrees, double jd_tt_guess);

// Nutation in longitude (IAU 2000B), degrees.
double nutation_in_longitude(double jd_tt);
// General precession in longitude since J2000 (IAU 2006, p_A), degrees:
// how far the equinox of date has moved along the ecliptic against the
// stars.
double general_precession(double jd_tt);

// The distance of the Sun from the Earth's centre, au.
double sun_distance(double jd_tt);

// A place on the Earth: geodetic latitude and longitude (east positive),
// degrees.
struct observer {
  double latitude = 0;
  double longitude = 0;
};

// Geometric altitude of the Sun's centre above the horizon, degrees, seen
// from the centre of the Earth (no refraction, no parallax).
double sun_altitude(double jd_ut, const observer &at);
// The moment (UT) the Sun's centre reaches the geometric altitude
// `degrees`, rising or setting, nearest to a guess within a few hours of it.
double sun_at_altitude(double degrees, bool rising, const observer &at, double jd_ut_guess);

// The apparent Sun over a span: its direction from the models above taken
// once a day and interpolated between (cubic), which keeps it within a
// thousandth of an arcsecond of them at a twentieth of their cost (the
// Earth's model, eraEpv00, dominates every computation of the Sun). For
// work that needs the Sun at very many moments; the functions are those
// above, and the tests hold each to its plain form.
class sun_ephemeris {
public:
  // Samples TT days `first_jd_tt` to `last_jd_tt`, with a few days' margin.
  sun_ephemeris(double first_jd_tt, double last_jd_tt);

  double sun_longitude(double jd_tt) const;
  double moon_sun_elongation(double jd_tt) const;
  double moon_sun_elongation_near(double degrees, double jd_tt_guess) const;
  double sun_distance(double jd_tt) const;
  double sun_altitude(double jd_ut, const observer &at) const;
  double sun_at_altitude(double degrees, bool rising, const observer &at, double jd_ut_guess) const;

  // The unit vector of the Sun's apparent direction in the GCRS.
  void sun_direction(double jd_tt, double (&gcrs)[3]) const;

private:
  double first_jd_tt_ = 0;
  std::vector<std::array<double, 4>> samples_; // direction (x, y, z) and distance
};

// A place on the Earth: latitude and longitude (east positive) in degrees.
struct place {
  double latitude;
  double longitude;
};

// The altitude of the Sun's centre at the moment the almanacs call sunset:
// its upper limb on a sea-level horizon, with 34' of refraction and 16' of
// semidiameter.
inline constexpr double sunset_altitude = -50.0 / 60.0;

// The moment (Julian date, UT) at which the centre of the Sun, setting,
// reaches `altitude` degrees at `where` on the civil day whose noon has the
// Julian Day Number `day` (days of local mean time). Apparent place of date
// (IAU 2006/2000A) and Greenwich apparent sidereal time; geocentric (the
// Sun's parallax of 9" moves it by under a second) and UT1 taken as UT.
double sunset(const place &where, long day, double altitude = sunset_altitude);

} // namespace lunisolar

#endif
