// The calendars as the command names and shows them, and the few questions
// it asks the library about them: what day number a date is, what date a day
// number is, and how a year is laid out. Everything goes through the
// library's public interface.
#ifndef TESSALY_CLI_CALENDARS_HPP
#define TESSALY_CLI_CALENDARS_HPP

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Calendar numbers of the library's vector calls.
enum calendar_number : std::int32_t {
  gregorian = 1,
  julian = 2,
  hebrew = 3,
  islamic = 4,
  french_republican = 5,
  persian = 6,
  julian_gregorian = 7,
  chinese = 8,
  persian_modern = 9,
};
inline constexpr std::int32_t calendar_count = 9;

// What a date column holds: a date of one of the calendars, or a plain day
// count.
enum class scale { calendar, day_number, unix_day };

struct calendar_id {
  scale kind = scale::calendar;
  std::int32_t number = gregorian; // meaningful for scale::calendar only
  bool operator==(const calendar_id &) const = default;
};

inline constexpr calendar_id as_calendar(std::int32_t number) {
  return {scale::calendar, number};
}

// Day number of 1 January 1970, the origin of Unix days.
inline constexpr std::int64_t unix_epoch_day_number = 2440588;
// The reform-joined calendar is Julian up to this day number, Gregorian after.
inline constexpr std::int32_t last_julian_day_number = 2299160;

// A calendar by name (any case; '-' and '_' alike; a few short forms), by
// number 1 to 9, or the day counts "day-number" and "unix". Throws
// usage_error naming the token.
calendar_id parse_calendar(std::string_view token);
// A comma-separated list of calendars, or "all".
std::vector<calendar_id> parse_calendar_list(std::string_view list);
std::vector<calendar_id> every_calendar();

std::string_view calendar_name(calendar_id id);  // "french-republican", "day-number"
std::string_view calendar_title(calendar_id id); // "French Republican"

struct date {
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  bool operator==(const date &) const = default;
};

// Year-month-day with an optional sign on the year ("2024-03-15",
// "-44-3-15"); each part must fit in 32 bits. Surrounding blanks are
// allowed.
std::optional<date> parse_date(std::string_view token);
// Year-month ("2025-03").
std::optional<date> parse_year_month(std::string_view token);
std::optional<std::int32_t> parse_int32(std::string_view token);
std::string_view trim(std::string_view s);

// The day number of a date through dmy_to_day, telling a real day number 0
// (1 January 4713 BC, Julian) from the library's failure value. The date is
// not checked: days and months run on as the library runs them.
std::optional<std::int32_t> day_number_of(std::int32_t number, const date &d);
// The date of a day number, or nothing when the library finds none.
std::optional<date> date_of(std::int32_t number, std::int32_t day_number);

// A year as the command shows it: its months in layout positions 1 to 13,
// with a length of 0 for a position the year does not use.
struct year_layout {
  std::int32_t number = 0;
  std::int32_t year = 0;
  std::int32_t first_day = 0; // day number of the first day
  std::int32_t end_day = 0;   // day number of the first day of the next year
  std::array<std::int32_t, 13> month_first{};
  std::array<std::int32_t, 13> month_length{};
  // Chinese years: position of the leap month, as get_chinese_intercalary_month
  // reports it (0 for none).
  std::int32_t chinese_leap_position = 0;
  bool hebrew_leap() const { return month_length[6] != 0; }
  std::int32_t days() const { return end_day - first_day; }
  std::int32_t months() const;
};

// The layout of a year, or nothing when the year (or the start of the next
// one, which it needs for its end) cannot be laid out.
std::optional<year_layout> layout_of(std::int32_t number, std::int32_t year);

// Why a date is not a date of that calendar ("month 7 does not exist in the
// common year 5785"), or nothing when it is one. Checked against the year's
// layout, so that it also accepts dates that the library converts to day
// numbers but not back (the end of a Chinese table).
std::optional<std::string> date_problem(std::int32_t number, const date &d);

// The years that lay out, for messages: a calendar's range, or the years of
// the installed Chinese table.
std::string year_range_text(std::int32_t number);

// Month names: "Adar II", "Ramadan", "Vendémiaire", "Leap month 4".
std::string month_name(const year_layout &layout, std::int32_t position);
// At most five characters, for the month grid.
std::string short_month_name(const year_layout &layout, std::int32_t position);
// "5 Adar II 5784"; for the reform-joined calendar also which of the two
// calendars the day is in.
std::string named_date(const year_layout &layout, const date &d);

// Monday, Tuesday ... of a day number.
std::string_view weekday_name(std::int32_t day_number);
// 0 for Monday to 6 for Sunday.
int weekday(std::int32_t day_number);

} // namespace cli

#endif
