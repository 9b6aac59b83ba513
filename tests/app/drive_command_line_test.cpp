// The real `drive` on its command line: what a player sees (status and lines) and what ends up
// on disk, for data folders given every way and arguments that try to break a line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/log.h"
#include "host/temporary_folder.h"
#include "host_sqlite/folder_lock.h"
#include "host_sqlite/sqlite_preferences.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* what;
  std::function<void(const fs::path& work)> setup;  // may be empty
  // "{work}" in these stands for the working folder.
  std::vector<std::string> args;
  int status;
  std::vector<std::string> errors;  // word for word
  // The store the run must leave, relative to the working folder, holding the garage's
  // balance after its purchase; empty: no store anywhere.
  std::string store;
  std::function<void(const fs::path& work)> after = {};  // more checks on disk
};

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Runs drive with `args` in `work`; returns its exit status, or -1 when it did not exit.
int RunDrive(const fs::path& work, const std::vector<std::string>& args, const fs::path& out,
             const fs::path& err) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv = {const_cast<char*>(DRIVE_EXECUTABLE)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // A run that draws loads Mesa, whose threads LeakSanitizer's check at exit can trip over
    // (its tracer crashes); the game's own code is leak-checked by the headless runs.
    for (const std::string& arg : args) {
      if (arg != "--screenshot" && arg != "--beauty-shots") continue;
      const char* asan = getenv("ASAN_OPTIONS");
      const std::string options = std::string(asan ? asan : "") + (asan ? ":" : "") + "detect_leaks=0";
      setenv("ASAN_OPTIONS", options.c_str(), 1);
      break;
    }
    int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out_fd < 0 || err_fd < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0 ||
        chdir(work.c_str()) != 0)
      _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void Check(const Case& c) {
  SCOPED_TRACE(c.what);
  host::TemporaryFolder root("drive-test");
  const fs::path work = root.path() / "work";
  fs::create_directories(work);
  if (c.setup) c.setup(work);
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(Replaced(arg, "{work}", work));
  const int status = RunDrive(work, args, root.path() / "out", root.path() / "err");
  EXPECT_EQ(status, c.status);
  std::vector<std::string> expected;
  for (const std::string& line : c.errors) expected.push_back(Replaced(line, "{work}", work));
  EXPECT_EQ(Lines(root.path() / "err"), expected);
  if (c.after) c.after(work);

  std::vector<fs::path> stores;
  for (const auto& entry : fs::recursive_directory_iterator(root.path()))
    if (entry.path().filename() == "preferences.sqlite3") stores.push_back(entry.path());
  if (c.store.empty()) {
    EXPECT_TRUE(stores.empty()) << stores[0];
    return;
  }
  const fs::path store = (work / c.store).lexically_normal();
  ASSERT_EQ(stores.size(), 1u);
  EXPECT_EQ(stores[0], store);
  host::Log log;
  host::LogCapture capture(log);
  host::SqlitePreferences preferences(store, log);
  EXPECT_EQ(preferences.GetInt("save"), 80000);
  EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0].text;
}

const std::vector<std::string> kGarage = {"--autoplay", "garage", "--data-dir"};

std::vector<std::string> GarageIn(const std::string& folder) {
  std::vector<std::string> args = kGarage;
  args.push_back(folder);
  return args;
}

