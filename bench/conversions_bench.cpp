// Speed of the vector conversions, per calendar and direction, over columns
// of 10^6 dates in five shapes, against three yardsticks: a loop that only
// reads and writes the columns, the closed-form Gregorian conversion and
// ICU's calendars; and of Chinese columns converted in calls of 16 to 10^6
// elements. After the runs it prints ns per element, elements per second
// and the ratios to the yardsticks for every case.
#include "calendar_list.hpp"
#include "closed_form_gregorian.hpp"
#include "lunar_table.hpp"
#include "tessaly.h"

#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Times library, closed-form and ICU conversions over cached input columns and turns the timings
// into Markdown tables. main() installs the Chinese table first, because Chinese columns are
// converted through it, then checks the closed forms, registers the cases, runs them and prints.
// Input columns are built on first use and kept in function-level static maps, so their cost falls
// outside the timed loops. The benchmark name ties the steps together: add() files the element
// count under it, summary_reporter the ns per element, and print_summary() rebuilds the same names
// to look the figures up.
constexpr std::size_t column_size = 1000000;
// The Chinese years of the table main() installs.
constexpr std::int16_t chinese_first_year = -2000, chinese_years = 10000;
// ICU's Chinese calendar computes astronomy for every date: some 40 us each,
// so its columns are shorter.
constexpr std::size_t icu_chinese_column_size = 2000;

// Takes year, month, day in that order, the reverse of the library's dmy_to_day. It uses the
// 32-bit form, so it suits only years within some 32000 of 0. 1 January 1900 gives -25567 and 31
// December 2100 gives 47846.
constexpr std::int32_t unix_day_of(std::int32_t year, std::int32_t month, std::int32_t day) {
  return closed_form::to_unix_day(year, month, day);
}

// The name becomes the last part of a benchmark name, and print_summary() finds the figures by it,
// so it has to be unique.
struct shape {
  const char *name;
  const char *description;
};
// The position in this array carries meaning elsewhere: unix_days() picks the generator by index,
// and whole_shape and icu_shape_count count from the front. Reordering or inserting a shape means
// changing those together.
constexpr shape shapes[] = {
    {"consecutive", "consecutive days 1900-2100"},
    {"random", "random days 1900-2100"},
    {"wide", "random days -4000 to 4000"},
    {"whole", "random days over the calendar's whole convertible range"},
    {"far", "consecutive days from 1 January 1000000"},
};
constexpr int shape_count = static_cast<int>(std::size(shapes));
constexpr int whole_shape = 3; // then "far"
// ICU's calendars do not all reach the whole 32-bit range: they are timed
// on the first three shapes only.
constexpr int icu_shape_count = 3;
// Beyond some 32000 years of the present the yardstick computes in 64 bits.
constexpr bool wide_yardstick(int shape_index) {
  // Shapes 3 and 4 give true. check_closed_form() and register_all() both ask here, so the form
  // that is timed is the form that was checked.
  return shape_index >= whole_shape;
}

// ICU's name for the calendars it has, by the calendar list's name.
constexpr std::pair<std::string_view, const char *> icu_names[] = {
    {"gregorian", "gregorian"},
    {"hebrew", "hebrew"},
    {"islamic", "islamic-civil"},
    {"persian", "persian"},
    {"julian-gregorian", "gregorian"},
    {"chinese", "chinese"},
    {"persian-modern", "persian"},
    {"coptic", "coptic"},
    {"ethiopic", "ethiopic"},
    {"ethiopic-amete-alem", "ethiopic-amete-alem"},
    {"indian", "indian"},
    {"islamic-thursday", "islamic-tbla"},
    {"umm-al-qura", "islamic-umalqura"},
    {"thai-solar", "buddhist"},
    {"minguo", "roc"},
};

