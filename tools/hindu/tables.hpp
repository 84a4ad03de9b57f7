// The byte formats of the Hindu tables (see README.md): the lunisolar
// months with the tithi at each of their sunrises, and the Tamil solar
// years; and the festival table, text.
#ifndef TESSALY_HINDU_TABLES_HPP
#define TESSALY_HINDU_TABLES_HPP

#include "calendars.hpp"
#include "festivals.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace hindu {

inline constexpr char lunar_magic[4] = {'T', 'S', 'H', 'L'};
inline constexpr char tamil_magic[4] = {'T', 'S', 'T', 'M'};
inline constexpr std::uint16_t table_version = 1;
inline constexpr std::size_t header_bytes = 16;

// One month of the lunisolar table.
std::uint64_t encode_lunation(const lunation &m);
lunation decode_lunation(std::uint64_t record, std::int32_t first_day);

std::vector<unsigned char> lunar_table(const hindu_calendars &c);
std::vector<unsigned char> tamil_table(const hindu_calendars &c);
std::string festival_table(const std::vector<festival_day> &days);

// The anchor of a Tamil year `k` years after the table's first: its first
// day lies a few days from it (the offset is stored with the year).
std::int64_t tamil_anchor(std::int64_t years_after_first);

// The tables read back, as the library's layouts will read them.
struct lunar_table_view {
  int first_shaka = 0;
  std::int32_t first_day = 0;
  std::vector<std::uint32_t> years; // year_count + 1 entries
  std::vector<std::uint64_t> lunations;
};
lunar_table_view read_lunar_table(const std::vector<unsigned char> &bytes);

struct tamil_table_view {
  int first_shaka = 0;
  std::int32_t first_day = 0;
  std::vector<std::uint32_t> years;
};
tamil_table_view read_tamil_table(const std::vector<unsigned char> &bytes);

// Years laid out from the tables as years of months of civil days, the way
// a calendar rule of the library lays them out: each month a position, its
// name and whether it is adhika beside it for the people's view.
struct laid_month {
  int name = 0; // 1 Chaitra ... 12 Phalguna; Tamil: 1 Chithirai ... 12 Panguni
  bool adhika = false;
  int days = 0;
};
struct laid_year {
  int year = 0; // Shaka, or Vikram for the purnimanta years
  std::int32_t first_day = 0;
  std::vector<laid_month> months;
};

// Amanta: the Shaka year's lunations, new moon to new moon.
std::vector<laid_year> amanta_years(const lunar_table_view &table);
// Purnimanta in the Vikram era (Shaka + 135): the same days from the first
// Chaitra's bright half to the next year's, in months that run full moon to
// full moon (the dark half first) and are named after the amanta month of
// their bright half; an adhika month keeps its amanta span and splits the
// ordinary month of its name in two positions, its dark half before the
// adhika month and its bright half after it. The year begins mid-month: its
// first position is Chaitra's bright half and its last the next Chaitra's
// dark half.
std::vector<laid_year> vikram_years(const lunar_table_view &table);
std::vector<laid_year> tamil_years(const tamil_table_view &table);

} // namespace hindu

#endif
