// The reference places of the Hindu calendars: the lunisolar months, their
// days and festivals are reckoned at New Delhi, the Tamil solar months at
// Chennai, both on Indian Standard Time. A place is written here once; the
// tables and the tests name it.
#ifndef TESSALY_HINDU_PLACES_HPP
#define TESSALY_HINDU_PLACES_HPP

#include "astronomy.hpp"

#include <string_view>

namespace hindu {

struct place {
  std::string_view name;
  lunisolar::observer position; // degrees, east positive
  double utc_offset_hours;      // of the civil clock
};

// Indian Standard Time, UT+5:30 (the meridian of 82 deg 30' E), throughout
// 1900-2100: the tables reckon every day on it (see the README).
inline constexpr double indian_standard_time = 5.5;

inline constexpr place new_delhi{"New Delhi", {28.61, 77.21}, indian_standard_time};
inline constexpr place chennai{"Chennai", {13.08, 80.27}, indian_standard_time};

} // namespace hindu

#endif