// Each of ICU's calendars above once.
std::vector<const char *> icu_calendars() {
  std::vector<const char *> out;
  for (const auto &[name, icu_name] : icu_names) {
    bool seen = false;
    for (const char *other : out) {
      // Compares the text, since equal literals need not share an address. gregorian and persian
      // stand twice in the list, so its 15 pairs give 13 names; a second copy would register the
      // same benchmark name again.
      seen = seen || std::string_view(other) == icu_name;
    }
    if (!seen) {
      out.push_back(icu_name);
    }
  }
  return out;
}

// The number counts from 1, as to_calendar and from_calendar take it; the scalar dmy_to_day takes
// the index one below.
struct calendar {
  std::string name;
  std::int32_t number;
  const char *icu_name; // null: ICU has no such calendar
};

// Every calendar of the calendar list.
const std::vector<calendar> &calendars() {
  static const std::vector<calendar> all = [] {
    std::vector<calendar> out;
    for (const auto &entry : tessaly::support::calendar_list) {
      const char *icu = nullptr;
      for (const auto &[name, icu_name] : icu_names) {
        // Keeps an earlier match when this pair does not fit. A calendar without a pair ends with
        // null, and its ICU cells in the summary stay empty.
        icu = name == entry.name ? icu_name : icu;
      }
      out.push_back({std::string(entry.name), entry.number, icu});
    }
    return out;
  }();
  return all;
}

// The Unix days of the first and last day that a calendar's years hold
// (the Chinese: the benchmark's table), within the Unix days that fit.
std::pair<std::int32_t, std::int32_t> convertible_unix_days(std::int32_t number) {
  // These hold for a calendar whose list entry has no fixed range: -2000 + 10000 - 1 makes 7999
  // the last year. A fixed entry replaces both.
  std::int32_t first_year = chinese_first_year, last_year = chinese_first_year + chinese_years - 1;
  for (const auto &entry : tessaly::support::calendar_list) {
    if (entry.number == number && entry.years == tessaly::support::year_range::fixed) {
      first_year = entry.first_year;
      last_year = entry.last_year;
    }
  }
  const std::int32_t index = number - 1;
  const std::int64_t first = dmy_to_day(1, 1, first_year, index);
  // Starts from the first day of the last year and adds 400 days, more than the 385 of a long
  // lunisolar year. The overshoot may pass the last convertible day; whole_range_days() drops such
  // days.
  const std::int64_t last = std::int64_t{dmy_to_day(1, 1, last_year, index)} + 400;
  constexpr std::int64_t epoch = 2440588;
  // The day number, Unix day plus epoch, has to fit 32 bits, so the upper bound is 2147483647 -
  // 2440588 = 2145043059. The lower bound only has to fit the column type; first - epoch can fall
  // below INT32_MIN, hence the 64-bit arithmetic.
  return {static_cast<std::int32_t>(std::max<std::int64_t>(first - epoch, INT32_MIN)),
          static_cast<std::int32_t>(std::min<std::int64_t>(last - epoch, INT32_MAX - epoch))};
}

// Random days over a calendar's whole range that it converts.
std::vector<std::int32_t> whole_range_days(std::int32_t number) {
  const auto [first, last] = convertible_unix_days(number);
  // A fixed seed for each calendar lets repeated runs of one build time the same days.
  std::mt19937 random(static_cast<unsigned>(number) + 100);
  std::uniform_int_distribution<std::int32_t> any(first, last);
  std::vector<std::int32_t> column;
  std::vector<std::int32_t> candidates(column_size), day(column_size), month(column_size),
      year(column_size);
  // Draws batches of candidates, converts them and keeps those the library accepts, until the
  // column is full. Only accepted days bring the end nearer, so the range has to hold some
  // convertible days.
  while (column.size() < column_size) {
    for (auto &d : candidates) {
      d = any(random);
    }
    const auto n = static_cast<std::int32_t>(column_size);
    to_calendar(candidates.data(), &n, &number, day.data(), month.data(), year.data());
    for (std::size_t i = 0; i < column_size && column.size() < column_size; ++i) {
      // A day of -1 is the library's mark for a Unix day that it does not convert.
      if (day[i] != -1) {
        column.push_back(candidates[i]);
      }
    }
  }
  return column;
}

