/*
 * Checks the command-line parser in process, on plain lists of strings, without starting the game.
 * A list that parses gives back an options value whose fields are compared one by one; a refused
 * list gives back nothing and leaves its message in `error`, which is compared word for word, so
 * rewording a message means changing it here too. The last tests pin down how long an echoed value
 * may grow before it is cut, first for `Printable` alone and then through `DataFolder`.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace {

TEST(Options, ParsesAutoplayAndDataFolder) {
  std::string error;
  auto o = app::ParseOptions({"--autoplay", "mission", "--data-dir=/tmp/x"}, error);
  // Stops the test here on a refusal, since the lines below dereference the result.
  ASSERT_TRUE(o);
  EXPECT_EQ(o->autoplay, "mission");
  EXPECT_EQ(o->data_dir, "/tmp/x");
  // Asking for help is a successful parse that sets a flag, not a refusal.
  EXPECT_TRUE(app::ParseOptions({"--help"}, error)->help);
}

TEST(Options, ScreenshotTakesSceneFramesAndSizeWithDefaults) {
  std::string error;
  auto plain = app::ParseOptions({"--screenshot", "a.png"}, error);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->screenshot, "a.png");
  EXPECT_EQ(plain->scene, 0);
  EXPECT_EQ(plain->frames, 60);
  EXPECT_EQ(plain->width, 1280);
  EXPECT_EQ(plain->height, 720);
  auto full = app::ParseOptions(
      {"--screenshot=b.png", "--scene", "4", "--frames=1", "--size", "3840x2400"}, error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->scene, 4);
  EXPECT_EQ(full->frames, 1);
  EXPECT_EQ(full->width, 3840);
  EXPECT_EQ(full->height, 2400);
}

TEST(Options, BeautyShotsTakeSecondsAndAnOutputFolderAndSayWhatWasGiven) {
  std::string error;
  auto plain = app::ParseOptions({"--beauty-shots", "2"}, error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->beauty_seconds, 2);
  EXPECT_EQ(plain->out, "");
  // A default looks the same as that value typed out, so separate flags record whether the scene
  // and the size were given.
  EXPECT_FALSE(plain->scene_given);
  EXPECT_FALSE(plain->size_given);
  auto full = app::ParseOptions(
      {"--beauty-shots=0.5", "--scene=1", "--size", "640x400", "--out", "shots"}, error);
  ASSERT_TRUE(full) << error;
  // 0.5 is exact in binary, so plain equality holds for a float as well as a double; 0.1 would not
  // allow that.
  EXPECT_EQ(full->beauty_seconds, 0.5);
  EXPECT_EQ(full->out, "shots");
  EXPECT_TRUE(full->scene_given);
  EXPECT_EQ(full->scene, 1);
  EXPECT_TRUE(full->size_given);
}

TEST(Options, BadArgumentsGiveOneLineNamingThem) {
  // A missing value and an empty one get different messages: "--autoplay" at the end of the list
  // against "--autoplay=". The numeric rows sit just outside a limit (16385 against 16384, 0.01
  // against 1/60, about 0.0167) or carry trailing text, as "12x7x" and "2s" do.
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--fly"}, "unknown option '--fly' (see --help)"},
      {{"--autoplay"}, "--autoplay needs a value"},
      {{"--autoplay="}, "--autoplay needs a name"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"--screenshot="}, "--screenshot needs a file name"},
      {{"--size", "1280"}, "--size needs WIDTHxHEIGHT in pixels, each 1 to 16384, not '1280'"},
      {{"--size=0x720"}, "--size needs WIDTHxHEIGHT in pixels, each 1 to 16384, not '0x720'"},
      {{"--size=16385x2"}, "--size needs WIDTHxHEIGHT in pixels, each 1 to 16384, not '16385x2'"},
      {{"--size=12x7x"}, "--size needs WIDTHxHEIGHT in pixels, each 1 to 16384, not '12x7x'"},
      {{"--frames=0"}, "--frames needs a count of at least 1, not '0'"},
      {{"--scene=-1"}, "--scene needs a scene number, not '-1'"},
      {{"--beauty-shots=0"},
       "--beauty-shots needs SECONDS of at least one frame (1/60) and at "
       "most 86400, not '0'"},
      {{"--beauty-shots=0.01"},
       "--beauty-shots needs SECONDS of at least one frame (1/60) and at "
       "most 86400, not '0.01'"},
      {{"--beauty-shots=2s"},
       "--beauty-shots needs SECONDS of at least one frame (1/60) and at "
       "most 86400, not '2s'"},
      {{"--out="}, "--out needs a folder"},
  };
  for (const auto& c : cases) {
    // Fresh for each row, so a message left by an earlier row cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(app::ParseOptions(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

// Whatever a value holds, its line stays one printable line of a readable length.
TEST(Options, EchoedValuesAreEscapedAndCut) {
  // The doubled backslashes make this the visible escaped text; the argument passed below holds a
  // real line break and a real escape byte.
  const std::string forged = "5\\nerror: forged\\x1b[2J";
  struct Case {
    std::string option;
    std::string prefix;  // the line up to the echoed value
  } cases[] = {
      {"--scene", "--scene needs a scene number, not '"},
      {"--frames", "--frames needs a count of at least 1, not '"},
      {"--frame-rate", "--frame-rate needs frames per second, 1 to 1000, not '"},
      {"--size", "--size needs WIDTHxHEIGHT in pixels, each 1 to 16384, not '"},
      {"--beauty-shots",
       "--beauty-shots needs SECONDS of at least one frame (1/60) and at most 86400, not '"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    std::string error;
    EXPECT_FALSE(app::ParseOptions({c.option, "5\nerror: forged\x1b[2J"}, error));
    EXPECT_EQ(error, c.prefix + forged + "'");
    // The final x makes the digits no valid number, and for --size it leaves the height empty. Of
    // the 100001 characters 200 are echoed, which leaves 99801.
    EXPECT_FALSE(app::ParseOptions({c.option, std::string(100000, '7') + "x"}, error));
    EXPECT_EQ(error, c.prefix + std::string(200, '7') + "... (99801 more characters)'");
  }
}

// The limit is 200 unless a second argument sets it, and the remainder is counted in bytes: 199 +
// 2 + 1 is 202, the cut moves back to 199, and 3 are left.
TEST(Options, PrintableCutsWithAMarkAndNeverInsideACharacter) {
  EXPECT_EQ(app::Printable(std::string(200, 'a')), std::string(200, 'a'));
  EXPECT_EQ(app::Printable(std::string(201, 'a')), std::string(200, 'a') + "... (1 more characters)");
  // "é" is two bytes: a cut between them would leave half a character.
  EXPECT_EQ(app::Printable(std::string(199, 'a') + "\xc3\xa9" "b"),
            std::string(199, 'a') + "... (3 more characters)");
  // Escapes count after the cut: what is kept is whole.
  EXPECT_EQ(app::Printable(std::string(3, '\n'), 2), "\\n\\n... (1 more characters)");
  // A path is kept whole up to the longest the system opens.
  const std::string path = "/" + std::string(3000, 'p');
  // These 3001 characters would be cut at the default limit.
  EXPECT_EQ(app::Printable(path, app::kLongestPath), path);
}

TEST(Options, ADataFolderTooLongForTheSystemIsABadArgument) {
  std::string error;
  // The path has 5000 characters; the message keeps 4096, the slash and 4095 letters, and counts
  // the other 904.
  EXPECT_FALSE(app::DataFolder("/" + std::string(4999, 'd'), error));
  EXPECT_EQ(error, "--data-dir '/" + std::string(4095, 'd') +
                       "... (904 more characters)' is too long to be a folder");
}

}  // namespace