TEST(DriveCommandLineTest, RelativeDataFolderIsInTheWorkingFolder) {
  const Case cases[] = {
      {"a name", {}, GarageIn("saves"), 0, {}, "saves/preferences.sqlite3"},
      {"with the option's = form",
       {},
       {"--autoplay", "garage", "--data-dir=saves"},
       0,
       {},
       "saves/preferences.sqlite3"},
      {"two levels, none there yet",
       {},
       GarageIn("games/drive"),
       0,
       {},
       "games/drive/preferences.sqlite3"},
      {"through the parent", {}, GarageIn("./../saves"), 0, {}, "../saves/preferences.sqlite3"},
      {"an existing folder",
       [](const fs::path& work) { fs::create_directory(work / "saves"); },
       GarageIn("saves/"),
       0,
       {},
       "saves/preferences.sqlite3"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(DriveCommandLineTest, DataFolderNamingAFileIsABadArgument) {
  auto notes = [](const fs::path& work) { WriteFile(work / "notes", "lap times"); };
  auto notes_kept = [](const fs::path& work) {
    std::ifstream in(work / "notes");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "lap times");
  };
  const Case cases[] = {
      {"a file",
       notes,
       GarageIn("notes"),
       2,
       {"drive: --data-dir 'notes' is a file, not a folder"},
       "",
       notes_kept},
      {"a file, absolute",
       notes,
       GarageIn("{work}/notes"),
       2,
       {"drive: --data-dir '{work}/notes' is a file, not a folder"},
       "",
       notes_kept},
      {"a device",
       {},
       GarageIn("/dev/null"),
       2,
       {"drive: --data-dir '/dev/null' is a file, not a folder"},
       ""},
      {"a link to a file",
       [&](const fs::path& work) {
         notes(work);
         fs::create_symlink("notes", work / "link");
       },
       GarageIn("link"),
       2,
       {"drive: --data-dir 'link' is a file, not a folder"},
       "",
       notes_kept},
      // Not a bad argument: the path is a folder's, which the store cannot make. The garage
      // plays on in memory.
      {"a folder below a file",
       notes,
       GarageIn("notes/saves"),
       0,
       {"error: Preferences: cannot create the folder '{work}/notes/saves' (Not a directory); "
        "changes cannot be saved: keeping them in memory and saving them once writing works "
        "again"},
       "",
       notes_kept},
  };
  for (const Case& c : cases) Check(c);
}

// A store whose second page is overwritten, so that SQLite's check reports over two lines.
void MakeDamagedStore(const fs::path& folder) {
  fs::create_directories(folder);
  const fs::path file = folder / "preferences.sqlite3";
  {
    host::Log log;
    host::SqlitePreferences store(file, log);
    for (int i = 0; i < 300; ++i) store.SetInt("volume of engine sound " + std::to_string(i), i);
  }
  std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
  bytes.seekp(4096);
  bytes << std::string(100, '\xff');
}

// As image tools do, a picture goes into a folder that is there, and none is made.
TEST(DriveCommandLineTest, APictureGoesOnlyIntoAFolderThatIsThere) {
  const std::vector<std::string> shot = {"--frames", "1", "--size", "8x8", "--screenshot"};
  auto with = [&](const std::string& path) {
    std::vector<std::string> args = shot;
    args.push_back(path);
    return args;
  };
  auto written = [](const char* file) {
    return [file](const fs::path& work) { EXPECT_TRUE(fs::is_regular_file(work / file)); };
  };
  const Case cases[] = {
      {"the working folder", {}, with("shot.png"), 0, {}, "", written("shot.png")},
      {"a folder that is there",
       [](const fs::path& work) { fs::create_directory(work / "shots"); },
       with("shots/shot.png"),
       0,
       {},
       "",
       written("shots/shot.png")},
      {"a folder that is not there",
       {},
       with("shots/shot.png"),
       2,
       {"drive: cannot write 'shots/shot.png': No such file or directory"},
       "",
       [](const fs::path& work) { EXPECT_FALSE(fs::exists(work / "shots")); }},
      {"two levels that are not there, named whole",
       {},
       with("{work}/no such/folder/shot.png"),
       2,
       {"drive: cannot write '{work}/no such/folder/shot.png': No such file or directory"},
       "",
       [](const fs::path& work) { EXPECT_FALSE(fs::exists(work / "no such")); }},
  };
  for (const Case& c : cases) Check(c);
}

TEST(DriveCommandLineTest, EveryMessageIsOneLine) {
  const Case cases[] = {
      {"a line break in an autoplay's name",
       {},
       {"--autoplay", "garage\nerror: forged"},
       2,
       {"drive: unknown autoplay 'garage\\nerror: forged' (see --help)"},
       ""},
      {"a terminal escape in an option",
       {},
       {"--fly\x1b[2J\r\t"},
       2,
       {"drive: unknown option '--fly\\x1b[2J\\r\\t' (see --help)"},
       ""},
      {"a line break in a file named as the data folder",
       [](const fs::path& work) { WriteFile(work / "a\nb", ""); },
       GarageIn("a\nb"),
       2,
       {"drive: --data-dir 'a\\nb' is a file, not a folder"},
       ""},
      {"a line break in a data folder the store cannot make",
       [](const fs::path& work) { WriteFile(work / "notes", ""); },
       GarageIn("notes/a\nb"),
       0,
       {"error: Preferences: cannot create the folder '{work}/notes/a\\nb' (Not a directory); "
        "changes cannot be saved: keeping them in memory and saving them once writing works "
        "again"},
       ""},
      {"a line break in the picture's path",
       [](const fs::path& work) { WriteFile(work / "notes", ""); },
       {"--frames", "1", "--size", "8x8", "--screenshot", "{work}/notes/a\nb.png"},
       2,
       {"drive: cannot write '{work}/notes/a\\nb.png': Not a directory"},
       ""},
      {"a line break in the capture's folder",
       [](const fs::path& work) { WriteFile(work / "notes", ""); },
       {"--beauty-shots", "0.1", "--size", "8x8", "--out", "{work}/notes/a\nb"},
       1,
       {"drive: cannot write into '{work}/notes/a\\nb': Not a directory"},
       ""},
      {"a terminal escape in a number",
       {},
       {"--frame-rate", "6\x1b]0;owned\x07"},
       2,
       {"drive: --frame-rate needs frames per second, 1 to 1000, not '6\\x1b]0;owned\\x07'"},
       ""},
      {"a damaged store",
       [](const fs::path& work) { MakeDamagedStore(work / "saves"); },
       GarageIn("saves"),
       0,
       {"error: Preferences: '{work}/saves/preferences.sqlite3' is damaged (*** in database main "
        "***; Page 2: btreeInitPage() returns error code 11); moved it to "
        "'{work}/saves/preferences.sqlite3.damaged-1' and starting with no preferences"},
       "saves/preferences.sqlite3",
       [](const fs::path& work) {
         EXPECT_GT(fs::file_size(work / "saves" / "preferences.sqlite3.damaged-1"), 4096u);
       }},
  };
  for (const Case& c : cases) Check(c);
}

// Another game on the same folder, played by a child process that takes the game's lock and
// then waits to be killed: the test goes on once the child says it holds the lock.
class OtherGame {
 public:
  explicit OtherGame(const fs::path& folder) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      host::FolderLock::Outcome outcome;
      std::string why;
      auto lock = host::FolderLock::Take(folder, "preferences.lock", outcome, why);
      char held = lock ? 'y' : 'n';
      if (write(ready[1], &held, 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(ready[1]);
    char held = 'n';
    holds_ = read(ready[0], &held, 1) == 1 && held == 'y';
    close(ready[0]);
  }
  ~OtherGame() { Kill(); }
  bool holds() const { return holds_; }
  // Dies as a game killed with kill -9 does: nothing of its own runs.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool holds_ = false;
};

TEST(DriveCommandLineTest, OneGameAtATimeOnADataFolder) {
  host::TemporaryFolder root("drive-test");
  const fs::path work = root.path() / "work";
  const fs::path saves = work / "saves";
  fs::create_directories(saves);
  const fs::path out = root.path() / "out", err = root.path() / "err";
  OtherGame other(saves);
  ASSERT_TRUE(other.holds());
  // Nothing is read or written: no store is even made.
  EXPECT_EQ(RunDrive(work, GarageIn("saves"), out, err), 2);
  EXPECT_FALSE(fs::exists(saves / "preferences.sqlite3"));
  EXPECT_EQ(Lines(err),
            std::vector<std::string>{"drive: '" + saves.string() +
                                     "' is in use by another running game"});
  EXPECT_TRUE(Lines(out).empty());
  // A game killed with kill -9 leaves no lock behind.
  other.Kill();
  EXPECT_EQ(RunDrive(work, GarageIn("saves"), out, err), 0);
  EXPECT_TRUE(Lines(err).empty()) << Lines(err)[0];
  host::Log log;
  host::SqlitePreferences store(saves / "preferences.sqlite3", log);
  EXPECT_EQ(store.GetInt("save"), 80000);
  // Autoplays on their own temporary stores never meet each other's lock.
  OtherGame on_temporary(saves);
  EXPECT_EQ(RunDrive(work, {"--autoplay", "garage"}, out, err), 0);
}

// Coins bought and earned in two games on one folder: the second starts in the open world.
TEST(DriveCommandLineTest, AGameThatStartsInTheOpenWorldKeepsTheStoredCoins) {
  host::TemporaryFolder root("drive-test");
  const fs::path out = root.path() / "out", err = root.path() / "err";
  ASSERT_EQ(RunDrive(root.path(), GarageIn("s"), out, err), 0);
  ASSERT_EQ(RunDrive(root.path(), {"--autoplay", "mission", "--data-dir", "s"}, out, err), 0);
  host::Log log;
  host::SqlitePreferences store(root.path() / "s" / "preferences.sqlite3", log);
  EXPECT_EQ(store.GetInt("save"), 80000 + 5000);
}

TEST(DriveCommandLineTest, AStorePathThatIsNoFileIsRefusedWithoutReadingIt) {
  struct OddCase {
    const char* what;
    std::function<bool(const fs::path& store)> make;
    const char* kind;
  } cases[] = {
      {"a FIFO", [](const fs::path& p) { return mkfifo(p.c_str(), 0644) == 0; }, "a FIFO"},
      {"a socket",
       [](const fs::path& p) {
         int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         if (p.native().size() >= sizeof address.sun_path) return false;
         std::strcpy(address.sun_path, p.c_str());
         bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         close(fd);
         return bound;
       },
       "a socket"},
      {"a link to a device",
       [](const fs::path& p) {
         fs::create_symlink("/dev/zero", p);
         return true;
       },
       "a device"},
  };
  for (const OddCase& c : cases) {
    SCOPED_TRACE(c.what);
    host::TemporaryFolder root("drive-test");
    const fs::path saves = root.path() / "s";
    fs::create_directories(saves);
    const fs::path store = saves / "preferences.sqlite3";
    ASSERT_TRUE(c.make(store));
    // A FIFO that is read waits for a writer for ever: the test would hang here, not fail.
    EXPECT_EQ(RunDrive(root.path(), GarageIn("s"), root.path() / "out", root.path() / "err"), 2);
    EXPECT_EQ(Lines(root.path() / "err"),
              std::vector<std::string>{"drive: '" + store.string() + "' is " + c.kind +
                                       ", not a preferences file"});
  }
}

TEST(DriveCommandLineTest, TheStoreItselfNeverOpensAFifo) {
  host::TemporaryFolder root("drive-test");
  const fs::path store = root.path() / "preferences.sqlite3";
  for (const char* at : {"", "-wal"}) {
    SCOPED_TRACE(std::string("a FIFO at the store") + at);
    fs::remove_all(root.path());
    fs::create_directories(root.path());
    const fs::path fifo = fs::path(store.string() + at);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    host::Log log;
    host::LogCapture capture(log);
    host::SqlitePreferences preferences(store, log);
    preferences.SetInt("save", 5);
    EXPECT_EQ(preferences.GetInt("save"), 5);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text, "Preferences: '" + fifo.string() +
                                           "' is a FIFO, not a preferences file; keeping "
                                           "preferences in memory only");
  }
}

}  // namespace

namespace {

std::string Text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The drag race as the autoplay drives it: kept as the best run, replayed to the same bits,
// raced as a ghost the second time; a damaged copy is refused with one line.
TEST(DriveCommandLineTest, ABestRunIsKeptReplayedRacedAsAGhostAndADamagedOneRefused) {
  host::TemporaryFolder root("drive-test");
  const fs::path work = root.path() / "work";
  fs::create_directories(work);
  const fs::path out = root.path() / "out", err = root.path() / "err";
  const std::vector<std::string> race = {"--autoplay", "drag", "--data-dir", "saves"};
  ASSERT_EQ(RunDrive(work, race, out, err), 0) << Text(err);
  const fs::path run = work / "saves" / "best_drag.run";
  ASSERT_TRUE(fs::exists(run));
  EXPECT_TRUE(fs::exists(work / "saves" / "best_drag.ghost"));
  // Some 20 s of racing: at most 2 KB for every 10 s.
  EXPECT_LE(fs::file_size(run), 4096u);

  EXPECT_EQ(RunDrive(work, {"--replay", "saves/best_drag.run"}, out, err), 0) << Text(err);
  EXPECT_NE(Text(out).find("the replay ends as recorded, to the last bit"), std::string::npos)
      << Text(out);

  ASSERT_EQ(RunDrive(work, race, out, err), 0) << Text(err);
  EXPECT_NE(Text(out).find("ghost: racing the best run of best_drag"), std::string::npos);

  const std::string whole = Text(run);
  WriteFile(work / "cut.run", whole.substr(0, whole.size() / 2));
  EXPECT_EQ(RunDrive(work, {"--replay", "cut.run"}, out, err), 2);
  EXPECT_EQ(Lines(err), std::vector<std::string>{"drive: cannot replay: 'cut.run' is damaged or "
                                                 "cut short (its checksum does not match)"});
}

// The missions autoplay twice on one folder: the best times are reported after the first, every
// mission's ghost is raced in the second, and a mission's kept run replays to the same bits.
TEST(DriveCommandLineTest, TheMissionsTwiceRaceEveryGhostAndAKeptMissionReplays) {
  host::TemporaryFolder root("drive-test");
  const fs::path work = root.path() / "work";
  fs::create_directories(work);
  const fs::path out = root.path() / "out", err = root.path() / "err";
  const std::vector<std::string> missions = {"--autoplay", "missions", "--data-dir", "saves"};
  ASSERT_EQ(RunDrive(work, missions, out, err), 0) << Text(err);
  EXPECT_NE(Text(out).find("autoplay: best times kept: waterfront "), std::string::npos);
  ASSERT_EQ(RunDrive(work, missions, out, err), 0) << Text(err);
  const std::string second = Text(out);
  for (const char* key : {"best_waterfront", "best_mountain", "best_city", "best_airport",
                          "best_race_arena", "best_time_trial"})
    EXPECT_NE(second.find(std::string("ghost: racing the best run of ") + key), std::string::npos)
        << key;
  EXPECT_EQ(RunDrive(work, {"--replay", "saves/best_waterfront.run"}, out, err), 0) << Text(err);
  EXPECT_NE(Text(out).find("to the last bit"), std::string::npos) << Text(out);
}

}  // namespace

