#include "bahai.hpp"

#include <erfa.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace lunisolar::bahai {
namespace {

constexpr double day_seconds = 86400.0;
constexpr double synodic_month = 29.530589;

// The civil day (local mean time at Tehran) of a moment.
std::int32_t civil_day(double jd_ut) {
  return static_cast<std::int32_t>(std::floor(jd_ut + 0.5 + tehran.longitude / 360.0));
}

double sunset_ending(std::int32_t day) {
  return sunset(tehran, day);
}

// The Bahá'í day a moment falls in, named by the civil day whose sunset
// ends it, and the moment's distance from the nearest sunset.
struct bahai_moment {
  std::int32_t day;
  double from_sunset; // seconds, positive after it
};

bahai_moment bahai_day(double jd_ut) {
  const std::int32_t civil = civil_day(jd_ut);
  const double evening_before = sunset_ending(civil - 1);
  const double evening = sunset_ending(civil);
  if (jd_ut >= evening) {
    return {civil + 1, (jd_ut - evening) * day_seconds};
  }
  const double nearest = jd_ut - evening_before < evening - jd_ut ? evening_before : evening;
  return {civil, (jd_ut - nearest) * day_seconds};
}

std::int32_t day_number(int y, int m, int d) {
  double djm0 = 0, djm = 0;
  if (eraCal2jd(y, m, d, &djm0, &djm) != 0) {
    throw std::runtime_error("not a date");
  }
  return static_cast<std::int32_t>(djm0 + djm + 0.5);
}

std::int32_t parse_date(const std::string &text) {
  int y = 0, m = 0, d = 0;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &rest) != 3) {
    throw std::runtime_error("not a date: " + text);
  }
  return day_number(y, m, d);
}

struct equinox {
  double jd_ut;
  bahai_moment day;
};

equinox march_equinox(std::int32_t year) {
  const double ut = ut_from_tt(solar_term_after_march_equinox(0, gregorian_year(year)));
  return {ut, bahai_day(ut)};
}

} // namespace

published_table read_published(std::istream &in) {
  published_table table;
  std::string line;
  std::getline(in, line); // header
  int line_number = 1;
  while (std::getline(in, line)) {
    ++line_number;
    if (line.empty()) {
      continue;
    }
    std::istringstream fields(line);
    std::string year_text, naw_ruz, ayyam_i_ha, birth;
    std::getline(fields, year_text, '\t');
    std::getline(fields, naw_ruz, '\t');
    std::getline(fields, ayyam_i_ha, '\t');
    std::getline(fields, birth, '\t');
    try {
      const std::int32_t year = std::stoi(year_text);
      published_year row{parse_date(naw_ruz), std::stoi(ayyam_i_ha), parse_date(birth)};
      if (row.ayyam_i_ha < 4 || row.ayyam_i_ha > 5) {
        throw std::runtime_error("Ayyam-i-Ha of " + ayyam_i_ha + " days");
      }
      if (!table.empty()) {
        const auto &[last_year, last] = *table.rbegin();
        if (year != last_year + 1 || row.naw_ruz != last.naw_ruz + 361 + last.ayyam_i_ha) {
          throw std::runtime_error("does not follow the year before");
        }
      }
      table[year] = row;
    } catch (const std::exception &e) {
      throw std::runtime_error("published table, line " + std::to_string(line_number) + ": " +
                               e.what());
    }
  }
  return table;
}

