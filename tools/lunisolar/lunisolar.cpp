// The rules of the modern Chinese calendar: a month begins on the civil day
// of a new moon; the winter solstice falls in month 11; when 13 new moons
// begin between two month-11 starts, the first of them that holds no
// principal term (zhongqi, a solar longitude that is a multiple of 30
// degrees) is the leap month, numbered after the month before it; the year
// begins with the month after month 12.
#include "lunisolar.hpp"

#include "astronomy.hpp"

#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lunisolar {
namespace {

constexpr double day_seconds = 86400.0;

double julian_date(int year, int month, int day) {
  double djm0 = 0, djm = 0;
  eraCal2jd(year, month, day, &djm0, &djm);
  return djm0 + djm; // at 0h
}

// A moment in UT as seen on the authority's clock: the civil day number
// (day numbers are Julian Day Numbers of noon) and the signed distance in
// seconds from the nearest midnight (positive after it).
struct civil_moment {
  std::int32_t day;
  double margin_seconds;
};

civil_moment civil(const std::function<double(double)> &utc_offset, double jd_ut) {
  const double local = jd_ut + utc_offset(jd_ut) / day_seconds + 0.5;
  const double day = std::floor(local);
  const double into_day = (local - day) * day_seconds;
  const double margin = into_day < day_seconds / 2 ? into_day : into_day - day_seconds;
  return {static_cast<std::int32_t>(day), margin};
}

std::int64_t anchor(std::int64_t year) {
  return 365 * year + year / 4 + 757862;
}

void check_request(std::int32_t first, std::int32_t last) {
  if (first > last) {
    throw range_error("the first year " + std::to_string(first) + " is after the last " +
                      std::to_string(last));
  }
  if (first < first_computable_year || last > last_computable_year) {
    throw range_error("Chinese years " + std::to_string(first) + " to " + std::to_string(last) +
                      " reach outside " + std::to_string(first_computable_year) + " to " +
                      std::to_string(last_computable_year) +
                      " (Gregorian 1000 to 3000), where the astronomical models hold");
  }
}

struct event {
  double jd_ut;
  civil_moment at;
  int longitude; // principal terms only
};

} // namespace

std::optional<calendar> calendar_named(std::string_view name) {
  if (name == "china") {
    return calendar::china;
  }
  if (name == "korea") {
    return calendar::korea;
  }
  if (name == "vietnam") {
    return calendar::vietnam;
  }
  return std::nullopt;
}

std::string_view calendar_name(calendar c) {
  switch (c) {
  case calendar::korea:
    return "korea";
  case calendar::vietnam:
    return "vietnam";
  case calendar::china:
    break;
  }
  return "china";
}

double utc_offset_seconds(calendar c, double jd_ut) {
  // A change of zone takes effect at local midnight, given here in UT.
  auto from = [](int y, int m, int d, double offset_hours) {
    return julian_date(y, m, d) - offset_hours / 24.0;
  };
  constexpr double hour = 3600.0;
  switch (c) {
  case calendar::china:
    // The almanacs were reckoned for the Beijing meridian, 116 deg 25' E,
    // until the calendar of 1929 adopted the time of 120 deg E.
    return jd_ut < from(1929, 1, 1, 8) ? (116.0 + 25.0 / 60.0) * 240.0 : 8 * hour;
  case calendar::korea:
    // Seoul's meridian, 126 deg 58' E, until standard time in 1908; then
    // UTC+8:30, UTC+9 from 1912, UTC+8:30 again from 21 March 1954 and
    // UTC+9 from 10 August 1961.
    if (jd_ut < from(1908, 4, 1, 8.5)) {
      return (126.0 + 58.0 / 60.0) * 240.0;
    }
    if (jd_ut < from(1912, 1, 1, 9)) {
      return 8.5 * hour;
    }
    if (jd_ut < from(1954, 3, 21, 8.5)) {
      return 9 * hour;
    }
    if (jd_ut < from(1961, 8, 10, 9)) {
      return 8.5 * hour;
    }
    return 9 * hour;
  case calendar::vietnam:
    // The Chinese meridian's UTC+8 until the calendar of Hanoi moved to
    // UTC+7 in August 1967 (the new year of 1968 fell a day earlier in the
    // North than in the South and in China).
    return jd_ut < from(1967, 8, 8, 8) ? 8 * hour : 7 * hour;
  }
  return 8 * hour;
}

std::vector<year_months> compute_years(calendar c, std::int32_t first, std::int32_t last,
                                       std::vector<close_call> *close_calls, double close_seconds) {
  return compute_years([c](double jd_ut) { return utc_offset_seconds(c, jd_ut); }, first, last,
                       close_calls, close_seconds);
}

