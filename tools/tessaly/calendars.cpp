/*
 * Turns command-line text into calendar ids, dates and plain numbers, and writes dates back as
 * text in the same forms. Numeric date tokens all end in parse_dashed; parse_written_date first
 * strips the letters people add (W, L, S or K) and keeps what they meant as flags. Parsing judges
 * only the shape of a date, while date_problem and day_number_of ask the library about a given
 * calendar. A malformed date comes back as nullopt, but a bad calendar name throws usage_error.
 * The functions that put dates into words share one setting, ascii_names, which has to be set
 * before they run.
 */
#include "calendars.hpp"

#include "errors.hpp"
#include "output.hpp"

#include <chinese_names.hpp>
#include <hindu.hpp>
#include <suggest.hpp>

#include <tessaly.h>

#include <algorithm>
#include <climits>

namespace cli {
namespace {

namespace support = tessaly::support;

// The day counts the command reads and writes beside the calendars, and
// Japanese era dates.
struct day_count_names {
  scale kind;
  std::string_view name;
  std::string_view title;
  // A row with one alias, such as unix, leaves the second place an empty view, so an empty name
  // would match it.
  std::array<std::string_view, 2> aliases;
};
constexpr day_count_names day_counts[] = {
    {scale::day_number, "day-number", "day number", {"jdn", "day"}},
    {scale::unix_day, "unix", "Unix day", {"unix-day"}},
    {scale::japanese, "japanese", "Japanese era", {"japanese-era", "wareki"}},
};

// Makes spelling variants compare equal: surrounding blanks go, '_' becomes '-' and ASCII capitals
// become small, so " Unix_Day" reads as "unix-day". Bytes outside A to Z stay as they are,
// whatever the locale.
std::string normalised(std::string_view token) {
  std::string name(trim(token));
  for (char &c : name) {
    c = c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return name;
}

// Splits "[sign]digits-digits[-digits]" into its numbers in one pass; each
// must fit in 32 bits.
template <std::size_t parts>
std::optional<std::array<std::int32_t, parts>> parse_dashed(std::string_view token) {
  const std::string_view s = trim(token);
  std::size_t at = 0;
  bool negative = false;
  if (at < s.size() && (s[at] == '-' || s[at] == '+')) {
    negative = s[at] == '-';
    ++at;
  }
  std::array<std::int32_t, parts> numbers{};
  for (std::size_t i = 0; i < parts; ++i) {
    if (i > 0) {
      if (at >= s.size() || s[at] != '-') {
        return std::nullopt;
      }
      ++at;
    }
    const std::size_t first = at;
    std::int64_t value = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
      value = value * 10 + (s[at] - '0');
      // Testing after every digit keeps value far from overflowing 64 bits however long the token
      // is. The bound lets 2147483648 through because "-2147483648" is a valid number; without the
      // minus sign, the range test below turns it away.
      if (value > std::int64_t{INT32_MAX} + 1) {
        return std::nullopt;
      }
      ++at;
    }
    // No digit was read, as in "2024--3" or an empty token.
    if (at == first) {
      return std::nullopt;
    }
    if (i == 0 && negative) {
      value = -value;
    }
    if (value < INT32_MIN || value > INT32_MAX) {
      return std::nullopt;
    }
    numbers[i] = static_cast<std::int32_t>(value);
  }
  // The whole token must be used up, so "2024-03-15x" and a date with a fourth number both fail.
  if (at != s.size()) {
    return std::nullopt;
  }
  return numbers;
}

} // namespace

// The result is a view into the caller's characters and lives no longer than they do.
std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  // Text that is empty or all blanks has no first character; substr would throw if npos were its
  // start.
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Tries the library's own names and numbers first, then the day counts, then names shared by
// several calendars, and only then reports an unknown name. Day counts and Japanese dates carry
// calendar number 0, so callers must tell them apart by kind.
calendar_id parse_calendar(std::string_view token) {
  if (const std::int32_t number = support::calendar_number_of(token); number != 0) {
    return as_calendar(number);
  }
  const std::string name = normalised(token);
  for (const day_count_names &count : day_counts) {
    if (name.empty()) {
      break; // not the empty places of a short list of aliases
    }
    if (name == count.name ||
        std::find(count.aliases.begin(), count.aliases.end(), name) != count.aliases.end()) {
      return {count.kind, 0};
    }
  }
  // A name of more than one calendar says which it could be.
  for (const support::ambiguous_name &ambiguous : support::ambiguous_names) {
    if (name == ambiguous.name) {
      throw usage_error(support::calendar_name_problem(name).value_or("ambiguous calendar"));
    }
  }
  std::string known;
  for (const support::calendar_entry &entry : support::calendar_list) {
    known += std::string(entry.name) + ", ";
  }
  // Suggestions are sought among the aliases too, although the message lists only the main names.
  std::vector<std::string_view> names = support::calendar_names_and_aliases();
  for (const day_count_names &count : day_counts) {
    names.push_back(count.name);
    names.insert(names.end(), count.aliases.begin(), count.aliases.end());
  }
  const std::string suggestion = support::did_you_mean(trim(token), names);
  throw usage_error("unknown calendar " + shown_token(token) +
                    (suggestion.empty() ? "" : "; " + suggestion) + " (calendars: " + known +
                    "or their numbers 1 to " + std::to_string(calendar_count) +
                    "; day-number, unix, japanese)");
}

// Keeps the order in which the calendars were written. "all" works only as the entire list, not as
// one item among others, and stands for the numbered calendars without the day counts.
std::vector<calendar_id> parse_calendar_list(std::string_view list) {
  if (normalised(list) == "all") {
    return every_calendar();
  }
  std::vector<calendar_id> ids;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view token = list.substr(0, comma);
    // Catches an empty list, a doubled comma and a trailing one: after "1," the loop runs once
    // more on empty text.
    if (trim(token).empty()) {
      throw usage_error("empty calendar name in the list " + shown_token(list));
    }
    const calendar_id id = parse_calendar(token);
    // Comparing parsed ids rather than text drops a repeat even under another name:
    // "unix,unix-day" yields one id.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
      ids.push_back(id);
    }
    if (comma == std::string_view::npos) {
      break;
    }
    list.remove_prefix(comma + 1);
  }
  return ids;
}

