/*
 * Turns the command line into an Options value and words the lines that tell the user what is
 * wrong with it. ParseOptions checks the form of each value as it goes and stops at the first bad
 * one, leaving a single line in error. It loads nothing, so whether a scene, moment or autoplay of
 * that name exists is left to the code that runs it. DataFolder and PictureFolderExists look at
 * the file system in a later step, before a game is assembled. Text from the user goes through
 * Printable on its way into an error line.
 */
#include "options.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "host/log.h"

namespace app {
namespace {

// A whole decimal number in [low, high], or nothing.
std::optional<int> Number(const std::string& text, int low, int high) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end check refuses trailing text: "12x" parses as 12 but stops before the x. Empty text, a
  // leading space or a plus sign is an error from from_chars, and so is a number too big for int.
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high)
    return std::nullopt;
  return v;
}

// A decimal number of seconds in (0, high], or nothing.
std::optional<double> Seconds(const std::string& text, double high) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The test is !(v > 0) rather than v <= 0 so that "nan", which from_chars accepts, is refused
  // too: comparisons with it are false. "inf" is stopped by the upper bound.
  if (ec != std::errc() || end != text.data() + text.size() || !(v > 0) || v > high)
    return std::nullopt;
  return v;
}

constexpr int kMaxSide = 16384;
// A day of frames is already far more than a disk holds at 4K.
constexpr double kMaxBeautySeconds = 86400;

}  // namespace

// Cuts first and escapes afterwards, so an escape sequence is never split. The limit therefore
// counts bytes of the original text, and the result may be longer than it.
std::string Printable(std::string_view text, size_t longest) {
  if (text.size() <= longest) return host::EscapeControlCharacters(text);
  // text[cut] is the first byte left out, and it exists because the text is longer than the limit.
  // With a limit of 2, an "a" followed by a two-byte character has a continuation byte at index 2,
  // so cut backs off to 1 and only the "a" is kept.
  size_t cut = longest;
  // Not inside a UTF-8 character: back off over its continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return host::EscapeControlCharacters(text.substr(0, cut)) + "... (" +
         std::to_string(text.size() - cut) + " more characters)";
}

// Resolves the path against the working folder as it is at the call, so the result still names the
// same place if that folder changes later. It creates nothing.
std::optional<std::filesystem::path> DataFolder(const std::string& data_dir, std::string& error) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(data_dir, ec);
  if (ec) {
    error = "cannot find the working folder for --data-dir '" + Printable(data_dir, kLongestPath) +
            "' (" +
            ec.message() + ")";
    return std::nullopt;
  }
  // No system opens a path this long, and every line that named it would run on for pages.
  if (folder.native().size() >= kLongestPath) {
    error = "--data-dir '" + Printable(data_dir, kLongestPath) + "' is too long to be a folder";
    return std::nullopt;
  }
  // A folder that can't be looked at (no permission on a parent, say) is left to the store.
  auto status = std::filesystem::status(folder, ec);
  // A folder that does not exist yet also sets ec and so passes here. status follows symbolic
  // links, so a link to a folder counts as one.
  if (!ec && status.type() != std::filesystem::file_type::directory) {
    error = "--data-dir '" + Printable(data_dir, kLongestPath) + "' is a file, not a folder";
    return std::nullopt;
  }
  return folder;
}

// Checks the folder alone, before the cost of assembling a game and drawing frames. A true result
// does not promise that the picture can be written.
bool PictureFolderExists(const std::string& path, std::string& error) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // A bare file name such as "shot.png" has an empty parent path, which stands for the working
  // folder.
  const auto status = std::filesystem::status(folder.empty() ? "." : folder, ec);
  if (status.type() == std::filesystem::file_type::directory) return true;
  // The folder's name is a file's.
  if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
  error = "cannot write '" + Printable(path, kLongestPath) + "': " + ec.message();
  return false;
}

