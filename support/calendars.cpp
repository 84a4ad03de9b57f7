/*
 * Turns calendar names and dates into calendar numbers and day numbers, and puts into words why a
 * name or a date cannot be used. Calendars are numbered from 1 here, while dmy_to_day is passed
 * the number less 1. day_number_of is the base: it separates a failed conversion from a real day
 * 0, and layout_of calls it for the first day of the month positions and of the next year, so that
 * month lengths come out by subtraction. date_problem and the naming functions then work from that
 * layout. Chinese years also depend on shared state, the installed table pointer and the library's
 * record of a leap month, which makes the order of calls in layout_of matter.
 */
#include "tessaly_support.hpp"

#include "built_in_tables.hpp"
#include "hindu.hpp"

#include <tessaly.h>

#include <algorithm>
#include <atomic>
#include <climits>

namespace tessaly::support {
namespace {

// Names are compared in this form only: outer blanks dropped, ASCII letters lowered, underscores
// turned into hyphens. " Julian_Gregorian\n" becomes "julian-gregorian", and a token of nothing
// but blanks becomes an empty string.
std::string normalised(std::string_view token) {
  const auto first = token.find_first_not_of(" \t\r\n");
  const auto last = token.find_last_not_of(" \t\r\n");
  std::string name(first == std::string_view::npos ? std::string_view{}
                                                   : token.substr(first, last - first + 1));
  for (char &c : name) {
    // The letter arithmetic does not depend on the locale, and bytes outside A to Z and the
    // underscore pass through unchanged.
    c = c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return name;
}

bool year_lays_out(std::int32_t number, std::int32_t year) {
  // A day number of 0 is also a real date, so one probe cannot tell; two
  // consecutive days cannot both be 0.
  return dmy_to_day(1, 1, year, number - 1) != 0 || dmy_to_day(2, 1, year, number - 1) != 0;
}

// The table installed through use_chinese_table: its bytes are the host's.
std::atomic<const unsigned char *> chinese_table{nullptr};

// Reads the low byte first. Going through uint16_t to int16_t restores the sign, so the bytes FF
// FF give -1 rather than 65535.
std::int32_t read_int16(const unsigned char *bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

// The length of a year of the installed table, from its entry: 29 days a
// month slot, 30 for a long one, thirteen slots with a leap month.
std::optional<std::int32_t> chinese_table_year_length(std::int32_t year) {
  // The pointer is loaded once, so the whole lookup reads one table even if another is installed
  // meanwhile.
  const unsigned char *table = chinese_table.load(std::memory_order_relaxed);
  if (table == nullptr) {
    return std::nullopt;
  }
  // The table starts with two 16-bit numbers, the count of years and the first year, followed by
  // three bytes a year. The subtraction is done in 64 bits because a year near the 32-bit limits
  // would overflow it.
  const std::int64_t index = std::int64_t{year} - read_int16(table + 2);
  if (index < 0 || index >= read_int16(table)) {
    return std::nullopt;
  }
  const unsigned char *entry = table + 4 + 3 * index;
  const std::uint32_t value =
      entry[0] | std::uint32_t{entry[1]} << 8 | std::uint32_t{entry[2]} << 16;
  // Bits 0 to 12 flag the long months, and the bits from 13 up, taken modulo 14, are nonzero when
  // the year has a leap month. With 12 slots and 6 long months the year has 6 * 30 + 6 * 29 = 354
  // days; with 13 slots and 7 long ones it has 384.
  const int slots = (value >> 13) % 14 != 0 ? 13 : 12;
  std::int32_t length = 0;
  for (int i = 0; i < slots; ++i) {
    length += (value >> i & 1) != 0 ? 30 : 29;
  }
  return length;
}

// A Chinese month position as the month it is: positions after the leap
// month name the month before them.
struct chinese_month {
  std::int32_t month;
  bool leap;
};
// With the leap month at position 5, position 4 is month 4, position 5 is leap month 4 and
// position 6 is month 5. A leap position of 0 means a year without one, where positions and months
// agree.
chinese_month chinese_month_at(const year_layout &layout, std::int32_t position) {
  const std::int32_t leap = layout.chinese_leap_position;
  if (leap == 0 || position < leap) {
    return {position, false};
  }
  return {position - 1, position == leap};
}

bool has_position(const year_layout &layout, std::int32_t position) {
  return layout.uses(position);
}

// The month positions of a calendar's layouts.
std::int32_t positions_of(const calendar_entry &entry) {
  return entry.positions;
}

// Gives an empty string for an unknown calendar or a position the year does not use. The cases
// that name a month by its year return at once; those that break fall through to the calendar's
// own name table.
std::string named_month(const year_layout &layout, std::int32_t position, bool short_form) {
  const calendar_entry *entry = calendar_of(layout.number);
  if (entry == nullptr || !has_position(layout, position)) {
    return {};
  }
  switch (entry->naming) {
  case month_naming::chinese: {
    const chinese_month month = chinese_month_at(layout, position);
    std::string name(short_form ? (month.leap ? "L" : "M")
                                : (month.leap ? "Leap month " : "Month "));
    return name + std::to_string(month.month);
  }
  case month_naming::hebrew:
    // Position 6 changes its name with the year: only a leap year calls it Adar I, so the fixed
    // table cannot serve for it.
    if (position == 6 && layout.hebrew_leap()) {
      return short_form ? "AdrI" : "Adar I";
    }
    break;
  case month_naming::weeks:
    // Short week names are padded to two digits, so week 5 is "W05" and week 12 is "W12".
    return (short_form ? (position < 10 ? "W0" : "W") : "Week ") + std::to_string(position);
  case month_naming::hindu_lunar: {
    const auto months = hindu::months_of(layout.number, layout.year);
    // The count is checked because a year's list may be shorter than the calendar's positions; a
    // position past its end takes the table name below.
    if (months && position <= months->count) {
      return hindu::month_name(months->months[static_cast<std::size_t>(position - 1)], short_form);
    }
    break;
  }
  case month_naming::plain:
    break;
  }
  const month_names &names = short_form ? *entry->short_months : *entry->months;
  const std::string_view name = position <= named_positions
                                    ? names[static_cast<std::size_t>(position - 1)]
                                    : std::string_view{};
  // A position past the name table, or one with a blank name, is shown as its number.
  return name.empty() ? std::to_string(position) : std::string(name);
}

// The positions a year uses, as runs: "1 to 12", "1 to 6 and 8 to 13".
std::string month_positions_text(const year_layout &layout) {
  std::string text;
  for (std::int32_t position = 1; position <= most_month_positions; ++position) {
    // A run starts only at a used position whose predecessor is unused. With 7 unused, runs start
    // at 1 and 8, and positions inside a run are skipped.
    if (!has_position(layout, position) || has_position(layout, position - 1)) {
      continue;
    }
    std::int32_t last = position;
    while (has_position(layout, last + 1)) {
      ++last;
    }
    text += (text.empty() ? "" : " and ") + std::to_string(position);
    if (last != position) {
      text += " to " + std::to_string(last);
    }
  }
  return text;
}

// For a year outside a calendar counted in step with the Gregorian years,
// how the two counts relate.
std::string gregorian_year_hint(const calendar_entry &entry, std::int32_t year) {
  std::int32_t first = 0, last = 0;
  // Added in 64 bits, since the year is whatever was typed and may lie near the 32-bit limits.
  // With an offset of 60, the year 2000 gives 2060, and the hint appears only if the calendar's
  // range holds 2060.
  const std::int64_t era_year = std::int64_t{year} + entry.gregorian_year_offset;
  if (entry.gregorian_year_offset == 0 || !year_range_of(entry.number, first, last) ||
      era_year < first || era_year > last) {
    return {};
  }
  return "; a " + std::string(entry.title) + " year is the Gregorian year in which it begins + " +
         std::to_string(entry.gregorian_year_offset) + ": the year that began in " +
         std::to_string(year) + " is " + std::to_string(era_year);
}

} // namespace

// Returns nothing when the token resolves to a calendar. Otherwise the ambiguous names are tried
// first, because the list of candidates helps more than the general "unknown calendar" text.
std::optional<std::string> calendar_name_problem(std::string_view token) {
  if (calendar_number_of(token) != 0) {
    return std::nullopt;
  }
  const std::string name = normalised(token);
  for (const ambiguous_name &ambiguous : ambiguous_names) {
    if (name != ambiguous.name) {
      continue;
    }
    std::string meant;
    for (const std::string_view candidate : ambiguous.calendars) {
      const std::int32_t number = calendar_number_of(candidate);
      if (candidate.empty() || number == 0) {
        continue; // a calendar this build does not have
      }
      // Calendar numbers start at 1 and the list at 0; this relies on the list being in number
      // order.
      const calendar_entry &entry = calendar_list[number - 1];
      meant += meant.empty() ? "" : "; ";
      meant += entry.name;
      meant += " (";
      meant += entry.summary;
      meant += ")";
    }
    std::string text = "\"";
    text += ambiguous.name;
    text += "\" is used for more than one calendar; name the one meant: ";
    text += meant;
    return text;
  }
  std::string text = "unknown calendar; the calendars are ";
  for (const calendar_entry &entry : calendar_list) {
    text += entry.number > 1 ? ", " : "";
    text += entry.name;
  }
  text += ", or their numbers 1 to " + std::to_string(calendar_count);
  return text;
}

// Accepts a number, a name or an alias, and returns 0 when nothing matches, so 0 must never be a
// calendar's number.
std::int32_t calendar_number_of(std::string_view token) {
  const std::string name = normalised(token);
  // The limit of three digits keeps std::stoi within range, so it cannot throw. Leading zeros are
  // accepted: "007" is calendar 7. Longer digit strings are looked up as names instead.
  if (!name.empty() && name.size() <= 3 &&
      std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const std::int32_t number = std::stoi(name);
    return calendar_of(number) != nullptr ? number : 0;
  }
  if (name.empty()) {
    return 0; // rows leave unused aliases empty
  }
  for (const calendar_entry &entry : calendar_list) {
    if (name == entry.name ||
        std::find(entry.aliases.begin(), entry.aliases.end(), name) != entry.aliases.end()) {
      return entry.number;
    }
  }
  return 0;
}

// Counts the positions with days in them; a position the year leaves out has length 0, so it is
// not counted.
std::int32_t year_layout::months() const {
  return static_cast<std::int32_t>(std::count_if(month_length.begin(), month_length.end(),
                                                 [](std::int32_t l) { return l > 0; }));
}

// Gives the position of the leap month, counted from 1, or 0 for a year without one. In a Hebrew
// leap year that is 7, the position a common year leaves out.
std::int32_t year_layout::leap_position() const {
  const calendar_entry *entry = calendar_of(number);
  if (entry != nullptr && entry->naming == month_naming::hebrew) {
    return hebrew_leap() ? 7 : 0;
  }
  if (entry != nullptr && entry->naming == month_naming::hindu_lunar) {
    // The first adhika month (a kshaya year may have two).
    if (const auto months = hindu::months_of(number, year)) {
      for (std::int32_t p = 0; p < months->count; ++p) {
        if (months->months[static_cast<std::size_t>(p)].name.adhika) {
          return p + 1;
        }
      }
    }
    return 0;
  }
  return chinese_leap_position;
}

// Returns the day number, or nothing on failure, so that callers need not treat 0 specially. The
// day may run past its month, which is why date_problem checks days against a layout and not
// against this result.
std::optional<std::int32_t> day_number_of(std::int32_t number, std::int32_t year,
                                          std::int32_t month, std::int32_t day) {
  const calendar_entry *entry = calendar_of(number);
  if (entry == nullptr || month > positions_of(*entry)) {
    return std::nullopt;
  }
  const std::int32_t day_number = dmy_to_day(day, month, year, number - 1);
  if (day_number != 0) {
    return day_number;
  }
  // 0 is the failure value and also a day number. With the year laid out
  // and a day near its month, the sum cannot have left 32 bits, so 0 is the
  // real day number; far-running days cannot be told apart and count as
  // failures.
  if (day < -400 || day > 400 || !year_lays_out(number, year)) {
    return std::nullopt;
  }
  return 0;
}

// Builds the year from first days: the start of every position is found first, then the end of the
// year, and the lengths are the differences. Any first day that cannot be found makes the whole
// layout fail.
std::optional<year_layout> layout_of(std::int32_t number, std::int32_t year) {
  const calendar_entry *entry = calendar_of(number);
  if (entry == nullptr) {
    return std::nullopt;
  }
  year_layout layout;
  layout.number = number;
  layout.year = year;
  const auto first = day_number_of(number, year, 1, 1);
  // The end of the year is sought through year + 1, which would overflow for the largest year.
  if (!first || year == INT32_MAX) {
    return std::nullopt;
  }
  const bool chinese = entry->naming == month_naming::chinese;
  // Laying out a year of the host's table just now recorded its leap month;
  // a built-in table's calendar records none, its table tells.
  const auto built_in = built_in_year_of(number, year);
  if (chinese) {
    // This has to be read before year + 1 is laid out further down, as that would record the next
    // year's leap month instead.
    layout.chinese_leap_position =
        built_in ? built_in->leap_position : get_chinese_intercalary_month();
  }
  layout.first_day = *first;
  layout.month_first[0] = *first;
  const std::int32_t positions = positions_of(*entry);
  const auto last = static_cast<std::size_t>(positions - 1);
  for (std::int32_t month = 2; month <= positions; ++month) {
    const auto month_first = day_number_of(number, year, month, 1);
    if (!month_first) {
      return std::nullopt;
    }
    layout.month_first[static_cast<std::size_t>(month - 1)] = *month_first;
  }
  // The year ends where the next begins. Without a next year (the last year
  // that lays out), a calendar of twelve months ends where its unused
  // thirteenth begins, and the last year of a Chinese table takes its length
  // from the table itself.
  auto end = day_number_of(number, year + 1, 1, 1);
  if (!end && entry->naming == month_naming::hindu_lunar) {
    // The tables' last year: its last month ends it.
    if (const auto months = hindu::months_of(number, year); months && months->count > 0) {
      const auto &last_month = months->months[static_cast<std::size_t>(months->count - 1)];
      end = last_month.first_day + last_month.days;
    }
  }
  // A calendar with 13 positions but a blank thirteenth name has twelve real months.
  const bool twelve_months = !chinese && positions == 13 && (*entry->months)[12].empty();
  if (!end && twelve_months) {
    end = layout.month_first[12];
  }
  if (!end && chinese) {
    // Both sources give a length in days, not an end, so it is added to the first day: a year
    // starting on day 1000 with 354 days ends before day 1354.
    if (const auto length =
            built_in ? std::optional(built_in->days) : chinese_table_year_length(year)) {
      end = *first + *length;
    }
  }
  const auto [fewest, most] = entry->last_month_days;
  // When the last month always has the same length, its start is enough to find the end. If the
  // two bounds differ, the end stays unknown and date_problem deals with such a year itself.
  if (!end && fewest > 0 && fewest == most) {
    end = layout.month_first[last] + fewest;
  }
  if (!end) {
    return std::nullopt;
  }
  layout.end_day = *end;
  for (std::size_t i = 0; i <= last; ++i) {
    // The end day is the first day after the year, so the last position is measured like the
    // others. A month starting on day 1000 with the next on day 1029 has 29 days.
    const std::int32_t next = i < last ? layout.month_first[i + 1] : layout.end_day;
    layout.month_length[i] = next - layout.month_first[i];
    // A length of 0 passes, since it marks a position the year does not use: its first day equals
    // that of the next position.
    if (layout.month_length[i] < 0 || layout.month_length[i] > 32) {
      return std::nullopt; // years that do not join up: nothing to show
    }
  }
  return layout;
}

// Returns nothing when the date exists, and otherwise a sentence saying what is wrong. The checks
// go from calendar to year to month to day, so the sentence names the widest part that fails.
std::optional<std::string> date_problem(std::int32_t number, std::int32_t year, std::int32_t month,
                                        std::int32_t day) {
  const calendar_entry *entry = calendar_of(number);
  if (entry == nullptr) {
    return "there is no calendar number " + std::to_string(number) + " (calendars are 1 to " +
           std::to_string(calendar_count) + ")";
  }
  const std::string year_text = std::to_string(year);
  if (number == TESSALY_JULIAN_GREGORIAN) {
    if (year == 1582 && month == 10 && day >= 5 && day <= 14) {
      return "5 to 14 October 1582 are not dates of the julian-gregorian calendar: 4 October "
             "(Julian) was followed by 15 October (Gregorian)";
    }
    // The mixed calendar is checked as whichever calendar was in force. October 1582 goes to the
    // Gregorian one even for days 1 to 4; as October has 31 days in both, the answer is the same.
    const bool julian_date = year < 1582 || (year == 1582 && month < 10);
    return date_problem(julian_date ? TESSALY_JULIAN : TESSALY_GREGORIAN, year, month, day);
  }
  const std::int32_t last = positions_of(*entry);
  const std::string last_text = std::to_string(last);
  const auto layout = layout_of(number, year);
  if (!layout) {
    // The last year of a calendar whose last month may have either length:
    // its other months are known, and so are the days every last month has.
    const auto [fewest, most] = entry->last_month_days;
    const auto last_month = day_number_of(number, year, last, 1);
    // The last month starts but no next year does, so only the end of this year is unknown. With
    // bounds of 5 and 6, days 1 to 5 are accepted and day 6 is reported as one that cannot be
    // checked.
    if (fewest > 0 && last_month && !day_number_of(number, year + 1, 1, 1)) {
      if (month == last && day > fewest && day <= most) {
        return "day " + std::to_string(day) + " of month " + last_text + " cannot be checked in " +
               year_text + ", the last year of the " + std::string(entry->title) +
               " calendar: the library lays out no year after it to tell where it ends";
      }
      if (month == last && day >= 1 && day <= fewest) {
        return std::nullopt;
      }
      if (month >= 1 && month < last) {
        const auto start = day_number_of(number, year, month, 1);
        const auto next = day_number_of(number, year, month + 1, 1);
        // If either first day is missing the length is 0, and then no day is accepted.
        const std::int32_t length = start && next ? *next - *start : 0;
        if (day >= 1 && day <= length) {
          return std::nullopt;
        }
        return "day " + std::to_string(day) + " does not exist: month " + std::to_string(month) +
               " of " + year_text + " has " + std::to_string(length) + " days";
      }
      return "month " + std::to_string(month) + " does not exist; the months of " + year_text +
             " are 1 to " + last_text;
    }
    return "year " + year_text + " is outside the " + year_range_text(number) +
           gregorian_year_hint(*entry, year);
  }
  // Must come before the length is read below, since the month is used there as an index.
  if (!has_position(*layout, month)) {
    if (entry->naming == month_naming::hebrew && month == 7) {
      return "month 7 (Adar II) does not exist in " + year_text +
             ", a common year; its months are 1 to 6 and 8 to 13";
    }
    if (entry->naming == month_naming::chinese && month == 13) {
      return "month 13 does not exist in " + year_text +
             ", a year without a leap month; its months are 1 to 12";
    }
    if (entry->naming == month_naming::weeks) {
      return "week " + std::to_string(month) + " does not exist: " + year_text + " has " +
             std::to_string(layout->months()) + " weeks";
    }
    return "month " + std::to_string(month) + " does not exist; the months of " + year_text +
           " are " + month_positions_text(*layout);
  }
  const std::int32_t length = layout->month_length[static_cast<std::size_t>(month - 1)];
  // Weeks get their own text, because "month 5 has 7 days" would mislead for a week.
  if (entry->naming == month_naming::weeks && (day < 1 || day > length)) {
    return "day " + std::to_string(day) +
           " does not exist: the days of a week are 1 (Monday) to 7 (Sunday)";
  }
  if (day < 1 || day > length) {
    return "day " + std::to_string(day) + " does not exist: month " + std::to_string(month) + " (" +
           month_name(*layout, month) + ") of " + year_text + " has " + std::to_string(length) +
           " days";
  }
  return std::nullopt;
}

// Fills in both ends, which belong to the range, and leaves them untouched when it returns false.
bool year_range_of(std::int32_t number, std::int32_t &first, std::int32_t &last) {
  const calendar_entry *entry = calendar_of(number);
  if (entry == nullptr) {
    return false;
  }
  if (entry->years == year_range::fixed) {
    first = entry->first_year;
    last = entry->last_year;
    return true;
  }
  const unsigned char *table = chinese_table.load(std::memory_order_relaxed);
  if (table == nullptr || read_int16(table) <= 0) {
    return false;
  }
  first = read_int16(table + 2);
  // The range includes its last year: 200 years from 1900 end at 2099.
  last = first + read_int16(table) - 1;
  return true;
}

std::string year_range_text(std::int32_t number) {
  const calendar_entry *entry = calendar_of(number);
  if (entry == nullptr) {
    return "calendars 1 to " + std::to_string(calendar_count);
  }
  std::int32_t first = 0, last = 0;
  if (entry->years == year_range::chinese_table) {
    if (!year_range_of(number, first, last)) {
      return std::string(entry->title) + " calendar: no Chinese year table is loaded";
    }
    return "years of the Chinese table (" + std::to_string(first) + " to " + std::to_string(last) +
           ")";
  }
  // The result can be ignored, as a fixed range is always filled in.
  year_range_of(number, first, last);
  return "years of the " + std::string(entry->title) + " calendar (" + std::to_string(first) +
         " to " + std::to_string(last) + ")";
}

std::string month_name(const year_layout &layout, std::int32_t position) {
  return named_month(layout, position, false);
}

std::string short_month_name(const year_layout &layout, std::int32_t position) {
  return named_month(layout, position, true);
}

std::string week_date_words(std::int32_t year, std::int32_t week, std::int32_t weekday) {
  static constexpr std::string_view weekdays[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                   "Friday", "Saturday", "Sunday"};
  // A weekday outside 1 to 7 is written as a number, which also keeps the array index in bounds:
  // weekday 3 gives "Wednesday", 9 gives "day 9".
  const std::string day = weekday >= 1 && weekday <= 7 ? std::string(weekdays[weekday - 1])
                                                       : "day " + std::to_string(weekday);
  return day + " of week " + std::to_string(week) + " of " + std::to_string(year);
}

const void *installed_chinese_table() {
  return chinese_table.load(std::memory_order_relaxed);
}

// Hands the same pointer to this code and to the library, so that year ranges and lengths read
// here match the years the library lays out. Only the pointer is kept here, so the table must be
// complete before the call and stay in place while installed. After a null pointer, the lookups
// here report no table.
void use_chinese_table(const void *table) {
  chinese_table.store(static_cast<const unsigned char *>(table), std::memory_order_relaxed);
  set_chinese_calendar_data(table);
}

} // namespace tessaly::support
