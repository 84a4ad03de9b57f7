#include "calendars.hpp"

#include "chinese_table.hpp"
#include "errors.hpp"

#include <tessaly.h>

#include <algorithm>
#include <climits>

namespace cli {
namespace {

struct calendar_names {
  calendar_id id;
  std::string_view name;
  std::string_view title;
  std::vector<std::string_view> aliases;
};

const std::vector<calendar_names> &known_names() {
  static const std::vector<calendar_names> names = {
      {as_calendar(gregorian), "gregorian", "Gregorian", {}},
      {as_calendar(julian), "julian", "Julian", {}},
      {as_calendar(hebrew), "hebrew", "Hebrew", {"jewish"}},
      {as_calendar(islamic), "islamic", "Islamic", {"hijri"}},
      {as_calendar(french_republican),
       "french-republican",
       "French Republican",
       {"french", "republican"}},
      {as_calendar(persian), "persian", "Persian", {}},
      {as_calendar(julian_gregorian), "julian-gregorian", "Julian-Gregorian", {"joined"}},
      {as_calendar(chinese), "chinese", "Chinese", {}},
      {as_calendar(persian_modern),
       "persian-modern",
       "Persian (2820-year)",
       {"persian-arithmetic", "persian-2820"}},
      {{scale::day_number, 0}, "day-number", "day number", {"jdn", "day"}},
      {{scale::unix_day, 0}, "unix", "Unix day", {"unix-day"}},
  };
  return names;
}

std::string normalised(std::string_view token) {
  std::string name(trim(token));
  for (char &c : name) {
    c = c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return name;
}

const calendar_names &names_of(calendar_id id) {
  for (const calendar_names &names : known_names()) {
    if (names.id == id) {
      return names;
    }
  }
  return known_names().front();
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
      if (value > std::int64_t{INT32_MAX} + 1) {
        return std::nullopt;
      }
      ++at;
    }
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
  if (at != s.size()) {
    return std::nullopt;
  }
  return numbers;
}

bool year_lays_out(std::int32_t number, std::int32_t year) {
  // A day number of 0 is also a real date, so one probe cannot tell; two
  // consecutive days cannot both be 0.
  return dmy_to_day(1, 1, year, number - 1) != 0 || dmy_to_day(2, 1, year, number - 1) != 0;
}

constexpr std::string_view solar_months[12] = {"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
constexpr std::string_view hebrew_months[13] = {"Tishri", "Heshvan", "Kislev", "Tevet", "Shevat",
                                                "Adar",   "Adar II", "Nisan",  "Iyar",  "Sivan",
                                                "Tammuz", "Av",      "Elul"};
constexpr std::string_view islamic_months[12] = {
    "Muharram", "Safar",  "Rabi al-Awwal", "Rabi al-Thani", "Jumada al-Ula", "Jumada al-Thani",
    "Rajab",    "Shaban", "Ramadan",       "Shawwal",       "Dhu al-Qadah",  "Dhu al-Hijjah"};
constexpr std::string_view french_months[13] = {"Vendémiaire",
                                                "Brumaire",
                                                "Frimaire",
                                                "Nivôse",
                                                "Pluviôse",
                                                "Ventôse",
                                                "Germinal",
                                                "Floréal",
                                                "Prairial",
                                                "Messidor",
                                                "Thermidor",
                                                "Fructidor",
                                                "jours complémentaires"};
constexpr std::string_view persian_months[12] = {"Farvardin", "Ordibehesht", "Khordad", "Tir",
                                                 "Mordad",    "Shahrivar",   "Mehr",    "Aban",
                                                 "Azar",      "Dey",         "Bahman",  "Esfand"};

constexpr std::string_view solar_short[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::string_view hebrew_short[13] = {"Tish", "Hesh", "Kis", "Tev", "Shev", "Adar", "AdII",
                                               "Nis",  "Iyar", "Siv", "Tam", "Av",   "Elul"};
constexpr std::string_view islamic_short[12] = {"Muh", "Saf",  "Rab1", "Rab2", "Jum1", "Jum2",
                                                "Raj", "Shab", "Ram",  "Shaw", "Qad",  "Hij"};
constexpr std::string_view french_short[13] = {"Vend", "Brum", "Frim", "Niv",  "Pluv",
                                               "Vent", "Germ", "Flor", "Prai", "Mess",
                                               "Ther", "Fruc", "Compl"};
constexpr std::string_view persian_short[12] = {"Far",  "Ord",  "Kho",  "Tir", "Mor", "Shah",
                                                "Mehr", "Aban", "Azar", "Dey", "Bah", "Esf"};

// A Chinese month position as the month it is: positions after the leap
// month name the month before them.
struct chinese_month {
  std::int32_t month;
  bool leap;
};
chinese_month chinese_month_at(const year_layout &layout, std::int32_t position) {
  const std::int32_t leap = layout.chinese_leap_position;
  if (leap == 0 || position < leap) {
    return {position, false};
  }
  return {position - 1, position == leap};
}

std::string_view pick(const std::string_view *names, std::size_t count, std::int32_t position) {
  return position >= 1 && static_cast<std::size_t>(position) <= count ? names[position - 1]
                                                                      : std::string_view{};
}

} // namespace

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

calendar_id parse_calendar(std::string_view token) {
  const std::string name = normalised(token);
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') {
    return as_calendar(name[0] - '0');
  }
  for (const calendar_names &names : known_names()) {
    if (name == names.name ||
        std::find(names.aliases.begin(), names.aliases.end(), name) != names.aliases.end()) {
      return names.id;
    }
  }
  throw usage_error("unknown calendar " + shown_token(token) +
                    " (calendars: gregorian, julian, hebrew, islamic, french-republican, "
                    "persian, julian-gregorian, chinese, persian-modern, or their numbers 1 to "
                    "9; day-number, unix)");
}

std::vector<calendar_id> parse_calendar_list(std::string_view list) {
  if (normalised(list) == "all") {
    return every_calendar();
  }
  std::vector<calendar_id> ids;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view token = list.substr(0, comma);
    if (trim(token).empty()) {
      throw usage_error("empty calendar name in the list " + shown_token(list));
    }
    const calendar_id id = parse_calendar(token);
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

std::string_view calendar_name(calendar_id id) {
  return names_of(id).name;
}
std::string_view calendar_title(calendar_id id) {
  return names_of(id).title;
}

std::optional<date> parse_date(std::string_view token) {
  const auto parts = parse_dashed<3>(token);
  if (!parts) {
    return std::nullopt;
  }
  return date{(*parts)[0], (*parts)[1], (*parts)[2]};
}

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
  if (number < 1 || number > calendar_count || d.month > 13) {
    return std::nullopt;
  }
  const std::int32_t day_number = dmy_to_day(d.day, d.month, d.year, number - 1);
  if (day_number != 0) {
    return day_number;
  }
  // 0 is the failure value and also a day number. With the year laid out
  // and a day near its month, the sum cannot have left 32 bits, so 0 is the
  // real day number; far-running days cannot be told apart and count as
  // failures.
  if (d.day < -400 || d.day > 400 || !year_lays_out(number, d.year)) {
    return std::nullopt;
  }
  return 0;
}

std::optional<date> date_of(std::int32_t number, std::int32_t day_number) {
  if (number < 1 || number > calendar_count) {
    return std::nullopt;
  }
  date d;
  day_to_dmy(day_number, &d.day, &d.month, &d.year, static_cast<std::uint32_t>(number - 1));
  if (d.day == -1) {
    return std::nullopt;
  }
  return d;
}

std::int32_t year_layout::months() const {
  return static_cast<std::int32_t>(std::count_if(month_length.begin(), month_length.end(),
                                                 [](std::int32_t l) { return l > 0; }));
}

std::optional<year_layout> layout_of(std::int32_t number, std::int32_t year) {
  year_layout layout;
  layout.number = number;
  layout.year = year;
  const auto first = day_number_of(number, {year, 1, 1});
  if (!first || year == INT32_MAX) {
    return std::nullopt;
  }
  // Laying out the year just now recorded its leap month.
  layout.chinese_leap_position = number == chinese ? get_chinese_intercalary_month() : 0;
  layout.first_day = *first;
  layout.month_first[0] = *first;
  for (std::int32_t month = 2; month <= 13; ++month) {
    const auto month_first = day_number_of(number, {year, month, 1});
    if (!month_first) {
      return std::nullopt;
    }
    layout.month_first[static_cast<std::size_t>(month - 1)] = *month_first;
  }
  // The year ends where the next begins. Without a next year (the last year
  // that lays out), a calendar of twelve months ends where its unused
  // thirteenth begins, and the last year of a Chinese table takes its length
  // from the table itself.
  auto end = day_number_of(number, {year + 1, 1, 1});
  const bool twelve_months = number != hebrew && number != french_republican && number != chinese;
  if (!end && twelve_months) {
    end = layout.month_first[12];
  }
  if (!end && number == chinese && active_chinese_table() != nullptr) {
    if (const auto row = active_chinese_table()->row(year)) {
      std::int32_t length = 0;
      for (const int days : row->month_lengths) {
        length += days;
      }
      end = row->new_year + length;
    }
  }
  if (!end) {
    return std::nullopt;
  }
  layout.end_day = *end;
  for (std::size_t i = 0; i < 13; ++i) {
    const std::int32_t next = i < 12 ? layout.month_first[i + 1] : layout.end_day;
    layout.month_length[i] = next - layout.month_first[i];
    if (layout.month_length[i] < 0 || layout.month_length[i] > 31) {
      return std::nullopt; // years that do not join up: nothing to show
    }
  }
  return layout;
}

std::optional<std::string> date_problem(std::int32_t number, const date &d) {
  const std::string year_text = std::to_string(d.year);
  if (number == julian_gregorian) {
    if (d.year == 1582 && d.month == 10 && d.day >= 5 && d.day <= 14) {
      return "5 to 14 October 1582 are not dates of the julian-gregorian calendar: 4 October "
             "(Julian) was followed by 15 October (Gregorian)";
    }
    const bool julian_date = d.year < 1582 || (d.year == 1582 && d.month < 10);
    return date_problem(julian_date ? julian : gregorian, d);
  }
  const auto layout = layout_of(number, d.year);
  if (!layout) {
    return "year " + year_text + " is outside the " + year_range_text(number);
  }
  const auto month_index = static_cast<std::size_t>(d.month - 1);
  if (d.month < 1 || d.month > 13 || layout->month_length[month_index] == 0) {
    if (number == hebrew && d.month == 7) {
      return "month 7 (Adar II) does not exist in " + year_text +
             ", a common year; its months are 1 to 6 and 8 to 13";
    }
    if (number == chinese && d.month == 13) {
      return "month 13 does not exist in " + year_text +
             ", a year without a leap month; its months are 1 to 12";
    }
    return "month " + std::to_string(d.month) + " does not exist; the months of " + year_text +
           " are 1 to " + std::to_string(layout->months());
  }
  const std::int32_t length = layout->month_length[month_index];
  if (d.day < 1 || d.day > length) {
    return "day " + std::to_string(d.day) + " does not exist: month " + std::to_string(d.month) +
           " (" + month_name(*layout, d.month) + ") of " + year_text + " has " +
           std::to_string(length) + " days";
  }
  return std::nullopt;
}

std::string year_range_text(std::int32_t number) {
  const std::string title(calendar_title(as_calendar(number)));
  if (number == chinese) {
    const chinese_table *table = active_chinese_table();
    if (table == nullptr) {
      return "Chinese calendar: no Chinese year table is loaded";
    }
    return "years of the Chinese table (" + std::to_string(table->first_year()) + " to " +
           std::to_string(table->last_year()) + ")";
  }
  // The years that lay out form one range around year 1; a binary search
  // finds its ends, once per calendar (for messages only, on one thread).
  static std::array<std::optional<std::pair<std::int32_t, std::int32_t>>, 10> ranges;
  auto &range = ranges[static_cast<std::size_t>(number)];
  if (!range) {
    auto lays_out = [&](std::int64_t y) {
      return layout_of(number, static_cast<std::int32_t>(y)).has_value();
    };
    std::int64_t low_out = INT32_MIN, low_in = 1;
    while (low_in - low_out > 1) {
      const std::int64_t mid = low_out + (low_in - low_out) / 2;
      (lays_out(mid) ? low_in : low_out) = mid;
    }
    std::int64_t high_in = 1, high_out = INT32_MAX;
    while (high_out - high_in > 1) {
      const std::int64_t mid = high_in + (high_out - high_in) / 2;
      (lays_out(mid) ? high_in : high_out) = mid;
    }
    range = std::pair{static_cast<std::int32_t>(low_in), static_cast<std::int32_t>(high_in)};
  }
  return "years of the " + title + " calendar (" + std::to_string(range->first) + " to " +
         std::to_string(range->second) + ")";
}

std::string month_name(const year_layout &layout, std::int32_t position) {
  switch (layout.number) {
  case gregorian:
  case julian:
  case julian_gregorian:
    return std::string(pick(solar_months, 12, position));
  case hebrew:
    if (position == 6 && layout.hebrew_leap()) {
      return "Adar I";
    }
    return std::string(pick(hebrew_months, 13, position));
  case islamic:
    return std::string(pick(islamic_months, 12, position));
  case french_republican:
    return std::string(pick(french_months, 13, position));
  case persian:
  case persian_modern:
    return std::string(pick(persian_months, 12, position));
  case chinese: {
    const chinese_month month = chinese_month_at(layout, position);
    std::string name(month.leap ? "Leap month " : "Month ");
    name += std::to_string(month.month);
    return name;
  }
  default:
    return std::to_string(position);
  }
}

std::string short_month_name(const year_layout &layout, std::int32_t position) {
  switch (layout.number) {
  case gregorian:
  case julian:
  case julian_gregorian:
    return std::string(pick(solar_short, 12, position));
  case hebrew:
    if (position == 6 && layout.hebrew_leap()) {
      return "AdrI";
    }
    return std::string(pick(hebrew_short, 13, position));
  case islamic:
    return std::string(pick(islamic_short, 12, position));
  case french_republican:
    return std::string(pick(french_short, 13, position));
  case persian:
  case persian_modern:
    return std::string(pick(persian_short, 12, position));
  case chinese: {
    const chinese_month month = chinese_month_at(layout, position);
    std::string name(month.leap ? "L" : "M");
    name += std::to_string(month.month);
    return name;
  }
  default:
    return std::to_string(position);
  }
}

std::string named_date(const year_layout &layout, const date &d) {
  std::string text =
      std::to_string(d.day) + " " + month_name(layout, d.month) + " " + std::to_string(d.year);
  if (layout.number == julian_gregorian) {
    const std::int32_t day_number =
        layout.month_first[static_cast<std::size_t>(d.month - 1)] + d.day - 1;
    text += day_number <= last_julian_day_number ? " (Julian)" : " (Gregorian)";
  }
  return text;
}

int weekday(std::int32_t day_number) {
  // Day number 0 was a Monday.
  return static_cast<int>(((std::int64_t{day_number} % 7) + 7) % 7);
}

std::string_view weekday_name(std::int32_t day_number) {
  static constexpr std::string_view names[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                "Friday", "Saturday", "Sunday"};
  return names[weekday(day_number)];
}

} // namespace cli
