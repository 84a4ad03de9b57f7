/*
 * Turns the ephemeris's tropical positions into sidereal ones and finds the moments the Hindu
 * calendars are reckoned by. The free functions evaluate the full models at each call, while a
 * `sky` builds one ephemeris for its span and fills its lists from it in the constructor. Its
 * lookups then search the tithis by moment or index the sunrises and sunsets by day, and rely on
 * the tithis being contiguous and in order. Positions are asked for in Terrestrial Time but
 * moments are kept in Universal Time, so each step converts between them.
 */
#include "sky.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace hindu {
namespace {

using lunisolar::wrap180;
using lunisolar::wrap360;

constexpr double hours_per_day = 24.0;
constexpr double margin_days = 60; // of tithis and sankrantis around the span

// 0h UT on 21 March 1956, where the Calendar Reform Committee fixed the
// ayanamsa, and its value then (true, that is with the nutation of date).
constexpr double reference_ut = 2435553.5;
constexpr double reference_ayanamsa = 23.0 + 15.0 / 60.0;

struct reference_terms {
  double precession;
  double nutation;
};
// Computed at the first call and kept, since every ayanamsa needs these same two terms.
const reference_terms &at_reference() {
  static const reference_terms terms = [] {
    const double tt = lunisolar::tt_from_ut(reference_ut);
    return reference_terms{lunisolar::general_precession(tt), lunisolar::nutation_in_longitude(tt)};
  }();
  return terms;
}

// Wrapping keeps the result in range when the ayanamsa is the larger: 10 - 23.25 = -13.25 becomes
// 346.75.
double sidereal(double tropical, double jd_tt) {
  return wrap360(tropical - lahiri_ayanamsa(jd_tt));
}

// Mean sunrise or sunset: 6h before or after the place's noon.
double mean_crossing(const place &at, std::int32_t day, bool rising) {
  // A whole Julian date is noon at longitude 0, and a place to the east has its noon earlier by
  // longitude / 360 of a day. New Delhi's mean sunrise falls at day - 0.4645, about 6:21 on the
  // Indian clock. It serves only as a first guess.
  return static_cast<double>(day) - at.position.longitude / 360.0 + (rising ? -0.25 : 0.25);
}

} // namespace

// Adds to the reference value what precession and nutation have changed since, so at the reference
// moment it gives 23.25 exactly. Nutation belongs here because the longitudes it is taken from are
// apparent ones; its part of date cancels in the difference.
double lahiri_ayanamsa(double jd_tt) {
  const reference_terms &reference = at_reference();
  return reference_ayanamsa + (lunisolar::general_precession(jd_tt) - reference.precession) +
         (lunisolar::nutation_in_longitude(jd_tt) - reference.nutation);
}

double sidereal_sun_longitude(double jd_tt) {
  return sidereal(lunisolar::sun_longitude(jd_tt), jd_tt);
}

double sidereal_moon_longitude(double jd_tt) {
  return sidereal(lunisolar::moon_longitude(jd_tt), jd_tt);
}

// wrap180 makes the difference pass smoothly through zero even at 0 degrees, where the longitude
// jumps from 360 to 0: 359.9 counts as -0.1.
double sankranti_near(double degrees, double jd_tt_guess) {
  return lunisolar::angle_root(
      [degrees](double t) { return wrap180(sidereal_sun_longitude(t) - degrees); }, jd_tt_guess);
}

double sunrise_altitude(double sun_distance_au) {
  // The upper limb touches the horizon when the centre is a semidiameter
  // below it; refraction lifts it by 34'; the parallax, seen from the
  // surface rather than the centre of the Earth, lowers it by 9".
  constexpr double refraction = 34.0 / 60.0;
  constexpr double au_km = 149597870.7;
  constexpr double solar_radius_km = 696000.0; // the IAU's nominal radius
  constexpr double earth_radius_km = 6378.137; // equatorial
  constexpr double degrees_per_radian = 57.295779513082320876798;
  const double semidiameter = std::asin(solar_radius_km / (sun_distance_au * au_km));
  const double parallax = std::asin(earth_radius_km / (sun_distance_au * au_km));
  // At 1 au: -0.5667 + 0.0024 - 0.2666, about -0.831 degrees.
  return -refraction + (parallax - semidiameter) * degrees_per_radian;
}

