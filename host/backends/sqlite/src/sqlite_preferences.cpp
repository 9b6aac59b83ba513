#include "host_sqlite/sqlite_preferences.h"

#include "host_sqlite/folder_lock.h"

#include <fcntl.h>  // AT_FDCWD
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>  // access

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>  // renameat2, RENAME_NOREPLACE
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace host {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours in the SQLite header, so another program's database at our path is
// recognised and set aside instead of being used or overwritten. "drvp".
constexpr int kApplicationId = 0x64727670;
// Bump with a migration when the table changes.
constexpr int kSchemaVersion = 1;
// Compared word for word with what SQLite keeps in sqlite_master, so keep it on one line.
// The CHECK lets no other program store a value we would have to refuse at the next open.
constexpr std::string_view kTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value, CHECK ("
    "(kind = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    " OR (kind = 'float' AND typeof(value) IN ('real', 'null'))))";
constexpr std::string_view kTableIndex = "sqlite_autoindex_prefs_1";

// The files SQLite may keep beside the database: they belong to it and move with it.
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// Log lines are one line each, and a path or key is anyone's bytes.
std::string Escaped(std::string_view text) { return EscapeControlCharacters(text); }

// SQLite's messages may run over several lines (quick_check names the database on one and the
// damage on the next): joined with "; " into one.
std::string Joined(std::string_view message) {
  std::string out;
  size_t start = 0;
  while (start < message.size()) {
    size_t end = message.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = message.size();
    if (end > start) {
      if (!out.empty()) out += "; ";
      out += Escaped(message.substr(start, end - start));
    }
    start = end + 1;
  }
  return out;
}

std::string Quoted(const fs::path& path) {
  // Appended piece by piece: g++ 12 at -O2 warns falsely (-Wrestrict) on "'" + s + "'".
  std::string quoted = "'";
  quoted += Escaped(path.native());
  quoted += '\'';
  return quoted;
}

