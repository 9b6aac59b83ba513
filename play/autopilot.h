#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "host/engine.h"

namespace content {

// Drives the open world's car as a player's thumbs would: it holds and lets go of the driving
// buttons at their centres on the screen through the host's pointer feed, one finger per
// button. Each frame it is given a route
// (or a single point) to follow and a speed to keep.
class Autopilot {
 public:
  // The buttons of the driving screen, in the order steer left, steer right, accelerate, brake
  // and reverse, hand brake.
  Autopilot(host::Engine& engine, std::array<host::SceneObject*, 5> buttons);
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  // Follows `route` from where the car is now, at up to `top_speed` units per second, slower
  // in bends. Call Follow once per frame, before the frame runs.
  void Follow(const host::SceneObject& car, const std::vector<host::Vec3>& route, float top_speed);
  // Heads for `target` at `speed`.
  void Head(const host::SceneObject& car, host::Vec3 target, float speed);
  // Brakes to a stand (forward speed below 1 unit per second), then lets go.
  bool Brake(const host::SceneObject& car);
  // Lets go of every button.
  void LetGo();
  // Starts following a new route from its beginning.
  void Restart() { index_ = 0; }
  // How far along the route the car is, as a point index.
  size_t index() const { return index_; }

 private:
  enum Held { kNone = 0, kLeft = 1, kRight = 2, kGas = 4, kBrake = 8, kHand = 16 };
  void Hold(int held);
  int SteerTowards(const host::SceneObject& car, host::Vec3 target) const;
  int KeepSpeed(const host::SceneObject& car, float speed) const;

  host::Engine& engine_;
  std::array<std::string, 5> paths_;  // of the buttons, from the scene's roots
  int held_ = kNone;
  size_t index_ = 0;
};

// The open world's driving buttons in the order the autopilot takes them, or nothing with the
// name of the first one missing in `missing`.
std::optional<std::array<host::SceneObject*, 5>> FindDrivingButtons(host::Engine& engine,
                                                                    std::string& missing);

// Forward speed of a car (units per second; negative backwards).
float ForwardSpeed(const host::SceneObject& car);

}  // namespace content
