// Holidays: which date of which calendar each one is, and the dates a
// Gregorian year holds. Every date goes through the year layouts of the
// library; the only rule of its own here is the Easter computus.
#include "holidays.hpp"

#include "tessaly_support.hpp"

#include <tessaly.h>
#include <tessaly_support.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

namespace tessaly::support {
namespace {

constexpr std::int32_t everywhere = TESSALY_HOLIDAY_EVERYWHERE;
constexpr std::int32_t diaspora = TESSALY_HOLIDAY_DIASPORA;
constexpr std::int32_t israel = TESSALY_HOLIDAY_ISRAEL;

// Which month a holiday names: a layout position, or a Hebrew month whose
// position depends on the year (Adar is Adar II in a leap year), or a
// Chinese month counted past the leap month.
enum class month_kind { position, hebrew_adar, chinese_month };

struct rule {
  const char *key;
  const char *name;
  std::int32_t number;
  month_kind kind;
  std::int32_t month;
  std::int32_t day;
  std::int32_t days;
  std::int32_t where;
  // Tisha B'Av: a Shabbat date moves to the Sunday after.
  bool off_shabbat = false;
};

// Hebrew months are positions 1 (Tishri) to 13 (Elul): 3 Kislev, 6 Adar,
// 8 Nisan, 10 Sivan, 12 Av.
constexpr rule hebrew_rules[] = {
    {"rosh-hashanah", "Rosh Hashanah", TESSALY_HEBREW, month_kind::position, 1, 1, 2, everywhere},
    {"yom-kippur", "Yom Kippur", TESSALY_HEBREW, month_kind::position, 1, 10, 1, everywhere},
    {"sukkot", "Sukkot", TESSALY_HEBREW, month_kind::position, 1, 15, 7, everywhere},
    {"shemini-atzeret", "Shemini Atzeret", TESSALY_HEBREW, month_kind::position, 1, 22, 1,
     diaspora},
    {"simchat-torah", "Simchat Torah", TESSALY_HEBREW, month_kind::position, 1, 23, 1, diaspora},
    {"shemini-atzeret-simchat-torah", "Shemini Atzeret and Simchat Torah", TESSALY_HEBREW,
     month_kind::position, 1, 22, 1, israel},
    {"hanukkah", "Hanukkah", TESSALY_HEBREW, month_kind::position, 3, 25, 8, everywhere},
    {"purim", "Purim", TESSALY_HEBREW, month_kind::hebrew_adar, 0, 14, 1, everywhere},
    {"passover", "Passover", TESSALY_HEBREW, month_kind::position, 8, 15, 8, diaspora},
    {"passover", "Passover", TESSALY_HEBREW, month_kind::position, 8, 15, 7, israel},
    {"shavuot", "Shavuot", TESSALY_HEBREW, month_kind::position, 10, 6, 2, diaspora},
    {"shavuot", "Shavuot", TESSALY_HEBREW, month_kind::position, 10, 6, 1, israel},
    {"tisha-bav", "Tisha B'Av", TESSALY_HEBREW, month_kind::position, 12, 9, 1, everywhere, true},
};

constexpr rule islamic_rules[] = {
    {"islamic-new-year", "Islamic New Year", TESSALY_ISLAMIC, month_kind::position, 1, 1, 1,
     everywhere},
    {"ashura", "Ashura", TESSALY_ISLAMIC, month_kind::position, 1, 10, 1, everywhere},
    {"mawlid", "Mawlid", TESSALY_ISLAMIC, month_kind::position, 3, 12, 1, everywhere},
    {"ramadan", "Start of Ramadan", TESSALY_ISLAMIC, month_kind::position, 9, 1, 1, everywhere},
    {"eid-al-fitr", "Eid al-Fitr", TESSALY_ISLAMIC, month_kind::position, 10, 1, 1, everywhere},
    {"eid-al-adha", "Eid al-Adha", TESSALY_ISLAMIC, month_kind::position, 12, 10, 1, everywhere},
};

// Yalda is the night from the last day of Azar (30 Azar) to 1 Dey.
constexpr rule persian_rules[] = {
    {"nowruz", "Nowruz", TESSALY_PERSIAN, month_kind::position, 1, 1, 1, everywhere},
    {"sizdah-bedar", "Sizdah Bedar", TESSALY_PERSIAN, month_kind::position, 1, 13, 1, everywhere},
    {"yalda", "Yalda Night", TESSALY_PERSIAN, month_kind::position, 9, 30, 1, everywhere},
};

constexpr rule chinese_rules[] = {
    {"spring-festival", "Spring Festival", TESSALY_CHINESE, month_kind::chinese_month, 1, 1, 1,
     everywhere},
    {"lantern-festival", "Lantern Festival", TESSALY_CHINESE, month_kind::chinese_month, 1, 15, 1,
     everywhere},
    {"dragon-boat", "Dragon Boat Festival", TESSALY_CHINESE, month_kind::chinese_month, 5, 5, 1,
     everywhere},
    {"qixi", "Qixi Festival", TESSALY_CHINESE, month_kind::chinese_month, 7, 7, 1, everywhere},
    {"mid-autumn", "Mid-Autumn Festival", TESSALY_CHINESE, month_kind::chinese_month, 8, 15, 1,
     everywhere},
    {"double-ninth", "Double Ninth Festival", TESSALY_CHINESE, month_kind::chinese_month, 9, 9, 1,
     everywhere},
    {"laba", "Laba Festival", TESSALY_CHINESE, month_kind::chinese_month, 12, 8, 1, everywhere},
};

constexpr rule christmas_rules[] = {
    {"christmas", "Christmas", TESSALY_GREGORIAN, month_kind::position, 12, 25, 1, everywhere},
    {"christmas-orthodox", "Christmas (Orthodox)", TESSALY_JULIAN, month_kind::position, 12, 25, 1,
     everywhere},
};

constexpr rule french_rules[] = {
    {"french-new-year", "1 Vendémiaire (New Year)", TESSALY_FRENCH_REPUBLICAN, month_kind::position,
     1, 1, 1, everywhere},
};

// Easter Sunday as a date of Julian year `year` (Julian computus) or of
// Gregorian year `year` (the Gregorian computus), month and day. Floor
// division throughout, so that years before 1 follow the same cycles.
struct month_day {
  std::int32_t month, day;
};
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}
std::int64_t floor_mod(std::int64_t a, std::int64_t b) {
  return a - b * floor_div(a, b);
}

month_day julian_easter(std::int64_t year) {
  const std::int64_t a = floor_mod(year, 4), b = floor_mod(year, 7), c = floor_mod(year, 19);
  const std::int64_t d = floor_mod(19 * c + 15, 30);
  const std::int64_t e = floor_mod(2 * a + 4 * b - d + 34, 7);
  return {static_cast<std::int32_t>(floor_div(d + e + 114, 31)),
          static_cast<std::int32_t>(floor_mod(d + e + 114, 31) + 1)};
}

month_day gregorian_easter(std::int64_t year) {
  const std::int64_t a = floor_mod(year, 19), b = floor_div(year, 100), c = floor_mod(year, 100);
  const std::int64_t d = floor_div(b, 4), e = floor_mod(b, 4);
  const std::int64_t f = floor_div(b + 8, 25), g = floor_div(b - f + 1, 3);
  const std::int64_t h = floor_mod(19 * a + b - d - g + 15, 30);
  const std::int64_t i = floor_div(c, 4), k = floor_mod(c, 4);
  const std::int64_t l = floor_mod(32 + 2 * e + 2 * i - h - k, 7);
  const std::int64_t m = floor_div(a + 11 * h + 22 * l, 451);
  return {static_cast<std::int32_t>(floor_div(h + l - 7 * m + 114, 31)),
          static_cast<std::int32_t>(floor_mod(h + l - 7 * m + 114, 31) + 1)};
}

// Collects the holidays whose day lies in [first, end).
class collector {
public:
  collector(std::int32_t first, std::int32_t end, std::uint32_t flags)
      : first_(first), end_(end), flags_(flags == 0 ? diaspora | israel : flags) {}

