// Kills a process that is saving, over and over, and checks what survives.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host/log.h"
#include "host_sqlite/sqlite_preferences.h"
#include "sqlite_test_helpers.h"

namespace host {
namespace {

// The forked writer: saves first, first + 1, ... under "save" and sends each value down `fd`
// once SetInt has returned, until killed. Any log line means something went wrong: it stops
// without reporting. Never returns into the test framework.
[[noreturn]] void SaveUntilKilled(const std::string& file, int first, int fd) {
  Log log;
  bool logged = false;
  log.AddSink([&](LogLevel, std::string_view line) {
    std::fprintf(stderr, "writer: %.*s\n", static_cast<int>(line.size()), line.data());
    logged = true;
  });
  SqlitePreferences store(file, log);
  for (int value = first; !logged; ++value) {
    store.SetInt("save", value);
    if (logged || write(fd, &value, sizeof value) != sizeof value) break;
  }
  _exit(3);
}

// Reads whole values from the writer's pipe, after `reported`. With `until_one`, returns once
// there is at least one; otherwise reads until the writer's end is closed.
void ReadReports(int fd, bool until_one, std::string& pending, std::vector<int>& reported) {
  char buffer[4096];
  while (!(until_one && !reported.empty())) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    pending.append(buffer, static_cast<size_t>(n));
    for (; pending.size() >= sizeof(int); pending.erase(0, sizeof(int))) {
      int value;
      pending.copy(reinterpret_cast<char*>(&value), sizeof value);
      reported.push_back(value);
    }
  }
}

// No opened store may be alive in this process when it forks: SQLite's file locks don't
// survive into a child. Each round's store is closed before the next fork.
TEST(SqlitePreferencesCrashTest, KilledWriterLeavesTheLastOrNextValue) {
  constexpr int kRounds = 300;
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay_us(0, 10'000);

  testing::TempFolder folder;
  const std::string file = (folder.path() / "drive" / "preferences.db").string();
  int on_disk = 0;  // what the last check found
  int saving_rounds = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Most rounds kill while saving; every eighth may kill while the writer opens the store.
    const bool while_saving = round % 8 != 0;
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipe_fds[0]);
      SaveUntilKilled(file, on_disk + 1, pipe_fds[1]);
    }
    close(pipe_fds[1]);

    std::string pending;
    std::vector<int> reported;
    if (while_saving) ReadReports(pipe_fds[0], true, pending, reported);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ReadReports(pipe_fds[0], false, pending, reported);
    close(pipe_fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, status " << status;
    if (while_saving) {
      ASSERT_FALSE(reported.empty());
      ++saving_rounds;
    }
    for (size_t i = 0; i < reported.size(); ++i)
      ASSERT_EQ(reported[i], on_disk + 1 + static_cast<int>(i));

    const int last_reported = reported.empty() ? on_disk : reported.back();
    Log log;
    LogCapture capture(log);
    SqlitePreferences store(file, log);
    ASSERT_TRUE(capture.lines().empty()) << capture.lines()[0].text;
    const int found = store.GetInt("save");
    // The writer may have committed one more value and been killed before reporting it.
    ASSERT_TRUE(found == last_reported || found == last_reported + 1)
        << "found " << found << ", last reported " << last_reported;
    on_disk = found;
  }
  EXPECT_GE(on_disk, saving_rounds);
}

}  // namespace
}  // namespace host
