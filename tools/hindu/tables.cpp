/*
 * Packs the computed calendars into the two binary tables and the festival text, and reads the
 * binary ones back into laid-out years. Writing runs from the header through year entries to month
 * records, all through the little-endian put functions; reading checks the header, walks the same
 * order with get and insists on ending at the last byte. The layout functions then unpack the bit
 * fields into months of civil days. Encoder and decoder share the shifts and the Tamil anchor, so
 * a change to one side must be matched on the other and in the table version.
 */
#include "tables.hpp"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace hindu {
namespace {

constexpr int tithis_per_half = 15;
// Bit positions in a 64-bit month record. Bits 0 to 47 hold the sunrise counts as two 24-bit
// numbers, the name takes four bits from 48, three flags follow, and the bright half's length
// takes five bits from 55.
constexpr int name_shift = 48, adhika_bit = 52, kshaya_bit = 53, long_bit = 54, bright_shift = 55;
constexpr int lunation_index_bits = 12; // of a year entry; the day offset above it

// Low byte first, whatever the byte order of the machine. Bits above the sixteenth are dropped, so
// callers must pass values that fit.
void put16(std::vector<unsigned char> &out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xff));
  out.push_back(static_cast<unsigned char>(v >> 8 & 0xff));
}
void put32(std::vector<unsigned char> &out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}
void put64(std::vector<unsigned char> &out, std::uint64_t v) {
  put32(out, static_cast<std::uint32_t>(v & 0xffffffff));
  put32(out, static_cast<std::uint32_t>(v >> 32));
}
// Reads a little-endian number of up to eight bytes, taking the highest byte first so that each
// shift makes room for the next lower one. Throws if the field would run past the end of the
// input.
std::uint64_t get(const std::vector<unsigned char> &in, std::size_t at, int bytes) {
  if (at + static_cast<std::size_t>(bytes) > in.size()) {
    throw std::runtime_error("hindu table: truncated");
  }
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    v = v << 8 | in[at + static_cast<std::size_t>(i)];
  }
  return v;
}

// Writes the 16 bytes that the readers take apart by fixed offsets: magic at 0, version at 4,
// first Shaka year at 6, year count at 8, lunation count at 10, first day at 12.
void header(std::vector<unsigned char> &out, const char (&magic)[4], int first_shaka,
            std::size_t years, std::size_t lunations, std::int32_t first_day) {
  out.insert(out.end(), magic, magic + 4);
  put16(out, table_version);
  put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(first_shaka)));
  put16(out, static_cast<std::uint32_t>(years));
  put16(out, static_cast<std::uint32_t>(lunations));
  put32(out, static_cast<std::uint32_t>(first_day));
}

void check_header(const std::vector<unsigned char> &in, const char (&magic)[4]) {
  // The size is tested first, so the comparison and the version read stay within the input.
  if (in.size() < header_bytes || std::memcmp(in.data(), magic, 4) != 0 ||
      get(in, 4, 2) != table_version) {
    throw std::runtime_error("hindu table: not a table of this format");
  }
}

// For data that does not fit the format while a table is being written, a logic_error; bad input
// bytes raise a runtime_error instead.
void fail(const std::string &what) {
  throw std::logic_error("hindu tables: " + what);
}

} // namespace

