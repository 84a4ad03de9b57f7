#include "festivals.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace hindu {
namespace {

constexpr double ghati = 1.0 / 60.0;   // of a day: 24 minutes
constexpr int makara = 9;              // the sign Capricorn, 0 Mesha
constexpr int shravana_nakshatra = 21; // 0 Ashvini ... 26 Revati

// Month names, 1 Chaitra ... 12 Phalguna.
constexpr int magha = 11, phalguna = 12, shravana = 5, bhadrapada = 6, ashvina = 7;

// A stretch of time, UT.
struct span {
  double begins;
  double ends;
};

double overlap(const span &a, const span &b) {
  return std::max(0.0, std::min(a.ends, b.ends) - std::max(a.begins, b.begins));
}

// The parts of a civil day at New Delhi that the rules read: the daytime
// in five equal parts (the third midday, madhyahna; the fourth afternoon,
// aparahna); the night in fifteen muhurtas, the first three of them the
// evening (pradosh), the eighth midnight (nishita).
struct day_parts {
  double sunrise, sunset, next_sunrise;

  span daytime_part(int fifth) const {
    const double part = (sunset - sunrise) / 5;
    return {sunrise + part * (fifth - 1), sunrise + part * fifth};
  }
  span madhyahna() const { return daytime_part(3); }
  span aparahna() const { return daytime_part(4); }
  double night_muhurta() const { return (next_sunrise - sunset) / 15; }
  span pradosh() const { return {sunset, sunset + 3 * night_muhurta()}; }
  span nishita() const { return {sunset + 7 * night_muhurta(), sunset + 8 * night_muhurta()}; }
  double day_muhurta() const { return (sunset - sunrise) / 15; }
};

day_parts parts_of(const sky &sky, std::int32_t day) {
  return {sky.sunrise(new_delhi, day), sky.sunset(new_delhi, day), sky.sunrise(new_delhi, day + 1)};
}

// The tithi as a rule reads it: its span, and for a full moon the end of
// Bhadra (the karana Vishti, the first half of Purnima by elongation).
struct tithi_moments {
  span tithi;
  double bhadra_ends;
  double pratipada_ends; // of the tithi after a full moon
};

// The civil day whose sunrise-to-sunrise day a moment falls in.
std::int32_t hindu_day(const sky &sky, double jd_ut) {
  std::int32_t day = civil_day(new_delhi, jd_ut);
  if (jd_ut < sky.sunrise(new_delhi, day)) {
    --day;
  }
  return day;
}

// The days whose window `part` the tithi touches, in order; with `least`, a
// touch shorter than it (and than the window) does not count.
std::vector<std::int32_t> touched(const sky &sky, const span &tithi,
                                  span (*part)(const day_parts &), double least = 0) {
  std::vector<std::int32_t> days;
  const std::int32_t first = hindu_day(sky, tithi.begins);
  for (std::int32_t day = first - 1; day <= first + 2; ++day) {
    const span window = part(parts_of(sky, day));
    const double touch = overlap(tithi, window);
    if (touch > 0 && touch >= std::min(least, window.ends - window.begins)) {
      days.push_back(day);
    }
  }
  return days;
}

// How a tithi covers a window on the two days it touches: a day whose
// window it covers whole is preferred to one whose window it covers in
// part; between two alike the rule's own choice holds.
std::optional<std::int32_t> wholly_covered(const sky &sky, const span &tithi,
                                           const std::vector<std::int32_t> &days,
                                           span (*part)(const day_parts &)) {
  const span first = part(parts_of(sky, days.front()));
  const span second = part(parts_of(sky, days.back()));
  const bool whole_first = overlap(tithi, first) >= first.ends - first.begins;
  const bool whole_second = overlap(tithi, second) >= second.ends - second.begins;
  if (whole_first != whole_second) {
    return whole_first ? days.front() : days.back();
  }
  return std::nullopt;
}

span madhyahna_of(const day_parts &p) {
  return p.madhyahna();
}
span aparahna_of(const day_parts &p) {
  return p.aparahna();
}
span pradosh_of(const day_parts &p) {
  return p.pradosh();
}
span nishita_of(const day_parts &p) {
  return p.nishita();
}

struct decision {
  std::int32_t day;
  std::string_view rule;
};

// Sunrise rules (Ugadi, Navaratri): the first day whose sunrise the tithi
// holds; a tithi that holds none counts on the day it begins and ends in.
decision at_first_sunrise(const sky &sky, const tithi_moments &m) {
  const std::int32_t first = hindu_day(sky, m.tithi.begins);
  for (std::int32_t day = first; day <= first + 2; ++day) {
    const double rise = sky.sunrise(new_delhi, day);
    if (rise >= m.tithi.begins && rise < m.tithi.ends) {
      return {day, "tithi at sunrise"};
    }
  }
  return {first, "tithi at no sunrise: the day it falls in"};
}

// Krishna Janmashtami as the national holiday lists keep it, the Vaishnava
// way: Ashtami at sunrise; an Ashtami at no sunrise begins after one
// sunrise (that day is Saptami at sunrise, which the Vaishnavas avoid) and
// counts on the next day.
decision janmashtami_rule(const sky &sky, const tithi_moments &m) {
  const decision d = at_first_sunrise(sky, m);
  const double rise = sky.sunrise(new_delhi, d.day);
  if (rise < m.tithi.begins || rise >= m.tithi.ends) {
    return {d.day + 1, "Ashtami at no sunrise: the next day"};
  }
  return {d.day, "Ashtami at sunrise"};
}

// Rama Navami: Navami at midday; on both days or on neither, the second
// (a Navami joined to Ashtami is avoided).
decision rama_navami_rule(const sky &sky, const tithi_moments &m) {
  const auto days = touched(sky, m.tithi, madhyahna_of);
  if (days.size() == 1) {
    return {days.front(), "Navami at midday"};
  }
  if (days.size() > 1) {
    return {days.back(), "Navami at midday on both days: the second"};
  }
  return {hindu_day(sky, m.tithi.begins) + 1, "Navami at neither midday: the second day"};
}

// Ganesh Chaturthi: Chaturthi at midday; touching both middays, the one it
// covers whole, and between two alike the first (a Chaturthi joined to
// Tritiya is the one praised); at neither midday, the first day.
decision ganesh_chaturthi_rule(const sky &sky, const tithi_moments &m) {
  const auto days = touched(sky, m.tithi, madhyahna_of);
  if (days.size() == 1) {
    return {days.front(), "Chaturthi at midday"};
  }
  if (days.size() > 1) {
    if (const auto whole = wholly_covered(sky, m.tithi, days, madhyahna_of)) {
      return {*whole, "Chaturthi at both middays, whole at one: that one"};
    }
    return {days.front(), "Chaturthi at both middays alike: the first"};
  }
  return {hindu_day(sky, m.tithi.begins), "Chaturthi at neither midday: the first day"};
}

bool moon_in_nakshatra(const span &window, int nakshatra) {
  // The Moon moves about 13 degrees a day, a nakshatra spans 13 deg 20':
  // it is in the nakshatra at some moment of a window of a few hours when
  // the arc it covers meets the nakshatra's.
  constexpr double width = 360.0 / 27;
  const double from = sidereal_moon_longitude(lunisolar::tt_from_ut(window.begins));
  double to = sidereal_moon_longitude(lunisolar::tt_from_ut(window.ends));
  if (to < from) {
    to += 360;
  }
  for (double start : {nakshatra * width, nakshatra * width + 360}) {
    if (from < start + width && to >= start) {
      return true;
    }
  }
  return false;
}

// Dussehra (Vijayadashami): Dashami in the afternoon. Touching both
// afternoons, or neither, the day whose afternoon has the Moon in Shravana,
// and without that the first (of both) or the second (of neither). When
// only the first day's afternoon has Dashami, the second day is taken if
// Dashami lasts three muhurtas past its sunrise and the Moon is in Shravana
// in its afternoon.
decision dussehra_rule(const sky &sky, const tithi_moments &m) {
  // A Dashami that touches an afternoon by less than a ghati does not hold
  // it (the published days of 2018 and 2019 tell the two apart).
  const auto days = touched(sky, m.tithi, aparahna_of, ghati);
  const std::int32_t first = days.empty() ? hindu_day(sky, m.tithi.begins) : days.front();
  auto shravana_in_afternoon = [&sky](std::int32_t day) {
    return moon_in_nakshatra(parts_of(sky, day).aparahna(), shravana_nakshatra);
  };
  if (days.size() != 1) {
    const std::int32_t second = first + 1;
    const bool in_first = shravana_in_afternoon(first), in_second = shravana_in_afternoon(second);
    if (in_first != in_second) {
      return {in_first ? first : second, days.empty()
                                             ? "Dashami in neither afternoon: the day with Shravana"
                                             : "Dashami in both afternoons: the day with Shravana"};
    }
    return days.empty() ? decision{second, "Dashami in neither afternoon: the second day"}
                        : decision{first, "Dashami in both afternoons: the first"};
  }
  const day_parts next = parts_of(sky, first + 1);
  if (m.tithi.ends >= next.sunrise + 3 * next.day_muhurta() && shravana_in_afternoon(first + 1)) {
    return {first + 1, "Dashami three muhurtas into the next day, with Shravana in its afternoon"};
  }
  return {first, "Dashami in the afternoon"};
}

// Diwali (Lakshmi Puja): Amavasya in the evening (pradosh); when the second
// day's evening has it too, the second day if the Amavasya lasts a ghati
// (24 minutes) past its sunset, else the first. An Amavasya that touches
// neither evening counts on the night it falls in.
decision diwali_rule(const sky &sky, const tithi_moments &m) {
  const auto days = touched(sky, m.tithi, pradosh_of);
  if (days.size() > 1) {
    const day_parts second = parts_of(sky, days.back());
    if (m.tithi.ends - second.sunset >= ghati) {
      return {days.back(), "Amavasya in both evenings, a ghati into the second: the second"};
    }
    return {days.front(), "Amavasya in both evenings, under a ghati into the second: the first"};
  }
  if (days.size() == 1) {
    return {days.front(), "Amavasya in the evening"};
  }
  return {hindu_day(sky, m.tithi.begins), "Amavasya in neither evening: its night"};
}

// Maha Shivaratri: Chaturdashi at midnight (nishita); touching both
// midnights, the one it covers whole, and between two alike the second; at
// neither midnight, the second day.
decision shivaratri_rule(const sky &sky, const tithi_moments &m) {
  const auto days = touched(sky, m.tithi, nishita_of);
  if (days.size() > 1) {
    if (const auto whole = wholly_covered(sky, m.tithi, days, nishita_of)) {
      return {*whole, "Chaturdashi at both midnights, whole at one: that one"};
    }
    return {days.back(), "Chaturdashi at both midnights alike: the second"};
  }
  if (days.size() == 1) {
    return {days.front(), "Chaturdashi at midnight"};
  }
  return {hindu_day(sky, m.tithi.begins) + 1, "Chaturdashi at neither midnight: the second day"};
}

// Holika Dahan: Purnima in the evening (pradosh), outside Bhadra where the
// evening allows. When both evenings have Purnima, the second, whose
// evening is free of Bhadra (it ends at mid-Purnima). When only the first
// has it and Bhadra lasts past its midnight, the bonfire moves to the next
// evening, in Pratipada, if Purnima holds three and a half watches (yamas,
// quarters of the daytime) past that day's sunrise and Pratipada grows
// (ends later in its day than Purnima did); else it is lit on the first
// evening, in Bhadra's tail or in the evening. A Purnima that touches
// neither evening is burnt in the night it falls in.
decision holika_rule(const sky &sky, const tithi_moments &m) {
  const auto days = touched(sky, m.tithi, pradosh_of);
  if (days.size() > 1) {
    return {days.back(), "Purnima in both evenings: the second, free of Bhadra"};
  }
  if (days.size() == 1) {
    const day_parts first = parts_of(sky, days.front());
    if (m.bhadra_ends <= first.pradosh().begins) {
      return {days.front(), "Purnima in the evening, free of Bhadra"};
    }
    const double midnight = (first.sunset + first.next_sunrise) / 2;
    if (m.bhadra_ends <= midnight) {
      return {days.front(), "Purnima in the evening, after Bhadra"};
    }
    const day_parts second = parts_of(sky, days.front() + 1);
    const double three_and_a_half_yamas = 3.5 * (second.sunset - second.sunrise) / 4;
    if (m.tithi.ends >= second.sunrise + three_and_a_half_yamas &&
        m.pratipada_ends - 1.0 > m.tithi.ends) {
      return {days.front() + 1,
              "Bhadra past midnight, Purnima three and a half yamas into the next day and "
              "Pratipada growing: the next evening"};
    }
    return {days.front(), "Purnima in the evening, Bhadra past midnight: in Bhadra"};
  }
  return {hindu_day(sky, m.tithi.begins), "Purnima in neither evening: its night"};
}

// Raksha Bandhan: Purnima in the afternoon free of Bhadra; else, on the
// day Purnima is current at sunrise, if it lasts three muhurtas past it
// free of Bhadra, that morning; else the evening (pradosh) free of Bhadra;
// else the day Purnima begins in.
decision raksha_bandhan_rule(const sky &sky, const tithi_moments &m) {
  const span free{std::max(m.tithi.begins, m.bhadra_ends), m.tithi.ends};
  const std::int32_t first = hindu_day(sky, m.tithi.begins);
  for (std::int32_t day = first; day <= first + 2; ++day) {
    if (overlap(free, parts_of(sky, day).aparahna()) > 0) {
      return {day, "Purnima in the afternoon, free of Bhadra"};
    }
  }
  for (std::int32_t day = first; day <= first + 2; ++day) {
    const day_parts p = parts_of(sky, day);
    if (p.sunrise > free.begins && p.sunrise < free.ends &&
        free.ends >= p.sunrise + 3 * p.day_muhurta()) {
      return {day, "Purnima three muhurtas past sunrise, free of Bhadra"};
    }
  }
  for (std::int32_t day = first; day <= first + 2; ++day) {
    if (overlap(free, parts_of(sky, day).pradosh()) > 0) {
      return {day, "Purnima in the evening, free of Bhadra"};
    }
  }
  return {first, "no Purnima free of Bhadra: the day it begins in"};
}

// The nija month of a name in a Shaka year: the month that is not adhika,
// or the kshaya month, which holds the name lost after its own.
const lunation *month_named(const hindu_calendars &c, int shaka, int name) {
  for (const lunar_year &y : c.lunar_years) {
    if (y.shaka != shaka) {
      continue;
    }
    for (std::size_t i = 0; i < y.lunations; ++i) {
      const lunation &m = c.lunations[y.first_lunation + i];
      if (!m.adhika && (m.name == name || (m.kshaya_follows && m.name % 12 + 1 == name))) {
        return &m;
      }
    }
  }
  return nullptr;
}

tithi_moments tithi_in(const sky &sky, const hindu_calendars &c, int shaka, int name, int tithi) {
  const lunation *month = month_named(c, shaka, name);
  if (month == nullptr) {
    throw std::logic_error("hindu festivals: month " + std::to_string(name) + " of Shaka " +
                           std::to_string(shaka) + " is not laid out");
  }
  for (const tithi_span &t : sky.tithis()) {
    if (t.number == tithi && t.begins >= month->new_moon && t.begins < month->new_moon + 31) {
      double bhadra_ends = t.begins;
      double pratipada_ends = t.ends;
      if (tithi == 15) {
        pratipada_ends = sky.tithi_at(t.ends + 1e-6).ends;
        // Vishti is the first karana (half tithi, 6 degrees) of Purnima.
        const double guess = lunisolar::tt_from_ut((t.begins + t.ends) / 2);
        bhadra_ends = lunisolar::ut_from_tt(sky.ephemeris().moon_sun_elongation_near(174, guess));
      }
      return {{t.begins, t.ends}, bhadra_ends, pratipada_ends};
    }
  }
  throw std::logic_error("hindu festivals: a tithi not found in its month");
}

struct lunar_festival {
  festival which;
  int month;
  int tithi;
  bool year_before; // in the months of the Shaka year that began the year before
  decision (*rule)(const hindu::sky &, const tithi_moments &);
};

constexpr lunar_festival lunar_festivals[] = {
    {festival::maha_shivaratri, magha, 29, true, shivaratri_rule},
    {festival::holika_dahan, phalguna, 15, true, holika_rule},
    {festival::ugadi, chaitra, 1, false, at_first_sunrise},
    {festival::rama_navami, chaitra, 9, false, rama_navami_rule},
    {festival::raksha_bandhan, shravana, 15, false, raksha_bandhan_rule},
    {festival::janmashtami, shravana, 23, false, janmashtami_rule},
    {festival::ganesh_chaturthi, bhadrapada, 4, false, ganesh_chaturthi_rule},
    {festival::navaratri, ashvina, 1, false, at_first_sunrise},
    {festival::dussehra, ashvina, 10, false, dussehra_rule},
    {festival::diwali, ashvina, 30, false, diwali_rule},
};

// The day a rule gives with the tithi's moments moved by up to `shift`
// days, when it differs from the day it gives unmoved.
std::int32_t moved_day(const sky &sky, const tithi_moments &m, double shift,
                       decision (*rule)(const hindu::sky &, const tithi_moments &),
                       std::int32_t day) {
  for (double begins : {-shift, shift}) {
    for (double ends : {-shift, shift}) {
      tithi_moments moved = m;
      moved.tithi.begins += begins;
      moved.tithi.ends += ends;
      moved.bhadra_ends += (begins + ends) / 2;
      moved.pratipada_ends += ends;
      const std::int32_t other = rule(sky, moved).day;
      if (other != day) {
        return other;
      }
    }
  }
  return 0;
}

} // namespace

