// Dates written with CLDR's names, eras and long date patterns, in the
// numerals of each locale. The patterns use CLDR's letters: d day, M month
// (MMM short and MMMM full names), y year, G era, U the year's name in the
// sixty-year cycle, r the Gregorian year in which the year begins, and
// quoted literal text.
#include "native_names.hpp"

#include "chinese_names.hpp"
#include "hindu.hpp"
#include "tessaly_support.hpp"

#include <tessaly.h>

#include <array>
#include <climits>
#include <span>

namespace tessaly::support {
namespace {

struct digit_system {
  std::string_view name;
  std::array<std::string_view, 10> digits;
};

struct native_calendar {
  std::string_view calendar; // the calendar list's name
  std::string_view locale;
  // Months named by their ordinary number (a leap month through a
  // pattern) rather than by position.
  bool by_ordinary_month;
  std::array<std::string_view, 13> months, leap_year_months, short_months, short_leap_year_months;
  std::string_view leap_month_pattern, short_leap_month_pattern, numeric_leap_month_pattern;
  std::array<std::string_view, 2> eras; // before and from the era's year 1 where two
  std::string_view pattern;
  std::string_view pattern_numbers; // "hebr": every number; "d=hanidays": the day
  std::string_view digits;          // the locale's default numbering system
  std::span<const std::string_view> cyclic_years;
};

#include "native_names.inc"

const native_calendar *native_row(std::int32_t number) {
  const calendar_entry *entry = calendar_of(number);
  if (entry == nullptr) {
    return nullptr;
  }
  for (const native_calendar &row : native_calendars) {
    if (row.calendar == entry->name) {
      return &row;
    }
  }
  return nullptr;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char &c : out) {
    c = c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return out;
}

// What a locale tag asks for: the calendar's own names or English, and
// the numbering system of an -u-nu- extension.
struct locale_choice {
  const native_calendar *row = nullptr; // null: English
  std::string numbers;                  // empty: the locale's own
  bool hindu = false;                   // a Hindu calendar's own script (no CLDR row)
};

// The Hindu calendars, which CLDR does not have: the lunisolar ones in Hindi
// (Devanagari), the Tamil one in Tamil, with the month, paksha and tithi
// names that almanacs print.
constexpr std::string_view hindu_locale(std::int32_t number) {
  return number == TESSALY_TAMIL ? "ta" : hindu::has_tithis(number) ? "hi" : "";
}
constexpr std::array<std::string_view, 12> hindi_months = {"चैत्र",      "वैशाख",   "ज्येष्ठ",  "आषाढ़",
                                                           "श्रावण",    "भाद्रपद", "आश्विन", "कार्तिक",
                                                           "मार्गशीर्ष", "पौष",    "माघ",   "फाल्गुन"};
constexpr std::array<std::string_view, 12> tamil_months_in_tamil = {
    "சித்திரை", "வைகாசி",   "ஆனி",    "ஆடி", "ஆவணி", "புரட்டாசி",
    "ஐப்பசி",   "கார்த்திகை", "மார்கழி", "தை",  "மாசி", "பங்குனி"};
constexpr std::array<std::string_view, 16> hindi_tithis = {
    "प्रतिपदा", "द्वितीया", "तृतीया",  "चतुर्थी",  "पंचमी",    "षष्ठी",   "सप्तमी",  "अष्टमी",
    "नवमी",    "दशमी",    "एकादशी", "द्वादशी", "त्रयोदशी", "चतुर्दशी", "पूर्णिमा", "अमावस्या"};

std::optional<locale_choice> choose(std::int32_t number, std::string_view tag) {
  if (calendar_of(number) == nullptr) {
    return std::nullopt;
  }
  std::string locale = lowered(tag);
  locale_choice choice;
  if (const auto extension = locale.find("-u-nu-"); extension != std::string::npos) {
    choice.numbers = locale.substr(extension + 6);
    locale.resize(extension);
    bool known = choice.numbers == "hebr" || choice.numbers == "hanidays";
    for (const digit_system &system : digit_systems) {
      known = known || system.name == choice.numbers;
    }
    if (!known) {
      return std::nullopt;
    }
  }
  const native_calendar *row = native_row(number);
  if (locale == "en") {
    return choice;
  }
  if (const std::string_view own = hindu_locale(number); !own.empty()) {
    const bool digits = choice.numbers.empty() || choice.numbers == "latn" ||
                        (own == "hi" && choice.numbers == "deva");
    if (!digits || (!locale.empty() && locale != "native" && locale != own)) {
      return std::nullopt;
    }
    choice.hindu = true;
    return choice;
  }
  if (locale.empty() || locale == "native") {
    choice.row = row;
    return choice;
  }
  if (row == nullptr || lowered(row->locale) != locale) {
    return std::nullopt;
  }
  choice.row = row;
  return choice;
}

const digit_system &digits_named(std::string_view name) {
  for (const digit_system &system : digit_systems) {
    if (system.name == name) {
      return system;
    }
  }
  return digit_systems[0];
}

std::string decimal(std::int64_t n, const digit_system &system, std::size_t width = 1) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  if (digits.size() < width) {
    digits.insert(0, width - digits.size(), '0');
  }
  std::string out = n < 0 ? "-" : "";
  for (const char c : digits) {
    out += system.digits[static_cast<std::size_t>(c - '0')];
  }
  return out;
}

// Hebrew numerals as dates have them: years of this millennium (5001 to
// 5999) without their thousands, as calendars print them; numbers beyond
// the table in decimal.
std::string hebrew_number(std::int64_t n) {
  if (n > 5000 && n < 6000) {
    n -= 5000;
  }
  if (n >= 1 && n <= static_cast<std::int64_t>(hebrew_numerals.size())) {
    return std::string(hebrew_numerals[static_cast<std::size_t>(n - 1)]);
  }
  return std::to_string(n);
}

// A number of one field: in the numbering system asked for, else the
// pattern's own for that field, else the locale's.
std::string number_text(std::int64_t n, char field, const native_calendar &row,
                        const std::string &numbers, std::size_t width = 1) {
  std::string system = numbers;
  if (system.empty()) {
    const std::string_view own = row.pattern_numbers;
    if (own.size() > 2 && own[1] == '=') {
      system = own[0] == field ? std::string(own.substr(2)) : std::string(row.digits);
    } else {
      system = own.empty() ? std::string(row.digits) : std::string(own);
    }
  }
  if (system == "hebr") {
    return hebrew_number(n);
  }
  if (system == "hanidays") {
    if (field == 'd' && n >= 1 && n <= 30) {
      return chinese_day_characters(static_cast<std::int32_t>(n));
    }
    system = row.digits;
  }
  return decimal(n, digits_named(system), width);
}

std::string with_pattern(std::string_view pattern, const std::string &value) {
  const auto at = pattern.find("{0}");
  if (pattern.empty() || at == std::string_view::npos) {
    return value;
  }
  return std::string(pattern.substr(0, at)) + value + std::string(pattern.substr(at + 3));
}

std::string month_text(const native_calendar &row, const year_layout &layout, std::int32_t position,
                       std::size_t letters, const std::string &numbers) {
  const auto index = static_cast<std::size_t>(position - 1);
  if (row.by_ordinary_month) {
    const ordinary_month month = ordinary_of(layout, position);
    if (month.month < 1 || month.month > 13) {
      return {};
    }
    const auto at = static_cast<std::size_t>(month.month - 1);
    if (letters <= 2) {
      const std::string text = number_text(month.month, 'M', row, numbers, letters);
      return month.leap ? with_pattern(row.numeric_leap_month_pattern, text) : text;
    }
    const std::string name(letters == 3 ? row.short_months[at] : row.months[at]);
    return month.leap
               ? with_pattern(letters == 3 ? row.short_leap_month_pattern : row.leap_month_pattern,
                              name)
               : name;
  }
  if (letters <= 2) {
    return number_text(position, 'M', row, numbers, letters);
  }
  const bool leap_year = layout.leap_position() != 0;
  const auto &names = letters == 3 ? (leap_year ? row.short_leap_year_months : row.short_months)
                                   : (leap_year ? row.leap_year_months : row.months);
  return std::string(names[index]);
}

std::size_t cycle_of(std::int32_t year) {
  const std::int64_t offset = (std::int64_t{year} - 4621) % 60; // 4621 (1984) is jiazi
  return static_cast<std::size_t>(offset < 0 ? offset + 60 : offset);
}

// The Gregorian year in which a year begins.
std::int64_t related_gregorian_year(const year_layout &layout) {
  if (const auto offset = gregorian_year_offset(layout.number)) {
    return std::int64_t{layout.year} - *offset;
  }
  std::int32_t day = -1, month = 0, year = 0;
  day_to_dmy(layout.first_day, &day, &month, &year, TESSALY_GREGORIAN - 1);
  return year;
}

// Spaces around a field that wrote nothing go with it.
void tidy(std::string &text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) {
      continue;
    }
    out += c;
  }
  while (!out.empty() && out.back() == ' ') {
    out.pop_back();
  }
  text = out;
}

