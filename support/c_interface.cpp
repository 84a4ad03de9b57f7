// The C interface of the support library over its C++ one.
#include "date_checks.hpp"
#include "hindu.hpp"
#include "holidays.hpp"
#include "japanese_eras.hpp"
#include "native_names.hpp"
#include "tessaly_support.hpp"

#include <tessaly_support.h>

#include <algorithm>
#include <cstring>

namespace {

// snprintf-style: as much of the text as fits and a NUL, and its whole
// length.
size_t copy_text(const std::string &text, char *out, size_t size) {
  // A null buffer or a size of 0 only measures the text, and the size test also keeps size - 1
  // from wrapping. With size 4, "Tishri" is stored as "Tis" and a NUL while 6 is returned, so a
  // result of size or more means the text was cut. Sizes count bytes, not characters.
  if (out != nullptr && size > 0) {
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
  }
  return text.size();
}

const tessaly::support::calendar_entry *entry_of(int32_t number) {
  return tessaly::support::calendar_of(number);
}

} // namespace

extern "C" {

int32_t tessaly_calendar_count(void) {
  // Numbers run from 1 to this count inclusive, so a loop over the calendars starts at 1, not 0.
  return tessaly::support::calendar_count;
}

const char *tessaly_calendar_name(int32_t number) {
  const auto *entry = entry_of(number);
  // data() drops the view's length, so C callers depend on the NUL that ends the string literal in
  // the row; a row whose name was a slice of a longer string would run on past its end. The text
  // is static and not the caller's to free.
  return entry != nullptr ? entry->name.data() : nullptr;
}

const char *tessaly_calendar_title(int32_t number) {
  const auto *entry = entry_of(number);
  return entry != nullptr ? entry->title.data() : nullptr;
}

int32_t tessaly_calendar_number(const char *name) {
  // No row has number 0, so the 0 given for a null name cannot be taken for a calendar.
  return name != nullptr ? tessaly::support::calendar_number_of(name) : 0;
}

int tessaly_calendar_years(int32_t number, int32_t *first, int32_t *last) {
  std::int32_t f = 0, l = 0;
  // The range is asked for rather than read from the row, because the Chinese row holds 0 and 0
  // and takes its years from a table. The results go through locals, so the caller's values stay
  // as they were on failure, and either pointer may be null.
  if (!tessaly::support::year_range_of(number, f, l)) {
    return 0;
  }
  if (first != nullptr) {
    *first = f;
  }
  if (last != nullptr) {
    *last = l;
  }
  return 1;
}

int32_t tessaly_calendar_positions(int32_t number) {
  const auto *entry = tessaly::support::calendar_of(number);
  // This is the calendar's number of position slots, not the months of one year: 13 unless the row
  // says otherwise, as with 53 for ISO weeks, 20 for Bahá'í and 16 for Vikram. An unlisted number
  // gives 0.
  return entry != nullptr ? entry->positions : 0;
}

int tessaly_year_of(int32_t number, int32_t year, tessaly_year *out) {
  const auto layout = tessaly::support::layout_of(number, year);
  // On failure nothing is written to out, so its old contents must not be read after a 0.
  if (!layout || out == nullptr) {
    return 0;
  }
  out->number = layout->number;
  out->year = layout->year;
  out->first_day = layout->first_day;
  out->end_day = layout->end_day;
  // The C struct's arrays are sized by the C constant and the loop below runs to the C++ one. If
  // one were changed alone, the loop would overrun an array or leave its end unset, so the build
  // stops instead.
  static_assert(TESSALY_MOST_MONTH_POSITIONS == tessaly::support::most_month_positions);
  // All 53 slots are copied, even for a calendar of 13 positions; out->positions tells the caller
  // how many belong to the calendar.
  for (std::size_t i = 0; i < tessaly::support::most_month_positions; ++i) {
    out->month_first[i] = layout->month_first[i];
    out->month_length[i] = layout->month_length[i];
  }
  out->leap_position = layout->leap_position();
  // The row is used without a null test, which relies on layout_of giving a layout only for
  // numbers in the list.
  out->positions = tessaly::support::calendar_of(number)->positions;
  return 1;
}

size_t tessaly_month_name(int32_t number, int32_t year, int32_t month, char *out, size_t size) {
  const auto layout = tessaly::support::layout_of(number, year);
  // A year that does not lay out gives an empty text and the result 0, with the buffer still
  // terminated when there is one.
  return copy_text(layout ? tessaly::support::month_name(*layout, month) : std::string{}, out,
                   size);
}

size_t tessaly_month_short_name(int32_t number, int32_t year, int32_t month, char *out,
                                size_t size) {
  const auto layout = tessaly::support::layout_of(number, year);
  return copy_text(layout ? tessaly::support::short_month_name(*layout, month) : std::string{}, out,
                   size);
}

size_t tessaly_date_problem(int32_t number, int32_t year, int32_t month, int32_t day, char *out,
                            size_t size) {
  const auto problem = tessaly::support::date_problem(number, year, month, day);
  // No problem becomes an empty text of length 0, so a caller can test the result against 0
  // without passing a buffer. The other calls here that report a problem as text and return its
  // length work the same way.
  return copy_text(problem ? *problem : std::string{}, out, size);
}

size_t tessaly_calendar_name_problem(const char *name, char *out, size_t size) {
  // A null name is put through the same check as an empty one, so it gets that check's answer
  // rather than being read.
  const auto problem = name != nullptr ? tessaly::support::calendar_name_problem(name)
                                       : tessaly::support::calendar_name_problem("");
  return copy_text(problem ? *problem : std::string{}, out, size);
}

int32_t tessaly_ordinary_month(int32_t number, int32_t year, int32_t position, int *leap) {
  const auto layout = tessaly::support::layout_of(number, year);
  // A year that does not lay out yields a value-initialised ordinary_month, and *leap is still
  // written from it. This differs from the calls that leave their outputs alone on failure.
  const auto month = layout ? tessaly::support::ordinary_of(*layout, position)
                            : tessaly::support::ordinary_month{};
  if (leap != nullptr) {
    *leap = month.leap ? 1 : 0;
  }
  return month.month;
}

int32_t tessaly_month_position(int32_t number, int32_t year, int32_t ordinary, int leap) {
  const auto layout = tessaly::support::layout_of(number, year);
  return layout ? tessaly::support::position_of(*layout, {ordinary, leap != 0}) : 0;
}

void tessaly_ordinary_months(int32_t number, size_t n, const int32_t *year, const int32_t *position,
                             int32_t *ordinary, unsigned char *leap) {
  // The arrays are handed on with no null test at this level, unlike the optional outputs of the
  // single-date calls. Each must have room for n elements.
  tessaly::support::ordinary_months(number, n, year, position, ordinary, leap);
}

void tessaly_month_positions(int32_t number, size_t n, const int32_t *year, const int32_t *ordinary,
                             const unsigned char *leap, int32_t *position) {
  tessaly::support::month_positions(number, n, year, ordinary, leap, position);
}

size_t tessaly_ordinary_date_problem(int32_t number, int32_t year, int32_t ordinary, int leap,
                                     int32_t day, char *out, size_t size) {
  const auto problem =
      tessaly::support::ordinary_date_problem(number, year, {ordinary, leap != 0}, day);
  return copy_text(problem ? *problem : std::string{}, out, size);
}

int tessaly_gregorian_year_offset(int32_t number, int32_t *offset) {
  const auto found = tessaly::support::gregorian_year_offset(number);
  // The offset is written only when there is one, so the return value has to be checked first. A
  // year is the Gregorian year in which it begins plus the offset: for the Chinese calendar 2025 +
  // 2637 = 4662.
  if (found && offset != nullptr) {
    *offset = *found;
  }
  return found ? 1 : 0;
}

void tessaly_check_dates(int32_t number, size_t n, const int32_t *year, const int32_t *month,
                         const int32_t *day, int32_t *unix_days, unsigned char *problem) {
  // Here problem is an array of bytes filled for the dates, not a text buffer with a size as in
  // tessaly_date_problem; the wording for a single date comes from that call.
  tessaly::support::check_dates(number, n, year, month, day, unix_days, problem);
}

void tessaly_check_ordinary_dates(int32_t number, size_t n, const int32_t *year,
                                  const int32_t *ordinary, const unsigned char *leap,
                                  const int32_t *day, int32_t *unix_days, unsigned char *problem) {
  tessaly::support::check_ordinary_dates(number, n, year, ordinary, leap, day, unix_days, problem);
}

const char *tessaly_native_locale(int32_t number) {
  // The list is consulted first, so native_locale is asked only about listed calendars. As only
  // the pointer is returned, the text behind it has to end in a NUL and outlive this call.
  return entry_of(number) != nullptr ? tessaly::support::native_locale(number).data() : nullptr;
}

size_t tessaly_native_month_name(int32_t number, int32_t year, int32_t month, const char *locale,
                                 char *out, size_t size) {
  const auto name =
      tessaly::support::native_month_name(number, year, month, locale != nullptr ? locale : "");
  // A missing name comes out as an empty text with length 0, so the caller sees no difference
  // between no name and an empty one.
  return copy_text(name.value_or(std::string{}), out, size);
}

size_t tessaly_native_date(int32_t number, int32_t year, int32_t month, int32_t day,
                           const char *locale, char *out, size_t size) {
  const auto text =
      tessaly::support::native_date(number, year, month, day, locale != nullptr ? locale : "");
  return copy_text(text.value_or(std::string{}), out, size);
}

size_t tessaly_native_year_name(int32_t number, int32_t year, const char *locale, char *out,
                                size_t size) {
  const auto name =
      tessaly::support::native_year_name(number, year, locale != nullptr ? locale : "");
  return copy_text(name.value_or(std::string{}), out, size);
}

int tessaly_calendar_has_holidays(int32_t number) {
  return tessaly::support::has_holidays(number) ? 1 : 0;
}

void tessaly_use_chinese_table(const void *table) {
  // The Chinese row carries no fixed years, so the years that lay out for it depend on the year
  // table and not on the list.
  tessaly::support::use_chinese_table(table);
}

int32_t tessaly_japanese_era_count(void) {
  return tessaly::support::japanese_era_count;
}

const char *tessaly_japanese_era_name(int32_t era, int form) {
  const auto *entry = tessaly::support::japanese_era_of(era);
  // An unknown era and an unknown form both end in null, so the caller cannot tell from the result
  // which argument was wrong.
  if (entry == nullptr) {
    return nullptr;
  }
  switch (form) {
  case TESSALY_JAPANESE_KANJI:
    return entry->kanji.data();
  case TESSALY_JAPANESE_LETTER:
    return entry->letter.data();
  case TESSALY_JAPANESE_ROMAJI:
    return entry->name.data();
  default:
    return nullptr;
  }
}

int tessaly_japanese_from_gregorian(int32_t year, int32_t month, int32_t day, int32_t *era,
                                    int32_t *era_year) {
  const auto date = tessaly::support::japanese_of({year, month, day});
  // Nothing is written when the date has no Japanese form, and on success either output may be
  // null for a caller that wants only the other.
  if (!date) {
    return 0;
  }
  if (era != nullptr) {
    *era = date->era;
  }
  if (era_year != nullptr) {
    *era_year = date->year;
  }
  return 1;
}

int tessaly_japanese_to_gregorian(int32_t era, int32_t era_year, int32_t month, int32_t day,
                                  int32_t *year) {
  const auto date = tessaly::support::gregorian_of({era, era_year, month, day});
  if (!date) {
    return 0;
  }
  // Only the year is handed back; the month and day of the converted date are not.
  if (year != nullptr) {
    *year = date->year;
  }
  return 1;
}

size_t tessaly_japanese_problem(int32_t year, int32_t month, int32_t day, char *out, size_t size) {
  // The date type is spelled out because japanese_problem is called with both kinds of date,
  // Gregorian here and Japanese in tessaly_japanese_era_problem, and the type says which is meant.
  const auto problem =
      tessaly::support::japanese_problem(tessaly::support::gregorian_date{year, month, day});
  return copy_text(problem ? *problem : std::string{}, out, size);
}

size_t tessaly_japanese_era_problem(int32_t era, int32_t era_year, int32_t month, int32_t day,
                                    char *out, size_t size) {
  const auto problem = tessaly::support::japanese_problem(
      tessaly::support::japanese_date{era, era_year, month, day});
  return copy_text(problem ? *problem : std::string{}, out, size);
}

size_t tessaly_japanese_text(int32_t year, int32_t month, int32_t day, int form, char *out,
                             size_t size) {
  const auto date = tessaly::support::japanese_of({year, month, day});
  // The test needs KANJI to be the lowest form constant and ROMAJI the highest. The cast below
  // carries the number over unchanged, so the C constants must keep the same values as the
  // japanese_form enumerators.
  const bool known_form = form >= TESSALY_JAPANESE_KANJI && form <= TESSALY_JAPANESE_ROMAJI;
  return copy_text(date && known_form
                       ? tessaly::support::japanese_text(
                             *date, static_cast<tessaly::support::japanese_form>(form))
                       : std::string{},
                   out, size);
}

int tessaly_japanese_read(const char *text, int32_t *year, int32_t *month, int32_t *day,
                          char *problem, size_t size) {
  const auto reading = tessaly::support::read_japanese(text != nullptr ? text : "");
  // Two steps must both succeed: reading the text into an era date, then converting that date to a
  // Gregorian one. A date that reads well but does not convert still counts as a failure.
  const auto date = reading.date ? tessaly::support::gregorian_of(*reading.date) : std::nullopt;
  // This runs before the early return so that a failure's message reaches the caller, and on
  // success it empties the buffer so that no earlier message lingers. The message's full length is
  // not reported, unlike in the calls that return it.
  copy_text(date ? std::string{} : reading.problem, problem, size);
  if (!date) {
    return 0;
  }
  if (year != nullptr) {
    *year = date->year;
  }
  if (month != nullptr) {
    *month = date->month;
  }
  if (day != nullptr) {
    *day = date->day;
  }
  return 1;
}

// tessaly_japanese_era_first_day passes the C++ value through, while tessaly_japanese_era_last_day
// returns the C constant. They must be equal for callers to have one value to compare against.
static_assert(TESSALY_JAPANESE_NO_DAY == tessaly::support::no_japanese_day);

int32_t tessaly_japanese_era_number(const char *name) {
  return name != nullptr ? tessaly::support::japanese_era_named(name) : 0;
}

size_t tessaly_japanese_era_name_problem(const char *name, char *out, size_t size) {
  const auto problem = tessaly::support::japanese_era_name_problem(name != nullptr ? name : "");
  return copy_text(problem.value_or(std::string{}), out, size);
}

int32_t tessaly_japanese_era_first_day(int32_t era) {
  return tessaly::support::japanese_era_first_day(era);
}

int32_t tessaly_japanese_era_last_day(int32_t era) {
  // The last era in the list has no successor to end it, hence the strict upper bound, which also
  // keeps era + 1 within the list. An era followed by one that begins on day 6947 ends on day
  // 6946.
  const bool ended = era >= 1 && era < tessaly::support::japanese_era_count;
  return ended ? tessaly::support::japanese_era_first_day(era + 1) - 1 : TESSALY_JAPANESE_NO_DAY;
}

void tessaly_to_japanese(size_t n, const int32_t *unix_days, int32_t *era, int32_t *era_year,
                         int32_t *month, int32_t *day) {
  // With n of 0 the arrays are not passed on at all, so an empty batch may come with null
  // pointers.
  if (n > 0) {
    tessaly::support::japanese_dates_of_days(n, unix_days, era, era_year, month, day);
  }
}

void tessaly_from_japanese(size_t n, const int32_t *era, const int32_t *era_year,
                           const int32_t *month, const int32_t *day, int32_t *unix_days) {
  if (n > 0) {
    tessaly::support::days_of_japanese_dates(n, era, era_year, month, day, unix_days);
  }
}

size_t tessaly_japanese_texts(size_t n, const int32_t *unix_days, int form, char *out,
                              size_t width) {
  // The empty batch leaves before the memset, which needs a valid pointer even for a length of 0.
  if (n == 0) {
    return 0;
  }
  if (form < TESSALY_JAPANESE_KANJI || form > TESSALY_JAPANESE_ROMAJI) {
    // The output is n fields of width bytes laid end to end. An unknown form clears them all, 120
    // bytes for 3 fields of 40, so the caller reads empty texts rather than whatever the buffer
    // held.
    std::memset(out, 0, n * width);
    return 0;
  }
  return tessaly::support::japanese_texts_of_days(
      n, unix_days, static_cast<tessaly::support::japanese_form>(form), out, width);
}

size_t tessaly_read_japanese_texts(size_t n, const char *texts, size_t width, int32_t *unix_days) {
  return n > 0 ? tessaly::support::days_of_japanese_texts(n, texts, width, unix_days) : 0;
}

size_t tessaly_japanese_texts_utf32(size_t n, const int32_t *unix_days, int form, uint32_t *out,
                                    size_t width) {
  if (n == 0) {
    return 0;
  }
  if (form < TESSALY_JAPANESE_KANJI || form > TESSALY_JAPANESE_ROMAJI) {
    // Here width counts 32-bit units, not bytes, so the fill goes by element: 3 fields of 10 are
    // 30 units, or 120 bytes.
    std::fill_n(out, n * width, 0u);
    return 0;
  }
  return tessaly::support::japanese_utf32_texts_of_days(
      n, unix_days, static_cast<tessaly::support::japanese_form>(form), out, width);
}

size_t tessaly_read_japanese_texts_utf32(size_t n, const uint32_t *texts, size_t width,
                                         int32_t *unix_days) {
  return n > 0 ? tessaly::support::days_of_japanese_utf32_texts(n, texts, width, unix_days) : 0;
}

} // extern "C"