// Packs the thirty sunrise counts as base-3 digits, fifteen to a half. Fifteen digits stay below
// 3^15 = 14348907, which fits in 24 bits, provided each count is 0, 1 or 2. The first day is not
// stored, so the decoder has to be given it.
std::uint64_t encode_lunation(const lunation &m) {
  std::uint64_t bright = 0, dark = 0;
  // Runs from the last tithi down so that the first ends up as the lowest digit, the one the
  // decoder takes off first. Counts 1, 0, 2 for the first three tithis add 1 + 0 * 3 + 2 * 9 = 19.
  for (int t = tithis_per_half - 1; t >= 0; --t) {
    bright = bright * 3 + static_cast<std::uint64_t>(m.sunrises[static_cast<std::size_t>(t)]);
    dark = dark * 3 +
           static_cast<std::uint64_t>(m.sunrises[static_cast<std::size_t>(t + tithis_per_half)]);
  }
  if (m.days != 29 && m.days != 30) {
    fail("a month of " + std::to_string(m.days) + " days");
  }
  if (m.bright_days < 13 || m.bright_days > 17) {
    fail("a bright half of " + std::to_string(m.bright_days) + " days");
  }
  return bright | dark << 24 | static_cast<std::uint64_t>(m.name) << name_shift |
         static_cast<std::uint64_t>(m.adhika) << adhika_bit |
         static_cast<std::uint64_t>(m.kshaya_follows) << kshaya_bit |
         static_cast<std::uint64_t>(m.days == 30) << long_bit |
         static_cast<std::uint64_t>(m.bright_days) << bright_shift;
}

// Undoes encode_lunation by dividing each half by 3 repeatedly. The first day is copied from the
// argument; callers that need only names and lengths pass 0.
lunation decode_lunation(std::uint64_t record, std::int32_t first_day) {
  lunation m;
  m.first_day = first_day;
  std::uint64_t bright = record & 0xffffff, dark = record >> 24 & 0xffffff;
  for (int t = 0; t < tithis_per_half; ++t) {
    m.sunrises[static_cast<std::size_t>(t)] = static_cast<int>(bright % 3);
    m.sunrises[static_cast<std::size_t>(t + tithis_per_half)] = static_cast<int>(dark % 3);
    bright /= 3;
    dark /= 3;
  }
  m.name = static_cast<int>(record >> name_shift & 0xf);
  m.adhika = (record >> adhika_bit & 1) != 0;
  m.kshaya_follows = (record >> kshaya_bit & 1) != 0;
  m.days = (record >> long_bit & 1) != 0 ? 30 : 29;
  m.bright_days = static_cast<int>(record >> bright_shift & 0x1f);
  return m;
}

// Both lists must be non-empty, since the header takes its first year and first day from their
// front elements.
std::vector<unsigned char> lunar_table(const hindu_calendars &c) {
  std::vector<unsigned char> out;
  const std::int32_t first_day = c.lunations.front().first_day;
  header(out, lunar_magic, c.lunar_years.front().shaka, c.lunar_years.size(), c.lunations.size(),
         first_day);
  auto year_entry = [&](std::size_t lunation_index, std::int32_t day) {
    const std::int64_t offset = std::int64_t{day} - first_day;
    // The index has 12 bits (below 4096) and the day offset the 20 above them (below 1048576). A
    // larger index would spill into the offset, so it is refused, as is a year that starts before
    // the first lunation.
    if (lunation_index >= (1u << lunation_index_bits) || offset < 0 || offset >= (1 << 20)) {
      fail("a year entry out of its fields");
    }
    return static_cast<std::uint32_t>(lunation_index) | static_cast<std::uint32_t>(offset)
                                                            << lunation_index_bits;
  };
  for (const lunar_year &y : c.lunar_years) {
    put32(out, year_entry(y.first_lunation, y.first_day));
  }
  const lunation &last = c.lunations.back();
  // A closing entry, one past the last lunation and the day after its last day. It gives the final
  // year an end, as the next year's entry does for the others.
  put32(out, year_entry(c.lunations.size(), last.first_day + last.days));
  for (const lunation &m : c.lunations) {
    put64(out, encode_lunation(m));
  }
  return out;
}

// Integer arithmetic keeps writer and reader in exact agreement. For k = 3 the fraction, 769089 /
// 1000000, gives 0 and the anchor is 1095; for k = 4 it gives 1 and the anchor is 1461.
std::int64_t tamil_anchor(std::int64_t k) {
  // The sidereal year, 365.256363 days, in whole days from the first year.
  return 365 * k + k * 256363 / 1000000;
}

