// The astronomical years of the Bahá'í (Badí') calendar, from 172 BE (2015)
// on: each year begins on the day, sunset to sunset at Tehran, in which the
// March equinox falls, and its Twin Holy Birthdays are the first and second
// days after the day of the eighth new moon after Naw-Rúz (counted from the
// end of Naw-Rúz). Where the Bahá'í World Centre has published a year's
// days, the published days decide.
#ifndef TESSALY_LUNISOLAR_BAHAI_HPP
#define TESSALY_LUNISOLAR_BAHAI_HPP

#include "astronomy.hpp"
#include "lunisolar.hpp"

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace lunisolar::bahai {

// Tehran: 35 deg 41' N, 51 deg 25' E, the gazetteer's point for the city.
inline constexpr place tehran = {35.0 + 41.0 / 60.0, 51.0 + 25.0 / 60.0};

// The Gregorian year in which a Bahá'í year begins.
constexpr std::int32_t gregorian_year(std::int32_t year) {
  return year + 1843;
}

// The first year that begins at the equinox; the years before it begin on
// 21 March of the Gregorian calendar.
inline constexpr std::int32_t first_astronomical_year = 172;
// The last year the generator lays out: its end is the Naw-Rúz of 3100.
// ERFA's Earth model is meant for 1000-3000, and beyond 2100 the error of
// Delta T, minutes by 2300, dominates everything else.
inline constexpr std::int32_t last_computable_year = 1256;

// Day numbers are Julian Day Numbers of the civil day's noon.
struct published_year {
  std::int32_t naw_ruz = 0;
  std::int32_t ayyam_i_ha = 0; // 4 or 5: fixes the next Naw-Rúz where that is not listed
  std::int32_t birth_of_the_bab = 0;
};
using published_table = std::map<std::int32_t, published_year>;

// Reads the published table: a header line, then one line per year of
// `year`, `naw_ruz`, `ayyam_i_ha`, `birth_of_the_bab` (dates as YYYY-MM-DD)
// separated by tabs. Throws std::runtime_error with the line number for a
// line it cannot read, and for rows that do not follow one another.
published_table read_published(std::istream &in);

struct year {
  std::int32_t year = 0;
  // Naw-Rúz as decided, as computed and as published (0 where not).
  std::int32_t naw_ruz = 0, computed_naw_ruz = 0, published_naw_ruz = 0;
  std::int32_t next_naw_ruz = 0; // the end of the year
  double equinox_ut = 0;
  double equinox_from_sunset = 0; // seconds from the nearest sunset, positive after it
  std::int32_t birth_of_the_bab = 0, computed_birth_of_the_bab = 0, published_birth_of_the_bab = 0;
  double eighth_new_moon_ut = 0;
  double new_moon_from_sunset = 0;
  // The distance of the new moon nearest the sunset that ends Naw-Rúz from
  // it: which new moon is the eighth after Naw-Rúz depends on its side.
  double new_moon_from_naw_ruz_end = 0;
  std::int32_t ayyam_i_ha() const { return next_naw_ruz - naw_ruz - 361; }
};

// A moment within a few minutes of a sunset, on whose side a day depends.
struct close_case {
  enum kind { equinox, eighth_new_moon, new_moon_at_naw_ruz_end } event;
  std::int32_t year = 0;
  double jd_ut = 0;
  double seconds_from_sunset = 0;
};

// Years `first` to `last`; throws range_error for a request outside
// first_astronomical_year..last_computable_year or first > last.
std::vector<year> compute_years(std::int32_t first, std::int32_t last,
                                const published_table &published);

// The moments within `seconds` of a sunset.
std::vector<close_case> close_cases(const std::vector<year> &years, double seconds = 600);

// The listing of the years, one line each with tabs between the columns.
void write_listing(std::ostream &out, const std::vector<year> &years);

// The years as the library and the support library ship them, as C++
// source to include: the day of March of each Naw-Rúz from the first year
// to the one after the last (two bits a year), and the day of the Birth of
// the Báb in each year, counted from its Naw-Rúz (a byte a year). Throws
// std::runtime_error for a day that does not fit its field.
void write_naw_ruz_table(std::ostream &out, const std::vector<year> &years);
void write_birth_of_the_bab_table(std::ostream &out, const std::vector<year> &years);

// ISO 8601 texts of a day number and of a moment (UT, to the second).
std::string date_text(std::int32_t day);
std::string moment_text(double jd_ut);

} // namespace lunisolar::bahai

#endif
