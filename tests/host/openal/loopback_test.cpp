// Sound mixed into a wave file at the game's own time per frame (OpenAL Soft's loopback
// device), measured sample by sample.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/sounds/synth.h"
#include "host/audio_source.h"
#include "host/temporary_folder.h"
#include "host_fixture.h"
#include "host_openal/openal_audio.h"
#include "sound/wave_measure.h"

namespace {

// Records the engine's sound into a file and measures it afterwards. Call Record() first, then run
// frames, then Close(): the file's length follows from the frames run in between.
class LoopbackTest : public test::HostTest {
 protected:
  // The assertion returns from Record() only, not from the test. Errors()[0] is read just when it
  // fails.
  void Record() { ASSERT_TRUE(host::UseOpenAlWaveFile(*engine, file)) << Errors()[0]; }
  test::Wave Close(int* largest = nullptr) {
    // Dropping the backend ends the recording, so this has to come before the file is read.
    engine->audio().SetBackend(nullptr);
    return test::ReadWave(file, largest);
  }
  host::AudioSource& Loop(const char* name, content::Sound sound) {
    host::AudioSource& s = Object(name).Add<host::AudioSource>();
    s.clip = content::Clip(sound);
    s.loop = true;
    // Without a position the level does not depend on where the object stands. A test of distance
    // turns this back on.
    s.positional = false;
    s.Play();
    return s;
  }
  // Must stay declared before `file`, whose initialiser uses it.
  host::TemporaryFolder folder{"drive-loopback"};
  std::filesystem::path file = folder.path() / "out.wav";
};

TEST_F(LoopbackTest, EveryFrameWritesItsOwnTimeAndTheLimiterHoldsEverythingAtOnce) {
  Record();
  using content::Sound;
  for (Sound s : {Sound::kEngineRumble, Sound::kEngineIntake, Sound::kEngineIdle, Sound::kEngineLow,
                  Sound::kDragEngine, Sound::kTyreSqueal, Sound::kNitro, Sound::kBrake})
    Loop("Layer", s);
  Frames(45);
  for (Sound s : {Sound::kCrash, Sound::kSplash, Sound::kCoin})
    engine->audio().PlayInterfaceSound(content::Clip(s));
  Frames(45);
  Frames(30, 1.0f / 30);  // a slow machine's frames
  int largest = 0;
  const test::Wave wave = Close(&largest);
  // At 44100 Hz a 1/60 s frame is 735 samples and a 1/30 s frame 1470: 90 * 735 + 30 * 1470 =
  // 110250, which is 44100 * 5 / 2.
  EXPECT_EQ(wave.samples.size(), 44100u * 5 / 2) << "1.5 s at 1/60 and 1 s at 1/30";
  // Together the layers pass the ceiling: the limiter holds them there.
  EXPECT_GT(largest, static_cast<int>(0.8 * 32767));
  EXPECT_LE(largest, static_cast<int>(0.9 * 32767)) << "above the limiter's ceiling";
}

TEST_F(LoopbackTest, AListenerVolumeOfZeroSilencesTheGameButNotItsInterfaceSounds) {
  Record();
  Loop("Engine", content::Sound::kDragEngine);
  // The timeline in seconds: the splash starts at 25/60 = 0.417, the volume drops to 0 at 0.5, the
  // click comes at 1.0 and the recording ends at 1.5. The measuring windows below are given as a
  // start and a length and fit between these points.
  Frames(25);
  // A splash that rings on past the silencing goes quiet with the game.
  engine->audio().PlayOneShot(content::Clip(content::Sound::kSplash), {});
  Frames(5);
  engine->audio().SetListenerVolume(0);
  Frames(30);
  engine->audio().PlayInterfaceSound(content::Clip(content::Sound::kClick));
  Frames(30);
  const test::Wave wave = Close();
  ASSERT_EQ(wave.samples.size(), 44100u * 3 / 2);
  EXPECT_NEAR(test::Dominant(wave, 0.1), 160, 3) << "the engine, before";
  // Compares 0.42 to 0.48 s, engine and splash together, with 0.1 to 0.3 s, the engine alone.
  // Without this check the silence below could pass with a splash that was not heard at all.
  EXPECT_GT(test::Peak(wave, 0.42, 0.06), test::Peak(wave, 0.1, 0.2)) << "the splash";
  // OpenAL Soft fades a gain change over a few milliseconds.
  EXPECT_EQ(test::Peak(wave, 0.55, 0.44), 0.0f) << "the game silenced";
  EXPECT_GT(test::Peak(wave, 1.0, 0.05), 0.05f) << "the click heard at once";
}

TEST_F(LoopbackTest, ASoundFadesWithItsDistanceFromTheListener) {
  Record();
  host::AudioSource& car = Loop("Traffic car", content::Sound::kTrafficEngine);
  car.positional = true;
  car.object().SetPosition({0, 0, 6});
  Frames(30);
  car.object().SetPosition({0, 0, 60});
  Frames(30);
  car.object().SetPosition({0, 0, 400});
  Frames(30);
  const test::Wave wave = Close();
  // Each position lasts 30 frames, or 0.5 s. The windows start 0.1 s into their half second,
  // leaving out the change of level after a move.
  const float near = test::Rms(wave, 0.1, 0.35), far = test::Rms(wave, 0.6, 0.35);
  EXPECT_NEAR(far / near, 0.1f, 0.03f) << "ten times as far, a tenth as loud";
  // The same inverse rule would give 60 / 400 = 0.15 of `far`, already under the quarter asked
  // for.
  EXPECT_LT(test::Rms(wave, 1.1, 0.35), far / 4) << "out past the streets round the player";
}

TEST_F(LoopbackTest, APathThatCannotBeWrittenIsOneLineAndTheSoundStaysAsItWas) {
  const std::filesystem::path nowhere = folder.path() / "missing" / "out.wav";
  EXPECT_FALSE(host::UseOpenAlWaveFile(*engine, nowhere));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0],
            "sound output: cannot write '" + nowhere.string() + "': No such file or directory");
  EXPECT_STREQ(engine->audio().backend().name(), "silent");
  std::string error;
  // The lower-level call reports through its string and a null result. The path here is an
  // existing folder, which cannot be opened as a file to write.
  EXPECT_EQ(host::MakeOpenAlWaveBackend(folder.path(), error), nullptr) << "a folder";
  EXPECT_NE(error.find(folder.path().string()), std::string::npos) << error;
}

}  // namespace
