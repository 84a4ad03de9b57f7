// Which Tessaly library the command runs with, for --version.
#ifndef TESSALY_CLI_LIBRARY_VERSION_HPP
#define TESSALY_CLI_LIBRARY_VERSION_HPP

#include <string>

namespace cli {

// "library 0.1.0 (/usr/lib/libtessaly.so.0.1.0)": the version the loaded
// library's file carries (the name it was installed under, or the DLL's
// version resource) and where it is.
std::string loaded_library_version();

} // namespace cli

#endif
