// The loaded library's version, from its file: the library exports nothing
// but its interface, so its version is where the system keeps one.
#include "library_version.hpp"

#include <data_files.hpp>

#include <filesystem>
#include <string_view>
#include <system_error>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <link.h>
#endif

namespace cli {
namespace {

#if defined(_WIN32)

// Returns an empty path when the DLL is not loaded or its path cannot be read;
// loaded_library_version turns that into its not-found message.
std::filesystem::path library_file() {
  HMODULE module = GetModuleHandleW(L"tessaly.dll");
  if (module == nullptr) {
    return {};
  }
  // Room for the longest extended Windows path. A path that does not fit makes GetModuleFileNameW
  // return the buffer's size, so a length equal to it is refused below, as 0 is.
  std::wstring buffer(32768, L'\0');
  const DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) {
    return {};
  }
  buffer.resize(length);
  return std::filesystem::path(buffer);
}

// The file version of the DLL's version resource: "0.1.0".
std::string version_of(const std::filesystem::path &file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) {
    return {};
  }
  std::string block(size, '\0');
  void *fixed = nullptr;
  UINT fixed_size = 0;
  // The order matters: the query reads the block that the first call fills. The pointer it yields
  // points into block, which therefore has to outlive info.
  if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data()) ||
      !VerQueryValueW(block.data(), L"\\", &fixed, &fixed_size) ||
      fixed_size < sizeof(VS_FIXEDFILEINFO)) {
    return {};
  }
  const auto *info = static_cast<const VS_FIXEDFILEINFO *>(fixed);
  return std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
         std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(info->dwFileVersionLS));
}

#else

// The loaded object whose file name is the library's (libtessaly.so.0).
int find_library(dl_phdr_info *info, size_t, void *data) {
  // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
  // compared.
  const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
  const std::string_view file = name.substr(name.find_last_of('/') + 1);
  if (file.starts_with("libtessaly.so")) {
    *static_cast<std::filesystem::path *>(data) = std::filesystem::path(name);
    // A nonzero result ends dl_iterate_phdr's walk, so the first match is kept.
    return 1;
  }
  return 0;
}

std::filesystem::path library_file() {
  std::filesystem::path file;
  dl_iterate_phdr(find_library, &file);
  return file;
}

// The version the installed name carries: libtessaly.so.0 links to
// libtessaly.so.0.1.0.
std::string version_of(const std::filesystem::path &file) {
  // libtessaly.so.0.1.0 gives "0.1.0"; a name without the stem gives an empty string, reported as
  // an unknown version.
  const std::string name = file.filename().string();
  const std::string_view stem = "libtessaly.so.";
  return name.starts_with(stem) ? name.substr(stem.size()) : std::string();
}

#endif

} // namespace

std::string loaded_library_version() {
  std::filesystem::path file = library_file();
  if (file.empty()) {
    return "library: not found among the loaded libraries";
  }
  // With an error code canonical does not throw; if it fails, the path as loaded is kept, and
  // libtessaly.so.0 then reads as version "0".
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(file, error);
  if (!error) {
    file = real;
  }
  const std::string version = version_of(file);
  return "library " + (version.empty() ? std::string("of unknown version") : version) + " (" +
         tessaly::support::utf8_path(file) + ")";
}

} // namespace cli
