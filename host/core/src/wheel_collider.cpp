#include "host/wheel_collider.h"

#include "host/engine.h"
#include "host/scene_object.h"

namespace host {

void WheelCollider::WorldPose(Vec3& position, Quat& rotation) const {
  if (simulated_) {
    position = pose_position_;
    rotation = pose_rotation_;
    return;
  }
  position = object().PointToWorld(center);
  rotation = object().rotation();
}

void WheelCollider::SetSubsteps(float speed_threshold, int steps_below, int steps_above) {
  if (RigidBody* rb = body()) rb->wheelSubsteps = {speed_threshold, steps_below, steps_above};
}

void WheelCollider::SetSimulated(float rpm, bool grounded, Vec3 position, Quat rotation) {
  rpm_ = rpm;
  grounded_ = grounded;
  simulated_ = true;
  pose_position_ = position;
  pose_rotation_ = rotation;
}

bool WheelCollider::GroundHit(WheelHit& hit) const {
  if (!grounded_ || hit_collider_.null()) return false;
  auto* ground = static_cast<Collider*>(engine().componentTable().Get(hit_collider_));
  if (ground == nullptr) return false;
  hit = hit_;
  hit.collider = ground;
  return true;
}

void WheelCollider::SetGroundHit(const WheelHit* hit) {
  hit_ = hit ? *hit : WheelHit{};
  hit_collider_ = hit && hit->collider ? hit->collider->handle() : Handle{};
  hit_.collider = nullptr;
}

}  // namespace host
