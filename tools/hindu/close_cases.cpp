/*
 * Gathers the events that fall within a set number of seconds of the sunrise, sunset or new moon
 * they are measured against, and prints them as a tab-separated table. The search takes tithi ends
 * and sankrantis from the sky, keeps those whose civil day lies in the laid-out lunations, and
 * adds the festivals that already carry an alternative day. The lunations must not be empty, since
 * their first and last entries set that range.
 */
#include "close_cases.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hindu {
namespace {

constexpr double day_seconds = 86400.0;

std::string date_text(std::int32_t day) {
  const civil_date g = gregorian(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", g.year, g.month, g.day);
  return text;
}

// The last kind leaves the switch by break, so an enumerator added without its own case would also
// print as festival_day.
const char *kind_name(close_case::kind k) {
  switch (k) {
  case close_case::month_start:
    return "month_start";
  case close_case::month_name:
    return "month_name";
  case close_case::tithi_at_sunrise:
    return "tithi_at_sunrise";
  case close_case::tamil_month:
    return "tamil_month";
  case close_case::festival_day:
    break;
  }
  return "festival_day";
}

} // namespace

std::string ist_text(double jd_ut) {
  // Adding 0.5 moves the Julian day's start from noon to midnight. Rounding to whole seconds comes
  // before the split into day and time, so 23:59:59.7 becomes 00:00:00 of the next day and never
  // shows a 60th second.
  const double seconds = std::round((jd_ut + 0.5) * day_seconds + indian_standard_time * 3600);
  const double day = std::floor(seconds / day_seconds);
  const auto in_day = static_cast<int>(seconds - day * day_seconds);
  char text[40];
  std::snprintf(text, sizeof text, "%sT%02d:%02d:%02d",
                date_text(static_cast<std::int32_t>(day)).c_str(), in_day / 3600, in_day / 60 % 60,
                in_day % 60);
  return text;
}

std::vector<close_case> find_close_cases(const sky &sky, const hindu_calendars &c,
                                         const std::vector<festival_day> &festivals,
                                         double close_seconds) {
  std::vector<close_case> cases;
  const std::int32_t from = c.lunations.front().first_day;
  // One past the last covered day: the range is half-open.
  const std::int32_t to = c.lunations.back().first_day + c.lunations.back().days;

  // Tithi ends near the sunrises of the table's days.
  for (const tithi_span &t : sky.tithis()) {
    const std::int32_t day = civil_day(new_delhi, t.ends);
    if (day < from || day >= to) {
      continue;
    }
    const double margin = (t.ends - sky.sunrise(new_delhi, day)) * day_seconds;
    if (std::fabs(margin) < close_seconds) {
      // Tithi 30 ends at the new moon, so its end decides a month's first day and not just a day's
      // tithi.
      const bool new_moon = t.number == 30;
      cases.push_back({new_moon ? close_case::month_start : close_case::tithi_at_sunrise, t.ends,
                       margin, day, 0,
                       new_moon ? "new moon" : "end of tithi " + std::to_string(t.number)});
    }
  }
  // Sankrantis near new moons, and near sunset at Chennai.
  for (const sankranti &s : sky.sankrantis()) {
    const std::int32_t day = civil_day(chennai, s.jd_ut);
    if (day < from || day >= to) {
      continue;
    }
    // The margin is negative when the Sun enters the sign before the new moon, which puts the
    // sankranti in the preceding month. The same sankranti may also give a tamil_month case below.
    for (const lunation &m : c.lunations) {
      const double margin = (s.jd_ut - m.new_moon) * day_seconds;
      if (std::fabs(margin) < close_seconds) {
        cases.push_back({close_case::month_name, s.jd_ut, margin, m.first_day, 0,
                         "sankranti of sign " + std::to_string(s.sign) + " near the new moon"});
      }
    }
    const double margin = (s.jd_ut - sky.sunset(chennai, day)) * day_seconds;
    if (std::fabs(margin) < close_seconds) {
      cases.push_back({close_case::tamil_month, s.jd_ut, margin, tamil_month_start(sky, s.jd_ut), 0,
                       "sankranti of sign " + std::to_string(s.sign) + " near sunset"});
    }
  }
  for (const festival_day &f : festivals) {
    // Zero means the moved moments gave no other day.
    if (f.close_alternative != 0) {
      cases.push_back({close_case::festival_day, 0, 0, f.day, f.close_alternative,
                       std::string(festival_key(f.which)) + ": " + std::string(f.rule)});
    }
  }
  // Stable, so cases of one day stay in the order found: tithi ends, sankrantis, festivals.
  std::stable_sort(cases.begin(), cases.end(),
                   [](const close_case &a, const close_case &b) { return a.day < b.day; });
  return cases;
}

std::string close_case_table(const std::vector<close_case> &cases) {
  std::string out = "kind\tday\tmoment_ist\tmargin_seconds\tother_day\tdetail\n";
  for (const close_case &k : cases) {
    char margin[32];
    std::snprintf(margin, sizeof margin, "%+.0f", k.margin_seconds);
    out += kind_name(k.what);
    // A zero moment marks a festival case, which has no single event: its moment and margin print
    // as "-".
    out += '\t' + date_text(k.day) + '\t' + (k.moment_ut != 0 ? ist_text(k.moment_ut) : "-") +
           '\t' + (k.moment_ut != 0 ? margin : "-") + '\t' +
           (k.other_day != 0 ? date_text(k.other_day) : "-") + '\t' + k.detail + '\n';
  }
  return out;
}

} // namespace hindu
