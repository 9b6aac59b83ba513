#pragma once

#include "host/handle.h"
#include "host/math.h"
#include "host/physics.h"

namespace host {

// How a tyre's grip grows with slip and falls off past its peak. The physics backend scales
// the force by `stiffness` (1 is normal grip; 0.05 makes the tyre slide).
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
};

// Where a wheel touches the ground, as the simulating backend found it in the last step.
struct WheelHit {
  Vec3 point;                    // contact on the ground, world
  Vec3 normal;                   // ground normal there
  Vec3 forwardDir;               // the tyre's rolling direction along the ground
  Vec3 sidewaysDir;              // and across it (to the wheel's right)
  float force = 0;               // suspension load, N
  float forwardSlip = 0;         // (wheel surface speed - ground speed) / ground speed, about
  float sidewaysSlip = 0;        // sideways speed / rolling speed: tangent of the slip angle
  Collider* collider = nullptr;  // the ground collider
};

// A wheel of the rigid body on this object or its nearest parent. The wheel sits at the
// object's position (plus `center()`), hangs along the body's -y by up to `suspensionDistance`
// and rolls along the object's +z.
class WheelCollider : public Collider {
 public:
  float radius = 0.35f;             // units
  float mass = 20;                  // kg
  float suspensionDistance = 0.3f;  // units of travel
  float suspensionSpring = 35000;   // N per unit of compression
  float suspensionDamper = 4500;    // N per unit per second
  float targetPosition = 0.5f;      // rest point along the travel, 0 (top) to 1 (bottom)
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  // Drive torque on the axle, N·m; negative drives backwards.
  float motorTorque = 0;
  // Brake torque, N·m, never negative in effect; it stops the wheel and never turns it back.
  float brakeTorque = 0;
  // Steer angle about the body's up axis in degrees; positive turns right.
  float steerAngle = 0;

  // Spin in revolutions per minute, as simulated.
  float rpm() const { return sim_.omega * 60.0f / kTwoPi; }
  // True while the wheel touches ground (as simulated).
  bool grounded() const { return sim_.grounded; }
  // The simulated wheel centre and rotation in the world (suspension travel, steer and spin) on
  // its body's pose. Without a simulating backend this is the collider's own pose.
  void WorldPose(Vec3& position, Quat& rotation) const;

  // Sub-stepping of the wheel simulation for every wheel of this wheel's rigid body: `steps_below`
  // sub-steps under `speed_threshold` (units per second), `steps_above` over it.
  void SetSubsteps(float speed_threshold, int steps_below, int steps_above);

  // The ground contact of the last physics step; false while the wheel is in the air (or no
  // backend simulates wheels).
  bool GroundHit(WheelHit& hit) const;

  // The wheel as the simulating backend keeps it: the backend works on it in place, step by
  // step, and the readers above take what they need from it when they ask.
  struct Simulation {
    bool simulated = false;  // a backend simulates this wheel on its body
    // That body, so that the readers need not look for it up the object's parents.
    const RigidBody* body = nullptr;
    Vec3 mount;              // top of the suspension in the body's centre-of-mass frame
    Quat basis;              // the wheel's rotation relative to the body
    float omega = 0;         // spin, radians a second, positive rolling forward
    float spinAngle = 0;     // radians about the wheel's x axis, in [0, 2π)
    float travel = 0;        // units below the mount, along the body's -y
    bool grounded = false;
    WheelHit hit;            // the contact while grounded; `hit.collider` is left unset,
    Handle ground;           // the ground is found again by its handle when read
  };
  Simulation& simulation() { return sim_; }
  const Simulation& simulation() const { return sim_; }

 private:
  Simulation sim_;
};

}  // namespace host