  // The date of `r` in year `year` of its calendar, when it lays out and
  // the day falls in the Gregorian year.
  void add(const rule &r, const year_layout &year) {
    if (r.where != everywhere && (flags_ & static_cast<std::uint32_t>(r.where)) == 0) {
      return;
    }
    const year_layout *layout = &year;
    std::int32_t position = r.month;
    if (r.kind == month_kind::hebrew_adar) {
      position = layout->hebrew_leap() ? 7 : 6;
    } else if (r.kind == month_kind::chinese_month) {
      const std::int32_t leap = layout->chinese_leap_position;
      position = leap != 0 && r.month >= leap ? r.month + 1 : r.month;
    }
    const auto index = static_cast<std::size_t>(position - 1);
    if (position < 1 || position > 13 || layout->month_length[index] < r.day) {
      return;
    }
    std::int32_t day = r.day;
    std::int64_t day_number = std::int64_t{layout->month_first[index]} + day - 1;
    // Day number 0 was a Monday: 5 is a Saturday.
    if (r.off_shabbat && ((day_number % 7) + 7) % 7 == 5) {
      ++day;
      ++day_number;
    }
    put({r.key, r.name, year.number, year.year, position, day,
         static_cast<std::int32_t>(day_number), r.days, r.where});
  }

  void put(const tessaly_holiday &h) {
    if (h.day_number >= first_ && h.day_number < end_) {
      found_.push_back(h);
    }
  }