std::vector<year> compute_years(std::int32_t first, std::int32_t last,
                                const published_table &published) {
  if (first < first_astronomical_year || last > last_computable_year || first > last) {
    throw range_error("Bahá'í years " + std::to_string(first_astronomical_year) + " to " +
                      std::to_string(last_computable_year) + " can be computed");
  }
  // The decided Naw-Rúz of every year and the one after the last.
  std::vector<equinox> equinoxes;
  std::vector<std::int32_t> naw_ruz;
  for (std::int32_t y = first; y <= last + 1; ++y) {
    equinoxes.push_back(march_equinox(y));
    const auto listed = published.find(y);
    const auto before = published.find(y - 1);
    if (listed != published.end()) {
      naw_ruz.push_back(listed->second.naw_ruz);
    } else if (before != published.end()) {
      naw_ruz.push_back(before->second.naw_ruz + 361 + before->second.ayyam_i_ha);
    } else {
      naw_ruz.push_back(equinoxes.back().day.day);
    }
  }
  std::vector<year> years;
  for (std::int32_t y = first; y <= last; ++y) {
    const auto i = static_cast<std::size_t>(y - first);
    year row;
    row.year = y;
    row.naw_ruz = naw_ruz[i];
    row.next_naw_ruz = naw_ruz[i + 1];
    row.computed_naw_ruz = equinoxes[i].day.day;
    row.equinox_ut = equinoxes[i].jd_ut;
    row.equinox_from_sunset = equinoxes[i].day.from_sunset;
    // New moons after Naw-Rúz: after the sunset that ends it. The published
    // days count so: the new moons of 20 March 2034 and 2053 fall on
    // Naw-Rúz, and their eighth new moons after it are those of November.
    const double naw_ruz_ends = sunset_ending(row.naw_ruz);
    double moon = new_moon_at_or_after(tt_from_ut(naw_ruz_ends));
    const double moon_before = new_moon_near(moon - synodic_month);
    const double after = ut_from_tt(moon) - naw_ruz_ends;
    const double before = ut_from_tt(moon_before) - naw_ruz_ends;
    row.new_moon_from_naw_ruz_end = (after < -before ? after : before) * day_seconds;
    for (int count = 1; count < 8; ++count) {
      moon = new_moon_near(moon + synodic_month);
    }
    row.eighth_new_moon_ut = ut_from_tt(moon);
    const bahai_moment moon_day = bahai_day(row.eighth_new_moon_ut);
    row.new_moon_from_sunset = moon_day.from_sunset;
    row.computed_birth_of_the_bab = moon_day.day + 1;
    row.birth_of_the_bab = row.computed_birth_of_the_bab;
    if (const auto listed = published.find(y); listed != published.end()) {
      row.published_naw_ruz = listed->second.naw_ruz;
      row.published_birth_of_the_bab = listed->second.birth_of_the_bab;
      row.birth_of_the_bab = row.published_birth_of_the_bab;
    }
    years.push_back(row);
  }
  return years;
}

std::vector<close_case> close_cases(const std::vector<year> &years, double seconds) {
  std::vector<close_case> found;
  for (const year &y : years) {
    if (std::fabs(y.equinox_from_sunset) <= seconds) {
      found.push_back({close_case::equinox, y.year, y.equinox_ut, y.equinox_from_sunset});
    }
    if (std::fabs(y.new_moon_from_naw_ruz_end) <= seconds) {
      found.push_back({close_case::new_moon_at_naw_ruz_end, y.year,
                       sunset_ending(y.naw_ruz) + y.new_moon_from_naw_ruz_end / day_seconds,
                       y.new_moon_from_naw_ruz_end});
    }
    if (std::fabs(y.new_moon_from_sunset) <= seconds) {
      found.push_back(
          {close_case::eighth_new_moon, y.year, y.eighth_new_moon_ut, y.new_moon_from_sunset});
    }
  }
  return found;
}

std::string date_text(std::int32_t day) {
  int y = 0, m = 0, d = 0;
  double fraction = 0;
  eraJd2cal(static_cast<double>(day), 0.0, &y, &m, &d, &fraction);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
  return text;
}

std::string moment_text(double jd_ut) {
  // Whole seconds from the midnight of Julian day 0.
  const auto seconds = static_cast<long long>(std::llround((jd_ut + 0.5) * day_seconds));
  const long long day = seconds / 86400;
  const long long into_day = seconds % 86400;
  char text[32];
  std::snprintf(text, sizeof text, "%sT%02lld:%02lld:%02lld",
                date_text(static_cast<std::int32_t>(day)).c_str(), into_day / 3600,
                into_day / 60 % 60, into_day % 60);
  return text;
}

