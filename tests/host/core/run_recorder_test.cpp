/*
 * Records a short scripted run, plays it back in a fresh engine and compares the outcome strings,
 * then covers frame times, damaged files and encoded size. Roller folds steering, frame time,
 * random numbers and a process-wide value into one position, so a difference in what the recorder
 * restores shows up in the outcome. Record() produces the recording through a file in the
 * temporary folder, and Replay() must reach the same result from the recording alone. Process
 * state outlives an engine, so it is reset around each test and before each replay.
 */
#include "host/run_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "host/engine.h"
#include "host/input.h"
#include "host/pointer.h"
#include "host/process_state.h"
#include "host/random.h"
#include "host/temporary_folder.h"
#include "host_kinematic/kinematic_physics.h"

namespace {

// Rolls along x by the steering axis, shaken by the random numbers, and keeps a process-wide
// distance; the run ends (is kept) at frame 80 of the visit.
struct RollerState {
  static inline host::Static<float> distance{0};
};
class Roller : public host::Behaviour {
 public:
  void onFrame() override {
    host::Engine& e = engine();
    // Steering alone would ignore the seed; the random part of up to 0.001 makes the outcome
    // depend on it too.
    const float step = e.Get<host::Input>().Axis("Horizontal") * e.time().frameTime +
                       e.Get<host::Random>().Range(0.0f, 0.001f);
    RollerState::distance += step;
    // The running distance is added to y on every frame, so an early difference in one step, or in
    // the starting distance, keeps growing until the run is kept.
    object().SetPosition(object().position() + host::Vec3{step, RollerState::distance, 0});
    if (e.Get<host::Input>().PointerButtonWentDown(0)) object().SetEulerAngles({0, 30, 0});
    // The equality lets this fire once per Roller, even though Record() goes on stepping up to 100
    // frames.
    if (++frames == 80) e.Get<host::RunRecorder>().Keep("best_roll", "rolled", object());
  }
  int frames = 0;
};

std::unique_ptr<host::Engine> MakeEngine() {
  host::EngineServices services;
  services.physics = std::make_unique<host::KinematicPhysics>();
  auto engine = std::make_unique<host::Engine>(std::move(services));
  engine->RegisterScene(1, "roll", [](host::Engine& e) { e.CreateObject("Ball").Add<Roller>(); });
  engine->RegisterScene(2, "elsewhere", [](host::Engine&) {});
  return engine;
}

class RunRecorderTest : public ::testing::Test {
 protected:
  RunRecorderTest() { host::ResetProcessState(); }
  ~RunRecorderTest() override { host::ResetProcessState(); }

  // Plays the roll: what the player does at which frame, on frame times from `frame_time`.
  host::RunRecording Record(int rate, float (*frame_time)(int)) {
    auto engine = MakeEngine();
    auto& recorder = engine->Get<host::RunRecorder>();
    // Only scene 1 is listed, so the visit to scene 2 below stays out of the recording.
    recorder.RecordScenes({1}, rate, folder.path());
    RollerState::distance = 5;  // the state the visit starts from is part of it
    engine->LoadScene(2);
    engine->Step(0.5f);  // time and process state before the visit differ from a fresh start
    // The recording has to carry this key although its press came before the visit; otherwise the
    // replay would not steer during the first ten frames.
    engine->Get<host::Input>().PressKey(host::Key::kD);  // held when the visit begins
    engine->Step(0.01f);
    engine->LoadScene(1);
    host::Input& input = engine->Get<host::Input>();
    host::Pointers& pointers = engine->Get<host::Pointers>();
    // Runs 20 frames past the one that keeps the run; the recording must still count 80.
    for (int frame = 0; frame < 100; ++frame) {
      if (frame == 10) input.ReleaseKey(host::Key::kD);
      if (frame == 20) input.PressKey(host::Key::kA);
      if (frame == 30) input.SetAnalogAxis("Horizontal", 0.25f);
      if (frame == 40) input.PressPointerButton(0);
      if (frame == 45) pointers.PressAt(321, 123, 2);
      if (frame == 46) pointers.ReleaseAt(321.5f, 123, 2);
      engine->Step(recorder.FrameTime(frame_time(frame)));
    }
    std::string error;
    // The file takes its name from the first argument Roller gives to Keep().
    auto run = host::ReadRunRecording(folder.path() / "best_roll.run", error);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed read is
    // reported here and an empty recording goes back to the caller.
    EXPECT_TRUE(run.has_value()) << error;
    return run ? *run : host::RunRecording{};
  }

  // Plays `run` again in a fresh engine; returns the outcome it ends with.
  static std::string Replay(const host::RunRecording& run) {
    // Clears the distance left by the recording engine, so the starting value of 5 can only come
    // from the recording.
    host::ResetProcessState();
    auto engine = MakeEngine();
    auto& recorder = engine->Get<host::RunRecorder>();
    recorder.Replay(run);
    engine->LoadScene(run.scene);
    for (std::uint32_t frame = 0; frame < run.frames; ++frame) {
      // Fed before the step, so that the recorded input is in place when onFrame() reads the axis.
      recorder.FeedNextFrame();
      // A sixtieth is offered even for the run with uneven frames; the outcome matches only if the
      // recorder puts the recorded times in its place.
      engine->Step(recorder.FrameTime(1.0f / 60.0f));
    }
    return recorder.replayedOutcome();
  }

