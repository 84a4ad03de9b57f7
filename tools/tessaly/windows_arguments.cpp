// The command line as UTF-8 on Windows, where main's argv holds it in the
// ANSI code page, which cannot hold most of what people write (令和8年12月25日,
// Hebrew file names).
#include "windows_arguments.hpp"

#include <windows.h>

#include <shellapi.h>

namespace cli {

std::vector<std::string> utf8_arguments(int argc, char **argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  int count = 0;
  LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    return arguments;
  }
  if (count == argc) {
    for (int i = 0; i < count; ++i) {
      const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
      if (size > 0) {
        std::string text(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
        text.resize(static_cast<std::size_t>(size - 1));
        arguments[static_cast<std::size_t>(i)] = std::move(text);
      }
    }
  }
  LocalFree(wide);
  return arguments;
}

} // namespace cli
