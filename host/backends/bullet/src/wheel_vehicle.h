#pragma once

#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "host/wheel_collider.h"

namespace host::bullet {

// Where a wheel sits on its body; refreshed from the scene before every step.
struct WheelMount {
  WheelCollider* wheel = nullptr;
  btVector3 mount;     // top of the suspension, in the body's centre-of-mass frame
  btQuaternion basis;  // the wheel object's rotation relative to the body
};

// The ray-cast wheels of one rigid body, as a Bullet action.
//
// Per step, each wheel casts a ray down the body's -y from its mount (skipping triggers, the
// car itself and layers the car does not collide with); the rays of one body share a single
// look into the broadphase. The step is then cut into the body's wheel sub-steps; in each,
// gravity, the suspension and the tyres push the body with impulses, so the tyre forces can
// hold a parked car against gravity exactly (no creep on a slope):
//   - suspension: spring x (rest travel - travel) + damper x compression speed, never pulling;
//   - the wheel's own spin: motor torque turns it, brake torque stops it but never past
//     standstill, the tyre's force at the contact turns it back towards rolling;
//   - tyre force along and across the wheel from the friction curves at the slip, times the
//     curve's stiffness, then limited to the friction ellipse of the curves' peaks; a force
//     never exceeds what stops the slip, and is taken at the slip it leaves behind, so the
//     result does not depend on the step. Below walking pace the tyre grips with its peak
//     value, like static friction.
// The body's gravity comes from here (Bullet's own gravity is off for it) so that suspension,
// tyres and gravity are integrated together.
class WheelVehicle final : public btActionInterface {
 public:
  WheelVehicle(btRigidBody& chassis, RigidBody& body) : chassis_(chassis), body_(body) {}
  // Its wheels are no longer simulated once it is gone (the backend went, or the body).
  ~WheelVehicle() override;
  WheelVehicle(const WheelVehicle&) = delete;
  WheelVehicle& operator=(const WheelVehicle&) = delete;

  // The wheels as the scene has them now; a wheel that stays keeps its spin.
  void SetWheels(const std::vector<WheelMount>& mounts);
  // A wheel taken off is no longer simulated.
  void RemoveWheel(WheelCollider* wheel);
  bool empty() const { return wheels_.empty(); }
  // Layers the wheels stand on, world gravity, and whether this action applies gravity.
  void Configure(uint32_t ground_layers, btVector3 gravity, bool apply_gravity) {
    ground_layers_ = ground_layers;
    gravity_ = gravity;
    apply_gravity_ = apply_gravity;
  }

  void updateAction(btCollisionWorld* world, btScalar dt) override;
  void debugDraw(btIDebugDraw*) override {}

  // The wheel state every wheel's collider carries (its Simulation) is worked on in place.

 private:
  struct Wheel {
    WheelMount mount;
    // This step's ray, from the top of the suspension down to the lowest the tyre reaches.
    btVector3 from, to;
    float reach = 0;
    // The contact of this step.
    btVector3 point, normal;
    float hitDistance = 0;
    float load = 0;  // suspension force of the current sub-step, N
    const btCollisionObject* ground = nullptr;
    Collider* groundCollider = nullptr;
  };

  // The rays of all wheels ask the broadphase once, for what lies around all of them.
  void CastRays(btCollisionWorld& world, const btTransform& frame);
  void CastRay(Wheel& w, const btVector3& up);
  float SuspensionLoad(const Wheel& w, const btTransform& frame, float h, int grounded) const;
  void SubStep(Wheel& w, const btTransform& frame, float h);

  btRigidBody& chassis_;
  RigidBody& body_;
  std::vector<Wheel> wheels_;
  std::vector<btBroadphaseProxy*> nearby_;  // what the wheels' rays may meet this step
  uint32_t ground_layers_ = 0xFFFFFFFFu;
  btVector3 gravity_{0, -9.81f, 0};
  bool apply_gravity_ = true;
  bool flip_ = false;
};

}  // namespace host::bullet