std::string formatted(const native_calendar &row, const year_layout &layout, std::int32_t position,
                      std::int32_t day, const std::string &numbers) {
  const std::string_view pattern = row.pattern;
  const bool two_eras = !row.eras[1].empty();
  // With two eras, years before year 1 count back in the first.
  const std::int64_t era_year =
      two_eras && layout.year < 1 ? 1 - std::int64_t{layout.year} : layout.year;
  std::string text;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      const std::size_t end = pattern.find('\'', i + 1);
      const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
      text += stop == i + 1 ? "'" : std::string(pattern.substr(i + 1, stop - i - 1));
      i = stop + 1;
      continue;
    }
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      text += c;
      ++i;
      continue;
    }
    std::size_t letters = 1;
    while (i + letters < pattern.size() && pattern[i + letters] == c) {
      ++letters;
    }
    i += letters;
    switch (c) {
    case 'd':
      text += number_text(day, 'd', row, numbers, letters);
      break;
    case 'M':
    case 'L':
      text += month_text(row, layout, position, letters, numbers);
      break;
    case 'y':
      text += number_text(era_year, 'y', row, numbers);
      break;
    case 'r':
      text += number_text(related_gregorian_year(layout), 'r', row, numbers);
      break;
    case 'G':
      text += two_eras ? row.eras[layout.year < 1 ? 0 : 1] : row.eras[0];
      break;
    case 'U':
      if (!row.cyclic_years.empty()) {
        text += row.cyclic_years[cycle_of(layout.year)];
      }
      break;
    default:
      break; // fields that long dates do not have
    }
  }
  tidy(text);
  return text;
}

