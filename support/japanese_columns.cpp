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

// The Gregorian year of each era's year 1, by era number (0 for none).
constexpr auto year_ones = [] {
  std::array<std::int32_t, japanese_era_count + 1> years{};
  for (std::size_t i = 0; i < std::size(japanese_eras); ++i) {
    years[i + 1] = japanese_eras[i].year_one;
  }
  return years;
}();

// The era a Unix day falls in, 0 for a day before the first.
std::int32_t era_on(std::int32_t unix_day) {
  const auto &firsts = era_first_days();
  return static_cast<std::int32_t>(std::upper_bound(firsts.begin(), firsts.end(), unix_day) -
                                   firsts.begin());
}

// UTF-32 code points of UTF-8 text, which the support library writes
// itself (so valid); false when more than `width` of them.
bool to_utf32(std::string_view text, std::uint32_t *out, std::size_t width) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    if (count == width) {
      return false;
    }
    out[count] = point;
    i += length;
  }
  std::fill(out + count, out + width, 0u);
  return true;
}

// UTF-8 of code points; a code point that is none (a surrogate, beyond
// U+10FFFF) becomes U+FFFD, which no era date holds.
std::string to_utf8(const std::uint32_t *text, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) {
    std::uint32_t point = text[i];
    if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      point = 0xFFFD;
    }
    if (point < 0x80) {
      out += static_cast<char>(point);
    } else if (point < 0x800) {
      out += static_cast<char>(0xC0 | (point >> 6));
      out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
      out += static_cast<char>(0xE0 | (point >> 12));
      out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (point >> 18));
      out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (point & 0x3F));
    }
  }
  return out;
}

// The texts of a column of days, each handed to `store` with its index.
template <typename store_text>
std::size_t each_text(std::size_t n, const std::int32_t *unix_days, japanese_form form,
                      store_text store) {
  std::array<std::int32_t, block_size> eras{}, years{}, months{}, days{};
  std::size_t written = 0;
  for (std::size_t start = 0; start < n; start += block_size) {
    const std::size_t count = std::min(block_size, n - start);
    japanese_dates_of_days(count, unix_days + start, eras.data(), years.data(), months.data(),
                           days.data());
    for (std::size_t i = 0; i < count; ++i) {
      const std::string text = eras[i] == 0
                                   ? std::string{}
                                   : japanese_text({eras[i], years[i], months[i], days[i]}, form);
      written += store(start + i, text) && !text.empty() ? 1 : 0;
    }
  }
  return written;
}

// The Unix days of a column of texts, each given by `text_of` its index.
template <typename text_at>
std::size_t each_reading(std::size_t n, text_at text_of, std::int32_t *unix_days) {
  std::array<std::int32_t, block_size> years{}, months{}, month_days{}, days{};
  std::array<bool, block_size> read{};
  std::size_t converted = 0;
  for (std::size_t start = 0; start < n; start += block_size) {
    const std::size_t count = std::min(block_size, n - start);
    for (std::size_t i = 0; i < count; ++i) {
      // A date read is an era date: its Gregorian year is in reach.
      const auto date = read_japanese(text_of(start + i)).date;
      read[i] = date.has_value();
      years[i] = date ? japanese_eras[date->era - 1].year_one + date->year - 1 : 2000;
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
    const auto &firsts = era_first_days();
    for (std::size_t i = 0; i < count; ++i) {
      // The eras that began by the day, counted without a branch.
      std::int32_t found = 0;
      for (const std::int32_t first : firsts) {
        found += days[i] >= first ? 1 : 0;
      }
      found = month_days[i] == -1 ? 0 : found;
      const std::size_t at = start + i;
      era[at] = found;
      // Years of an era stay far inside 32 bits: the era began after 1872.
      era_year[at] = found == 0 ? 0 : years[i] - year_ones[static_cast<std::size_t>(found)] + 1;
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
  return each_text(n, unix_days, form, [&](std::size_t i, const std::string &text) {
    char *record = out + i * width;
    const std::size_t kept = text.size() <= width ? text.size() : 0;
    std::fill_n(std::copy_n(text.data(), kept, record), width - kept, '\0');
    return kept == text.size();
  });
}

std::size_t japanese_utf32_texts_of_days(std::size_t n, const std::int32_t *unix_days,
                                         japanese_form form, std::uint32_t *out,
                                         std::size_t width) {
  return each_text(n, unix_days, form, [&](std::size_t i, const std::string &text) {
    std::uint32_t *record = out + i * width;
    if (!to_utf32(text, record, width)) {
      std::fill_n(record, width, 0u);
      return false;
    }
    return true;
  });
}

std::size_t days_of_japanese_texts(std::size_t n, const char *texts, std::size_t width,
                                   std::int32_t *unix_days) {
  return each_reading(
      n,
      [&](std::size_t i) {
        const char *record = texts + i * width;
        return std::string_view(
            record, static_cast<std::size_t>(std::find(record, record + width, '\0') - record));
      },
      unix_days);
}

std::size_t days_of_japanese_utf32_texts(std::size_t n, const std::uint32_t *texts,
                                         std::size_t width, std::int32_t *unix_days) {
  std::string text;
  return each_reading(
      n,
      [&](std::size_t i) {
        const std::uint32_t *record = texts + i * width;
        text = to_utf8(record,
                       static_cast<std::size_t>(std::find(record, record + width, 0u) - record));
        return std::string_view(text);
      },
      unix_days);
}

} // namespace tessaly::support
