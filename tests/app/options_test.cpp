#include "options.h"

#include <gtest/gtest.h>

namespace {

TEST(Options, ParsesAutoplayAndDataFolder) {
  std::string error;
  auto o = app::ParseOptions({"--autoplay", "mission", "--data-dir=/tmp/x"}, error);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->autoplay, "mission");
  EXPECT_EQ(o->data_dir, "/tmp/x");
  EXPECT_TRUE(app::ParseOptions({"--help"}, error)->help);
}

TEST(Options, BadArgumentsGiveOneLineNamingThem) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--fly"}, "unknown option '--fly' (see --help)"},
      {{"--autoplay"}, "--autoplay needs a value"},
      {{"--autoplay="}, "--autoplay needs a name"},
      {{"--data-dir="}, "--data-dir needs a folder"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(app::ParseOptions(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