// A Hindu month in its calendar's own script: "अधिक श्रावण", "चैत्र शुक्ल"
// (a Vikram position that holds one half), "ஆடி".
std::string hindu_month_text(const year_layout &layout, std::int32_t position) {
  if (layout.number == TESSALY_TAMIL) {
    return position >= 1 && position <= 12
               ? std::string(tamil_months_in_tamil[static_cast<std::size_t>(position - 1)])
               : std::string();
  }
  const auto months = hindu::months_of(layout.number, layout.year);
  if (!months || position < 1 || position > months->count) {
    return {};
  }
  const auto &m = months->months[static_cast<std::size_t>(position - 1)];
  std::string name(hindi_months[static_cast<std::size_t>(m.name.name - 1)]);
  if (m.name.adhika) {
    return "अधिक " + name;
  }
  return m.halves == hindu::shukla    ? name + " शुक्ल"
         : m.halves == hindu::krishna ? name + " कृष्ण"
                                      : name;
}

// A Hindu date in its calendar's own script: "श्रावण कृष्ण अष्टमी, शक 1947",
// "... विक्रम संवत 2082" (an adhika day "(अधिक)"); "32 ஆடி 1947".
std::string hindu_date_text(const year_layout &layout, std::int32_t position, std::int32_t day,
                            const std::string &numbers) {
  const digit_system &digits = digits_named(numbers.empty() ? "latn" : numbers);
  if (layout.number == TESSALY_TAMIL) {
    return decimal(day, digits) + " " + hindu_month_text(layout, position) + " " +
           decimal(layout.year, digits);
  }
  const auto t = hindu::tithi_of_date(layout.number, layout.year, position, day);
  if (!t) {
    return {};
  }
  const std::size_t tithi =
      t->tithi == 15 && t->paksha == hindu::krishna ? 15 : static_cast<std::size_t>(t->tithi - 1);
  return (t->month.adhika ? "अधिक " : "") +
         std::string(hindi_months[static_cast<std::size_t>(t->month.name - 1)]) +
         (t->paksha == hindu::shukla ? " शुक्ल " : " कृष्ण ") + std::string(hindi_tithis[tithi]) +
         (t->adhika_day ? " (अधिक)" : "") +
         (layout.number == TESSALY_VIKRAM ? ", विक्रम संवत " : ", शक ") +
         decimal(layout.year, digits);
}

