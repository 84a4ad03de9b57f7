// The manual page and the completions, walked from the CLI11 definitions.
#include "help_pages.hpp"

#include <algorithm>

namespace cli {
namespace {

// The options a command shows in its help: named ones, its own and those of
// its unnamed option groups, without the hidden ones (an empty group).
std::vector<const CLI::Option *> shown_options(const CLI::App &app) {
  std::vector<const CLI::Option *> options = app.get_options(
      [](const CLI::Option *o) { return o->nonpositional() && !o->get_group().empty(); });
  for (const CLI::App *group :
       app.get_subcommands([](const CLI::App *s) { return s->get_name().empty(); })) {
    // A group's own help flag is its command's.
    for (const CLI::Option *option : shown_options(*group)) {
      if (std::find(option->get_lnames().begin(), option->get_lnames().end(), "help") ==
          option->get_lnames().end()) {
        options.push_back(option);
      }
    }
  }
  return options;
}

std::vector<const CLI::Option *> positionals(const CLI::App &app) {
  return app.get_options([](const CLI::Option *o) { return !o->nonpositional(); });
}

std::vector<const CLI::App *> commands(const CLI::App &app) {
  return app.get_subcommands([](const CLI::App *s) { return !s->get_name().empty(); });
}

// The type name without what CLI11 adds of its checks ("FORMAT", not
// "FORMAT:{text,csv,jsonl}").
std::string type_of(const CLI::Option &option) {
  const std::string type = option.get_type_name();
  return type.substr(0, type.find(':'));
}

bool takes_value(const CLI::Option &option) {
  return option.get_items_expected_max() > 0;
}

// Given more than once, each time adding to the list (a vector option).
bool repeatable(const CLI::Option &option) {
  return option.get_expected_max() > 16;
}

// Every name of an option, short ones first: -f, --from.
std::vector<std::string> option_names(const CLI::Option &option) {
  std::vector<std::string> names;
  for (const std::string &s : option.get_snames()) {
    names.push_back("-" + s);
  }
  for (const std::string &l : option.get_lnames()) {
    names.push_back("--" + l);
  }
  return names;
}

enum class value_kind { none, calendar, calendar_list, country, format, file };

value_kind kind_of(const CLI::Option &option, const CLI::App &command) {
  const std::string type = type_of(option);
  const bool list = type == "CALENDARS" || option.get_delimiter() == ',';
  if (type == "CALENDAR" || type == "CALENDARS") {
    return list ? value_kind::calendar_list : value_kind::calendar;
  }
  if (type == "NAME") {
    return value_kind::country;
  }
  if (type == "FORMAT") {
    return value_kind::format;
  }
  if (type == "FILE") {
    return value_kind::file;
  }
  (void)command;
  return value_kind::none;
}

std::string joined(const std::vector<std::string> &words, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    text += (i == 0 ? "" : std::string(separator)) + words[i];
  }
  return text;
}

// The calendars an option of this command takes: the holidays' --calendar
// takes the countries of the Chinese tables too.
std::vector<std::string> calendar_words(const completion_words &words, const CLI::App &command) {
  std::vector<std::string> all = words.calendars;
  if (command.get_name() == "holidays") {
    all.insert(all.end(), words.countries.begin(), words.countries.end());
  }
  return all;
}

// ---------------------------------------------------------------- man page

// Text for roff: backslashes and minus signs escaped, and no line that
// begins with a control character.
std::string roff(std::string_view text) {
  std::string out;
  bool line_start = true;
  for (const char c : text) {
    if (line_start && (c == '.' || c == '\'')) {
      out += "\\&";
    }
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    line_start = c == '\n';
  }
  return out;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char &c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

std::string synopsis(const CLI::App &command, std::string_view program) {
  std::string line = ".B " + roff(program) + "\n";
  std::string arguments = "[\\fIOPTIONS\\fR]";
  for (const CLI::Option *positional : positionals(command)) {
    const std::string name = roff(type_of(*positional));
    const bool many = positional->get_items_expected_max() > 1;
    const std::string word = "\\fI" + name + "\\fR" + (many ? " ..." : "");
    arguments += " " + (positional->get_required() ? word : "[" + word + "]");
  }
  return line + arguments + "\n";
}

std::string option_entries(const CLI::App &command) {
  std::string text;
  for (const CLI::Option *option : shown_options(command)) {
    text += ".TP\n";
    const auto names = option_names(*option);
    for (std::size_t i = 0; i < names.size(); ++i) {
      text += (i == 0 ? "" : ", ") + std::string("\\fB") + roff(names[i]) + "\\fR";
    }
    if (takes_value(*option)) {
      text += " \\fI" + roff(type_of(*option)) + "\\fR";
    }
    text += "\n" + roff(option->get_description()) + "\n";
  }
  return text;
}

std::string paragraphs(std::string_view text, bool preformatted) {
  std::string body = roff(text);
  while (!body.empty() && body.back() == '\n') {
    body.pop_back();
  }
  if (preformatted) {
    return ".nf\n" + body + "\n.fi\n";
  }
  std::string out = ".PP\n";
  std::size_t start = 0;
  while (start <= body.size()) {
    const std::size_t blank = body.find("\n\n", start);
    const std::string_view part = std::string_view(body).substr(
        start, blank == std::string::npos ? body.npos : blank - start);
    out += std::string(part) + "\n";
    if (blank == std::string::npos) {
      break;
    }
    out += ".PP\n";
    start = blank + 2;
  }
  return out;
}

// ------------------------------------------------------------ completions

// A quoted word for a shell's single quotes.
std::string single_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return out + "'";
}

// A description for zsh's _arguments: brackets and colons escaped.
std::string zsh_description(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '[' || c == ']' || c == ':' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out;
}

std::string zsh_action(value_kind kind, const CLI::Option &option) {
  const std::string what = type_of(option).empty() ? "value" : type_of(option);
  std::string label;
  for (const char c : what) {
    label += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c == ' ' ? '-' : c;
  }
  switch (kind) {
  case value_kind::calendar:
    return ":" + label + ":_tessaly_calendars";
  case value_kind::calendar_list:
    return ":" + label + ":_sequence _tessaly_calendars";
  case value_kind::country:
    return ":" + label + ":_tessaly_countries";
  case value_kind::format:
    return ":" + label + ":_tessaly_formats";
  case value_kind::file:
    return ":" + label + ":_files";
  case value_kind::none:
    break;
  }
  return ":" + label + ": ";
}

std::string zsh_specs(const CLI::App &command) {
  std::string text;
  for (const CLI::Option *option : shown_options(command)) {
    const auto names = option_names(*option);
    const std::string exclusive = "(" + joined(names, " ") + ")";
    const value_kind kind = kind_of(*option, command);
    for (const std::string &name : names) {
      std::string option_spec = (repeatable(*option) ? std::string("*") : exclusive) + name;
      const bool several_values = option->get_expected_max() > 1 && !repeatable(*option);
      if (takes_value(*option) && !several_values) {
        option_spec += name.size() > 2 ? "=" : "+";
      }
      option_spec += "[" + zsh_description(option->get_description()) + "]";
      if (takes_value(*option)) {
        option_spec += zsh_action(kind, *option);
        for (int more = 1; more < option->get_expected_max() && !repeatable(*option); ++more) {
          option_spec += zsh_action(kind, *option);
        }
      }
      text += "    " + single_quoted(option_spec) + " \\\n";
    }
  }
  return text;
}

} // namespace

