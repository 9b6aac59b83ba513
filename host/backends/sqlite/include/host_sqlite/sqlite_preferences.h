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
// Nothing here throws or crashes on a bad disk; problems go to the log as one line each:
//  - a file that is damaged or is not ours is moved aside, with its journal files, to
//    "<file>.damaged-<n>" (the first n for which no such file exists), and the store starts
//    empty in a new file at the same path;
//  - a file that can be read but not written (a read-only mount or folder, a full disk) gives
//    its values all the same; like a file or folder that can't be used at all, it says once
//    that changes can't be saved, keeps them in memory and writes them with the first change
//    after writing works again (see persistent()). A path that is not absolute stays in memory;
//  - a write that fails (disk full, locked by another program for longer than the busy
//    timeout, ...) keeps the value in memory and is tried again with the next write, and once
//    more on close. A disk that refuses writes is reported once, a lock with every write. A
//    write that finds no room folds the journal back into the file (which frees the journal's
//    room) and tries again at once;
//  - a value of the other kind than asked for reads as missing, and says so once per key.
//
// Several games may share one file: creating it is safe when they start at the same moment,
// and a write waits for the others' writes for up to the busy timeout.
//
// Not thread-safe: use it from one thread. `log` must outlive the store.
class SqlitePreferences final : public PreferenceStore {
 public:
  // How long a write waits for another program that holds the file locked before it fails.
  // Seconds: other games on the same file hold it for one commit each, and a commit on a slow
  // disk under load can take most of a second.
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};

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

  // False while changes are kept in memory only: the file could not be opened or written.
  bool persistent() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Database;  // the SQLite connection; sqlite3.h stays in the .cpp
  using Value = std::variant<int, float>;

  void Open();
  // Opens the file for writing after it could not be; true when it is open.
  bool Reopen();
  void Write(const std::string& key, Value value);
  // Writes every dirty key in one transaction; on failure returns false and sets `why` and
  // SQLite's result `code`. A commit refused for lack of room is tried once more after the
  // journal is folded back into the file and emptied.
  bool Flush(std::string& why, int& code);
  bool FlushOnce(std::string& why, int& code);
  // Logs a failed flush: a disk that refuses writes once until it takes them again.
  void ReportUnsaved(const std::string& key, const std::string& why, int code);
  void ReportMismatch(const std::string& key, const char* found, const char* asked) const;

  std::filesystem::path file_;
  Log& log_;
  std::chrono::milliseconds busy_timeout_;
  std::map<std::string, Value> values_;
  std::set<std::string> dirty_;  // in memory but not yet on disk
  std::unique_ptr<Database> db_;
  bool reopen_ = false;        // no file open, but one may open later: try with each change
  bool told_unsaved_ = false;  // the player knows changes aren't being saved
  int room_errno_ = 0;         // the system's error of the last failed flush
  mutable std::set<std::string> told_mismatch_;
};

}  // namespace host