std::string_view festival_key(festival f) {
  switch (f) {
  case festival::makar_sankranti:
    return "makar_sankranti";
  case festival::maha_shivaratri:
    return "maha_shivaratri";
  case festival::holika_dahan:
    return "holika_dahan";
  case festival::holi:
    return "holi";
  case festival::ugadi:
    return "ugadi";
  case festival::rama_navami:
    return "rama_navami";
  case festival::puthandu:
    return "puthandu";
  case festival::raksha_bandhan:
    return "raksha_bandhan";
  case festival::janmashtami:
    return "janmashtami";
  case festival::ganesh_chaturthi:
    return "ganesh_chaturthi";
  case festival::navaratri:
    return "navaratri";
  case festival::dussehra:
    return "dussehra";
  case festival::diwali:
    break;
  }
  return "diwali";
}

std::vector<festival_day> compute_festivals(const sky &sky, const hindu_calendars &calendars,
                                            int first, int last, double close_seconds) {
  constexpr int shaka_offset = 78;
  const double shift = close_seconds / 86400.0;
  std::vector<festival_day> days;
  for (int year = first; year <= last; ++year) {
    // Makar Sankranti: the Sun's entry into Makara, on its civil day when
    // it comes before sunset at New Delhi, else on the next.
    for (const sankranti &s : sky.sankrantis()) {
      if (s.sign != makara || gregorian(civil_day(new_delhi, s.jd_ut)).year != year) {
        continue;
      }
      auto day_of = [&sky](double moment) {
        const std::int32_t day = civil_day(new_delhi, moment);
        return moment < sky.sunset(new_delhi, day) ? day : day + 1;
      };
      const std::int32_t day = day_of(s.jd_ut);
      std::int32_t alternative = 0;
      for (double moved : {s.jd_ut - shift, s.jd_ut + shift}) {
        if (day_of(moved) != day) {
          alternative = day_of(moved);
        }
      }
      days.push_back({festival::makar_sankranti, year, day,
                      day == civil_day(new_delhi, s.jd_ut) ? "sankranti before sunset"
                                                           : "sankranti after sunset: the next day",
                      alternative});
    }
    for (const lunar_festival &f : lunar_festivals) {
      const int shaka = year - shaka_offset - (f.year_before ? 1 : 0);
      const tithi_moments m = tithi_in(sky, calendars, shaka, f.month, f.tithi);
      const decision d = f.rule(sky, m);
      days.push_back({f.which, year, d.day, d.rule, moved_day(sky, m, shift, f.rule, d.day)});
      if (f.which == festival::holika_dahan) {
        const std::int32_t moved = days.back().close_alternative;
        days.push_back({festival::holi, year, d.day + 1, "the day after Holika Dahan",
                        moved == 0 ? 0 : moved + 1});
      }
    }
    // Puthandu: Chithirai 1, the first day of the Tamil year.
    for (const solar_year &y : calendars.solar_years) {
      if (y.shaka == year - shaka_offset) {
        const solar_month *month = nullptr;
        for (const solar_month &s : calendars.solar_months) {
          if (s.first_day == y.first_day) {
            month = &s;
          }
        }
        std::int32_t alternative = 0;
        if (month != nullptr) {
          for (double moved : {month->sankranti - shift, month->sankranti + shift}) {
            if (tamil_month_start(sky, moved) != y.first_day) {
              alternative = tamil_month_start(sky, moved);
            }
          }
        }
        days.push_back(
            {festival::puthandu, year, y.first_day, "Chithirai 1 (Mesha at Chennai)", alternative});
      }
    }
  }
  // In the order of the festival list, year by year.
  std::stable_sort(days.begin(), days.end(), [](const festival_day &a, const festival_day &b) {
    return a.gregorian_year != b.gregorian_year ? a.gregorian_year < b.gregorian_year
                                                : a.which < b.which;
  });
  for (const festival_day &d : days) {
    if (gregorian(d.day).year != d.gregorian_year) {
      throw std::logic_error("hindu festivals: " + std::string(festival_key(d.which)) + " of " +
                             std::to_string(d.gregorian_year) + " falls in another year");
    }
  }
  return days;
}

} // namespace hindu
