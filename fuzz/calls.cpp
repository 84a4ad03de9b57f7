// Sequences of calls to every export with arbitrary arguments: the scalar
// and vector conversions, Chinese tables, month names and the Persian day
// zero, each call checked against what the library promises.
#include "invariants.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace fuzz;

namespace {

// Reads each fuzz input as a program of up to 64 library calls and compares the answers with
// checked scalar calls and with the year layouts from lay_out(). The calls share the installed
// Chinese table, mirrored in this object for the checkers, the last Chinese leap month and the
// month name table. Scalar calls can change the leap month too, so the vector tests read it
// straight after the vector call, before they compute expected values. The Chinese table is taken
// out at the start and end of an input, so that one input does not depend on the table of another.
chinese_table table; // outlives each input while installed

// An array of exactly `n` elements, or none at all for a count of 0 or
// below, so that reading or writing past the count is caught.
class column {
public:
  // make_unique sets the elements to 0. For a count of 0 or below get() gives null, and the loops
  // over i < n then never index the column.
  explicit column(int32_t n)
      : elements_(n > 0 ? std::make_unique<int32_t[]>(static_cast<std::size_t>(n)) : nullptr) {}
  int32_t &operator[](int32_t i) { return elements_[static_cast<std::size_t>(i)]; }
  int32_t *get() { return elements_.get(); }

private:
  std::unique_ptr<int32_t[]> elements_;
};

// The remainder keeps its sign, so the second branch gives -79 to 79. Both branches can give 0 or
// less, which tries the vector calls with null columns.
int32_t any_count(FuzzedDataProvider &in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 16) : in.ConsumeIntegral<int32_t>() % 80;
}

void vector_to_calendar(FuzzedDataProvider &in) {
  const int32_t n = any_count(in);
  // Valid numbers run from 1 to calendar_count; the range asked for goes past both ends, so that
  // unknown calendars are tried as well.
  const int32_t number = any_small_or_large(in, -1, tessaly::calendar_count + 2);
  column days(n), day(n), month(n), year(n);
  // Columns of unrelated days, of runs of nearby days (many in one year),
  // or of one day repeated among others.
  const int kind = in.ConsumeIntegralInRange(0, 2);
  int64_t nearby = any_day_number(in);
  for (int32_t i = 0; i < n; ++i) {
    int64_t day_number = nearby;
    // Kind 0 draws a new day for every element, kind 1 walks on by -3 to 40 days a step, and kind
    // 2 repeats one day but replaces it about half the time.
    if (kind == 0 || (kind == 2 && in.ConsumeBool())) {
      day_number = in.ConsumeBool() ? any_day_number(in) : in.ConsumeIntegral<int32_t>();
    } else if (kind == 1) {
      nearby =
          std::clamp<int64_t>(nearby + in.ConsumeIntegralInRange(-3, 40), INT32_MIN, INT32_MAX);
      day_number = nearby;
    }
    // A day number d that wraps here becomes d - unix_epoch + 2^32. Adding the epoch back in 64
    // bits gives d + 2^32, which is beyond INT32_MAX, so the check below expects such an element
    // to be refused.
    days[i] = static_cast<int32_t>(day_number - unix_epoch); // wraps near the low end
    // Fills the outputs with a marker, so that an element the call leaves alone shows up in the
    // comparison.
    day[i] = month[i] = year[i] = unwritten;
  }
  to_calendar(days.get(), &n, &number, day.get(), month.get(), year.get());
  const int32_t intercalary_after_vector = get_chinese_intercalary_month();
  // Unsigned arithmetic turns 0 and negative numbers into large indices, so one comparison with
  // calendar_count refuses them: number 0 gives 4294967295. It also keeps INT32_MIN - 1 from
  // overflowing as a signed value.
  const uint32_t index = static_cast<uint32_t>(number) - 1u;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t day_number = int64_t{days[i]} + unix_epoch;
    date expected{-1, 0, 0};
    if (index < tessaly::calendar_count && fits_int32(day_number)) {
      expected = checked_day_to_dmy(static_cast<int32_t>(day_number), index, table);
      // The vector call has to give month 0 on failure, so the month of the scalar call is not
      // used then; its year still is.
      if (expected.day == -1) {
        expected.month = 0;
      }
    }
    FUZZ_REQUIRE(day[i] == expected.day && month[i] == expected.month && year[i] == expected.year,
                 "to_calendar element %d (Unix day %d, number %d): %d %d %d, expected %d %d %d", i,
                 days[i], number, day[i], month[i], year[i], expected.day, expected.month,
                 expected.year);
  }
  // The scalar calls, one element after another, leave the same leap month.
  if (index == tessaly::chinese) {
    FUZZ_REQUIRE(get_chinese_intercalary_month() == intercalary_after_vector,
                 "to_calendar left leap month %d, its elements one by one %d",
                 intercalary_after_vector, get_chinese_intercalary_month());
  }
}

