// The Minguo rule: the Gregorian year 1911 years on.
#include "core/calendars.hpp"
#include "core/gregorian_eras.hpp"

namespace tessaly {

const calendar_rule minguo_calendar = {
    .layout = rules::gregorian_eras::year_of_era<rules::gregorian_eras::minguo>,
    .estimate_offset = rules::gregorian_eras::minguo.estimate_offset,
    .estimate_divisor = 365,
};

} // namespace tessaly
