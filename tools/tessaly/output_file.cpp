// Files the command writes (-o): whole or not at all. The bytes go to a new
// file beside the target, which replaces the target only once it is
// complete and on disk; a failed write leaves the target as it was and
// removes only that new file. Anything but a regular file or a new name is
// refused, so that a device, a directory or a FIFO is never opened, written
// or replaced.
#include "chinese_table.hpp"
#include "errors.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace cli {
namespace {

namespace fs = std::filesystem;

std::string_view kind_of(fs::file_type type) {
  switch (type) {
  case fs::file_type::directory:
    return "a directory";
  case fs::file_type::character:
  case fs::file_type::block:
    return "a device";
  case fs::file_type::fifo:
    return "a FIFO";
  case fs::file_type::socket:
    return "a socket";
  default:
    return "not a regular file";
  }
}

// The file that `name` stands for: itself, or the file a symbolic link
// points to (the link stays and the file it names is replaced).
fs::path target_of(const std::string &name) {
  std::error_code error;
  const fs::path path(name);
  const fs::file_status link = fs::symlink_status(path, error);
  if (error && error != std::errc::no_such_file_or_directory &&
      error != std::errc::not_a_directory) {
    throw usage_error("cannot write " + name + ": " + error.message());
  }
  if (!fs::exists(link)) {
    return path; // a new name
  }
  fs::path target = path;
  fs::file_status status = link;
  if (fs::is_symlink(link)) {
    target = fs::canonical(path, error);
    if (error) {
      throw usage_error("cannot write " + name + ": it is a symbolic link to nothing (" +
                        error.message() + ")");
    }
    status = fs::status(target, error);
  }
  if (!fs::is_regular_file(status)) {
    throw usage_error("cannot write " + name + ": it is " + std::string(kind_of(status.type())) +
                      "; -o names a regular file, which is replaced, or a new one");
  }
  return target;
}

int open_new(const fs::path &path) {
#if defined(_WIN32)
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
}

// A new file in the target's directory (so that renaming it is one step on
// one file system), created exclusively: never a file that was there.
struct new_file {
  fs::path path;
  int descriptor = -1;
};

new_file create_beside(const fs::path &target, const std::string &name) {
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
#if defined(_WIN32)
  const long process = static_cast<long>(_getpid());
#else
  const long process = static_cast<long>(getpid());
#endif
  int reason = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    new_file file;
    file.path = directory /
                (".tessaly-" + std::to_string(process) + "-" + std::to_string(attempt) + ".tmp");
    errno = 0;
    file.descriptor = open_new(file.path);
    if (file.descriptor >= 0) {
      return file;
    }
    reason = errno;
    if (reason != EEXIST) {
      break;
    }
  }
  throw write_error("cannot write " + name + ": cannot create a file in " + directory.string() +
                    ": " + system_reason(reason));
}

// Writes every byte and flushes it to the disk; the errno of a failure, or 0.
// A file size limit fails the write (EFBIG) rather than killing the
// command, so that the new file is removed.
int write_all(int descriptor, std::string_view bytes) {
#if defined(SIGXFSZ)
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &previous);
  struct restore_signal {
    struct sigaction &previous;
    ~restore_signal() { sigaction(SIGXFSZ, &previous, nullptr); }
  } restore{previous};
#endif
  while (!bytes.empty()) {
    const unsigned chunk =
        bytes.size() < (1u << 30) ? static_cast<unsigned>(bytes.size()) : 1u << 30;
    errno = 0;
#if defined(_WIN32)
    const int written = _write(descriptor, bytes.data(), chunk);
#else
    const ssize_t written = write(descriptor, bytes.data(), chunk);
#endif
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return errno != 0 ? errno : EIO;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
#if defined(_WIN32)
  return _commit(descriptor) == 0 ? 0 : (errno != 0 ? errno : EIO);
#else
  return fsync(descriptor) == 0 ? 0 : (errno != 0 ? errno : EIO);
#endif
}

int close_file(int descriptor) {
  errno = 0;
#if defined(_WIN32)
  return _close(descriptor) == 0 ? 0 : (errno != 0 ? errno : EIO);
#else
  return close(descriptor) == 0 ? 0 : (errno != 0 ? errno : EIO);
#endif
}

// A replaced file keeps its permissions (and, where allowed, its owner).
void keep_attributes(int descriptor, const fs::path &target) {
#if defined(_WIN32)
  (void)descriptor;
  (void)target;
#else
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) {
    (void)fchmod(descriptor, old.st_mode & 07777);
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0) {
      // Another owner's file becomes the writer's, as an editor leaves it.
    }
  }
#endif
}

void sync_directory(const fs::path &target) {
#if !defined(_WIN32)
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int descriptor = open(directory.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor >= 0) {
    (void)fsync(descriptor);
    (void)close(descriptor);
  }
#else
  (void)target;
#endif
}

} // namespace

void check_output_file(const std::string &name) {
  if (name != "-") {
    (void)target_of(name);
  }
}

void write_file(const std::string &name, std::string_view bytes) {
  if (name == "-") {
    errno = 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    written = std::fflush(stdout) == 0 && written;
    if (!written) {
      throw write_error("cannot write standard output: " + system_reason(errno));
    }
    return;
  }
  const fs::path target = target_of(name);
  const new_file file = create_beside(target, name);
  keep_attributes(file.descriptor, target);
  int reason = write_all(file.descriptor, bytes);
  const int closed = close_file(file.descriptor);
  reason = reason != 0 ? reason : closed;
  std::error_code error;
  std::string failure = reason != 0 ? system_reason(reason) : std::string();
  if (failure.empty()) {
    // The target is checked once more just before it is replaced.
    try {
      (void)target_of(target.string());
    } catch (...) {
      fs::remove(file.path, error);
      throw;
    }
    fs::rename(file.path, target, error);
    if (error) {
      failure = error.message();
    }
  }
  if (!failure.empty()) {
    fs::remove(file.path, error); // the new file only: the target is as it was
    throw write_error("cannot write " + name + ": " + failure);
  }
  sync_directory(target);
}

} // namespace cli