// One 32-bit entry a year: two bits for each month from the lowest up, and a signed day offset
// from the anchor in the top byte.
std::vector<unsigned char> tamil_table(const hindu_calendars &c) {
  std::vector<unsigned char> out;
  const std::int32_t first_day = c.solar_years.front().first_day;
  header(out, tamil_magic, c.solar_years.front().shaka, c.solar_years.size(), 0, first_day);
  std::int64_t k = 0;
  for (const solar_year &y : c.solar_years) {
    std::uint32_t entry = 0;
    for (std::size_t month = 0; month < y.month_days.size(); ++month) {
      // Lengths of 29 to 32 days become codes 0 to 3. A second month of 31 days puts code 2 in
      // bits 2 and 3.
      const int code = y.month_days[month] - 29;
      if (code < 0 || code > 3) {
        fail("a Tamil month of " + std::to_string(y.month_days[month]) + " days");
      }
      entry |= static_cast<std::uint32_t>(code) << (2 * month);
    }
    const std::int64_t offset = std::int64_t{y.first_day} - first_day - tamil_anchor(k);
    if (offset < -128 || offset > 127) {
      fail("a Tamil year far from its anchor");
    }
    // The offset is kept as a two's complement byte, -1 as 0xff, and tamil_years casts it back to
    // a signed one.
    entry |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(static_cast<std::int8_t>(offset)))
             << 24;
    put32(out, entry);
    ++k;
  }
  return out;
}

// Writes a row for each run of days with the same Gregorian year, so the input must be grouped by
// year and, within it, follow the order of all_festivals, which also sets the headings.
std::string festival_table(const std::vector<festival_day> &days) {
  std::string out = "year";
  for (festival f : all_festivals) {
    out += '\t';
    out += festival_key(f);
  }
  out += '\n';
  // Year 0 means that no row has been started, so no line break precedes the first.
  int year = 0;
  std::size_t column = 0;
  for (const festival_day &d : days) {
    if (d.gregorian_year != year) {
      if (year != 0) {
        out += '\n';
      }
      year = d.gregorian_year;
      out += std::to_string(year);
      column = 0;
    }
    if (d.which != all_festivals[column]) {
      fail("the festivals of " + std::to_string(year) + " out of order");
    }
    const civil_date g = gregorian(d.day);
    char date[16];
    std::snprintf(date, sizeof date, "\t%04d-%02d-%02d", g.year, g.month, g.day);
    out += date;
    ++column;
  }
  out += '\n';
  return out;
}

lunar_table_view read_lunar_table(const std::vector<unsigned char> &in) {
  check_header(in, lunar_magic);
  lunar_table_view v;
  v.first_shaka = static_cast<std::int16_t>(get(in, 6, 2));
  const std::size_t years = get(in, 8, 2), lunations = get(in, 10, 2);
  v.first_day = static_cast<std::int32_t>(get(in, 12, 4));
  std::size_t at = header_bytes;
  // One entry more than the year count, for the closing entry.
  for (std::size_t i = 0; i <= years; ++i, at += 4) {
    v.years.push_back(static_cast<std::uint32_t>(get(in, at, 4)));
  }
  for (std::size_t i = 0; i < lunations; ++i, at += 8) {
    v.lunations.push_back(get(in, at, 8));
  }
  if (at != in.size()) {
    throw std::runtime_error("hindu table: bytes after the last month");
  }
  return v;
}

tamil_table_view read_tamil_table(const std::vector<unsigned char> &in) {
  check_header(in, tamil_magic);
  tamil_table_view v;
  v.first_shaka = static_cast<std::int16_t>(get(in, 6, 2));
  const std::size_t years = get(in, 8, 2);
  v.first_day = static_cast<std::int32_t>(get(in, 12, 4));
  std::size_t at = header_bytes;
  for (std::size_t i = 0; i < years; ++i, at += 4) {
    v.years.push_back(static_cast<std::uint32_t>(get(in, at, 4)));
  }
  if (at != in.size()) {
    throw std::runtime_error("hindu table: bytes after the last year");
  }
  return v;
}

