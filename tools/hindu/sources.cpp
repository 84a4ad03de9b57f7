#include "sources.hpp"

#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace hindu {
namespace {

// An array's elements, `per_line` a line, as clang-format lays them out.
template <typename Value>
void put_array(std::string &out, const char *type, const char *name,
               const std::vector<Value> &values, int per_line, const char *format) {
  out += "constexpr " + std::string(type) + " " + name + "[" + std::to_string(values.size()) +
         "] = {\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    char element[32];
    std::snprintf(element, sizeof element, format, values[i]);
    out += i % static_cast<std::size_t>(per_line) == 0 ? "    " : " ";
    out += element;
    out += ",";
    if ((i + 1) % static_cast<std::size_t>(per_line) == 0 || i + 1 == values.size()) {
      out += "\n";
    }
  }
  out += "};\n";
}

void put_constant(std::string &out, const char *name, long long value) {
  out += "constexpr std::int32_t " + std::string(name) + " = " + std::to_string(value) + ";\n";
}

} // namespace

std::string library_source(const lunar_table_view &lunar, const tamil_table_view &tamil) {
  std::string out = "// The Hindu calendars' tables: the amanta lunisolar months of the Shaka\n"
                    "// years below at New Delhi and the Tamil solar years of the same Shaka\n"
                    "// years at Chennai, the fields of data/hindu/lunar-" +
                    std::to_string(lunar.first_shaka) + "-" +
                    std::to_string(lunar.first_shaka + static_cast<int>(lunar.years.size()) - 2) +
                    ".bin and\n"
                    "// tamil-" +
                    std::to_string(tamil.first_shaka) + "-" +
                    std::to_string(tamil.first_shaka + static_cast<int>(tamil.years.size()) - 1) +
                    ".bin (tools/hindu/README.md). Written from them by\n"
                    "// tessaly-hindu-tables --library-source, which the tests run to\n"
                    "// regenerate it byte for byte: do not edit.\n";
  put_constant(out, "lunar_first_year", lunar.first_shaka);
  put_constant(out, "lunar_year_count", static_cast<long long>(lunar.years.size()) - 1);
  put_constant(out, "lunation_count", static_cast<long long>(lunar.lunations.size()));
  out += "// The day number of the first lunation's first day.\n";
  put_constant(out, "lunar_first_day", lunar.first_day);
  out += "// Per year: bits 0-11 the index of its first lunation, bits 12-31 its\n"
         "// first day less lunar_first_day; one entry more closes the last year.\n";
  put_array(out, "std::uint32_t", "lunar_years", lunar.years, 7, "0x%08" PRIx32);
  out += "// Per lunation: bits 0-23 the sunrises that tithis 1 to 15 hold and 24-47\n"
         "// those of tithis 16 to 30, base 3 from the lowest (0 a tithi skipped, 2\n"
         "// one repeated); 48-51 its name (1 Chaitra ... 12 Phalguna), 52 adhika, 53\n"
         "// kshaya (the name after its own is lost), 54 thirty days (else 29),\n"
         "// 55-59 the days of its bright half.\n";
  put_array(out, "std::uint64_t", "lunations", lunar.lunations, 4, "0x%016" PRIx64);
  put_constant(out, "tamil_first_year", tamil.first_shaka);
  put_constant(out, "tamil_year_count", static_cast<long long>(tamil.years.size()));
  out += "// The day number of the first year's first day (Chithirai 1).\n";
  put_constant(out, "tamil_first_day", tamil.first_day);
  out += "// Per year: bits 0-23 its twelve month lengths less 29, two bits each\n"
         "// from Chithirai up; bits 24-31 the signed days of its first day from\n"
         "// tamil_first_day + 365 k + 256363 k / 1000000, k years after the first.\n";
  put_array(out, "std::uint32_t", "tamil_years", tamil.years, 7, "0x%08" PRIx32);
  return out;
}

std::string support_source(const std::string &festival_text) {
  std::istringstream in(festival_text);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> columns;
  {
    std::istringstream header(line);
    std::string field;
    std::getline(header, field, '\t'); // "year"
    while (std::getline(header, field, '\t')) {
      columns.push_back(field);
    }
  }
  int first_year = 0, years = 0;
  std::size_t per_year = 0;
  std::vector<std::uint32_t> days;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string field;
    std::getline(fields, field, '\t');
    const int year = std::stoi(field);
    if (years == 0) {
      first_year = year;
    } else if (year != first_year + years) {
      throw std::runtime_error("festival table: years out of order at " + field);
    }
    std::size_t count = 0;
    const std::int32_t new_year = day_number(year, 1, 1);
    while (std::getline(fields, field, '\t')) {
      int y = 0, m = 0, d = 0;
      if (std::sscanf(field.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || y != year) {
        throw std::runtime_error("festival table: a day outside its year: " + field);
      }
      days.push_back(static_cast<std::uint32_t>(day_number(y, m, d) - new_year));
      ++count;
    }
    if (count != columns.size()) {
      throw std::runtime_error("festival table: a year without a day for each festival");
    }
    per_year = count;
    ++years;
  }
  std::string out = "// The days of the Hindu festivals in each Gregorian year below, from\n"
                    "// data/hindu/festivals-" +
                    std::to_string(first_year) + "-" + std::to_string(first_year + years - 1) +
                    ".tsv: per year the day of that year (0\n"
                    "// for 1 January) of each festival, in the order of festival_keys.\n"
                    "// Written from it by tessaly-hindu-tables --support-source, which the\n"
                    "// tests run to regenerate it byte for byte: do not edit.\n";
  put_constant(out, "festival_first_year", first_year);
  put_constant(out, "festival_year_count", years);
  put_constant(out, "festivals_per_year", static_cast<long long>(per_year));
  out += "constexpr std::string_view festival_keys[" + std::to_string(columns.size()) + "] = {\n";
  for (const std::string &key : columns) {
    out += "    \"" + key + "\",\n";
  }
  out += "};\n";
  put_array(out, "std::uint16_t", "festival_days", days, 13, "%" PRIu32);
  return out;
}

} // namespace hindu
