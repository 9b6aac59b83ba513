#pragma once

#include <string>

#include "host/engine.h"

// Tuning values of the drag car; the scene fills every one.
class CarInfo : public host::Behaviour {
 public:
  std::string Name;
  // No acceleration is added at or above this speed.
  float MaxSpeed = 0;
  // Adds Acceleration / 200 to every acceleration step.
  float Acceleration = 0;
  // Divides every acceleration step together with the gear number; must be > 0.
  float GearSpeedRetention = 0;
  float Power = 0;
  // Multiplies the power term while nitro burns.
  float NitroPower = 0;
  // Divides Power; must be > 0.
  float Mass = 0;
  // After the finish the speed falls by Braking / 100 per frame.
  float Braking = 0;
};
