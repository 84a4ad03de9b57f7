// Japanese era dates both ways, their written forms and the messages that
// say why a date has none; Gregorian dates are checked through the library.
#include "japanese_eras.hpp"

#include "tessaly_support.hpp"

#include <tessaly.h>

#include <charconv>

namespace tessaly::support {
namespace {

// Shared by read_kanji and japanese_text, so the first year is read and written with the same
// character.
constexpr std::string_view first_year_kanji = "元";

// Gives "7 January 1989". The month indexes solar_months unchecked, so callers must pass a month
// from 1 to 12.
std::string long_date(const gregorian_date &date) {
  return std::to_string(date.day) + " " +
         std::string(solar_months[static_cast<std::size_t>(date.month - 1)]) + " " +
         std::to_string(date.year);
}

// Texts are built by appending: gcc 12 misreads a literal + std::string
// as an overlapping copy (-Wrestrict) when optimising.
std::string two_digits(std::int32_t n) {
  // Only 0 to 9 get a leading zero: 7 gives "07" and 12 stays "12". A negative number is written
  // as it is.
  std::string text(n >= 0 && n < 10 ? 1 : 0, '0');
  text += std::to_string(n);
  return text;
}

std::string quoted(std::string_view text) {
  std::string out = "'";
  out += text;
  out += "'";
  return out;
}

std::string era_year_text(const japanese_era &era, std::int64_t year) {
  return std::string(era.name) + " " + std::to_string(year);
}

// The era that a Gregorian date falls in, by the first days; 0 for none.
std::int32_t era_number_on(const gregorian_date &date) {
  // The table is in ascending order, so the last era that has begun by the date wins and the loop
  // must run to the end. 7 January 1989 is on or after the first days of eras 1 to 3 and gives 3;
  // the day after gives 4.
  std::int32_t found = 0;
  for (std::int32_t i = 0; i < japanese_era_count; ++i) {
    if (!(date < japanese_eras[i].first_day)) {
      found = i + 1;
    }
  }
  return found;
}

// The days of a Gregorian month through the library (month 13 of its
// layouts begins on the next 1 January); 0 for a month outside 1 to 12 or a
// year that does not lay out.
std::int32_t gregorian_month_length(std::int32_t year, std::int32_t month) {
  if (month < 1 || month > 12) {
    return 0;
  }
  // The length is the distance between the first days of two neighbouring months, so leap years
  // need no rule here. Both lookups can come back empty, hence the test before they are
  // dereferenced.
  const auto start = day_number_of(TESSALY_GREGORIAN, year, month, 1);
  const auto next = day_number_of(TESSALY_GREGORIAN, year, month + 1, 1);
  return start && next ? *next - *start : 0;
}

bool before_japanese_calendar(const gregorian_date &date) {
  return date < japanese_eras[0].first_day;
}

// `what` is the date already written out, since callers hold either a Gregorian or an era date.
// The year in brackets is derived from the table: 1873 - 1868 + 1 gives "Meiji 6".
std::string lunisolar_message(const std::string &what) {
  const japanese_era &first = japanese_eras[0];
  return what + " is before " + long_date(first.first_day) + " (" + std::string(first.name) + " " +
         std::to_string(first.first_day.year - first.year_one + 1) +
         "), when Japan adopted the Gregorian calendar: the lunisolar calendar Japan used until "
         "then is not converted";
}

std::string iso_text(const gregorian_date &date) {
  return std::to_string(date.year) + "-" + two_digits(date.month) + "-" + two_digits(date.day);
}

// ASCII digits for full-width ones (U+FF10 to U+FF19), and the full-width
// space for a blank.
std::string with_ascii_digits(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    // Both characters take three bytes in UTF-8, so i + 2 must be inside the text before they are
    // looked at. Bytes EF BC 98 give 0x98 - 0x90 = 8, written '8'. Skipping 2 here plus the loop's
    // own step passes the whole character.
    if (i + 2 < text.size() && byte(i) == 0xEF && byte(i + 1) == 0xBC && byte(i + 2) >= 0x90 &&
        byte(i + 2) <= 0x99) {
      out += static_cast<char>('0' + (byte(i + 2) - 0x90));
      i += 2;
    } else if (i + 2 < text.size() && byte(i) == 0xE3 && byte(i + 1) == 0x80 &&
               byte(i + 2) == 0x80) {
      out += ' ';
      i += 2;
    } else {
      // Other text is copied byte by byte. In valid UTF-8 a continuation byte is never 0xEF or
      // 0xE3, so neither match above can start in the middle of a kanji.
      out += text[i];
    }
  }
  return out;
}

// The result is a view into the caller's text, which must outlive it. Text of nothing but blanks
// gives an empty view.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Reads the digits at the front of `text`, moving past them.
std::optional<std::int32_t> take_number(std::string_view &text) {
  std::size_t length = 0;
  while (length < text.size() && text[length] >= '0' && text[length] <= '9') {
    ++length;
  }
  std::int32_t value = 0;
  // Parsing is limited to the run of digits counted above, so a minus sign is refused, though
  // from_chars would take one. A number too large for 32 bits sets an error and gives nothing,
  // with `text` left where it was. Leading zeros are accepted: "08" reads as 8.
  const auto [end, error] = std::from_chars(text.data(), text.data() + length, value);
  if (length == 0 || error != std::errc{}) {
    return std::nullopt;
  }
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// Moves past `expected` only when the text starts with it; on a mismatch the view is unchanged, so
// a caller can go on to try something else at the same place.
bool take(std::string_view &text, std::string_view expected) {
  if (!text.starts_with(expected)) {
    return false;
  }
  text.remove_prefix(expected.size());
  return true;
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names compared without case, Ō and ō alike.
std::string folded(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Ō is more than one byte in UTF-8, so it is matched as a string and its remaining bytes are
    // skipped. lower changes A to Z alone and would leave it as a capital. "SHŌWA" and "Shōwa"
    // both become "shōwa".
    if (name.substr(i).starts_with("Ō")) {
      out += "ō";
      i += std::string_view("Ō").size() - 1;
    } else {
      out += lower(name[i]);
    }
  }
  return out;
}

// month SEPARATOR day, the rest of an era date.
std::optional<japanese_date> month_and_day(std::int32_t era, std::int32_t year,
                                           std::string_view rest, char separator) {
  const auto month = take_number(rest);
  if (!month || !take(rest, std::string_view(&separator, 1))) {
    return std::nullopt;
  }
  const auto day = take_number(rest);
  // Text left over after the day makes the whole date unreadable. Ranges are not checked here:
  // month 13 passes, and read_japanese leaves it to japanese_problem to refuse.
  if (!day || !rest.empty()) {
    return std::nullopt;
  }
  return japanese_date{era, year, *month, *day};
}

// Once an era's kanji has matched, a failure further on ends the reading instead of trying the
// next era. 令和元年5月1日 becomes era 5, year 1, month 5, day 1. As in month_and_day, whether the date
// exists is left to the caller.
std::optional<japanese_date> read_kanji(std::string_view text) {
  for (std::int32_t i = 0; i < japanese_era_count; ++i) {
    std::string_view rest = text;
    if (!take(rest, japanese_eras[i].kanji)) {
      continue;
    }
    // 元 is tried first; where it is absent `rest` has not moved, so take_number starts at the same
    // place and also accepts 1 for the first year.
    std::optional<std::int32_t> year = take(rest, first_year_kanji) ? 1 : take_number(rest);
    if (!year || !take(rest, "年")) {
      return std::nullopt;
    }
    const auto month = take_number(rest);
    if (!month || !take(rest, "月")) {
      return std::nullopt;
    }
    const auto day = take_number(rest);
    if (!day || !take(rest, "日") || !rest.empty()) {
      return std::nullopt;
    }
    return japanese_date{i + 1, *year, *month, *day};
  }
  return std::nullopt;
}

std::optional<japanese_date> read_letter(std::string_view text) {
  // The loop below reads text[0], which needs at least one byte.
  if (text.empty()) {
    return std::nullopt;
  }
  for (std::int32_t i = 0; i < japanese_era_count; ++i) {
    // The header's static_assert gives each era a letter of its own, so the first match settles
    // the era. "Reiwa 8-12-25" also matches R, but then finds no digit after it and gives nothing,
    // which lets read_japanese go on to the form with a name.
    if (lower(text[0]) != lower(japanese_eras[i].letter[0])) {
      continue;
    }
    std::string_view rest = text.substr(1);
    const auto year = take_number(rest);
    if (!year || !take(rest, ".")) {
      return std::nullopt;
    }
    return month_and_day(i + 1, *year, rest, '.');
  }
  return std::nullopt;
}

// The era of a name, with or without macrons; 0 for none.
std::int32_t era_named(std::string_view name) {
  // Both sides are folded, so "SHOWA" meets the ASCII name and "SHŌWA" the one with macrons.
  // Blanks are not removed here; japanese_era_named trims first.
  const std::string wanted = folded(name);
  for (std::int32_t i = 0; i < japanese_era_count; ++i) {
    if (wanted == folded(japanese_eras[i].name) || wanted == folded(japanese_eras[i].ascii_name)) {
      return i + 1;
    }
  }
  return 0;
}

std::string era_list() {
  std::string names;
  for (std::int32_t i = 0; i < japanese_era_count; ++i) {
    // Gives "Meiji, Taishō, Shōwa, Heisei and Reiwa". It is built from the table, so a new row
    // appears in the messages by itself.
    names += i == 0 ? "" : i + 1 == japanese_era_count ? " and " : ", ";
    names += japanese_eras[i].name;
  }
  return names;
}

std::string not_an_era(std::string_view name) {
  return quoted(name) + " is not a Japanese era; the eras are " + era_list() +
         " (dates from 1 January 1873)";
}

} // namespace

std::optional<std::string> japanese_era_name_problem(std::string_view name) {
  if (japanese_era_named(name) != 0) {
    return std::nullopt;
  }
  return not_an_era(trimmed(name));
}

std::int32_t japanese_era_named(std::string_view name) {
  const std::string_view wanted = trimmed(name);
  for (std::int32_t i = 0; i < japanese_era_count; ++i) {
    const japanese_era &era = japanese_eras[i];
    // Kanji must match exactly and a letter in either case. The size test comes before wanted[0],
    // so an empty name never has its first byte read; it matches no era and ends as 0.
    if (wanted == era.kanji || (wanted.size() == 1 && lower(wanted[0]) == lower(era.letter[0]))) {
      return i + 1;
    }
  }
  return era_named(wanted);
}

const japanese_era *japanese_era_of(std::int32_t era) {
  return era >= 1 && era <= japanese_era_count ? &japanese_eras[era - 1] : nullptr;
}

std::optional<std::string> japanese_problem(const gregorian_date &date) {
  // A month outside 1 to 12 or a year that does not lay out has length 0, so this one test refuses
  // those dates as well as a day past the month's end. It also makes the month fit for long_date
  // below.
  if (date.day < 1 || date.day > gregorian_month_length(date.year, date.month)) {
    return date_problem(TESSALY_GREGORIAN, date.year, date.month, date.day);
  }
  if (before_japanese_calendar(date)) {
    return lunisolar_message(long_date(date));
  }
  return std::nullopt;
}

std::optional<japanese_date> japanese_of(const gregorian_date &date) {
  if (japanese_problem(date)) {
    return std::nullopt;
  }
  // japanese_problem has refused dates before the first era, so the number is at least 1 and the
  // index below is valid. 25 December 2026 falls in era 5 and gives year 2026 - 2019 + 1 = 8.
  const std::int32_t era = era_number_on(date);
  return japanese_date{era, date.year - japanese_eras[era - 1].year_one + 1, date.month, date.day};
}

// The order of the checks matters: the era before its row is used, the year before it is narrowed
// to 32 bits, the month before it indexes solar_months, and the day before the date is compared
// with the eras' first days. Only a date that exists in the Gregorian calendar reaches that last
// comparison.
std::optional<std::string> japanese_problem(const japanese_date &date) {
  const japanese_era *era = japanese_era_of(date.era);
  if (era == nullptr) {
    return "there is no era number " + std::to_string(date.era) + " (eras are 1, " +
           std::string(japanese_eras[0].name) + ", to " + std::to_string(japanese_era_count) +
           ", " + std::string(japanese_eras[japanese_era_count - 1].name) + ")";
  }
  if (date.year < 1) {
    return era_year_text(*era, date.year) +
           " does not exist: an era's years begin at 1 (元年, the first year)";
  }
  std::int32_t first_year = 0, last_year = 0;
  year_range_of(TESSALY_GREGORIAN, first_year, last_year);
  // Worked out in 64 bits because an era year near the 32-bit limit would overflow once the era's
  // first year is added. The cast further down is made only after the upper bound has been
  // checked.
  const std::int64_t year = std::int64_t{era->year_one} + date.year - 1;
  if (year > last_year) {
    return era_year_text(*era, date.year) + " would be the Gregorian year " + std::to_string(year) +
           ", after the last the library converts (" + std::to_string(last_year) + ")";
  }
  const gregorian_date gregorian{static_cast<std::int32_t>(year), date.month, date.day};
  const std::string year_text = era_year_text(*era, date.year) + " (" + std::to_string(year) + ")";
  if (date.month < 1 || date.month > 12) {
    return "month " + std::to_string(date.month) + " does not exist; the months of " + year_text +
           " are 1 to 12";
  }
  const std::int32_t length = gregorian_month_length(gregorian.year, date.month);
  if (date.day < 1 || date.day > length) {
    return "day " + std::to_string(date.day) + " does not exist: month " +
           std::to_string(date.month) + " (" +
           std::string(solar_months[static_cast<std::size_t>(date.month - 1)]) + ") of " +
           year_text + " has " + std::to_string(length) + " days";
  }
  // The era the day really belongs to, 0 before 1873. With era years starting at 1, only Meiji 1
  // to 5 can give 0, as Meiji is the one era whose year 1 lies before its first converted day.
  const std::int32_t actual = before_japanese_calendar(gregorian) ? 0 : era_number_on(gregorian);
  if (actual == date.era) {
    return std::nullopt;
  }
  const std::string written = japanese_text(date, japanese_form::romaji);
  if (actual == 0) {
    return lunisolar_message(written + " (" + iso_text(gregorian) + ")");
  }
  // The same day in the era it belongs to, for the end of the message: Shōwa 65-01-01 is 1 January
  // 1990, which is Heisei 1990 - 1989 + 1 = 2.
  const japanese_date instead{actual, gregorian.year - japanese_eras[actual - 1].year_one + 1,
                              date.month, date.day};
  const std::string then =
      long_date(gregorian) + " is " + japanese_text(instead, japanese_form::romaji);
  // The date lies in the era's first year but before its first day. Heisei 1-01-07 is 7 January
  // 1989, still era 3, so the message says when Heisei began and names Shōwa 64-01-07.
  if (actual < date.era) {
    return written + " does not exist: " + std::string(era->name) + " began on " +
           long_date(era->first_day) + "; " + then;
  }
  const gregorian_date last_day = [&] {
    // Here the day belongs to a later era, so a next one exists. Era numbers start at 1 and the
    // table at 0, so index date.era is already the next era's row.
    const gregorian_date next = japanese_eras[date.era].first_day;
    const auto day = day_number_of(TESSALY_GREGORIAN, next.year, next.month, next.day);
    std::int32_t y = 0, m = 0, d = 0;
    // Stepping back through the day number lets the library cross month and year ends. For Shōwa,
    // the day before 8 January 1989 is 7 January 1989, written as year 1989 - 1926 + 1 = 64.
    day_to_dmy(*day - 1, &d, &m, &y, TESSALY_GREGORIAN - 1);
    return gregorian_date{y, m, d};
  }();
  const japanese_date last{date.era, last_day.year - era->year_one + 1, last_day.month,
                           last_day.day};
  return written + " does not exist: " + std::string(era->name) + " ended on " +
         long_date(last_day) + " (" + japanese_text(last, japanese_form::romaji) + "); " + then;
}

std::optional<gregorian_date> gregorian_of(const japanese_date &date) {
  if (japanese_problem(date)) {
    return std::nullopt;
  }
  // The check above makes the era a valid index and keeps the year within the library's range.
  return gregorian_date{japanese_eras[date.era - 1].year_one + date.year - 1, date.month, date.day};
}

// Only the era is checked, and an unknown one gives an empty text. The rest is written as given,
// which japanese_problem relies on to name dates that do not exist, such as Shōwa 65-01-01.
std::string japanese_text(const japanese_date &date, japanese_form form) {
  const japanese_era *era = japanese_era_of(date.era);
  if (era == nullptr) {
    return {};
  }
  const std::string year = std::to_string(date.year);
  switch (form) {
  case japanese_form::kanji:
    // Only the kanji form has a special first year; the other two write 1, as in R1.5.1.
    return std::string(era->kanji) + (date.year == 1 ? std::string(first_year_kanji) : year) +
           "年" + std::to_string(date.month) + "月" + std::to_string(date.day) + "日";
  case japanese_form::letter:
    return std::string(era->letter) + year + "." + std::to_string(date.month) + "." +
           std::to_string(date.day);
  case japanese_form::romaji:
    break;
  }
  return std::string(era->name) + " " + year + "-" + two_digits(date.month) + "-" +
         two_digits(date.day);
}

japanese_reading read_japanese(std::string_view text) {
  // `ascii` owns the bytes that `input` and the views cut from it point into, so it has to live
  // until the reading is done.
  const std::string ascii = with_ascii_digits(text);
  const std::string_view input = trimmed(ascii);
  std::optional<japanese_date> date = read_kanji(input);
  if (!date) {
    date = read_letter(input);
  }
  if (!date) {
    // Name, blanks, year-month-day.
    const auto blank = input.find_first_of(" \t");
    if (blank != std::string_view::npos) {
      const std::string_view name = input.substr(0, blank);
      // Trimming again allows several blanks between the name and the year.
      std::string_view rest = trimmed(input.substr(blank));
      const std::int32_t era = era_named(name);
      if (era == 0) {
        // Stops here so that the message can name the unknown era and list the known ones, instead
        // of the general one below.
        return {std::nullopt, not_an_era(name)};
      }
      if (const auto year = take_number(rest); year && take(rest, "-")) {
        date = month_and_day(era, *year, rest, '-');
      }
    }
  }
  if (!date) {
    // Quotes the text as it was given, with full-width digits unconverted.
    return {std::nullopt, quoted(trimmed(text)) +
                              " is not a Japanese era date: write it 令和8年12月25日, R8.12.25 "
                              "or Reiwa 8-12-25"};
  }
  // A well-formed text can still name a day that does not exist, such as R8.2.30. Because of this
  // check a returned date has a valid era and a Gregorian year in range, which each_reading uses
  // without checking again.
  if (auto problem = japanese_problem(*date)) {
    return {std::nullopt, *problem};
  }
  return {date, {}};
}

} // namespace tessaly::support