std::vector<year_months> compute_years(const std::function<double(double)> &c, std::int32_t first,
                                       std::int32_t last, std::vector<close_call> *close_calls,
                                       double close_seconds) {
  check_request(first, last);
  const int first_gregorian = first - 2637;
  const int last_gregorian = last - 2637;

  // New moons from well before month 11 of the year before the first to
  // well after month 1 of the year after the last.
  std::vector<event> moons;
  const double moons_from = tt_from_ut(julian_date(first_gregorian - 1, 10, 1));
  const double moons_to = tt_from_ut(julian_date(last_gregorian + 2, 3, 1));
  for (double t = new_moon_at_or_after(moons_from); t < moons_to;
       t = new_moon_near(t + 29.530588)) {
    const double ut = ut_from_tt(t);
    moons.push_back({ut, civil(c, ut), 0});
  }
  // Principal terms over the same span: 240 degrees (about 22 November)
  // before the first solstice, in steps of 30 degrees.
  std::vector<event> terms;
  int longitude = 240;
  for (double t = solar_term_after_march_equinox(240, first_gregorian - 1); t < moons_to;) {
    const double ut = ut_from_tt(t);
    terms.push_back({ut, civil(c, ut), longitude});
    longitude = (longitude + 30) % 360;
    t = solar_longitude_near(longitude, t + 30.44);
  }

  // Month k runs from starts[k] to starts[k + 1].
  const std::size_t months = moons.size() - 1;
  std::vector<std::int32_t> starts;
  for (const event &moon : moons) {
    starts.push_back(moon.at.day);
  }
  auto month_of_day = [&](std::int32_t day) -> std::size_t {
    const auto next = std::upper_bound(starts.begin(), starts.end(), day);
    if (next == starts.begin() || next == starts.end()) {
      throw std::logic_error("lunisolar: a day outside the months computed");
    }
    return static_cast<std::size_t>(next - starts.begin() - 1);
  };
  std::vector<bool> has_principal_term(months, false);
  std::vector<std::size_t> month_eleven; // the months that hold a winter solstice
  for (const event &term : terms) {
    if (term.at.day < starts.front() || term.at.day >= starts.back()) {
      continue;
    }
    const std::size_t k = month_of_day(term.at.day);
    has_principal_term[k] = true;
    if (term.longitude == 270) {
      month_eleven.push_back(k);
    }
  }

  // Number the months from each month 11 to the next.
  std::vector<int> number(months, 0);
  std::vector<bool> leap(months, false);
  for (std::size_t i = 0; i + 1 < month_eleven.size(); ++i) {
    const std::size_t from = month_eleven[i], to = month_eleven[i + 1];
    std::size_t leap_month = months;
    if (to - from == 13) {
      for (std::size_t k = from + 1; k < to; ++k) {
        if (!has_principal_term[k]) {
          leap_month = k;
          break;
        }
      }
      if (leap_month == months) {
        throw std::logic_error("lunisolar: thirteen months and none without a principal term");
      }
    } else if (to - from != 12) {
      throw std::logic_error("lunisolar: month 11 to month 11 is not 12 or 13 months");
    }
    int n = 11;
    for (std::size_t k = from; k < to; ++k) {
      if (k == leap_month) {
        leap[k] = true;
        number[k] = number[k - 1]; // the leap month repeats the number before it
      } else {
        number[k] = n;
        n = n % 12 + 1;
      }
    }
  }

  std::vector<year_months> years;
  std::vector<std::size_t> new_years; // month index where each year begins
  for (std::size_t k = 0; k < months; ++k) {
    if (number[k] == 1 && !leap[k]) {
      new_years.push_back(k);
    }
  }
  for (std::size_t i = 0; i + 1 < new_years.size(); ++i) {
    year_months y;
    const std::size_t begin = new_years[i], end = new_years[i + 1];
    y.new_year = starts[begin];
    // The Chinese year is that of the Gregorian year its new year falls in.
    int gy = 0, gm = 0, gd = 0;
    double fd = 0;
    eraJd2cal(static_cast<double>(y.new_year), 0.0, &gy, &gm, &gd, &fd);
    y.year = gy + 2637;
    for (std::size_t k = begin; k < end; ++k) {
      y.month_lengths.push_back(starts[k + 1] - starts[k]);
      if (leap[k]) {
        y.leap_slot = static_cast<std::int32_t>(k - begin + 1);
      }
    }
    if (y.year >= first && y.year <= last) {
      years.push_back(std::move(y));
    }
  }
  if (years.size() != static_cast<std::size_t>(last - first + 1)) {
    throw std::logic_error("lunisolar: the years computed do not cover the request");
  }

  if (close_calls != nullptr) {
    auto year_of_day = [&](std::int32_t day) {
      std::int32_t year = 0;
      for (const year_months &y : years) {
        if (y.new_year <= day) {
          year = y.year;
        }
      }
      return year;
    };
    const std::int32_t from_day = years.front().new_year;
    std::int32_t to_day = from_day;
    for (const year_months &y : years) {
      for (int length : y.month_lengths) {
        to_day += length;
      }
    }
    auto is_start = [&](std::int32_t day) {
      return std::binary_search(starts.begin(), starts.end(), day);
    };
    for (const event &moon : moons) {
      if (std::fabs(moon.at.margin_seconds) < close_seconds && moon.at.day >= from_day &&
          moon.at.day <= to_day) {
        close_calls->push_back({close_call::new_moon, 0, moon.jd_ut, moon.at.day,
                                moon.at.margin_seconds, year_of_day(moon.at.day), true});
      }
    }
    for (const event &term : terms) {
      if (std::fabs(term.at.margin_seconds) < close_seconds && term.at.day >= from_day &&
          term.at.day < to_day) {
        // Across midnight the term moves to another month only where that
        // midnight begins a month.
        const std::int32_t boundary = term.at.margin_seconds >= 0 ? term.at.day : term.at.day + 1;
        close_calls->push_back({close_call::principal_term, term.longitude, term.jd_ut, term.at.day,
                                term.at.margin_seconds, year_of_day(term.at.day),
                                is_start(boundary)});
      }
    }
    std::sort(close_calls->begin(), close_calls->end(),
              [](const close_call &a, const close_call &b) { return a.jd_ut < b.jd_ut; });
  }
  return years;
}

