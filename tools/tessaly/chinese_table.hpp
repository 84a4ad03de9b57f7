// Chinese year tables: the library's byte format, the plain almanac listing
// they are made from, and where the command finds the table it ships with.
//
// The byte format, little-endian: int16 year count, int16 first year, then
// one 24-bit entry per year with the long months in bits 0-12 and
// X = 14 * (new-year offset) + (month the leap month follows) in bits 13-23.
// The offset counts days from the year's nominal anchor
// 365 y + y / 4 + 757862 (truncating division).
#ifndef TESSALY_CLI_CHINESE_TABLE_HPP
#define TESSALY_CLI_CHINESE_TABLE_HPP

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class output_buffer;

// One Chinese year as an almanac lists it.
struct chinese_year_row {
  std::int32_t year = 0;          // the table's year number (Gregorian year + 2637)
  std::int32_t new_year = 0;      // day number of its first day
  std::int32_t leap_slot = 0;     // 0, or the 1-based position 2 to 13 of the leap month
  std::vector<int> month_lengths; // in order: 12 months, or 13 with a leap month
  int line = 0;                   // where the row came from, for messages (0: not from a file)
  bool operator==(const chinese_year_row &other) const {
    return year == other.year && new_year == other.new_year && leap_slot == other.leap_slot &&
           month_lengths == other.month_lengths;
  }
};

// The anchor that table entries count their new-year offsets from.
constexpr std::int64_t chinese_anchor(std::int64_t year) {
  return 365 * year + year / 4 + 757862;
}

class chinese_table {
public:
  // Reads and checks a table file; throws usage_error naming the file and
  // what is wrong with it.
  static chinese_table load(const std::filesystem::path &file);
  // Checks the bytes of a table; `origin` names them in messages.
  static chinese_table from_bytes(std::vector<unsigned char> bytes, const std::string &origin);
  // Encodes an almanac listing, checking every row; throws usage_error
  // naming the row and the reason. `origin` names the listing in messages.
  static chinese_table encode(const std::vector<chinese_year_row> &rows, const std::string &origin);

  const std::vector<unsigned char> &bytes() const { return bytes_; }
  std::int32_t first_year() const { return first_year_; }
  std::int32_t last_year() const { return first_year_ + count_ - 1; }
  std::vector<chinese_year_row> rows() const;
  std::optional<chinese_year_row> row(std::int32_t year) const;

  // Hands the table to the library. The table must outlive its use there.
  void install() const;
  // Day numbers that convert back to Chinese dates. The library's year
  // search stops short of a table's end, and, for tables of years long
  // before the era, also misses the first days. Need the table installed.
  struct day_range {
    std::int32_t first = 0;
    std::int32_t last = 0;
  };
  // The table's first and last days.
  day_range days() const;
  // The first and last day that convert back, or nothing; computed once.
  std::optional<day_range> converting_back_bounds() const;
  // Every run of days that convert back, in order.
  std::vector<day_range> converting_back_ranges() const;

private:
  std::vector<unsigned char> bytes_;
  std::int32_t first_year_ = 0;
  std::int32_t count_ = 0;
  mutable std::optional<std::optional<day_range>> bounds_;
};

// The table installed last through chinese_table::install, or null.
const chinese_table *active_chinese_table();

// Reads an almanac listing: tab-separated, a header line naming the columns
// chinese_year, new_year_gregorian, leap_slot and month_lengths (and any of
// related_iso, new_year_jdn, new_year_offset, days and table_entry_hex,
// which are checked against the others). Throws usage_error with the line.
std::vector<chinese_year_row> read_chinese_listing(std::string_view text,
                                                   const std::string &origin);
// Writes rows as such a listing, with every column; `origin` names the
// table in messages.
void write_chinese_listing(output_buffer &out, const std::vector<chinese_year_row> &rows,
                           const std::string &origin);
// The 24-bit table entry of one year (its year number may be any: only a
// table's first year has to fit 16 bits). Throws usage_error naming the row.
std::uint32_t chinese_entry(const chinese_year_row &row, const std::string &origin);

// The file name of the table this command uses by default: China's, computed
// from astronomy (lunisolar_table.cpp).
inline constexpr std::string_view shipped_chinese_table_name = "chinese-4282-4942.bin";
// The shipped table of a --calendar: china, korea or vietnam.
std::string_view shipped_table_name(const std::string &calendar);
// The shipped tables are found as every installed file is (data_files.hpp of
// the support library): beside the executable (in the build tree), in
// ../share/tessaly from it, or in the folder TESSALY_DATA_DIR names.

// chinese-table --compute: computes the table of Chinese years FIRST to LAST
// for a --calendar, writes it to `output` and, with `close_cases`, lists the
// new moons and principal terms that fall within ten minutes of midnight.
int run_compute_table(std::int32_t first, std::int32_t last, const std::string &calendar,
                      const std::string &output, bool close_cases);

// Reads a whole file, or standard input for "-", refusing one longer than
// `limit` bytes; throws usage_error.
std::string read_file(const std::string &name, std::size_t limit);
// Writes a whole file, or standard output for "-": a regular file is
// replaced only once the new bytes are complete and on disk, and a failed
// write leaves it as it was (write_error). Anything else than a regular
// file or a new name is refused (usage_error), as check_output_file does
// before the work that makes the bytes.
void write_file(const std::string &name, std::string_view bytes);
void check_output_file(const std::string &name);
// The system's reason for an errno value, for messages.
std::string system_reason(int error);

} // namespace cli

#endif