void vector_from_calendar(FuzzedDataProvider &in) {
  const int32_t n = any_count(in);
  const int32_t number = any_small_or_large(in, -1, tessaly::calendar_count + 2);
  column days(n), day(n), month(n), year(n);
  // Dates of unrelated years, or many dates of one year.
  const bool one_year = in.ConsumeBool();
  const int32_t shared_year = any_year(in);
  for (int32_t i = 0; i < n; ++i) {
    day[i] = any_small_or_large(in, -40, 400);
    month[i] = any_small_or_large(in, -2, 56);
    // In the one-year case about seven elements in eight share the year, and the rest break the
    // run now and then.
    year[i] = one_year && in.ConsumeIntegralInRange(0, 7) != 0 ? shared_year : any_year(in);
    days[i] = unwritten;
  }
  from_calendar(days.get(), &n, &number, day.get(), month.get(), year.get());
  const int32_t intercalary_after_vector = get_chinese_intercalary_month();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t day_number = checked_dmy_to_day(
        day[i], month[i], year[i], static_cast<int32_t>(static_cast<uint32_t>(number) - 1u), table);
    const int64_t unix_day = int64_t{day_number} - unix_epoch;
    // A result that does not fit 32 bits is expected as -unix_epoch, which is the Unix day of day
    // number 0.
    const int32_t expected = fits_int32(unix_day) ? static_cast<int32_t>(unix_day) : -unix_epoch;
    FUZZ_REQUIRE(days[i] == expected, "from_calendar element %d (%d-%d-%d, number %d): %d, not %d",
                 i, year[i], month[i], day[i], number, days[i], expected);
  }
  if (static_cast<uint32_t>(number) - 1u == tessaly::chinese) {
    FUZZ_REQUIRE(get_chinese_intercalary_month() == intercalary_after_vector,
                 "from_calendar left leap month %d, its elements one by one %d",
                 intercalary_after_vector, get_chinese_intercalary_month());
  }
}

