// The straightforward conversions, kept as the reference that the library's
// fast paths must reproduce bit for bit: the estimate and one-year search,
// the year-layout dispatch that zeroes and sums the months, and every rule
// as first written. It has its own Chinese table and leap-month state, so
// the differential tests install a table in both.
//
// Do not optimise this file: its worth is that it is obviously the
// algorithm the interface describes.
#include "naive.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace naive {
namespace {

constexpr std::int32_t layout_ok = 0;
constexpr std::int32_t layout_unavailable = -1;
constexpr std::int32_t layout_outside_table = -2;
constexpr std::uint32_t gregorian = 0, julian = 1, julian_gregorian = 6;

bool store_day_number(std::int64_t day_number, std::int32_t &out) {
  if (day_number < std::numeric_limits<std::int32_t>::min() ||
      day_number > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  out = static_cast<std::int32_t>(day_number);
  return true;
}
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
constexpr std::int64_t floor_mod(std::int64_t a, std::int64_t b) {
  return a - b * floor_div(a, b);
}

// A layout holds thirteen month positions but for the calendars of more (ISO
// weeks: 53); month_days has room for the most and one byte more.
constexpr std::int32_t most_positions = 53;
using year_rule = std::int32_t(std::int32_t year, std::int32_t bounds[2], std::int8_t *month_days);
struct calendar_rule {
  year_rule *layout;
  std::int32_t estimate_offset;
  std::int32_t estimate_divisor;
  std::int32_t positions = 13;
};

constexpr std::int64_t unix_epoch_day_number = 2440588;

// Last day of the Julian calendar in the reform-joined calendar: 4 October
// 1582 (Julian) is followed by 15 October 1582 (Gregorian).
constexpr std::int32_t last_julian_day_number = 2299160;

// The dates that the reform-joined calendar reads as Julian. 5 October 1582
// still counts as Julian, so it names the same day as 15 October; 6 to 14
// October are read as Gregorian dates.
constexpr bool before_reform(std::int32_t day, std::int32_t month, std::int32_t year) {
  return year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day <= 5)));
}

// ---------------------------------------------------------------------------
// Gregorian and Julian rules (astronomical years: year 0 precedes year 1 and
// is a leap year in both calendars).

constexpr std::int8_t solar_month_lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// 1721061 + 365 y + (leap days of years 0 to y) - 1 is the first day of year
// y: one day per year, one per leap year before it. The leap-day count of
// floor(y/4) (less the century corrections) already includes year y itself
// when it is a leap year, so such a year takes its own 29 February back.
std::int32_t solar_year(std::int32_t year, bool gregorian_leaps, std::int32_t bounds[2],
                        std::int8_t month_days[14]) {
  const std::int64_t y = year;
  std::int64_t first = 365 * y + floor_div(y, 4);
  bool leap = (year & 3) == 0;
  if (gregorian_leaps) {
    first += floor_div(y, 400) - floor_div(y, 100);
    leap = leap && (floor_mod(y, 100) != 0 || floor_mod(y, 400) == 0);
  } else {
    first -= 2; // the Julian calendar is two days behind the Gregorian in year 0
  }
  std::memcpy(month_days, solar_month_lengths, sizeof solar_month_lengths);
  if (leap) {
    month_days[1] = 29;
    first -= 1;
  }
  return store_day_number(first + 1721061, bounds[0]) ? layout_ok : layout_unavailable;
}

std::int32_t gregorian_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return solar_year(year, true, bounds, month_days);
}

std::int32_t julian_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return solar_year(year, false, bounds, month_days);
}

} // namespace

namespace hebrew_rule {
namespace {

constexpr std::int64_t parts_per_day = 25920;
constexpr std::int64_t era_day_number = 347996;

// Years 3, 6, 8, 11, 14, 17 and 19 of the 19-year cycle have 13 months.
constexpr bool is_leap(std::int64_t year) {
  return floor_mod(7 * year - 6, 19) > 11;
}

// First day of a year. Everything is formed in 64 bits so that years beyond
// the 32-bit range of the month count stay exact.
std::int64_t new_year_day(std::int64_t year) {
  // Months elapsed before the year: 235 per 19-year cycle, then 12 per year
  // of the current cycle plus its leap months so far.
  const std::int64_t b = floor_mod(year - 1, 19);
  const std::int64_t months = 235 * ((year - 1 - b) / 19) + 12 * b + (7 * b + 1) / 19;

  // 25920 lunations of 29 days 13753 parts are exactly 765433 days; split
  // the count there so that the parts never leave 32 bits.
  const std::int64_t g = floor_mod(months, 25920);
  const std::int64_t k = (months - g) / 25920;
  const std::int64_t h = 13753 * g + 5604; // 5604 parts: the first molad's fraction of its day
  std::int64_t day = 765433 * k + 29 * g + 2 + h / parts_per_day;
  const std::int64_t parts = h % parts_per_day;

  // Weekday of the molad: 0 is the seventh day, 1 the first, 2 the second.
  const std::int64_t weekday = floor_mod(day, 7);
  if (weekday == 3 && parts > 9923 && !is_leap(year)) {
    day += 2; // a common year would otherwise be 356 days long
  } else if (weekday == 2 && parts > 16788 && is_leap(year - 1)) {
    day += 1; // the leap year before would otherwise be 382 days long
  } else {
    if (parts >= 19440) {
      day += 1; // the molad falls 18 hours or more into its day
    }
    const std::int64_t w = floor_mod(day, 7);
    if (w == 1 || w == 4 || w == 6) {
      day += 1; // not on the first, fourth or sixth day
    }
  }
  return day + era_day_number;
}

std::int32_t hebrew_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  const std::int64_t first = new_year_day(year);
  if (!store_day_number(first, bounds[0])) {
    return layout_unavailable;
  }
  const std::int64_t length = new_year_day(std::int64_t{year} + 1) - first;
  const bool leap = is_leap(year);
  // Tishri, Heshvan, Kislev, Tevet, Shevat, Adar (I), Adar II, Nisan, Iyar,
  // Sivan, Tammuz, Av, Elul.
  constexpr std::int8_t lengths[13] = {30, 29, 30, 29, 30, 29, 0, 30, 29, 30, 29, 30, 29};
  for (int i = 0; i < 13; ++i) {
    month_days[i] = lengths[i];
  }
  if (leap) {
    month_days[5] = 30;
    month_days[6] = 29;
  }
  if (length == 353 || length == 383) {
    month_days[2] = 29; // deficient year
  } else if (length == 355 || length == 385) {
    month_days[1] = 30; // complete year
  }
  return layout_ok;
}

} // namespace
} // namespace hebrew_rule

