// tessaly-bahai-table: the years of the Bahá'í calendar from 172 BE on, from
// the March equinox and the new moons at Tehran, the published days
// deciding where there are some.
//
//   tessaly-bahai-table FIRST LAST --published TABLE [-o LISTING] [--close-cases]
//                       [--naw-ruz-table FILE] [--birth-of-the-bab-table FILE]
//
// The two tables are the C++ sources the library (the years' first days)
// and the support library (the Twin Holy Birthdays) are built with.
#include "bahai.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

int usage() {
  std::cerr << "usage: tessaly-bahai-table FIRST LAST --published TABLE [-o LISTING] "
               "[--close-cases] [--naw-ruz-table FILE] [--birth-of-the-bab-table FILE]\n";
  return 2;
}

const char *kind_text(lunisolar::bahai::close_case::kind kind) {
  switch (kind) {
  case lunisolar::bahai::close_case::equinox:
    return "equinox";
  case lunisolar::bahai::close_case::eighth_new_moon:
    return "eighth new moon";
  case lunisolar::bahai::close_case::new_moon_at_naw_ruz_end:
    return "new moon at the end of Naw-Ruz";
  }
  return "";
}

// Writes a file whole through `write`; false when it cannot.
template <typename Write> bool write_file(const std::string &path, Write write) {
  std::ofstream out(path, std::ios::binary);
  write(out);
  if (!out.flush()) {
    std::cerr << "tessaly-bahai-table: cannot write " << path << "\n";
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char **argv) {
  std::string published_path, output_path, naw_ruz_path, birth_path;
  bool list_close_cases = false;
  std::string numbers[2];
  int given = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--published" && i + 1 < argc) {
      published_path = argv[++i];
    } else if (arg == "-o" && i + 1 < argc) {
      output_path = argv[++i];
    } else if (arg == "--naw-ruz-table" && i + 1 < argc) {
      naw_ruz_path = argv[++i];
    } else if (arg == "--birth-of-the-bab-table" && i + 1 < argc) {
      birth_path = argv[++i];
    } else if (arg == "--close-cases") {
      list_close_cases = true;
    } else if (given < 2 && !arg.empty() && arg[0] != '-') {
      numbers[given++] = arg;
    } else {
      return usage();
    }
  }
  if (given != 2 || published_path.empty()) {
    return usage();
  }
  try {
    std::ifstream published_file(published_path);
    if (!published_file) {
      std::cerr << "tessaly-bahai-table: cannot read " << published_path << "\n";
      return 1;
    }
    const auto published = lunisolar::bahai::read_published(published_file);
    const auto years =
        lunisolar::bahai::compute_years(std::stoi(numbers[0]), std::stoi(numbers[1]), published);
    if (output_path.empty()) {
      lunisolar::bahai::write_listing(std::cout, years);
    } else if (!write_file(output_path, [&](std::ostream &out) {
                 lunisolar::bahai::write_listing(out, years);
               })) {
      return 1;
    }
    if (!naw_ruz_path.empty() && !write_file(naw_ruz_path, [&](std::ostream &out) {
          lunisolar::bahai::write_naw_ruz_table(out, years);
        })) {
      return 1;
    }
    if (!birth_path.empty() && !write_file(birth_path, [&](std::ostream &out) {
          lunisolar::bahai::write_birth_of_the_bab_table(out, years);
        })) {
      return 1;
    }
    if (list_close_cases) {
      for (const auto &c : lunisolar::bahai::close_cases(years)) {
        std::printf("%d\t%s\t%s\t%+.0f s\n", c.year, kind_text(c.event),
                    lunisolar::bahai::moment_text(c.jd_ut).c_str(), c.seconds_from_sunset);
      }
    }
  } catch (const lunisolar::range_error &e) {
    std::cerr << "tessaly-bahai-table: " << e.what() << "\n";
    return 2;
  } catch (const std::exception &e) {
    std::cerr << "tessaly-bahai-table: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
