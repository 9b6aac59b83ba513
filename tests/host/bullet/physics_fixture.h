#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/engine.h"
#include "host/physics.h"
#include "host/process_state.h"
#include "host_bullet/bullet_physics.h"
#include "host_kinematic/kinematic_physics.h"

namespace test {

// Which physics backend a test runs on.
enum class Backend { kKinematic, kBullet };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::kBullet ? "Bullet" : "Kinematic";
}

// A fresh host on the chosen physics backend, with small scene-building helpers.
class PhysicsTest {
 public:
  explicit PhysicsTest(Backend backend) {
    host::ResetProcessState();
    host::EngineServices services;
    if (backend == Backend::kBullet)
      services.physics = std::make_unique<host::BulletPhysics>();
    else
      services.physics = std::make_unique<host::KinematicPhysics>();
    engine = std::make_unique<host::Engine>(std::move(services));
  }
  ~PhysicsTest() {
    engine.reset();
    host::ResetProcessState();
  }

  host::PhysicsWorld& physics() { return engine->physics(); }
  // `steps` physics steps of 0.02 s, one per frame.
  void Steps(int steps) {
    for (int i = 0; i < steps; ++i) engine->Step(0.02f);
  }
  void Seconds(float seconds) { Steps(static_cast<int>(seconds / 0.02f + 0.5f)); }

  host::SceneObject& Box(const char* name, host::Vec3 position, host::Vec3 size,
                         host::SceneObject* parent = nullptr) {
    host::SceneObject& o = engine->CreateObject(name, parent);
    o.SetPosition(position);
    o.Add<host::BoxCollider>().set_size(size);
    return o;
  }
  // A ground plane whose top is at y = 0.
  host::SceneObject& Ground(float size = 400) {
    return Box("Ground", {0, -0.5f, 0}, {size, 1, size});
  }
  host::SceneObject& Sphere(const char* name, host::Vec3 position, float radius) {
    host::SceneObject& o = engine->CreateObject(name);
    o.SetPosition(position);
    o.Add<host::SphereCollider>().set_radius(radius);
    return o;
  }

  std::unique_ptr<host::Engine> engine;
};

// Writes every contact entry an object gets: "collision Other" or "trigger Other".
struct ContactLog : host::Behaviour {
  explicit ContactLog(std::vector<std::string>* lines) : lines(lines) {}
  void onCollision(const host::Contact& c) override {
    lines->push_back(object().name() + " collision " + c.other.name());
  }
  void onTriggerEntry(const host::Contact& contact) override {
    lines->push_back(object().name() + " trigger " + contact.other.name());
  }
  std::vector<std::string>* lines;
};

}  // namespace test
