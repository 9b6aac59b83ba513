#pragma once

#include "host/engine.h"

// The drag car body's tilt: driving, nitro and braking each lean the body by their own angle,
// eased in over 1 / Damping seconds.
class CarPhysics : public host::Behaviour {
 public:
  SCENE_OBJECT(RotatingPart);
  float DrivingRotation = 0;  // degrees
  float NitroRotation = 0;    // degrees
  float BrakingRotation = 0;  // degrees
  // How fast (per second) the blend factor grows.
  float Damping = 1;
  // All zeros until the first request: nothing is blended before then.
  host::Quat desiredRotation{0, 0, 0, 0};
  float elapsed = 0;
  float currentAngle = 0;

  void onFrame() override;

  // Requests a tilt of `angle` degrees about z.
  void Rotate(float angle);
  void RotateDriving() { Rotate(DrivingRotation); }
  void RotateNitro() { Rotate(NitroRotation); }
  void RotateBraking() { Rotate(BrakingRotation); }
};
