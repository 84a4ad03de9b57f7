/*
 * Looks up one Korean or Vietnamese year in a packed byte table and gives its leap month position
 * and its length in days. A table opens with two little-endian 16-bit numbers, the count of years
 * and the first year, and three bytes for each year follow. Another calendar, or a year outside
 * the table, gives nothing.
 */
#include "built_in_tables.hpp"

#include <tessaly.h>

namespace tessaly::support {
namespace {

constexpr unsigned char korean_table[] = {
#include "korean_table.inc"
};
constexpr unsigned char vietnamese_table[] = {
#include "vietnamese_table.inc"
};

} // namespace

std::optional<built_in_year> built_in_year_of(std::int32_t number, std::int32_t year) {
  const unsigned char *table = number == TESSALY_KOREAN       ? korean_table
                               : number == TESSALY_VIETNAMESE ? vietnamese_table
                                                              : nullptr;
  if (table == nullptr) {
    return std::nullopt;
  }
  const std::int32_t count = table[0] | table[1] << 8;
  const std::int32_t first = table[2] | table[3] << 8;
  // Widened to 64 bits so that a year near the int32 limits cannot overflow the subtraction.
  const std::int64_t index = std::int64_t{year} - first;
  if (index < 0 || index >= count) {
    return std::nullopt;
  }
  // Bits 0-12 the long months, bits 13-23 the new-year code, whose
  // remainder by 14 is the month the leap month follows.
  const unsigned char *entry = table + 4 + 3 * index;
  const std::uint32_t value =
      entry[0] | std::uint32_t{entry[1]} << 8 | std::uint32_t{entry[2]} << 16;
  // A code of 20 leaves 6, so the leap month is position 7 and thirteen month bits are summed.
  const auto leap_after = static_cast<std::int32_t>((value >> 13) % 14);
  built_in_year out{leap_after != 0 ? leap_after + 1 : 0, 0};
  for (std::int32_t slot = 0; slot < (leap_after != 0 ? 13 : 12); ++slot) {
    out.days += (value >> slot & 1) != 0 ? 30 : 29;
  }
  return out;
}

} // namespace tessaly::support
