// Holidays: which date of which calendar each one is, and the dates a
// Gregorian year holds. Every date goes through the year layouts of the
// library; the only rule of its own here is the Easter computus.
#include "holidays.hpp"

#include "hindu.hpp"
#include "tessaly_support.hpp"

#include <tessaly.h>
#include <tessaly_support.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tessaly::support {
namespace {

constexpr std::int32_t everywhere = TESSALY_HOLIDAY_EVERYWHERE;
constexpr std::int32_t diaspora = TESSALY_HOLIDAY_DIASPORA;
constexpr std::int32_t israel = TESSALY_HOLIDAY_ISRAEL;

// Which month a holiday names: a layout position, or a month as people
// number it (Purim's Adar is Adar II in a leap year; a Chinese month number
// is never its leap month).
enum class month_kind { position, ordinary };

struct rule {
  const char *key;
  const char *name;
  month_kind kind;
  std::int32_t month;
  std::int32_t day;
  std::int32_t days;
  std::int32_t where;
  // Tisha B'Av: a Shabbat date moves to the Sunday after.
  bool off_shabbat = false;
  // Days from the date named (the eve of a festival: -1).
  std::int32_t offset = 0;
};

constexpr auto position = month_kind::position;
constexpr auto ordinary = month_kind::ordinary;

// Hebrew months are positions 1 (Tishri) to 13 (Elul): 3 Kislev, 8 Nisan,
// 10 Sivan, 12 Av; Purim is in Adar, month 6 as people number them.
constexpr rule hebrew_rules[] = {
    {"rosh-hashanah", "Rosh Hashanah", position, 1, 1, 2, everywhere},
    {"yom-kippur", "Yom Kippur", position, 1, 10, 1, everywhere},
    {"sukkot", "Sukkot", position, 1, 15, 7, everywhere},
    {"shemini-atzeret", "Shemini Atzeret", position, 1, 22, 1, diaspora},
    {"simchat-torah", "Simchat Torah", position, 1, 23, 1, diaspora},
    {"shemini-atzeret-simchat-torah", "Shemini Atzeret and Simchat Torah", position, 1, 22, 1,
     israel},
    {"hanukkah", "Hanukkah", position, 3, 25, 8, everywhere},
    {"purim", "Purim", ordinary, 6, 14, 1, everywhere},
    {"passover", "Passover", position, 8, 15, 8, diaspora},
    {"passover", "Passover", position, 8, 15, 7, israel},
    {"shavuot", "Shavuot", position, 10, 6, 2, diaspora},
    {"shavuot", "Shavuot", position, 10, 6, 1, israel},
    {"tisha-bav", "Tisha B'Av", position, 12, 9, 1, everywhere, true},
};

constexpr rule islamic_rules[] = {
    {"islamic-new-year", "Islamic New Year", position, 1, 1, 1, everywhere},
    {"ashura", "Ashura", position, 1, 10, 1, everywhere},
    {"mawlid", "Mawlid", position, 3, 12, 1, everywhere},
    {"ramadan", "Start of Ramadan", position, 9, 1, 1, everywhere},
    {"eid-al-fitr", "Eid al-Fitr", position, 10, 1, 1, everywhere},
    {"eid-al-adha", "Eid al-Adha", position, 12, 10, 1, everywhere},
};

// Saudi Arabia's civil dates, from the Umm al-Qura calendar.
constexpr rule umm_al_qura_rules[] = {
    {"islamic-new-year", "Islamic New Year", position, 1, 1, 1, everywhere},
    {"ashura", "Ashura", position, 1, 10, 1, everywhere},
    {"ramadan", "Start of Ramadan", position, 9, 1, 1, everywhere},
    {"eid-al-fitr", "Eid al-Fitr", position, 10, 1, 1, everywhere},
    {"eid-al-adha", "Eid al-Adha", position, 12, 10, 1, everywhere},
};

// Yalda is the night from the last day of Azar (30 Azar) to 1 Dey.
constexpr rule persian_rules[] = {
    {"nowruz", "Nowruz", position, 1, 1, 1, everywhere},
    {"sizdah-bedar", "Sizdah Bedar", position, 1, 13, 1, everywhere},
    {"yalda", "Yalda Night", position, 9, 30, 1, everywhere},
};

constexpr rule chinese_rules[] = {
    {"spring-festival", "Spring Festival", ordinary, 1, 1, 1, everywhere},
    {"lantern-festival", "Lantern Festival", ordinary, 1, 15, 1, everywhere},
    {"dragon-boat", "Dragon Boat Festival", ordinary, 5, 5, 1, everywhere},
    {"qixi", "Qixi Festival", ordinary, 7, 7, 1, everywhere},
    {"mid-autumn", "Mid-Autumn Festival", ordinary, 8, 15, 1, everywhere},
    {"double-ninth", "Double Ninth Festival", ordinary, 9, 9, 1, everywhere},
    {"laba", "Laba Festival", ordinary, 12, 8, 1, everywhere},
};

// Seollal and Chuseok are three days each: the eve, the day and the day
// after.
constexpr rule korean_rules[] = {
    {"seollal-eve", "Day before Seollal", ordinary, 1, 1, 1, everywhere, false, -1},
    {"seollal", "Seollal", ordinary, 1, 1, 1, everywhere},
    {"seollal-day-after", "Day after Seollal", ordinary, 1, 1, 1, everywhere, false, 1},
    {"buddhas-birthday", "Buddha's Birthday", ordinary, 4, 8, 1, everywhere},
    {"dano", "Dano", ordinary, 5, 5, 1, everywhere},
    {"chuseok-eve", "Day before Chuseok", ordinary, 8, 15, 1, everywhere, false, -1},
    {"chuseok", "Chuseok", ordinary, 8, 15, 1, everywhere},
    {"chuseok-day-after", "Day after Chuseok", ordinary, 8, 15, 1, everywhere, false, 1},
};

constexpr rule vietnamese_rules[] = {
    {"tet", "Tết (Lunar New Year)", ordinary, 1, 1, 1, everywhere},
    {"hung-kings", "Hùng Kings' Commemoration", ordinary, 3, 10, 1, everywhere},
    {"vu-lan", "Vu Lan", ordinary, 7, 15, 1, everywhere},
    {"mid-autumn", "Mid-Autumn Festival (Tết Trung Thu)", ordinary, 8, 15, 1, everywhere},
};

// Genna (Christmas) and Fasika (Easter) follow the Julian calendar; see
// julian_holidays.
constexpr rule ethiopic_rules[] = {
    {"enkutatash", "Enkutatash (New Year)", position, 1, 1, 1, everywhere},
    {"meskel", "Meskel", position, 1, 17, 1, everywhere},
    {"timkat", "Timkat", position, 5, 11, 1, everywhere},
};

constexpr rule coptic_rules[] = {
    {"nayrouz", "Nayrouz (Coptic New Year)", position, 1, 1, 1, everywhere},
};

constexpr rule indian_rules[] = {
    {"indian-new-year", "1 Chaitra (New Year)", position, 1, 1, 1, everywhere},
};

// The Tamil new year (Puthandu) and Thai Pongal, the first days of
// Chithirai and Thai.
constexpr rule tamil_rules[] = {
    {"puthandu", "Puthandu (Tamil New Year)", position, 1, 1, 1, everywhere},
    {"thai-pongal", "Thai Pongal", position, 10, 1, 1, everywhere},
};

constexpr rule christmas = {"christmas", "Christmas", position, 12, 25, 1, everywhere};

constexpr rule french_rules[] = {
    {"french-new-year", "1 Vendémiaire (New Year)", position, 1, 1, 1, everywhere},
};

// The Bahá'í holy days on their Badí' dates, in every year: 1 Bahá, 13
// Jalál, 2 and 5 Jamál, 13 ʻAẓamat, 4 and 6 Qawl (months 1, 2, 3, 4 and 14).
// The Declaration and the Martyrdom of the Báb and the Twin Holy Birthdays
// follow in add_bahai_days.
constexpr rule bahai_rules[] = {
    {"naw-ruz", "Naw-Rúz", position, 1, 1, 1, everywhere},
    {"ridvan-1", "First Day of Riḍván", position, 2, 13, 1, everywhere},
    {"ridvan-9", "Ninth Day of Riḍván", position, 3, 2, 1, everywhere},
    {"ridvan-12", "Twelfth Day of Riḍván", position, 3, 5, 1, everywhere},
    {"ascension-of-bahaullah", "Ascension of Bahá'u'lláh", position, 4, 13, 1, everywhere},
    {"day-of-the-covenant", "Day of the Covenant", position, 14, 4, 1, everywhere},
    {"ascension-of-abdul-baha", "Ascension of ʻAbdu'l-Bahá", position, 14, 6, 1, everywhere},
};

// The calendars whose holidays are rows of the tables above: by name, so
// that a calendar this build lacks has none. The first year to look at is
// the calendar year that begins in a Gregorian year g, about
// (g * scale_numerator) / scale_denominator + shift; `listed` says whether
// the list of every calendar's holidays takes them (the other forms of a
// calendar only when asked for).
struct rule_set {
  std::string_view calendar;
  std::span<const rule> rules;
  std::int64_t scale_numerator, scale_denominator, shift;
  bool listed = true;
};
const rule_set rule_sets[] = {
    // The Hebrew year that begins in the autumn before; its mean year is
    // 35975351 / 98496 days.
    {"hebrew", hebrew_rules, 365242500, 365246822, 3760},
    // 10631 days in 30 Islamic years, counted from 622.
    {"islamic", islamic_rules, 109572750, 106310000, -641},
    {"islamic-thursday", islamic_rules, 109572750, 106310000, -641, false},
    {"umm-al-qura", umm_al_qura_rules, 109572750, 106310000, -641},
    {"chinese", chinese_rules, 1, 1, chinese_era_offset},
    {"korean", korean_rules, 1, 1, chinese_era_offset},
    {"vietnamese", vietnamese_rules, 1, 1, chinese_era_offset},
    {"ethiopic", ethiopic_rules, 1, 1, -8},
    {"ethiopic-amete-alem", ethiopic_rules, 1, 1, 5492, false},
    {"coptic", coptic_rules, 1, 1, -284},
    {"indian", indian_rules, 1, 1, -78},
    {"french-republican", french_rules, 1, 1, -1792},
    {"bahai", bahai_rules, 1, 1, -1844},
    {"tamil", tamil_rules, 1, 1, -78},
};

// The Twin Holy Birthdays from 172 BE, as days after each year's Naw-Rúz.
namespace bahai_days {
#include "bahai_birth_of_the_bab.inc"
} // namespace bahai_days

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
    const std::int32_t position =
        r.kind == month_kind::ordinary ? position_of(year, {r.month, false}) : r.month;
    if (!year.uses(position) || year.month_length[static_cast<std::size_t>(position - 1)] < r.day) {
      return;
    }
    std::int32_t day = r.day;
    std::int64_t day_number =
        std::int64_t{year.month_first[static_cast<std::size_t>(position - 1)]} + day - 1;
    // Day number 0 was a Monday: 5 is a Saturday.
    if (r.off_shabbat && ((day_number % 7) + 7) % 7 == 5) {
      ++day;
      ++day_number;
    }
    if (r.offset != 0) {
      put_on_day(r.key, r.name, year.number, day_number + r.offset, r.days, r.where);
      return;
    }
    put({r.key, r.name, year.number, year.year, position, day,
         static_cast<std::int32_t>(day_number), r.days, r.where});
  }

  // A holiday on a day number, dated in calendar `number` through the
  // library; none where it finds no date.
  void put_on_day(const char *key, const char *name, std::int32_t number, std::int64_t day_number,
                  std::int32_t days, std::int32_t where) {
    if (day_number < first_ || day_number >= end_) {
      return;
    }
    std::int32_t d = -1, m = 0, y = 0;
    day_to_dmy(static_cast<std::int32_t>(day_number), &d, &m, &y,
               static_cast<std::uint32_t>(number - 1));
    if (d != -1) {
      put({key, name, number, y, m, d, static_cast<std::int32_t>(day_number), days, where});
    }
  }

  // A holiday on a day number of a year laid out already, dated in it
  // without the library's year search (which gives up at the ends of the
  // 32-bit range).
  void put_in_year(const char *key, const char *name, const year_layout &year,
                   std::int64_t day_number, std::int32_t days, std::int32_t where) {
    for (std::int32_t position = 1; position <= most_month_positions; ++position) {
      const auto i = static_cast<std::size_t>(position - 1);
      const std::int64_t offset = day_number - year.month_first[i];
      if (year.uses(position) && offset >= 0 && offset < year.month_length[i]) {
        put({key, name, year.number, year.year, position, static_cast<std::int32_t>(offset) + 1,
             static_cast<std::int32_t>(day_number), days, where});
        return;
      }
    }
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

// The Declaration and the Martyrdom of the Báb and the Twin Holy Birthdays.
// From 172 BE (2015) they are Badí' dates, 8 ʻAẓamat and 17 Raḥmat, and the
// first and second days after the eighth new moon after Naw-Rúz (the
// shipped table); before, the Gregorian dates kept until then: 23 May,
// 9 July, 20 October and 12 November.
void add_bahai_days(collector &c, std::int32_t number, std::int64_t g, std::int32_t first,
                    std::int32_t end) {
  constexpr rule declaration = {
      "declaration-of-the-bab", "Declaration of the Báb", position, 4, 8, 1, everywhere};
  constexpr rule martyrdom = {
      "martyrdom-of-the-bab", "Martyrdom of the Báb", position, 6, 17, 1, everywhere};
  constexpr const char *birth_of_the_bab = "birth-of-the-bab";
  constexpr const char *birth_of_the_bab_name = "Birth of the Báb";
  constexpr const char *birth_of_bahaullah = "birth-of-bahaullah";
  constexpr const char *birth_of_bahaullah_name = "Birth of Bahá'u'lláh";
  constexpr std::int32_t badi_dates_from = bahai_days::birth_of_the_bab_first_year;
  constexpr auto tabled_years =
      static_cast<std::int32_t>(std::size(bahai_days::birth_of_the_bab_days));
  years_overlapping(number, g - 1844, first, end, [&](const year_layout &year) {
    if (year.year >= badi_dates_from) {
      c.add(declaration, year);
      c.add(martyrdom, year);
      if (year.year - badi_dates_from < tabled_years) {
        const std::int64_t birth = std::int64_t{year.first_day} +
                                   bahai_days::birth_of_the_bab_days[static_cast<std::size_t>(
                                       year.year - badi_dates_from)];
        c.put_in_year(birth_of_the_bab, birth_of_the_bab_name, year, birth, 1, everywhere);
        c.put_in_year(birth_of_bahaullah, birth_of_bahaullah_name, year, birth + 1, 1, everywhere);
      }
      return;
    }
    // The year from 21 March of Gregorian year + 1843 holds all four.
    struct fixed_day {
      const char *key, *name;
      std::int32_t month, day;
    };
    const fixed_day fixed_days[] = {
        {declaration.key, declaration.name, 5, 23},
        {martyrdom.key, martyrdom.name, 7, 9},
        {birth_of_the_bab, birth_of_the_bab_name, 10, 20},
        {birth_of_bahaullah, birth_of_bahaullah_name, 11, 12},
    };
    for (const fixed_day &f : fixed_days) {
      if (const auto day_number =
              day_number_of(TESSALY_GREGORIAN, year.year + 1843, f.month, f.day)) {
        c.put_in_year(f.key, f.name, year, *day_number, 1, everywhere);
      }
    }
  });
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
  for (const rule_set &set : rule_sets) {
    const std::int32_t set_number = calendar_number_of(set.calendar);
    if (set_number != 0 && (number == set_number || (number == 0 && set.listed))) {
      add_rules(c, set.rules.data(), set.rules.size(), set_number,
                g * set.scale_numerator / set.scale_denominator + set.shift, first, end);
    }
  }
  if (const std::int32_t bahai = calendar_number_of("bahai"); bahai != 0 && wanted(number, bahai)) {
    add_bahai_days(c, bahai, g, first, end);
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
  if (wanted(number, TESSALY_GREGORIAN)) {
    c.add(christmas, *year);
    const month_day easter = gregorian_easter(g);
    if (const auto day_number =
            day_number_of(TESSALY_GREGORIAN, gregorian_year, easter.month, easter.day)) {
      c.put({"easter", "Easter", TESSALY_GREGORIAN, gregorian_year, easter.month, easter.day,
             *day_number, 1, everywhere});
    }
  }
  // Christmas and Easter as the Julian calendar has them, which is also how
  // the Ethiopian and Coptic churches keep them (Genna is 29 Tahsas, or 28
  // in the years that begin a day later: always 25 December, Julian).
  struct julian_holiday {
    std::int32_t calendar;
    const char *christmas_key, *christmas_name, *easter_key, *easter_name;
    bool listed;
  };
  const julian_holiday julian_holidays[] = {
      {TESSALY_JULIAN, "christmas-orthodox", "Christmas (Orthodox)", "easter-orthodox",
       "Easter (Orthodox)", true},
      {TESSALY_ETHIOPIC, "genna", "Genna (Christmas)", "fasika", "Fasika (Easter)", true},
      {TESSALY_ETHIOPIC_AMETE_ALEM, "genna", "Genna (Christmas)", "fasika", "Fasika (Easter)",
       false},
      {TESSALY_COPTIC, "coptic-christmas", "Coptic Christmas", "coptic-easter", "Coptic Easter",
       true},
  };
  for (const julian_holiday &h : julian_holidays) {
    if (!(number == h.calendar || (number == 0 && h.listed))) {
      continue;
    }
    years_overlapping(TESSALY_JULIAN, g, first, end, [&](const year_layout &julian) {
      const month_day easter = julian_easter(julian.year);
      const std::int64_t christmas = std::int64_t{julian.month_first[11]} + 24;
      const std::int64_t easter_day =
          std::int64_t{julian.month_first[static_cast<std::size_t>(easter.month - 1)]} +
          easter.day - 1;
      if (h.calendar == TESSALY_JULIAN) {
        // Its own dates, which need no year search (that gives up at the
        // ends of the 32-bit range).
        c.put({h.christmas_key, h.christmas_name, TESSALY_JULIAN, julian.year, 12, 25,
               static_cast<std::int32_t>(christmas), 1, everywhere});
        c.put({h.easter_key, h.easter_name, TESSALY_JULIAN, julian.year, easter.month, easter.day,
               static_cast<std::int32_t>(easter_day), 1, everywhere});
        return;
      }
      c.put_on_day(h.christmas_key, h.christmas_name, h.calendar, christmas, 1, everywhere);
      c.put_on_day(h.easter_key, h.easter_name, h.calendar, easter_day, 1, everywhere);
    });
  }
  // The Hindu festivals, each on the day the almanacs' rule for it gives
  // (the built-in table): hindu-lunar dates, and vikram ones when asked.
  for (const std::int32_t lunar : {TESSALY_HINDU_LUNAR, TESSALY_VIKRAM}) {
    if (!(number == lunar || (number == 0 && lunar == TESSALY_HINDU_LUNAR))) {
      continue;
    }
    for (const hindu::festival &f : hindu::festivals) {
      if (const auto day_number = hindu::festival_day(f, gregorian_year)) {
        c.put_on_day(f.key, f.name, lunar, *day_number, 1, everywhere);
      }
    }
  }
  auto &found = c.found();
  std::stable_sort(
      found.begin(), found.end(), [](const tessaly_holiday &a, const tessaly_holiday &b) {
        return a.day_number != b.day_number ? a.day_number < b.day_number : a.number < b.number;
      });
  return std::move(found);
}

bool has_holidays(std::int32_t number) {
  if (number == TESSALY_GREGORIAN || number == TESSALY_JULIAN || number == TESSALY_PERSIAN ||
      number == TESSALY_PERSIAN_MODERN || number == TESSALY_ETHIOPIC ||
      number == TESSALY_ETHIOPIC_AMETE_ALEM || number == TESSALY_COPTIC ||
      hindu::has_tithis(number)) {
    return true;
  }
  return std::any_of(std::begin(rule_sets), std::end(rule_sets), [&](const rule_set &set) {
    return number != 0 && calendar_number_of(set.calendar) == number;
  });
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
