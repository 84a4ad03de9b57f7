// The manual page and the shell completions, generated from the command
// line itself (its subcommands, options and help sections) and the calendar
// list, so that they say what --help says.
#ifndef TESSALY_CLI_HELP_PAGES_HPP
#define TESSALY_CLI_HELP_PAGES_HPP

#include <CLI/CLI.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A part of the help that follows the options, under a heading of the
// manual page.
struct help_section {
  std::string_view title; // "Exit status"
  std::string text;       // as --help prints it
  bool preformatted;      // lines and columns kept as they are
};

// The footer of one command's --help: the sections of those titles, in order.
std::string help_footer(std::span<const help_section> sections,
                        std::initializer_list<std::string_view> titles);

// The words a value of an option may be, by the option's type name
// (CALENDAR, FORMAT, FILE...) and the subcommand it belongs to.
struct completion_words {
  std::vector<std::string> calendars; // names, aliases and the day counts
  std::vector<std::string> countries; // whose Chinese table: china, korea, vietnam
  std::vector<std::string> formats;   // text, csv, jsonl
};

// roff for man(1), section 1.
std::string man_page(const CLI::App &app, std::string_view version,
                     std::span<const help_section> sections);

// A bash completion script (complete -F), and a zsh one (#compdef).
std::string bash_completion(const CLI::App &app, const completion_words &words);
std::string zsh_completion(const CLI::App &app, const completion_words &words);

} // namespace cli

#endif
