// A disk that fills while the game plays: nothing there is room for is lost, and what had to
// wait in memory reaches the disk once it has room again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/log.h"
#include "host_sqlite/sqlite_preferences.h"
#include "sqlite_test_helpers.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::TestMount;

std::string Join(const LogCapture& capture) {
  std::string all;
  for (const auto& line : capture.lines()) all += line.text + "\n";
  return all;
}

// Fills the disk under `folder` until only `left` bytes are free.
void LeaveFree(const fs::path& folder, unsigned long long left) {
  struct statvfs disk {};
  ASSERT_EQ(statvfs(folder.c_str(), &disk), 0);
  const unsigned long long free = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
  ASSERT_GT(free, left);
  const int fd = open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const std::vector<char> block(4096, 'f');
  for (unsigned long long n = 0; n + block.size() <= free - left; n += block.size())
    ASSERT_EQ(write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
  close(fd);
}

class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_);
    std::string why;
    mount_ = TestMount::Tmpfs(folder_, 512 * 1024, why);
    if (!mount_) GTEST_SKIP() << "a full disk needs a small tmpfs (" << why << ")";
    Log log;
    SqlitePreferences store(file_, log);
    store.SetInt("car1", 1);
  }
  void TearDown() override { mount_.reset(); }

  int StoredBalance() {
    Log log;
    LogCapture capture(log);
    SqlitePreferences reopened(file_, log);
    EXPECT_TRUE(capture.lines().empty()) << Join(capture);
    EXPECT_EQ(reopened.GetInt("car1"), 1);
    return reopened.GetInt("save");
  }

  TempFolder root_;
  fs::path folder_ = root_.path() / "data";
  fs::path file_ = folder_ / "preferences.sqlite3";
  std::unique_ptr<TestMount> mount_;
};

// Each commit lengthens the journal; with 96 KB free it fills the disk after a few, and only
// folding the journal back into the file makes room for the next.
TEST_F(FullDiskTest, EveryWriteLandsWhileFoldingTheJournalBackMakesRoom) {
  LeaveFree(folder_, 96 * 1024);
  if (HasFatalFailure()) return;
  Log log;
  LogCapture capture(log);
  {
    SqlitePreferences store(file_, log);
    for (int coins = 100; coins <= 40000; coins += 100) store.SetInt("save", coins);
    EXPECT_TRUE(capture.lines().empty()) << Join(capture);
  }
  EXPECT_TRUE(capture.lines().empty()) << Join(capture);
  EXPECT_EQ(StoredBalance(), 40000);
}

// A disk with no byte free: the writes wait in memory, told once, and land once the disk has
// room, with the next write or at the latest when the store closes.
TEST_F(FullDiskTest, WhatWaitedInMemoryLandsOnceTheDiskHasRoom) {
  for (bool another_write : {true, false}) {
    SCOPED_TRACE(another_write ? "with the next write" : "on closing");
    Log log;
    LogCapture capture(log);
    {
      SqlitePreferences store(file_, log);
      store.SetInt("save", 1);
      testing::FillDisk(folder_);
      if (HasFatalFailure()) return;
      // Enough to need room that folding the journal back can't make.
      const int round = another_write ? 0 : 1;  // each round writes values new to the store
      for (int coins = 100; coins <= 20000; coins += 100)
        store.SetInt("balance " + std::to_string(coins), coins + round);
      store.SetInt("save", 123456);
      EXPECT_EQ(store.GetInt("save"), 123456);
      ASSERT_EQ(capture.lines().size(), 1u) << Join(capture);
      std::string named = "'";
      named += file_.string();
      named += "' (database or disk is full)";
      EXPECT_NE(capture.lines()[0].text.find(named), std::string::npos) << capture.lines()[0].text;
      fs::remove(folder_ / "filler");
      if (another_write) {
        store.SetFloat("volume", 0.5f);
        EXPECT_TRUE(store.persistent());
        ASSERT_EQ(capture.lines().size(), 2u) << Join(capture);
        EXPECT_NE(capture.lines()[1].text.find("works again"), std::string::npos);
      }
    }
    // Closing saved what waited: it says so, unless the next write had.
    ASSERT_EQ(capture.lines().size(), 2u) << Join(capture);
    EXPECT_NE(capture.lines()[1].text.find("works again"), std::string::npos);
    EXPECT_EQ(StoredBalance(), 123456);
    Log check_log;
    SqlitePreferences check(file_, check_log);
    EXPECT_EQ(check.GetInt("balance 20000"), 20000 + (another_write ? 0 : 1));
  }
}

}  // namespace
}  // namespace host
