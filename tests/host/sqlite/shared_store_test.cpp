// Several games on one store at once: none may fail to open it, fail a write or lose one.
#include <gtest/gtest.h>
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

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What a game tells the test when it is done.
struct Report {
  int last_saved = 0;  // the last value SetInt returned from without a word in the log
  int lines = 0;       // log lines: any one is a failure
};

// The forked game: waits for `start` to close, opens the store and saves 1, 2, 3, ... under
// its own key for `duration` (at least once), pausing a little as a game between saves, then
// closes it and writes its report to `out`. Never returns into the test framework.
[[noreturn]] void Play(const fs::path& file, int game, std::chrono::milliseconds duration,
                       int start, int out) {
  char go;
  if (read(start, &go, 1) != 0) _exit(3);
  Report report;
  {
    Log log;
    log.AddSink([&](LogLevel, std::string_view line) {
      std::fprintf(stderr, "game %d: %.*s\n", game, static_cast<int>(line.size()), line.data());
      ++report.lines;
    });
    SqlitePreferences store(file, log);
    std::minstd_rand random(static_cast<unsigned>(game));
    const auto until = std::chrono::steady_clock::now() + duration;
    for (int value = 1; report.lines == 0; ++value) {
      store.SetInt("game " + std::to_string(game), value);
      if (report.lines == 0) report.last_saved = value;
      if (std::chrono::steady_clock::now() >= until) break;
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    }
  }
  _exit(write(out, &report, sizeof report) == sizeof report ? 0 : 4);
}

// No store may be open in this process when it forks: SQLite's locks don't pass to a child.
TEST(SharedStoreTest, GamesAtOnceNeitherFailNorLoseAWrite) {
  struct Case {
    const char* what;
    int games;
    int rounds;  // each on a fresh folder
    std::chrono::milliseconds duration;
  };
  const Case cases[] = {
      {"two games start at once on a fresh folder", 2, 100, 0ms},
      {"eight games save for five seconds", 8, 1, 5000ms},
  };
  for (const Case& c : cases) {
    for (int round = 0; round < c.rounds; ++round) {
      SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
      testing::TempFolder folder;
      const fs::path file = folder.path() / "drive" / "preferences.sqlite3";
      int start[2];
      ASSERT_EQ(pipe(start), 0);
      std::vector<pid_t> pids;
      std::vector<int> outs;
      for (int game = 0; game < c.games; ++game) {
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
          close(start[1]);
          close(out[0]);
          Play(file, game, c.duration, start[0], out[1]);
        }
        close(out[1]);
        pids.push_back(pid);
        outs.push_back(out[0]);
      }
      close(start[0]);
      close(start[1]);  // they all go

      std::vector<Report> reports(static_cast<size_t>(c.games));
      for (int game = 0; game < c.games; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        auto& report = reports[static_cast<size_t>(game)];
        EXPECT_EQ(read(outs[static_cast<size_t>(game)], &report, sizeof report),
                  static_cast<ssize_t>(sizeof report));
        close(outs[static_cast<size_t>(game)]);
        int status = 0;
        ASSERT_EQ(waitpid(pids[static_cast<size_t>(game)], &status, 0),
                  pids[static_cast<size_t>(game)]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(report.lines, 0) << "the game logged (see above)";
        EXPECT_GE(report.last_saved, 1);
      }

      Log log;
      LogCapture capture(log);
      SqlitePreferences store(file, log);
      EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0].text;
      for (int game = 0; game < c.games; ++game)
        EXPECT_EQ(store.GetInt("game " + std::to_string(game)),
                  reports[static_cast<size_t>(game)].last_saved)
            << "game " << game;
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace host
