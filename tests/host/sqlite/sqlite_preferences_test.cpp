/*
 * Runs SqlitePreferences against files in temporary folders and checks that values survive
 * reopening, that files it can't use are kept aside or bypassed, and that failed writes are
 * retried. A typical test prepares a file with MakeStore, WriteFile or raw SQL, opens a store
 * whose Log feeds a LogCapture, then checks both the values and the log lines. Inner scopes
 * matter: they close a store, so that the next one opened has to get its values from disk.
 */
#include "host_sqlite/sqlite_preferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "host/log.h"
#include "host/preferences.h"
#include "sqlite_test_helpers.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testing::RawDatabase;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;
using namespace std::chrono_literals;

// Compares bits, because == would call -0.0f and 0.0f equal and hide a lost sign. NaN is the
// exception: two NaNs match whatever their payload bits.
bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) ||
         std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// One captured line per row, for the failure messages: a wrong line count alone wouldn't say what
// was logged.
std::string Join(const LogCapture& capture) {
  std::string all;
  for (const auto& line : capture.lines()) all += line.text + "\n";
  return all;
}

// Every write kind that has to come back as it went in, checked against MemoryPreferences.
TEST(SqlitePreferencesTest, ValuesSurviveReopening) {
  using Write = std::pair<std::string, std::variant<int, float>>;
  // Order matters, since a key listed twice must end with its later value and kind: "int then
  // float" ends as the float 2.5, so reading it as an int must give the fallback.
  const std::vector<Write> writes = {
      {"zero", 0},
      {"negative", -1},
      {"int min", std::numeric_limits<int>::min()},
      {"int max", std::numeric_limits<int>::max()},
      {"volume", 0.75f},
      {"negative zero", -0.0f},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"float max", std::numeric_limits<float>::max()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"int then float", 3},
      {"int then float", 2.5f},
      {"float then int", 1.5f},
      {"float then int", 7},
      {"rewritten", 1},
      {"rewritten", 2},
      {"rewritten", 2},
      {"rewritten", 3},
      {"", 5},
      {"naïve ключ 🚗", 9},
      {std::string("nul\0inside", 10), 11},
      {std::string("nul"), 12},  // must not collide with the key above
  };
  // Starts with a key that is never stored, so the missing case is compared too. Keys written
  // twice appear twice, which just repeats their checks.
  std::vector<std::string> keys = {"never written"};
  for (const auto& [key, value] : writes) keys.push_back(key);

  MemoryPreferences expected;
  TempFolder folder;
  const fs::path file = folder.path() / "drive" / "preferences.db";
  Log log;
  LogCapture capture(log);

  // Reads each key both without and with a fallback. The second read tells a stored 0 from a
  // missing key: "zero" gives 0 even with the fallback -77, while "never written" gives -77.
  auto expect_like_memory = [&](const PreferenceStore& store) {
    for (const std::string& key : keys) {
      SCOPED_TRACE("key '" + key + "'");
      EXPECT_EQ(store.HasKey(key), expected.HasKey(key));
      EXPECT_EQ(store.GetInt(key), expected.GetInt(key));
      EXPECT_EQ(store.GetInt(key, -77), expected.GetInt(key, -77));
      EXPECT_TRUE(SameFloat(store.GetFloat(key), expected.GetFloat(key)));
      EXPECT_TRUE(SameFloat(store.GetFloat(key, 0.5f), expected.GetFloat(key, 0.5f)));
    }
  };
  {
    SqlitePreferences store(file, log);
    EXPECT_TRUE(store.persistent());
    for (const auto& [key, value] : writes) {
      if (const int* i = std::get_if<int>(&value)) {
        store.SetInt(key, *i);
        expected.SetInt(key, *i);
      } else {
        store.SetFloat(key, std::get<float>(value));
        expected.SetFloat(key, std::get<float>(value));
      }
    }
    // Checked here on the open store and again after reopening, so a failure shows whether a value
    // went wrong in the running store or on its way through the file.
    expect_like_memory(store);
  }
  SqlitePreferences reopened(file, log);
  expect_like_memory(reopened);
  // Reading a key as the other kind says so; nothing else may.
  for (const auto& line : capture.lines())
    EXPECT_NE(line.text.find("; reading it as missing"), std::string::npos) << line.text;
}

