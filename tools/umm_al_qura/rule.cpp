/*
 * Computes sunset, moonset and conjunction for one evening in Mecca and decides from them whether
 * a new month follows. evening_of finds sunset first, since the other two searches start from it;
 * the evening's methods then just compare the stored moments.
 */
#include "rule.hpp"

#include "astronomy.hpp"

#include <algorithm>
#include <cmath>

namespace umm_al_qura {
namespace {

constexpr double day_seconds = 86400.0;

} // namespace

bool evening::begins_month() const {
  // A NaN moonset compares false, so the month does not begin.
  return conjunction < sunset && moonset > sunset;
}

double evening::margin_seconds() const {
  const double conjunction_before = (sunset - conjunction) * day_seconds;
  // NaN counts as a full day's failure, as std::max could otherwise lose it.
  const double moon_after = std::isnan(moonset) ? -day_seconds : (moonset - sunset) * day_seconds;
  if (conjunction_before > 0 && moon_after > 0) {
    return std::min(conjunction_before, moon_after);
  }
  // Both failures must be made up: conjunction 60 s late and moonset 20 s early give 60.
  return std::max(conjunction_before > 0 ? 0.0 : -conjunction_before,
                  moon_after > 0 ? 0.0 : -moon_after);
}

evening evening_of(std::int32_t day_number) {
  // The day number is that of the civil day's noon in Mecca's time; the Sun
  // sets there between about 17:30 and 19:00, 14:30 to 16:00 UT.
  const double local_noon_ut = static_cast<double>(day_number) - utc_offset_days;
  evening e;
  e.day = day_number;
  // The guess is 18:15 in Mecca, 15:15 UT.
  e.sunset = lunisolar::setting(lunisolar::body::sun, mecca, horizon_refraction_degrees,
                                local_noon_ut + 6.25 / 24.0, 3.0);
  e.moonset =
      lunisolar::setting(lunisolar::body::moon, mecca, horizon_refraction_degrees, e.sunset, 12.0);
  e.conjunction = lunisolar::ut_from_tt(lunisolar::new_moon_near(lunisolar::tt_from_ut(e.sunset)));
  return e;
}

} // namespace umm_al_qura
