// A store that can be read but not written: the player keeps the coins on disk, is told once
// that changes can't be saved, and gets them saved once the disk takes writes again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "host/log.h"
#include "host_sqlite/sqlite_preferences.h"
#include "sqlite_test_helpers.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::TestMount;

// How the data folder is made to refuse writes, and to take them again.
struct Blocker {
  const char* what;
  // Sets up `folder` (still empty) before the store is made; returns why it can't, or "".
  std::function<std::string(const fs::path& folder)> prepare;
  std::function<void(const fs::path& folder)> block;
  std::function<void(const fs::path& folder)> unblock;
  // What the player is told stops the writes.
  std::string reason;
  // The store was left by a game that died: its last values are only in the journal.
  bool crashed = false;
};

void PrintTo(const Blocker& blocker, std::ostream* out) { *out << blocker.what; }

// Root writes past permission bits, so root gets a read-only view of the folder instead.
const bool kRoot = geteuid() == 0;
const std::string kFolderReason = kRoot ? "Read-only file system" : "Permission denied";
std::unique_ptr<TestMount> mount_;

// The folder and the files in it, journal files too.
void SetWritable(const fs::path& folder, bool writable) {
  const auto how = writable ? fs::perm_options::add : fs::perm_options::remove;
  for (const auto& entry : fs::directory_iterator(folder))
    fs::permissions(entry.path(), fs::perms::owner_write, how);
  fs::permissions(folder, fs::perms::owner_write, how);
}

std::string Join(const LogCapture& capture) {
  std::string all;
  for (const auto& line : capture.lines()) all += line.text + "\n";
  return all;
}

std::string PrepareReadOnlyFolder(const fs::path& folder) {
  if (!kRoot) return "";
  std::string why;
  mount_ = TestMount::Bind(folder, why);
  return why.empty() ? "" : "as root a read-only folder needs a read-only mount (" + why + ")";
}

void BlockFolder(const fs::path& folder) {
  if (kRoot) {
    ASSERT_EQ(mount_->SetReadOnly(true), "");
  } else {
    SetWritable(folder, false);
  }
}

void UnblockFolder(const fs::path& folder) {
  if (kRoot) {
    ASSERT_EQ(mount_->SetReadOnly(false), "");
  } else {
    SetWritable(folder, true);
  }
}

const Blocker kBlockers[] = {
    {"read-only folder", PrepareReadOnlyFolder, BlockFolder, UnblockFolder, kFolderReason},
    {"read-only folder holding a crashed game's journal", PrepareReadOnlyFolder, BlockFolder,
     UnblockFolder, kFolderReason, true},
    {"full file system",
     [](const fs::path& folder) -> std::string {
       std::string why;
       mount_ = TestMount::Tmpfs(folder, 256 * 1024, why);
       return why.empty() ? "" : "a full file system needs a small tmpfs (" + why + ")";
     },
     [](const fs::path& folder) { testing::FillDisk(folder); },
     [](const fs::path& folder) { fs::remove(folder / "filler"); }, "No space left on device"},
};

class UnwritableStoreTest : public ::testing::TestWithParam<Blocker> {
 protected:
  void TearDown() override {
    mount_.reset();
    if (!kRoot && fs::exists(folder_)) SetWritable(folder_, true);  // so the folder can go
  }

  TempFolder root_;
  fs::path folder_ = root_.path() / "data";
  fs::path file_ = folder_ / "preferences.sqlite3";
};

// The player had 123456 coins and car 0; spends coins and buys car 1 while the disk refuses
// writes, then plays on once it takes them.
TEST_P(UnwritableStoreTest, ReadsWhatItHoldsAndSavesOnceWritingWorks) {
  const Blocker& blocker = GetParam();
  fs::create_directories(folder_);
  if (std::string why = blocker.prepare(folder_); !why.empty()) GTEST_SKIP() << why;
  {
    Log log;
    SqlitePreferences store(file_, log);
    store.SetInt("car0", 1);
    store.SetInt("save", blocker.crashed ? 1 : 123456);
  }
  if (blocker.crashed) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Log log;
      SqlitePreferences store(file_, log);
      store.SetInt("save", 123456);
      _exit(0);  // without closing: the value stays in the journal only
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(file_.string() + "-wal"), 0u);
  }
  blocker.block(folder_);
  if (HasFatalFailure()) return;

  Log log;
  LogCapture capture(log);
  {
    SqlitePreferences store(file_, log);
    EXPECT_EQ(store.GetInt("save"), 123456);
    EXPECT_EQ(store.GetInt("car0"), 1);
    EXPECT_FALSE(store.persistent());
    ASSERT_EQ(capture.lines().size(), 1u) << Join(capture);
    const auto& told = capture.lines()[0];
    EXPECT_EQ(told.level, LogLevel::kError);
    EXPECT_NE(told.text.find(std::string("'").append(file_.string()).append("'")),
              std::string::npos)
        << told.text;
    EXPECT_NE(
        told.text.find(blocker.reason + "); using the values it holds; changes cannot be saved"),
        std::string::npos)
        << told.text;

    store.SetInt("save", 3456);
    store.SetInt("car1", 1);
    store.SetInt("save", 3456);
    EXPECT_EQ(store.GetInt("save"), 3456);
    EXPECT_EQ(capture.lines().size(), 1u) << "told once only:\n" << Join(capture);

    blocker.unblock(folder_);
    if (HasFatalFailure()) return;
    store.SetFloat("volume", 0.5f);
    EXPECT_TRUE(store.persistent());
    ASSERT_EQ(capture.lines().size(), 2u) << Join(capture);
    EXPECT_EQ(capture.lines()[1].level, LogLevel::kInfo);
    EXPECT_NE(capture.lines()[1].text.find("works again"), std::string::npos)
        << capture.lines()[1].text;
  }
  capture.Clear();
  SqlitePreferences reopened(file_, log);
  EXPECT_TRUE(capture.lines().empty()) << Join(capture);
  EXPECT_EQ(reopened.GetInt("save"), 3456);
  EXPECT_EQ(reopened.GetInt("car0"), 1);
  EXPECT_EQ(reopened.GetInt("car1"), 1);
  EXPECT_EQ(reopened.GetFloat("volume"), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Disks, UnwritableStoreTest, ::testing::ValuesIn(kBlockers),
                         [](const ::testing::TestParamInfo<Blocker>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
}  // namespace host
