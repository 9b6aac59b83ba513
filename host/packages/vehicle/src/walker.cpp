#include "host/vehicle/walker.h"

#include <algorithm>

#include "host/casts.h"
#include "host/engine.h"

namespace host::vehicle {

bool Walker::GroundBelow(Vec3 at, float& ground_y) const {
  CastHit hit;
  // The cast starts inside the walker's own capsule, which it therefore does not hit.
  const Vec3 from = at + Vec3::Up() * stepHeight;
  if (!engine().physics().Raycast(from, -Vec3::Up(), hit, stepHeight + 50)) return false;
  ground_y = hit.point.y;
  return true;
}

void Walker::Walk(float right, float forward, float turn, float seconds) {
  SceneObject& self = object();
  if (turn != 0) {
    Vec3 e = self.eulerAngles();
    self.SetEulerAngles({0, e.y + turn * turnSpeed, 0});
  }
  Vec3 move = self.right() * std::clamp(right, -1.0f, 1.0f) +
              self.forward() * std::clamp(forward, -1.0f, 1.0f);
  move.y = 0;
  if (Length(move) > 1) move = Normalized(move);
  const float distance = Length(move) * walkSpeed * seconds;
  if (distance <= 0) return;
  const Vec3 dir = Normalized(move);
  // A wall, a car or a tree in the way stops the step; the chest-high cast looks past low kerbs.
  CastHit hit;
  const Vec3 chest = self.position() + Vec3::Up() * (height * 0.6f);
  if (engine().physics().Raycast(chest, dir, hit, distance + radius)) return;
  Vec3 next = self.position() + dir * distance;
  float ground = 0;
  if (GroundBelow(next, ground) && ground <= next.y + stepHeight) next.y = ground;
  self.SetPosition(next);
  stride_ += distance;
  if (stride_ >= strideLength) {
    stride_ -= strideLength;
    if (footstepSound.samples)
      engine().audio().PlayOneShot(footstepSound, next, 0.5f, engine().time().frameCount);
  }
}

void Walker::PlaceAt(Vec3 position, float heading) {
  float ground = 0;
  if (GroundBelow(position + Vec3::Up() * 2.0f, ground)) position.y = ground;
  object().SetPosition(position);
  object().SetEulerAngles({0, heading, 0});
}

}  // namespace host::vehicle