namespace islamic_rule {
namespace {

// Year 0 of the Friday epoch begins on day number 1948086; the Thursday
// epoch is one day earlier.
std::int32_t tabular_year(std::int64_t year_zero, std::int32_t year, std::int32_t bounds[2],
                          std::int8_t month_days[14]) {
  const std::int64_t y = year;
  const std::int64_t b = floor_mod(y, 30);
  const std::int64_t c = 11 * b + 3;
  // 10631 * cycles leaves 32 bits for far negative years: 64 bits throughout.
  const std::int64_t first = 10631 * ((y - b) / 30) + 354 * b + year_zero + c / 30;
  if (!store_day_number(first, bounds[0])) {
    return layout_unavailable;
  }
  for (int i = 0; i < 12; ++i) {
    month_days[i] = (i % 2 == 0) ? 30 : 29;
  }
  // The year gains a leap day when the count (11 b + 3) / 30 steps up
  // within it.
  month_days[11] = (c % 30 >= 19) ? 30 : 29;
  return layout_ok;
}

std::int32_t islamic_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return tabular_year(1948086, year, bounds, month_days);
}

std::int32_t islamic_thursday_year(std::int32_t year, std::int32_t bounds[2],
                                   std::int8_t month_days[14]) {
  return tabular_year(1948085, year, bounds, month_days);
}

// Umm al-Qura: the month lengths of the library's table, AH 1343 to 1600.
// Only the lengths are used here: the first day of a year is 1 Muharram
// 1343 (1 August 1924) plus every month before it.
#include "../../src/umm_al_qura_table.inc"

std::int32_t umm_al_qura_year(std::int32_t year, std::int32_t bounds[2],
                              std::int8_t month_days[14]) {
  if (year < 1343 || year > 1600) {
    return layout_unavailable;
  }
  std::int64_t first = 2423999;
  for (std::int32_t y = 1343; y <= year; ++y) {
    for (int m = 0; m < 12; ++m) {
      const auto length =
          static_cast<std::int8_t>(28 + (umm_al_qura_month_lengths[y - 1343] >> (2 * m) & 3));
      if (y < year) {
        first += length;
      } else {
        month_days[m] = length;
      }
    }
  }
  bounds[0] = static_cast<std::int32_t>(first);
  return layout_ok;
}

} // namespace
} // namespace islamic_rule

namespace alexandrian_rule {
namespace {

// Coptic and Ethiopic: twelve months of 30 days and five epagomenal days,
// six in years of the form 4k + 3. Year 1 begins on the epoch.
std::int32_t alexandrian_year(std::int64_t epoch, std::int32_t year, std::int32_t bounds[2],
                              std::int8_t month_days[14]) {
  const std::int64_t y = year;
  if (!store_day_number(epoch + 365 * (y - 1) + floor_div(y, 4), bounds[0])) {
    return layout_unavailable;
  }
  for (int i = 0; i < 12; ++i) {
    month_days[i] = 30;
  }
  month_days[12] = floor_mod(y, 4) == 3 ? 6 : 5;
  return layout_ok;
}

// 29 August 284 (Julian) and 29 August 8 (Julian).
std::int32_t coptic_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return alexandrian_year(1825030, year, bounds, month_days);
}
std::int32_t ethiopic_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return alexandrian_year(1724221, year, bounds, month_days);
}
// Amete Alem year y is Amete Mihret year y - 5500.
std::int32_t amete_alem_year(std::int32_t year, std::int32_t bounds[2],
                             std::int8_t month_days[14]) {
  const std::int64_t y = std::int64_t{year} - 5500;
  if (y < INT32_MIN) {
    return layout_unavailable;
  }
  return ethiopic_year(static_cast<std::int32_t>(y), bounds, month_days);
}

} // namespace
} // namespace alexandrian_rule

