#pragma once

#include "host/audio_source.h"
#include "host/component.h"
#include "host/math.h"

namespace host::vehicle {

// The walking player: a kinematic capsule body whose object origin is at its feet. The scene
// controller moves it each frame; it keeps its feet on the ground below it and does not walk
// through solid things in front of it.
class Walker : public Behaviour {
 public:
  // Units per second at full input.
  float walkSpeed = 4;
  // Degrees of turn per unit of "Mouse X".
  float turnSpeed = 2;
  // Capsule radius, and how high the body reaches (for the ground and wall casts).
  float radius = 0.35f;
  float height = 1.8f;
  // Highest step it climbs, units.
  float stepHeight = 0.45f;
  // Played at the feet every `strideLength` units walked (a clip without samples is silent).
  AudioClip footstepSound;
  float strideLength = 1.6f;

  // One frame of walking: `right` and `forward` in [-1, 1] along its own axes, `turn` the
  // frame's "Mouse X", `seconds` the frame time.
  void Walk(float right, float forward, float turn, float seconds);
  // Stands it at `position` (its feet on the ground below, where there is ground), facing
  // `heading` degrees about y.
  void PlaceAt(Vec3 position, float heading);

 private:
  // The ground height below `at`, from a cast starting a step above the feet.
  bool GroundBelow(Vec3 at, float& ground_y) const;
  float stride_ = 0;  // units walked since the last footstep
};

}  // namespace host::vehicle
