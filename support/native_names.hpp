// Dates in the script and numerals of each calendar's users, from CLDR's
// names and patterns (native_names.inc, made by tools/native_names).
#ifndef TESSALY_SUPPORT_NATIVE_NAMES_HPP
#define TESSALY_SUPPORT_NATIVE_NAMES_HPP

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly::support {

// The locale tag of a calendar's own script ("he", "zh-Hant"), or "en" for
// the calendars whose users write them with the English names here.
std::string_view native_locale(std::int32_t number);

// A locale is "" or "native" (the calendar's own), "en", or the
// calendar's own tag, optionally with a numbering system for its numbers:
// "ar-u-nu-latn" (Latin digits), "hi-u-nu-deva", "he-u-nu-latn". Nothing
// for a locale the calendar is not written in here, a position the year
// does not have or a date that is not one.
std::optional<std::string> native_month_name(std::int32_t number, std::int32_t year,
                                             std::int32_t position, std::string_view locale);
// "ה׳ באדר ב׳ תשפ״ד", "٥ رمضان ١٤٤٥ هـ", "2025乙巳年八月十五".
std::optional<std::string> native_date(std::int32_t number, std::int32_t year,
                                       std::int32_t position, std::int32_t day,
                                       std::string_view locale);
// The sexagenary name of a lunisolar year: "乙巳", "을사", "Ất Tỵ"; "Yisi" in
// English.
std::optional<std::string> native_year_name(std::int32_t number, std::int32_t year,
                                            std::string_view locale);

} // namespace tessaly::support

#endif