// A crash between creating the file and the first commit leaves it empty: that is a new store.
TEST(SqlitePreferencesTest, EmptyFileIsANewStore) {
  TempFolder folder;
  const fs::path file = folder.path() / "preferences.db";
  WriteFile(file, "");
  Log log;
  LogCapture capture(log);
  {
    SqlitePreferences store(file, log);
    store.SetInt("laps", 3);
  }
  SqlitePreferences reopened(file, log);
  EXPECT_EQ(reopened.GetInt("laps"), 3);
  EXPECT_TRUE(capture.lines().empty()) << Join(capture);
}

// Opens a store, lets fill write to it and closes it on return, so callers may then cut or edit
// the file. It has its own Log, which keeps the setup's lines out of a test's capture.
void MakeStore(const fs::path& file, const std::function<void(SqlitePreferences&)>& fill) {
  Log log;
  SqlitePreferences store(file, log);
  fill(store);
}

TEST(SqlitePreferencesTest, DamagedFileIsKeptAsideAndStoreStartsEmpty) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"random bytes",
       [](const fs::path& file) {
         // A fixed seed gives the same bytes in every run.
         std::mt19937 random(7);
         std::string bytes(4096, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         WriteFile(file, bytes);
       }},
      {"text file", [](const fs::path& file) { WriteFile(file, "volume=7\nmusic=on\n"); }},
      {"one byte", [](const fs::path& file) { WriteFile(file, "x"); }},
      {"truncated store",
       [](const fs::path& file) {
         // Enough rows for several pages, so half the file loses some of them.
         MakeStore(file, [](SqlitePreferences& store) {
           for (int i = 0; i < 300; ++i)
             store.SetInt("volume of the engine sound number " + std::to_string(i), i);
         });
         // MakeStore has closed the store by now, so the size is that of the finished file.
         fs::resize_file(file, fs::file_size(file) / 2);
       }},
      {"database of another program",
       [](const fs::path& file) {
         // A sound SQLite file, but with someone else's table: being readable as a database is not
         // enough to be taken for a store.
         RawDatabase db(file);
         EXPECT_EQ(db.Exec("CREATE TABLE scores(name TEXT, points INTEGER);"
                           "INSERT INTO scores VALUES('ann', 10)"),
                   "");
       }},
      {"store with a value out of range",
       [](const fs::path& file) {
         MakeStore(file, [](SqlitePreferences& store) { store.SetInt("volume", 7); });
         RawDatabase db(file);
         EXPECT_EQ(db.Exec("PRAGMA ignore_check_constraints = ON;"
                           "UPDATE prefs SET value = 1 << 40 WHERE key = 'volume'"),
                   "");
       }},
      {"store of an unknown version",
       [](const fs::path& file) {
         // The row stays intact and just the version number changes, so this case rests on the
         // version alone.
         MakeStore(file, [](SqlitePreferences& store) { store.SetInt("volume", 7); });
         RawDatabase db(file);
         EXPECT_EQ(db.Exec("PRAGMA user_version = 2"), "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const fs::path file = folder.path() / "preferences.db";
    c.make(file);
    // Journal files that don't belong to a good store; they must travel with the file.
    WriteFile(file.string() + "-wal", "wal bytes");
    // Both journals are written after make has closed its connections, since SQLite may remove or
    // replace such files while it has the database open.
    WriteFile(file.string() + "-shm", "shm bytes");
    // Taken before the store opens the file, to compare with the aside copy byte for byte.
    const std::string original = ReadFile(file);

    Log log;
    LogCapture capture(log);
    {
      SqlitePreferences store(file, log);
      ASSERT_EQ(capture.lines().size(), 1u) << Join(capture);
      const auto& line = capture.lines()[0];
      EXPECT_EQ(line.level, LogLevel::kError);
      // The closing quote pins the end of the path. Without it, the name of the aside file, which
      // begins with the same path, would satisfy this check too.
      EXPECT_NE(line.text.find(file.string() + "'"), std::string::npos) << line.text;
      EXPECT_NE(line.text.find("preferences.db.damaged-1"), std::string::npos) << line.text;

      const fs::path aside = folder.path() / "preferences.db.damaged-1";
      EXPECT_EQ(ReadFile(aside), original);
      EXPECT_EQ(ReadFile(aside.string() + "-wal"), "wal bytes");
      // Unlike the other two files, this one is checked for presence and not content: SQLite
      // treats -shm as a rebuildable index and may rewrite it.
      EXPECT_TRUE(fs::exists(aside.string() + "-shm"));

      EXPECT_TRUE(store.persistent());
      // Two of the cases stored "volume" as 7 before the damage, so finding the key here would
      // mean old data had leaked into the new store.
      EXPECT_FALSE(store.HasKey("volume"));
      store.SetInt("volume", 3);
    }
    // Drops the line about the damage, so the check below proves that the replacement file opens
    // without complaint.
    capture.Clear();
    SqlitePreferences reopened(file, log);
    EXPECT_EQ(reopened.GetInt("volume"), 3);
    EXPECT_TRUE(capture.lines().empty()) << Join(capture);
  }
}

// Another tool may write a key we know as the other kind: the game reads it as missing, as
// ever, but the player is told which key and what it holds, once, and the file is left as is.
TEST(SqlitePreferencesTest, ValueOfTheOtherKindReadsAsMissingAndSaysSoOnce) {
  struct Case {
    const char* what;
    // Pasted into an INSERT as it stands, so SQLite evaluates expressions in it: 'a' || char(10)
    // || 'b' becomes a key with a real line break, which the log line must show as \n.
    const char* row;  // key, kind, value as SQL
    bool read_as_int;
    float expected;    // what the game reads, with a fallback of 0.25 (or 25 as an int)
    const char* line;  // empty: none
  };
  const Case cases[] = {
      {"balance as a real", "'save', 'float', 123456.0", true, 25,
       "Preferences: 'save' holds a float, not an int; reading it as missing"},
      {"volume as an integer", "'volume', 'int', 7", false, 0.25f,
       "Preferences: 'volume' holds an int, not a float; reading it as missing"},
      {"key with a line break", "'a' || char(10) || 'b', 'int', 7", false, 0.25f,
       "Preferences: 'a\\nb' holds an int, not a float; reading it as missing"},
      {"balance as an integer", "'save', 'int', 123456", true, 123456, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const fs::path file = folder.path() / "preferences.db";
    // An empty fill is enough: opening the store creates the prefs table that the raw INSERT below
    // needs.
    MakeStore(file, [](SqlitePreferences&) {});
    // quote() writes the value as an SQL literal, so a change of storage type shows as well as a
    // change of number: 7 and 7.0 give different text.
    const std::string row = "SELECT kind || ' ' || quote(value) FROM prefs";
    std::string on_disk;
    {
      RawDatabase db(file);
      ASSERT_EQ(db.Exec(std::string("INSERT INTO prefs VALUES(") + c.row + ")"), "");
      on_disk = db.Query(row);
    }
    Log log;
    LogCapture capture(log);
    {
      SqlitePreferences store(file, log);
      // Asks the database for the key instead of repeating it in the table, because the row holds
      // an SQL expression and not the finished key.
      const std::string key = RawDatabase(file).Query("SELECT key FROM prefs");
      // Three reads of the same key, as a game might do frame after frame; the line count below
      // must still be one.
      for (int frame = 0; frame < 3; ++frame) {
        if (c.read_as_int) {
          EXPECT_EQ(store.GetInt(key, 25), static_cast<int>(c.expected));
        } else {
          EXPECT_EQ(store.GetFloat(key, 0.25f), c.expected);
        }
      }
      EXPECT_TRUE(store.HasKey(key));
      if (*c.line == '\0') {
        EXPECT_TRUE(capture.lines().empty()) << Join(capture);
      } else {
        ASSERT_EQ(capture.lines().size(), 1u) << Join(capture);
        EXPECT_EQ(capture.lines()[0].level, LogLevel::kError);
        EXPECT_EQ(capture.lines()[0].text, c.line);
      }
    }
    // Read after the store has closed, so a correction made while closing would show up as well.
    EXPECT_EQ(RawDatabase(file).Query(row), on_disk);
  }
}

// A number counts as taken if any file of its set exists: damaged-1 is there itself and damaged-2
// has just a -shm file, so the new file must become damaged-3. Reusing 2 would pair it with a
// stranger's journal.
TEST(SqlitePreferencesTest, DamagedFileNeverReplacesEarlierAsideFiles) {
  TempFolder folder;
  const fs::path file = folder.path() / "preferences.db";
  const fs::path taken_1 = folder.path() / "preferences.db.damaged-1";
  const fs::path taken_2 = folder.path() / "preferences.db.damaged-2-shm";  // a journal alone
  WriteFile(taken_1, "first");
  WriteFile(taken_2, "second");
  WriteFile(file, "not a database, but long enough to look like a header of one");

  Log log;
  LogCapture capture(log);
  SqlitePreferences store(file, log);
  ASSERT_EQ(capture.lines().size(), 1u) << Join(capture);
  EXPECT_NE(capture.lines()[0].text.find("preferences.db.damaged-3'"), std::string::npos)
      << capture.lines()[0].text;
  EXPECT_EQ(ReadFile(taken_1), "first");
  EXPECT_EQ(ReadFile(taken_2), "second");
  EXPECT_EQ(ReadFile(folder.path() / "preferences.db.damaged-3"),
            "not a database, but long enough to look like a header of one");
}

TEST(SqlitePreferencesTest, UnusablePathKeepsValuesInMemory) {
  TempFolder folder;
  // Root ignores permission bits, so block the path with what no one can get past.
  WriteFile(folder.path() / "blocker", "a file where a folder should be");
  fs::create_directory(folder.path() / "a folder");
  struct Case {
    const char* what;
    fs::path file;
    fs::path named;  // the path the error line must name
  };
  // The named path is what blocks the store, not always the file itself. For
  // blocker/drive/preferences.db it is blocker/drive, the folder that can't exist below a file.
  const Case cases[] = {
      {"parent is a file", folder.path() / "blocker" / "preferences.db", folder.path() / "blocker"},
      {"grandparent is a file", folder.path() / "blocker" / "drive" / "preferences.db",
       folder.path() / "blocker" / "drive"},
      {"file is a folder", folder.path() / "a folder", folder.path() / "a folder"},
      {"relative path", "preferences.db", "preferences.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    LogCapture capture(log);
    SqlitePreferences store(c.file, log);
    ASSERT_EQ(capture.lines().size(), 1u) << Join(capture);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::kError);
    EXPECT_NE(capture.lines()[0].text.find(c.named.string() + "'"), std::string::npos)
        << capture.lines()[0].text;
    EXPECT_FALSE(store.persistent());

    store.SetInt("laps", 3);
    store.SetFloat("volume", 0.5f);
    // Changes the kind of a key already held as an int. In memory too the later kind replaces the
    // earlier, so the int read below gets its fallback -1 and the float read gets 1.5.
    store.SetFloat("laps", 1.5f);
    // Counted before the reads, since reading "laps" as the wrong kind may log a line of its own.
    EXPECT_EQ(capture.lines().size(), 1u) << "writes in memory log nothing\n" << Join(capture);
    EXPECT_EQ(store.GetInt("laps", -1), -1);
    EXPECT_EQ(store.GetFloat("laps"), 1.5f);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_FALSE(store.HasKey("coins"));
  }
}

// A second connection holding the write lock makes every write fail with "database is locked"
// until it lets go: a stand-in for a full disk, which we can't make on demand.
class SqliteFailedWriteTest : public ::testing::Test {
 protected:
  // The order of the members is the order of setup: the capture needs the log, and the second
  // connection opens a file the store has already created. Destruction runs backwards, so both
  // connections close before the folder goes.
  TempFolder folder_;
  fs::path file_ = folder_.path() / "preferences.db";
  Log log_;
  LogCapture capture_{log_};
  std::unique_ptr<SqlitePreferences> store_ =
      std::make_unique<SqlitePreferences>(file_, log_, 10ms);
  RawDatabase other_{file_};

  // Takes the write lock at once, where a plain BEGIN would wait for the first write. The
  // transaction changes nothing, so the rollback in Unlock just releases it.
  void Lock() { ASSERT_EQ(other_.Exec("BEGIN EXCLUSIVE"), ""); }
  void Unlock() { ASSERT_EQ(other_.Exec("ROLLBACK"), ""); }
  // Reads through the connection that may hold the lock, so it works while the store is shut out.
  // A row comes back as text such as "int 5", a missing one as "no row". The key goes into the SQL
  // unescaped, so it must not contain a single quote.
  std::string OnDisk(const std::string& key) {
    return other_.Query("SELECT kind || ' ' || quote(value) FROM prefs WHERE key = '" + key + "'");
  }
};

TEST_F(SqliteFailedWriteTest, IsLoggedAndRetriedWithTheNextWrite) {
  // Committed before the lock, so that writing 2 again counts as unchanged.
  store_->SetInt("laps", 2);
  Lock();
  store_->SetInt("laps", 2);  // unchanged, nothing pending: no write needed
  EXPECT_TRUE(capture_.lines().empty()) << Join(capture_);

  store_->SetInt("coins", 5);
  ASSERT_EQ(capture_.lines().size(), 1u);
  const std::string& line = capture_.lines()[0].text;
  EXPECT_EQ(capture_.lines()[0].level, LogLevel::kError);
  EXPECT_NE(line.find("'coins'"), std::string::npos) << line;
  EXPECT_NE(line.find("database is locked"), std::string::npos) << line;
  // The failed write still counts for the running game: the value is read back while the disk has
  // no such row.
  EXPECT_EQ(store_->GetInt("coins"), 5);

  // A pending key written again, with a switch of kind: disk must get the latest.
  store_->SetInt("speed", 1);
  // Replaces the pending int, so the later flush must write "float 2.5" and not the 1 that failed
  // first.
  store_->SetFloat("speed", 2.5f);
  store_->SetInt("laps", 2);  // unchanged, but a write is pending: retried, fails again
  // One line per failed attempt: coins, speed as an int, speed as a float, and the retry set off
  // by the unchanged laps.
  EXPECT_EQ(capture_.lines().size(), 4u) << Join(capture_);
  EXPECT_EQ(OnDisk("coins"), "no row");
  Unlock();

  capture_.Clear();
  // A single successful write must carry everything that waited: coins and speed reach the disk
  // along with laps, though neither is set again.
  store_->SetInt("laps", 4);
  EXPECT_TRUE(capture_.lines().empty()) << Join(capture_);
  EXPECT_EQ(OnDisk("coins"), "int 5");
  EXPECT_EQ(OnDisk("speed"), "float 2.5");
  EXPECT_EQ(OnDisk("laps"), "int 4");
}

TEST_F(SqliteFailedWriteTest, PendingWriteIsSavedOnClose) {
  Lock();
  store_->SetInt("coins", 9);
  // Released before the store closes, and no other write follows, so closing is the one chance
  // left to save the coins.
  Unlock();
  // Drops the line from the failed SetInt; what remains is what closing logs.
  capture_.Clear();
  // Destroys the store here, not at the end of the test, so that its last write can be checked.
  store_.reset();
  EXPECT_TRUE(capture_.lines().empty()) << Join(capture_);
  EXPECT_EQ(OnDisk("coins"), "int 9");
}

TEST_F(SqliteFailedWriteTest, PendingWriteLostOnCloseIsLogged) {
  Lock();
  store_->SetInt("coins", 9);
  capture_.Clear();
  // The lock is still held, so the last attempt fails as well. The loss must be told in one line
  // that names the file, as the value is gone with the store.
  store_.reset();
  ASSERT_EQ(capture_.lines().size(), 1u) << Join(capture_);
  EXPECT_NE(capture_.lines()[0].text.find(file_.string()), std::string::npos);
  Unlock();
  // The lock is gone, yet the row is still missing: nothing writes it once the store has been
  // destroyed.
  EXPECT_EQ(OnDisk("coins"), "no row");
}

}  // namespace
}  // namespace host
