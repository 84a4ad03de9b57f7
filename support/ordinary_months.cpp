// Months as people number them: the ordinary number and leap flag of each
// position, both ways, for one date and for whole columns, and the years
// counted by the Gregorian year in which they begin.
#include "hindu.hpp"
#include "tessaly_support.hpp"
#include "year_cache.hpp"

#include <tessaly.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <tuple>
#include <vector>

namespace tessaly::support {
namespace {

// The positions a layout holds.
constexpr std::int32_t position_count =
    static_cast<std::int32_t>(std::tuple_size_v<decltype(year_layout::month_length)>);

// The position of the year's added month, 0 for none.
std::int32_t added_position(const year_layout &layout, const month_numbering &numbering) {
  if (numbering.added == added_month::none) {
    return 0;
  }
  // The shift counts only when the year has a leap position. Without the zero test, a year with no
  // leap month would give the bare shift as a position.
  const std::int32_t leap = layout.leap_position();
  return leap == 0 ? 0 : leap + numbering.shift_from_leap_position;
}

// Each pair is {position, number}. The result points into the calendar's own table, and null means
// the position is numbered by counting.
const std::array<std::int32_t, 2> *fixed_number(const month_numbering &numbering,
                                                std::int32_t position) {
  for (const auto &pair : numbering.fixed_numbers) {
    if (pair[0] == position) {
      return &pair;
    }
  }
  return nullptr;
}

// Every position's ordinary month in one year, index position - 1.
using year_months = std::array<ordinary_month, position_count>;

// Walks the positions in order with a running count, because a month's number depends on the
// positions before it. Positions that are unused, or that lie in a calendar calendar_of does not
// know, keep the empty value. With an added month at position 6 and no fixed numbers, positions 1
// to 5 are months 1 to 5 and position 7 is month 6; position 6 is leap 5 if the calendar adds
// after the namesake, else leap 6.
year_months months_of(const year_layout &layout) {
  year_months months{};
  const calendar_entry *entry = calendar_of(layout.number);
  if (entry == nullptr) {
    return months;
  }
  const month_numbering &numbering = entry->numbering;
  // These months come named from the hindu tables, so nothing is counted. Positions past the
  // year's count stay empty, as does the whole year when the tables have none.
  if (numbering.by_name) {
    if (const auto named = hindu::months_of(layout.number, layout.year)) {
      for (std::int32_t p = 0; p < named->count; ++p) {
        const hindu::lunar_month m = named->months[static_cast<std::size_t>(p)].name;
        months[static_cast<std::size_t>(p)] = {m.name, m.adhika};
      }
    }
    return months;
  }
  const std::int32_t added = added_position(layout, numbering);
  std::int32_t counted = 0;
  bool added_pending = false; // an added month waiting for the number after it
  for (std::int32_t position = 1; position <= position_count; ++position) {
    auto &month = months[static_cast<std::size_t>(position - 1)];
    // An unused position does not advance the count, so the numbers run on across the gap.
    if (!layout.uses(position)) {
      continue;
    }
    // Tested before the count moves: a fixed position takes its table number and the next counted
    // month continues as if it were not there.
    if (const auto *fixed = fixed_number(numbering, position)) {
      month = {(*fixed)[1], false};
      continue;
    }
    if (position == added) {
      // After its namesake, the added month repeats the number just given; before it, it borrows
      // the next number, which is only confirmed once a counted month follows.
      if (numbering.added == added_month::after_namesake) {
        month = {counted, true};
      } else {
        added_pending = true;
        month = {counted + 1, true};
      }
      continue;
    }
    ++counted;
    added_pending = false;
    month = {counted, false};
  }
  // For example, with the added month after month 12 and no counted month behind it, it was given
  // leap 13, which has no month 13 to belong to.
  if (added_pending) {
    // An added month before a namesake the year does not have: none.
    months[static_cast<std::size_t>(added - 1)] = {};
  }
  return months;
}

// Calendars whose positions 1 to 12 are, in every year that lays out, the
// months 1 to 12 as people number them.
bool counts_as_positions(const calendar_entry &entry) {
  return entry.numbering.added == added_month::none && entry.numbering.fixed_numbers.empty();
}

// Both ends are inclusive. Within this range the column functions answer without looking up the
// year's layout; other years go through the cache.
bool in_fixed_range(const calendar_entry &entry, std::int32_t year) {
  return entry.years == year_range::fixed && year >= entry.first_year && year <= entry.last_year;
}

// Each position's ordinary month in a year, packed (numbers up to 127).
struct packed_months {
  std::array<std::int8_t, position_count> month{};
  std::array<bool, position_count> leap{};
  ordinary_month at(std::size_t index) const { return {month[index], leap[index]}; }
};

packed_months packed_months_of(const year_layout &layout) {
  const year_months months = months_of(layout);
  packed_months packed;
  for (std::size_t i = 0; i < months.size(); ++i) {
    packed.month[i] = static_cast<std::int8_t>(months[i].month);
    packed.leap[i] = months[i].leap;
  }
  return packed;
}

// The months of the years a thread's columns name.
class year_months_cache {
public:
  explicit year_months_cache(std::int32_t number)
      : cache_(thread_year_cache<packed_months>(number)) {}
  // Null when the year does not lay out.
  const packed_months *find(std::int32_t year) { return cache_.find(year, packed_months_of); }

private:
  year_cache<packed_months> &cache_;
};

} // namespace

// Numbers the whole year for one answer, which is why the column functions use the cache instead.
// A position outside the layout gives the empty month.
ordinary_month ordinary_of(const year_layout &layout, std::int32_t position) {
  if (position < 1 || position > position_count) {
    return {};
  }
  return months_of(layout)[static_cast<std::size_t>(position - 1)];
}

// The inverse of ordinary_of: the first position in use that holds the month, or 0 when there is
// none.
std::int32_t position_of(const year_layout &layout, ordinary_month month) {
  const year_months months = months_of(layout);
  const calendar_entry *entry = calendar_of(layout.number);
  for (std::size_t i = 0; i < months.size(); ++i) {
    const auto position = static_cast<std::int32_t>(i + 1);
    // Month 0 is no month, but where people number a period so (Ayyám-i-Há).
    const bool numbered = month.month != 0 || month.leap ||
                          (entry != nullptr && fixed_number(entry->numbering, position) != nullptr);
    if (months[i] == month && numbered && layout.uses(position)) {
      return position;
    }
  }
  return 0;
}

std::string ordinary_month_text(ordinary_month month) {
  return (month.leap ? "leap " : "") + std::to_string(month.month);
}

// Row by row, with no error for a bad one: an unknown calendar writes 0 and 0 in every row. Both
// output columns must have room for n values.
void ordinary_months(std::int32_t number, std::size_t n, const std::int32_t *year,
                     const std::int32_t *position, std::int32_t *ordinary, unsigned char *leap) {
  const calendar_entry *entry = calendar_of(number);
  if (entry == nullptr) {
    for (std::size_t i = 0; i < n; ++i) {
      ordinary[i] = 0;
      leap[i] = 0;
    }
    return;
  }
  const bool as_positions = counts_as_positions(*entry);
  year_months_cache cache(number);
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t y = year[i], p = position[i];
    ordinary_month month;
    if (as_positions && p >= 1 && p <= 12 && in_fixed_range(*entry, y)) {
      month = {p, false};
    } else if (p >= 1 && p <= position_count) {
      // A year that does not lay out leaves the month empty, as an out-of-range position does.
      if (const packed_months *months = cache.find(y)) {
        month = months->at(static_cast<std::size_t>(p - 1));
      }
    }
    ordinary[i] = month.month;
    leap[i] = month.leap ? 1 : 0;
  }
}