// The Unix days of a shape, for calendar number `number` (only the whole
// range depends on it).
const std::vector<std::int32_t> &unix_days(int shape_index, std::int32_t number = 1) {
  // std::map keeps references to its values valid when other keys are added. Callers rely on this,
  // as they hold such references while further columns are built.
  static std::map<std::pair<int, std::int32_t>, std::vector<std::int32_t>> columns;
  // Shapes other than the whole range use 0 in the key, so the calendars share one column and are
  // timed on the same days.
  auto &column = columns[{shape_index, shape_index == whole_shape ? number : 0}];
  if (column.empty()) {
    if (shape_index == whole_shape) {
      column = whole_range_days(number);
      return column;
    }
    std::mt19937 random(static_cast<unsigned>(shape_index) + 1);
    const std::int32_t first = unix_day_of(1900, 1, 1), last = unix_day_of(2100, 12, 31);
    const std::int32_t wide_first = unix_day_of(-4000, 1, 1), wide_last = unix_day_of(4000, 12, 31);
    const std::int32_t far_first = closed_form::to_unix_day_64(1000000, 1, 1);
    std::uniform_int_distribution<std::int32_t> present(first, last), wide(wide_first, wide_last);
    column.resize(column_size);
    for (std::size_t i = 0; i < column_size; ++i) {
      const auto index = static_cast<std::int32_t>(i);
      // Consecutive days start again after 31 December 2100: the span is 47846 + 25567 + 1 = 73414
      // days, so element 73414 is 1 January 1900 again and the column runs through it about 13.6
      // times. The far shape does not repeat; its million days cover some 2738 years.
      column[i] = shape_index == 0   ? first + index % (last - first + 1)
                  : shape_index == 1 ? present(random)
                  : shape_index == 2 ? wide(random)
                                     : far_first + index;
    }
  }
  return column;
}

struct date_columns {
  std::vector<std::int32_t> day, month, year;
};

// The dates of a shape's days in a calendar, as the library gives them.
const date_columns &dates(std::int32_t number, int shape_index) {
  // The dates depend on both calendar and shape, so both are in the key. An entry is not rebuilt,
  // so the Chinese table has to be in place before the first call for that calendar.
  static std::map<std::pair<std::int32_t, int>, date_columns> all;
  auto &columns = all[{number, shape_index}];
  if (columns.day.empty()) {
    const auto &days = unix_days(shape_index, number);
    const auto n = static_cast<std::int32_t>(days.size());
    columns.day.resize(days.size());
    columns.month.resize(days.size());
    columns.year.resize(days.size());
    to_calendar(days.data(), &n, &number, columns.day.data(), columns.month.data(),
                columns.year.data());
  }
  return columns;
}

// ns per element of every run, by name, and the element count of each name.
std::map<std::string, double> ns_per_element;
std::map<std::string, double> elements_of;