// Failures that come from the disk refusing writes (read-only, full, gone) rather than from
// another program holding the file: they last, so they are told once.
bool CannotWrite(int code) {
  switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

// Why a file that SQLite could read but not write refuses writes, in the system's words; SQLite's
// own message names whichever call failed last, often the shared-memory file beside it.
std::string WhyNotWritable(const fs::path& file, const std::string& sqlite_why) {
  const fs::path folder = file.parent_path();
  struct statvfs disk {};
  if (statvfs(folder.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0)
    return std::generic_category().message(EROFS);
  for (const fs::path& path : {folder, file})
    if (access(path.c_str(), W_OK) != 0 && errno != ENOENT)
      return Quoted(path) + ": " + std::generic_category().message(errno);
  if (statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0)
    return std::generic_category().message(ENOSPC);
  return sqlite_why;
}

// A write refused for lack of room, in SQLite's word or the system's.
bool OutOfRoom(int code, int system_errno) {
  return (code & 0xff) == SQLITE_FULL || system_errno == ENOSPC || system_errno == EDQUOT;
}

bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// A path as an SQLite URI ("file:" and the path with every byte outside a safe set escaped).
std::string FileUri(const fs::path& path) {
  std::string uri = "file:";
  for (char c : path.native()) {
    auto byte = static_cast<unsigned char>(c);
    bool safe = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                (byte >= '0' && byte <= '9') ||
                std::string_view("/-._~").find(c) != std::string_view::npos;
    if (safe) {
      uri += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02" PRIX8, static_cast<std::uint8_t>(byte));
      uri += hex;
    }
  }
  return uri;
}

// Statement with its lifetime tied to scope.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql) {
    rc_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // SQLITE_ROW, SQLITE_DONE, or the error from preparing or stepping.
  int Step() {
    if (rc_ == SQLITE_OK || rc_ == SQLITE_ROW) rc_ = sqlite3_step(stmt_);
    return rc_;
  }
  sqlite3_stmt* get() const { return stmt_; }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : "";
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  return fs::path(path.string() + std::string(suffix));
}

// The store's file or one of its journals when one of them is something other than a file (a
// FIFO would hang the first read for good), with what it is; nothing when all are usable.
std::optional<std::pair<fs::path, std::string>> OddFile(const fs::path& file) {
  if (std::string kind = NotAStoreFile(file); !kind.empty()) return std::pair{file, kind};
  for (const char* suffix : kJournalSuffixes) {
    fs::path journal = WithSuffix(file, suffix);
    if (std::string kind = NotAStoreFile(journal); !kind.empty()) return std::pair{journal, kind};
  }
  return std::nullopt;
}

// SQLite takes some short files that aren't databases (one byte, say) for empty ones and would
// write over them, so look at the header first. Not while the journal holds pages: then the
// file's own first page may be half-written by a checkpoint that a power cut interrupted, and
// SQLite rebuilds it from the journal.
bool HasForeignHeader(const fs::path& file) {
  auto starts_with = [](const fs::path& path, std::string_view magic) {
    std::ifstream in(path, std::ios::binary);
    std::string head(magic.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return in && head == magic;
  };
  std::error_code ec;
  if (auto size = fs::file_size(file, ec); ec || size == 0) return false;
  if (!std::ifstream(file, std::ios::binary).is_open()) return false;  // SQLite will say why
  // A WAL file starts with 0x377f0682 or 0x377f0683, big-endian.
  const fs::path wal = WithSuffix(file, "-wal");
  if (starts_with(wal, "\x37\x7f\x06\x82") || starts_with(wal, "\x37\x7f\x06\x83")) return false;
  return !starts_with(file, std::string_view("SQLite format 3\0", 16));
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  // A name we can't even look at counts as taken.
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Renames `from` to `to` unless `to` exists; returns 0 or the errno.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without RENAME_NOREPLACE: look first. Nothing else should be creating
  // "*.damaged-*" names in the data folder, so the gap between look and rename is harmless.
  if (Exists(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves `file` and its journal files to "<file>.damaged-<n>" with the first n for which none
// of those names exists, so that nothing set aside earlier is ever replaced.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& why) {
  for (int n = 1; n <= 10000; ++n) {
    fs::path aside = WithSuffix(file, ".damaged-" + std::to_string(n));
    bool taken = Exists(aside);
    for (const char* suffix : kJournalSuffixes) taken = taken || Exists(WithSuffix(aside, suffix));
    if (taken) continue;
    if (int err = RenameNoReplace(file, aside); err == EEXIST) {
      continue;
    } else if (err != 0) {
      why = std::generic_category().message(err);
      return std::nullopt;
    }
    for (const char* suffix : kJournalSuffixes) {
      fs::path journal = WithSuffix(file, suffix);
      if (!Exists(journal)) continue;
      // Failing here must stop us: a fresh database would adopt the old journal.
      if (int err = RenameNoReplace(journal, WithSuffix(aside, suffix)); err != 0) {
        why = "moved the file to " + Quoted(aside) + " but not " + Quoted(journal) + ": " +
              std::generic_category().message(err);
        return std::nullopt;
      }
    }
    return aside;
  }
  why = "too many damaged files kept aside already";
  return std::nullopt;
}

}  // namespace

struct SqlitePreferences::Database {
  enum class Verdict {
    kGood,      // our store; values loaded
    kFresh,     // no store yet (new or empty file); the table is created
    kDamaged,   // corrupt or not ours: set it aside
    kUnusable,  // can't open or read it right now (locked, I/O, no permission): leave it be
  };

  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  std::string why;         // for kDamaged and kUnusable
  int code = SQLITE_OK;    // SQLite's result behind a kUnusable
  bool read_only = false;  // kUnusable only because we can't write: the values are good
  std::chrono::milliseconds busy_timeout{0};
  std::chrono::steady_clock::time_point busy_since;

  ~Database() {
    sqlite3_finalize(put);
    sqlite3_close_v2(db);
  }

  // SQLite's own wait sleeps up to 100 ms between tries, so a game that waits long loses the
  // file to those that just came; trying every millisecond gives each waiting game its turn.
  static int OnBusy(void* self, int tries) {
    auto* database = static_cast<Database*>(self);
    auto now = std::chrono::steady_clock::now();
    if (tries == 0) database->busy_since = now;
    if (now - database->busy_since >= database->busy_timeout) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
  }

  // Open below, with a busy moment (another game creating the same file or switching it to
  // WAL, where SQLite returns at once instead of waiting) waited out up to `timeout`.
  static std::unique_ptr<Database> OpenWaiting(const fs::path& file,
                                               std::chrono::milliseconds timeout,
                                               std::map<std::string, Value>& values,
                                               Verdict& verdict) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      auto database = std::make_unique<Database>();
      values.clear();
      verdict = database->Open(file, std::max(left, std::chrono::milliseconds(0)), values);
      database->busy_timeout = timeout;  // each write waits the whole time again
      if (verdict != Verdict::kUnusable || !IsBusy(database->code) || left.count() <= 0)
        return database;
      database.reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Opens `file` for writing, checks it and reads every value into `values`.
  Verdict Open(const fs::path& file, std::chrono::milliseconds timeout,
               std::map<std::string, Value>& values) {
    if (auto odd = OddFile(file)) {
      code = SQLITE_CANTOPEN;
      why = Quoted(odd->first) + " is " + odd->second;
      return Verdict::kUnusable;
    }
    if (HasForeignHeader(file)) return Damaged("not an SQLite file");
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failed(rc);
    // Until the file proves to be ours, closing must leave it and its journal as found:
    // SQLite would otherwise checkpoint the journal into it and delete the journal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    busy_timeout = timeout;
    sqlite3_busy_handler(db, OnBusy, this);
    // FULL syncs the journal on every commit: a write is durable when SetInt returns.
    if (rc = Exec("PRAGMA synchronous = FULL"); rc != SQLITE_OK) return Failed(rc);

    // One read transaction, so that all of it is one snapshot: another game creating the
    // table meanwhile would otherwise look like a file that is not ours.
    if (rc = Exec("BEGIN"); rc != SQLITE_OK) return Failed(rc);
    Verdict verdict = Inspect(values);
    Exec("ROLLBACK");
    if (verdict == Verdict::kDamaged || verdict == Verdict::kUnusable) return verdict;
    if (sqlite3_db_readonly(db, "main") == 1) {
      why = "the file is read-only";
      code = SQLITE_READONLY;
      read_only = true;
      return Verdict::kUnusable;
    }
    // WAL: a commit appends to the journal and never rewrites the file in place. Only a
    // file system without shared memory refuses; the rollback journal is as safe, just slower.
    if (rc = Exec("PRAGMA journal_mode = WAL"); rc != SQLITE_OK) return Failed(rc);
    // After a checkpoint the journal is reused from its start; keep it from staying large.
    Exec("PRAGMA journal_size_limit = 1048576");
    if (verdict == Verdict::kFresh) {
      verdict = Create(values);
      if (verdict == Verdict::kDamaged || verdict == Verdict::kUnusable) return verdict;
    }
    constexpr std::string_view kPut =
        "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, ?)";
    rc = sqlite3_prepare_v3(db, kPut.data(), static_cast<int>(kPut.size()),
                            SQLITE_PREPARE_PERSISTENT, &put, nullptr);
    if (rc != SQLITE_OK) return Failed(rc);
    // Ours: a clean close may fold the journal back into the file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return verdict;
  }

  // Another game may be creating the same file at this very moment: look again while
  // holding the write lock, and create the table only if it is still missing.
  Verdict Create(std::map<std::string, Value>& values) {
    if (int rc = Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) return Failed(rc);
    values.clear();
    Verdict verdict = Inspect(values);
    if (verdict == Verdict::kFresh) {
      std::string create = std::string(kTableSql) +
                           "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                           "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
      if (int rc = Exec(create); rc != SQLITE_OK) verdict = Failed(rc);
    }
    if (verdict == Verdict::kDamaged || verdict == Verdict::kUnusable) {
      Exec("ROLLBACK");
      return verdict;
    }
    if (int rc = Exec("COMMIT"); rc != SQLITE_OK) {
      verdict = Failed(rc);
      Exec("ROLLBACK");
    }
    return verdict;
  }

  // Reads a file that can't be written, without writing anything: not even the shared-memory
  // file that SQLite wants beside a WAL store, which a read-only folder or a full disk refuses.
  // Only when the journal is empty, since such a read doesn't see the journal's pages.
  Verdict OpenImmutable(const fs::path& file, std::map<std::string, Value>& values) {
    std::error_code ec;
    if (auto size = fs::file_size(WithSuffix(file, "-wal"), ec); !ec && size > 0)
      return Verdict::kUnusable;
    std::string uri = FileUri(file) + "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return Failed(rc);
    return Inspect(values);
  }

  int Exec(const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }

  // Only SQLite's own word that the file is bad counts as damage; anything else (busy, I/O,
  // permissions) may pass, and moving a good store aside for it would lose the player's data.
  Verdict Failed(int rc) {
    code = db ? sqlite3_extended_errcode(db) : rc;
    why = Joined(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // "disk I/O error" alone doesn't tell a player that the disk is full.
    if (int err = db ? sqlite3_system_errno(db) : 0; err != 0 && CannotWrite(code))
      why += ": " + std::generic_category().message(err);
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Verdict::kDamaged
                                                                 : Verdict::kUnusable;
  }

  Verdict Damaged(std::string what) {
    why = std::move(what);
    return Verdict::kDamaged;
  }

  Verdict Inspect(std::map<std::string, Value>& values) {
    {
      Statement check(db, "PRAGMA quick_check(1)");
      int rc = check.Step();
      if (rc != SQLITE_ROW) return Failed(rc);
      if (std::string result = check.Text(0); result != "ok") return Damaged(Joined(result));
    }
    int application_id = 0;
    int version = 0;
    for (auto [pragma, out] : {std::pair{"PRAGMA application_id", &application_id},
                               std::pair{"PRAGMA user_version", &version}}) {
      Statement read(db, pragma);
      int rc = read.Step();
      if (rc != SQLITE_ROW) return Failed(rc);
      *out = sqlite3_column_int(read.get(), 0);
    }
    std::vector<std::pair<std::string, std::string>> objects;  // name, sql
    {
      Statement schema(db, "SELECT name, sql FROM sqlite_master ORDER BY name");
      int rc;
      while ((rc = schema.Step()) == SQLITE_ROW)
        objects.emplace_back(schema.Text(0), schema.Text(1));
      if (rc != SQLITE_DONE) return Failed(rc);
    }
    // An empty file, or one left by a crash before the first commit.
    if (objects.empty() && application_id == 0 && version == 0) return Verdict::kFresh;

    if (application_id != kApplicationId) {
      std::string what = "not a preferences file";
      for (size_t i = 0; i < objects.size(); ++i)
        what += (i == 0 ? ": it holds " : ", ") + Escaped(objects[i].first);
      return Damaged(what);
    }
    if (version != kSchemaVersion)
      return Damaged("preferences of unknown version " + std::to_string(version));
    bool ours = objects.size() == 2 &&
                objects[0] == std::pair{std::string("prefs"), std::string(kTableSql)} &&
                objects[1].first == kTableIndex;
    if (!ours) return Damaged("not the tables of a preferences file");

    Statement rows(db, "SELECT key, kind, value FROM prefs");
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
      std::string key = rows.Text(0);
      std::optional<Value> value = Decode(rows.get());
      if (!value) return Damaged("a bad value under '" + Escaped(key) + "'");
      values.insert_or_assign(std::move(key), *value);
    }
    if (rc != SQLITE_DONE) return Failed(rc);
    return Verdict::kGood;
  }

  // The row's value, or nothing when it is not one that we write.
  static std::optional<Value> Decode(sqlite3_stmt* row) {
    const auto* kind_text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    std::string_view kind = kind_text ? kind_text : "";
    int type = sqlite3_column_type(row, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(row, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return {};
      return Value(static_cast<int>(v));
    }
    if (kind == "float" && type == SQLITE_NULL) {
      // SQLite stores a NaN as NULL.
      return Value(std::numeric_limits<float>::quiet_NaN());
    }
    if (kind == "float" && type == SQLITE_FLOAT) {
      double v = sqlite3_column_double(row, 2);
      if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()))
        return {};
      auto f = static_cast<float>(v);
      if (static_cast<double>(f) != v) return {};
      return Value(f);
    }
    return {};
  }
};

namespace {

constexpr std::string_view kInMemory = "; keeping preferences in memory only";
constexpr std::string_view kUnsaved =
    "; changes cannot be saved: keeping them in memory and saving them once writing works again";

}  // namespace

SqlitePreferences::SqlitePreferences(fs::path file, Log& log,
                                     std::chrono::milliseconds busy_timeout)
    : file_(std::move(file)), log_(log), busy_timeout_(busy_timeout) {
  Open();
}

void SqlitePreferences::Open() {
  using Verdict = Database::Verdict;
  // A relative path would land wherever the game was started from (an empty data folder
  // when HOME is unset, say): better no saving than saving somewhere no one looks.
  if (!file_.is_absolute()) {
    log_.Error("Preferences: " + Quoted(file_) + " is not an absolute path" +
               std::string(kInMemory));
    return;
  }
  // Not even looked into: reading a FIFO waits for a writer that never comes.
  if (auto odd = OddFile(file_)) {
    log_.Error("Preferences: " + Quoted(odd->first) + " is " + odd->second +
               ", not a preferences file" + std::string(kInMemory));
    return;
  }
  // Every way out below that leaves the file closed has told the player and tries again.
  reopen_ = told_unsaved_ = true;
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  if (ec) {
    log_.Error("Preferences: cannot create the folder " + Quoted(file_.parent_path()) + " (" +
               ec.message() + ")" + std::string(kUnsaved));
    return;
  }

  std::map<std::string, Value> values;
  Verdict verdict;
  std::unique_ptr<Database> db = Database::OpenWaiting(file_, busy_timeout_, values, verdict);
  if (verdict == Verdict::kGood || verdict == Verdict::kFresh) {
    values_ = std::move(values);
    db_ = std::move(db);
    reopen_ = told_unsaved_ = false;
    return;
  }
  if (verdict == Verdict::kUnusable) {
    // A file we can read but not write still gives this run its values: the player's coins
    // must not read as 0 because the disk is full.
    bool read = db->read_only;
    if (!read) {
      Database reader;
      values.clear();
      read = reader.OpenImmutable(file_, values) == Verdict::kGood;
    }
    if (read) {
      values_ = std::move(values);
      log_.Error("Preferences: cannot write to " + Quoted(file_) + " (" +
                 WhyNotWritable(file_, db->why) + "); using the values it holds" +
                 std::string(kUnsaved));
    } else {
      log_.Error("Preferences: cannot use " + Quoted(file_) + " (" + db->why + ")" +
                 std::string(kUnsaved));
    }
    return;
  }
  reopen_ = told_unsaved_ = false;  // damaged: moved aside below, or in memory for this run

  std::string damage = std::move(db->why);
  db.reset();  // close it before it moves
  std::string line = "Preferences: " + Quoted(file_) + " is damaged (" + damage + ")";
  std::string why;
  std::optional<fs::path> aside = MoveAside(file_, why);
  if (!aside) {
    log_.Error(line + " and could not be moved aside (" + why + ")" + std::string(kInMemory));
    return;
  }
  line += "; moved it to " + Quoted(*aside);
  db = std::make_unique<Database>();
  values.clear();
  if (db->Open(file_, busy_timeout_, values) != Verdict::kFresh) {
    log_.Error(line + " but cannot start a new file (" + db->why + ")" + std::string(kInMemory));
    return;
  }
  db_ = std::move(db);
  log_.Error(line + " and starting with no preferences");
}

bool SqlitePreferences::Reopen() {
  using Verdict = Database::Verdict;
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  if (ec) return false;
  std::map<std::string, Value> values;
  Verdict verdict;
  std::unique_ptr<Database> db = Database::OpenWaiting(file_, busy_timeout_, values, verdict);
  if (verdict != Verdict::kGood && verdict != Verdict::kFresh) return false;
  // Neither side is lost: what changed here is written, and the file gives us the rest (all
  // of it, when it could not be read at the start). A file that has gone since gets everything.
  for (auto& [key, value] : values)
    if (dirty_.count(key) == 0) values_.insert_or_assign(key, value);
  if (verdict == Verdict::kFresh)
    for (const auto& [key, value] : values_) dirty_.insert(key);
  db_ = std::move(db);
  reopen_ = false;
  return true;
}

SqlitePreferences::~SqlitePreferences() {
  if (dirty_.empty()) return;
  if (!db_ && !(reopen_ && Reopen())) return;  // the player has been told
  std::string why;
  int code = SQLITE_OK;
  if (Flush(why, code)) {
    if (told_unsaved_)
      log_.Info("Preferences: writing to " + Quoted(file_) +
                " works again; saved the changes kept in memory");
    return;
  }
  if (told_unsaved_ && CannotWrite(code)) return;
  log_.Error("Preferences: could not save " + std::to_string(dirty_.size()) +
             " changed value(s) to " + Quoted(file_) + " on closing (" + why + ")");
}

int SqlitePreferences::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  ReportMismatch(key, "a float", "an int");
  return fallback;
}

float SqlitePreferences::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const float* value = std::get_if<float>(&it->second)) return *value;
  ReportMismatch(key, "an int", "a float");
  return fallback;
}

