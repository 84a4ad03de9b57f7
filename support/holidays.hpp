// Holidays of a Gregorian year, for the C interface (tessaly_holidays) and
// the command.
#ifndef TESSALY_SUPPORT_HOLIDAYS_HPP
#define TESSALY_SUPPORT_HOLIDAYS_HPP

#include <tessaly_support.h>

#include <cstdint>
#include <vector>

namespace tessaly::support {

// The holidays that fall in a Gregorian year, as tessaly_holidays lists
// them.
std::vector<tessaly_holiday> holidays_of(std::int32_t gregorian_year, std::int32_t number,
                                         std::uint32_t flags);

// Whether a calendar has holidays of its own.
bool has_holidays(std::int32_t number);

} // namespace tessaly::support

#endif