// Called after the timing loop, when state.iterations() is final. The counter is a rate, elements
// over seconds, and kInvert turns it into seconds per element: 1000000 elements in 5 ms show as 5
// ns.
void count(benchmark::State &state, std::size_t elements) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(elements));
  state.counters["time_per_element"] = benchmark::Counter(
      static_cast<double>(elements),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Fetches the column and allocates the outputs before the loop, so that only to_calendar is timed.
// One iteration converts the whole column in one call.
void library_to(benchmark::State &state, std::int32_t number, int shape_index) {
  const auto &days = unix_days(shape_index, number);
  const auto n = static_cast<std::int32_t>(days.size());
  std::vector<std::int32_t> day(days.size()), month(days.size()), year(days.size());
  for (auto _ : state) {
    to_calendar(days.data(), &n, &number, day.data(), month.data(), year.data());
    // Makes the compiler treat memory as read at this point, so the stores of one iteration cannot
    // be dropped because the next overwrites them.
    benchmark::ClobberMemory();
  }
  count(state, days.size());
}

// The input is what to_calendar gave for the same shape. Only the whole-range shape was filtered
// for days the calendar converts; in the others a day out of its reach would be timed as a date
// with day -1.
void library_from(benchmark::State &state, std::int32_t number, int shape_index) {
  const auto &columns = dates(number, shape_index);
  const auto n = static_cast<std::int32_t>(columns.day.size());
  std::vector<std::int32_t> days(columns.day.size());
  for (auto _ : state) {
    from_calendar(days.data(), &n, &number, columns.day.data(), columns.month.data(),
                  columns.year.data());
    benchmark::ClobberMemory();
  }
  count(state, days.size());
}

void memory_floor(benchmark::State &state) {
  // The argument is shape 1, random days, and not a calendar number. print_summary() accordingly
  // sets this figure against closed_form/to/random.
  const auto &days = unix_days(1);
  std::vector<std::int32_t> day(days.size()), month(days.size()), year(days.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < days.size(); ++i) {
      const std::int32_t d = days[i];
      // One read of 4 bytes and three writes of 4, the traffic of a conversion to dates; the
      // shifts give the stores different values at almost no cost.
      day[i] = d;
      month[i] = d >> 8;
      year[i] = d >> 16;
    }
    benchmark::ClobberMemory();
  }
  count(state, days.size());
}

// The conversion is a template argument and not a run-time pointer, so the compiler can inline it
// into the loop and the yardstick need not pay for a call per element.
template <closed_form::date (*to_date)(std::int32_t)>
void closed_form_to(benchmark::State &state, int shape_index) {
  // With no calendar given the number is 1, so the whole shape covers the Gregorian range.
  const auto &days = unix_days(shape_index);
  std::vector<std::int32_t> day(days.size()), month(days.size()), year(days.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < days.size(); ++i) {
      const closed_form::date d = to_date(days[i]);
      day[i] = d.day;
      month[i] = d.month;
      year[i] = d.year;
    }
    benchmark::ClobberMemory();
  }
  count(state, days.size());
}

// Reads the dates of calendar 1, the Gregorian, since that is what the closed forms compute. They
// take the year first, although the columns are stored day first.
template <std::int32_t (*to_unix_day)(std::int32_t, std::int32_t, std::int32_t)>
void closed_form_from(benchmark::State &state, int shape_index) {
  const auto &columns = dates(1, shape_index);
  std::vector<std::int32_t> days(columns.day.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < days.size(); ++i) {
      days[i] = to_unix_day(columns.year[i], columns.month[i], columns.day[i]);
    }
    benchmark::ClobberMemory();
  }
  count(state, days.size());
}

// Chinese columns converted in calls of `length` elements: days of one
// year over and over, random days of 1900 to 2100, and random days of a
// 9900-year spread.
constexpr std::int32_t chinese_lengths[] = {16, 64, 256, 1000, 10000, 1000000};
// The index is the spread argument of the functions below, and the text ends the benchmark name,
// which print_summary() builds again.
constexpr const char *chinese_spreads[] = {"year", "200y", "9900y"};

const std::vector<std::int32_t> &chinese_days(int spread) {
  static std::map<int, std::vector<std::int32_t>> columns;
  auto &column = columns[spread];
  if (column.empty()) {
    std::mt19937 random(static_cast<unsigned>(spread) + 200);
    // 2024 is a leap year, so 366 days run from 1 January to 31 December, and the remainder by 366
    // below keeps the whole column inside that year.
    const std::int32_t year_first = unix_day_of(2024, 1, 1), year_days = 366;
    std::uniform_int_distribution<std::int32_t> present(unix_day_of(1900, 1, 1),
                                                        unix_day_of(2100, 12, 31));
    // Gregorian years -4600 to 5300, inside the table's Chinese years.
    std::uniform_int_distribution<std::int32_t> spread_out(unix_day_of(-4600, 1, 1),
                                                           unix_day_of(5300, 1, 1));
    column.resize(column_size);
    for (std::size_t i = 0; i < column_size; ++i) {
      column[i] = spread == 0   ? year_first + static_cast<std::int32_t>(i) % year_days
                  : spread == 1 ? present(random)
                                : spread_out(random);
    }
  }
  return column;
}

