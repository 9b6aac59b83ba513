/*
 * Drives a four-wheeled car from input axes in two rhythms. The physics step measures the speed,
 * sets torque, brakes and steering, then lets the hand brake override them; the drawn frame reuses
 * that speed to place the wheel meshes, choose the front grip and set the engine pitch. The rear
 * grip is set in the physics step and the front grip in the frame, both from values that onStart
 * must have stored first.
 */
#include "vehicle/car_control_script1.h"

#include <algorithm>
#include <array>
#include <utility>

#include "host/casts.h"
#include "host/input.h"
#include "shared/format.h"

namespace {

// Writes one stiffness into a wheel's curve, leaving the rest of the curve as it is.
void SetForwardStiffness(host::WheelCollider& wheel, float stiffness) {
  host::WheelFrictionCurve curve = wheel.forwardFriction;
  curve.stiffness = stiffness;
  wheel.forwardFriction = curve;
}

void SetSidewaysStiffness(host::WheelCollider& wheel, float stiffness) {
  host::WheelFrictionCurve curve = wheel.sidewaysFriction;
  curve.stiffness = stiffness;
  wheel.sidewaysFriction = curve;
}

}  // namespace

// The pairs point at the reference fields themselves, so they follow a field that is reassigned.
// Callers rely on the order: the first two entries are the front wheels.
CarControlScript1::WheelPairs CarControlScript1::Wheels() {
  return {{
      {&WheelFL, &WheelFLTrans},
      {&WheelFR, &WheelFRTrans},
      {&WheelRL, &WheelRLTrans},
      {&WheelRR, &WheelRRTrans},
  }};
}

void CarControlScript1::onStart() {
  rigidbody = object().Get<host::RigidBody>();
  host::Vec3 com = rigidbody->centerOfMass();
  rigidbody->set_centerOfMass({com.x, centerOfMass.y, centerOfMass.z});
  SetValues();
}

// Has to read the rear-right wheel before the first SetRearSlip. Called during a slide, it would
// store the slip values as the normal grip.
void CarControlScript1::SetValues() {
  myForwardFriction = WheelRR->forwardFriction.stiffness;
  mySidewaysFriction = WheelRR->sidewaysFriction.stiffness;
  slipSidewaysFriction = 0.085f;
  slipForwardFriction = 0.05f;
}

// Control goes first because HandBrake overwrites some of its torques. Control therefore sees the
// `braked` of the previous step, and HandBrake the speed of this one.
void CarControlScript1::onPhysicsStep() {
  Control();
  HandBrake();
}

void CarControlScript1::Control() {
  const host::Input& input = engine().Get<host::Input>();
  // Circumference in metres times revolutions per minute, turned into km/h: radius 0.5 at 100 rpm
  // gives 18.85, stored as 19.
  const float raw = WheelRL->radius * 6.2831855f * WheelRL->rpm() * 60.0f / 1000.0f;
  currentSpeed = static_cast<float>(shared::RoundHalfEven(raw));

  const float vertical = input.Axis("Vertical");
  // Both limits are exclusive: at exactly topSpeed the drive torque is already zero.
  if (currentSpeed < topSpeed && currentSpeed > -maxReverseSpeed && !braked) {
    WheelRR->motorTorque = maxTorque * vertical;
    WheelRL->motorTorque = maxTorque * vertical;
  } else {
    WheelRR->motorTorque = 0;
    WheelRL->motorTorque = 0;
  }

  if (input.AxisHeldAsButton("Vertical")) {
    WheelRR->brakeTorque = 0;
    WheelRL->brakeTorque = 0;
  } else {
    WheelRR->brakeTorque = decelerationSpeed;
    WheelRL->brakeTorque = decelerationSpeed;
  }

  // With the default values, 25 m/s gives t = 0.5 and a lock of 10 - 9 * 0.5 = 5.5 degrees. The
  // clamp holds the lock at its high-speed value beyond that range.
  const float v = host::Length(rigidbody->velocity());
  const float t = std::clamp(v / lowestSteerAtSpeed, 0.0f, 1.0f);
  const float lock = lowSpeedSteerAngle + (highSpeedSteerAngle - lowSpeedSteerAngle) * t;
  const float horizontal = input.Axis("Horizontal");
  WheelFL->steerAngle = lock * horizontal;
  WheelFR->steerAngle = lock * horizontal;
}

