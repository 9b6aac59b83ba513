#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/handle.h"
#include "host/input.h"
#include "host/service.h"
#include "host/time.h"

namespace host {

class Engine;
class SceneObject;

// A visit of a scene as it was played: where it started from (the process state, the input
// held, the clocks, the seed of everything random, the screen the pointers pressed on) and what
// the devices fed at which frame, on a fixed frame time. Fed again at the same frames, it plays
// the visit again to the last bit, in the same build on the same machine.
struct RunRecording {
  int scene = -1;
  // Above 0: every frame is exactly 1 / frameRate seconds. 0: each frame took its own time, in
  // steps of 1/960 s, kept in `frameTimes` as runs of equal frames (count, 960ths).
  int frameRate = 60;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> frameTimes;
  int screenWidth = 0, screenHeight = 0;
  std::uint64_t seed = 0;
  std::string statics;  // SnapshotProcessState() at the load
  std::string input;    // Input::SaveState() at the load
  double time = 0, unscaledTime = 0;
  long frameCount = 0;
  float timeScale = 1, physicsStep = 0.02f, maxPhysicsCatchUp = 1.0f / 3.0f;
  std::uint32_t frames = 0;                             // frames played from the load
  std::vector<std::pair<std::uint32_t, FedInput>> fed;  // by frame: fed before that frame
  // What the game said the run ended with (a time and the car's pose, exactly); a replay must
  // end with the same.
  std::string outcome;

  // The file's bytes: a header, the fed input as run-length deltas, and a checksum.
  std::string Encode() const;
  // nullptr-like: no value, with one line in `error`, for anything damaged or cut short.
  static std::optional<RunRecording> Decode(std::string_view bytes, std::string& error);
};

// Writes `recording` at `path` whole or not at all: under a temporary name, then renamed.
bool WriteRunRecording(const std::filesystem::path& path, const RunRecording& recording,
                       std::string& error);
// The recording at `path`, or no value with one line in `error` (missing, damaged, truncated).
std::optional<RunRecording> ReadRunRecording(const std::filesystem::path& path, std::string& error);

// Records the visits of chosen scenes from their load, and plays a recorded one again:
// engine.Get<RunRecorder>(). While a visit is recorded the frames take exactly 1 / frameRate s.
class RunRecorder : public Service, private InputFeedListener {
 public:
  explicit RunRecorder(Engine& engine);
  ~RunRecorder() override;

  // Records every visit of `scenes` from now on, at `frameRate` frames a second (typical: 60),
  // or, with 0, at the frame times FrameTime() is handed (a window's); kept runs go to `folder`
  // (the player's data folder).
  void RecordScenes(std::set<int> scenes, int frameRate, std::filesystem::path folder);
  bool recording() const { return recording_; }
  // Frames played in the visit so far.
  std::uint32_t framesPlayed() const;

  // A script's run ended well worth keeping as `name` ("best_drag"): at the end of this frame
  // the visit so far, with `summary` and `object`'s exact pose as its outcome, is written to
  // the folder as NAME.run. While replaying, the outcome is only noted (replayedOutcome).
  void Keep(const std::string& name, const std::string& summary, SceneObject& object);
  // Writes `bytes` whole to the folder as `file` (the ghost of a kept run); false with an error
  // line where it cannot. Nothing is written while replaying or without a folder.
  bool WriteBeside(const std::string& file, const std::string& bytes);
  // The bytes of `file` in the folder; no value when there is none.
  std::optional<std::string> ReadBeside(const std::string& file) const;

  // The frame time to step the next frame by, for a runner whose frames take their own time
  // (`seconds`, typically 1/60): while recording, `seconds` to the nearest 960th (at least
  // one), noted for the replay; while replaying, what the recorded frame took. Otherwise
  // `seconds` as it is.
  float FrameTime(float seconds);

  // Plays `recording` again: the next load of its scene starts from the recorded state, and
  // FeedNextFrame() before each frame feeds what was fed then.
  void Replay(RunRecording recording);
  void FeedNextFrame();
  bool replaying() const { return replay_.has_value(); }
  // The outcome the replayed run ended with (the last Keep), empty before one.
  const std::string& replayedOutcome() const { return replayed_outcome_; }

  void OnPhase(FramePhase phase, Engine& engine) override;

 private:
  void Fed(const FedInput& input) override;
  void Begin(int scene);
  void Restore();
  std::string Outcome(const std::string& summary, const SceneObject& object) const;

  Engine& engine_;
  std::set<int> scenes_;
  int frame_rate_ = 60;
  int rate_before_ = 0;  // the capture frame rate outside recorded visits
  std::filesystem::path folder_;
  bool recording_ = false;
  RunRecording visit_;
  struct Pending {
    std::string name, summary;
    ObjectRef object;
  };
  std::vector<Pending> keep_;
  std::optional<RunRecording> replay_;
  bool replay_started_ = false;
  size_t replay_next_ = 0;
  size_t replay_time_run_ = 0;          // the run of frameTimes the next frame is in
  std::uint32_t replay_time_used_ = 0;  // frames of that run played
  std::string replayed_outcome_;
};

}  // namespace host
