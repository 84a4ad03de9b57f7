// What the column calls know of the years a column names, laid out once
// each and kept for the calls after, by thread: a host that converts a
// column in blocks lays out its years once, not once a block.
#ifndef TESSALY_SUPPORT_YEAR_CACHE_HPP
#define TESSALY_SUPPORT_YEAR_CACHE_HPP

#include "tessaly_support.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace tessaly::support {

// `fact` is what a layout says of a year (built by `make` from it); one slot
// a year, by its last twelve bits, so that the years of a column of dates
// (close together) do not push each other out. Kept for one calendar and
// one installed Chinese table at a time: another of either starts afresh.
template <typename fact> class year_cache {
public:
  // The cache for a column of `number`, afresh when the calendar or the
  // installed Chinese table differ from the last column's.
  void start(std::int32_t number) {
    const void *table = installed_chinese_table();
    if (slots_.empty() || number != number_ || table != table_) {
      slots_.assign(slot_count, slot{});
      number_ = number;
      table_ = table;
    }
  }

  // What `make` gives of the year's layout; null when it does not lay out.
  template <typename maker> const fact *find(std::int32_t year, maker make) {
    slot &s = slots_[static_cast<std::uint32_t>(year) & (slot_count - 1)];
    if (!s.filled || s.year != year) {
      const auto layout = layout_of(number_, year);
      s.filled = true;
      s.year = year;
      s.lays_out = layout.has_value();
      if (layout) {
        s.value = make(*layout);
      }
    }
    return s.lays_out ? &s.value : nullptr;
  }

private:
  static constexpr std::size_t slot_count = 4096;
  struct slot {
    bool filled = false;
    bool lays_out = false;
    std::int32_t year = 0;
    fact value{};
  };
  std::int32_t number_ = 0;
  const void *table_ = nullptr;
  std::vector<slot> slots_;
};

// The thread's cache of one kind of fact, started for a column of `number`.
template <typename fact> year_cache<fact> &thread_year_cache(std::int32_t number) {
  thread_local year_cache<fact> cache;
  cache.start(number);
  return cache;
}

} // namespace tessaly::support

#endif
