// The Thai solar shortcuts: the Gregorian ones with the year shifted.
#include "core/calendars.hpp"
#include "core/gregorian_eras.hpp"
#include "fast/gregorian_era.hpp"

namespace tessaly {

const calendar_shortcuts thai_solar_shortcuts =
    gregorian_era<rules::gregorian_eras::thai_solar.gregorian_offset,
                  rules::gregorian_eras::thai_solar.estimate_offset>::shortcuts;

} // namespace tessaly
