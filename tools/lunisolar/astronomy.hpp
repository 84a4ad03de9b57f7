// Geocentric apparent positions of the Sun and the Moon, and the moments of
// new moons and solar terms, from ERFA's IAU models. Times are Julian dates;
// "tt" ones are Terrestrial Time, "ut" ones Universal Time.
#ifndef TESSALY_LUNISOLAR_ASTRONOMY_HPP
#define TESSALY_LUNISOLAR_ASTRONOMY_HPP

namespace lunisolar {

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