namespace gregorian_era_rule {
namespace {

// The first day of Gregorian year y, by the floor formulas, in 64 bits.
std::int64_t gregorian_first_day(std::int64_t y) {
  std::int64_t s = 365 * y + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400);
  if (floor_mod(y, 4) == 0 && (floor_mod(y, 100) != 0 || floor_mod(y, 400) == 0)) {
    s -= 1;
  }
  return s + 1721061;
}

// Saka year y: from 22 March of Gregorian y + 78 (21 March in a leap year).
std::int32_t indian_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  const std::int64_t g = std::int64_t{year} + 78;
  const std::int64_t new_year = gregorian_first_day(g);
  const bool leap = gregorian_first_day(g + 1) - new_year == 366;
  constexpr std::int8_t lengths[12] = {30, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 30};
  for (int i = 0; i < 12; ++i) {
    month_days[i] = lengths[i];
  }
  if (leap) {
    month_days[0] = 31;
  }
  // 22 March is day 81 of a common year, 21 March day 81 of a leap year.
  return store_day_number(new_year + 80, bounds[0]) ? layout_ok : layout_unavailable;
}

// Gregorian years under another number.
std::int32_t shifted_gregorian_year(std::int64_t g, std::int32_t bounds[2],
                                    std::int8_t month_days[14]) {
  if (g < INT32_MIN || g > INT32_MAX) {
    return layout_unavailable;
  }
  return gregorian_year(static_cast<std::int32_t>(g), bounds, month_days);
}
std::int32_t thai_solar_year(std::int32_t year, std::int32_t bounds[2],
                             std::int8_t month_days[14]) {
  return shifted_gregorian_year(std::int64_t{year} - 543, bounds, month_days);
}
std::int32_t minguo_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  return shifted_gregorian_year(std::int64_t{year} + 1911, bounds, month_days);
}

} // namespace
} // namespace gregorian_era_rule

namespace iso_week_rule {
namespace {

// Week 1 is the week, Monday to Sunday, that holds the year's first
// Thursday: it begins on the Monday of 1 January's week when 1 January is a
// Monday to Thursday, else on the Monday after. Day number 0 was a Monday.
std::int64_t week_one(std::int64_t year) {
  const std::int64_t january_1 = gregorian_era_rule::gregorian_first_day(year);
  const std::int64_t weekday = floor_mod(january_1, 7);
  return weekday <= 3 ? january_1 - weekday : january_1 + 7 - weekday;
}

std::int32_t iso_week_year(std::int32_t year, std::int32_t bounds[2], std::int8_t *month_days) {
  const std::int64_t first = week_one(year);
  if (!store_day_number(first, bounds[0])) {
    return layout_unavailable;
  }
  const std::int64_t weeks = (week_one(std::int64_t{year} + 1) - first) / 7;
  for (std::int64_t w = 0; w < weeks; ++w) {
    month_days[w] = 7;
  }
  return layout_ok;
}

} // namespace
} // namespace iso_week_rule

namespace bahai_rule {
namespace {

// Naw-Rúz of the years 172 to 1222 as the shipped listing gives them (its
// naw_ruz column, and the Naw-Rúz after its last year from that year's
// Ayyám-i-Há), read once.
constexpr std::int64_t first_listed_year = 172;

std::int64_t day_number_of_text(const std::string &text) {
  int y = 0, m = 0, d = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) != 3) {
    return 0;
  }
  constexpr int before_month[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
  return gregorian_era_rule::gregorian_first_day(y) + before_month[m - 1] + (leap && m > 2) + d - 1;
}

const std::vector<std::int64_t> &listed_naw_ruz() {
  static const std::vector<std::int64_t> days = [] {
    const std::string path = std::string(TESSALY_DATA_DIR) + "/bahai-years-172-1221.tsv";
    std::ifstream in(path);
    std::vector<std::int64_t> out;
    std::string line;
    std::getline(in, line); // header: year, naw_ruz, ..., ayyam_i_ha (7th)
    std::int64_t last_end = 0;
    while (std::getline(in, line)) {
      std::vector<std::string> fields;
      std::size_t at = 0;
      for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) {
        fields.push_back(line.substr(at, tab - at));
      }
      fields.push_back(line.substr(at));
      if (fields.size() < 7 ||
          std::stoll(fields[0]) != first_listed_year + static_cast<std::int64_t>(out.size())) {
        break;
      }
      out.push_back(day_number_of_text(fields[1]));
      last_end = out.back() + 361 + std::stoll(fields[6]);
    }
    if (out.size() != 1050) {
      std::fprintf(stderr, "naive: cannot read the Bahá'í years of %s\n", path.c_str());
      std::abort();
    }
    out.push_back(last_end);
    return out;
  }();
  return days;
}

