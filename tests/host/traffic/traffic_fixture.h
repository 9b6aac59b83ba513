#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "host/colliders.h"
#include "host/engine.h"
#include "host/process_state.h"
#include "host/traffic/traffic.h"
#include "host/wheel_collider.h"
#include "host_bullet/bullet_physics.h"

namespace test {

using host::Vec3;

// A straight lane from `a` to `b`, points 5 units apart.
inline std::vector<Vec3> Straight(Vec3 a, Vec3 b) {
  std::vector<Vec3> pts;
  const int n = std::max(1, static_cast<int>(host::Distance(a, b) / 5));
  for (int i = 0; i <= n; ++i) pts.push_back(a + (b - a) * (static_cast<float>(i) / n));
  return pts;
}

// A flat world on Bullet with a traffic system, one car template and roads a test lays out.
class TrafficTest : public ::testing::Test {
 protected:
  TrafficTest() {
    host::ResetProcessState();
    host::EngineServices services;
    services.physics = std::make_unique<host::BulletPhysics>();
    engine = std::make_unique<host::Engine>(std::move(services));
    host::SceneObject& ground = engine->CreateObject("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.Add<host::BoxCollider>().set_size({3000, 1, 3000});
    root = &engine->CreateObject("Traffic");
    host::SceneObject& kinds = engine->CreateObject("Kinds", root);
    kinds.SetActiveFlag(false);
    car_kind = &CarTemplate(kinds);
    graph = std::make_shared<host::traffic::RoadGraph>();
  }
  ~TrafficTest() override {
    engine.reset();
    host::ResetProcessState();
  }

  // A car of 1200 kg on four wheels standing on y = 0.
  host::SceneObject& CarTemplate(host::SceneObject& parent) {
    host::SceneObject& car = engine->CreateObject("Car", &parent);
    car.set_layer(host::kCarLayer);
    car.Add<host::RigidBody>().set_mass(1200);
    car.Get<host::RigidBody>()->set_centerOfMass({0, 0.4f, 0});
    auto& hull = car.Add<host::BoxCollider>();
    hull.set_size({1.8f, 1.1f, 4.3f});
    hull.set_center({0, 0.2f + 0.55f, 0});
    const Vec3 spots[] = {
        {-0.8f, 0.45f, 1.35f}, {0.8f, 0.45f, 1.35f}, {-0.8f, 0.45f, -1.35f}, {0.8f, 0.45f, -1.35f}};
    for (Vec3 at : spots) {
      host::SceneObject& w = engine->CreateObject("Wheel", &car);
      w.SetLocalPosition(at);
      auto& wheel = w.Add<host::WheelCollider>();
      wheel.radius = 0.32f;
      wheel.suspensionSpring = 1200 * 26;
      wheel.suspensionDamper = 1200 * 3.2f;
    }
    car.Add<host::traffic::TrafficCar>().rideHeight = 0.05f;
    return car;
  }

  // The traffic system on the roads laid so far, with no cars of its own.
  host::traffic::TrafficSystem& Start(int cars = 0) {
    graph->Finish();
    traffic = &root->Add<host::traffic::TrafficSystem>();
    traffic->roads = graph;
    traffic->kinds.emplace_back(*car_kind);
    traffic->carCount = cars;
    return *traffic;
  }

  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) engine->Step(0.02f);
  }
  // Steps until `done` or `seconds`; false on time-out.
  template <class Done>
  bool Until(float seconds, Done done) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      engine->Step(0.02f);
      if (done()) return true;
    }
    return false;
  }

  std::unique_ptr<host::Engine> engine;
  host::SceneObject* root = nullptr;
  host::SceneObject* car_kind = nullptr;
  std::shared_ptr<host::traffic::RoadGraph> graph;
  host::traffic::TrafficSystem* traffic = nullptr;
};

}  // namespace test
