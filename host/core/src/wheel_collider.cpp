#include "host/wheel_collider.h"

#include <cmath>

#include "host/engine.h"
#include "host/scene_object.h"

namespace host {

void WheelCollider::WorldPose(Vec3& position, Quat& rotation) const {
  const RigidBody* b = sim_.simulated ? sim_.body : nullptr;
  if (b == nullptr) {
    position = object().PointToWorld(center());
    rotation = object().rotation();
    return;
  }
  // The body's frame at its centre of mass, where the simulation keeps the mount.
  const SceneObject& o = b->object();
  const Quat frame = o.rotation();
  const Vec3 origin = o.position() + frame * Scale(o.worldScale(), b->centerOfMass());
  position = origin + frame * (sim_.mount - Vec3{0, sim_.travel, 0});
  Quat steered = frame * sim_.basis;
  // An unsteered wheel turns by nothing: the same rotation without the sine and cosine.
  if (steerAngle != 0) steered = steered * Quat::AngleAxis(steerAngle, {0, 1, 0});
  // The spin about the wheel's own x axis comes last.
  const float half = 0.5f * sim_.spinAngle;
  rotation = steered * Quat{std::sin(half), 0, 0, std::cos(half)};
}

void WheelCollider::SetSubsteps(float speed_threshold, int steps_below, int steps_above) {
  if (RigidBody* rb = body()) rb->wheelSubsteps = {speed_threshold, steps_below, steps_above};
}

bool WheelCollider::GroundHit(WheelHit& hit) const {
  if (!sim_.grounded || sim_.ground.null()) return false;
  auto* ground = static_cast<Collider*>(engine().componentTable().Get(sim_.ground));
  if (ground == nullptr) return false;
  hit = sim_.hit;
  hit.collider = ground;
  return true;
}

}  // namespace host