// The vector calls over columns that share memory, placed at small offsets
// of each other in one allocation that ends where they end: the memory
// after the call is what one scalar call per element in order leaves, and
// so is the Chinese leap month.
void vector_over_shared_memory(FuzzedDataProvider &in) {
  const int32_t n = in.ConsumeIntegralInRange(1, 600);
  const int32_t number = any_small_or_large(in, 0, tessaly::calendar_count + 1);
  const bool to = in.ConsumeBool();
  // Column k begins at starts[k] elements; small offsets between them
  // make them overlap, in both directions.
  int64_t starts[4];
  int64_t low = 0, high = 0;
  for (int k = 0; k < 4; ++k) {
    // Half of the offsets are -5 to 5, which make columns overlap. The others are multiples of n +
    // 3, so two columns at different multiples lie at least 3 elements apart.
    starts[k] = in.ConsumeBool() ? in.ConsumeIntegralInRange<int64_t>(-5, 5)
                                 : in.ConsumeIntegralInRange<int64_t>(-2, 2) * (n + 3);
    low = std::min(low, starts[k]);
    high = std::max(high, starts[k] + n);
  }
  std::vector<int32_t> memory(static_cast<std::size_t>(high - low));
  for (auto &v : memory) {
    // A cell may be read as a day, a month or a year, depending on which columns cover it, so the
    // values mix Unix days, years and small numbers.
    v = in.ConsumeBool() ? static_cast<int32_t>(int64_t{any_day_number(in)} - unix_epoch) // wraps
                         : (in.ConsumeBool() ? any_year(in) : in.ConsumeIntegralInRange(-3, 40));
  }
  std::vector<int32_t> expected = memory;
  // A start can be negative, so low shifts it into the allocation. With n = 4 and starts -2, 0, 7
  // and 1, low is -2 and high is 11: 13 elements, with column 0 at element 0 and column 2 at
  // element 9.
  const auto column = [&](std::vector<int32_t> &m, int k) { return m.data() + (starts[k] - low); };
  const uint32_t index = static_cast<uint32_t>(number) - 1u;
  if (to) {
    to_calendar(column(memory, 0), &n, &number, column(memory, 1), column(memory, 2),
                column(memory, 3));
    const int32_t leap = get_chinese_intercalary_month();
    int32_t *days = column(expected, 0), *day = column(expected, 1), *month = column(expected, 2),
            *year = column(expected, 3);
    for (int32_t i = 0; i < n; ++i) {
      int32_t d = -1, m = 0, y = 0;
      // Reads days[i] only now, because the stores for earlier elements may have changed it.
      const int64_t day_number = int64_t{days[i]} + unix_epoch;
      if (index < tessaly::calendar_count && fits_int32(day_number)) {
        day_to_dmy(static_cast<int32_t>(day_number), &d, &m, &y, index);
        m = d == -1 ? 0 : m;
      }
      // The order of these three stores counts where output columns share a cell: the later one
      // wins.
      day[i] = d;
      month[i] = m;
      year[i] = y;
    }
    // Compares the whole allocation, so a stray write into a gap between the columns shows as
    // well.
    FUZZ_REQUIRE(memory == expected && leap == get_chinese_intercalary_month(),
                 "to_calendar over shared memory (number %d, %d elements, columns at %lld %lld "
                 "%lld %lld) differs from one scalar call per element",
                 number, n, static_cast<long long>(starts[0]), static_cast<long long>(starts[1]),
                 static_cast<long long>(starts[2]), static_cast<long long>(starts[3]));
  } else {
    from_calendar(column(memory, 0), &n, &number, column(memory, 1), column(memory, 2),
                  column(memory, 3));
    const int32_t leap = get_chinese_intercalary_month();
    int32_t *days = column(expected, 0), *day = column(expected, 1), *month = column(expected, 2),
            *year = column(expected, 3);
    for (int32_t i = 0; i < n; ++i) {
      // Reads the three inputs before days[i] is written, as that store may change an input of
      // this element or a later one.
      const int64_t unix_day =
          int64_t{dmy_to_day(day[i], month[i], year[i], static_cast<int32_t>(index))} - unix_epoch;
      days[i] = fits_int32(unix_day) ? static_cast<int32_t>(unix_day) : -unix_epoch;
    }
    FUZZ_REQUIRE(memory == expected && leap == get_chinese_intercalary_month(),
                 "from_calendar over shared memory (number %d, %d elements, columns at %lld %lld "
                 "%lld %lld) differs from one scalar call per element",
                 number, n, static_cast<long long>(starts[0]), static_cast<long long>(starts[1]),
                 static_cast<long long>(starts[2]), static_cast<long long>(starts[3]));
  }
}

// A valid date converts to a day number and, where the search reaches it
// over years that join up, back to itself.
void date_round_trip(FuzzedDataProvider &in, bool table_joined) {
  const uint32_t calendar = in.ConsumeIntegralInRange<uint32_t>(0, tessaly::calendar_count - 1);
  const int32_t year = any_year(in);
  const int32_t month = in.ConsumeIntegralInRange(1, tessaly::most_month_positions);
  auto rule = calendar;
  if (rule == tessaly::julian_gregorian) {
    // The rule is chosen by the first of the month, so October 1582 is laid out as a Julian month.
    rule = before_reform(1, month, year) ? tessaly::julian : tessaly::gregorian;
  }
  if (month > positions_of(rule)) {
    return;
  }
  const layout l = lay_out(year, rule);
  // A length of 0 marks a month position that this year does not have.
  if (l.status != tessaly::layout_ok || l.months[month - 1] == 0) {
    return;
  }
  const int32_t day = in.ConsumeIntegralInRange<int32_t>(1, l.months[month - 1]);
  if (calendar == tessaly::julian_gregorian && year == 1582 && month == 10 && day >= 5 &&
      day <= 14) {
    return; // 5 October names 15 October; 6 to 14 October are read as Gregorian
  }
  const int32_t n = checked_dmy_to_day(day, month, year, static_cast<int32_t>(calendar), table);
  const date back = checked_day_to_dmy(n, calendar, table);
  // A day of -1 is accepted, since the search need not reach a day that the other direction gives.
  // Where the years of a Chinese table do not join up, a day can lie in two years or in none, so
  // the way back may differ.
  if (back.day != -1 && (calendar != tessaly::chinese || table_joined)) {
    FUZZ_REQUIRE(back.day == day && back.month == month && back.year == year,
                 "%d-%d-%d (index %u) is day %d, which converts to %d-%d-%d", year, month, day,
                 calendar, n, back.year, back.month, back.day);
  }
}