// A year's lunations run from its own index up to, but not including, the next entry's. The
// closing entry therefore yields no year itself.
std::vector<laid_year> amanta_years(const lunar_table_view &table) {
  std::vector<laid_year> years;
  for (std::size_t y = 0; y + 1 < table.years.size(); ++y) {
    laid_year year;
    year.year = table.first_shaka + static_cast<int>(y);
    year.first_day =
        table.first_day + static_cast<std::int32_t>(table.years[y] >> lunation_index_bits);
    const std::uint32_t from = table.years[y] & ((1u << lunation_index_bits) - 1);
    const std::uint32_t to = table.years[y + 1] & ((1u << lunation_index_bits) - 1);
    for (std::uint32_t i = from; i < to; ++i) {
      const lunation m = decode_lunation(table.lunations[i], 0);
      year.months.push_back({m.name, m.adhika, m.days});
    }
    years.push_back(year);
  }
  return years;
}

// With a first Shaka year of 1821 the first Vikram year is 1956. An ordinary lunation 4, an adhika
// 5 and an ordinary 5 give the positions 4, 5 (dark half), adhika 5 (both halves), 5 (bright
// half).
std::vector<laid_year> vikram_years(const lunar_table_view &table) {
  constexpr int vikram_offset = 135;
  std::vector<laid_year> years;
  for (std::size_t y = 0; y + 1 < table.years.size(); ++y) {
    laid_year year;
    year.year = table.first_shaka + static_cast<int>(y) + vikram_offset;
    year.first_day =
        table.first_day + static_cast<std::int32_t>(table.years[y] >> lunation_index_bits);
    const std::uint32_t from = table.years[y] & ((1u << lunation_index_bits) - 1);
    const std::uint32_t to = table.years[y + 1] & ((1u << lunation_index_bits) - 1);
    // Each half of each lunation, labelled with the purnimanta month it
    // belongs to; runs of one label make a month.
    auto add = [&year](int name, bool adhika, int days) {
      // The adhika flag is compared as well as the name; otherwise an adhika month would merge
      // with the halves of its ordinary namesake on either side.
      if (!year.months.empty() && year.months.back().name == name &&
          year.months.back().adhika == adhika) {
        year.months.back().days += days;
      } else {
        year.months.push_back({name, adhika, days});
      }
    };
    for (std::uint32_t i = from; i < to; ++i) {
      const lunation m = decode_lunation(table.lunations[i], 0);
      add(m.name, m.adhika, m.bright_days);
      if (m.adhika) {
        add(m.name, true, m.days - m.bright_days);
      } else {
        // The dark half belongs to the month after: the next lunation's
        // name, as an ordinary month even where that lunation is adhika;
        // after the year's last lunation the next year's first, Chaitra.
        const int next = i + 1 < to ? decode_lunation(table.lunations[i + 1], 0).name : chaitra;
        add(next, false, m.days - m.bright_days);
      }
    }
    years.push_back(year);
  }
  return years;
}

// Each first day is rebuilt from the table's first day, the anchor and the stored offset, so no
// closing entry is needed.
std::vector<laid_year> tamil_years(const tamil_table_view &table) {
  std::vector<laid_year> years;
  for (std::size_t y = 0; y < table.years.size(); ++y) {
    laid_year year;
    year.year = table.first_shaka + static_cast<int>(y);
    const auto offset = static_cast<std::int8_t>(table.years[y] >> 24 & 0xff);
    year.first_day = static_cast<std::int32_t>(table.first_day +
                                               tamil_anchor(static_cast<std::int64_t>(y)) + offset);
    for (int month = 0; month < months_per_year; ++month) {
      year.months.push_back(
          {month + 1, false, 29 + static_cast<int>(table.years[y] >> (2 * month) & 3)});
    }
    years.push_back(year);
  }
  return years;
}

} // namespace hindu
