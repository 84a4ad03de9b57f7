// The rule of the Umm al-Qura calendar since AH 1423: on the 29th day of a
// month, when at sunset in Mecca the geocentric conjunction has taken place
// and the Moon sets after the Sun, the next day begins a new month;
// otherwise the month has 30 days.
#ifndef TESSALY_UMM_AL_QURA_RULE_HPP
#define TESSALY_UMM_AL_QURA_RULE_HPP

#include "horizon.hpp"

#include <cstdint>

namespace umm_al_qura {

// The Kaaba, on the sea-level horizon (no dip for the height of the city).
inline constexpr lunisolar::geodetic_place mecca{21.4225, 39.8262, 0.0};
// Refraction at the horizon in the standard atmosphere: 34'.
inline constexpr double horizon_refraction_degrees = 34.0 / 60.0;
// Mecca's civil time, UTC+3.
inline constexpr double utc_offset_days = 3.0 / 24.0;

// The evening of a month's 29th day: the moments (Julian dates, UT) of
// sunset and moonset (upper limbs on the refracted horizon) and of the
// conjunction nearest to it (the apparent geocentric longitudes of the Sun
// and the Moon equal).
struct evening {
  std::int32_t day = 0; // the day number of the 29th
  double sunset = 0;
  double moonset = 0; // NaN when the Moon does not set within hours of sunset
  double conjunction = 0;

  // The next day begins a month.
  bool begins_month() const;
  // How far, in seconds, one of the moments would have to move for the
  // decision to change: the closer of the two when the month begins, else
  // the larger of those that fail.
  double margin_seconds() const;
};

evening evening_of(std::int32_t day_number);

} // namespace umm_al_qura

#endif