// Expects the arguments without the program's name. An option given twice keeps its last value,
// and which run wins when several are named is decided by the caller, not here.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Reads the value of the option at i, as "--size=WxH" or as the next argument. Call it once,
    // and only after is() has matched the same name, because the second form moves i on.
    auto value = [&](const char* name) -> std::optional<std::string> {
      std::string prefix = std::string(name) + "=";
      if (arg.rfind(prefix, 0) == 0) return arg.substr(prefix.size());
      // The next argument is taken whatever it looks like, even when it starts with dashes. The
      // loop's own ++i then steps past it.
      if (i + 1 < args.size()) return args[++i];
      error = std::string(name) + " needs a value";
      return std::nullopt;
    };
    // Demands the whole name or the name with "=", so that one option is not taken for a longer
    // one that begins the same way.
    auto is = [&](const char* name) {
      return arg == name || arg.rfind(std::string(name) + "=", 0) == 0;
    };
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a bad option beside --help still ends in an error.
      options.help = true;
    } else if (is("--autoplay")) {
      auto v = value("--autoplay");
      if (!v) return std::nullopt;
      // An empty name, as from "--autoplay=", must stop here: main reads an empty field as an
      // option not given and would open the window instead. The same holds for --replay and
      // --screenshot.
      if (v->empty()) {
        error = "--autoplay needs a name";
        return std::nullopt;
      }
      options.autoplay = *v;
    } else if (is("--replay")) {
      auto v = value("--replay");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--replay needs a file";
        return std::nullopt;
      }
      options.replay = *v;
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
        error = "--scene needs a scene number, not '" + Printable(*v) + "'";
        return std::nullopt;
      }
      options.scene = *n;
      // Tells "--scene 0" apart from no --scene at all, which beauty shots need because their
      // default is the open world and not scene 0.
      options.scene_given = true;
    } else if (is("--frames")) {
      auto v = value("--frames");
      if (!v) return std::nullopt;
      auto n = Number(*v, 1, 1000000);
      if (!n) {
        error = "--frames needs a count of at least 1, not '" + Printable(*v) + "'";
        return std::nullopt;
      }
      options.frames = *n;
    } else if (arg == "--fullscreen") {
      // Flags are compared whole, so "--fullscreen=1" matches no branch and is reported as
      // unknown.
      options.fullscreen = true;
    } else if (arg == "--fps") {
      options.report_fps = true;
    } else if (arg == "--report-screen") {
      options.report_screen = true;
    } else if (is("--frame-rate")) {
      auto v = value("--frame-rate");
      if (!v) return std::nullopt;
      auto n = Number(*v, 1, 1000);
      if (!n) {
        error = "--frame-rate needs frames per second, 1 to 1000, not '";
        error += Printable(*v);
        error += "'";
        return std::nullopt;
      }
      options.frame_rate = *n;
    } else if (is("--sound-out")) {
      auto v = value("--sound-out");
      if (!v) return std::nullopt;
      // RecordSoundTo ignores an empty name, so the run would go on without the recording that was
      // asked for.
      if (v->empty()) {
        error = "--sound-out needs a file name";
        return std::nullopt;
      }
      options.sound_out = *v;
    } else if (is("--log")) {
      auto v = value("--log");
      if (!v) return std::nullopt;
      if (*v == "debug") {
        options.log_level = host::LogLevel::kDebug;
      } else if (*v == "info") {
        options.log_level = host::LogLevel::kInfo;
      } else if (*v == "error") {
        options.log_level = host::LogLevel::kError;
      } else {
        error = "--log needs debug, info or error, not '" + Printable(*v) + "'";
        return std::nullopt;
      }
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
      // Splits at the first x: "1280x720" gives "1280" and "720". In "1x2x3" the height is "2x3",
      // which Number refuses, and without an x both stay unset.
      size_t x = v->find('x');
      std::optional<int> w, h;
      if (x != std::string::npos) {
        w = Number(v->substr(0, x), 1, kMaxSide);
        h = Number(v->substr(x + 1), 1, kMaxSide);
      }
      if (!w || !h) {
        error = "--size needs WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(kMaxSide) +
                ", not '" + Printable(*v) + "'";
        return std::nullopt;
      }
      options.width = *w;
      options.height = *h;
      // Beauty shots keep the capture's own resolution unless this is set, since width and height
      // alone cannot show whether the user chose them.
      options.size_given = true;
    } else if (is("--beauty-shots")) {
      auto v = value("--beauty-shots");
      if (!v) return std::nullopt;
      auto seconds = Seconds(*v, kMaxBeautySeconds);
      // At 60 frames a second, 0.01 s is 0.6 of a frame and is refused, while 0.02 s is 1.2 and
      // passes. The left test must come first, as it guards the dereference.
      if (!seconds || *seconds * 60 < 1) {
        error = "--beauty-shots needs SECONDS of at least one frame (1/60) and at most " +
                std::to_string(static_cast<int>(kMaxBeautySeconds)) + ", not '" + Printable(*v) +
                "'";
        return std::nullopt;
      }
      options.beauty_seconds = *seconds;
    } else if (is("--out")) {
      auto v = value("--out");
      if (!v) return std::nullopt;
      // An empty folder means the working folder to RunBeautyShots, so it is refused rather than
      // read as the default.
      if (v->empty()) {
        error = "--out needs a folder";
        return std::nullopt;
      }
      options.out = *v;
    } else {
      error = "unknown option '" + Printable(arg) + "' (see --help)";
      return std::nullopt;
    }
  }
  return options;
}