// The English form: the names the other functions give, in digits.
std::string english_date(const year_layout &layout, std::int32_t position, std::int32_t day) {
  const calendar_entry *entry = calendar_of(layout.number);
  if (entry != nullptr && entry->naming == month_naming::weeks) {
    return week_date_words(layout.year, position, day);
  }
  if (hindu::has_tithis(layout.number)) {
    // As people write it: "Shravana Krishna Ashtami, Shaka 1947".
    if (const auto t = hindu::tithi_of_date(layout.number, layout.year, position, day)) {
      return (t->month.adhika ? "Adhika " : "") +
             std::string(hindu_months[static_cast<std::size_t>(t->month.name - 1)]) + " " +
             hindu::tithi_name(t->paksha, t->tithi) + (t->adhika_day ? " (adhika day)" : "") +
             (layout.number == TESSALY_VIKRAM ? ", Vikram " : ", Shaka ") +
             std::to_string(layout.year);
    }
  }
  return std::to_string(day) + " " + month_name(layout, position) + " " +
         std::to_string(layout.year);
}

} // namespace

std::string_view native_locale(std::int32_t number) {
  if (const std::string_view own = hindu_locale(number); !own.empty()) {
    return own;
  }
  const native_calendar *row = native_row(number);
  return row != nullptr ? row->locale : std::string_view("en");
}

std::optional<std::string> native_month_name(std::int32_t number, std::int32_t year,
                                             std::int32_t position, std::string_view locale) {
  const auto choice = choose(number, locale);
  const auto layout = choice ? layout_of(number, year) : std::nullopt;
  if (!layout || !layout->uses(position)) {
    return std::nullopt;
  }
  if (choice->hindu) {
    return hindu_month_text(*layout, position);
  }
  if (choice->row == nullptr) {
    return month_name(*layout, position);
  }
  return month_text(*choice->row, *layout, position, 4, choice->numbers);
}

std::optional<std::string> native_date(std::int32_t number, std::int32_t year,
                                       std::int32_t position, std::int32_t day,
                                       std::string_view locale) {
  const auto choice = choose(number, locale);
  if (!choice || date_problem(number, year, position, day)) {
    return std::nullopt;
  }
  const auto layout = layout_of(number, year);
  if (!layout) {
    return std::nullopt;
  }
  if (choice->hindu) {
    return hindu_date_text(*layout, position, day, choice->numbers);
  }
  if (choice->row == nullptr) {
    return english_date(*layout, position, day);
  }
  return formatted(*choice->row, *layout, position, day, choice->numbers);
}

std::optional<std::string> native_year_name(std::int32_t number, std::int32_t year,
                                            std::string_view locale) {
  const auto choice = choose(number, locale);
  const native_calendar *row = native_row(number);
  if (!choice || row == nullptr || row->cyclic_years.empty()) {
    return std::nullopt;
  }
  if (choice->row == nullptr) {
    return chinese_year_name(year, true);
  }
  return std::string(row->cyclic_years[cycle_of(year)]);
}

} // namespace tessaly::support