const date_columns &chinese_dates(int spread) {
  static std::map<int, date_columns> all;
  auto &columns = all[spread];
  if (columns.day.empty()) {
    const auto &days = chinese_days(spread);
    const auto n = static_cast<std::int32_t>(days.size());
    // The Chinese calendar's number, counted from 1.
    const std::int32_t number = 8;
    columns.day.resize(days.size());
    columns.month.resize(days.size());
    columns.year.resize(days.size());
    to_calendar(days.data(), &n, &number, columns.day.data(), columns.month.data(),
                columns.year.data());
  }
  return columns;
}

// Converts the whole column in each iteration whatever the length, so the figures for different
// lengths divide by the same element count and show what shorter calls cost.
void chinese_to(benchmark::State &state, std::int32_t length, int spread) {
  const auto &days = chinese_days(spread);
  const auto size = static_cast<std::int32_t>(days.size());
  const std::int32_t number = 8;
  std::vector<std::int32_t> day(days.size()), month(days.size()), year(days.size());
  for (auto _ : state) {
    for (std::int32_t at = 0; at < size; at += length) {
      // The last call takes what is left: with a length of 256, 3906 full calls cover 999936
      // elements and one call of 64 follows.
      const std::int32_t n = std::min(length, size - at);
      const auto i = static_cast<std::size_t>(at);
      to_calendar(&days[i], &n, &number, &day[i], &month[i], &year[i]);
    }
    benchmark::ClobberMemory();
  }
  count(state, days.size());
}

// The reverse of chinese_to over the same days, cut into the same slices. The pointers into the
// four columns advance together, so a call sees matching elements.
void chinese_from(benchmark::State &state, std::int32_t length, int spread) {
  const auto &columns = chinese_dates(spread);
  const auto size = static_cast<std::int32_t>(columns.day.size());
  const std::int32_t number = 8;
  std::vector<std::int32_t> days(columns.day.size());
  for (auto _ : state) {
    for (std::int32_t at = 0; at < size; at += length) {
      const std::int32_t n = std::min(length, size - at);
      const auto i = static_cast<std::size_t>(at);
      from_calendar(&days[i], &n, &number, &columns.day[i], &columns.month[i], &columns.year[i]);
    }
    benchmark::ClobberMemory();
  }
  count(state, days.size());
}

std::unique_ptr<icu::Calendar> icu_calendar(const char *name) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale((std::string("en@calendar=") + name).c_str());
  // createInstance takes ownership of the zone, hence the clone of ICU's shared GMT object. In GMT
  // the midnight that begins a Unix day falls on that same date, with no offset or summer time.
  std::unique_ptr<icu::Calendar> calendar(
      icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), locale, status));
  if (U_FAILURE(status)) {
    throw std::runtime_error(std::string("ICU has no calendar ") + name);
  }
  return calendar;
}

// 24 * 60 * 60 * 1000, as a double because ICU counts time in double milliseconds. In 32-bit
// integers the product with a day number would overflow from day 25 on.
constexpr double ms_per_day = 86400000.0;

struct icu_dates {
  std::vector<std::int32_t> year, month, leap, day;
};

