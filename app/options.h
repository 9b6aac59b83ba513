#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/log.h"

namespace app {

// What the command line asked for.
struct Options {
  bool help = false;
  std::string autoplay;  // empty: the windowed game
  std::string replay;    // --replay: a recorded run to play again headless; empty: none
  std::string data_dir;  // empty: the player's data folder
  // --screenshot: draw `scene` off-screen for `frames` frames and write the last as a PNG.
  std::string screenshot;  // empty: no screenshot
  int scene = 0;
  int frames = 60;
  int width = 1280, height = 720;
  // The window game: full screen at the desktop's size instead of a window of width x height.
  bool fullscreen = false;
  // Above 0: the frame rate the loop keeps, whatever the scenes ask for.
  int frame_rate = 0;
  // Print the frames of each second.
  bool report_fps = false;
  // Print what the interface shows each time it changes (the window game).
  bool report_screen = false;
  // The least pressing lines of the game's log that the console shows.
  host::LogLevel log_level = host::LogLevel::kInfo;
  // --beauty-shots: record `beauty_seconds` of a scene as an image sequence under `out`.
  double beauty_seconds = 0;  // 0: no sequence
  std::string out;            // empty: the working folder
  bool scene_given = false;   // --scene was on the command line
  bool size_given = false;    // --size was on the command line
  // --moment: the moment of play to reach before the picture (its scene replaces `scene`).
  std::string moment;
  // --sound-out: the wave file the run's sound is mixed into; empty: the run's own output.
  std::string sound_out;
};

// Parses argv[1..]. On a bad argument, returns nothing and sets `error` to one line that
// names it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The folder that --data-dir names, relative to the working folder as with any command-line
// tool. One that names something other than a folder is a bad argument: returns nothing and
// sets `error` to one line. A folder that doesn't exist, or can't be written, is the store's to
// create or to report.
std::optional<std::filesystem::path> DataFolder(const std::string& data_dir, std::string& error);

// Whether the folder that the picture `path` goes into is there. A picture goes into a folder
// that exists, as image tools write theirs; none is made. When it is missing or no folder,
// returns false and sets `error` to one line naming the whole path. Whether it can be written
// is the write's to tell.
bool PictureFolderExists(const std::string& path, std::string& error);

// Values echoed in a line longer than this show their first `kLongestEcho` characters and a
// mark saying how many more there were.
inline constexpr size_t kLongestEcho = 200;
// A path is echoed whole up to the longest the system opens (PATH_MAX): the player must see
// which one failed.
inline constexpr size_t kLongestPath = 4096;

// `text` with control characters escaped (\n, \t, \r, \xNN), to echo an argument on one line
// that no newline inside it can break, cut past `longest` characters with a mark. Every value
// and path that a line of the game's command line echoes goes through here.
std::string Printable(std::string_view text, size_t longest = kLongestEcho);

// The --help text; `autoplays` lists "name  summary" lines.
std::string HelpText(const std::vector<std::string>& autoplays);

}  // namespace app
