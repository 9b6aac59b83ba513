#include "host/image/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "host/image/rgb_image.h"

namespace host {
namespace {

std::string ErrnoText(int error) { return std::system_category().message(error); }

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& why) {
  throw ImageError("cannot write '" + path.string() + "': " + why);
}

// Unique within the process (counter) and across processes (pid), so parallel writers of the
// same final name never share a temporary file.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  static std::atomic<unsigned long> counter{0};
  // Built piece by piece: `"." + std::string` trips a false -Wrestrict in GCC 12 at -O3.
  std::string name(".");
  name += path.filename().string();
  name += '.';
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(counter.fetch_add(1));
  name += ".tmp";
  return path.parent_path() / name;
}

// Writes all of `bytes` to fd; returns 0 or the errno of the failure.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (path.filename().empty()) Fail(path, "the path names no file");
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Fail(path, "cannot create folder '" + folder.string() + "': " + error.message());
  }

  const std::filesystem::path temporary = TemporaryPathFor(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    const std::string where = folder.empty() ? std::string(".") : folder.string();
    Fail(path, "cannot create a file in folder '" + where + "': " + ErrnoText(errno));
  }
  int error = WriteAll(fd, bytes);
  // close() can report a deferred write error (e.g. on NFS), so it counts as part of the write.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
    ::unlink(temporary.c_str());
    Fail(path, "cannot rename the temporary file into place: " + ErrnoText(error));
  }
  if (error != 0) {
    ::unlink(temporary.c_str());
    Fail(path, ErrnoText(error));
  }
}

}  // namespace host