void CarControlScript1::HandBrake() {
  braked = engine().Get<host::Input>().ButtonHeld("Jump");
  if (braked) {
    // The speed is a whole number, so the last branch is reached at exactly 0 and 1 km/h, where
    // only the rear grip changes.
    if (currentSpeed > 1) {
      WheelFR->brakeTorque = maxBrakeTorque;
      WheelFL->brakeTorque = maxBrakeTorque;
      WheelRR->motorTorque = 0;
      WheelRL->motorTorque = 0;
      SetRearSlip(slipForwardFriction, slipSidewaysFriction);
    } else if (currentSpeed < 0) {
      WheelRR->brakeTorque = maxBrakeTorque;
      WheelRL->brakeTorque = maxBrakeTorque;
      WheelRR->motorTorque = 0;
      WheelRL->motorTorque = 0;
      SetRearSlip(1, 1);
    } else {
      SetRearSlip(1, 1);
    }
  } else {
    // Only the front brakes need clearing here, since Control rewrites the rear brake torque on
    // each step.
    WheelFR->brakeTorque = 0;
    WheelFL->brakeTorque = 0;
    SetRearSlip(myForwardFriction, mySidewaysFriction);
  }
}

void CarControlScript1::SetRearSlip(float currentForwardFriction, float currentSidewaysFriction) {
  SetForwardStiffness(*WheelRR, currentForwardFriction);
  SetForwardStiffness(*WheelRL, currentForwardFriction);
  SetSidewaysStiffness(*WheelRR, currentSidewaysFriction);
  SetSidewaysStiffness(*WheelRL, currentSidewaysFriction);
}

void CarControlScript1::SetFrontSlip(float currentForwardFriction, float currentSidewaysFriction) {
  SetForwardStiffness(*WheelFR, currentForwardFriction);
  SetForwardStiffness(*WheelFL, currentForwardFriction);
  SetSidewaysStiffness(*WheelFR, currentSidewaysFriction);
  SetSidewaysStiffness(*WheelFL, currentSidewaysFriction);
}

void CarControlScript1::onFrame() {
  const float dt = engine().time().frameTime;
  const auto wheels = Wheels();
  for (const auto& [collider, mesh] : wheels) {
    // Revolutions per second times 360 times the frame time: 60 rpm over 0.02 s turns the mesh 7.2
    // degrees.
    const float degrees = (*collider)->rpm() / 60.0f * 360.0f * dt;
    host::SceneObject& m = **mesh;
    m.SetLocalRotation(m.localRotation() * host::Quat::AngleAxis(degrees, host::Vec3::Right()));
  }
  for (const auto& [collider, mesh] : {wheels[0], wheels[1]}) {
    host::SceneObject& m = **mesh;
    const host::Vec3 e = m.localEulerAngles();
    m.SetLocalEulerAngles({e.x, (*collider)->steerAngle - e.z, e.z});
  }
  WheelPosition();
  ReverseSlip();
  EngineSound();
}

// Casts from the wheel centre down the suspension, as far as a fully extended wheel would reach. A
// hit puts the mesh centre one radius above the contact; a miss hangs it at full extension. With
// radius 0.5 and travel 0.2, ground 0.6 below the centre lowers the mesh by 0.1.
void CarControlScript1::WheelPosition() {
  for (const auto& [collider, mesh] : Wheels()) {
    const host::WheelCollider& w = **collider;
    const host::SceneObject& o = w.object();
    const host::Vec3 from = o.PointToWorld(w.center());
    const host::Vec3 up = o.up();
    host::CastHit hit;
    if (engine().physics().Raycast(from, -up, hit, w.radius + w.suspensionDistance))
      (*mesh)->SetPosition(hit.point + up * w.radius);
    else
      (*mesh)->SetPosition(from - up * w.suspensionDistance);
  }
}

void CarControlScript1::ReverseSlip() {
  if (currentSpeed < 0)
    SetFrontSlip(slipForwardFriction, slipSidewaysFriction);
  else
    SetFrontSlip(myForwardFriction, mySidewaysFriction);
}

void CarControlScript1::EngineSound() {
  // An empty or unsorted table would divide by zero or worse: the pitch stays as it is.
  if (gearRatio.empty() || !std::is_sorted(gearRatio.begin(), gearRatio.end()) ||
      std::adjacent_find(gearRatio.begin(), gearRatio.end()) != gearRatio.end() ||
      gearRatio.front() == 0)
    return;
  // Takes the first gear whose upper speed exceeds the current one. With gears 30, 60, 90 and
  // speed 45 that is gear 1, and the pitch is (45 - 30) / (60 - 30) + 1 = 1.5. Above the last
  // limit no gear matches and the previous one stays.
  for (size_t i = 0; i < gearRatio.size(); ++i) {
    if (static_cast<float>(gearRatio[i]) > currentSpeed) {
      gear = static_cast<int>(i);
      break;
    }
  }
  // `gear` is a public field that may not fit the table, so it is bounded before it is used as an
  // index.
  gear = std::clamp(gear, 0, static_cast<int>(gearRatio.size()) - 1);
  const float lower = gear == 0 ? 0.0f : static_cast<float>(gearRatio[gear - 1]);
  const float upper = static_cast<float>(gearRatio[gear]);
  audio->set_pitch((currentSpeed - lower) / (upper - lower) + 1);
}
