#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "host/log.h"
#include "host/preferences.h"

namespace host {

// The player's preferences in an SQLite file. Every value is also held in memory (all of them
// are read at open), so reads never touch the disk. Each write is its own transaction in WAL
// mode with synchronous=FULL: when SetInt returns the value is on disk, and a crash or power
// loss at any moment leaves either the old or the new value.
//
// Nothing here throws or crashes on a bad disk; problems go to the log as one error line each:
//  - a file that is damaged or is not ours is moved aside, with its journal files, to
//    "<file>.damaged-<n>" (the first n for which no such file exists), and the store starts
//    empty in a new file at the same path;
//  - a file or folder that can't be created or written (or a path that is not absolute) leaves
//    the store working from memory only: see persistent();
//  - a write that fails (disk full, locked by another program, ...) keeps the value in memory
//    and is tried again with the next write, and once more on close.
//
// Not thread-safe: use it from one thread. `log` must outlive the store.
class SqlitePreferences final : public PreferenceStore {
 public:
  // How long a write waits for another program that holds the file locked before it fails.
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{250};

  SqlitePreferences(std::filesystem::path file, Log& log,
                    std::chrono::milliseconds busy_timeout = kDefaultBusyTimeout);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  int GetInt(const std::string& key, int fallback = 0) const override;
  void SetInt(const std::string& key, int value) override;
  // A NaN is kept as a NaN, though not necessarily with the same bits.
  float GetFloat(const std::string& key, float fallback = 0.0f) const override;
  void SetFloat(const std::string& key, float value) override;
  bool HasKey(const std::string& key) const override;

  // False when the store could not open its file and keeps values in memory only.
  bool persistent() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Database;  // the SQLite connection; sqlite3.h stays in the .cpp
  using Value = std::variant<int, float>;

  void Open(std::chrono::milliseconds busy_timeout);
  void Write(const std::string& key, Value value);
  // Writes every dirty key in one transaction; on failure returns false and sets `why`.
  bool Flush(std::string& why);

  std::filesystem::path file_;
  Log& log_;
  std::map<std::string, Value> values_;
  std::set<std::string> dirty_;  // in memory but not yet on disk
  std::unique_ptr<Database> db_;
};

}  // namespace host