extern "C" {

int tessaly_calendar_has_tithis(int32_t number) {
  return tessaly::support::hindu::has_tithis(number) ? 1 : 0;
}

int tessaly_tithi_of(int32_t number, int32_t year, int32_t month, int32_t day, int32_t *ordinary,
                     int *leap, int32_t *paksha, int32_t *tithi, int *adhika_day) {
  const auto date = tessaly::support::hindu::tithi_of_date(number, year, month, day);
  // On failure none of the five outputs is touched; on success each is optional by itself. The
  // ordinary number is the month's name number, 1 for Chaitra to 12 for Phalguna, not its position
  // in the year.
  if (!date) {
    return 0;
  }
  if (ordinary != nullptr) {
    *ordinary = date->month.name;
  }
  if (leap != nullptr) {
    *leap = date->month.adhika ? 1 : 0;
  }
  if (paksha != nullptr) {
    *paksha = date->paksha;
  }
  if (tithi != nullptr) {
    *tithi = date->tithi;
  }
  if (adhika_day != nullptr) {
    *adhika_day = date->adhika_day ? 1 : 0;
  }
  return 1;
}

int tessaly_tithi_date(int32_t number, int32_t year, int32_t ordinary, int leap, int32_t paksha,
                       int32_t tithi, int adhika_day, int32_t *month, int32_t *day) {
  // The way back from tessaly_tithi_of: the inner braces pair the month number with its leap flag,
  // and the order of the rest must follow the fields of the tithi date. The month written out is
  // the layout position, not the ordinary number that went in.
  const auto found = tessaly::support::hindu::date_of_tithi(
      number, year, {{ordinary, leap != 0}, paksha, tithi, adhika_day != 0});
  if (!found) {
    return 0;
  }
  if (month != nullptr) {
    *month = found->month;
  }
  if (day != nullptr) {
    *day = found->day;
  }
  return 1;
}

size_t tessaly_tithi_problem(int32_t number, int32_t year, int32_t ordinary, int leap,
                             int32_t paksha, int32_t tithi, int adhika_day, char *out,
                             size_t size) {
  // Takes the same arguments as tessaly_tithi_date, so a caller that got 0 there can pass them on
  // here to ask why.
  const auto problem = tessaly::support::hindu::tithi_problem(
      number, year, {{ordinary, leap != 0}, paksha, tithi, adhika_day != 0});
  return copy_text(problem.value_or(std::string()), out, size);
}

void tessaly_tithis(int32_t number, size_t n, const int32_t *year, const int32_t *month,
                    const int32_t *day, int32_t *paksha, int32_t *tithi,
                    unsigned char *adhika_day) {
  // Unlike tessaly_tithi_of, the batch form gives no ordinary month or leap flag;
  // tessaly_ordinary_months supplies those from the same years and positions.
  tessaly::support::hindu::tithis(number, n, year, month, day, paksha, tithi, adhika_day);
}

void tessaly_tithi_dates(int32_t number, size_t n, const int32_t *year, const int32_t *ordinary,
                         const unsigned char *leap, const int32_t *paksha, const int32_t *tithi,
                         const unsigned char *adhika_day, int32_t *month, int32_t *day) {
  // Months go in as ordinary numbers with leap flags and come out as positions, so the ordinary
  // and month arrays are not interchangeable.
  tessaly::support::hindu::tithi_dates(number, n, year, ordinary, leap, paksha, tithi, adhika_day,
                                       month, day);
}

size_t tessaly_tithi_name(int32_t paksha, int32_t tithi, char *out, size_t size) {
  // No calendar number is needed, as the name is formed from the paksha and tithi alone.
  return copy_text(tessaly::support::hindu::tithi_name(paksha, tithi), out, size);
}

} // extern "C"
