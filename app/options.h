#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asked for.
struct Options {
  bool help = false;
  std::string autoplay;  // empty: the windowed game
  std::string data_dir;  // empty: the player's data folder
  // --screenshot: draw `scene` off-screen for `frames` frames and write the last as a PNG.
  std::string screenshot;  // empty: no screenshot
  int scene = 0;
  int frames = 60;
  int width = 1280, height = 720;
  // --beauty-shots: record `beauty_seconds` of a scene as an image sequence under `out`.
  double beauty_seconds = 0;  // 0: no sequence
  std::string out;            // empty: the working folder
  bool scene_given = false;   // --scene was on the command line
  bool size_given = false;    // --size was on the command line
};

// Parses argv[1..]. On a bad argument, returns nothing and sets `error` to one line that
// names it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The --help text; `autoplays` lists "name  summary" lines.
std::string HelpText(const std::vector<std::string>& autoplays);

}  // namespace app
