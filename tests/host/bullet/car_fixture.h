#pragma once

#include <cmath>
#include <vector>

#include "host/wheel_collider.h"
#include "physics_fixture.h"

namespace test {

// A four-wheeled car of 1500 kg on a ground plane, facing +z, on the Bullet backend.
class CarTest : public ::testing::Test {
 protected:
  CarTest() {
    t.Ground(2000);
    car = &t.engine->CreateObject("Car");
    car->SetPosition({0, 0.45f, 0});
    car->set_layer(host::kCarLayer);
    body = &car->Add<host::RigidBody>();
    body->set_mass(1500);
    host::SceneObject& chassis = t.Box("Chassis", {0, 0.75f, 0}, {1.8f, 0.5f, 4.2f}, car);
    chassis.set_layer(host::kCarLayer);
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const host::Vec3 spots[] = {
        {-0.85f, 0, 1.35f}, {0.85f, 0, 1.35f}, {-0.85f, 0, -1.35f}, {0.85f, 0, -1.35f}};
    for (int i = 0; i < 4; ++i) {
      host::SceneObject& w = t.engine->CreateObject(names[i], car);
      w.SetLocalPosition(spots[i]);
      wheels.push_back(&w.Add<host::WheelCollider>());
    }
  }

  host::WheelCollider& FL() { return *wheels[0]; }
  host::WheelCollider& FR() { return *wheels[1]; }
  host::WheelCollider& RL() { return *wheels[2]; }
  host::WheelCollider& RR() { return *wheels[3]; }

  // What the wheel-drive script writes each frame: motor and brake on the rear, steering on
  // the front.
  void Controls(float motor, float brake = 0, float steer = 0) {
    RL().motorTorque = RR().motorTorque = motor;
    RL().brakeTorque = RR().brakeTorque = brake;
    FL().steerAngle = FR().steerAngle = steer;
  }
  void Rear(float forward_stiffness, float sideways_stiffness) {
    for (host::WheelCollider* w : {&RL(), &RR()}) {
      w->forwardFriction.stiffness = forward_stiffness;
      w->sidewaysFriction.stiffness = sideways_stiffness;
    }
  }

  // Signed speed along the car's forward, km/h.
  float Kmh() const { return host::Dot(body->velocity(), car->forward()) * 3.6f; }
  // Heading about y in degrees, 0 along +z, growing to the right.
  float Heading() const {
    host::Vec3 f = car->forward();
    return std::atan2(f.x, f.z) * host::kRadToDeg;
  }
  // Runs until `done` or `seconds` pass; false if it timed out.
  template <class Done>
  bool RunUntil(float seconds, Done done) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      t.Steps(1);
      if (done()) return true;
    }
    return false;
  }

  PhysicsTest t{Backend::kBullet};
  host::SceneObject* car = nullptr;
  host::RigidBody* body = nullptr;
  std::vector<host::WheelCollider*> wheels;
};

}  // namespace test
