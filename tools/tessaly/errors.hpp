// Exit statuses, and the error that ends a command with a usage error. Dates
// and lines that fail are reported where they are converted and give status 1.
#ifndef TESSALY_CLI_ERRORS_HPP
#define TESSALY_CLI_ERRORS_HPP

#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

inline constexpr int exit_ok = 0;
inline constexpr int exit_some_failed = 1; // some dates or lines could not be converted
inline constexpr int exit_usage = 2;       // the command line or a file it names is wrong

// The command cannot run as asked: an unknown calendar, an unreadable or
// malformed file, a Chinese table that is needed but missing.
class usage_error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A file the command writes could not be written: status 1, as for output
// that could not be written.
class write_error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A token as it appears in messages: quoted, with control characters and
// bytes above 0x7e escaped, and cut short when very long, so that hostile
// input can neither flood nor garble the terminal.
std::string shown_token(std::string_view token);
// The same, appended to `text`.
void append_shown_token(std::string &text, std::string_view token);

} // namespace cli

#endif
