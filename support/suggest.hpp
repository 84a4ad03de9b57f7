// "Did you mean": the known name nearest to a mistyped one.
#ifndef TESSALY_SUPPORT_SUGGEST_HPP
#define TESSALY_SUPPORT_SUGGEST_HPP

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::support {

// The edits between two names, letter case and '_' for '-' aside: letters
// inserted, deleted or replaced, and two neighbours swapped, one each.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The names nearest to `typed`, when they are near enough to be what was
// meant (one edit in a name of up to four letters, two up to eight, three
// beyond); several when they are equally near, in the order given. None for
// a name that is one of them.
std::vector<std::string_view> nearest_names(std::string_view typed,
                                            std::span<const std::string_view> names);

// "did you mean hebrew?", "did you mean a or b?", or empty.
std::string did_you_mean(std::string_view typed, std::span<const std::string_view> names);

// Every calendar name and alias of the calendar list.
std::vector<std::string_view> calendar_names_and_aliases();

} // namespace tessaly::support

#endif
