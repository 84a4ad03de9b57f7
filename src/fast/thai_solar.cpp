// The Thai solar shortcuts: the Gregorian ones with the year shifted.
#include "core/calendars.hpp"
#include "fast/solar.hpp"

namespace tessaly {

const calendar_shortcuts thai_solar_shortcuts =
    fast_solar::era_calendar_forms<rules::gregorian_eras::thai_solar>::shortcuts;

} // namespace tessaly