// Years before 172 begin on 21 March (Gregorian), later ones on the listed
// day; the years that lay out end with the listing's last.
std::int64_t naw_ruz(std::int64_t year) {
  if (year < first_listed_year) {
    const std::int64_t g = year + 1843;
    const bool leap = floor_mod(g, 4) == 0 && (floor_mod(g, 100) != 0 || floor_mod(g, 400) == 0);
    return gregorian_era_rule::gregorian_first_day(g) + 31 + 28 + (leap ? 1 : 0) + 20;
  }
  return listed_naw_ruz()[static_cast<std::size_t>(year - first_listed_year)];
}

// Eighteen months of nineteen days, Ayyám-i-Há, and the last month.
std::int32_t bahai_year(std::int32_t year, std::int32_t bounds[2], std::int8_t *month_days) {
  const std::int64_t last_year =
      first_listed_year + static_cast<std::int64_t>(listed_naw_ruz().size()) - 2;
  if (year > last_year) {
    return layout_unavailable;
  }
  const std::int64_t first = naw_ruz(year);
  if (!store_day_number(first, bounds[0])) {
    return layout_unavailable;
  }
  for (int m = 0; m < 20; ++m) {
    month_days[m] = 19;
  }
  month_days[18] = static_cast<std::int8_t>(naw_ruz(std::int64_t{year} + 1) - first - 19 * 19);
  return layout_ok;
}

} // namespace
} // namespace bahai_rule

namespace hindu_rule {
namespace {

// The Hindu tables as shipped (data/hindu), read once: the lunisolar
// months with their tithis' sunrises, and the Tamil years.
std::vector<unsigned char> read_shipped(const char *name) {
  const std::string path = std::string(TESSALY_DATA_DIR) + "/hindu/" + name;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  if (bytes.size() < 16) {
    std::fprintf(stderr, "naive: cannot read %s\n", path.c_str());
    std::abort();
  }
  return bytes;
}
std::uint64_t little_endian(const std::vector<unsigned char> &bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
  }
  return value;
}

// A lunation: its civil days (the sunrises of its thirty tithis), those of
// its bright half (tithis 1 to 15), its name and whether it is adhika.
struct lunation {
  std::int64_t days, bright_days;
  int name;
  bool adhika;
};
struct lunar_table {
  std::int64_t first_year = 0;
  std::vector<std::int64_t> year_first_day; // and the day after the last year
  std::vector<std::size_t> year_first_lunation;
  std::vector<lunation> lunations;
};
const lunar_table &lunar() {
  static const lunar_table table = [] {
    const std::vector<unsigned char> bytes = read_shipped("lunar-1821-2022.bin");
    lunar_table t;
    t.first_year = static_cast<std::int16_t>(little_endian(bytes, 6, 2));
    const std::size_t years = little_endian(bytes, 8, 2), count = little_endian(bytes, 10, 2);
    const auto first_day = static_cast<std::int64_t>(little_endian(bytes, 12, 4));
    for (std::size_t y = 0; y <= years; ++y) {
      const std::uint64_t entry = little_endian(bytes, 16 + 4 * y, 4);
      t.year_first_lunation.push_back(entry & 0xfff);
      t.year_first_day.push_back(first_day + static_cast<std::int64_t>(entry >> 12));
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t record = little_endian(bytes, 16 + 4 * (years + 1) + 8 * i, 8);
      lunation m{0, 0, static_cast<int>(record >> 48 & 15), (record >> 52 & 1) != 0};
      std::uint64_t digits = record & 0xffffff;
      for (int tithi = 1; tithi <= 30; ++tithi) {
        if (tithi == 16) {
          digits = record >> 24 & 0xffffff;
        }
        const auto sunrises = static_cast<std::int64_t>(digits % 3);
        digits /= 3;
        m.days += sunrises;
        m.bright_days += tithi <= 15 ? sunrises : 0;
      }
      t.lunations.push_back(m);
    }
    return t;
  }();
  return table;
}

bool lunar_year_of(std::int32_t year, std::size_t &index) {
  const lunar_table &t = lunar();
  if (year < t.first_year ||
      year >= t.first_year + static_cast<std::int64_t>(t.year_first_day.size()) - 1) {
    return false;
  }
  index = static_cast<std::size_t>(year - t.first_year);
  return true;
}

// Amanta: the year's lunations from its first day.
std::int32_t hindu_lunar_year(std::int32_t year, std::int32_t bounds[2], std::int8_t *month_days) {
  std::size_t y = 0;
  if (!lunar_year_of(year, y)) {
    return layout_unavailable;
  }
  const lunar_table &t = lunar();
  bounds[0] = static_cast<std::int32_t>(t.year_first_day[y]);
  for (std::size_t i = t.year_first_lunation[y]; i < t.year_first_lunation[y + 1]; ++i) {
    month_days[i - t.year_first_lunation[y]] = static_cast<std::int8_t>(t.lunations[i].days);
  }
  return layout_ok;
}

// Purnimanta: each half lunation labelled with the month it belongs to
// (the bright half its own lunation's; the dark half the next lunation's
// as an ordinary month, or its own in an adhika month; Chaitra after the
// table's last), the halves of one label in a row making a month.
std::int32_t vikram_year(std::int32_t year, std::int32_t bounds[2], std::int8_t *month_days) {
  std::size_t y = 0;
  if (!lunar_year_of(year - 135, y)) {
    return layout_unavailable;
  }
  const lunar_table &t = lunar();
  bounds[0] = static_cast<std::int32_t>(t.year_first_day[y]);
  int count = 0, last_name = 0;
  bool last_adhika = false;
  auto add = [&](int name, bool adhika, std::int64_t days) {
    if (count > 0 && name == last_name && adhika == last_adhika) {
      month_days[count - 1] = static_cast<std::int8_t>(month_days[count - 1] + days);
    } else {
      month_days[count++] = static_cast<std::int8_t>(days);
    }
    last_name = name;
    last_adhika = adhika;
  };
  for (std::size_t i = t.year_first_lunation[y]; i < t.year_first_lunation[y + 1]; ++i) {
    const lunation &m = t.lunations[i];
    add(m.name, m.adhika, m.bright_days);
    const int next = i + 1 < t.lunations.size() ? t.lunations[i + 1].name : 1;
    add(m.adhika ? m.name : next, m.adhika, m.days - m.bright_days);
  }
  return layout_ok;
}

// Tamil: each year's first day from its anchor (365.256363 days a year
// from the first) and its stored shift, and its twelve months.
std::int32_t tamil_year(std::int32_t year, std::int32_t bounds[2], std::int8_t *month_days) {
  static const std::vector<unsigned char> bytes = read_shipped("tamil-1821-2022.bin");
  const std::int64_t first_year = static_cast<std::int16_t>(little_endian(bytes, 6, 2));
  const auto years = static_cast<std::int64_t>(little_endian(bytes, 8, 2));
  if (year < first_year || year >= first_year + years) {
    return layout_unavailable;
  }
  const std::int64_t k = year - first_year;
  const std::uint64_t entry = little_endian(bytes, 16 + 4 * static_cast<std::size_t>(k), 4);
  bounds[0] = static_cast<std::int32_t>(static_cast<std::int64_t>(little_endian(bytes, 12, 4)) +
                                        365 * k + k * 256363 / 1000000 +
                                        static_cast<std::int8_t>(entry >> 24 & 0xff));
  for (int month = 0; month < 12; ++month) {
    month_days[month] = static_cast<std::int8_t>(29 + (entry >> (2 * month) & 3));
  }
  return layout_ok;
}

} // namespace
} // namespace hindu_rule