void month_name(FuzzedDataProvider &in) {
  // The names are literals, which live as long as the program. That matters because the month
  // table keeps the pointer itself, and later calls read it.
  static const char *const names[] = {"Tishri", "", "Farvardin", "Vendemiaire"};
  const int slot = in.ConsumeBool() ? in.ConsumeIntegralInRange(-1, 15) : in.ConsumeIntegral<int>();
  const char *name = in.ConsumeBool() ? nullptr : names[in.ConsumeIntegralInRange(0, 3)];
  const char *before[13];
  // Taken before the call because names set earlier, even by an earlier input, are still in place.
  // Pointers are copied and compared, not text.
  std::memcpy(before, month_names, sizeof before);
  const char *got = set_month_name(slot, name);
  if (slot < 1 || slot > 13) {
    FUZZ_REQUIRE(got == nullptr, "set_month_name(%d) returned a name", slot);
    FUZZ_REQUIRE(std::memcmp(before, month_names, sizeof before) == 0,
                 "set_month_name(%d) changed the table", slot);
    return;
  }
  // A null name only asks: the slot keeps its name and the call returns it.
  FUZZ_REQUIRE(got == (name == nullptr ? before[slot - 1] : name), "set_month_name(%d) returned %p",
               slot, static_cast<const void *>(got));
  for (int m = 1; m <= 13; ++m) {
    const char *expected = m == slot && name != nullptr ? name : before[m - 1];
    FUZZ_REQUIRE(month_names[m - 1] == expected, "set_month_name(%d) changed slot %d", slot, m);
  }
}

void persian_day_zero(FuzzedDataProvider &in) {
  const long year = in.ConsumeBool() ? static_cast<long>(any_year(in)) : in.ConsumeIntegral<long>();
  const int got = persian_modern_jd0(year);
  if (!fits_int32(year)) {
    FUZZ_REQUIRE(got == 0, "persian_modern_jd0(%ld) = %d beyond 32-bit years", year, got);
    // Years beyond 32 bits stop here and are not handed on to lay_out().
    return;
  }
  const layout l = lay_out(year, tessaly::persian_modern);
  if (l.status == tessaly::layout_ok) {
    // Day zero is the day before the year begins. The subtraction is done in 64 bits because a
    // first day of INT32_MIN has no day before it in 32 bits; the expected answer is then 0.
    const int64_t expected = fits_int32(int64_t{l.bounds[0]} - 1) ? int64_t{l.bounds[0]} - 1 : 0;
    FUZZ_REQUIRE(got == expected, "persian_modern_jd0(%ld) = %d, the year begins on %d", year, got,
                 l.bounds[0]);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  bool table_joined = false;
  set_chinese_calendar_data(nullptr);
  // Changed together with the library's own table pointer, so that the checkers and the library
  // agree on whether a table is in place.
  table.installed = false;
  // Stops when the input is used up, since the provider would then go on returning default values;
  // the limit of 64 bounds the time for a long input.
  for (int calls = 0; calls < 64 && in.remaining_bytes() > 0; ++calls) {
    switch (in.ConsumeIntegralInRange(0, 8)) {
    case 0:
      checked_day_to_dmy(any_day_number(in), any_calendar(in), table);
      break;
    case 1:
      checked_dmy_to_day(any_small_or_large(in, -40, 400), any_small_or_large(in, -2, 15),
                         any_year(in), static_cast<int32_t>(any_calendar(in)), table);
      break;
    case 2:
      vector_to_calendar(in);
      break;
    case 3:
      vector_from_calendar(in);
      break;
    case 4:
      if (in.ConsumeBool()) {
        // Builds the bytes first and takes their address afterwards, as building may move them. No
        // conversion runs between the rewriting and the new installation.
        make_table(in, table, 400);
        table.installed = true;
        set_chinese_calendar_data(table.bytes.data());
        table_joined = table.joined();
      } else {
        set_chinese_calendar_data(nullptr);
        table.installed = false;
      }
      break;
    case 5:
      month_name(in);
      break;
    case 6:
      persian_day_zero(in);
      break;
    case 7:
      vector_over_shared_memory(in);
      break;
    default:
      date_round_trip(in, table_joined);
      break;
    }
  }
  set_chinese_calendar_data(nullptr);
  return 0;
}
