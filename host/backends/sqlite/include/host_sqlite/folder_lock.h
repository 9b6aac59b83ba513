#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace host {

// One game at a time on a data folder: an exclusive lock (flock) on "<folder>/<name>", held for
// the life of this object. The OS drops it when the process ends in any way, a kill -9
// included, so a lock is never left behind by a game that died. The file itself stays: removing
// it would let a game that just opened the old one and a game that makes a new one both lock.
class FolderLock {
 public:
  enum class Outcome {
    kHeld,       // this process holds the folder now
    kInUse,      // another running process holds it
    kCannotLock  // no lock file can be made or opened there (a read-only disk, no folder)
  };

  // Takes the lock without waiting. Creates the folder and the lock file when missing. With
  // kCannotLock, `why` says what failed; the caller may go on without the lock: a folder that
  // can't hold a lock file can't hold a store that two games write either.
  static std::unique_ptr<FolderLock> Take(const std::filesystem::path& folder,
                                          const std::string& name, Outcome& outcome,
                                          std::string& why);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  const std::filesystem::path& file() const { return file_; }

 private:
  FolderLock(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}
  std::filesystem::path file_;
  int fd_;
};

// What kind of thing is at `path` when it is something a store can't be kept in (a FIFO, a
// socket, a device, a folder): "a FIFO", "a socket", ... Empty when the path holds a regular
// file, a link to one, or nothing. Only looks: never opens the path, so a FIFO can't hang it.
std::string NotAStoreFile(const std::filesystem::path& path);

}  // namespace host