// Another tool may have written the key; the game reads it every frame, so say it once.
void SqlitePreferences::ReportMismatch(const std::string& key, const char* found,
                                       const char* asked) const {
  if (!told_mismatch_.insert(key).second) return;
  log_.Error("Preferences: '" + Escaped(key) + "' holds " + found + ", not " + asked +
             "; reading it as missing");
}

bool SqlitePreferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void SqlitePreferences::SetInt(const std::string& key, int value) { Write(key, value); }

void SqlitePreferences::SetFloat(const std::string& key, float value) { Write(key, value); }

void SqlitePreferences::Write(const std::string& key, Value value) {
  auto [it, changed] = values_.try_emplace(key, value);
  if (!changed) {
    // Games set the same value every frame; when nothing is pending, disk already has it.
    bool same = it->second.index() == value.index() &&
                (std::holds_alternative<int>(value)
                     ? std::get<int>(it->second) == std::get<int>(value)
                     : std::bit_cast<std::uint32_t>(std::get<float>(it->second)) ==
                           std::bit_cast<std::uint32_t>(std::get<float>(value)));
    if (same && dirty_.empty()) return;
    changed = !same;
    it->second = value;
  }
  if (!db_ && !reopen_) return;
  if (changed) dirty_.insert(key);
  // Opening the file again costs far more than a write: only a change tries it.
  if (!db_ && (!changed || !Reopen())) return;
  std::string why;
  int code = SQLITE_OK;
  if (!Flush(why, code)) {
    ReportUnsaved(key, why, code);
  } else if (told_unsaved_) {
    told_unsaved_ = false;
    log_.Info("Preferences: writing to " + Quoted(file_) +
              " works again; saved the changes kept in memory");
  }
}

