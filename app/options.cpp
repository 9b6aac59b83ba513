#include "options.h"

#include <charconv>

namespace app {
namespace {

// A whole decimal number in [low, high], or nothing.
std::optional<int> Number(const std::string& text, int low, int high) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high)
    return std::nullopt;
  return v;
}

constexpr int kMaxSide = 16384;

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](const char* name) -> std::optional<std::string> {
      std::string prefix = std::string(name) + "=";
      if (arg.rfind(prefix, 0) == 0) return arg.substr(prefix.size());
      if (i + 1 < args.size()) return args[++i];
      error = std::string(name) + " needs a value";
      return std::nullopt;
    };
    auto is = [&](const char* name) {
      return arg == name || arg.rfind(std::string(name) + "=", 0) == 0;
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (is("--autoplay")) {
      auto v = value("--autoplay");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--autoplay needs a name";
        return std::nullopt;
      }
      options.autoplay = *v;
    } else if (is("--data-dir")) {
      auto v = value("--data-dir");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      options.data_dir = *v;
    } else if (is("--screenshot")) {
      auto v = value("--screenshot");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--screenshot needs a file name";
        return std::nullopt;
      }
      options.screenshot = *v;
    } else if (is("--scene")) {
      auto v = value("--scene");
      if (!v) return std::nullopt;
      auto n = Number(*v, 0, 99);
      if (!n) {
        error = "--scene needs a scene number, not '" + *v + "'";
        return std::nullopt;
      }
      options.scene = *n;
    } else if (is("--frames")) {
      auto v = value("--frames");
      if (!v) return std::nullopt;
      auto n = Number(*v, 1, 1000000);
      if (!n) {
        error = "--frames needs a count of at least 1, not '" + *v + "'";
        return std::nullopt;
      }
      options.frames = *n;
    } else if (is("--moment")) {
      auto v = value("--moment");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--moment needs a name (see --help)";
        return std::nullopt;
      }
      options.moment = *v;
    } else if (is("--size")) {
      auto v = value("--size");
      if (!v) return std::nullopt;
      size_t x = v->find('x');
      std::optional<int> w, h;
      if (x != std::string::npos) {
        w = Number(v->substr(0, x), 1, kMaxSide);
        h = Number(v->substr(x + 1), 1, kMaxSide);
      }
      if (!w || !h) {
        error = "--size needs WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(kMaxSide) +
                ", not '" + *v + "'";
        return std::nullopt;
      }
      options.width = *w;
      options.height = *h;
    } else {
      error = "unknown option '" + arg + "' (see --help)";
      return std::nullopt;
    }
  }
  return options;
}

std::string HelpText(const std::vector<std::string>& autoplays) {
  std::string text =
      "usage: drive [--autoplay NAME] [--data-dir FOLDER]\n"
      "       drive --screenshot FILE [--scene N | --moment NAME] [--frames N] [--size WxH]\n"
      "\n"
      "A driving game: a garage with five cars, an open world with timed checkpoint missions,\n"
      "and a drag race.\n"
      "\n"
      "  --autoplay NAME    run one part of the game headless, playing itself, and print the\n"
      "                     log; the exit status is 0 when the run reached its goal\n"
      "  --data-dir FOLDER  keep the player's data (coins, owned cars, settings) in FOLDER\n"
      "                     instead of $XDG_DATA_HOME/drive (or ~/.local/share/drive);\n"
      "                     autoplays use a fresh temporary store unless this is given\n"
      "  --screenshot FILE  run a scene off-screen (no display needed) and write its last frame\n"
      "                     to FILE as a PNG; the exit status is 2 when that cannot be done\n"
      "  --scene N          the scene to draw: 0 garage (default), 1 drag race, 4 open world\n"
      "  --frames N         frames to run first, each 1/60 s (default 60)\n"
      "  --size WxH         the picture's size in pixels (default 1280x720)\n"
      "  --moment NAME      play to a moment first (its scene, then its play; see below)\n"
      "  --help             show this text\n"
      "\n"
      "autoplays:\n";
  for (const std::string& line : autoplays) text += "  " + line + "\n";
  return text;
}

}  // namespace app
