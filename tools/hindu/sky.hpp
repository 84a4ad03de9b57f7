// The astronomy of the Hindu calendars on top of the project's ephemeris
// (tools/lunisolar/astronomy.hpp): sidereal longitudes with the Lahiri
// ayanamsa, sunrise and sunset at a place, and the moments of tithis and of
// the Sun's entries into the sidereal signs (sankrantis) over a span of days.
// Times are Julian dates; "tt" ones Terrestrial Time, "ut" ones Universal
// Time. Days are day numbers (the Julian Day Number of the civil day's noon).
#ifndef TESSALY_HINDU_SKY_HPP
#define TESSALY_HINDU_SKY_HPP

#include "places.hpp"

#include <cstdint>
#include <vector>

namespace hindu {

// The Lahiri (Chitrapaksha) ayanamsa, degrees: the distance of the true
// equinox of date from the initial point of the sidereal zodiac, the point
// of the ecliptic whose true (apparent) tropical longitude was 23 deg 15' 00"
// at 0h UT on 21 March 1956, carried along by the general precession.
double lahiri_ayanamsa(double jd_tt);
// Apparent longitudes less the ayanamsa, degrees 0 to 360.
double sidereal_sun_longitude(double jd_tt);
double sidereal_moon_longitude(double jd_tt);
// The moment the Sun's sidereal longitude reaches `degrees`, nearest to a
// guess within a few days of it.
double sankranti_near(double degrees, double jd_tt_guess);

// The geometric altitude of the Sun's centre at sunrise and sunset, seen
// from the Earth's centre at `sun_distance_au`: the upper limb on a
// sea-level horizon, with the standard refraction of 34'.
double sunrise_altitude(double sun_distance_au);
// Sunrise and sunset (UT) of a civil day at a place, from the full models.
double sunrise(const place &at, std::int32_t day);
double sunset(const place &at, std::int32_t day);

// The civil midnight that begins a day, UT; the civil day of a moment.
double civil_midnight(const place &at, std::int32_t day);
std::int32_t civil_day(const place &at, double jd_ut);

// The tithi at a moment, 1 to 30: the elongation of the Moon from the Sun
// in whole steps of 12 degrees, plus one (1 to 15 the bright half,
// Shukla paksha, 15 the full moon; 16 to 30 the dark half, Krishna
// paksha, 30 the new moon).
int tithi_at(double jd_ut);

// A tithi as it runs: number 1 to 30 from `begins` to `ends` (UT).
struct tithi_span {
  int number;
  double begins;
  double ends;
};

// A sankranti: the Sun enters sidereal sign `sign` (0 Mesha ... 11 Meena).
struct sankranti {
  int sign;
  double jd_ut;
};

// The tithis, sankrantis, sunrises and sunsets over a span of civil days,
// computed once and looked up by the calendars and the festivals.
class sky {
public:
  // Days `first_day` to `last_day`, with the tithis and sankrantis that
  // touch them and a margin of two months on either side.
  sky(std::int32_t first_day, std::int32_t last_day);

  std::int32_t first_day() const { return first_day_; }
  std::int32_t last_day() const { return last_day_; }

  const std::vector<tithi_span> &tithis() const { return tithis_; }
  const std::vector<sankranti> &sankrantis() const { return sankrantis_; }
  // The tithi running at a moment inside the span.
  const tithi_span &tithi_at(double jd_ut) const;

  // Sunrise and sunset of a day of the span (from the day before to the
  // day after) at a place: kept for New Delhi's sunrises and sunsets and
  // Chennai's sunsets, which the calendars use every day.
  double sunrise(const place &at, std::int32_t day) const;
  double sunset(const place &at, std::int32_t day) const;

  const lunisolar::sun_ephemeris &ephemeris() const { return sun_; }

private:
  double crossing(const place &at, std::int32_t day, bool rising, double guess) const;
  std::size_t day_index(std::int32_t day) const;

  std::int32_t first_day_;
  std::int32_t last_day_;
  lunisolar::sun_ephemeris sun_;
  std::vector<tithi_span> tithis_;
  std::vector<sankranti> sankrantis_;
  std::vector<double> delhi_sunrises_, delhi_sunsets_, chennai_sunsets_;
};

} // namespace hindu

#endif