  std::vector<tessaly_holiday> &found() { return found_; }

private:
  std::int32_t first_, end_;
  std::uint32_t flags_;
  std::vector<tessaly_holiday> found_;
};

// Calls `visit` with the layout of every year of calendar `number` that
// holds a day of [first, end), starting the search at year `guess`. The
// library's year search gives up near the ends of the 32-bit range, so the
// years are found from their layouts, jumping by what the first days say.
template <typename each_year>
void years_overlapping(std::int32_t number, std::int64_t guess, std::int32_t first,
                       std::int32_t end, each_year visit) {
  std::int32_t lowest = 0, highest = 0;
  if (!year_range_of(number, lowest, highest)) {
    return;
  }
  // No year is longer than 390 days, so a jump never passes the year sought.
  constexpr std::int64_t longest_year = 390;
  std::int64_t year = std::clamp<std::int64_t>(guess, lowest, highest);
  for (int step = 0; step < 64; ++step) {
    const auto layout = layout_of(number, static_cast<std::int32_t>(year));
    if (!layout) {
      break;
    }
    if (layout->first_day > first && year > lowest) {
      year = std::max<std::int64_t>(lowest, year - (layout->first_day - first) / longest_year - 1);
    } else if (layout->end_day <= first && year < highest) {
      year = std::min<std::int64_t>(highest, year + (first - layout->end_day) / longest_year + 1);
    } else {
      break;
    }
  }
  for (; year <= highest; ++year) {
    const auto layout = layout_of(number, static_cast<std::int32_t>(year));
    if (!layout) {
      continue; // the first or last year of the range, which may not lay out
    }
    if (layout->first_day >= end) {
      break;
    }
    if (layout->end_day > first) {
      visit(*layout);
    }
  }
}

void add_rules(collector &c, const rule *rules, std::size_t count, std::int32_t number,
               std::int64_t guess, std::int32_t first, std::int32_t end) {
  years_overlapping(number, guess, first, end, [&](const year_layout &layout) {
    for (std::size_t i = 0; i < count; ++i) {
      c.add(rules[i], layout);
    }
  });
}

bool wanted(std::int32_t asked, std::int32_t number) {
  return asked == 0 || asked == number;
}

} // namespace

