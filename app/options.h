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
  // --moment: the moment of play to reach before the picture (its scene replaces `scene`).
  std::string moment;
};

// Parses argv[1..]. On a bad argument, returns nothing and sets `error` to one line that
// names it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The --help text; `autoplays` lists "name  summary" lines.
std::string HelpText(const std::vector<std::string>& autoplays);

}  // namespace app
