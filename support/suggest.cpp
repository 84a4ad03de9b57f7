// Suggestions for mistyped names, by optimal string alignment distance.
#include "suggest.hpp"

#include "calendar_list.hpp"

#include <tessaly_support.h>

#include <algorithm>
#include <cstring>

namespace tessaly::support {
namespace {

// Compares a typed name with the non-empty candidates through a table of edit counts and keeps the
// names with the smallest count. Characters pass through folded first, so ASCII case and '_'
// against '-' cost nothing. The results are views into the caller's names, whose text must outlive
// them; did_you_mean and the C function turn them into text of their own. The C function searches
// the calendar list's names and aliases.
char folded(char c) {
  if (c >= 'A' && c <= 'Z') {
    return static_cast<char>(c - 'A' + 'a');
  }
  return c == '_' ? '-' : c;
}

std::size_t allowed_edits(std::size_t length) {
  return length <= 4 ? 1 : length <= 8 ? 2 : 3;
}

} // namespace

std::size_t edit_distance(std::string_view a, std::string_view b) {
  // Three rows of the table: the one before the previous, the previous and
  // the current.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    previous[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = folded(a[i - 1]) == folded(b[j - 1]);
      current[j] =
          std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      // A swap of neighbours builds on the row two back. For "ab" against "ba" the plain steps end
      // at 2, while before[0] + 1 gives 1.
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
          folded(a[i - 2]) == folded(b[j - 1])) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    // The two swaps rotate the rows, leaving the oldest to be overwritten as current. The finished
    // row is therefore in previous, which also gives b.size() when a is empty.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::vector<std::string_view> nearest_names(std::string_view typed,
                                            std::span<const std::string_view> names) {
  std::vector<std::string_view> nearest;
  if (typed.empty()) {
    return nearest;
  }
  std::size_t best = allowed_edits(typed.size()) + 1;
  for (const std::string_view name : names) {
    if (name.empty()) {
      continue;
    }
    const std::size_t distance = edit_distance(typed, name);
    // A name that matches after folding needs no suggestion, so near names already collected are
    // dropped too.
    if (distance == 0) {
      return {};
    }
    // A nearer name discards the farther ones, then passes the next test because best now equals
    // its distance.
    if (distance < best) {
      best = distance;
      nearest.clear();
    }
    if (distance == best && std::find(nearest.begin(), nearest.end(), name) == nearest.end()) {
      nearest.push_back(name);
    }
  }
  return nearest;
}

std::string did_you_mean(std::string_view typed, std::span<const std::string_view> names) {
  const std::vector<std::string_view> nearest = nearest_names(typed, names);
  if (nearest.empty()) {
    return {};
  }
  std::string text = "did you mean ";
  // Three names read "a, b or c"; testing i == 0 first keeps " or " away from a single name.
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    text += std::string(i == 0                    ? ""
                        : i + 1 == nearest.size() ? " or "
                                                  : ", ") +
            std::string(nearest[i]);
  }
  return text + "?";
}

std::vector<std::string_view> calendar_names_and_aliases() {
  std::vector<std::string_view> names;
  for (const calendar_entry &entry : calendar_list) {
    names.push_back(entry.name);
    for (const std::string_view alias : entry.aliases) {
      if (!alias.empty()) {
        names.push_back(alias);
      }
    }
  }
  return names;
}

} // namespace tessaly::support

extern "C" {

// Returns the full length without the terminator, even when the copy is cut: "hebrew" with size 4
// writes "heb" and returns 6. A null out or zero size only measures.
size_t tessaly_calendar_suggestion(const char *name, char *out, size_t size) {
  std::string text;
  if (name != nullptr) {
    const std::vector<std::string_view> names = tessaly::support::calendar_names_and_aliases();
    for (const std::string_view nearest : tessaly::support::nearest_names(name, names)) {
      text += (text.empty() ? "" : " or ") + std::string(nearest);
    }
  }
  if (out != nullptr && size > 0) {
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
  }
  return text.size();
}

} // extern "C"
