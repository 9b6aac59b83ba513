// One physics step of 0.02 s on Bullet, through the host (scene sync, write-back, contact
// entries) and in a bare Bullet world of the same bodies with the same settings: one car and
// fifty (the open world's traffic), and fifty crates sliding to rest on the ground, where
// contacts rather than wheels make the work.
//
// The bare world is the same simulation without the host: Bullet's own objects, built as the
// backend builds them (shapes and margins, mass and inertia, damping, sleeping thresholds,
// gravity, solver, one step per call), the cars driven by the backend's own ray-cast wheels as
// a Bullet action. The colliders and bodies of a host scene that is never stepped stand for the
// settings (the wheels' springs and tyres) and for the ground the wheels look for.
//
// Every run takes the same number of steps, so a host run and its bare run end in the same
// state. After the runs the program prints, per case, the host's time over bare Bullet's and
// both end speeds, and fails when the end speeds differ by more than 0.1 %.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bullet_convert.h"
#include "bullet_objects.h"
#include "fastest_runs.h"
#include "host/engine.h"
#include "host/wheel_collider.h"
#include "host_bullet/bullet_physics.h"
#include "host_kinematic/kinematic_physics.h"
#include "wheel_vehicle.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 30;  // cars drive circles of about 15 units across
constexpr float kWheelX = 0.85f, kWheelZ = 1.35f, kRadius = 0.35f;
constexpr float kCarMass = 1500, kCrateMass = 20;
constexpr int kSettleSteps = 50;
const host::Vec3 kCrateSlide{3, 0, 1};  // units/s each crate starts sliding with

host::Vec3 Spot(int i) { return {(i % 10) * kSpacing, 0, (i / 10) * kSpacing}; }
host::Vec3 CrateSpot(int i) { return Spot(i) * 0.1f + host::Vec3{0, 0.5f, 0}; }

// What the scene of a case holds.
struct Case {
  int cars = 0;
  int crates = 0;
};

// The scene both runs are built from, on the given backend.
std::unique_ptr<host::Engine> Scene(const Case& c, std::unique_ptr<host::PhysicsBackend> physics) {
  host::EngineServices services;
  services.physics = std::move(physics);
  auto engine = std::make_unique<host::Engine>(std::move(services));
  host::SceneObject& ground = engine->CreateObject("Ground");
  ground.SetPosition({0, -0.5f, 0});
  ground.Add<host::BoxCollider>().set_size({2000, 1, 2000});
  for (int i = 0; i < c.cars; ++i) {
    host::SceneObject& car = engine->CreateObject("Car");
    car.SetPosition(Spot(i) + host::Vec3{0, 0.4f, 0});
    car.Add<host::RigidBody>().mass = kCarMass;
    host::SceneObject& chassis = engine->CreateObject("Chassis", &car);
    chassis.SetLocalPosition({0, 0.3f, 0});
    chassis.Add<host::BoxCollider>().set_size({1.8f, 0.5f, 4.2f});
    for (int w = 0; w < 4; ++w) {
      host::SceneObject& o = engine->CreateObject("Wheel", &car);
      bool front = w < 2;
      o.SetLocalPosition({w % 2 ? kWheelX : -kWheelX, 0, front ? kWheelZ : -kWheelZ});
      auto& wheel = o.Add<host::WheelCollider>();
      wheel.radius = kRadius;
      if (front)
        wheel.steerAngle = 20;
      else
        wheel.motorTorque = 300;
    }
  }
  for (int i = 0; i < c.crates; ++i) {
    host::SceneObject& crate = engine->CreateObject("Crate");
    crate.SetPosition(CrateSpot(i));
    auto& body = crate.Add<host::RigidBody>();
    body.mass = kCrateMass;
    body.velocity = kCrateSlide;
    crate.Add<host::BoxCollider>();
  }
  return engine;
}

// Bullet's box as the backend makes it: a margin small enough for thin boxes to keep their size.
std::unique_ptr<btBoxShape> Box(btVector3 half) {
  auto box = std::make_unique<btBoxShape>(half);
  btScalar margin = std::min(btScalar(0.04f), btScalar(0.2f) * half[half.minAxis()]);
  box->setMargin(std::max(margin, btScalar(1e-4f)));
  return box;
}

// Damping per step from the host's damping per second, as the backend turns it.
btScalar Damping(float per_second) { return per_second > 0 ? 1 - std::exp(-per_second) : 0; }