const icu_dates &icu_columns(const char *name, int shape_index, std::size_t size) {
  static std::map<std::pair<std::string, int>, icu_dates> all;
  // The key leaves out the size, so a calendar has to be asked for with the same size each time;
  // register_all() fixes the size by the name.
  auto &columns = all[{name, shape_index}];
  if (columns.day.empty()) {
    auto calendar = icu_calendar(name);
    const auto &days = unix_days(shape_index);
    UErrorCode status = U_ZERO_ERROR;
    for (std::size_t i = 0; i < size; ++i) {
      calendar->setTime(days[i] * ms_per_day, status);
      // The extended year is one running number without an era, so icu_from() can set it again as
      // it stands. UCAL_MONTH counts from 0 and is handed back in the same count.
      columns.year.push_back(calendar->get(UCAL_EXTENDED_YEAR, status));
      columns.month.push_back(calendar->get(UCAL_MONTH, status));
      columns.leap.push_back(calendar->get(UCAL_IS_LEAP_MONTH, status));
      columns.day.push_back(calendar->get(UCAL_DATE, status));
    }
  }
  return columns;
}

void icu_to(benchmark::State &state, const char *name, int shape_index, std::size_t size) {
  auto calendar = icu_calendar(name);
  const auto &days = unix_days(shape_index);
  std::vector<std::int32_t> day(size), month(size), year(size);
  UErrorCode status = U_ZERO_ERROR;
  for (auto _ : state) {
    for (std::size_t i = 0; i < size; ++i) {
      // setTime only stores the instant; the fields are computed when get() first asks for them,
      // so the reads belong in the timed loop.
      calendar->setTime(days[i] * ms_per_day, status);
      year[i] = calendar->get(UCAL_EXTENDED_YEAR, status);
      month[i] = calendar->get(UCAL_MONTH, status);
      day[i] = calendar->get(UCAL_DATE, status);
    }
    benchmark::ClobberMemory();
  }
  count(state, size);
}

void icu_from(benchmark::State &state, const char *name, int shape_index, std::size_t size) {
  auto calendar = icu_calendar(name);
  const icu_dates &columns = icu_columns(name, shape_index, size);
  const bool lunisolar = std::string(name) == "chinese";
  std::vector<std::int32_t> days(size);
  UErrorCode status = U_ZERO_ERROR;
  for (auto _ : state) {
    for (std::size_t i = 0; i < size; ++i) {
      // Drops the fields left by the element before. Without this ICU could resolve the date from
      // an older field, and the time of day need not be midnight.
      calendar->clear();
      calendar->set(UCAL_EXTENDED_YEAR, columns.year[i]);
      calendar->set(UCAL_MONTH, columns.month[i]);
      if (lunisolar) {
        // A Chinese leap month in ICU has the number of the month before it and differs by this
        // flag alone, so without the flag the date would name the ordinary month.
        calendar->set(UCAL_IS_LEAP_MONTH, columns.leap[i]);
      }
      calendar->set(UCAL_DATE, columns.day[i]);
      // The time is midnight GMT, a whole multiple of a day, so the quotient is exact and the cast
      // loses nothing, before 1970 too: -86400000 gives -1.
      days[i] = static_cast<std::int32_t>(calendar->getTime(status) / ms_per_day);
    }
    benchmark::ClobberMemory();
  }
  count(state, size);
}

