/*
 * Helpers for tests that need a disk to refuse writes or need to look at a database from outside.
 * A mount is made in two steps: the process first moves into a mount namespace of its own, then
 * puts a tmpfs or a bind mount over the folder, and the returned object unmounts it on
 * destruction. Failures come back as text, so a test can skip with the reason, or are reported to
 * GoogleTest where no result is returned.
 */
#include "sqlite_test_helpers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace host::testing {

RawDatabase::RawDatabase(const std::filesystem::path& file) {
  // SQLite normally hands back a handle even when opening fails, which is why the message can be
  // read from `db_` and the destructor still closes it.
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK)
    ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
}

RawDatabase::~RawDatabase() { sqlite3_close(db_); }

std::string RawDatabase::Exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return "";
  std::string text = message ? message : "error";
  // The message is SQLite's own allocation, so it is copied into `text` first and then released
  // with SQLite's function.
  sqlite3_free(message);
  return text;
}

std::string RawDatabase::Query(const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    out = sqlite3_errmsg(db_);
  } else if (int rc = sqlite3_step(stmt); rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    out = text ? text : "NULL";
  } else {
    out = rc == SQLITE_DONE ? "no row" : sqlite3_errmsg(db_);
  }
  // The column text belongs to the statement, so `out` must hold its copy before this. After a
  // failed prepare `stmt` is null, and finalizing null does nothing.
  sqlite3_finalize(stmt);
  return out;
}

namespace {

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Once per process: later mounts stay in it and go with it.
std::string EnterOwnMountNamespace() {
  // The static runs the lambda on the first call and keeps its result, so a failure is also
  // remembered and returned to later callers.
  static const std::string why = [] {
    if (geteuid() != 0) return std::string("mounting needs root");
    if (unshare(CLONE_NEWNS) != 0) return Errno("unshare(CLONE_NEWNS)");
    // A new namespace can still share mount events with the old one; making the whole tree private
    // keeps the test's mounts from spreading back.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return Errno("making / private");
    return std::string();
  }();
  return why;
}

}  // namespace

std::unique_ptr<TestMount> TestMount::Tmpfs(const std::filesystem::path& folder, size_t bytes,
                                            std::string& why) {
  if (why = EnterOwnMountNamespace(); !why.empty()) return nullptr;
  std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    why = Errno("mounting a tmpfs");
    return nullptr;
  }
  return std::unique_ptr<TestMount>(new TestMount(folder, false));
}

std::unique_ptr<TestMount> TestMount::Bind(const std::filesystem::path& folder, std::string& why) {
  if (why = EnterOwnMountNamespace(); !why.empty()) return nullptr;
  if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    why = Errno("bind-mounting");
    return nullptr;
  }
  return std::unique_ptr<TestMount>(new TestMount(folder, true));
}

TestMount::~TestMount() {
  // A detached unmount succeeds even while files on it are still open.
  if (umount2(folder_.c_str(), MNT_DETACH) != 0) ADD_FAILURE() << Errno("unmounting");
}

std::string TestMount::SetReadOnly(bool read_only) {
  // With MS_BIND the remount changes just this view of the folder. Without it, a bind mount's
  // remount would reach for the underlying file system, which other mounts use too.
  unsigned long flags = MS_REMOUNT | (bind_ ? MS_BIND : 0) | (read_only ? MS_RDONLY : 0);
  return mount(nullptr, folder_.c_str(), nullptr, flags, nullptr) == 0 ? "" : Errno("remounting");
}

void FillDisk(const std::filesystem::path& folder) {
  const std::string filler = (folder / "filler").string();
  int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << Errno("creating the filler");
  const std::vector<char> block(4096, 'f');
  ssize_t written;
  do {
    written = write(fd, block.data(), block.size());
  } while (written > 0);
  // Then the last bytes of a page a short write left.
  while (write(fd, block.data(), 1) == 1) {
  }
  // Closing may overwrite errno, so the reason the last write failed is saved first.
  int err = errno;
  close(fd);
  EXPECT_EQ(err, ENOSPC) << std::strerror(err);
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

}  // namespace host::testing