namespace french_republican_rule {
namespace {

// A year uses the first range whose threshold lies above it; years from 487
// on use the last range.
constexpr std::int16_t french_year_thresholds[9] = {-814, -492, -331, -108, 0, 144, 301, 487, 611};
constexpr std::int16_t french_range_offsets[9] = {405, 439, 498, 469, 419, 393, 322, 184, 92};

std::int64_t new_year_day(std::int64_t year) {
  int range = 8;
  for (int i = 0; i < 9; ++i) {
    if (year < french_year_thresholds[i]) {
      range = i;
      break;
    }
  }
  // The five ranges up to year -1 count from one day earlier. The numerator
  // leaves 32 bits beyond some three million years: 64 bits throughout.
  const std::int64_t before_year_zero = range <= 4 ? 1 : 0;
  return 365 * year + 2375475 + (683 * year + french_range_offsets[range]) / 2820 -
         before_year_zero;
}

std::int32_t french_republican_year(std::int32_t year, std::int32_t bounds[2],
                                    std::int8_t month_days[14]) {
  const std::int64_t first = new_year_day(year);
  if (!store_day_number(first, bounds[0])) {
    return layout_unavailable;
  }
  for (int i = 0; i < 12; ++i) {
    month_days[i] = 30;
  }
  // Five complementary days, six in a leap ("sextile") year.
  month_days[12] = static_cast<std::int8_t>(new_year_day(std::int64_t{year} + 1) - first - 360);
  return layout_ok;
}

} // namespace
} // namespace french_republican_rule