std::string help_footer(std::span<const help_section> sections,
                        std::initializer_list<std::string_view> titles) {
  std::string footer;
  for (const std::string_view title : titles) {
    const auto section = std::find_if(sections.begin(), sections.end(),
                                      [&](const help_section &s) { return s.title == title; });
    if (section != sections.end()) {
      footer += (footer.empty() ? "" : "\n") + section->text;
    }
  }
  return footer;
}

std::string man_page(const CLI::App &app, std::string_view version,
                     std::span<const help_section> sections) {
  const std::string name = app.get_name();
  std::string page;
  page += ".\\\" Generated by " + roff(name) + " itself from its command line; do not edit.\n";
  page += ".TH " + upper(name) + " 1 \"\" \"" + roff(name) + " " + roff(version) +
          "\" \"User Commands\"\n";
  std::string summary = app.get_description();
  if (!summary.empty() && summary.back() == '.') {
    summary.pop_back();
  }
  if (!summary.empty() && summary.front() >= 'A' && summary.front() <= 'Z') {
    summary.front() = static_cast<char>(summary.front() - 'A' + 'a');
  }
  page += ".SH NAME\n" + roff(name) + " \\- " + roff(summary) + "\n";
  page += ".SH SYNOPSIS\n" + synopsis(app, name);
  for (const CLI::App *command : commands(app)) {
    page += ".br\n" + synopsis(*command, name + " " + command->get_name());
  }
  page += ".SH DESCRIPTION\n" + roff(app.get_description()) + "\n";
  page += ".SH OPTIONS\n" + option_entries(app);
  page += ".SH COMMANDS\n";
  for (const CLI::App *command : commands(app)) {
    page += ".SS " + roff(name + " " + command->get_name()) + "\n" +
            roff(command->get_description()) + "\n" + option_entries(*command);
  }
  for (const help_section &section : sections) {
    page += ".SH " + upper(section.title) + "\n" + paragraphs(section.text, section.preformatted);
  }
  return page;
}