// The same bodies in a Bullet world of their own.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::unique_ptr<host::Engine> scene;  // the bodies' settings; never stepped
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<host::bullet::ObjectInfo>> infos;
  std::vector<std::vector<host::Collider*>> children;  // a compound's colliders, by body
  std::vector<btRigidBody*> bodies;
  std::vector<std::unique_ptr<host::bullet::WheelVehicle>> vehicles;

  explicit BareWorld(const Case& c) : scene(Scene(c, std::make_unique<host::KinematicPhysics>())) {
    children.reserve(scene->physics().bodies().size());
    const btVector3 gravity(0, -9.81f, 0);
    world.setGravity(gravity);
    world.setForceUpdateAllAabbs(false);
    // The ground first, as the host adds its static colliders before its bodies.
    for (host::Collider* collider : scene->physics().colliders()) {
      host::SceneObject& o = collider->object();
      if (collider->body() != nullptr) continue;
      auto* box = static_cast<host::BoxCollider*>(collider);
      shapes.push_back(Box(host::bullet::ToBt(box->size() * 0.5f)));
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shapes.back().get());
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      object->forceActivationState(ISLAND_SLEEPING);
      object->setUserPointer(Info({nullptr, &o, collider, nullptr, false}));
      object->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), host::bullet::ToBt(o.position())));
      world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
      objects.push_back(std::move(object));
    }
    for (host::RigidBody* body : scene->physics().bodies()) {
      if (body->object().FindInSubtree<host::WheelCollider>())
        AddCar(*body, gravity);
      else
        AddCrate(*body);
    }
  }
  ~BareWorld() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (btRigidBody* b : bodies) world.removeRigidBody(b);
    for (auto& o : objects)
      if (!btRigidBody::upcast(o.get())) world.removeCollisionObject(o.get());
  }

  void* Info(host::bullet::ObjectInfo info) {
    infos.push_back(std::make_unique<host::bullet::ObjectInfo>(info));
    return infos.back().get();
  }

  btRigidBody& Body(host::RigidBody& body, btCollisionShape* shape, const void* user) {
    btVector3 inertia;
    shape->calculateLocalInertia(body.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, shape, inertia);
    auto rb = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *rb;
    b.setUserPointer(const_cast<void*>(user));
    b.setSleepingThresholds(0.1f, 0.1f);
    b.setDamping(Damping(body.drag), Damping(body.angularDrag));
    btTransform pose(btQuaternion::getIdentity(), host::bullet::ToBt(body.object().position()));
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    b.setLinearVelocity(host::bullet::ToBt(body.velocity));
    objects.push_back(std::move(rb));
    bodies.push_back(&b);
    return b;
  }

  void AddCar(host::RigidBody& body, btVector3 gravity) {
    host::SceneObject& car = body.object();
    auto compound = std::make_unique<btCompoundShape>();
    children.emplace_back();
    std::vector<host::bullet::WheelMount> mounts;
    for (host::SceneObject* child : car.children()) {
      if (auto* box = child->Get<host::BoxCollider>()) {
        shapes.push_back(Box(host::bullet::ToBt(box->size() * 0.5f)));
        compound->addChildShape(
            btTransform(btQuaternion::getIdentity(), host::bullet::ToBt(child->localPosition())),
            shapes.back().get());
        children.back().push_back(box);
      }
      if (auto* wheel = child->Get<host::WheelCollider>())
        mounts.push_back(
            {wheel, host::bullet::ToBt(child->localPosition()), btQuaternion::getIdentity()});
    }
    btCompoundShape* shape = compound.get();
    shapes.push_back(std::move(compound));
    btRigidBody& b = Body(body, shape, Info({&body, &car, nullptr, &children.back(), false}));
    // The wheels carry the car's weight together with the suspension.
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.setGravity(btVector3(0, 0, 0));
    vehicles.push_back(std::make_unique<host::bullet::WheelVehicle>(b, body));
    host::bullet::WheelVehicle& vehicle = *vehicles.back();
    vehicle.SetWheels(mounts);
    vehicle.Configure(host::kAllLayers, gravity, true);
    world.addAction(&vehicle);
  }

  void AddCrate(host::RigidBody& body) {
    auto* box = body.object().Get<host::BoxCollider>();
    shapes.push_back(Box(host::bullet::ToBt(box->size() * 0.5f)));
    btRigidBody& b =
        Body(body, shapes.back().get(), Info({&body, &body.object(), box, nullptr, false}));
    world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
};

// The mean speed of the bodies at the end of a run, km/h, by case.
std::map<std::string, double> host_ends, bare_ends;

