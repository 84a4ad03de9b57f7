// Speed of the vector conversions, per calendar and direction, over columns
// of 10^6 dates in three shapes, against three yardsticks: a loop that only
// reads and writes the columns, the closed-form Gregorian conversion and
// ICU's calendars. After the runs it prints ns per element, elements per
// second and the ratios to the yardsticks for every case.
#include "calendar_list.hpp"
#include "closed_form_gregorian.hpp"
#include "lunar_table.hpp"
#include "tessaly.h"

#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t column_size = 1000000;
// ICU's Chinese calendar computes astronomy for every date: some 40 us each,
// so its columns are shorter.
constexpr std::size_t icu_chinese_column_size = 2000;

constexpr std::int32_t unix_day_of(std::int32_t year, std::int32_t month, std::int32_t day) {
  return closed_form::to_unix_day(year, month, day);
}

struct shape {
  const char *name;
  const char *description;
};
constexpr shape shapes[3] = {
    {"consecutive", "consecutive days 1900-2100"},
    {"random", "random days 1900-2100"},
    {"wide", "random days -4000 to 4000"},
};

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
      seen = seen || std::string_view(other) == icu_name;
    }
    if (!seen) {
      out.push_back(icu_name);
    }
  }
  return out;
}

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
        icu = name == entry.name ? icu_name : icu;
      }
      out.push_back({std::string(entry.name), entry.number, icu});
    }
    return out;
  }();
  return all;
}

const std::vector<std::int32_t> &unix_days(int shape_index) {
  static std::map<int, std::vector<std::int32_t>> columns;
  auto &column = columns[shape_index];
  if (column.empty()) {
    std::mt19937 random(static_cast<unsigned>(shape_index) + 1);
    const std::int32_t first = unix_day_of(1900, 1, 1), last = unix_day_of(2100, 12, 31);
    const std::int32_t wide_first = unix_day_of(-4000, 1, 1), wide_last = unix_day_of(4000, 12, 31);
    std::uniform_int_distribution<std::int32_t> present(first, last), wide(wide_first, wide_last);
    column.resize(column_size);
    for (std::size_t i = 0; i < column_size; ++i) {
      const auto index = static_cast<std::int32_t>(i);
      column[i] = shape_index == 0   ? first + index % (last - first + 1)
                  : shape_index == 1 ? present(random)
                                     : wide(random);
    }
  }
  return column;
}

struct date_columns {
  std::vector<std::int32_t> day, month, year;
};

// The dates of a shape's days in a calendar, as the library gives them.
const date_columns &dates(std::int32_t number, int shape_index) {
  static std::map<std::pair<std::int32_t, int>, date_columns> all;
  auto &columns = all[{number, shape_index}];
  if (columns.day.empty()) {
    const auto &days = unix_days(shape_index);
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

void count(benchmark::State &state, std::size_t elements) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(elements));
  state.counters["time_per_element"] = benchmark::Counter(
      static_cast<double>(elements),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void library_to(benchmark::State &state, std::int32_t number, int shape_index) {
  const auto &days = unix_days(shape_index);
  const auto n = static_cast<std::int32_t>(days.size());
  std::vector<std::int32_t> day(days.size()), month(days.size()), year(days.size());
  for (auto _ : state) {
    to_calendar(days.data(), &n, &number, day.data(), month.data(), year.data());
    benchmark::ClobberMemory();
  }
  count(state, days.size());
}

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
  const auto &days = unix_days(1);
  std::vector<std::int32_t> day(days.size()), month(days.size()), year(days.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < days.size(); ++i) {
      const std::int32_t d = days[i];
      day[i] = d;
      month[i] = d >> 8;
      year[i] = d >> 16;
    }
    benchmark::ClobberMemory();
  }
  count(state, days.size());
}

void closed_form_to(benchmark::State &state, int shape_index) {
  const auto &days = unix_days(shape_index);
  std::vector<std::int32_t> day(days.size()), month(days.size()), year(days.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < days.size(); ++i) {
      const closed_form::date d = closed_form::to_date(days[i]);
      day[i] = d.day;
      month[i] = d.month;
      year[i] = d.year;
    }
    benchmark::ClobberMemory();
  }
  count(state, days.size());
}

void closed_form_from(benchmark::State &state, int shape_index) {
  const auto &columns = dates(1, shape_index);
  std::vector<std::int32_t> days(columns.day.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < days.size(); ++i) {
      days[i] = closed_form::to_unix_day(columns.year[i], columns.month[i], columns.day[i]);
    }
    benchmark::ClobberMemory();
  }
  count(state, days.size());
}

