// One physics step of 0.02 s for one car and for fifty (the open world's traffic), through the
// host (scene sync, wheel model, contact entries) and in a bare Bullet world with the same
// bodies and Bullet's own ray-cast vehicle. Also crates resting on the ground, where contacts
// rather than wheels make the work. Compare BM_Host* with BM_Bare* of the same size.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "host/engine.h"
#include "host/wheel_collider.h"
#include "host_bullet/bullet_physics.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 30;  // cars drive circles of about 15 units across
constexpr float kWheelX = 0.85f, kWheelZ = 1.35f, kRadius = 0.35f;

host::Vec3 Spot(int i) { return {(i % 10) * kSpacing, 0, (i / 10) * kSpacing}; }

std::unique_ptr<host::Engine> HostWorld() {
  host::EngineServices services;
  services.physics = std::make_unique<host::BulletPhysics>();
  auto engine = std::make_unique<host::Engine>(std::move(services));
  host::SceneObject& ground = engine->CreateObject("Ground");
  ground.SetPosition({0, -0.5f, 0});
  ground.Add<host::BoxCollider>().size = {2000, 1, 2000};
  return engine;
}

void HostCar(host::Engine& engine, host::Vec3 at) {
  host::SceneObject& car = engine.CreateObject("Car");
  car.SetPosition(at + host::Vec3{0, 0.4f, 0});
  car.Add<host::RigidBody>().mass = 1500;
  host::SceneObject& chassis = engine.CreateObject("Chassis", &car);
  chassis.SetLocalPosition({0, 0.3f, 0});
  chassis.Add<host::BoxCollider>().size = {1.8f, 0.5f, 4.2f};
  for (int i = 0; i < 4; ++i) {
    host::SceneObject& w = engine.CreateObject("Wheel", &car);
    bool front = i < 2;
    w.SetLocalPosition({i % 2 ? kWheelX : -kWheelX, 0, front ? kWheelZ : -kWheelZ});
    auto& wheel = w.Add<host::WheelCollider>();
    wheel.radius = kRadius;
    if (front)
      wheel.steerAngle = 20;
    else
      wheel.motorTorque = 300;
  }
}

void HostCrate(host::Engine& engine, host::Vec3 at) {
  host::SceneObject& crate = engine.CreateObject("Crate");
  crate.SetPosition(at + host::Vec3{0, 0.5f, 0});
  crate.Add<host::RigidBody>().mass = 20;
  crate.Add<host::BoxCollider>();
}

// The bare world: the same ground, chassis and wheels, stepped the same way.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // The host's ground box; the stock vehicle's ray misses a box that large, so cars get a plane.
  btBoxShape groundBox{btVector3(1000, 0.5f, 1000)};
  btStaticPlaneShape groundPlane{btVector3(0, 1, 0), 0};
  btBoxShape chassisShape{btVector3(0.9f, 0.25f, 2.1f)};
  btBoxShape crateShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::unique_ptr<btRigidBody> ground;
  std::vector<std::unique_ptr<btCompoundShape>> compounds;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  btRaycastVehicle::btVehicleTuning tuning;

  explicit BareWorld(bool plane) {
    world.setGravity(btVector3(0, -9.81f, 0));
    if (plane) {
      ground = std::make_unique<btRigidBody>(0, nullptr, &groundPlane);
    } else {
      ground = std::make_unique<btRigidBody>(0, nullptr, &groundBox);
      ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    }
    world.addRigidBody(ground.get());
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    tuning.m_suspensionStiffness = 35000.0f / 1500;  // per unit of mass
    tuning.m_maxSuspensionTravelCm = 30;
  }
  ~BareWorld() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(ground.get());
  }

  btRigidBody& Body(btCollisionShape* shape, float mass, btVector3 at) {
    btVector3 inertia;
    shape->calculateLocalInertia(mass, inertia);
    bodies.push_back(std::make_unique<btRigidBody>(mass, nullptr, shape, inertia));
    btRigidBody& b = *bodies.back();
    b.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    b.setSleepingThresholds(0.1f, 0.1f);
    world.addRigidBody(&b);
    return b;
  }

  void Car(host::Vec3 at) {
    compounds.push_back(std::make_unique<btCompoundShape>());
    compounds.back()->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)),
                                    &chassisShape);
    btRigidBody& body = Body(compounds.back().get(), 1500, btVector3(at.x, 0.4f, at.z));
    body.setActivationState(DISABLE_DEACTIVATION);
    vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, &body, raycaster.get()));
    btRaycastVehicle& v = *vehicles.back();
    v.setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < 4; ++i) {
      bool front = i < 2;
      btVector3 spot(i % 2 ? kWheelX : -kWheelX, -0.0f, front ? kWheelZ : -kWheelZ);
      v.addWheel(spot, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.15f, kRadius, tuning, front);
    }
    for (int i = 0; i < 4; ++i) {
      if (i < 2)
        v.setSteeringValue(20 * SIMD_RADS_PER_DEG, i);
      else
        v.applyEngineForce(300 / kRadius, i);
    }
    world.addAction(&v);
  }

  void Crate(host::Vec3 at) { Body(&crateShape, 20, btVector3(at.x, 0.5f, at.z)); }
};

void BM_HostCars(benchmark::State& state) {
  auto engine = HostWorld();
  for (int i = 0; i < state.range(0); ++i) HostCar(*engine, Spot(i));
  for (int i = 0; i < 50; ++i) engine->physics().Step(kStep);  // settle on the springs
  for (auto _ : state) engine->physics().Step(kStep);
  // Shows the cars really drive: mean speed in km/h.
  float sum = 0;
  for (host::RigidBody* b : engine->physics().bodies()) sum += host::Length(b->velocity);
  state.counters["kmh"] = 3.6f * sum / static_cast<float>(state.range(0));
}

void BM_BareCars(benchmark::State& state) {
  BareWorld bare(true);
  for (int i = 0; i < state.range(0); ++i) bare.Car(Spot(i));
  for (int i = 0; i < 50; ++i) bare.world.stepSimulation(kStep, 0);
  for (auto _ : state) bare.world.stepSimulation(kStep, 0);
  float sum = 0;
  for (auto& b : bare.bodies) sum += b->getLinearVelocity().length();
  state.counters["kmh"] = 3.6f * sum / static_cast<float>(state.range(0));
}

void BM_HostCrates(benchmark::State& state) {
  auto engine = HostWorld();
  for (int i = 0; i < state.range(0); ++i) HostCrate(*engine, Spot(i) * 0.1f);
  for (int i = 0; i < 5; ++i) engine->physics().Step(kStep);
  for (auto _ : state) {
    // Keep them onCreate: sleeping crates would make both worlds free.
    for (host::RigidBody* b : engine->physics().bodies()) b->WakeUp();
    engine->physics().Step(kStep);
  }
}

void BM_BareCrates(benchmark::State& state) {
  BareWorld bare(false);
  for (int i = 0; i < state.range(0); ++i) bare.Crate(Spot(i) * 0.1f);
  for (int i = 0; i < 5; ++i) bare.world.stepSimulation(kStep, 0);
  for (auto _ : state) {
    for (auto& b : bare.bodies) b->activate(true);
    bare.world.stepSimulation(kStep, 0);
  }
}

}  // namespace

BENCHMARK(BM_HostCars)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCars)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostCrates)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCrates)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