double civil_midnight(const place &at, std::int32_t day) {
  return static_cast<double>(day) - 0.5 - at.utc_offset_hours / hours_per_day;
}

// The inverse of civil_midnight, rounding aside: the midnight itself belongs to the day it begins,
// and 23:59 still floors to that day.
std::int32_t civil_day(const place &at, double jd_ut) {
  return static_cast<std::int32_t>(std::floor(jd_ut + 0.5 + at.utc_offset_hours / hours_per_day));
}

double sunrise(const place &at, std::int32_t day) {
  const double guess = mean_crossing(at, day, true);
  // The Sun's distance hardly changes within hours, so taking it at the guess is enough.
  const double altitude = sunrise_altitude(lunisolar::sun_distance(lunisolar::tt_from_ut(guess)));
  return lunisolar::sun_at_altitude(altitude, true, at.position, guess);
}

double sunset(const place &at, std::int32_t day) {
  const double guess = mean_crossing(at, day, false);
  const double altitude = sunrise_altitude(lunisolar::sun_distance(lunisolar::tt_from_ut(guess)));
  return lunisolar::sun_at_altitude(altitude, false, at.position, guess);
}

int tithi_at(double jd_ut) {
  const double elongation = lunisolar::moon_sun_elongation(lunisolar::tt_from_ut(jd_ut));
  // An elongation of 180 gives 16, just under it 15. The cap keeps a value rounded up to 360 from
  // giving 31.
  return std::min(30, static_cast<int>(elongation / 12.0) + 1);
}

sky::sky(std::int32_t first_day, std::int32_t last_day)
    : first_day_(first_day), last_day_(last_day),
      sun_(lunisolar::tt_from_ut(static_cast<double>(first_day) - margin_days - 40),
           lunisolar::tt_from_ut(static_cast<double>(last_day) + margin_days + 40)) {
  if (first_day > last_day) {
    throw std::invalid_argument("hindu::sky: the first day is after the last");
  }
  const double from_ut = static_cast<double>(first_day) - margin_days;
  const double to_ut = static_cast<double>(last_day) + margin_days;

  // Tithis from the last new moon before the span: each ends where the
  // elongation reaches the next multiple of 12 degrees, about a day on.
  double begins =
      lunisolar::ut_from_tt(lunisolar::new_moon_at_or_after(lunisolar::tt_from_ut(from_ut) - 30));
  // A new moon begins tithi 1, so the number is known without measuring. A lunation is shorter
  // than 30 days, so a search from 30 days earlier finds one before `from_ut`.
  int number = 1;
  while (begins < to_ut) {
    // The mean length of a tithi, about 0.984 day.
    const double guess = lunisolar::tt_from_ut(begins) + 29.530588 / 30.0;
    const double ends = lunisolar::ut_from_tt(sun_.moon_sun_elongation_near(12.0 * number, guess));
    // Written as a negation so that a NaN also fails. A tithi lasts roughly a day, so a longer gap
    // means the search settled on a wrong root.
    if (!(ends > begins) || ends - begins > 1.2) {
      throw std::logic_error("hindu::sky: a tithi out of order");
    }
    tithis_.push_back({number, begins, ends});
    // The next tithi starts at the very same value, which leaves no gap or overlap for tithi_at to
    // fall into.
    begins = ends;
    number = number % 30 + 1;
  }

  // Sankrantis: the Sun gains about 30 degrees a month.
  auto sidereal_sun = [this](double t) { return sidereal(sun_.sun_longitude(t), t); };
  double t = lunisolar::tt_from_ut(from_ut);
  int sign = static_cast<int>(sidereal_sun(t) / 30.0);
  // A first guess at the mean rate: from 250 degrees (sign 8) the next boundary is 270, about 20.3
  // days on. In sign 11 the boundary is 360, not 0, so the step stays forward.
  t += (30.0 * (sign + 1) - sidereal_sun(t)) * 365.2564 / 360.0;
  while (true) {
    sign = (sign + 1) % 12;
    const double target = 30.0 * sign;
    t = lunisolar::angle_root([&](double x) { return wrap180(sidereal_sun(x) - target); }, t);
    const double ut = lunisolar::ut_from_tt(t);
    if (ut >= to_ut) {
      break;
    }
    if (!sankrantis_.empty() && !(ut > sankrantis_.back().jd_ut)) {
      throw std::logic_error("hindu::sky: a sankranti out of order");
    }
    sankrantis_.push_back({sign, ut});
    // Solar months run from a little over 29 to under 32 days, so the next search starts within a
    // few days of its root.
    t += 29.5;
  }

  // Sunrises and sunsets from the day before the span to the day after,
  // each day's search starting from the day before's moment.
  double rise = mean_crossing(new_delhi, first_day - 1, true);
  double set = mean_crossing(new_delhi, first_day - 1, false);
  double madras_set = mean_crossing(chennai, first_day - 1, false);
  for (std::int32_t day = first_day - 1; day <= last_day + 1; ++day) {
    rise = crossing(new_delhi, day, true, rise);
    set = crossing(new_delhi, day, false, set);
    madras_set = crossing(chennai, day, false, madras_set);
    delhi_sunrises_.push_back(rise);
    delhi_sunsets_.push_back(set);
    chennai_sunsets_.push_back(madras_set);
    // Sunrise and sunset shift little from one day to the next, so a day later is a close guess.
    rise += 1;
    set += 1;
    madras_set += 1;
  }
}

