// The command line as UTF-8 on Windows.
#ifndef TESSALY_CLI_WINDOWS_ARGUMENTS_HPP
#define TESSALY_CLI_WINDOWS_ARGUMENTS_HPP

#include <string>
#include <vector>

namespace cli {

// The arguments main was given, each as UTF-8 from the wide command line (as
// main has them where the wide one cannot be read or split alike).
std::vector<std::string> utf8_arguments(int argc, char **argv);

} // namespace cli

#endif