// The text is fixed, apart from the lines passed in, so a new option or a changed default has to
// be written here as well as in the code that handles it.
std::string HelpText(const std::vector<std::string>& autoplays) {
  std::string text =
      "usage: drive [--data-dir FOLDER] [--size WxH | --fullscreen] [--frame-rate N] [--fps]\n"
      "             [--report-screen] [--log LEVEL] [--sound-out FILE.wav]\n"
      "       drive --autoplay NAME [--data-dir FOLDER]\n"
      "       drive --replay FILE\n"
      "       drive --screenshot FILE [--scene N | --moment NAME] [--frames N] [--size WxH]\n"
      "       drive --beauty-shots SECONDS [--scene N] [--size WxH] [--out FOLDER]\n"
      "\n"
      "A driving game: a garage with five cars, an open world with timed checkpoint missions,\n"
      "and a drag race. Without options it opens a window on the garage with the player's\n"
      "saved coins and cars.\n"
      "\n"
      "  --autoplay NAME    run one part of the game headless, playing itself, and print the\n"
      "                     log; the exit status is 0 when the run reached its goal\n"
      "  --replay FILE      play a recorded run (a best run kept in the data folder as\n"
      "                     best_....run) again headless on real physics; the exit status is 0\n"
      "                     when it ends with the recorded time and pose to the last bit\n"
      "  --data-dir FOLDER  keep the player's data (coins, owned cars, settings) in FOLDER\n"
      "                     instead of $XDG_DATA_HOME/drive (or ~/.local/share/drive);\n"
      "                     autoplays use a fresh temporary store unless this is given\n"
      "  --screenshot FILE  run a scene off-screen (no display needed) and write its last frame\n"
      "                     to FILE as a PNG; the exit status is 2 when that cannot be done\n"
      "  --beauty-shots SECONDS\n"
      "                     record SECONDS of a scene off-screen (no display needed) as an\n"
      "                     image sequence, 60 PNG frames a second, into a fresh folder\n"
      "                     BeautyShots/SCENE/I under --out; by default the open world with the\n"
      "                     car on an autopilot, 3840x2400; the exit status is 0 when every\n"
      "                     frame is written, 1 when the capture stopped on a failure\n"
      "  --scene N          the scene to start in or draw: 0 garage (default; 4 for\n"
      "                     --beauty-shots), 1 drag race, 2 and 3 free modes, 4 open world\n"
      "  --frames N         frames to run first, each 1/60 s (default 60)\n"
      "  --size WxH         the window's or the picture's size in pixels (default 1280x720;\n"
      "                     3840x2400 for --beauty-shots)\n"
      "  --out FOLDER       where --beauty-shots puts its BeautyShots folder (default: the\n"
      "                     working folder)\n"
      "  --fullscreen       play full screen at the desktop's size\n"
      "  --frame-rate N     keep the game at N frames per second (default: what the game asks\n"
      "                     for, 60, or the display's rate with vertical sync)\n"
      "  --fps              print the frames drawn in each second\n"
      "  --sound-out FILE   mix what a player would hear into FILE, a 16-bit stereo wave, at\n"
      "                     the game's own time per frame (any run: window, autoplay,\n"
      "                     screenshot, beauty shots); a FILE that cannot be written ends\n"
      "                     the run before it starts, with one line\n"
      "  --log LEVEL        what the console shows of the game's log: debug (everything,\n"
      "                     the scripts' traces too), info (the default) or error\n"
      "  --report-screen    print what the interface shows (its labels and the buttons a\n"
      "                     pointer can press, with their places) each time it changes\n"
      "  --moment NAME      with --screenshot: play to a moment first (its scene, then its\n"
      "                     play; see below)\n"
      "  --help             show this text\n"
      "\n"
      "autoplays:\n";
  // The caller's list also carries the moments, with an empty line and a heading between the two
  // groups; each entry gets the same indent.
  for (const std::string& line : autoplays) text += "  " + line + "\n";
  return text;
}

}  // namespace app
