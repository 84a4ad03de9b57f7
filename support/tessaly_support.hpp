// What the hosts of the library ask about calendars, answered once for all of
// them through the library's public interface: the calendar of a name, how a
// year is laid out, what its months are called, and why a date is not a date.
// The support library's C interface (tessaly_support.h) and the command use
// these.
#ifndef TESSALY_SUPPORT_HPP
#define TESSALY_SUPPORT_HPP

#include "calendar_list.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly::support {

// The calendar number of a name or alias (any case, '-' and '_' alike,
// surrounding blanks ignored) or of a number in decimal; 0 for none.
std::int32_t calendar_number_of(std::string_view name);

// A year as day numbers: months in layout positions 1 to 13 (to 53 in the
// calendars of more), with a length of 0 for a position the year does not
// use.
struct year_layout {
  std::int32_t number = 0;
  std::int32_t year = 0;
  std::int32_t first_day = 0; // day number of the first day
  std::int32_t end_day = 0;   // day number of the first day of the next year
  std::array<std::int32_t, most_month_positions> month_first{};
  std::array<std::int32_t, most_month_positions> month_length{};
  // Chinese years: the position of the leap month, as
  // get_chinese_intercalary_month reports it (0 for none).
  std::int32_t chinese_leap_position = 0;
  bool hebrew_leap() const { return month_length[6] != 0; }
  // Whether the year has the position (1 to 13).
  bool uses(std::int32_t position) const {
    return position >= 1 && position <= static_cast<std::int32_t>(month_length.size()) &&
           month_length[static_cast<std::size_t>(position - 1)] != 0;
  }
  std::int32_t days() const { return end_day - first_day; }
  std::int32_t months() const;
  // The position of the leap month: Adar II in a Hebrew leap year, the
  // Chinese leap month; 0 for none.
  std::int32_t leap_position() const;
};

// The day number of a date through dmy_to_day, telling a real day number 0
// (1 January 4713 BC, Julian) from the library's failure value. The date is
// not checked: days and months run on as the library runs them.
std::optional<std::int32_t> day_number_of(std::int32_t number, std::int32_t year,
                                          std::int32_t month, std::int32_t day);

// The layout of a year, or nothing when the year (or the start of the next
// one, which it needs for its end) cannot be laid out.
std::optional<year_layout> layout_of(std::int32_t number, std::int32_t year);

// Why a date is not a date of that calendar, or nothing when it is one.
// Checked against the year's layout, so that it also accepts dates that the
// library converts to day numbers but not back (the end of a Chinese table).
std::optional<std::string> date_problem(std::int32_t number, std::int32_t year, std::int32_t month,
                                        std::int32_t day);

// The years that lay out, for messages: a calendar's range, or the years of
// the installed Chinese table.
std::string year_range_text(std::int32_t number);
// The same as numbers; false for a Chinese calendar without a table.
bool year_range_of(std::int32_t number, std::int32_t &first, std::int32_t &last);

// Month names: "Adar II", "Ramadan", "Vendémiaire", "Leap month 4"; empty
// for a position the year does not have.
std::string month_name(const year_layout &layout, std::int32_t position);
// At most five characters, for a month grid.
std::string short_month_name(const year_layout &layout, std::int32_t position);
// An ISO week date in words: "Friday of week 52 of 2026".
std::string week_date_words(std::int32_t year, std::int32_t week, std::int32_t weekday);

// The calendar number of a name, or why it names none: an unknown name, or
// one that people use for more than one of the calendars (hijri), with the
// calendars it could mean.
std::optional<std::string> calendar_name_problem(std::string_view name);

// A month as people write it: its ordinary number, and whether it is the
// year's added (leap) month. {0, false} stands for no month.
struct ordinary_month {
  std::int32_t month = 0;
  bool leap = false;
  bool operator==(const ordinary_month &) const = default;
};
// The ordinary form of a position the year uses; {0, false} for any other.
ordinary_month ordinary_of(const year_layout &layout, std::int32_t position);
// The position of an ordinary month in the year; 0 when it has none such.
std::int32_t position_of(const year_layout &layout, ordinary_month month);
// "6", "leap 6": an ordinary month in words, for messages.
std::string ordinary_month_text(ordinary_month month);

// Whole columns, each element as the two functions above give it for its
// year (0 where the year does not lay out). Columns may share memory: each
// element is read before its outputs are written.
void ordinary_months(std::int32_t number, std::size_t n, const std::int32_t *year,
                     const std::int32_t *position, std::int32_t *ordinary, unsigned char *leap);
void month_positions(std::int32_t number, std::size_t n, const std::int32_t *year,
                     const std::int32_t *ordinary, const unsigned char *leap,
                     std::int32_t *position);

// Why a date in ordinary form is not a date of the calendar, or nothing.
std::optional<std::string> ordinary_date_problem(std::int32_t number, std::int32_t year,
                                                 ordinary_month month, std::int32_t day);

// The offset of a calendar whose years are counted in step with the
// Gregorian year in which each begins (year = that Gregorian year +
// offset), or nothing.
std::optional<std::int32_t> gregorian_year_offset(std::int32_t number);

// The table installed through use_chinese_table, or null.
const void *installed_chinese_table();

// Installs a Chinese year table in the library and remembers it, for the
// years of the calendar and the end of the table's last year. Null
// uninstalls it.
void use_chinese_table(const void *table);

} // namespace tessaly::support

#endif