// Keeps the figures of every run for the summary: the median of the
// repetitions when there are several, else the one run.
class summary_reporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      const std::string name = run.run_name.function_name;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // Leaves out failed runs and the aggregates other than the median, such as the mean and the
      // deviation, which would overwrite the figure under the same name.
      if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) {
        continue;
      }
      if (median || run.repetitions <= 1) {
        // GetAdjustedRealTime() is the time of one iteration in the benchmark's unit, which add()
        // sets to nanoseconds: 5000000 ns over 1000000 elements gives 5.
        ns_per_element[name] = run.GetAdjustedRealTime() / elements_of[name];
      } else if (ns_per_element.count(name) == 0) {
        // With several repetitions the first one is kept until the median arrives and overwrites
        // it.
        ns_per_element[name] = run.GetAdjustedRealTime() / elements_of[name];
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Records the element count before the run, as the reporter divides by it. The name is the key of
// both maps, so two cases with one name would overwrite each other's figures.
template <typename Function>
void add(const std::string &name, std::size_t elements, Function function) {
  elements_of[name] = static_cast<double>(elements);
  benchmark::RegisterBenchmark(name.c_str(), function)->Unit(benchmark::kNanosecond);
}

void register_all() {
  add("floor/read4_write12", column_size, memory_floor);
  for (int s = 0; s < shape_count; ++s) {
    const std::string shape = shapes[s].name;
    // The shape index is captured by value because the benchmark runs after this loop has ended.
    add("closed_form/to/" + shape, column_size, [s](benchmark::State &state) {
      wide_yardstick(s) ? closed_form_to<closed_form::to_date_64>(state, s)
                        : closed_form_to<closed_form::to_date>(state, s);
    });
    add("closed_form/from/" + shape, column_size, [s](benchmark::State &state) {
      wide_yardstick(s) ? closed_form_from<closed_form::to_unix_day_64>(state, s)
                        : closed_form_from<closed_form::to_unix_day>(state, s);
    });
    for (const calendar &c : calendars()) {
      const std::int32_t number = c.number;
      add(std::string("tessaly/") + c.name + "/to/" + shape, column_size,
          [number, s](benchmark::State &state) { library_to(state, number, s); });
      add(std::string("tessaly/") + c.name + "/from/" + shape, column_size,
          [number, s](benchmark::State &state) { library_from(state, number, s); });
    }
    for (const char *icu_name : icu_calendars()) {
      if (s >= icu_shape_count) {
        break;
      }
      const std::size_t size =
          std::string(icu_name) == "chinese" ? icu_chinese_column_size : column_size;
      // The captured pointer leads to a literal in icu_names, so it outlives the vector that this
      // loop walks.
      add(std::string("icu/") + icu_name + "/to/" + shape, size,
          [icu_name, s, size](benchmark::State &state) { icu_to(state, icu_name, s, size); });
      add(std::string("icu/") + icu_name + "/from/" + shape, size,
          [icu_name, s, size](benchmark::State &state) { icu_from(state, icu_name, s, size); });
    }
  }
  // These cases share their prefix with the Chinese shape cases; the part with n and the length
  // keeps the names apart.
  for (int spread = 0; spread < static_cast<int>(std::size(chinese_spreads)); ++spread) {
    for (const std::int32_t length : chinese_lengths) {
      const std::string suffix = "/n" + std::to_string(length) + "/" + chinese_spreads[spread];
      add("tessaly/chinese/to" + suffix, column_size,
          [length, spread](benchmark::State &state) { chinese_to(state, length, spread); });
      add("tessaly/chinese/from" + suffix, column_size,
          [length, spread](benchmark::State &state) { chinese_from(state, length, spread); });
    }
  }
}

// Gives 0 for a case that did not run, for instance one left out by a benchmark filter.
// print_summary() takes a figure above 0 as the sign that a case was measured.
double figure(const std::string &name) {
  const auto found = ns_per_element.find(name);
  return found == ns_per_element.end() ? 0.0 : found->second;
}

// The table of figures and ratios, in Markdown, for every case measured.
void print_summary() {
  std::printf("\n| calendar | direction | shape | ns/element | elements/s | vs closed form | "
              "ICU ns/element | faster than ICU |\n|---|---|---|---:|---:|---:|---:|---:|\n");
  const double floor = figure("floor/read4_write12");
  if (floor > 0) {
    std::printf("| memory floor | - | random | %.2f | %.3g | %.2f | | |\n", floor, 1e9 / floor,
                floor / figure("closed_form/to/random"));
  }
  for (const char *direction : {"to", "from"}) {
    for (const shape &s : shapes) {
      // A direction and shape is passed over when neither the closed form nor the library's
      // Gregorian has a figure for it.
      if (figure(std::string("closed_form/") + direction + "/" + s.name) <= 0 &&
          figure(std::string("tessaly/gregorian/") + direction + "/" + s.name) <= 0) {
        continue;
      }
      const std::string suffix = std::string("/") + direction + "/" + s.name;
      const double closed = figure("closed_form" + suffix);
      if (closed > 0) {
        std::printf("| closed-form Gregorian | %s | %s | %.2f | %.3g | 1.00 | | |\n", direction,
                    s.name, closed, 1e9 / closed);
      }
      for (const calendar &c : calendars()) {
        const double ours = figure(std::string("tessaly/") + c.name + suffix);
        if (ours <= 0) {
          continue;
        }
        // This ratio is the library's time over the yardstick's, so above 1 is slower, while the
        // ICU ratio is turned round, so above 1 is faster. With 4 ns for the library, 2 for the
        // closed form and 100 for ICU the row shows 2.00 and 25.0.
        std::printf("| %s | %s | %s | %.2f | %.3g | %.2f |", c.name.c_str(), direction, s.name,
                    ours, 1e9 / ours, closed > 0 ? ours / closed : 0.0);
        // Calendars can share an ICU figure: gregorian and julian-gregorian both look up ICU's
        // gregorian. The whole and far shapes have none.
        const double icu = c.icu_name ? figure(std::string("icu/") + c.icu_name + suffix) : 0.0;
        if (icu > 0) {
          std::printf(" %.1f | %.1f |\n", icu, icu / ours);
        } else {
          std::printf(" | |\n");
        }
      }
    }
  }
  // Chinese columns by the length of each call: ns per element.
  std::printf("\n| Chinese | spread |");
  for (const std::int32_t length : chinese_lengths) {
    std::printf(" n = %d |", length);
  }
  std::printf("\n|---|---|");
  for (std::size_t i = 0; i < std::size(chinese_lengths); ++i) {
    std::printf("---:|");
  }
  std::printf("\n");
  for (const char *direction : {"to", "from"}) {
    for (const char *spread : chinese_spreads) {
      std::printf("| %s | %s |", direction, spread);
      for (const std::int32_t length : chinese_lengths) {
        // The name has to be put together exactly as register_all() does it, or the lookup finds
        // nothing and the cell stays empty.
        const double ns = figure(std::string("tessaly/chinese/") + direction + "/n" +
                                 std::to_string(length) + "/" + spread);
        if (ns > 0) {
          std::printf(" %.2f |", ns);
        } else {
          std::printf(" |");
        }
      }
      std::printf("\n");
    }
  }
}

// Checks that the yardstick computes what the library computes before
// timing it.
void check_closed_form() {
  for (int s = 0; s < shape_count; ++s) {
    const auto &days = unix_days(s);
    const date_columns &columns = dates(1, s);
    // Takes every 97th element, which makes 10310 per shape, and compares both directions there.
    for (std::size_t i = 0; i < days.size(); i += 97) {
      const closed_form::date d =
          wide_yardstick(s) ? closed_form::to_date_64(days[i]) : closed_form::to_date(days[i]);
      const std::int32_t back = wide_yardstick(s)
                                    ? closed_form::to_unix_day_64(d.year, d.month, d.day)
                                    : closed_form::to_unix_day(d.year, d.month, d.day);
      if (d.year != columns.year[i] || d.month != columns.month[i] || d.day != columns.day[i] ||
          back != days[i]) {
        // main() does not catch this, so a mismatch ends the program before anything is timed.
        throw std::runtime_error("the closed-form yardstick disagrees with the library");
      }
    }
  }
}

} // namespace

int main(int argc, char **argv) {
  // A table of well-formed Chinese years covering years -4000 to 4000 and
  // more, in the library's format.
  static const std::vector<unsigned char> chinese_table =
      lunar_table::joined_table(chinese_first_year, chinese_years);
  // Has to come before a Chinese column is built, since convertible_unix_days() and the cached
  // dates go through the table. The vector is static, so the pointer stays good to the end.
  set_chinese_calendar_data(chinese_table.data());
  check_closed_form();
  register_all();
  // Takes the benchmark library's own flags out of argv, so whatever remains is reported as an
  // error.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  summary_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Reads what the reporter gathered, so it has to follow the run.
  print_summary();
  return 0;
}
