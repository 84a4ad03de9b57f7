// Whole columns of dates checked at once, for the C interface
// (tessaly_check_dates) and the command.
#ifndef TESSALY_SUPPORT_DATE_CHECKS_HPP
#define TESSALY_SUPPORT_DATE_CHECKS_HPP

#include "tessaly_support.hpp"

#include <cstddef>
#include <cstdint>

namespace tessaly::support {

// What is wrong with a date, as tessaly_support.h numbers it.
enum class date_check : unsigned char {
  ok = 0,
  no_such_calendar = 1,
  no_such_year = 2,  // the year does not lay out
  no_such_month = 3, // the year has no such month
  no_such_day = 4,   // the month has no such day
  no_unix_day = 5,   // a date, whose day number has no 32-bit Unix day
};

// problem[i] for each date, and (unless null) unix_days[i] as from_calendar
// gives it. Outputs may share memory with the inputs.
void check_dates(std::int32_t number, std::size_t n, const std::int32_t *year,
                 const std::int32_t *month, const std::int32_t *day, std::int32_t *unix_days,
                 unsigned char *problem);
// The same for dates in ordinary form (leap may be null: no leap months).
void check_ordinary_dates(std::int32_t number, std::size_t n, const std::int32_t *year,
                          const std::int32_t *ordinary, const unsigned char *leap,
                          const std::int32_t *day, std::int32_t *unix_days, unsigned char *problem);

} // namespace tessaly::support

#endif
