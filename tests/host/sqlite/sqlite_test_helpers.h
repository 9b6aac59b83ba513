#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/temporary_folder.h"

namespace host::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
using TempFolder = host::TemporaryFolder;

// A second connection to a store's file, for what the store itself won't do.
class RawDatabase {
 public:
  explicit RawDatabase(const std::filesystem::path& file);
  ~RawDatabase();
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  // Runs `sql`; returns SQLite's message, empty on success.
  std::string Exec(const std::string& sql);
  // The first column of the first row as text ("NULL" for a null), or the error message.
  std::string Query(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

// A file system of the test's own over a folder, for disks that refuse writes: permission bits
// don't stop root, and only a mount can be full or read-only on demand. Needs root; mounts go
// into a mount namespace of this process alone, so none outlives a test that dies.
class TestMount {
 public:
  // A tmpfs of `bytes` over `folder`; nothing, with `why`, where this process can't mount.
  static std::unique_ptr<TestMount> Tmpfs(const std::filesystem::path& folder, size_t bytes,
                                          std::string& why);
  // `folder` mounted over itself, to be made read-only and back.
  static std::unique_ptr<TestMount> Bind(const std::filesystem::path& folder, std::string& why);
  ~TestMount();
  TestMount(const TestMount&) = delete;
  TestMount& operator=(const TestMount&) = delete;

  // Remounts read-only or writable; returns the error, empty on success.
  std::string SetReadOnly(bool read_only);

 private:
  TestMount(std::filesystem::path folder, bool bind) : folder_(std::move(folder)), bind_(bind) {}
  std::filesystem::path folder_;
  bool bind_;
};

// Fills the file system under `folder` with one file "filler" until no byte more fits.
void FillDisk(const std::filesystem::path& folder);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace host::testing
