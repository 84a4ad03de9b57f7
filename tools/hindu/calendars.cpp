/*
 * Turns the new moons, sankrantis, sunrises and sunsets of a computed sky into lunisolar months
 * and years and Tamil solar years. lay_out pairs neighbouring new moons into lunations, names them
 * by the Sun's sign, and groups them into years that refer to their months by index. It then
 * builds the solar years separately, from the sankrantis alone. Gaps and inconsistencies throw
 * instead of shortening the result, so the sky has to reach past both ends of the years asked for.
 */
#include "calendars.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace hindu {
namespace {

constexpr int shaka_offset = 78; // Shaka year = Gregorian year of its first day - 78

// The first civil day whose sunrise at New Delhi comes at or after a moment.
std::int32_t first_sunrise_after(const sky &sky, double jd_ut) {
  // The search only moves forward: a moment after this day's sunrise yields a later day, one
  // exactly at sunrise keeps the day.
  std::int32_t day = civil_day(new_delhi, jd_ut);
  while (sky.sunrise(new_delhi, day) < jd_ut) {
    ++day;
  }
  return day;
}

void fail(const std::string &what) {
  throw std::logic_error("hindu calendars: " + what);
}

} // namespace

// Walks the running total of sunrises until it reaches the position, counted from 1. With counts
// 1, 0, 2, position 1 is tithi 1 and positions 2 and 3 are both tithi 3, the skipped tithi 2
// adding nothing. A position past the month's last day gives 0.
int lunation::tithi_of_day(int position) const {
  int seen = 0;
  for (int t = 0; t < 30; ++t) {
    seen += sunrises[static_cast<std::size_t>(t)];
    if (position <= seen) {
      return t + 1;
    }
  }
  return 0;
}

civil_date gregorian(std::int32_t day) {
  // Hinnant's civil_from_days on days from 1970-01-01.
  const std::int64_t z = std::int64_t{day} - 2440588 + 719468;
  // Division truncates toward zero, so negative values are shifted first to round down and keep
  // doe non-negative.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;                                      // [0, 146096]
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
  // Years here start on 1 March, which puts the leap day last. Day 2440588 gives era 4, yoe 369
  // and doy 306, hence mp 10, and comes out as 1 January 1970.
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // [0, 365]
  const std::int64_t mp = (5 * doy + 2) / 153;                                    // [0, 11]
  const auto d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);                  // [1, 31]
  const auto m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);                     // [1, 12]
  return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

