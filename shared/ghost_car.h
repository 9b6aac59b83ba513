#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine.h"
#include "host/math.h"

namespace shared {

// The car's pose along a run, sampled every kGhostSampleSeconds of the run's own clock.
struct GhostPose {
  host::Vec3 position;
  host::Quat rotation;
};
inline constexpr double kGhostSampleSeconds = 0.1;
std::string EncodeGhost(const std::vector<GhostPose>& poses);
// No value for bytes that are damaged or cut short.
std::optional<std::vector<GhostPose>> DecodeGhost(std::string_view bytes);

// The best run of a mission or of the drag race, driven again beside the player from its
// recorded poses. It has no collider, so nothing touches it and it touches nothing; the run it
// follows is the one kept with the best time (best_....ghost beside the store).
class GhostCar : public host::Behaviour {
 public:
  // The pale car, shown only while a ghost drives.
  SCENE_OBJECT(model);
  // Where the ghost drives, relative to the recorded poses (the next lane of the drag strip).
  host::Vec3 offset;

  // A run of best time `key` begins: what the last run recorded is forgotten, and the kept
  // ghost of `key`, if there is one, starts to drive.
  void Begin(const std::string& key);
  // Every frame of the run: `car`'s pose at `seconds` into the run is noted, and the ghost goes
  // where the best run was at that time (it waits at its finish once it is there).
  void Step(double seconds, const host::SceneObject& car);
  // The run completed: a new best's poses are kept as the ghost of the next run.
  void Finish(bool newBest);
  // The run failed or was left: the ghost goes.
  void Stop();

  bool racing() const { return !ghost_.empty(); }

 private:
  std::string key_;
  std::vector<GhostPose> recorded_, ghost_;
};

}  // namespace shared
