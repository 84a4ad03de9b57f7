// Finding the files installed with the library (the Chinese year tables)
// relative to the code that looks for them, so that an installed tree works
// wherever it is moved: no absolute path is compiled in.
#ifndef TESSALY_SUPPORT_DATA_FILES_HPP
#define TESSALY_SUPPORT_DATA_FILES_HPP

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::support {

// Names the one folder to look in, when it is set and not empty.
inline constexpr const char *data_dir_variable = "TESSALY_DATA_DIR";

// Where the installed file `name` is looked for, in order: in the folder
// TESSALY_DATA_DIR names when it is set; else beside the program or shared
// library this code is part of, and in the installed data folder reached
// from there (../share/tessaly from bin/ or lib/). Empty when `name` is not
// a plain file name.
std::vector<std::filesystem::path> data_file_places(std::string_view name);

// The first of those places that holds a regular file; empty when none does.
std::filesystem::path find_data_file(std::string_view name);

// The places, for a message: "A or B", UTF-8.
std::string describe_places(const std::vector<std::filesystem::path> &places);

// A path as UTF-8 text.
std::string utf8_path(const std::filesystem::path &path);

} // namespace tessaly::support

#endif