std::unique_ptr<icu::Calendar> icu_calendar(const char *name) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale((std::string("en@calendar=") + name).c_str());
  std::unique_ptr<icu::Calendar> calendar(
      icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), locale, status));
  if (U_FAILURE(status)) {
    throw std::runtime_error(std::string("ICU has no calendar ") + name);
  }
  return calendar;
}

constexpr double ms_per_day = 86400000.0;

struct icu_dates {
  std::vector<std::int32_t> year, month, leap, day;
};

const icu_dates &icu_columns(const char *name, int shape_index, std::size_t size) {
  static std::map<std::pair<std::string, int>, icu_dates> all;
  auto &columns = all[{name, shape_index}];
  if (columns.day.empty()) {
    auto calendar = icu_calendar(name);
    const auto &days = unix_days(shape_index);
    UErrorCode status = U_ZERO_ERROR;
    for (std::size_t i = 0; i < size; ++i) {
      calendar->setTime(days[i] * ms_per_day, status);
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
      calendar->clear();
      calendar->set(UCAL_EXTENDED_YEAR, columns.year[i]);
      calendar->set(UCAL_MONTH, columns.month[i]);
      if (lunisolar) {
        calendar->set(UCAL_IS_LEAP_MONTH, columns.leap[i]);
      }
      calendar->set(UCAL_DATE, columns.day[i]);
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
      if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) {
        continue;
      }
      if (median || run.repetitions <= 1) {
        ns_per_element[name] = run.GetAdjustedRealTime() / elements_of[name];
      } else if (ns_per_element.count(name) == 0) {
        ns_per_element[name] = run.GetAdjustedRealTime() / elements_of[name];
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

template <typename Function>
void add(const std::string &name, std::size_t elements, Function function) {
  elements_of[name] = static_cast<double>(elements);
  benchmark::RegisterBenchmark(name.c_str(), function)->Unit(benchmark::kNanosecond);
}

void register_all() {
  add("floor/read4_write12", column_size, memory_floor);
  for (int s = 0; s < 3; ++s) {
    const std::string shape = shapes[s].name;
    add("closed_form/to/" + shape, column_size,
        [s](benchmark::State &state) { closed_form_to(state, s); });
    add("closed_form/from/" + shape, column_size,
        [s](benchmark::State &state) { closed_form_from(state, s); });
    for (const calendar &c : calendars()) {
      const std::int32_t number = c.number;
      add(std::string("tessaly/") + c.name + "/to/" + shape, column_size,
          [number, s](benchmark::State &state) { library_to(state, number, s); });
      add(std::string("tessaly/") + c.name + "/from/" + shape, column_size,
          [number, s](benchmark::State &state) { library_from(state, number, s); });
    }
    for (const char *icu_name : icu_calendars()) {
      const std::size_t size =
          std::string(icu_name) == "chinese" ? icu_chinese_column_size : column_size;
      add(std::string("icu/") + icu_name + "/to/" + shape, size,
          [icu_name, s, size](benchmark::State &state) { icu_to(state, icu_name, s, size); });
      add(std::string("icu/") + icu_name + "/from/" + shape, size,
          [icu_name, s, size](benchmark::State &state) { icu_from(state, icu_name, s, size); });
    }
  }
}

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
        std::printf("| %s | %s | %s | %.2f | %.3g | %.2f |", c.name.c_str(), direction, s.name,
                    ours, 1e9 / ours, closed > 0 ? ours / closed : 0.0);
        const double icu = c.icu_name ? figure(std::string("icu/") + c.icu_name + suffix) : 0.0;
        if (icu > 0) {
          std::printf(" %.1f | %.1f |\n", icu, icu / ours);
        } else {
          std::printf(" | |\n");
        }
      }
    }
  }
}

// Checks that the yardstick computes what the library computes before
// timing it.
void check_closed_form() {
  for (int s = 0; s < 3; ++s) {
    const auto &days = unix_days(s);
    const date_columns &columns = dates(1, s);
    for (std::size_t i = 0; i < days.size(); i += 97) {
      const closed_form::date d = closed_form::to_date(days[i]);
      if (d.year != columns.year[i] || d.month != columns.month[i] || d.day != columns.day[i] ||
          closed_form::to_unix_day(d.year, d.month, d.day) != days[i]) {
        throw std::runtime_error("the closed-form yardstick disagrees with the library");
      }
    }
  }
}

} // namespace

int main(int argc, char **argv) {
  // A table of well-formed Chinese years covering years -4000 to 4000 and
  // more, in the library's format.
  static const std::vector<unsigned char> chinese_years = lunar_table::joined_table(-2000, 10000);
  set_chinese_calendar_data(chinese_years.data());
  check_closed_form();
  register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  summary_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  print_summary();
  return 0;
}
