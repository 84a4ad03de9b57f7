// The Hindu lunisolar calendars as people write their dates: each month by
// name and adhika flag, each day by its paksha and the tithi current at
// its sunrise (the second day of a tithi that holds two sunrises is its
// adhika day); the Hindu festivals of the built-in table. Read from the
// same tables the library builds in, on their own, beside its layouts.
#ifndef TESSALY_SUPPORT_HINDU_HPP
#define TESSALY_SUPPORT_HINDU_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly::support::hindu {

inline constexpr std::int32_t shukla = 1;  // the bright half, new moon to full moon
inline constexpr std::int32_t krishna = 2; // the dark half
inline constexpr std::int32_t most_positions = 16;

// Whether a calendar's days have tithis: the lunisolar hindu-lunar and
// vikram.
bool has_tithis(std::int32_t number);

// A month by name: 1 Chaitra ... 12 Phalguna, and whether it is adhika.
struct lunar_month {
  std::int32_t name = 0;
  bool adhika = false;
  bool operator==(const lunar_month &) const = default;
};

// A year's months in position order: each month's name, the halves it
// holds (a Vikram position may hold one: shukla or krishna; both is 3),
// its first day number and its days.
struct year_months {
  std::int32_t count = 0;
  struct month {
    lunar_month name;
    std::int32_t halves = 0;
    std::int32_t first_day = 0;
    std::int32_t days = 0;
    // The lunation its first day falls in (from the table's first) and that
    // day's position in it (from 0).
    std::int32_t lunation = 0;
    std::int32_t offset = 0;
  };
  std::array<month, most_positions> months{};
};
std::optional<year_months> months_of(std::int32_t number, std::int32_t year);

// A day as people write it.
struct tithi_date {
  lunar_month month;
  std::int32_t paksha = 0; // shukla or krishna
  std::int32_t tithi = 0;  // 1 to 15 of its paksha (15: Purnima, Amavasya)
  bool adhika_day = false; // the second day of a tithi that holds two sunrises
  bool operator==(const tithi_date &) const = default;
};

// The people's form of a day number of the tables' days, in a calendar
// with tithis; and of day `day` of a month of a year's months.
std::optional<tithi_date> tithi_of_day(std::int32_t number, std::int32_t day_number);
std::optional<tithi_date> tithi_of(std::int32_t number, const year_months::month &month,
                                   std::int32_t day);

// The day number of a date in the people's form in a year of the calendar,
// or nothing (tithi_problem says why).
std::optional<std::int32_t> day_of_tithi(std::int32_t number, std::int32_t year,
                                         const tithi_date &date);
std::optional<std::string> tithi_problem(std::int32_t number, std::int32_t year,
                                         const tithi_date &date);

// The same for a date of positions (nothing where the year has none), and
// the date of positions of a date in the people's form.
std::optional<tithi_date> tithi_of_date(std::int32_t number, std::int32_t year, std::int32_t month,
                                        std::int32_t day);
struct position_date {
  std::int32_t month = 0, day = 0;
};
std::optional<position_date> date_of_tithi(std::int32_t number, std::int32_t year,
                                           const tithi_date &date);

// Whole columns, as the two above for each element (0 in every output of an
// element that has none); the columns may share memory.
void tithis(std::int32_t number, std::size_t n, const std::int32_t *year, const std::int32_t *month,
            const std::int32_t *day, std::int32_t *paksha, std::int32_t *tithi,
            unsigned char *adhika_day);
void tithi_dates(std::int32_t number, std::size_t n, const std::int32_t *year,
                 const std::int32_t *ordinary, const unsigned char *leap,
                 const std::int32_t *paksha, const std::int32_t *tithi,
                 const unsigned char *adhika_day, std::int32_t *month, std::int32_t *day);

// Names: "Shravana", "Adhika Shravana"; "Chaitra Shukla" for a Vikram
// position that holds one half; at most five characters for grids.
std::string month_name(const year_months::month &month, bool short_form);
// "Krishna Ashtami", "Shukla Purnima"; empty for a paksha or tithi out of
// range.
std::string tithi_name(std::int32_t paksha, std::int32_t tithi);

// The festivals of the lunisolar calendars in the built-in table (1900 to
// 2100; Puthandu, in the same table, is the Tamil calendar's Chithirai 1):
// their keys and names, and the day number of each in a Gregorian year.
struct festival {
  const char *key;
  const char *name;
  std::string_view column; // of the table
};
inline constexpr festival festivals[] = {
    {"makar-sankranti", "Makar Sankranti", "makar_sankranti"},
    {"maha-shivaratri", "Maha Shivaratri", "maha_shivaratri"},
    {"holika-dahan", "Holika Dahan", "holika_dahan"},
    {"holi", "Holi", "holi"},
    {"ugadi", "Ugadi / Gudi Padwa", "ugadi"},
    {"rama-navami", "Rama Navami", "rama_navami"},
    {"raksha-bandhan", "Raksha Bandhan", "raksha_bandhan"},
    {"janmashtami", "Krishna Janmashtami", "janmashtami"},
    {"ganesh-chaturthi", "Ganesh Chaturthi", "ganesh_chaturthi"},
    {"navaratri", "Sharad Navaratri (first day)", "navaratri"},
    {"dussehra", "Dussehra (Vijayadashami)", "dussehra"},
    {"diwali", "Diwali / Lakshmi Puja", "diwali"},
};
std::optional<std::int32_t> festival_day(const festival &f, std::int32_t gregorian_year);

} // namespace tessaly::support::hindu

#endif