// The inverse of ordinary_months, writing 0 where no position matches. A null leap column means
// that no row asks for a leap month.
void month_positions(std::int32_t number, std::size_t n, const std::int32_t *year,
                     const std::int32_t *ordinary, const unsigned char *leap,
                     std::int32_t *position) {
  const calendar_entry *entry = calendar_of(number);
  if (entry == nullptr) {
    std::fill_n(position, n, 0);
    return;
  }
  const bool as_positions = counts_as_positions(*entry);
  year_months_cache cache(number);
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t y = year[i], m = ordinary[i];
    const bool is_leap = leap != nullptr && leap[i] != 0;
    std::int32_t found = 0;
    if (as_positions && m >= 1 && m <= 12 && in_fixed_range(*entry, y)) {
      // Calendars on this path add no months, so a leap month has no position in them.
      found = is_leap ? 0 : m;
    } else if (m != 0 || is_leap) {
      if (const packed_months *months = cache.find(y)) {
        const ordinary_month wanted{m, is_leap};
        // Stops at the first match, as position_of does.
        for (std::size_t k = 0; k < position_count && found == 0; ++k) {
          if (months->at(k) == wanted) {
            found = static_cast<std::int32_t>(k + 1);
          }
        }
      }
    }
    position[i] = found;
  }
}