namespace persian_rule {
namespace {

// Last year of each range of the table form; the last range also serves
// the year after it, so that year 2327 ends on that range's own formula.
constexpr std::int16_t persian_range_last_years[11] = {-709, -222, -4,   5,    393, 719,
                                                       785,  1144, 1634, 1700, 1865};
constexpr std::int16_t persian_range_offsets[12] = {1108, 1047, 984, 1249, 952, 891,
                                                    930,  866,  869, 844,  848, 852};

std::int64_t table_new_year_day(std::int64_t year) {
  int range = 11;
  for (int i = 0; i < 11; ++i) {
    if (year <= persian_range_last_years[i]) {
      range = i;
      break;
    }
  }
  const std::int64_t base = year < -3 ? 1947954 : 1947955;
  return 365 * year + (303 * year + persian_range_offsets[range]) / 1250 + base;
}

// Day zero of a year in the 2820-year form: the last day of the year before.
// 1029983 is the length of a cycle; e is the year's place in its cycle,
// counted from 474 so that the leap days so far are (31 e - 5) / 128.
std::int64_t arithmetic_day_zero(std::int64_t year) {
  // 281999526 = 100000 * 2820 - 474 keeps the dividend positive for every
  // year this form is asked for, so rem is the cycle position.
  const std::int64_t e = (year + 281999526) % 2820 + 474;
  const std::int64_t cycles = (year - e) / 2820;
  return (31 * e - 5) / 128 + 1029983 * cycles + 365 * (e - 1) + 1948320;
}

bool in_table(std::int32_t year) {
  return static_cast<std::uint32_t>(year) + 1096u <= 3423u;
}

// Fills both bounds and months 1 to 12 in one form; false when a first day
// does not fit in a day number.
bool persian_year_layout(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14],
                         bool arithmetic) {
  const bool table = !arithmetic && in_table(year);
  const std::int64_t y = year;
  const std::int64_t first = table ? table_new_year_day(y) : arithmetic_day_zero(y) + 1;
  const std::int64_t next = table ? table_new_year_day(y + 1) : arithmetic_day_zero(y + 1) + 1;
  if (!store_day_number(first, bounds[0]) || !store_day_number(next, bounds[1])) {
    return false;
  }
  for (int i = 0; i < 6; ++i) {
    month_days[i] = 31;
  }
  for (int i = 6; i < 11; ++i) {
    month_days[i] = 30;
  }
  month_days[11] = static_cast<std::int8_t>(next - first - 336);
  return true;
}

std::int32_t persian_table_year(std::int32_t year, std::int32_t bounds[2],
                                std::int8_t month_days[14]) {
  if (!in_table(year)) {
    return layout_unavailable;
  }
  return persian_year_layout(year, bounds, month_days, false) ? layout_ok : layout_unavailable;
}

std::int32_t persian_arithmetic_year(std::int32_t year, std::int32_t bounds[2],
                                     std::int8_t month_days[14]) {
  return persian_year_layout(year, bounds, month_days, true) ? layout_ok : layout_unavailable;
}

} // namespace
} // namespace persian_rule

namespace chinese_rule {
namespace {

// Process-wide: the host's table and the leap month of the year laid out
// last. Relaxed atomics give the plain-variable semantics hosts expect
// (the last writer wins) without a data race when they convert from
// several threads.
std::atomic<const unsigned char *> installed_table{nullptr};
std::atomic<std::int32_t> last_intercalary_month{0};

std::int16_t read_int16(const unsigned char *bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

std::int32_t chinese_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  const unsigned char *table = installed_table.load(std::memory_order_relaxed);
  if (table == nullptr) {
    return layout_unavailable;
  }
  const std::int16_t year_count = read_int16(table);
  const std::int16_t first_year = read_int16(table + 2);
  const std::int64_t index = std::int64_t{year} - first_year;
  if (index < 0 || index >= year_count) {
    return layout_outside_table; // a negative count rejects every year
  }
  const unsigned char *entry = table + 4 + 3 * index;
  const std::uint32_t value =
      entry[0] | std::uint32_t{entry[1]} << 8 | std::uint32_t{entry[2]} << 16;
  const std::uint32_t long_months = value & 0x1fff;
  const std::uint32_t code = value >> 13;

  for (int i = 0; i < 13; ++i) {
    month_days[i] = (long_months >> i & 1) != 0 ? 30 : 29;
  }
  // The leap month follows month code % 14; 13 names no month but keeps
  // the thirteenth slot like 1 to 12 do.
  const std::uint32_t leap_after = code % 14;
  last_intercalary_month.store(leap_after != 0 ? static_cast<std::int32_t>(leap_after) + 1 : 0,
                               std::memory_order_relaxed);
  if (leap_after == 0) {
    month_days[12] = 0;
  }
  // Years of a table lie within 16 bits, so the anchor cannot overflow;
  // y / 4 truncates toward zero as the table format defines.
  bounds[0] = 365 * year + year / 4 + 757862 + static_cast<std::int32_t>(code / 14);
  return layout_ok;
}

} // namespace
} // namespace chinese_rule

