/*
 * Turns axis input, key X and the touch buttons' static values into steering, motor and hand-brake
 * torque for the car's wheels. onStart collects the wheel colliders and attaches the visible
 * copies; onFrame relies on that list, applies the forces by wheel position and moves the copies
 * along. A pending roll reset is carried out last.
 */
#include "vehicle/wheel_drive.h"

#include <stdexcept>

#include "host/input.h"
#include "shared/state.h"
#include "vehicle/touch_button.h"
#include "vehicle/touch_button1.h"
#include "vehicle/touch_button2.h"
#include "vehicle/touch_button3.h"
#include "vehicle/touch_button4.h"

void WheelDrive::onStart() {
  for (host::WheelCollider* wheel : object().FindAllInSubtree<host::WheelCollider>()) {
    host::Ref<host::WheelCollider> ref{"m_Wheels"};
    ref = *wheel;
    m_Wheels.push_back(ref);
    if (wheelShape) {
      host::SceneObject& shape = engine().Copy(*wheelShape);
      shape.SetParent(&wheel->object());
    }
  }
}

void WheelDrive::onFrame() {
  // The sub-stepping goes through the first wheel; a car without one is a scene error.
  if (m_Wheels.empty())
    throw std::runtime_error(
        "the car carries no active wheel collider; add one to the car or a child of it");
  m_Wheels.front()->SetSubsteps(criticalSpeed, stepsBelow, stepsAbove);

  const host::Input& input = engine().Get<host::Input>();
  float angle = maxAngle * input.Axis("Horizontal");
  float torque = maxTorque * input.Axis("Vertical");
  float handBrake = input.KeyHeld(host::Key::kX) ? brakeTorque : 0.0f;

  for (const host::Ref<host::WheelCollider>& ref : m_Wheels) {
    host::WheelCollider& wheel = *ref;
    // A held button replaces the input value; the later override wins.
    if (bool1) torque = TouchButton2::hallo1;
    if (bool2) torque = TouchButton3::hallo2;
    if (bool3) angle = TouchButton::hallo;
    // With both steering buttons held this line runs last, so the angle is 50 and not -50.
    if (bool4) angle = TouchButton1::hallo3;
    if (bool5) handBrake = TouchButton4::hallo4;

    const float z = wheel.object().localPosition().z;
    if (z > 0) wheel.steerAngle = angle;
    if (z < 0) wheel.brakeTorque = handBrake;
    if (z < 0 && driveType != DriveType::FrontWheelDrive) wheel.motorTorque = torque;
    // A wheel at exactly z = 0 takes motor torque here, under front or all-wheel drive, but gets
    // no steering or hand brake from the lines above.
    if (z >= 0 && driveType != DriveType::RearWheelDrive) wheel.motorTorque = torque;

    if (wheelShape) {
      host::Vec3 position;
      host::Quat rotation;
      wheel.WorldPose(position, rotation);
      // Expects the copy attached in onStart to be child 0, so the collider's object must have no
      // earlier child.
      host::SceneObject& shape = wheel.object().GetChild(0);
      shape.SetPosition(position);
      shape.SetRotation(rotation);
    }
  }

  if (shared::LevelReset::level_reset_bool) {
    // Clear the roll only: position, heading, pitch and velocity stay.
    const host::Vec3 angles = car_level_restart->eulerAngles();
    car_level_restart->SetEulerAngles({angles.x, angles.y, 0});
    // Cleared here so that one request straightens the car once.
    shared::LevelReset::level_reset_bool = false;
  }
}
