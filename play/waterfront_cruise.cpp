#include "play/waterfront_cruise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/models/car_model.h"
#include "content/world/world_map.h"
#include "host/physics.h"

namespace content {
namespace {

// Drives its car along a looped route at a steady speed, steering at a point a little ahead
// with a limited turn rate, as a calm driver on an empty road would.
class Cruise : public host::Behaviour {
 public:
  std::vector<host::Vec3> route;
  float speed = 22;        // units a second (~80 km/h)
  float lookAhead = 14;    // units
  float maxTurnRate = 40;  // degrees a second

  void onStart() override {
    object().SetPosition(route[0]);
    object().SetEulerAngles({0, Heading(route[1] - route[0]), 0});
  }

  void onFrame() override {
    const float dt = engine().time().frameTime;
    host::Vec3 at = object().position();
    for (size_t tries = 0; tries < route.size() && Flat(route[next_] - at) < lookAhead; ++tries)
      next_ = (next_ + 1) % route.size();
    float yaw = object().eulerAngles().y;
    float turn = std::remainder(Heading(route[next_] - at) - yaw, 360.0f);
    yaw += std::clamp(turn, -maxTurnRate * dt, maxTurnRate * dt);
    const float r = yaw * host::kDegToRad;
    at += host::Vec3{std::sin(r), 0, std::cos(r)} * (speed * dt);
    at.y = route[next_].y;
    object().SetPosition(at);
    object().SetEulerAngles({0, yaw, 0});
  }

 private:
  static float Flat(host::Vec3 v) { return std::hypot(v.x, v.z); }
  static float Heading(host::Vec3 v) { return std::atan2(v.x, v.z) / host::kDegToRad; }
  size_t next_ = 1;
};

}  // namespace

bool StartWaterfrontCruise(host::Engine& engine) {
  for (const char* name : kPlayerCarNames) {
    host::SceneObject* car = engine.FindObject(name);  // the active one: the chosen car
    if (car == nullptr) continue;
    // Moved by its pose alone: nothing may push it off the road.
    if (host::RigidBody* body = car->Get<host::RigidBody>()) body->set_isKinematic(true);
    // The waterfront course runs along its roads and comes back to its start.
    car->Add<Cruise>().route =
        OpenWorldMap().areas[static_cast<size_t>(MapArea::kWaterfront)].course;
    return true;
  }
  return false;
}

}  // namespace content