namespace lunisolar_rule {
namespace {

// Korean and Vietnamese: the shipped tables of Korea and Vietnam, read here
// from their files, in the Chinese table's format; their layouts leave the
// Chinese leap month alone.
std::vector<unsigned char> read_table(const char *name) {
  std::ifstream in(std::string(TESSALY_DATA_DIR) + "/" + name, std::ios::binary);
  if (!in) {
    throw std::runtime_error(std::string("cannot read the shipped table ") + name);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::int32_t table_year(const std::vector<unsigned char> &table, std::int32_t year,
                        std::int32_t bounds[2], std::int8_t month_days[14]) {
  const std::int32_t year_count = table[0] | table[1] << 8;
  const std::int32_t first_year = table[2] | table[3] << 8;
  const std::int64_t index = std::int64_t{year} - first_year;
  if (index < 0 || index >= year_count) {
    return layout_unavailable;
  }
  const std::size_t at = 4 + 3 * static_cast<std::size_t>(index);
  const std::uint32_t value =
      table[at] | std::uint32_t{table[at + 1]} << 8 | std::uint32_t{table[at + 2]} << 16;
  const std::uint32_t code = value >> 13;
  for (int i = 0; i < 13; ++i) {
    month_days[i] = (value >> i & 1) != 0 ? 30 : 29;
  }
  if (code % 14 == 0) {
    month_days[12] = 0;
  }
  bounds[0] = 365 * year + year / 4 + 757862 + static_cast<std::int32_t>(code / 14);
  return layout_ok;
}

std::int32_t korean_year(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14]) {
  static const std::vector<unsigned char> table = read_table("korean-4282-4942.bin");
  return table_year(table, year, bounds, month_days);
}

std::int32_t vietnamese_year(std::int32_t year, std::int32_t bounds[2],
                             std::int8_t month_days[14]) {
  static const std::vector<unsigned char> table = read_table("vietnamese-4282-4942.bin");
  return table_year(table, year, bounds, month_days);
}

} // namespace
} // namespace lunisolar_rule

namespace {

const calendar_rule gregorian_calendar = {gregorian_year, 1721060, 365};
const calendar_rule julian_calendar = {julian_year, 1721060, 365};
const calendar_rule hebrew_calendar = {hebrew_rule::hebrew_year, 347996, 365};
const calendar_rule islamic_calendar = {islamic_rule::islamic_year, 1948086, 354};
const calendar_rule french_republican_calendar = {french_republican_rule::french_republican_year,
                                                  2375475, 365};
const calendar_rule persian_calendar = {persian_rule::persian_table_year, 1947954, 365};
const calendar_rule chinese_calendar = {chinese_rule::chinese_year, 757862, 365};
const calendar_rule persian_modern_calendar = {persian_rule::persian_arithmetic_year, 1947954, 365};
const calendar_rule coptic_calendar = {alexandrian_rule::coptic_year, 1825100, 365};
const calendar_rule ethiopic_calendar = {alexandrian_rule::ethiopic_year, 1724360, 365};
const calendar_rule amete_alem_calendar = {alexandrian_rule::amete_alem_year, -283140, 365};
const calendar_rule indian_calendar = {gregorian_era_rule::indian_year, 1750101, 365};
const calendar_rule islamic_thursday_calendar = {islamic_rule::islamic_thursday_year, 1948615, 354};
const calendar_rule umm_al_qura_calendar = {islamic_rule::umm_al_qura_year, 1947166, 355};
const calendar_rule thai_solar_calendar = {gregorian_era_rule::thai_solar_year, 1523356, 365};
const calendar_rule minguo_calendar = {gregorian_era_rule::minguo_year, 2419066, 365};
const calendar_rule korean_calendar = {lunisolar_rule::korean_year, 754458, 366};
const calendar_rule vietnamese_calendar = {lunisolar_rule::vietnamese_year, 754458, 366};
const calendar_rule iso_week_calendar = {iso_week_rule::iso_week_year, 1721060, 365, 53};
const calendar_rule bahai_calendar = {bahai_rule::bahai_year, 2394577, 365, 20};
const calendar_rule hindu_lunar_calendar = {hindu_rule::hindu_lunar_year, 1748105, 366};
const calendar_rule vikram_calendar = {hindu_rule::vikram_year, 1698695, 366, 16};
const calendar_rule tamil_calendar = {hindu_rule::tamil_year, 1748121, 366};

// The dispatch, by calendar index. The reform-joined calendar has no rule of
// its own: the conversions replace it by Julian or Gregorian first.
constexpr const calendar_rule *calendars[] = {
    &gregorian_calendar,
    &julian_calendar,
    &hebrew_calendar,
    &islamic_calendar,
    &french_republican_calendar,
    &persian_calendar,
    nullptr,
    &chinese_calendar,
    &persian_modern_calendar,
    &coptic_calendar,
    &ethiopic_calendar,
    &amete_alem_calendar,
    &indian_calendar,
    &islamic_thursday_calendar,
    &umm_al_qura_calendar,
    &thai_solar_calendar,
    &minguo_calendar,
    &korean_calendar,
    &vietnamese_calendar,
    &iso_week_calendar,
    &bahai_calendar,
    &hindu_lunar_calendar,
    &vikram_calendar,
    &tamil_calendar,
};
constexpr auto calendar_count = static_cast<std::uint32_t>(std::size(calendars));

const calendar_rule *rule_of(std::uint32_t calendar) {
  return calendar < calendar_count ? calendars[calendar] : nullptr;
}

} // namespace

// Lays out a year into room for every calendar's positions.
std::int32_t lay_out(std::int32_t year, std::int32_t bounds[2],
                     std::int8_t (&month_days)[most_positions + 1], std::uint32_t calendar) {
  std::memset(month_days, 0, sizeof month_days);
  const calendar_rule *rule = rule_of(calendar);
  if (rule == nullptr) {
    return layout_unavailable;
  }
  const std::int32_t status = rule->layout(year, bounds, month_days);
  if (status != layout_ok) {
    return status;
  }
  std::int64_t next_year = bounds[0];
  for (int i = 0; i < rule->positions; ++i) {
    next_year += month_days[i];
  }
  return store_day_number(next_year, bounds[1]) ? layout_ok : layout_unavailable;
}

std::int32_t positions_of(std::uint32_t calendar) {
  const calendar_rule *rule = rule_of(calendar);
  return rule != nullptr ? rule->positions : 0;
}

// A calendar of more than thirteen positions does not fit fourteen bytes.
std::int32_t year_layout(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[14],
                         std::uint32_t calendar) {
  std::int8_t all[most_positions + 1];
  std::int32_t status = lay_out(year, bounds, all, calendar);
  if (positions_of(calendar) > 13) {
    std::memset(all, 0, sizeof all);
    status = layout_unavailable;
  }
  std::memcpy(month_days, all, 14);
  return status;
}

std::int32_t long_year_layout(std::int32_t year, std::int32_t bounds[2], std::int8_t month_days[54],
                              std::uint32_t calendar) {
  std::int8_t all[most_positions + 1];
  const std::int32_t status = lay_out(year, bounds, all, calendar);
  std::memcpy(month_days, all, sizeof all);
  return status;
}

std::int32_t dmy_to_day(std::int32_t day, std::int32_t month, std::int32_t year,
                        std::int32_t calendar) {
  auto index = static_cast<std::uint32_t>(calendar);
  if (index == julian_gregorian) {
    index = before_reform(day, month, year) ? julian : gregorian;
  }
  std::int32_t bounds[2];
  std::int8_t month_days[most_positions + 1];
  if (lay_out(year, bounds, month_days, index) != layout_ok) {
    return 0;
  }
  // No month lies beyond the calendar's positions, and the layout holds no
  // lengths to run on with.
  if (month > positions_of(index)) {
    return 0;
  }
  // Months of 0 and below count as month 1.
  const std::int32_t months_before = month > 1 ? month - 1 : 0;
  std::int64_t day_number = std::int64_t{bounds[0]} + day - 1;
  for (std::int32_t i = 0; i < months_before; ++i) {
    day_number += month_days[i];
  }
  std::int32_t result = 0;
  return store_day_number(day_number, result) ? result : 0;
}

void day_to_dmy(std::int32_t day_number, std::int32_t *day, std::int32_t *month, std::int32_t *year,
                std::uint32_t calendar) {
  *day = -1;
  if (calendar >= calendar_count) {
    return;
  }
  std::uint32_t index = calendar;
  if (index == julian_gregorian) {
    index = day_number <= last_julian_day_number ? julian : gregorian;
  }
  const calendar_rule &rule = *rule_of(index);

  // The estimate divides by a whole number of days per year, so it drifts
  // from the true year by about one year per 1500 (970 for the Islamic
  // calendar) away from the era; the search walks the difference.
  auto y = static_cast<std::int32_t>((std::int64_t{day_number} - rule.estimate_offset) /
                                     rule.estimate_divisor);
  std::int32_t bounds[2];
  std::int8_t month_days[most_positions + 1];
  int direction = 0;
  for (;;) {
    *year = y;
    if (lay_out(y, bounds, month_days, index) != layout_ok) {
      return;
    }
    const bool before = day_number < bounds[0];
    const bool after = day_number >= bounds[1];
    if (!before && !after) {
      break;
    }
    const int step = before ? -1 : 1;
    // Turning back means the day lies between two years that do not join
    // up (only a host's Chinese table can do that): no year contains it.
    // A layout that puts the day both before and after cannot place it.
    if ((before && after) || step == -direction) {
      return;
    }
    if (before ? y == INT32_MIN : y == INT32_MAX) {
      return;
    }
    direction = step;
    y += step;
  }
  std::int32_t offset = day_number - bounds[0];
  for (int i = 0; i < rule.positions; ++i) {
    if (offset < month_days[i]) {
      *month = i + 1;
      *day = offset + 1;
      return;
    }
    offset -= month_days[i];
  }
}

void to_calendar(const std::int32_t *days, const std::int32_t *n, const std::int32_t *calendar,
                 std::int32_t *day, std::int32_t *month, std::int32_t *year) {
  const std::int32_t count = *n;
  if (count <= 0) {
    return;
  }
  // Calendar number to index; 0 and negative numbers wrap above the last and fail.
  const std::uint32_t index = static_cast<std::uint32_t>(*calendar) - 1u;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t d = -1;
    std::int32_t m = 0;
    std::int32_t y = 0;
    std::int32_t day_number = 0;
    if (store_day_number(days[i] + unix_epoch_day_number, day_number)) {
      day_to_dmy(day_number, &d, &m, &y, index);
    }
    day[i] = d;
    month[i] = m;
    year[i] = y;
  }
}

void from_calendar(std::int32_t *days, const std::int32_t *n, const std::int32_t *calendar,
                   const std::int32_t *day, const std::int32_t *month, const std::int32_t *year) {
  const std::int32_t count = *n;
  if (count <= 0) {
    return;
  }
  const auto index = static_cast<std::int32_t>(static_cast<std::uint32_t>(*calendar) - 1u);
  constexpr auto failed = static_cast<std::int32_t>(0 - unix_epoch_day_number);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int64_t unix_day =
        dmy_to_day(day[i], month[i], year[i], index) - unix_epoch_day_number;
    std::int32_t stored = failed;
    days[i] = store_day_number(unix_day, stored) ? stored : failed;
  }
}

void set_chinese_calendar_data(const void *table) {
  chinese_rule::installed_table.store(static_cast<const unsigned char *>(table),
                                      std::memory_order_relaxed);
}

std::int32_t get_chinese_intercalary_month() {
  return chinese_rule::last_intercalary_month.load(std::memory_order_relaxed);
}

} // namespace naive
