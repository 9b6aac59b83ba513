#pragma once

#include <vector>

#include "host/engine.h"
#include "host/handle.h"
#include "host/process_state.h"
#include "host/wheel_collider.h"
#include "shared/state.h"

// Which wheels the motor drives.
enum class DriveType { RearWheelDrive = 0, FrontWheelDrive = 1, AllWheelDrive = 2 };

// Drives the open-world car from the input and the on-screen buttons: one steer angle, one
// motor torque and one hand-brake torque per frame, given to each wheel collider of the car by
// where it sits (front wheels have local z > 0, rear wheels z < 0) and by the drive type.
class WheelDrive : public host::Behaviour, public shared::WheelDrive {
 public:
  // Steer angle (degrees) at full "Horizontal" input.
  float maxAngle = 30;
  // Motor torque at full "Vertical" input.
  float maxTorque = 300;
  // Hand-brake torque while key X is held.
  float brakeTorque = 30000;
  // Optional visible wheel: one copy is attached to every wheel collider and kept on its pose.
  SCENE_OBJECT(wheelShape);
  // Wheel sub-stepping of the car's body: stepsBelow under criticalSpeed, stepsAbove over it.
  float criticalSpeed = 5;
  int stepsBelow = 5;
  int stepsAbove = 1;
  DriveType driveType = DriveType::RearWheelDrive;
  // The car's wheels, collected when first enabled.
  std::vector<host::Ref<host::WheelCollider>> m_Wheels;

  // The car object whose roll the reset button asks to clear.
  SCENE_OBJECT(car_level_restart);

  void onStart() override;
  void onFrame() override;
};