std::string bash_completion(const CLI::App &app, const completion_words &words) {
  const std::string name = app.get_name();
  const std::string function = "_" + name;
  std::string script = "# bash completion for " + name +
                       ", generated by the command itself from its command line and its\n"
                       "# calendar list.\n";
  script += function + "() {\n";
  script += "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n";
  script += "  local command='' word words='' positional=0 i\n";
  script += "  local calendars=" + single_quoted(joined(words.calendars, " ")) + "\n";
  script += "  local countries=" + single_quoted(joined(words.countries, " ")) + "\n";
  script += "  local formats=" + single_quoted(joined(words.formats, " ")) + "\n";
  std::vector<std::string> names;
  for (const CLI::App *command : commands(app)) {
    names.push_back(command->get_name());
  }
  script += "  for ((i = 1; i < COMP_CWORD; i++)); do\n";
  script += "    word=${COMP_WORDS[i]}\n";
  script += "    case $word in\n";
  script += "      " + joined(names, "|") + ") [ -z \"$command\" ] && command=$word ;;\n";
  script += "      -*) ;;\n";
  script += "      *) [ -n \"$command\" ] && positional=$((positional + 1)) ;;\n";
  script += "    esac\n";
  script += "  done\n";
  // Values of the option before the word.
  script += "  local values='' list=''\n";
  script += "  case \"$command $prev\" in\n";
  auto value_cases = [&](const CLI::App &command, const std::string &key) {
    for (const CLI::Option *option : shown_options(command)) {
      if (!takes_value(*option)) {
        continue;
      }
      std::vector<std::string> patterns;
      for (const std::string &option_name : option_names(*option)) {
        patterns.push_back(single_quoted(key + " " + option_name));
      }
      std::string action;
      switch (kind_of(*option, command)) {
      case value_kind::calendar:
        action = "values=" + single_quoted(joined(calendar_words(words, command), " "));
        break;
      case value_kind::calendar_list:
        action = "values=" + single_quoted(joined(calendar_words(words, command), " ")) + " list=1";
        break;
      case value_kind::country:
        action = "values=$countries";
        break;
      case value_kind::format:
        action = "values=$formats";
        break;
      case value_kind::file:
        action = "compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\")); return";
        break;
      case value_kind::none:
        action = "return";
        break;
      }
      script += "    " + joined(patterns, "|") + ") " + action + " ;;\n";
    }
  };
  value_cases(app, "");
  for (const CLI::App *command : commands(app)) {
    value_cases(*command, command->get_name());
  }
  script += "  esac\n";
  script += "  if [ -n \"$values\" ]; then\n";
  script += "    if [ -n \"$list\" ] && [[ $cur == *,* ]]; then\n";
  script += "      local head=${cur%,*},\n";
  script += "      COMPREPLY=($(compgen -P \"$head\" -W \"$values\" -- \"${cur##*,}\"))\n";
  script += "    else\n";
  script += "      COMPREPLY=($(compgen -W \"$values\" -- \"$cur\"))\n";
  script += "    fi\n";
  script += "    return\n";
  script += "  fi\n";
  // Options of the command, its first positional, or the subcommands.
  script += "  case $command in\n";
  auto option_case = [&](const CLI::App &command, const std::string &key) {
    std::vector<std::string> all;
    for (const CLI::Option *option : shown_options(command)) {
      const auto more = option_names(*option);
      all.insert(all.end(), more.begin(), more.end());
    }
    script += "    " + (key.empty() ? std::string("''") : key) +
              ") words=" + single_quoted(joined(all, " ")) + " ;;\n";
  };
  option_case(app, "");
  for (const CLI::App *command : commands(app)) {
    option_case(*command, command->get_name());
  }
  script += "  esac\n";
  script += "  if [[ $cur == -* ]]; then\n";
  script += "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n";
  script += "  elif [ -z \"$command\" ]; then\n";
  script += "    COMPREPLY=($(compgen -W " + single_quoted(joined(names, " ") + " today") +
            " -- \"$cur\"))\n";
  // A subcommand whose first positional is a calendar: year.
  for (const CLI::App *command : commands(app)) {
    const auto arguments = positionals(*command);
    if (!arguments.empty() && kind_of(*arguments.front(), *command) == value_kind::calendar) {
      script +=
          "  elif [ \"$command\" = " + command->get_name() + " ] && [ $positional -eq 0 ]; then\n";
      script += "    COMPREPLY=($(compgen -W \"$calendars\" -- \"$cur\"))\n";
    }
  }
  script += "  fi\n";
  script += "}\n";
  script += "complete -F " + function + " " + name + "\n";
  return script;
}

