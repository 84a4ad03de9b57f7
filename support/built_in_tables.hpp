// The Korean and Vietnamese calendars' tables, built in here as the library
// builds them in (from the same shipped files), for what a layout through
// the library's interface cannot tell: which position is a year's leap
// month (the library records the leap month of Chinese years only, so that
// the Chinese calendar's state stays the Chinese calendar's), and where the
// last year ends.
#ifndef TESSALY_SUPPORT_BUILT_IN_TABLES_HPP
#define TESSALY_SUPPORT_BUILT_IN_TABLES_HPP

#include <cstdint>
#include <optional>

namespace tessaly::support {

struct built_in_year {
  // As get_chinese_intercalary_month would report it for the same table:
  // the leap month's position, 0 for none.
  std::int32_t leap_position;
  std::int32_t days;
};

// A year of a calendar of a built-in table; nothing for another calendar or
// a year outside the table.
std::optional<built_in_year> built_in_year_of(std::int32_t number, std::int32_t year);

} // namespace tessaly::support

#endif