// "Cars/50": the benchmarks' names without the side.
std::string CaseName(const benchmark::State& state, bool crates) {
  return std::string(crates ? "Crates/" : "Cars/") + std::to_string(state.range(0));
}

Case CaseOf(const benchmark::State& state, bool crates) {
  Case c;
  (crates ? c.crates : c.cars) = static_cast<int>(state.range(0));
  return c;
}

void HostRun(benchmark::State& state, bool crates) {
  auto bullet = std::make_unique<host::BulletPhysics>();
  const host::BulletPhysics& backend = *bullet;
  auto engine = Scene(CaseOf(state, crates), std::move(bullet));
  host::PhysicsWorld& physics = engine->physics();
  // Crates at rest stay awake: sleeping ones would make both worlds free.
  auto step = [&] {
    if (crates)
      for (host::RigidBody* b : physics.bodies()) b->WakeUp();
    physics.Step(kStep);
  };
  for (int i = 0; i < kSettleSteps; ++i) step();
  for (auto _ : state) step();
  double kmh = 0;
  for (host::RigidBody* b : physics.bodies()) kmh += 3.6 * host::Length(b->velocity);
  kmh /= static_cast<double>(physics.bodies().size());
  state.counters["kmh"] = kmh;
  // The host's bookkeeping of the last step: colliders redone (none, nothing but the simulation
  // moved them) and bodies whose pose it read back.
  state.counters["redone"] = backend.syncWork().colliders;
  state.counters["bodies"] = backend.syncWork().bodies;
  host_ends[CaseName(state, crates)] = kmh;
}

void BareRun(benchmark::State& state, bool crates) {
  BareWorld bare(CaseOf(state, crates));
  auto step = [&] {
    if (crates)
      for (btRigidBody* b : bare.bodies) b->activate(true);
    bare.world.stepSimulation(kStep, 0);
  };
  for (int i = 0; i < kSettleSteps; ++i) step();
  for (auto _ : state) step();
  double kmh = 0;
  for (btRigidBody* b : bare.bodies) kmh += 3.6 * b->getLinearVelocity().length();
  kmh /= static_cast<double>(bare.bodies.size());
  state.counters["kmh"] = kmh;
  bare_ends[CaseName(state, crates)] = kmh;
}

void BM_HostCars(benchmark::State& state) { HostRun(state, false); }
void BM_BareCars(benchmark::State& state) { BareRun(state, false); }
void BM_HostCrates(benchmark::State& state) { HostRun(state, true); }
void BM_BareCrates(benchmark::State& state) { BareRun(state, true); }

// The same number of steps for both runs of a case, so the end states are comparable. Each
// run is repeated and the comparison takes the fastest of each side, the one least disturbed
// by whatever else the machine runs.
constexpr int kRepetitions = 7;
BENCHMARK(BM_HostCars)
    ->Arg(1)
    ->Iterations(100000)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCars)
    ->Arg(1)
    ->Iterations(100000)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostCars)
    ->Arg(50)
    ->Iterations(3000)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCars)
    ->Arg(50)
    ->Iterations(3000)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostCrates)
    ->Arg(50)
    ->Iterations(5000)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCrates)
    ->Arg(50)
    ->Iterations(5000)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) {
  // The repetitions of host and bare runs take turns in a random order, so a change in the
  // machine's load falls on both sides alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  bench::FastestRuns reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  bool same = true;
  std::printf("\n%-10s %12s %12s %10s %12s %12s %10s\n", "case", "host us", "bare us", "host/bare",
              "host km/h", "bare km/h", "speeds");
  for (const auto& [name, host_end] : host_ends) {
    auto bare_end = bare_ends.find(name);
    if (bare_end == bare_ends.end()) continue;
    auto time_of = [&, &name = name](const char* side) {
      const double* us = reporter.Of(std::string("BM_") + side + name);
      return us != nullptr ? *us : 0.0;
    };
    const double host_time = time_of("Host"), bare_time = time_of("Bare");
    const double b = bare_end->second, h = host_end;
    const double difference = std::abs(h - b) / std::max(std::abs(b), 1e-9);
    const bool equal = difference <= 0.001;
    same = same && equal;
    std::printf("%-10s %12.2f %12.2f %10.3f %12.6g %12.6g %10s\n", name.c_str(), host_time,
                bare_time, bare_time > 0 ? host_time / bare_time : 0.0, h, b,
                equal ? "equal" : "DIFFER");
  }
  if (!same) std::printf("the host's runs and the bare runs end at different speeds\n");
  return same ? 0 : 1;
}
