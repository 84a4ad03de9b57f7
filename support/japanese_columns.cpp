// Columns of Japanese era dates: the Gregorian dates come from the library's
// vector calls a block at a time, the era from comparing each day with the
// eras' first days, so that a column costs little more than its Gregorian
// conversion.
#include "japanese_eras.hpp"

#include "tessaly_support.hpp"

#include <tessaly.h>

#include <algorithm>
#include <array>
#include <climits>

namespace tessaly::support {
namespace {

// Small enough for the block's columns to stay in cache.
constexpr std::size_t block_size = 1024;
constexpr std::int32_t gregorian = TESSALY_GREGORIAN;
constexpr std::int32_t unix_epoch_day_number = 2440588;

// Unix days of each era's first day, through the library once.
const std::array<std::int32_t, japanese_era_count> &era_first_days() {
  static const std::array<std::int32_t, japanese_era_count> days = [] {
    std::array<std::int32_t, japanese_era_count> firsts{};
    for (std::size_t i = 0; i < firsts.size(); ++i) {
      const gregorian_date first = japanese_eras[i].first_day;
      firsts[i] =
          *day_number_of(gregorian, first.year, first.month, first.day) - unix_epoch_day_number;
    }
    return firsts;
  }();
  return days;
}

// The era a Unix day falls in, 0 for a day before the first.
std::int32_t era_on(std::int32_t unix_day) {
  const auto &firsts = era_first_days();
  return static_cast<std::int32_t>(std::upper_bound(firsts.begin(), firsts.end(), unix_day) -
                                   firsts.begin());
}

} // namespace

std::int32_t japanese_era_first_day(std::int32_t era) {
  return era >= 1 && era <= japanese_era_count ? era_first_days()[static_cast<std::size_t>(era - 1)]
                                               : no_japanese_day;
}

void japanese_dates_of_days(std::size_t n, const std::int32_t *unix_days, std::int32_t *era,
                            std::int32_t *era_year, std::int32_t *month, std::int32_t *day) {
  std::array<std::int32_t, block_size> days{}, years{}, months{}, month_days{};
  for (std::size_t start = 0; start < n; start += block_size) {
    const std::size_t count = std::min(block_size, n - start);
    std::copy_n(unix_days + start, count, days.begin());
    const auto length = static_cast<std::int32_t>(count);
    to_calendar(days.data(), &length, &gregorian, month_days.data(), months.data(), years.data());
    for (std::size_t i = 0; i < count; ++i) {
      const std::int32_t found = month_days[i] == -1 ? 0 : era_on(days[i]);
      const std::size_t at = start + i;
      era[at] = found;
      // Years of an era stay far inside 32 bits: the era began after 1872.
      era_year[at] = found == 0 ? 0 : years[i] - japanese_eras[found - 1].year_one + 1;
      month[at] = found == 0 ? 0 : months[i];
      day[at] = found == 0 ? 0 : month_days[i];
    }
  }
}

void days_of_japanese_dates(std::size_t n, const std::int32_t *era, const std::int32_t *era_year,
                            const std::int32_t *month, const std::int32_t *day,
                            std::int32_t *unix_days) {
  std::array<std::int32_t, block_size> eras{}, years{}, months{}, month_days{}, days{};
  std::array<std::int32_t, block_size> back_years{}, back_months{}, back_days{};
  for (std::size_t start = 0; start < n; start += block_size) {
    const std::size_t count = std::min(block_size, n - start);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = start + i;
      const bool known = era[at] >= 1 && era[at] <= japanese_era_count && era_year[at] >= 1;
      const std::int64_t year =
          known ? std::int64_t{japanese_eras[era[at] - 1].year_one} + era_year[at] - 1 : 0;
      // A date outside these bounds is none; the round trip below finds the rest.
      const bool plain = known && year <= INT32_MAX && month[at] >= 1 && month[at] <= 12 &&
                         day[at] >= 1 && day[at] <= 31;
      eras[i] = plain ? era[at] : 0;
      years[i] = plain ? static_cast<std::int32_t>(year) : 2000;
      months[i] = plain ? month[at] : 1;
      month_days[i] = plain ? day[at] : 1;
    }
    const auto length = static_cast<std::int32_t>(count);
    from_calendar(days.data(), &length, &gregorian, month_days.data(), months.data(), years.data());
    to_calendar(days.data(), &length, &gregorian, back_days.data(), back_months.data(),
                back_years.data());
    for (std::size_t i = 0; i < count; ++i) {
      const bool unchanged =
          back_days[i] == month_days[i] && back_months[i] == months[i] && back_years[i] == years[i];
      const bool in_era = eras[i] != 0 && era_on(days[i]) == eras[i];
      unix_days[start + i] = unchanged && in_era ? days[i] : no_japanese_day;
    }
  }
}

std::size_t japanese_texts_of_days(std::size_t n, const std::int32_t *unix_days, japanese_form form,
                                   char *out, std::size_t width) {
  std::array<std::int32_t, block_size> eras{}, years{}, months{}, days{};
  std::size_t written = 0;
  for (std::size_t start = 0; start < n; start += block_size) {
    const std::size_t count = std::min(block_size, n - start);
    japanese_dates_of_days(count, unix_days + start, eras.data(), years.data(), months.data(),
                           days.data());
    for (std::size_t i = 0; i < count; ++i) {
      char *record = out + (start + i) * width;
      const std::string text = eras[i] == 0
                                   ? std::string{}
                                   : japanese_text({eras[i], years[i], months[i], days[i]}, form);
      const bool fits = text.size() <= width;
      std::fill_n(std::copy_n(text.data(), fits ? text.size() : 0, record),
                  width - (fits ? text.size() : 0), '\0');
      written += fits && !text.empty() ? 1 : 0;
    }
  }
  return written;
}

std::size_t days_of_japanese_texts(std::size_t n, const char *texts, std::size_t width,
                                   std::int32_t *unix_days) {
  std::array<std::int32_t, block_size> years{}, months{}, month_days{}, days{};
  std::array<bool, block_size> read{};
  std::size_t converted = 0;
  for (std::size_t start = 0; start < n; start += block_size) {
    const std::size_t count = std::min(block_size, n - start);
    for (std::size_t i = 0; i < count; ++i) {
      const char *record = texts + (start + i) * width;
      const std::string_view text(record, std::find(record, record + width, '\0') - record);
      const japanese_reading reading = read_japanese(text);
      const auto date = reading.date ? gregorian_of(*reading.date) : std::nullopt;
      read[i] = date.has_value();
      years[i] = date ? date->year : 2000;
      months[i] = date ? date->month : 1;
      month_days[i] = date ? date->day : 1;
    }
    const auto length = static_cast<std::int32_t>(count);
    from_calendar(days.data(), &length, &gregorian, month_days.data(), months.data(), years.data());
    for (std::size_t i = 0; i < count; ++i) {
      unix_days[start + i] = read[i] ? days[i] : no_japanese_day;
      converted += read[i] ? 1 : 0;
    }
  }
  return converted;
}

} // namespace tessaly::support
