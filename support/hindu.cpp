#include "hindu.hpp"

#include "calendar_list.hpp"
#include "tessaly_support.hpp"
#include "year_cache.hpp"

#include <tessaly.h>

#include <algorithm>
#include <string_view>

namespace tessaly::support::hindu {
namespace {

// The tables the library builds in (written by tessaly-hindu-tables), and
// the festival days of the same generator.
namespace tables {
#include "../src/core/hindu_tables.inc"
#include "hindu_festivals.inc"
} // namespace tables

using tables::lunations;

constexpr std::int32_t vikram_offset = 135;

constexpr std::int32_t lunation_days(std::int32_t i) {
  return (lunations[i] >> 54 & 1) != 0 ? 30 : 29;
}
constexpr lunar_month month_of_lunation(std::int32_t i) {
  return {static_cast<std::int32_t>(lunations[i] >> 48 & 15), (lunations[i] >> 52 & 1) != 0};
}
// The sunrises tithi t (1 to 30) holds: 0 skipped, 1, or 2 repeated.
constexpr std::int32_t sunrises(std::int32_t i, std::int32_t t) {
  std::uint64_t digits = t <= 15 ? lunations[i] & 0xffffff : lunations[i] >> 24 & 0xffffff;
  for (std::int32_t k = (t - 1) % 15; k > 0; --k) {
    digits /= 3;
  }
  return static_cast<std::int32_t>(digits % 3);
}
// The name of the month a lunation's dark half belongs to in the
// purnimanta reckoning: its own for an adhika month, else the next
// lunation's, as an ordinary month (the year after the table's last begins
// with Chaitra).
constexpr lunar_month dark_half_month(std::int32_t i) {
  if (month_of_lunation(i).adhika) {
    return month_of_lunation(i);
  }
  return {i + 1 < tables::lunation_count ? month_of_lunation(i + 1).name : 1, false};
}

// Each lunation's first day number, and one more after the last.
struct lunation_starts {
  std::int32_t day[tables::lunation_count + 1];
};
constexpr lunation_starts make_starts() {
  lunation_starts out{};
  out.day[0] = tables::lunar_first_day;
  for (std::int32_t i = 0; i < tables::lunation_count; ++i) {
    out.day[i + 1] = out.day[i] + lunation_days(i);
  }
  return out;
}
constexpr lunation_starts starts = make_starts();

constexpr std::int32_t first_lunation(std::int32_t index) {
  return static_cast<std::int32_t>(tables::lunar_years[index] & 0xfff);
}
// The years begin with their first lunations, and the lunations' days are
// their tithis' sunrises.
constexpr bool tables_agree() {
  for (std::int32_t y = 0; y <= tables::lunar_year_count; ++y) {
    if (starts.day[first_lunation(y)] !=
        tables::lunar_first_day + static_cast<std::int32_t>(tables::lunar_years[y] >> 12)) {
      return false;
    }
  }
  for (std::int32_t i = 0; i < tables::lunation_count; ++i) {
    std::int32_t days = 0;
    std::uint64_t digits = lunations[i] & 0xffffff;
    for (std::int32_t t = 1; t <= 30; ++t, digits /= 3) {
      if (t == 16) {
        digits = lunations[i] >> 24 & 0xffffff;
      }
      days += static_cast<std::int32_t>(digits % 3);
    }
    if (days != lunation_days(i)) {
      return false;
    }
  }
  return true;
}
static_assert(tables_agree());

// The lunations of a year of a calendar with tithis: [from, to), or none.
struct lunation_span {
  std::int32_t from, to;
};
std::optional<lunation_span> lunations_of(std::int32_t number, std::int32_t year) {
  const std::int64_t shaka = number == TESSALY_VIKRAM ? std::int64_t{year} - vikram_offset : year;
  if (!has_tithis(number) || shaka < tables::lunar_first_year ||
      shaka >= tables::lunar_first_year + tables::lunar_year_count) {
    return std::nullopt;
  }
  const auto index = static_cast<std::int32_t>(shaka - tables::lunar_first_year);
  return lunation_span{first_lunation(index), first_lunation(index + 1)};
}

// The tithi (1 to 30) at each civil day of each lunation, from its
// position 0, and 32 more when the day is the second of its tithi: one
// load for a day.
struct day_tithis {
  std::uint8_t of[tables::lunation_count][30];
};
constexpr day_tithis make_day_tithis() {
  day_tithis out{};
  // The digits read in turn, which keeps the work within the compilers'
  // limits on constant evaluation.
  for (std::int32_t i = 0; i < tables::lunation_count; ++i) {
    std::int32_t position = 0;
    std::uint64_t digits = lunations[i] & 0xffffff;
    for (std::int32_t t = 1; t <= 30; ++t, digits /= 3) {
      if (t == 16) {
        digits = lunations[i] >> 24 & 0xffffff;
      }
      const auto held = static_cast<std::int32_t>(digits % 3);
      for (std::int32_t k = 0; k < held; ++k) {
        out.of[i][position++] = static_cast<std::uint8_t>(t + (k == 1 ? 32 : 0));
      }
    }
  }
  return out;
}
constexpr day_tithis day_tithi = make_day_tithis();

// The people's form of position `q` (from 0) of lunation i.
tithi_date tithi_at(std::int32_t number, std::int32_t i, std::int32_t q) {
  const std::int32_t found = day_tithi.of[i][q];
  const std::int32_t t = found & 31;
  tithi_date out;
  out.paksha = t <= 15 ? shukla : krishna;
  out.tithi = t <= 15 ? t : t - 15;
  out.adhika_day = found >= 32;
  out.month =
      number == TESSALY_VIKRAM && out.paksha == krishna ? dark_half_month(i) : month_of_lunation(i);
  return out;
}

constexpr std::string_view tithi_names[] = {
    "Pratipada", "Dwitiya", "Tritiya", "Chaturthi", "Panchami", "Shashthi",   "Saptami",
    "Ashtami",   "Navami",  "Dashami", "Ekadashi",  "Dwadashi", "Trayodashi", "Chaturdashi",
};

std::string year_text(std::int32_t number, std::int32_t year) {
  return (number == TESSALY_VIKRAM ? "Vikram " : "Shaka ") + std::to_string(year);
}

} // namespace

bool has_tithis(std::int32_t number) {
  return number == TESSALY_HINDU_LUNAR || number == TESSALY_VIKRAM;
}

std::optional<year_months> months_of(std::int32_t number, std::int32_t year) {
  const auto span = lunations_of(number, year);
  if (!span) {
    return std::nullopt;
  }
  year_months out;
  auto begin = [&](lunar_month name, std::int32_t halves, std::int32_t lunation,
                   std::int32_t offset) {
    out.months[static_cast<std::size_t>(out.count++)] = {
        name, halves, starts.day[lunation] + offset, 0, lunation, offset};
  };
  auto grow = [&](std::int32_t halves, std::int32_t days) {
    auto &month = out.months[static_cast<std::size_t>(out.count - 1)];
    month.halves |= halves;
    month.days += days;
  };
  for (std::int32_t i = span->from; i < span->to; ++i) {
    const std::int32_t days = lunation_days(i);
    if (number == TESSALY_HINDU_LUNAR) {
      begin(month_of_lunation(i), shukla | krishna, i, 0);
      grow(0, days);
      continue;
    }
    // Vikram: the bright half joins the month before it when both belong to
    // the same month; the dark half joins its own lunation's bright half
    // only in an adhika month.
    const std::int32_t bright = static_cast<std::int32_t>(lunations[i] >> 55 & 31);
    if (i == span->from || month_of_lunation(i).adhika || month_of_lunation(i - 1).adhika) {
      begin(month_of_lunation(i), shukla, i, 0);
    }
    grow(shukla, bright);
    if (month_of_lunation(i).adhika) {
      grow(krishna, days - bright);
    } else {
      begin(dark_half_month(i), krishna, i, bright);
      grow(0, days - bright);
    }
  }
  return out;
}

std::optional<tithi_date> tithi_of_day(std::int32_t number, std::int32_t day_number) {
  if (!has_tithis(number) || day_number < starts.day[0] ||
      day_number >= starts.day[tables::lunation_count]) {
    return std::nullopt;
  }
  const auto i = static_cast<std::int32_t>(
                     std::upper_bound(std::begin(starts.day), std::end(starts.day), day_number) -
                     std::begin(starts.day)) -
                 1;
  return tithi_at(number, i, day_number - starts.day[i]);
}

std::optional<tithi_date> tithi_of(std::int32_t number, const year_months::month &month,
                                   std::int32_t day) {
  if (!has_tithis(number) || day < 1 || day > month.days) {
    return std::nullopt;
  }
  // A Vikram month runs from the dark half of one lunation into the bright
  // half of the next.
  std::int32_t i = month.lunation, q = month.offset + day - 1;
  if (q >= lunation_days(i)) {
    q -= lunation_days(i);
    ++i;
  }
  return tithi_at(number, i, q);
}

namespace {

// The lunation that holds a paksha of a month in a year, or -1.
std::int32_t lunation_of(std::int32_t number, const lunation_span &span, lunar_month month,
                         std::int32_t paksha) {
  for (std::int32_t i = span.from; i < span.to; ++i) {
    const lunar_month holder =
        number == TESSALY_VIKRAM && paksha == krishna ? dark_half_month(i) : month_of_lunation(i);
    if (holder == month) {
      return i;
    }
  }
  return -1;
}

} // namespace

std::optional<std::int32_t> day_of_tithi(std::int32_t number, std::int32_t year,
                                         const tithi_date &date) {
  const auto span = lunations_of(number, year);
  if (!span || (date.paksha != shukla && date.paksha != krishna) || date.tithi < 1 ||
      date.tithi > 15) {
    return std::nullopt;
  }
  const std::int32_t i = lunation_of(number, *span, date.month, date.paksha);
  if (i < 0) {
    return std::nullopt;
  }
  const std::int32_t t = date.paksha == shukla ? date.tithi : date.tithi + 15;
  const std::int32_t held = sunrises(i, t);
  if (held == 0 || (date.adhika_day && held != 2)) {
    return std::nullopt;
  }
  std::int32_t before = 0;
  for (std::int32_t k = 1; k < t; ++k) {
    before += sunrises(i, k);
  }
  return starts.day[i] + before + (date.adhika_day ? 1 : 0);
}

std::optional<std::string> tithi_problem(std::int32_t number, std::int32_t year,
                                         const tithi_date &date) {
  if (day_of_tithi(number, year, date)) {
    return std::nullopt;
  }
  const calendar_entry *entry = calendar_of(number);
  if (entry == nullptr) {
    return date_problem(number, year, 1, 1);
  }
  if (!has_tithis(number)) {
    return "the " + std::string(entry->title) +
           " calendar has no tithis: only hindu-lunar and vikram dates are written with them";
  }
  const auto span = lunations_of(number, year);
  if (!span) {
    return date_problem(number, year, 1, 1);
  }
  if (date.paksha != shukla && date.paksha != krishna) {
    return "paksha " + std::to_string(date.paksha) +
           " does not exist: it is 1 (Shukla, the bright half) or 2 (Krishna, the dark half)";
  }
  if (date.tithi < 1 || date.tithi > 15) {
    return "tithi " + std::to_string(date.tithi) +
           " does not exist: a paksha has tithis 1 (Pratipada) to 15 (Purnima or Amavasya)";
  }
  const std::string in_year = " in " + year_text(number, year);
  if (date.month.name < 1 || date.month.name > 12) {
    return "month " + std::to_string(date.month.name) +
           " does not exist: the months are 1 (Chaitra) to 12 (Phalguna)";
  }
  const std::string month =
      (date.month.adhika ? "Adhika " : "") +
      std::string(hindu_months[static_cast<std::size_t>(date.month.name - 1)]);
  const std::int32_t i = lunation_of(number, *span, date.month, date.paksha);
  if (i < 0) {
    const auto months = months_of(number, year);
    std::string listed;
    bool named = false;
    for (std::int32_t p = 0; p < months->count; ++p) {
      const auto &m = months->months[static_cast<std::size_t>(p)];
      listed += (p == 0 ? "" : ", ") + hindu::month_name(m, false);
      named = named || m.name.name == date.month.name;
    }
    const std::string half =
        number == TESSALY_VIKRAM ? (date.paksha == shukla ? " Shukla" : " Krishna") : std::string();
    return (date.month.adhika ? "leap month " : "month ") + std::to_string(date.month.name) + " (" +
           month + half + ") does not exist" + in_year +
           (!named ? ", a kshaya year, which loses that month's name" : "") + "; its months are " +
           listed;
  }
  const std::string day = tithi_name(date.paksha, date.tithi) + " of " + month + in_year;
  if (sunrises(i, date.paksha == shukla ? date.tithi : date.tithi + 15) == 0) {
    return day + " holds no sunrise: that tithi is skipped (kshaya tithi), and no day bears it";
  }
  return day + " holds one sunrise: it has no adhika (second) day";
}

std::string month_name(const year_months::month &month, bool short_form) {
  const auto k = static_cast<std::size_t>(month.name.name - 1);
  if (month.name.name < 1 || month.name.name > 12) {
    return {};
  }
  std::string name(short_form ? hindu_short_months[k] : hindu_months[k]);
  if (month.name.adhika) {
    return short_form ? "A" + name : "Adhika " + name;
  }
  if (month.halves == shukla) {
    return name + (short_form ? "S" : " Shukla");
  }
  if (month.halves == krishna) {
    return name + (short_form ? "K" : " Krishna");
  }
  return name;
}

std::string tithi_name(std::int32_t paksha, std::int32_t tithi) {
  if ((paksha != shukla && paksha != krishna) || tithi < 1 || tithi > 15) {
    return {};
  }
  const std::string half = paksha == shukla ? "Shukla " : "Krishna ";
  if (tithi == 15) {
    return half + (paksha == shukla ? "Purnima" : "Amavasya");
  }
  return half + std::string(tithi_names[static_cast<std::size_t>(tithi - 1)]);
}

namespace {

constexpr std::int32_t festival_column(std::string_view column) {
  for (std::int32_t k = 0; k < tables::festivals_per_year; ++k) {
    if (tables::festival_keys[k] == column) {
      return k;
    }
  }
  return -1;
}
constexpr bool every_festival_in_table() {
  for (const festival &f : festivals) {
    if (festival_column(f.column) < 0) {
      return false;
    }
  }
  return festival_column("puthandu") >= 0;
}
static_assert(every_festival_in_table());

} // namespace

std::optional<std::int32_t> festival_day(const festival &f, std::int32_t gregorian_year) {
  const std::int64_t index = std::int64_t{gregorian_year} - tables::festival_first_year;
  if (index < 0 || index >= tables::festival_year_count) {
    return std::nullopt;
  }
  const std::int32_t new_year = dmy_to_day(1, 1, gregorian_year, TESSALY_GREGORIAN - 1);
  return new_year +
         tables::festival_days[index * tables::festivals_per_year + festival_column(f.column)];
}

std::optional<tithi_date> tithi_of_date(std::int32_t number, std::int32_t year, std::int32_t month,
                                        std::int32_t day) {
  const auto months = months_of(number, year);
  if (!months || month < 1 || month > months->count) {
    return std::nullopt;
  }
  return tithi_of(number, months->months[static_cast<std::size_t>(month - 1)], day);
}

namespace {

// The position date of a day number in a year's months.
std::optional<position_date> position_of_day(const year_months &months, std::int32_t day_number) {
  for (std::int32_t p = 0; p < months.count; ++p) {
    const auto &m = months.months[static_cast<std::size_t>(p)];
    if (day_number >= m.first_day && day_number < m.first_day + m.days) {
      return position_date{p + 1, day_number - m.first_day + 1};
    }
  }
  return std::nullopt;
}

// The months of the years a thread's columns name.
struct cached_months {
  std::optional<year_months> months;
};
const year_months *cached(std::int32_t number, std::int32_t year,
                          year_cache<cached_months> &cache) {
  const cached_months *found = cache.find(year, [&](const year_layout &layout) {
    return cached_months{months_of(number, layout.year)};
  });
  return found != nullptr && found->months ? &*found->months : nullptr;
}

} // namespace

std::optional<position_date> date_of_tithi(std::int32_t number, std::int32_t year,
                                           const tithi_date &date) {
  const auto day_number = day_of_tithi(number, year, date);
  const auto months = months_of(number, year);
  return day_number && months ? position_of_day(*months, *day_number) : std::nullopt;
}

void tithis(std::int32_t number, std::size_t n, const std::int32_t *year, const std::int32_t *month,
            const std::int32_t *day, std::int32_t *paksha, std::int32_t *tithi,
            unsigned char *adhika_day) {
  year_cache<cached_months> &cache = thread_year_cache<cached_months>(number);
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t y = year[i], m = month[i], d = day[i];
    std::optional<tithi_date> date;
    if (has_tithis(number)) {
      if (const year_months *months = cached(number, y, cache);
          months && m >= 1 && m <= months->count) {
        date = tithi_of(number, months->months[static_cast<std::size_t>(m - 1)], d);
      }
    }
    paksha[i] = date ? date->paksha : 0;
    tithi[i] = date ? date->tithi : 0;
    adhika_day[i] = date && date->adhika_day ? 1 : 0;
  }
}

void tithi_dates(std::int32_t number, std::size_t n, const std::int32_t *year,
                 const std::int32_t *ordinary, const unsigned char *leap,
                 const std::int32_t *paksha, const std::int32_t *tithi,
                 const unsigned char *adhika_day, std::int32_t *month, std::int32_t *day) {
  year_cache<cached_months> &cache = thread_year_cache<cached_months>(number);
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t y = year[i];
    const tithi_date wanted{{ordinary[i], leap != nullptr && leap[i] != 0},
                            paksha[i],
                            tithi[i],
                            adhika_day != nullptr && adhika_day[i] != 0};
    std::optional<position_date> found;
    if (has_tithis(number)) {
      if (const year_months *months = cached(number, y, cache)) {
        if (const auto day_number = day_of_tithi(number, y, wanted)) {
          found = position_of_day(*months, *day_number);
        }
      }
    }
    month[i] = found ? found->month : 0;
    day[i] = found ? found->day : 0;
  }
}

} // namespace tessaly::support::hindu