void write_listing(std::ostream &out, const std::vector<year> &years) {
  out << "year\tnaw_ruz\tcomputed_naw_ruz\tpublished_naw_ruz\tmarch_equinox_ut\t"
         "equinox_from_sunset_s\tayyam_i_ha\tbirth_of_the_bab\tcomputed_birth_of_the_bab\t"
         "published_birth_of_the_bab\teighth_new_moon_ut\tnew_moon_from_sunset_s\n";
  const auto published_text = [](std::int32_t day) {
    return day != 0 ? date_text(day) : std::string("-");
  };
  for (const year &y : years) {
    out << y.year << '\t' << date_text(y.naw_ruz) << '\t' << date_text(y.computed_naw_ruz) << '\t'
        << published_text(y.published_naw_ruz) << '\t' << moment_text(y.equinox_ut) << '\t'
        << std::llround(y.equinox_from_sunset) << '\t' << y.ayyam_i_ha() << '\t'
        << date_text(y.birth_of_the_bab) << '\t' << date_text(y.computed_birth_of_the_bab) << '\t'
        << published_text(y.published_birth_of_the_bab) << '\t' << moment_text(y.eighth_new_moon_ut)
        << '\t' << std::llround(y.new_moon_from_sunset) << '\n';
  }
}

namespace {

// The bytes of a table, sixteen a line.
void write_bytes(std::ostream &out, const std::vector<unsigned> &bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x,", bytes[i]);
    out << (i % 16 == 0 ? "    " : " ") << text
        << (i % 16 == 15 || i + 1 == bytes.size() ? "\n" : "");
  }
}

} // namespace

void write_naw_ruz_table(std::ostream &out, const std::vector<year> &years) {
  std::vector<std::int32_t> days; // of March, from the first year to the one after the last
  for (const year &y : years) {
    days.push_back(y.naw_ruz);
  }
  days.push_back(years.back().next_naw_ruz);
  std::vector<unsigned> bytes((days.size() + 3) / 4, 0);
  for (std::size_t i = 0; i < days.size(); ++i) {
    int g = 0, m = 0, d = 0;
    double fraction = 0;
    eraJd2cal(static_cast<double>(days[i]), 0.0, &g, &m, &d, &fraction);
    if (m != 3 || d < 19 || d > 22) {
      throw std::runtime_error("a Naw-Ruz outside 19 to 22 March: " + date_text(days[i]));
    }
    bytes[i / 4] |= static_cast<unsigned>(d - 19) << (2 * (i % 4));
  }
  const std::int32_t first = years.front().year;
  out << "// The day of March on which each Bahá'í year begins, years " << first << " to "
      << first + static_cast<std::int32_t>(days.size()) - 1
      << ":\n"
         "// the day, sunset to sunset at Tehran, of the March equinox, the Bahá'í\n"
         "// World Centre's published days deciding where it has published them\n"
         "// (data/README.md). Written by tessaly-bahai-table (tools/lunisolar),\n"
         "// which the tests run to regenerate it byte for byte: do not edit. Two\n"
         "// bits a year, the day less 19, four years a byte from its lowest bits.\n"
      << "constexpr std::int32_t naw_ruz_table_first_year = " << first << ";\n"
      << "constexpr std::int32_t naw_ruz_table_years = " << days.size() << ";\n"
      << "constexpr std::uint8_t naw_ruz_table[" << bytes.size() << "] = {\n";
  write_bytes(out, bytes);
  out << "};\n";
}

void write_birth_of_the_bab_table(std::ostream &out, const std::vector<year> &years) {
  std::vector<unsigned> bytes;
  for (const year &y : years) {
    const std::int32_t offset = y.birth_of_the_bab - y.naw_ruz;
    if (offset < 0 || offset > 255) {
      throw std::runtime_error("a Birth of the Bab too far from Naw-Ruz: " +
                               date_text(y.birth_of_the_bab));
    }
    bytes.push_back(static_cast<unsigned>(offset));
  }
  const std::int32_t first = years.front().year;
  out << "// The Birth of the Báb in each Bahá'í year from " << first << " to " << years.back().year
      << ",\n"
         "// as days after the year's Naw-Rúz: the first day after the eighth new\n"
         "// moon after Naw-Rúz, sunset to sunset at Tehran, the Bahá'í World Centre's\n"
         "// published days deciding where it has published them (data/README.md);\n"
         "// the Birth of Bahá'u'lláh is the day after. Written by tessaly-bahai-table\n"
         "// (tools/lunisolar), which the tests run to regenerate it byte for byte: do\n"
         "// not edit.\n"
      << "constexpr std::int32_t birth_of_the_bab_first_year = " << first << ";\n"
      << "constexpr std::uint8_t birth_of_the_bab_days[" << bytes.size() << "] = {\n";
  write_bytes(out, bytes);
  out << "};\n";
}

} // namespace lunisolar::bahai
