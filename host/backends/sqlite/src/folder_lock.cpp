#include "host_sqlite/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

std::unique_ptr<FolderLock> FolderLock::Take(const fs::path& folder, const std::string& name,
                                             Outcome& outcome, std::string& why) {
  outcome = Outcome::kCannotLock;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    why = ec.message();
    return nullptr;
  }
  fs::path file = folder / name;
  if (std::string kind = NotAStoreFile(file); !kind.empty()) {
    why = "the lock file is " + kind;
    return nullptr;
  }
  // O_NONBLOCK: should something odd appear at the name between the look and the open, the
  // open must not wait for it. A lock file that can't be written still takes a lock.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    why = std::generic_category().message(errno);
    return nullptr;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      outcome = Outcome::kInUse;
      return nullptr;
    }
    why = std::generic_category().message(error);
    return nullptr;
  }
  outcome = Outcome::kHeld;
  return std::unique_ptr<FolderLock>(new FolderLock(std::move(file), fd));
}

FolderLock::~FolderLock() { ::close(fd_); }

std::string NotAStoreFile(const fs::path& path) {
  struct stat info {};
  // Follows a link: what counts is what the store would open.
  if (::stat(path.c_str(), &info) != 0) return {};
  switch (info.st_mode & S_IFMT) {
    case S_IFREG:
      return {};
    case S_IFIFO:
      return "a FIFO";
    case S_IFSOCK:
      return "a socket";
    case S_IFCHR:
    case S_IFBLK:
      return "a device";
    case S_IFDIR:
      return "a folder";
    default:
      return "not a regular file";
  }
}

}  // namespace host
