// The installed files' places, found from the file this code was loaded from.
#include "data_files.hpp"

#include <tessaly_support.h>

#include <cstdlib>
#include <cstring>
#include <system_error>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#if defined(__GLIBC__)
#include <link.h>
#endif
#endif

// The installed data folder relative to the folder of the program (bin/)
// and to that of the shared library (lib/, or bin/ on Windows); the build
// passes the install layout's.
#ifndef TESSALY_PROGRAM_TO_DATA
#define TESSALY_PROGRAM_TO_DATA "../share/tessaly"
#endif
#ifndef TESSALY_LIBRARY_TO_DATA
#define TESSALY_LIBRARY_TO_DATA "../share/tessaly"
#endif

namespace tessaly::support {
namespace {

// Its address tells which file this code was loaded from.
const char anchor = 0;

struct own_file {
  std::filesystem::path path; // empty when it cannot be told
  bool in_program = false;    // linked into the program rather than a shared library
};

// The program or shared library that holds this function.
own_file locate_own_file() {
  own_file own;
#if defined(_WIN32)
  HMODULE module = nullptr;
  if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&anchor), &module)) {
    std::wstring buffer(32768, L'\0');
    const DWORD length =
        GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length > 0 && length < buffer.size()) {
      buffer.resize(length);
      own.path = std::filesystem::path(buffer);
    }
    own.in_program = module == GetModuleHandleW(nullptr);
  }
#else
  Dl_info info{};
#if defined(__GLIBC__)
  // The main program's link map has an empty name, and dladdr gives its
  // argv[0] instead of a path: the kernel knows the program's file.
  link_map *map = nullptr;
  if (dladdr1(&anchor, &info, reinterpret_cast<void **>(&map), RTLD_DL_LINKMAP) != 0 &&
      map != nullptr) {
    own.in_program = map->l_name == nullptr || map->l_name[0] == '\0';
    if (!own.in_program && info.dli_fname != nullptr) {
      own.path = info.dli_fname;
    }
  }
  if (own.in_program) {
    std::error_code error;
    own.path = std::filesystem::read_symlink("/proc/self/exe", error);
  }
#else
  if (dladdr(&anchor, &info) != 0 && info.dli_fname != nullptr) {
    own.path = info.dli_fname;
  }
#endif
#endif
  if (!own.path.empty()) {
    // Through the links a library is loaded by (libx.so.0 -> libx.so.0.1.0)
    // to the installed tree itself.
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(own.path, error);
    if (!error) {
      own.path = real;
    }
  }
  return own;
}

bool plain_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::filesystem::path path_of_utf8(std::string_view text) {
  std::u8string bytes(text.size(), u8'\0');
  std::memcpy(bytes.data(), text.data(), text.size());
  return std::filesystem::path(bytes);
}

// The environment variable's value, UTF-8 on every system.
std::string data_dir_setting() {
#if defined(_WIN32)
  const wchar_t *value = _wgetenv(L"TESSALY_DATA_DIR");
  return value != nullptr ? utf8_path(std::filesystem::path(value)) : std::string();
#else
  const char *value = std::getenv(data_dir_variable);
  return value != nullptr ? std::string(value) : std::string();
#endif
}

} // namespace

std::string utf8_path(const std::filesystem::path &path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::vector<std::filesystem::path> data_file_places(std::string_view name) {
  if (!plain_file_name(name)) {
    return {};
  }
  const std::filesystem::path file = path_of_utf8(name);
  const std::string setting = data_dir_setting();
  if (!setting.empty()) {
    return {path_of_utf8(setting) / file};
  }
  const own_file own = locate_own_file();
  if (own.path.empty()) {
    return {};
  }
  const std::filesystem::path folder = own.path.parent_path();
  const char *to_data = own.in_program ? TESSALY_PROGRAM_TO_DATA : TESSALY_LIBRARY_TO_DATA;
  return {folder / file, (folder / path_of_utf8(to_data) / file).lexically_normal()};
}

std::filesystem::path find_data_file(std::string_view name) {
  for (const std::filesystem::path &place : data_file_places(name)) {
    std::error_code error;
    if (std::filesystem::is_regular_file(place, error)) {
      return place;
    }
  }
  return {};
}

std::string describe_places(const std::vector<std::filesystem::path> &places) {
  std::string text;
  for (std::size_t i = 0; i < places.size(); ++i) {
    text += (i == 0 ? "" : " or ") + utf8_path(places[i]);
  }
  if (text.empty()) {
    return "nowhere (not a file name, or no place to look from)";
  }
  return data_dir_setting().empty() ? text : text + " (the folder " + data_dir_variable + " names)";
}

} // namespace tessaly::support

namespace {

size_t copy_out(const std::string &text, char *out, size_t size) {
  if (out != nullptr && size > 0) {
    const size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
  }
  return text.size();
}

} // namespace

extern "C" {

size_t tessaly_data_file(const char *name, char *out, size_t size) {
  const std::filesystem::path found =
      name != nullptr ? tessaly::support::find_data_file(name) : std::filesystem::path();
  return copy_out(found.empty() ? std::string() : tessaly::support::utf8_path(found), out, size);
}

size_t tessaly_data_places(const char *name, char *out, size_t size) {
  const std::vector<std::filesystem::path> places = name != nullptr
                                                        ? tessaly::support::data_file_places(name)
                                                        : std::vector<std::filesystem::path>();
  return copy_out(tessaly::support::describe_places(places), out, size);
}

} // extern "C"
