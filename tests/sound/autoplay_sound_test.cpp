// What a player hears in the autoplays, measured in the waves `drive --sound-out` records.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/temporary_folder.h"
#include "wave_measure.h"

namespace {

struct Recording {
  int status = -1;
  std::string log;
  test::Wave wave;
  int largest = 0;  // of any sample, 32767 being full scale
};

Recording Autoplay(const std::string& name) {
  host::TemporaryFolder folder("drive-sound");
  const std::filesystem::path wave = folder.path() / (name + ".wav");
  const std::string command = std::string(DRIVE_BINARY) + " --autoplay " + name + " --sound-out '" +
                              wave.string() + "' 2>&1";
  Recording run;
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return run;
  std::array<char, 4096> chunk;
  while (size_t n = fread(chunk.data(), 1, chunk.size(), out)) run.log.append(chunk.data(), n);
  const int status = pclose(out);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.wave = test::ReadWave(wave, &run.largest);
  return run;
}

// Every autoplay is heard, and nothing it plays at once reaches full scale.
class EveryAutoplay : public testing::TestWithParam<const char*> {};

TEST_P(EveryAutoplay, IsHeardWithoutASampleAtFullScale) {
  const Recording run = Autoplay(GetParam());
  ASSERT_EQ(run.status, 0) << run.log;
  ASSERT_GT(run.wave.seconds(), 0.5) << "no wave written";
  EXPECT_GT(test::Peak(run.wave, 0, run.wave.seconds()), 0.02f) << "silent";
  EXPECT_LT(run.largest, 32767) << "the mix clipped";
  EXPECT_LT(run.largest, 32767 * 0.95) << "the limiter had to hold the mix at its ceiling";
}

INSTANTIATE_TEST_SUITE_P(Autoplays, EveryAutoplay,
                         testing::Values("mission", "drive", "drag", "garage", "freemode", "pause",
                                         "ads", "missions", "world", "traffic"));

// The drag race, recorded once for the tests below.
class DragRaceSound : public testing::Test {
 protected:
  static void SetUpTestSuite() { race_ = new Recording(Autoplay("drag")); }
  static void TearDownTestSuite() {
    delete race_;
    race_ = nullptr;
  }
  static const test::Wave& Wave() { return race_->wave; }

  // Starts (seconds) of the bursts of `hz` in the wave's first `seconds`: where its power first
  // passes half its largest after being under a tenth of it.
  static std::vector<double> Bursts(double hz, double seconds) {
    const test::Wave& w = Wave();
    std::vector<std::pair<double, double>> power;
    double loudest = 0;
    for (double t = 0; t < seconds; t += 0.005) {
      power.emplace_back(t, test::Power(w, t, hz, 441));
      loudest = std::max(loudest, power.back().second);
    }
    std::vector<double> starts;
    bool quiet = true;
    for (const auto& [t, p] : power) {
      if (quiet && p > loudest / 2) {
        starts.push_back(t);
        quiet = false;
      } else if (p < loudest / 10) {
        quiet = true;
      }
    }
    return starts;
  }

  // When the race began and each shift up happened, in the wave's seconds.
  static double Go() {
    const std::vector<double> go = Bursts(1760, 5);
    return go.empty() ? 3 : go.front();
  }
  static std::map<int, double> Shifts() {
    // "shift to gear 2 at speed 29.55 after 2.35 s"
    std::map<int, double> at;
    std::istringstream lines(race_->log);
    for (std::string line; std::getline(lines, line);) {
      const size_t shift = line.find("shift to gear "), after = line.find(" after ");
      if (shift == std::string::npos || after == std::string::npos) continue;
      at[std::stoi(line.substr(shift + 14))] = Go() + std::stod(line.substr(after + 7));
    }
    return at;
  }

