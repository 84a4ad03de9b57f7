// The Sun and the Moon as seen from a place on the Earth: topocentric
// altitudes, apparent radii and the moments their upper limbs set. Times
// are Julian dates in UT (UT1 taken as UT; the difference is under a
// second).
#ifndef TESSALY_LUNISOLAR_HORIZON_HPP
#define TESSALY_LUNISOLAR_HORIZON_HPP

namespace lunisolar {

// Geodetic coordinates on the WGS84 ellipsoid.
struct geodetic_place {
  double latitude_degrees;
  double longitude_degrees; // east positive
  double height_metres;
};

enum class body { sun, moon };

// Where a body's centre stands above the astronomical horizon of a place,
// before refraction, and the angle its radius covers there; degrees.
struct altitude_and_radius {
  double altitude;
  double radius;
};
altitude_and_radius topocentric(body b, const geodetic_place &where, double jd_ut);

// The moment the upper limb of a body sets: its centre a radius below a
// horizon that refraction lifts by `refraction_degrees`. The setting nearest
// to `jd_ut_guess` within `hours` either side; NaN when there is none.
double setting(body b, const geodetic_place &where, double refraction_degrees, double jd_ut_guess,
               double hours);

} // namespace lunisolar

#endif