std::optional<std::int32_t> gregorian_year_offset(std::int32_t number) {
  const calendar_entry *entry = calendar_of(number);
  // An offset of 0 in the table stands for no constant offset. related_gregorian_year then
  // converts the year's first day instead of subtracting.
  if (entry == nullptr || entry->gregorian_year_offset == 0) {
    return std::nullopt;
  }
  return entry->gregorian_year_offset;
}

// Nothing means the date is good. The checks run from calendar and year to month to day, so the
// message names the first part that fails, in ordinary numbers rather than positions.
std::optional<std::string> ordinary_date_problem(std::int32_t number, std::int32_t year,
                                                 ordinary_month month, std::int32_t day) {
  const calendar_entry *entry = calendar_of(number);
  const auto layout = entry != nullptr ? layout_of(number, year) : std::nullopt;
  if (!layout) {
    // The calendar or the year: the same words as for positions.
    return date_problem(number, year, 1, 1);
  }
  const std::string year_text = std::to_string(year);
  const std::int32_t position = position_of(*layout, month);
  if (position == 0) {
    std::string months;
    std::string leap_months;
    std::int32_t first = 0, last = 0;
    for (std::int32_t p = 1; p <= position_count; ++p) {
      const ordinary_month m = ordinary_of(*layout, p);
      if (!layout->uses(p)) {
        continue;
      }
      if (m.leap) {
        leap_months += " and leap " + std::to_string(m.month) + " (" + month_name(*layout, p) + ")";
      } else if (first == 0) {
        // Zero marks that no ordinary month has been seen yet.
        first = last = m.month;
      } else {
        // A maximum, since a fixed number need not follow the order of the positions.
        last = std::max(last, m.month);
      }
    }
    // Reads like "1 to 12 and leap 6 (name)", with the leap part absent in a year without one.
    months = std::to_string(first) + " to " + std::to_string(last) + leap_months;
    if (month.leap) {
      const bool none = leap_months.empty();
      return "leap month " + std::to_string(month.month) + " does not exist in " + year_text +
             (none ? ", a year without a leap month" : "") + "; its months are " + months;
    }
    return "month " + std::to_string(month.month) + " does not exist; the months of " + year_text +
           " are " + months;
  }
  // The index is valid because position_of returned a position in use, not 0.
  const std::int32_t length = layout->month_length[static_cast<std::size_t>(position - 1)];
  if (day < 1 || day > length) {
    return "day " + std::to_string(day) + " does not exist: month " + ordinary_month_text(month) +
           " (" + month_name(*layout, position) + ") of " + year_text + " has " +
           std::to_string(length) + " days";
  }
  // Month and day have passed, so this leaves whatever else date_problem refuses.
  return date_problem(number, year, position, day);
}

} // namespace tessaly::support