void SqlitePreferences::ReportUnsaved(const std::string& key, const std::string& why, int code) {
  // A full or read-only disk stays so for a while, and a game writes every frame.
  if (CannotWrite(code)) {
    if (told_unsaved_) return;
    told_unsaved_ = true;
    log_.Error("Preferences: cannot write to " + Quoted(file_) + " (" + why + ")" +
               std::string(kUnsaved));
    return;
  }
  log_.Error("Preferences: could not save '" + Escaped(key) + "' to " + Quoted(file_) + " (" + why +
             "); keeping it in memory and trying again with the next write");
}

bool SqlitePreferences::Flush(std::string& why, int& code) {
  if (FlushOnce(why, code)) return true;
  if (!OutOfRoom(code, room_errno_)) return false;
  // The journal grows with every commit and is folded back into the file only now and then:
  // on a full disk, folding it back and emptying it is what makes the room for this commit.
  if (sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
      SQLITE_OK)
    return false;
  return FlushOnce(why, code);
}

bool SqlitePreferences::FlushOnce(std::string& why, int& code) {
  room_errno_ = 0;
  sqlite3* db = db_->db;
  sqlite3_stmt* put = db_->put;
  auto failed = [&] {
    code = sqlite3_extended_errcode(db);
    why = Joined(sqlite3_errmsg(db));
    room_errno_ = sqlite3_system_errno(db);
    if (room_errno_ != 0 && CannotWrite(code))
      why += ": " + std::generic_category().message(room_errno_);
  };
  auto fail = [&] {
    failed();
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  // IMMEDIATE takes the write lock up front, so a busy file fails here and not halfway.
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  for (const std::string& key : dirty_) {
    const Value& value = values_.at(key);
    sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (std::holds_alternative<int>(value)) {
      sqlite3_bind_text(put, 2, "int", -1, SQLITE_STATIC);
      sqlite3_bind_int64(put, 3, std::get<int>(value));
    } else {
      sqlite3_bind_text(put, 2, "float", -1, SQLITE_STATIC);
      sqlite3_bind_double(put, 3, std::get<float>(value));
    }
    bool stored = sqlite3_step(put) == SQLITE_DONE;
    if (!stored) failed();
    sqlite3_reset(put);
    if (!stored) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  dirty_.clear();
  return true;
}

}  // namespace host
