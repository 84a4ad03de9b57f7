// The calendars as the command names and shows them. The calendar list, year
// layouts, month names and date validation are the support library's, which
// every host shares; this adds the command's own: the day counts it accepts
// beside the calendars, and parsing dates.
#ifndef TESSALY_CLI_CALENDARS_HPP
#define TESSALY_CLI_CALENDARS_HPP

#include <tessaly_support.hpp>

#include <tessaly.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Calendar numbers of the library's vector calls that the command treats
// specially.
enum calendar_number : std::int32_t {
  gregorian = TESSALY_GREGORIAN,
  julian = TESSALY_JULIAN,
  hebrew = TESSALY_HEBREW,
  french_republican = TESSALY_FRENCH_REPUBLICAN,
  julian_gregorian = TESSALY_JULIAN_GREGORIAN,
  chinese = TESSALY_CHINESE,
};
inline constexpr std::int32_t calendar_count = tessaly::support::calendar_count;

// What a date column holds: a date of one of the calendars, a plain day
// count, or a Japanese era date (a view of the Gregorian calendar).
enum class scale { calendar, day_number, unix_day, japanese };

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
// its number, the day counts "day-number" and "unix", or "japanese". Throws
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
// How dates are written: months as positions or as people number them (a
// leap month with an L before its number: 4662-L06-15 is the 15th of the
// leap sixth month), years in the calendar's era or, for the calendars
// counted so, as the Gregorian year in which the year begins (2025-L06-15).
struct date_form {
  bool ordinary_months = false;
  bool gregorian_years = false;
};
// A date as written in a form: its year in the calendar's era, its month a
// position or an ordinary number, and the leap flag of an ordinary month.
// In the ordinary form of a calendar of tithis the day is the tithi of a
// paksha (1 Shukla, 2 Krishna; 0 elsewhere), perhaps its adhika day.
struct written_date {
  date d;
  bool leap = false;
  std::int32_t paksha = 0;
  bool adhika_day = false;
};
// parse_date, and the L of a leap month where months are ordinary; for a
// calendar of weeks (ISO) also the week date 2026-W52-5; for a calendar of
// tithis in the ordinary form the people's date, 1947-05-K08 (Shravana
// Krishna Ashtami), 1945-L05-S01 (adhika Shravana), 1947-05-S03+ (the
// adhika day of Shukla Tritiya).
std::optional<written_date> parse_written_date(std::string_view token, bool ordinary_months,
                                               bool weeks = false, bool tithis = false);
// Whether a calendar's days have tithis (hindu-lunar, vikram): in the
// ordinary form its dates are written as people write them.
bool has_tithis(std::int32_t number);
// A date in the people's form: 1947-05-K08, 1945-L05-S01, 1947-05-S03+.
std::string tithi_date_text(std::int64_t year, std::int32_t month, bool leap, std::int32_t paksha,
                            std::int32_t tithi, bool adhika_day, bool iso);
// Why a token that parse_written_date refused is no date of the calendar,
// with the form it takes.
std::string not_a_date(std::int32_t number, std::string_view token, const date_form &form);
// Whether a calendar's months are numbered weeks (ISO), written 2026-W52-5.
bool numbers_weeks(std::int32_t number);
// The era year of a year as written, or nothing when it leaves 32 bits.
std::optional<std::int32_t> era_year(std::int32_t number, std::int64_t year, const date_form &form);
// The year as written of an era year.
std::int64_t written_year(std::int32_t number, std::int32_t year, const date_form &form);
// A date of the calendar in the form: its ordinary month (through the
// support library) where months are ordinary; a week date (2026-W52-5) for
// a calendar of weeks.
std::string written_date_text(std::int32_t number, const date &d, const date_form &form, bool iso);

// Year-month ("2025-03").
std::optional<date> parse_year_month(std::string_view token);
std::optional<std::int32_t> parse_int32(std::string_view token);
std::string_view trim(std::string_view s);

// The day number of a date through dmy_to_day, telling a real day number 0
// from the library's failure value (the support library's day_number_of).
std::optional<std::int32_t> day_number_of(std::int32_t number, const date &d);
// The date of a day number, or nothing when the library finds none.
std::optional<date> date_of(std::int32_t number, std::int32_t day_number);

using tessaly::support::layout_of;
using tessaly::support::month_name;
using tessaly::support::short_month_name;
using tessaly::support::year_layout;
using tessaly::support::year_range_text;

// Why a date is not a date of that calendar ("month 7 does not exist in the
// common year 5785"), or nothing when it is one.
std::optional<std::string> date_problem(std::int32_t number, const date &d);

// "5 Adar II 5784"; for the reform-joined calendar also which of the two
// calendars the day is in.
// Chinese dates also have their stem-branch year, zodiac animal and Chinese
// month and day: "6 Month 2 4661 (甲辰年二月初六; Jiachen, Dragon)", or with
// ASCII names only "6 Month 2 4661 (Jiachen, Dragon)".
std::string named_date(const year_layout &layout, const date &d);
// Chinese names in plain ASCII only (the command's --ascii).
void use_ascii_names(bool ascii);
bool ascii_names_only();
// The calendars whose dates are named the Chinese way (stem-branch years,
// Chinese months and days): the Chinese calendar of the host's table and
// the Korean and Vietnamese calendars of the built-in ones.
bool named_the_chinese_way(std::int32_t number);
// A Chinese day for a month grid: the month's name on its first day ("闰二月"),
// the day's name on the others ("初六").
std::string chinese_grid_name(const year_layout &layout, const date &d);
// A Chinese year's stem-branch name and animal: "甲辰 Jiachen, Dragon 龙".
std::string chinese_year_text(std::int32_t year);

// Monday, Tuesday ... of a day number.
std::string_view weekday_name(std::int32_t day_number);
// 0 for Monday to 6 for Sunday.
int weekday(std::int32_t day_number);

} // namespace cli

#endif
