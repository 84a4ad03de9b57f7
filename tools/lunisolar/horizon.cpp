#include "horizon.hpp"

#include "astronomy.hpp"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <limits>

namespace lunisolar {
namespace {

constexpr double km_per_au = ERFA_DAU / 1000.0;
// The Sun's radius as the angle it covers from 1 au (the conventional
// 959.63"), and the Moon's mean radius.
constexpr double sun_radius_at_1_au = 959.63 / 3600.0 * ERFA_DD2R;
constexpr double moon_radius_km = 1737.4;

} // namespace

altitude_and_radius topocentric(body b, const geodetic_place &where, double jd_ut) {
  const double jd_tt = tt_from_ut(jd_ut);
  const gcrs_place seen = b == body::sun ? apparent_sun_place(jd_tt) : apparent_moon_place(jd_tt);
  double gcrs[3], of_date[3], terrestrial[3];
  for (int i = 0; i < 3; ++i) {
    gcrs[i] = seen.direction[i] * seen.distance_au;
  }
  // To the true equator and equinox of date (IAU 2000B), then to the
  // Earth's axes through apparent sidereal time; polar motion (a few metres
  // at the surface) is left out.
  double rbpn[3][3];
  eraPnm00b(jd_tt, 0.0, rbpn);
  eraRxp(rbpn, gcrs, of_date);
  double rotation[3][3];
  eraIr(rotation);
  eraRz(eraGst00b(jd_ut, 0.0), rotation);
  eraRxp(rotation, of_date, terrestrial);

  const double latitude = where.latitude_degrees * ERFA_DD2R;
  const double longitude = where.longitude_degrees * ERFA_DD2R;
  double observer[3];
  eraGd2gc(ERFA_WGS84, longitude, latitude, where.height_metres, observer);
  double from_observer[3];
  for (int i = 0; i < 3; ++i) {
    from_observer[i] = terrestrial[i] - observer[i] / ERFA_DAU;
  }
  double distance_au = 0, unit[3];
  eraPn(from_observer, &distance_au, unit);
  double up[3] = {std::cos(latitude) * std::cos(longitude),
                  std::cos(latitude) * std::sin(longitude), std::sin(latitude)};
  const double altitude = std::asin(eraPdp(unit, up));
  const double radius = b == body::sun ? std::asin(std::sin(sun_radius_at_1_au) / distance_au)
                                       : std::asin(moon_radius_km / (distance_au * km_per_au));
  return {altitude * ERFA_DR2D, radius * ERFA_DR2D};
}

double setting(body b, const geodetic_place &where, double refraction_degrees, double jd_ut_guess,
               double hours) {
  // Positive while the upper limb is above the refracted horizon.
  auto above = [&](double t) {
    const altitude_and_radius seen = topocentric(b, where, t);
    return seen.altitude + seen.radius + refraction_degrees;
  };
  constexpr double step = 10.0 / 1440.0; // no body rises and sets within ten minutes
  const double from = jd_ut_guess - hours / 24.0, to = jd_ut_guess + hours / 24.0;
  double best = std::numeric_limits<double>::quiet_NaN();
  double before = above(from);
  for (double t = from; t < to; t += step) {
    const double after = above(t + step);
    if (before > 0 && after <= 0) {
      double low = t, high = t + step; // above at low, not at high
      while (high - low > 1e-6) {      // a tenth of a second
        const double mid = 0.5 * (low + high);
        (above(mid) > 0 ? low : high) = mid;
      }
      const double crossing = 0.5 * (low + high);
      if (std::isnan(best) || std::fabs(crossing - jd_ut_guess) < std::fabs(best - jd_ut_guess)) {
        best = crossing;
      }
    }
    before = after;
  }
  return best;
}

} // namespace lunisolar