std::string zsh_completion(const CLI::App &app, const completion_words &words) {
  const std::string name = app.get_name();
  std::string script = "#compdef " + name + "\n";
  script += "# zsh completion for " + name +
            ", generated by the command itself from its command line and its\n"
            "# calendar list.\n\n";
  script += "_tessaly_calendars() {\n  local -a calendars=(" + joined(words.calendars, " ") +
            ")\n  compadd -a calendars\n}\n";
  script += "_tessaly_holiday_calendars() {\n  local -a calendars=(" +
            joined(words.calendars, " ") + " " + joined(words.countries, " ") +
            ")\n  compadd -a calendars\n}\n";
  script += "_tessaly_countries() {\n  compadd " + joined(words.countries, " ") + "\n}\n";
  script += "_tessaly_formats() {\n  compadd " + joined(words.formats, " ") + "\n}\n\n";
  script += "_" + name + "() {\n";
  std::vector<std::string> names;
  for (const CLI::App *command : commands(app)) {
    names.push_back(command->get_name());
  }
  script += "  case ${words[2]} in\n";
  for (const CLI::App *command : commands(app)) {
    script += "  " + command->get_name() + ")\n";
    script += "    shift words\n    (( CURRENT-- ))\n";
    script += "    _arguments -s \\\n";
    std::string option_specs = zsh_specs(*command);
    if (command->get_name() == "holidays") {
      // Its --calendar takes the countries of the Chinese tables too.
      for (std::size_t at = option_specs.find("_tessaly_calendars"); at != std::string::npos;
           at = option_specs.find("_tessaly_calendars", at + 1)) {
        option_specs.replace(at, std::string_view("_tessaly_calendars").size(),
                             "_tessaly_holiday_calendars");
      }
    }
    script += option_specs;
    int index = 1;
    for (const CLI::Option *positional : positionals(*command)) {
      const value_kind kind = kind_of(*positional, *command);
      std::string action = zsh_action(kind, *positional);
      script += "      " + single_quoted(std::to_string(index) + action) + " \\\n";
      ++index;
    }
    script += "      && return\n    ;;\n";
  }
  script += "  *)\n";
  script += "    _arguments -s \\\n" + zsh_specs(app);
  script += "      " + single_quoted("*:date or command:_tessaly_first") + " \\\n";
  script += "      && return\n    ;;\n";
  script += "  esac\n}\n\n";
  script += "_tessaly_first() {\n";
  script += "  (( CURRENT == 2 )) && compadd " + joined(names, " ") + " today\n}\n\n";
  script += "_" + name + " \"$@\"\n";
  return script;
}

} // namespace cli
