// The straightforward algorithm of every conversion, as a reference for the
// library's fast paths. Same signatures and results as the exported calls,
// with state of its own (Chinese table, leap month of the year laid out last).
#ifndef TESSALY_NAIVE_HPP
#define TESSALY_NAIVE_HPP

#include <cstdint>

namespace naive {

// Calendars of more than thirteen month positions do not fit the fourteen
// bytes of year_layout, which fails them; long_year_layout lays out every
// calendar, into room for the most positions and one byte more.
std::int32_t year_layout(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14],
                         std::uint32_t calendar);
std::int32_t long_year_layout(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[54],
                              std::uint32_t calendar);
std::int32_t dmy_to_day(std::int32_t day, std::int32_t month, std::int32_t year,
                        std::int32_t calendar);
void day_to_dmy(std::int32_t day_number, std::int32_t *day, std::int32_t *month, std::int32_t *year,
                std::uint32_t calendar);
void to_calendar(const std::int32_t *days, const std::int32_t *n, const std::int32_t *calendar,
                 std::int32_t *day, std::int32_t *month, std::int32_t *year);
void from_calendar(std::int32_t *days, const std::int32_t *n, const std::int32_t *calendar,
                   const std::int32_t *day, const std::int32_t *month, const std::int32_t *year);
void set_chinese_calendar_data(const void *table);
std::int32_t get_chinese_intercalary_month();

} // namespace naive

#endif