// Inverse of gregorian; month and day are not checked.
std::int32_t day_number(int year, int month, int day) {
  // Hinnant's days_from_civil, counted from the day number of 1970-01-01.
  const std::int64_t y = std::int64_t{year} - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400; // [0, 399]
  // (153 * mp + 2) / 5 counts the days before month mp from March: 0, 31, 61, 92 and so on.
  const std::int64_t doy =
      (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1; // [0, 365]
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;    // [0, 146096]
  return static_cast<std::int32_t>(era * 146097 + doe - 719468 + 2440588);
}

// A sankranti before sunset at Chennai starts the month that same day; one at or after sunset
// starts it the next day.
std::int32_t tamil_month_start(const sky &sky, double sankranti_ut) {
  const std::int32_t day = civil_day(chennai, sankranti_ut);
  return sankranti_ut < sky.sunset(chennai, day) ? day : day + 1;
}

hindu_calendars lay_out(const sky &sky, int first_shaka, int last_shaka) {
  if (first_shaka > last_shaka) {
    fail("the first year is after the last");
  }
  hindu_calendars out;
  const std::vector<sankranti> &sankrantis = sky.sankrantis();

  // New moons whose months begin inside the sky's days.
  std::vector<double> new_moons;
  for (const tithi_span &t : sky.tithis()) {
    const std::int32_t day = civil_day(new_delhi, t.begins);
    // The upper bound is strict because a month may begin on the morning after its new moon.
    if (t.number == 1 && day >= sky.first_day() && day < sky.last_day()) {
      const std::int32_t first = first_sunrise_after(sky, t.begins);
      if (first >= sky.first_day() && first <= sky.last_day()) {
        new_moons.push_back(t.begins);
      }
    }
  }
  if (new_moons.size() < 2) {
    fail("the sky holds no whole month");
  }

  // Each month from one new moon to the next, named by the sign the Sun
  // enters in it.
  for (std::size_t i = 0; i + 1 < new_moons.size(); ++i) {
    lunation m;
    m.new_moon = new_moons[i];
    m.first_day = first_sunrise_after(sky, new_moons[i]);
    m.days = first_sunrise_after(sky, new_moons[i + 1]) - m.first_day;
    // Both searches find the first sankranti strictly after a new moon, so one exactly at a new
    // moon counts for the month ending there and none is counted twice.
    const auto entered_from =
        std::upper_bound(sankrantis.begin(), sankrantis.end(), new_moons[i],
                         [](double t, const sankranti &s) { return t < s.jd_ut; });
    const auto entered_to =
        std::upper_bound(sankrantis.begin(), sankrantis.end(), new_moons[i + 1],
                         [](double t, const sankranti &s) { return t < s.jd_ut; });
    // std::prev below needs a sankranti at or before the new moon, and a list ending too early
    // would undercount the entries.
    if (entered_from == sankrantis.begin() || entered_to == sankrantis.end()) {
      fail("a month outside the sankrantis computed");
    }
    const int sign_at_new_moon = std::prev(entered_from)->sign;
    const auto entries = entered_to - entered_from;
    if (entries > 2) {
      fail("the Sun enters three signs in a month");
    }
    // The month in which the Sun enters Mesha (sign 0) is Chaitra.
    m.name = (sign_at_new_moon + 1) % months_per_year + 1;
    m.adhika = entries == 0;
    m.kshaya_follows = entries == 2;

    int previous = 0;
    for (int position = 1; position <= m.days; ++position) {
      const std::int32_t day = m.first_day + position - 1;
      const int tithi = sky.tithi_at(sky.sunrise(new_delhi, day)).number;
      // From one sunrise to the next the tithi may repeat, advance by one or skip one.
      if (tithi < previous || tithi > previous + 2 || (position == 1 && tithi > 2)) {
        fail("the tithis at sunrise of day " + std::to_string(day) + " out of order");
      }
      ++m.sunrises[static_cast<std::size_t>(tithi - 1)];
      if (m.sunrises[static_cast<std::size_t>(tithi - 1)] > 2) {
        fail("a tithi at three sunrises");
      }
      if (tithi <= 15) {
        ++m.bright_days;
      }
      previous = tithi;
    }
    // Tithi 30 may itself be skipped, so a last sunrise in tithi 29 is still a whole month.
    if (previous < 29) {
      fail("a month that ends before its last two tithis");
    }
    out.lunations.push_back(m);
  }

  // Shaka years, each from its first Chaitra.
  std::vector<std::size_t> year_starts;
  for (std::size_t i = 1; i < out.lunations.size(); ++i) {
    // An adhika Chaitra and the Chaitra after it share the name, so only the first of a run opens
    // a year.
    if (out.lunations[i].name == chaitra && out.lunations[i - 1].name != chaitra) {
      year_starts.push_back(i);
    }
  }
  // The last start found only closes the year before it, so the sky must reach the Chaitra after
  // last_shaka.
  for (std::size_t k = 0; k + 1 < year_starts.size(); ++k) {
    const lunation &first = out.lunations[year_starts[k]];
    const int shaka = gregorian(first.first_day).year - shaka_offset;
    if (shaka >= first_shaka && shaka <= last_shaka) {
      out.lunar_years.push_back(
          {shaka, first.first_day, year_starts[k], year_starts[k + 1] - year_starts[k]});
    }
  }
  // At least one year is asked for, so passing this check also guarantees that front and back
  // below exist.
  if (out.lunar_years.size() != static_cast<std::size_t>(last_shaka - first_shaka + 1)) {
    fail("the sky does not cover the lunisolar years asked for");
  }
  // Keep the months of the years asked for only.
  {
    const std::size_t from = out.lunar_years.front().first_lunation;
    const std::size_t to = out.lunar_years.back().first_lunation + out.lunar_years.back().lunations;
    out.lunations = std::vector<lunation>(out.lunations.begin() + static_cast<std::ptrdiff_t>(from),
                                          out.lunations.begin() + static_cast<std::ptrdiff_t>(to));
    // Indices must follow the trimmed vector: with from at 5, years starting at 5 and 17 now start
    // at 0 and 12.
    for (lunar_year &y : out.lunar_years) {
      y.first_lunation -= from;
    }
  }

  // Tamil months from each sankranti whose day lies in the sky.
  auto inside = [&sky](double jd_ut) {
    const std::int32_t day = civil_day(chennai, jd_ut);
    return day >= sky.first_day() && day < sky.last_day();
  };
  for (std::size_t i = 0; i + 1 < sankrantis.size(); ++i) {
    // Both ends are needed, since a month's length is the distance between two starts.
    if (!inside(sankrantis[i].jd_ut) || !inside(sankrantis[i + 1].jd_ut)) {
      continue;
    }
    const std::int32_t first = tamil_month_start(sky, sankrantis[i].jd_ut);
    const std::int32_t next = tamil_month_start(sky, sankrantis[i + 1].jd_ut);
    if (first < sky.first_day() || next > sky.last_day()) {
      continue;
    }
    out.solar_months.push_back({sankrantis[i].sign, sankrantis[i].jd_ut, first, next - first});
  }
  // Only a Mesha month with eleven more months after it makes a year. Unlike the lunations,
  // solar_months is not trimmed to the years asked for.
  for (std::size_t i = 0; i + months_per_year <= out.solar_months.size(); ++i) {
    if (out.solar_months[i].sign != 0) {
      continue;
    }
    solar_year y;
    y.first_day = out.solar_months[i].first_day;
    y.shaka = gregorian(y.first_day).year - shaka_offset;
    for (std::size_t k = 0; k < months_per_year; ++k) {
      y.month_days[k] = out.solar_months[i + k].days;
    }
    if (y.shaka >= first_shaka && y.shaka <= last_shaka) {
      out.solar_years.push_back(y);
    }
  }
  if (out.solar_years.size() != static_cast<std::size_t>(last_shaka - first_shaka + 1)) {
    fail("the sky does not cover the Tamil years asked for");
  }
  return out;
}

} // namespace hindu
