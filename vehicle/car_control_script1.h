#pragma once

#include <array>
#include <utility>
#include <vector>

#include "host/audio_source.h"
#include "host/engine.h"
#include "host/handle.h"
#include "host/physics.h"
#include "host/wheel_collider.h"

// A keyboard car: "Vertical" drives the rear wheels, "Horizontal" steers the front ones and
// "Jump" pulls the hand brake, which lets the rear axle slide. The front axle slides while the
// car rolls backwards. It also keeps the wheel meshes on the ground and pitches the engine
// sound through the gears of `gearRatio`.
class CarControlScript1 : public host::Behaviour {
 public:
  // Its y and z replace the body's centre of mass when first enabled.
  host::Vec3 centerOfMass;
  SCENE_REF(host::WheelCollider, WheelFL);
  SCENE_REF(host::WheelCollider, WheelFR);
  SCENE_REF(host::WheelCollider, WheelRL);
  SCENE_REF(host::WheelCollider, WheelRR);
  // The visible wheel meshes, in the same order.
  SCENE_OBJECT(WheelFLTrans);
  SCENE_OBJECT(WheelFRTrans);
  SCENE_OBJECT(WheelRLTrans);
  SCENE_OBJECT(WheelRRTrans);
  // The steering lock falls from lowSpeedSteerAngle at rest to highSpeedSteerAngle at
  // lowestSteerAtSpeed (m/s) and above.
  float lowestSteerAtSpeed = 50;
  float lowSpeedSteerAngle = 10;
  float highSpeedSteerAngle = 1;
  // Rear brake torque while "Vertical" is not held: the car coasts to a stop.
  float decelerationSpeed = 30;
  float maxTorque = 50;
  // km/h at which the drive torque is cut, forwards and backwards.
  float topSpeed = 150;
  float maxReverseSpeed = 50;
  float maxBrakeTorque = 100;
  // Upper speed (km/h) of each gear, ascending; only the engine sound uses them.
  std::vector<int> gearRatio;
  int gear = 0;
  // Signed whole km/h at the rear-left wheel; negative while rolling backwards.
  float currentSpeed = 0;
  // "Jump" was held at the last physics step.
  bool braked = false;
  // The rear-right wheel's grip at start, used as the normal grip of all four.
  float mySidewaysFriction = 0;
  float myForwardFriction = 0;
  float slipSidewaysFriction = 0;
  float slipForwardFriction = 0;
  SCENE_REF(host::RigidBody, rigidbody);
  SCENE_REF(host::AudioSource, audio);

  void onStart() override;
  void onPhysicsStep() override;
  void onFrame() override;

  void SetValues();
  void Control();
  void HandBrake();
  void WheelPosition();
  void ReverseSlip();
  void EngineSound();
  void SetRearSlip(float currentForwardFriction, float currentSidewaysFriction);
  void SetFrontSlip(float currentForwardFriction, float currentSidewaysFriction);

 private:
  // Each wheel collider with its mesh, in the order FL, FR, RL, RR.
  using WheelPairs = std::array<std::pair<host::Ref<host::WheelCollider>*, host::ObjectRef*>, 4>;
  WheelPairs Wheels();
};