  static Recording* race_;
};

Recording* DragRaceSound::race_ = nullptr;

TEST_F(DragRaceSound, TheCountdownBeepsThreeTimesASecondApartThenGoes) {
  ASSERT_EQ(race_->status, 0) << race_->log;
  const std::vector<double> beeps = Bursts(880, 4.5);
  ASSERT_EQ(beeps.size(), 3u) << "tonal bursts at 880 Hz";
  EXPECT_NEAR(beeps[1] - beeps[0], 1.0, 0.03);
  EXPECT_NEAR(beeps[2] - beeps[1], 1.0, 0.03);
  EXPECT_NEAR(Go() - beeps[2], 1.0, 0.03) << "the go, an octave higher, a second later";
}

TEST_F(DragRaceSound, TheEngineRevsUpThroughEachGearAndDropsAtEveryShift) {
  ASSERT_EQ(race_->status, 0) << race_->log;
  const std::map<int, double> shift = Shifts();
  ASSERT_EQ(shift.size(), 5u) << race_->log;
  const test::Wave& w = Wave();
  for (int gear = 1; gear <= 3; ++gear) {
    const double from = gear == 1 ? Go() + 0.3 : shift.at(gear) + 0.15;
    const double to = shift.at(gear + 1) - 0.2;
    const double low = test::Dominant(w, from), high = test::Dominant(w, to);
    EXPECT_GE(high, 1.2 * low) << "gear " << gear << ": " << low << " Hz, then " << high << " Hz";
  }
  for (const auto& [gear, at] : shift) {
    const double before = test::Dominant(w, at - 0.2), after = test::Dominant(w, at + 0.1);
    EXPECT_LT(after, before) << "the shift to gear " << gear << " at " << at << " s: " << before
                             << " Hz, then " << after << " Hz";
  }
}

TEST_F(DragRaceSound, TheTyresAreQuietUnderTheEngineWhileTheCarRunsStraight) {
  ASSERT_EQ(race_->status, 0) << race_->log;
  const std::map<int, double> shift = Shifts();
  ASSERT_EQ(shift.size(), 5u) << race_->log;
  const test::Wave& w = Wave();
  // Gears 2 and 3: off the line, the wheels gripping.
  for (double t = shift.at(2) + 0.3; t < shift.at(4) - 0.2; t += 0.25) {
    const double engine = test::BandDb(w, t, 30, 400), squeal = test::BandDb(w, t, 1000, 1200);
    EXPECT_GE(engine - squeal, 10) << "at " << t << " s";
  }
}

// The mean level of the engine's band (30 to 400 Hz, decibels) over `seconds` from `from`.
double EngineDb(const test::Wave& w, double from, double seconds) {
  double sum = 0;
  int n = 0;
  for (double t = from; t < from + seconds; t += 0.25, ++n) sum += test::BandDb(w, t, 30, 400);
  return n > 0 ? sum / n : 0;
}

TEST(OpenWorldEngineSound, IsLouderOnTheThrottleThanBraking) {
  const Recording run = Autoplay("drive");
  ASSERT_EQ(run.status, 0) << run.log;
  // Each phase of the drive is told just before its first whole second ("10 s: 26 km/h").
  auto start = [&](const std::string& phase) {
    std::istringstream lines(run.log);
    bool found = false;
    for (std::string line; std::getline(lines, line);) {
      if (line == "autoplay: " + phase) found = true;
      const size_t seconds = line.find(" s: ");
      if (found && line.rfind("autoplay: ", 0) == 0 && seconds != std::string::npos)
        return std::stod(line.substr(10, seconds - 10)) - 1;
    }
    return -1.0;
  };
  const double accelerating = start("accelerate"), braking = start("brake to rest");
  ASSERT_GE(accelerating, 0) << run.log;
  ASSERT_GT(braking, accelerating) << run.log;
  const double on = EngineDb(run.wave, accelerating + 1, 2.5);
  const double off = EngineDb(run.wave, braking + 0.5, 1);
  EXPECT_GE(on - off, 5) << on << " dB on the throttle, " << off << " dB braking";
}

TEST(PauseSound, ThePauseSilencesTheGameButThePanelsClicksAreHeard) {
  const Recording run = Autoplay("pause");
  ASSERT_EQ(run.status, 0) << run.log;
  // In 10 ms steps: silence, and short sounds with silence before them (a click each).
  const test::Wave& w = run.wave;
  double silent = 0, quiet_since = -1, sound_since = -1;
  int clicks = 0;
  for (double t = 0; t < w.seconds(); t += 0.01) {
    const bool heard = test::Peak(w, t, 0.01) > 0.01;
    if (!heard) {
      silent += 0.01;
      if (sound_since >= 0 && t - sound_since <= 0.08) ++clicks;
      if (sound_since >= 0 || quiet_since < 0) quiet_since = t;
      sound_since = -1;
    } else if (sound_since < 0) {
      sound_since = quiet_since >= 0 && t - quiet_since >= 0.2 ? t : -1e9;
      quiet_since = -1;
    }
  }
  EXPECT_GE(silent, 3) << "seconds of silence while paused, with the engine running";
  EXPECT_GE(clicks, 5) << "options, credits, back, resume and the second pause's buttons";
}

// The harbour free mode, recorded once: walking, the engine started on E, driving, the hand
// brake's slide, reversing, getting out.
class FreeModeSound : public testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = new Recording(Autoplay("freemode")); }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static Recording* run_;
};

Recording* FreeModeSound::run_ = nullptr;

TEST_F(FreeModeSound, TheEngineIsHeardOnceItStarts) {
  ASSERT_EQ(run_->status, 0) << run_->log;
  const test::Wave& w = run_->wave;
  // Walking to the car and getting in take the first two seconds; the engine runs from there
  // to the stop before the driver gets out.
  int engine = 0;
  for (double t = 2.5; t < w.seconds() - 2; t += 0.25)
    if (test::Rms(w, t, 0.25) > 0.01 && test::Dominant(w, t, 30, 400) < 250) ++engine;
  EXPECT_GE(engine, 24) << "quarter seconds with the engine heard";
}

TEST_F(FreeModeSound, TheTyresSkidOnlyInTheHandBrakesSlide) {
  ASSERT_EQ(run_->status, 0) << run_->log;
  const test::Wave& w = run_->wave;
  int driving = 0, quiet = 0, skid = 0;
  for (double t = 2.5; t < w.seconds() - 0.5; t += 0.25) {
    const double engine = test::BandDb(w, t, 30, 400), squeal = test::BandDb(w, t, 1000, 1200);
    if (engine < 20) continue;  // nothing playing
    ++driving;
    if (engine - squeal >= 20) ++quiet;
    if (engine - squeal <= 6) ++skid;
  }
  EXPECT_GE(skid, 2) << "the slide squeals";
  EXPECT_LE(skid, 16) << "a short skid, not the whole drive";
  EXPECT_GE(quiet, driving * 7 / 10) << "driving, reversing and standing the tyres are quiet";
}

}  // namespace