std::vector<calendar_id> every_calendar() {
  std::vector<calendar_id> ids;
  for (std::int32_t number = 1; number <= calendar_count; ++number) {
    ids.push_back(as_calendar(number));
  }
  return ids;
}

// The day counts are matched by kind before the number is looked at, since theirs is 0. An id that
// matches nothing gives an empty name.
std::string_view calendar_name(calendar_id id) {
  for (const day_count_names &count : day_counts) {
    if (id.kind == count.kind) {
      return count.name;
    }
  }
  const support::calendar_entry *entry = support::calendar_of(id.number);
  return entry != nullptr ? entry->name : std::string_view{};
}
std::string_view calendar_title(calendar_id id) {
  for (const day_count_names &count : day_counts) {
    if (id.kind == count.kind) {
      return count.title;
    }
  }
  const support::calendar_entry *entry = support::calendar_of(id.number);
  return entry != nullptr ? entry->title : std::string_view{};
}

// Checks the form only: "2024-99-99" parses, and date_problem has to judge it for a particular
// calendar.
std::optional<date> parse_date(std::string_view token) {
  const auto parts = parse_dashed<3>(token);
  if (!parts) {
    return std::nullopt;
  }
  return date{(*parts)[0], (*parts)[1], (*parts)[2]};
}

// A number with no calendar entry counts as not numbering weeks.
bool numbers_weeks(std::int32_t number) {
  const support::calendar_entry *entry = support::calendar_of(number);
  return entry != nullptr && entry->naming == support::month_naming::weeks;
}

bool has_tithis(std::int32_t number) {
  return support::hindu::has_tithis(number);
}

