// drive --screenshot as a player runs it: the real binary, its exit status, its lines and the
// file it leaves.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  // The exit status, or -1 when the command did not exit normally.
  int status;
  std::vector<std::string> errors;  // stderr lines
};

// A file that cannot be opened gives an empty list, the same as an empty file.
std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  // The arguments reach the shell unquoted and are split at spaces, so one string can carry
  // several options. `env` holds NAME=value assignments placed before the program. Each call
  // overwrites stderr.txt, so the lines belong to the latest run.
  Outcome Drive(const std::string& args, const std::string& env = "") {
    fs::path err = folder.path() / "stderr.txt";
    // A run that draws loads Mesa, whose threads LeakSanitizer's check at exit can trip over
    // (its tracer crashes); the game's own code is leak-checked by the headless runs.
    std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " + env +
                          " \"" DRIVE_BINARY "\" " + args + " >/dev/null 2>\"" + err.string() + "\"";
    // On POSIX this is a wait status, not the exit code, and needs the macros below to be read.
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Lines(err)};
  }
  fs::path File(const char* name) { return folder.path() / name; }

  host::TemporaryFolder folder{"drive-screenshot-test"};
};

struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

// A failed read returns a size of 0 x 0, which the caller's size check then reports. The format
// must be set before PNG_IMAGE_SIZE, which derives the buffer size from it; RGB makes libpng
// convert to three bytes per pixel.
Decoded Decode(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded d;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return d;
  image.format = PNG_FORMAT_RGB;
  d.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) return {};
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  return d;
}

struct SceneCase {
  int scene;
  const char* size;
  int width, height;
};

TEST_F(ScreenshotTest, EachSceneGivesAPictureOfTheAskedSizeWithSomethingInIt) {
  // The sizes all differ, so a picture left in shot.png by the previous pass cannot satisfy the
  // size checks. 97 pixels make rows of 291 bytes, which is not a multiple of four.
  for (SceneCase c : {SceneCase{0, "160x90", 160, 90}, SceneCase{1, "97x61", 97, 61},
                      SceneCase{4, "200x120", 200, 120}}) {
    fs::path png = File("shot.png");
    Outcome run = Drive("--screenshot " + png.string() + " --scene " + std::to_string(c.scene) +
                        " --frames 3 --size " + c.size);
    ASSERT_EQ(run.status, 0) << "scene " << c.scene << ": "
                             << (run.errors.empty() ? "" : run.errors[0]);
    Decoded d = Decode(png);
    ASSERT_EQ(d.width, c.width) << "scene " << c.scene;
    ASSERT_EQ(d.height, c.height) << "scene " << c.scene;
    std::set<uint32_t> colours;
    // Packs each pixel into one number, red highest, so the set counts distinct colours. Writing
    // the bound as i + 2 keeps it valid for an empty buffer, where size() - 2 would wrap around.
    for (size_t i = 0; i + 2 < d.rgb.size(); i += 3)
      colours.insert(d.rgb[i] << 16 | d.rgb[i + 1] << 8 | d.rgb[i + 2]);
    // A frame that was merely cleared would hold a single colour.
    EXPECT_GT(colours.size(), 50u) << "scene " << c.scene << " looks empty";
  }
}

TEST_F(ScreenshotTest, FailuresEndWithOneLineStatusTwoAndNoFile) {
  struct Case {
    const char* what;
    std::string args;
    std::string env;
    const char* says;
  };
  fs::path png = File("never.png");
  // A regular file stands where a folder is needed, so no path below it can be created, whatever
  // rights the test runs with.
  fs::path blocker = File("a-file");
  std::ofstream(blocker) << "x";
  const Case cases[] = {
      {"bad size", "--size 0x10 --screenshot " + png.string(), "", "--size needs WIDTHxHEIGHT"},
      {"unknown scene", "--scene 7 --screenshot " + png.string(), "", "there is no scene 7"},
      {"unwritable path", "--frames 1 --size 8x8 --screenshot " + (blocker / "x.png").string(), "",
       "a-file"},
      {"no GL", "--frames 1 --screenshot " + png.string(),
       "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl_vendor.json", "EGL"},
  };
  for (const Case& c : cases) {
    Outcome run = Drive(c.args, c.env);
    EXPECT_EQ(run.status, 2) << c.what;
    // Stops the test here on a mismatch, because the next check reads errors[0].
    ASSERT_EQ(run.errors.size(), 1u) << c.what;
    EXPECT_NE(run.errors[0].find(c.says), std::string::npos) << c.what << ": " << run.errors[0];
    EXPECT_FALSE(fs::exists(png)) << c.what;
    EXPECT_FALSE(fs::exists(blocker / "x.png")) << c.what;
  }
}

}  // namespace
