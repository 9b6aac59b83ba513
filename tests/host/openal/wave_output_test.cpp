// Sound rendered through OpenAL Soft's "wave" output into a file, measured sample by sample.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <thread>
#include <vector>

#include "content/sounds/synth.h"
#include "host/audio_source.h"
#include "host/temporary_folder.h"
#include "host_fixture.h"
#include "host_openal/openal_audio.h"
#include "sound/wave_measure.h"

namespace {

constexpr int kRate = 44100;

// The strongest frequency (Hz, in 5 Hz steps from 30 to 2000) of `n` samples from `at`.
float DominantFrequency(const std::vector<float>& s, size_t at, size_t n) {
  float best = 0, best_power = -1;
  for (float f = 30; f <= 2000; f += 5) {
    // Goertzel: the power of one frequency.
    const float w = 2 * std::numbers::pi_v<float> * f / kRate;
    const float c = 2 * std::cos(w);
    float a = 0, b = 0;
    for (size_t i = at; i < at + n; ++i) {
      const float next = s[i] + c * a - b;
      b = a;
      a = next;
    }
    const float power = a * a + b * b - c * a * b;
    if (power > best_power) {
      best_power = power;
      best = f;
    }
  }
  return best;
}

float Peak(const std::vector<float>& s, size_t at, size_t n) {
  float peak = 0;
  for (size_t i = at; i < at + n && i < s.size(); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

class WaveOutputTest : public test::HostTest {
 protected:
  // Runs frames until the wave output, which mixes on a thread of its own, has written
  // `seconds` more of sound to `wave`: a loaded machine that starves the mixer makes the wait
  // longer, never the sound shorter.
  bool Play(const std::filesystem::path& wave, double seconds) {
    mixed_ += static_cast<std::uintmax_t>(seconds * kRate);
    // Mono 16-bit samples after a header of at most this many bytes.
    constexpr std::uintmax_t kHeader = 128;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      engine->Step(1.0f / 60.0f);
      engine->audio().Update();
      std::error_code error;
      const std::uintmax_t size = std::filesystem::file_size(wave, error);
      if (!error && size >= kHeader + 2 * mixed_) return true;
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

 private:
  std::uintmax_t mixed_ = 0;  // samples the test has asked for so far
};

TEST_F(WaveOutputTest, EnginePitchTwoDoublesTheToneAndMasterVolumeZeroIsSilence) {
  host::TemporaryFolder folder("drive-sound");
  const std::filesystem::path conf = folder.path() / "alsoft.conf";
  const std::filesystem::path wave = folder.path() / "out.wav";
  std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = mono\nfrequency = " << kRate
                      << "\nsample-type = int16\ndither = false\n[wave]\nfile = " << wave.string()
                      << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  setenv("ALSOFT_LOGLEVEL", "0", 1);
  ASSERT_TRUE(host::UseOpenAl(*engine)) << (Errors().empty() ? "" : Errors()[0]);
  EXPECT_STREQ(engine->audio().backend().name(), "openal");

  host::SceneObject& car = Object("Car");
  auto& source = car.Add<host::AudioSource>();
  source.clip = content::Clip(content::Sound::kDragEngine);
  source.loop = true;
  source.Play();
  ASSERT_TRUE(Play(wave, 0.8)) << "the wave output wrote too little in 20 s";
  source.set_pitch(2);
  ASSERT_TRUE(Play(wave, 0.8));
  engine->audio().SetListenerVolume(0);
  ASSERT_TRUE(Play(wave, 0.6));
  EXPECT_TRUE(source.playing()) << "a looping source plays on";
  engine->audio().SetBackend(nullptr);  // closes the device: the file is complete

  const std::vector<float> samples = test::ReadWave(wave).samples;
  ASSERT_GT(samples.size(), static_cast<size_t>(kRate)) << "the wave output wrote " << wave;
  // Where the sound begins and where the master volume silenced it.
  const size_t window = 4096;
  size_t first = 0, last = 0;
  for (size_t at = 0; at + window <= samples.size(); at += window / 4)
    if (Peak(samples, at, window) > 0.05f) {
      if (first == 0) first = at + window;
      last = at;
    }
  ASSERT_GT(first, 0u) << "nothing but silence";
  ASSERT_GT(last, first + kRate) << "the sound should last about 1.6 s";
  const float low = DominantFrequency(samples, first + window, window);
  const float high = DominantFrequency(samples, last - 2 * window, window);
  EXPECT_NEAR(low, 160, 10) << "the drag engine's fundamental at pitch 1";
  EXPECT_NEAR(high / low, 2.0f, 0.1f) << low << " Hz, then " << high << " Hz";
  // After the volume went to 0: silence to the end, though the source still plays.
  const size_t quiet_from = last + 2 * window;
  ASSERT_LT(quiet_from + kRate / 4, samples.size());
  EXPECT_EQ(Peak(samples, quiet_from, samples.size() - quiet_from), 0.0f);
}

}  // namespace