std::string tithi_date_text(std::int64_t year, std::int32_t month, bool leap, std::int32_t paksha,
                            std::int32_t tithi, bool adhika_day, bool iso) {
  // The date with the tithi as its day, the paksha's letter before the
  // tithi's two digits.
  const std::string date = date_text(year, month, tithi, iso, leap);
  const std::string_view text(date);
  // Relies on date_text ending in a two-digit day. For tithi 8 of the second paksha, "1947-05-08"
  // is cut into "1947-05-" and "08" and becomes "1947-05-K08".
  std::string out(text.substr(0, text.size() - 2));
  out += paksha == support::hindu::shukla ? 'S' : 'K';
  out += text.substr(text.size() - 2);
  if (adhika_day) {
    out += '+';
  }
  return out;
}

namespace {

// The people's form of a date: year-[L]month-(S|K)tithi[+].
std::optional<written_date> parse_tithi_date(std::string_view text, std::size_t dash) {
  const std::size_t second = text.find('-', dash + 1);
  if (second == std::string_view::npos || second + 1 >= text.size()) {
    return std::nullopt;
  }
  written_date out;
  const char half = text[second + 1];
  out.paksha = half == 'S' || half == 's'   ? support::hindu::shukla
               : half == 'K' || half == 'k' ? support::hindu::krishna
                                            : 0;
  std::string plain(text);
  if (plain.back() == '+') {
    out.adhika_day = true;
    plain.pop_back();
  }
  // The paksha letter goes before the L, because erasing the L first would shift everything after
  // it and make second point to the wrong place.
  plain.erase(second + 1, 1);
  if (out.paksha == 0 || second + 1 >= plain.size() || plain[second + 1] == '-' ||
      plain[second + 1] == '+') {
    return std::nullopt;
  }
  if (plain[dash + 1] == 'L' || plain[dash + 1] == 'l') {
    out.leap = true;
    plain.erase(dash + 1, 1);
    if (plain[dash + 1] == '-' || plain[dash + 1] == '+') {
      return std::nullopt;
    }
  }
  const auto d = parse_date(plain);
  if (!d) {
    return std::nullopt;
  }
  out.d = *d;
  return out;
}

} // namespace

// The flags say which forms the calendar allows. With tithis and ordinary_months both set, the
// paksha letter is required, so "1947-05-08" is refused; the W and the L are optional, and without
// them the plain numbers are read. Year and month are returned as written, without conversion to
// the calendar's own year or month position.
std::optional<written_date> parse_written_date(std::string_view token, bool ordinary_months,
                                               bool weeks, bool tithis) {
  std::string_view text = trim(token);
  // The month begins after the first '-' that is not the year's sign.
  const std::size_t dash = text.find('-', 1);
  if (tithis && ordinary_months) {
    return dash == std::string_view::npos ? std::nullopt : parse_tithi_date(text, dash);
  }
  if (weeks && dash != std::string_view::npos && dash + 1 < text.size() &&
      (text[dash + 1] == 'W' || text[dash + 1] == 'w')) {
    std::string without_w(text);
    // "2026-W52-5" becomes "2026-52-5", the same numbers as the form without the letter.
    without_w.erase(dash + 1, 1);
    const auto d = parse_date(without_w);
    if (!d || without_w[dash + 1] == '-' || without_w[dash + 1] == '+') {
      return std::nullopt;
    }
    return written_date{*d, false};
  }
  if (ordinary_months && dash != std::string_view::npos && dash + 1 < text.size() &&
      (text[dash + 1] == 'L' || text[dash + 1] == 'l')) {
    std::string without_l(text);
    without_l.erase(dash + 1, 1);
    const auto d = parse_date(without_l);
    if (!d || without_l[dash + 1] == '-' || without_l[dash + 1] == '+') {
      return std::nullopt;
    }
    return written_date{*d, true};
  }
  const auto d = parse_date(text);
  if (!d) {
    return std::nullopt;
  }
  return written_date{*d, false};
}