std::vector<tessaly_holiday> holidays_of(std::int32_t gregorian_year, std::int32_t number,
                                         std::uint32_t flags) {
  const auto year = layout_of(TESSALY_GREGORIAN, gregorian_year);
  if (!year || (number != 0 && calendar_of(number) == nullptr)) {
    return {};
  }
  const std::int32_t first = year->first_day, end = year->end_day;
  collector c(first, end, flags);
  const std::int64_t g = gregorian_year;
  if (wanted(number, TESSALY_HEBREW)) {
    // The Hebrew year that begins in the autumn before; its mean year is
    // 35975351 / 98496 days.
    add_rules(c, hebrew_rules, std::size(hebrew_rules), TESSALY_HEBREW,
              3760 + g * 365242500 / 365246822, first, end);
  }
  if (wanted(number, TESSALY_ISLAMIC)) {
    // 10631 days in 30 Islamic years, counted from 622.
    add_rules(c, islamic_rules, std::size(islamic_rules), TESSALY_ISLAMIC,
              (g - 622) * 109572750 / 106310000, first, end);
  }
  std::int32_t persian_first = 0, persian_last = 0;
  const bool persian_table = year_range_of(TESSALY_PERSIAN, persian_first, persian_last) &&
                             g - 621 >= persian_first && g - 621 <= persian_last;
  const std::int32_t persian_number =
      number == TESSALY_PERSIAN_MODERN || (number == 0 && !persian_table) ? TESSALY_PERSIAN_MODERN
                                                                          : TESSALY_PERSIAN;
  if (wanted(number, persian_number)) {
    add_rules(c, persian_rules, std::size(persian_rules), persian_number, g - 621, first, end);
  }
  if (wanted(number, TESSALY_CHINESE)) {
    add_rules(c, chinese_rules, std::size(chinese_rules), TESSALY_CHINESE, g + 2637, first, end);
  }
  if (wanted(number, TESSALY_GREGORIAN)) {
    c.add(christmas_rules[0], *year);
    const month_day easter = gregorian_easter(g);
    if (const auto day_number =
            day_number_of(TESSALY_GREGORIAN, gregorian_year, easter.month, easter.day)) {
      c.put({"easter", "Easter", TESSALY_GREGORIAN, gregorian_year, easter.month, easter.day,
             *day_number, 1, everywhere});
    }
  }
  if (wanted(number, TESSALY_JULIAN)) {
    years_overlapping(TESSALY_JULIAN, g, first, end, [&](const year_layout &julian) {
      c.add(christmas_rules[1], julian);
      const month_day easter = julian_easter(julian.year);
      const auto index = static_cast<std::size_t>(easter.month - 1);
      c.put({"easter-orthodox", "Easter (Orthodox)", TESSALY_JULIAN, julian.year, easter.month,
             easter.day, julian.month_first[index] + easter.day - 1, 1, everywhere});
    });
  }
  if (wanted(number, TESSALY_FRENCH_REPUBLICAN)) {
    add_rules(c, french_rules, std::size(french_rules), TESSALY_FRENCH_REPUBLICAN, g - 1792, first,
              end);
  }
  auto &found = c.found();
  std::stable_sort(
      found.begin(), found.end(), [](const tessaly_holiday &a, const tessaly_holiday &b) {
        return a.day_number != b.day_number ? a.day_number < b.day_number : a.number < b.number;
      });
  return std::move(found);
}

} // namespace tessaly::support

extern "C" size_t tessaly_holidays(int32_t gregorian_year, int32_t number, uint32_t flags,
                                   tessaly_holiday *out, size_t capacity) {
  const auto found = tessaly::support::holidays_of(gregorian_year, number, flags);
  if (out != nullptr) {
    std::copy_n(found.begin(), std::min(capacity, found.size()), out);
  }
  return found.size();
}
