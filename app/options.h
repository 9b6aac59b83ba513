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
};

// Parses argv[1..]. On a bad argument, returns nothing and sets `error` to one line that
// names it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The --help text; `autoplays` lists "name  summary" lines.
std::string HelpText(const std::vector<std::string>& autoplays);

}  // namespace app