// Converts a year as written into the calendar's own year; written_year is the inverse. With an
// offset of 100, a written 2024 becomes 2124 here and 2024 again there. Without gregorian_years
// the offset is 0.
std::optional<std::int32_t> era_year(std::int32_t number, std::int64_t year,
                                     const date_form &form) {
  const auto offset = form.gregorian_years ? support::gregorian_year_offset(number) : std::nullopt;
  // The sum is made in 64 bits so that a year near the 32-bit limits is refused instead of
  // wrapping.
  const std::int64_t era = year + offset.value_or(0);
  if (era < INT32_MIN || era > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(era);
}

// Returns 64 bits because taking the offset away can leave the 32-bit range.
std::int64_t written_year(std::int32_t number, std::int32_t year, const date_form &form) {
  const auto offset = form.gregorian_years ? support::gregorian_year_offset(number) : std::nullopt;
  return std::int64_t{year} - offset.value_or(0);
}

// Tests the calendar in the order weeks, tithis, ordinary months, so the example shown is a form
// that the calendar and options accept.
std::string not_a_date(std::int32_t number, std::string_view token, const date_form &form) {
  if (numbers_weeks(number)) {
    return "not an ISO week date (year-Wweek-weekday, such as 2026-W52-5, or 2026-52-5)";
  }
  if (has_tithis(number) && form.ordinary_months) {
    return "not a date as people write it (year-month-pakshaTithi, such as 1947-05-K08 for "
           "Krishna Ashtami, an adhika month as 1945-L05-S01, an adhika day as 1947-05-S03+)";
  }
  std::string text = form.ordinary_months
                         ? "not a date (year-month-day, such as 2024-03-15, a leap month as "
                           "4662-L06-15)"
                         : "not a date (year-month-day, such as 2024-03-15)";
  const std::string_view t = trim(token);
  const std::size_t dash = t.find('-', 1);
  if (dash != std::string_view::npos && dash + 1 < t.size() &&
      (t[dash + 1] == 'W' || t[dash + 1] == 'w')) {
    text += "; an ISO week date is read with --from iso-week";
  }
  return text;
}

// Takes d with the calendar's own year and month position. Lookups must use d.year unchanged; only
// the year being printed goes through written_year.
std::string written_date_text(std::int32_t number, const date &d, const date_form &form, bool iso) {
  if (numbers_weeks(number)) {
    return week_date_text(written_year(number, d.year, form), d.month, d.day, iso);
  }
  if (has_tithis(number) && form.ordinary_months) {
    // When the library gives no tithi for the date, the code falls through and writes an ordinary
    // month and day.
    if (const auto t = support::hindu::tithi_of_date(number, d.year, d.month, d.day)) {
      return tithi_date_text(written_year(number, d.year, form), t->month.name, t->month.adhika,
                             t->paksha, t->tithi, t->adhika_day, iso);
    }
  }
  std::int32_t month = d.month;
  bool leap = false;
  if (form.ordinary_months) {
    // A position counts every month of the year, a leap month included, so the month's usual
    // number depends on that year's layout. Without a layout the position itself is written.
    if (const auto layout = layout_of(number, d.year)) {
      const auto ordinary = support::ordinary_of(*layout, d.month);
      month = ordinary.month;
      leap = ordinary.leap;
    }
  }
  return date_text(written_year(number, d.year, form), month, d.day, iso, leap);
}

// The day is set to 1, so the result stands for the start of that month.
std::optional<date> parse_year_month(std::string_view token) {
  const auto parts = parse_dashed<2>(token);
  if (!parts) {
    return std::nullopt;
  }
  return date{(*parts)[0], (*parts)[1], 1};
}

std::optional<std::int32_t> parse_int32(std::string_view token) {
  const auto parts = parse_dashed<1>(token);
  if (!parts) {
    return std::nullopt;
  }
  return (*parts)[0];
}

std::optional<std::int32_t> day_number_of(std::int32_t number, const date &d) {
  return support::day_number_of(number, d.year, d.month, d.day);
}

std::optional<date> date_of(std::int32_t number, std::int32_t day_number) {
  // Must come before the cast below, where number 0 would wrap round to a huge unsigned value.
  if (number < 1 || number > calendar_count) {
    return std::nullopt;
  }
  date d;
  // day_to_dmy counts calendars from 0, while the numbers here start at 1.
  day_to_dmy(day_number, &d.day, &d.month, &d.year, static_cast<std::uint32_t>(number - 1));
  // A day of -1 is how day_to_dmy reports that it has no date for this day number.
  if (d.day == -1) {
    return std::nullopt;
  }
  return d;
}

std::optional<std::string> date_problem(std::int32_t number, const date &d) {
  return support::date_problem(number, d.year, d.month, d.day);
}

namespace {
// One setting for the whole process, off by default. Strings already built do not change when it
// does.
bool ascii_names = false;
} // namespace

void use_ascii_names(bool ascii) {
  ascii_names = ascii;
}

bool ascii_names_only() {
  return ascii_names;
}

// Gives the short label for a grid cell, in Chinese characters even when ascii_names is set. The
// layout has to be that of d's own year.
std::string chinese_grid_name(const year_layout &layout, const date &d) {
  const std::int32_t leap = layout.chinese_leap_position;
  // With the leap month at position 5, position 4 is month 4, position 5 is leap month 4 and
  // position 6 is month 5. The test for 0 keeps years without a leap month from being shifted.
  const std::int32_t month = leap != 0 && d.month >= leap ? d.month - 1 : d.month;
  const std::string name = support::chinese_day_name(month, d.month == leap, d.day, false);
  // "二月初一" names the month and the day; on the first day the month alone.
  return d.day == 1 ? name.substr(0, name.size() - std::string_view("初一").size())
                    : name.substr(name.size() - std::string_view("初一").size());
}

std::string chinese_year_text(std::int32_t year) {
  const std::string cycle = support::chinese_year_name(year, true);
  const std::string animal = support::chinese_zodiac(year, true);
  return ascii_names ? cycle + ", " + animal
                     : support::chinese_year_name(year, false) + " " + cycle + ", " + animal + " " +
                           support::chinese_zodiac(year, false);
}

bool named_the_chinese_way(std::int32_t number) {
  const support::calendar_entry *entry = support::calendar_of(number);
  return entry != nullptr && entry->naming == support::month_naming::chinese;
}

// Writes day, month name and year, then adds in brackets what the calendar calls for. The layout
// must belong to d's calendar and year, since month names and leap positions are read from it.
// Week dates return early because their month and day fields hold a week and a weekday.
std::string named_date(const year_layout &layout, const date &d) {
  if (numbers_weeks(layout.number)) {
    return support::week_date_words(d.year, d.month, d.day);
  }
  std::string text =
      std::to_string(d.day) + " " + month_name(layout, d.month) + " " + std::to_string(d.year);
  if (named_the_chinese_way(layout.number)) {
    // The month the position is: positions after the leap month repeat the
    // month before them.
    const std::int32_t leap = layout.chinese_leap_position;
    const std::int32_t month = leap != 0 && d.month >= leap ? d.month - 1 : d.month;
    const std::string year_text =
        support::chinese_year_name(d.year, true) + ", " + support::chinese_zodiac(d.year, true);
    text += ascii_names ? " (" + year_text + ")"
                        : " (" + support::chinese_year_name(d.year, false) + "年" +
                              support::chinese_day_name(month, d.month == leap, d.day, false) +
                              "; " + year_text + ")";
  }
  if (has_tithis(layout.number)) {
    if (const auto t = support::hindu::tithi_of_date(layout.number, d.year, d.month, d.day)) {
      text += " (" + support::hindu::tithi_name(t->paksha, t->tithi) +
              (t->adhika_day ? ", adhika day)" : ")");
    }
  }
  if (layout.number == julian_gregorian) {
    // month_first holds the day number on which each month begins, indexed from 0. If month 3
    // begins on day number 1000, its day 5 is 1000 + 5 - 1 = 1004.
    const std::int32_t day_number =
        layout.month_first[static_cast<std::size_t>(d.month - 1)] + d.day - 1;
    // The last Julian day itself still counts as Julian.
    text += day_number <= last_julian_day_number ? " (Julian)" : " (Gregorian)";
  }
  return text;
}

int weekday(std::int32_t day_number) {
  // Day number 0 was a Monday.
  return static_cast<int>(((std::int64_t{day_number} % 7) + 7) % 7);
}

std::string_view weekday_name(std::int32_t day_number) {
  // The order must begin with Monday to match the 0 that weekday returns for it.
  static constexpr std::string_view names[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                "Friday", "Saturday", "Sunday"};
  return names[weekday(day_number)];
}

} // namespace cli
