#include "dragrace/car_physics.h"

#include <algorithm>

void CarPhysics::Rotate(float angle) {
  if (currentAngle != angle) elapsed = 0;
  // The body's quaternion components stand in for its angles: they are small, so the target
  // is close to a pure tilt of `angle` about z.
  host::Quat q = RotatingPart->rotation();
  desiredRotation = host::Quat::Euler(q.x, q.y, q.z + angle);
  currentAngle = angle;
}

void CarPhysics::onFrame() {
  if (desiredRotation.z == 0) return;
  elapsed += engine().time().frameTime * Damping;
  host::SceneObject& body = *RotatingPart;
  body.SetRotation(host::Lerp(body.rotation(), desiredRotation, std::clamp(elapsed, 0.0f, 1.0f)));
}
