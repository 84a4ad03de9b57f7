// tessaly-hindu-tables: computes the Hindu lunisolar and Tamil tables and
// the festival table for a span of Gregorian years (1900 to 2100 unless
// told), and lists the close cases; or writes the shipped tables as the
// sources the libraries build in. See README.md.
#include "close_cases.hpp"
#include "sources.hpp"
#include "tables.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Inclusive bounds for --years; the usage text prints the same constants, so changing them here
// changes both.
constexpr int first_allowed = 1800, last_allowed = 2200;

// Returns 2 so that main can end with `return usage(...)`. Failures while reading, computing or
// writing return 1 instead, which lets a calling script tell a wrong command line from a failed
// run.
int usage(const char *why) {
  std::fprintf(stderr,
               "tessaly-hindu-tables: %s\n"
               "usage: tessaly-hindu-tables [--years FIRST LAST] [--lunar FILE] [--tamil FILE]\n"
               "                            [--festivals FILE] [--close-cases FILE]\n"
               "                            [--close-minutes N]\n"
               "       tessaly-hindu-tables --from DIR [--library-source FILE]\n"
               "                            [--support-source FILE]\n"
               "Gregorian years %d to %d; 1900 to 2100 unless told. --from reads the\n"
               "shipped tables of 1900 to 2100 from DIR and writes their sources.\n",
               why, first_allowed, last_allowed);
  return 2;
}

// Writes through a file beside the target and renames it into place, so
// that a failed run leaves no half-written table.
void write_file(const std::string &path, std::string_view bytes) {
  // The partial file lies in the target's own directory, so the rename stays within one
  // filesystem.
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test matters: buffered bytes may fail to reach the disk only now, and the
    // destructor would drop that error. A failed open or write also leaves the stream in a failed
    // state, so the one test below covers all three steps.
    out.close();
    if (!out) {
      std::filesystem::remove(partial);
      throw std::runtime_error("cannot write " + path);
    }
  }
  // Reached only after a clean close. A failed rename throws, and the callers' handlers for
  // std::exception report it.
  std::filesystem::rename(partial, path);
}

std::string read_file(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  // Binary mode keeps the bytes as they are on every platform; an empty file gives an empty
  // string, not an error.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> read_bytes(const std::filesystem::path &path) {
  const std::string text = read_file(path);
  // Each char converts modulo 256, so a byte held as -1 in a signed char comes out as 255.
  return {text.begin(), text.end()};
}

// The sources the libraries build in, from the shipped tables in `dir`.
int write_sources(const std::filesystem::path &dir, const std::string &library,
                  const std::string &support) {
  using namespace hindu;
  // An empty path means that output was not asked for, and its tables are then not read:
  // --support-source alone needs only the festival table in `dir`.
  try {
    if (!library.empty()) {
      write_file(library,
                 library_source(read_lunar_table(read_bytes(dir / "lunar-1821-2022.bin")),
                                read_tamil_table(read_bytes(dir / "tamil-1821-2022.bin"))));
    }
    if (!support.empty()) {
      write_file(support, support_source(read_file(dir / "festivals-1900-2100.tsv")));
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "tessaly-hindu-tables: %s\n", e.what());
    return 1;
  }
  return 0;
}

// Accepts a whole decimal argument only: "12x" fails because `end` stops at the x, and an empty
// string because nothing was read. `value` keeps its old content on failure. A number too large
// for long comes back as the type's limit, which the range test refuses before the cast to int.
bool parse_int(const char *text, int &value) {
  char *end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < -100000 || v > 100000) {
    return false;
  }
  value = static_cast<int>(v);
  return true;
}

} // namespace

int main(int argc, char **argv) {
  int first = 1900, last = 2100, close_minutes = 10;
  std::string lunar, tamil, festivals, close_cases, from, library_source, support_source;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument and moves `i` onto it, so the loop does not read it again as an
    // option. An empty string counts as an option not given, since the code after the loop tests
    // the paths for emptiness.
    auto value = [&](std::string &out) {
      if (i + 1 >= argc) {
        return false;
      }
      out = argv[++i];
      return true;
    };
    bool ok = true;
    if (arg == "--years") {
      // The count is tested first, so argv is not read past its end. `i` moves on even after a
      // failure, which does no harm because `ok` then ends the run.
      ok = i + 2 < argc && parse_int(argv[i + 1], first) && parse_int(argv[i + 2], last);
      i += 2;
    } else if (arg == "--close-minutes") {
      ok = i + 1 < argc && parse_int(argv[++i], close_minutes) && close_minutes >= 0 &&
           close_minutes <= 720;
    } else if (arg == "--lunar") {
      ok = value(lunar);
    } else if (arg == "--tamil") {
      ok = value(tamil);
    } else if (arg == "--festivals") {
      ok = value(festivals);
    } else if (arg == "--close-cases") {
      ok = value(close_cases);
    } else if (arg == "--from") {
      ok = value(from);
    } else if (arg == "--library-source") {
      ok = value(library_source);
    } else if (arg == "--support-source") {
      ok = value(support_source);
    } else {
      return usage(("unknown argument " + std::string(arg)).c_str());
    }
    if (!ok) {
      return usage(("a missing or wrong value after " + std::string(arg)).c_str());
    }
  }
  const bool computed =
      !(lunar.empty() && tamil.empty() && festivals.empty() && close_cases.empty());
  if (!from.empty()) {
    if (computed) {
      return usage("--from writes the sources only");
    }
    if (library_source.empty() && support_source.empty()) {
      return usage("nothing to write");
    }
    return write_sources(from, library_source, support_source);
  }
  if (!library_source.empty() || !support_source.empty()) {
    return usage("the sources are written --from the shipped tables");
  }
  // parse_int bounds the years only loosely; this narrows them to the allowed span, where a single
  // year (first equal to last) passes.
  if (first > last || first < first_allowed || last > last_allowed) {
    return usage("years out of range");
  }
  if (!computed) {
    return usage("nothing to write");
  }
  try {
    using namespace hindu;
    // The Shaka years that hold the Gregorian years, and a sky that covers
    // them: the year that begins in the spring before 1 January of `first`
    // to the one that begins in the spring of `last`.
    const sky sky(day_number(first - 1, 1, 1), day_number(last + 1, 12, 31));
    // Shaka year S begins in the spring of Gregorian year S + 78. For 1900 to 2100 this lays out
    // 1821, begun in spring 1899 and still running on 1 January 1900, to 2022, begun in spring
    // 2100.
    const hindu_calendars calendars = lay_out(sky, first - 79, last - 78);
    // The default 10 minutes gives 600 seconds. The festivals and the list of close cases must get
    // the same value to agree on what is close.
    const double close_seconds = close_minutes * 60.0;
    const std::vector<festival_day> days =
        compute_festivals(sky, calendars, first, last, close_seconds);
    // A view, not a copy: it holds only while the vector lives. A table built inside the
    // write_file call lasts until that call returns.
    auto as_text = [](const std::vector<unsigned char> &bytes) {
      return std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    };
    if (!lunar.empty()) {
      write_file(lunar, as_text(lunar_table(calendars)));
    }
    if (!tamil.empty()) {
      write_file(tamil, as_text(tamil_table(calendars)));
    }
    if (!festivals.empty()) {
      write_file(festivals, festival_table(days));
    }
    if (!close_cases.empty()) {
      write_file(close_cases,
                 close_case_table(find_close_cases(sky, calendars, days, close_seconds)));
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "tessaly-hindu-tables: %s\n", e.what());
    return 1;
  }
  return 0;
}
