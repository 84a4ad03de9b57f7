// The Minguo shortcuts: the Gregorian ones with the year shifted.
#include "core/calendars.hpp"
#include "core/gregorian_eras.hpp"
#include "fast/gregorian_era.hpp"

namespace tessaly {

const calendar_shortcuts minguo_shortcuts =
    gregorian_era<rules::gregorian_eras::minguo.gregorian_offset,
                  rules::gregorian_eras::minguo.estimate_offset>::shortcuts;

} // namespace tessaly
