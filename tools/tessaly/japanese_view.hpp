// Japanese era dates in the command: `--to japanese` and `--from japanese`
// in every output format, the line of the date view, the month grid's
// cells and the year view. The dates themselves, their forms and their
// messages are the support library's.
#ifndef TESSALY_CLI_JAPANESE_VIEW_HPP
#define TESSALY_CLI_JAPANESE_VIEW_HPP

#include "calendars.hpp"
#include "convert.hpp"

#include <japanese_eras.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace cli {

class output_buffer;

using tessaly::support::japanese_date;
using tessaly::support::japanese_form;

// "kanji", "letter" or "romaji" (the command's --japanese).
japanese_form parse_japanese_form(std::string_view name);

// The Unix day of an era date written in any of its forms, or why it is
// none.
std::variant<std::int32_t, std::string> japanese_unix_day(std::string_view text);

// The era date of a day number, if it has one, and why not.
std::optional<japanese_date> japanese_of_day(std::int32_t day_number);
std::string no_japanese_reason(std::int32_t day_number);

// The width of a column of era dates in batch text.
inline constexpr std::size_t japanese_text_width = 18;

// One converted date as a value of the output formats: text and CSV in the
// form chosen, JSON as {"era":5,"era_name":"Reiwa","year":8,"month":12,
// "day":25,"text":"令和8年12月25日"}.
void put_japanese(output_buffer &out, output_format format, const japanese_date &d,
                  japanese_form form, std::size_t width);

// The date view's line: the three forms side by side ("令和6年3月15日  R6.3.15
// Reiwa 6-03-15"; without the first with --ascii).
std::string japanese_line(const japanese_date &d);

// A day of the month grid ("R1.5.1"), and the eras and years a month's days
// are in, for its title ("Japanese 平成31年/令和元年").
std::string japanese_grid_text(std::int32_t day_number);
std::string japanese_month_title(std::int32_t first_day_number, std::int32_t end_day_number);

// The months of an era year ("R8", "令和8年", "令和元年", "Reiwa 8") or of a
// Gregorian year, each with the era year it is in: a month that two eras
// share is two rows. "today" or empty: this year.
int show_japanese_year(std::string_view year_token, output_format format, output_buffer &out);

} // namespace cli

#endif