  host::TemporaryFolder folder{"run-recorder-test"};
};

float Sixtieth(int) { return 1.0f / 60.0f; }
// A window's frames: uneven, and one long stall.
float Uneven(int frame) { return frame == 50 ? 0.09f : (frame % 3 ? 0.0161f : 0.0183f); }

TEST_F(RunRecorderTest, ARecordedRunReplaysToTheLastBitAndAChangedInputChangesIt) {
  // Rate 60 is paired with even frames, and rate 0, which fixes no frame time, with the uneven
  // ones.
  for (auto [rate, times] : {std::pair{60, &Sixtieth}, std::pair{0, &Uneven}}) {
    const host::RunRecording run = Record(rate, times);
    ASSERT_EQ(run.frames, 80u) << rate;
    ASSERT_FALSE(run.outcome.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(run.outcome.rfind("rolled, Ball at", 0), 0u) << run.outcome;
    EXPECT_EQ(Replay(run), run.outcome) << rate;

    host::RunRecording later = run;  // the A key pressed one frame later
    for (auto& [frame, fed] : later.fed)
      if (fed.kind == host::FedInput::Kind::kKeyDown) frame += 1;
    EXPECT_NE(Replay(later), run.outcome) << rate;
    host::RunRecording other_seed = run;
    // Flipping the lowest bit guarantees a different seed, whatever the recorded one was.
    other_seed.seed ^= 1;
    EXPECT_NE(Replay(other_seed), run.outcome) << rate;
  }
}

TEST_F(RunRecorderTest, OnlyRecordedVisitsHoldTheFixedFrameTime) {
  auto engine = MakeEngine();
  engine->Get<host::RunRecorder>().RecordScenes({1}, 50, folder.path());
  engine->LoadScene(1);
  EXPECT_EQ(engine->time().captureFrameRate, 50);
  // The 0.1 s offered is overridden by the capture rate: 1 / 50 = 0.02 s.
  engine->Step(0.1f);
  EXPECT_FLOAT_EQ(engine->time().unscaledFrameTime, 0.02f);
  engine->LoadScene(1);  // a restart is a visit of its own
  engine->Step(0.1f);
  EXPECT_TRUE(engine->Get<host::RunRecorder>().recording());
  engine->LoadScene(2);
  EXPECT_EQ(engine->time().captureFrameRate, 0);
  EXPECT_FALSE(engine->Get<host::RunRecorder>().recording());
}

TEST_F(RunRecorderTest, ADamagedOrCutRecordingIsRefusedWithOneLine) {
  const std::string whole = Record(60, &Sixtieth).Encode();
  std::string flipped = whole;
  // Changes a single bit and leaves the length as it was, so a length check alone would not
  // notice.
  flipped[flipped.size() / 2] ^= 0x10;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {{"one byte changed", flipped},
                        {"cut short", whole.substr(0, whole.size() - 7)},
                        {"only its start", whole.substr(0, 12)},
                        {"empty", ""},
                        {"something else", "PNG and more bytes than that"}};
  for (const Case& c : cases) {
    const auto path = folder.path() / "best_bad.run";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is read; each case overwrites the previous one.
    std::ofstream(path, std::ios::binary) << c.bytes;
    std::string error;
    EXPECT_FALSE(host::ReadRunRecording(path, error).has_value()) << c.what;
    EXPECT_NE(error.find("best_bad.run"), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
  std::string error;
  // The untouched bytes still decode, which shows that the refusals above come from the damage.
  EXPECT_TRUE(host::RunRecording::Decode(whole, error).has_value()) << error;
  EXPECT_FALSE(host::ReadRunRecording(folder.path() / "none.run", error).has_value());
}

TEST_F(RunRecorderTest, TenSecondsOfDrivingTakeWellUnderTwoKilobytes) {
  host::RunRecording run;
  run.scene = 4;
  run.frames = 600;
  // A thumb on the driving buttons: a press and a release every quarter second, and the keys.
  for (std::uint32_t frame = 0; frame < 600; frame += 15) {
    // Each of the 40 rounds adds four inputs, 160 in all, so the limit of 2048 bytes leaves under
    // 13 bytes per input, with the process state included.
    run.fed.emplace_back(
        frame, host::FedInput::Of(host::FedInput::Kind::kPressAt, 1, 1700.0f + frame % 7, 900.0f));
    run.fed.emplace_back(frame + 7, host::FedInput::Of(host::FedInput::Kind::kReleaseAt, 1,
                                                       1700.0f + frame % 7, 900.0f));
    run.fed.emplace_back(frame + 3, host::FedInput::Of(host::FedInput::Kind::kKeyDown, 22));
    run.fed.emplace_back(frame + 9, host::FedInput::Of(host::FedInput::Kind::kKeyUp, 22));
  }
  // A round appends its frames as +0, +7, +3, +9. No two inputs share a frame, so the unstable
  // sort still gives one definite order.
  std::sort(run.fed.begin(), run.fed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  run.statics = host::SnapshotProcessState();
  EXPECT_LE(run.Encode().size(), 2048u);
  std::string error;
  auto back = host::RunRecording::Decode(run.Encode(), error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->fed, run.fed);
}

}  // namespace
