// Japanese era dates (令和8年12月25日): a view of the Gregorian calendar from
// 1 January 1873 (Meiji 6), when Japan adopted it, both ways and in the three
// ways people write them. Before 1873 Japan used a lunisolar calendar, which
// is not converted.
#ifndef TESSALY_SUPPORT_JAPANESE_ERAS_HPP
#define TESSALY_SUPPORT_JAPANESE_ERAS_HPP

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessaly::support {

struct gregorian_date {
  std::int32_t year = 0, month = 0, day = 0;
  friend constexpr auto operator<=>(const gregorian_date &, const gregorian_date &) = default;
};

struct japanese_era {
  std::string_view name;       // Hepburn, with macrons: "Shōwa"
  std::string_view ascii_name; // without: "Showa"
  std::string_view kanji;      // "昭和"
  std::string_view letter;     // the initial of forms: "S"
  std::int32_t year_one;       // the Gregorian year of its first year
  gregorian_date first_day;    // the first day it converts
};

// The eras in order; a new era is a row at the end (and its number is the
// next one). Meiji began on 23 October 1868, but its years before 6 were
// years of the lunisolar calendar: it converts from 1 January 1873.
inline constexpr japanese_era japanese_eras[] = {
    {"Meiji", "Meiji", "明治", "M", 1868, {1873, 1, 1}},
    {"Taishō", "Taisho", "大正", "T", 1912, {1912, 7, 30}},
    {"Shōwa", "Showa", "昭和", "S", 1926, {1926, 12, 25}},
    {"Heisei", "Heisei", "平成", "H", 1989, {1989, 1, 8}},
    {"Reiwa", "Reiwa", "令和", "R", 2019, {2019, 5, 1}},
};
inline constexpr std::int32_t japanese_era_count = std::size(japanese_eras);

consteval bool japanese_eras_follow_on() {
  for (std::size_t i = 0; i < std::size(japanese_eras); ++i) {
    const japanese_era &era = japanese_eras[i];
    if (era.year_one > era.first_day.year || (i > 0 && era.year_one != era.first_day.year)) {
      return false;
    }
    if (i > 0 && !(japanese_eras[i - 1].first_day < era.first_day)) {
      return false;
    }
    if (era.letter.size() != 1) {
      return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (japanese_eras[j].letter == era.letter) {
        return false;
      }
    }
  }
  return true;
}
static_assert(japanese_eras_follow_on(),
              "eras begin in order, each in the year it numbers 1 (the first may convert later), "
              "with a letter of their own");

// An era date: era number 1 (Meiji) to japanese_era_count, the year of the
// era (1 is written 元年) and the Gregorian month and day.
struct japanese_date {
  std::int32_t era = 0;
  std::int32_t year = 0;
  std::int32_t month = 0, day = 0;
  friend constexpr bool operator==(const japanese_date &, const japanese_date &) = default;
};

const japanese_era *japanese_era_of(std::int32_t era);

// The era date of a Gregorian date; nothing before 1 January 1873 or for a
// date that does not exist.
std::optional<japanese_date> japanese_of(const gregorian_date &date);
// The Gregorian date of an era date; nothing where japanese_problem has a
// message.
std::optional<gregorian_date> gregorian_of(const japanese_date &date);

// Why a Gregorian date has no era date ("... the lunisolar calendar Japan
// used until then is not converted"), or why an era date is not one ("Shōwa
// 65 does not exist: Shōwa ended on 7 January 1989 (Shōwa 64-01-07)").
std::optional<std::string> japanese_problem(const gregorian_date &date);
std::optional<std::string> japanese_problem(const japanese_date &date);

// The written forms: 令和8年12月25日 (元年 for the first year), R8.12.25 and
// Reiwa 8-12-25.
enum class japanese_form { kanji = 0, letter = 1, romaji = 2 };
std::string japanese_text(const japanese_date &date, japanese_form form);

// Reads any of the written forms (digits ASCII or full-width, 元 or 1 for
// the first year, the era's letter in either case, its name with or without
// macrons, blanks around the text) into an era date, or says why it cannot.
struct japanese_reading {
  std::optional<japanese_date> date;
  std::string problem;
};
japanese_reading read_japanese(std::string_view text);

// The era of a name in any form: "令和", "R" or "r", "Reiwa", "Shōwa" or
// "showa"; 0 for none.
std::int32_t japanese_era_named(std::string_view name);
// Why a name is no era's ("'Kyoho' is not a Japanese era; the eras are
// ..."), or nothing when it is one.
std::optional<std::string> japanese_era_name_problem(std::string_view name);

// Columns of Unix days, for hosts that convert many dates at once: through
// the library's vector calls a block at a time, the era found by comparing
// with each era's first day. Columns may share memory (a host converting in
// place): each block is read before any of it is written.
//
// The Unix day that stands for none, as from_calendar writes it: day number
// 0, thousands of years before 1873.
inline constexpr std::int32_t no_japanese_day = -2440588;
// The Unix day of an era's first day (1 January 1873 for Meiji), or
// no_japanese_day for an era outside 1 to japanese_era_count.
std::int32_t japanese_era_first_day(std::int32_t era);
// Era dates of Unix days; era, era_year, month and day 0 for a day without
// one (before 1873, or beyond the days the library converts).
void japanese_dates_of_days(std::size_t n, const std::int32_t *unix_days, std::int32_t *era,
                            std::int32_t *era_year, std::int32_t *month, std::int32_t *day);
// Unix days of era dates; no_japanese_day for what is not one (Shōwa 65,
// 30 February, an era that does not exist).
void days_of_japanese_dates(std::size_t n, const std::int32_t *era, const std::int32_t *era_year,
                            const std::int32_t *month, const std::int32_t *day,
                            std::int32_t *unix_days);
// Texts of Unix days in one form, in records of `width` bytes each padded
// with NULs (a text of exactly `width` bytes fills its record); a day
// without an era date, or whose text does not fit, leaves its record empty.
// Returns the number of texts written. `out` must not share memory with
// `unix_days`.
std::size_t japanese_texts_of_days(std::size_t n, const std::int32_t *unix_days, japanese_form form,
                                   char *out, std::size_t width);
// Unix days of texts in records of `width` bytes (each ending at its first
// NUL, or filling its record), read as read_japanese reads them;
// no_japanese_day for a text that is not an era date. Returns the number
// read. `unix_days` must not share memory with `texts`.
std::size_t days_of_japanese_texts(std::size_t n, const char *texts, std::size_t width,
                                   std::int32_t *unix_days);
// The same in records of `width` UTF-32 code points, as numpy's str arrays
// hold text.
std::size_t japanese_utf32_texts_of_days(std::size_t n, const std::int32_t *unix_days,
                                         japanese_form form, std::uint32_t *out, std::size_t width);
std::size_t days_of_japanese_utf32_texts(std::size_t n, const std::uint32_t *texts,
                                         std::size_t width, std::int32_t *unix_days);

} // namespace tessaly::support

#endif
