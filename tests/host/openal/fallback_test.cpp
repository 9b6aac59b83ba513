// A sound device that cannot be opened: one error line, and the game goes on silent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/audio_source.h"
#include "host/temporary_folder.h"
#include "host_fixture.h"
#include "host_openal/openal_audio.h"

namespace {

class OpenAlFallbackTest : public test::HostTest {};

TEST_F(OpenAlFallbackTest, ADeviceThatCannotOpenLeavesOneLineAndTheSilentBackend) {
  host::TemporaryFolder folder("drive-sound");
  const std::filesystem::path conf = folder.path() / "alsoft.conf";
  // The wave output's file is in a folder that does not exist, so the only device fails.
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = "
                      << (folder.path() / "missing" / "out.wav").string() << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  setenv("ALSOFT_LOGLEVEL", "0", 1);
  EXPECT_FALSE(host::UseOpenAl(*engine));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].rfind("audio: no sound device: ", 0), 0u) << Errors()[0];
  EXPECT_NE(Errors()[0].find("the game goes on silent"), std::string::npos);
  EXPECT_STREQ(engine->audio().backend().name(), "silent");
  auto& source = Object("Engine").Add<host::AudioSource>();
  source.loop = true;
  source.Play();
  Frames(2);
  engine->audio().Update();
  EXPECT_TRUE(source.playing());
  EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