std::uint32_t encode_year(const year_months &year) {
  const std::int64_t offset = year.new_year - anchor(year.year);
  const std::int64_t code = 14 * offset + (year.leap_slot > 0 ? year.leap_slot - 1 : 0);
  if (offset < 0 || code > 2047) {
    throw range_error("Chinese year " + std::to_string(year.year) + " begins " +
                      std::to_string(offset) +
                      " days after its anchor day, outside what the table format holds");
  }
  std::uint32_t long_months = 0;
  for (std::size_t i = 0; i < year.month_lengths.size(); ++i) {
    if (year.month_lengths[i] == 30) {
      long_months |= 1u << i;
    }
  }
  return long_months | static_cast<std::uint32_t>(code) << 13;
}

computed_table compute_table(calendar c, std::int32_t first, std::int32_t last,
                             double close_seconds, history h) {
  check_request(first, last);
  computed_table table;
  std::vector<year_months> years;
  if (h == history::computed || recorded_months(c).empty()) {
    years = compute_years(c, first, last, &table.close_calls, close_seconds);
  } else {
    // A record can move the first month of the year after the last, or
    // the months of the year before the first: the computation reaches a
    // year further either way, and the close calls stay those of the years
    // asked for.
    const std::int32_t from = std::max(first - 1, first_computable_year);
    const std::int32_t to = std::min(last + 1, last_computable_year);
    std::vector<close_call> calls;
    const std::vector<year_months> wider =
        apply_records(compute_years(c, from, to, &calls, close_seconds), recorded_months(c));
    const auto begin = wider.begin() + (first - from);
    years.assign(begin, begin + (last - first + 1));
    const std::int32_t from_day = years.front().new_year;
    const std::int32_t to_day =
        years.back().new_year +
        std::accumulate(years.back().month_lengths.begin(), years.back().month_lengths.end(), 0);
    for (close_call call : calls) {
      const bool inside = call.event == close_call::new_moon
                              ? call.day >= from_day && call.day <= to_day
                              : call.day >= from_day && call.day < to_day;
      if (inside) {
        call.year = std::clamp(call.year, first, last);
        table.close_calls.push_back(call);
      }
    }
  }
  if (first < -32768 || last > 32767 || last - first + 1 > 32767) {
    throw range_error("the table format numbers years with 16 bits");
  }
  const auto count = static_cast<std::uint16_t>(years.size());
  const auto first16 = static_cast<std::uint16_t>(first);
  table.bytes = {static_cast<unsigned char>(count & 0xff), static_cast<unsigned char>(count >> 8),
                 static_cast<unsigned char>(first16 & 0xff),
                 static_cast<unsigned char>(first16 >> 8)};
  for (const year_months &year : years) {
    const std::uint32_t entry = encode_year(year);
    for (int byte = 0; byte < 3; ++byte) {
      table.bytes.push_back(static_cast<unsigned char>(entry >> (8 * byte) & 0xff));
    }
  }
  return table;
}

} // namespace lunisolar