double sky::crossing(const place &at, std::int32_t day, bool rising, double guess) const {
  // A guess that has slipped into another civil day could lead to that day's sunrise or sunset, so
  // the mean one replaces it.
  if (civil_day(at, guess) != day) {
    guess = mean_crossing(at, day, rising);
  }
  const double altitude = sunrise_altitude(sun_.sun_distance(lunisolar::tt_from_ut(guess)));
  return sun_.sun_at_altitude(altitude, rising, at.position, guess);
}

// Finds the first tithi that ends after the moment, so a moment on a boundary belongs to the tithi
// beginning there. Moments in the margins are answered too; those beyond the list throw.
const tithi_span &sky::tithi_at(double jd_ut) const {
  const auto after = std::upper_bound(tithis_.begin(), tithis_.end(), jd_ut,
                                      [](double t, const tithi_span &s) { return t < s.ends; });
  if (after == tithis_.end() || jd_ut < after->begins) {
    throw std::out_of_range("hindu::sky: a moment outside the span");
  }
  return *after;
}

std::size_t sky::day_index(std::int32_t day) const {
  if (day < first_day_ - 1 || day > last_day_ + 1) {
    throw std::out_of_range("hindu::sky: a day outside the span");
  }
  // The lists start at the day before the span, so first_day_ - 1 has index 0. Widening first
  // keeps the subtraction from overflowing.
  return static_cast<std::size_t>(std::int64_t{day} - first_day_ + 1);
}

double sky::sunrise(const place &at, std::int32_t day) const {
  // Checks the day for other places as well, since the ephemeris covers only the span and its
  // margins.
  const std::size_t i = day_index(day);
  if (at.name == new_delhi.name) {
    return delhi_sunrises_[i];
  }
  return crossing(at, day, true, mean_crossing(at, day, true));
}

double sky::sunset(const place &at, std::int32_t day) const {
  const std::size_t i = day_index(day);
  if (at.name == new_delhi.name) {
    return delhi_sunsets_[i];
  }
  // Places are told apart by name alone, so a place with a known name but another position would
  // get the stored moments.
  if (at.name == chennai.name) {
    return chennai_sunsets_[i];
  }
  return crossing(at, day, false, mean_crossing(at, day, false));
}

} // namespace hindu
