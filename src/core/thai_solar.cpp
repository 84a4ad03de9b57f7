// The Thai solar rule: the Gregorian year 543 years before.
#include "core/calendars.hpp"
#include "core/gregorian_eras.hpp"

namespace tessaly {

const calendar_rule thai_solar_calendar = {
    .layout = rules::gregorian_eras::year_of_era<rules::gregorian_eras::thai_solar>,
    .estimate_offset = rules::gregorian_eras::thai_solar.estimate_offset,
    .estimate_divisor = 365,
};

} // namespace tessaly
