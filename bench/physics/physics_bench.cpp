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
// Both sides of a case are built side by side and take turns in batches of steps (see
// BM_HostAgainstBare); both take the same number of steps, so they end in the same state. After
// the runs the program prints, per case, the host's time over bare Bullet's and both end
// speeds, and fails when the end speeds differ by more than 0.1 %.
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
#include "host/engine.h"
#include "host/wheel_collider.h"
#include "host_bullet/bullet_physics.h"
#include "host_kinematic/kinematic_physics.h"
#include "taking_turns.h"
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
    car.Add<host::RigidBody>().set_mass(kCarMass);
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
    body.set_mass(kCrateMass);
    body.set_velocity(kCrateSlide);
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
    shape->calculateLocalInertia(body.mass(), inertia);
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, shape, inertia);
    auto rb = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *rb;
    b.setUserPointer(const_cast<void*>(user));
    b.setSleepingThresholds(0.1f, 0.1f);
    b.setDamping(Damping(body.drag()), Damping(body.angularDrag()));
    btTransform pose(btQuaternion::getIdentity(), host::bullet::ToBt(body.object().position()));
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    b.setLinearVelocity(host::bullet::ToBt(body.velocity()));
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

// The host's side of a case: its scene on the Bullet backend, stepped as the game steps it.
struct HostSide {
  HostSide(const Case& c, bool crates) : crates(crates) {
    auto bullet = std::make_unique<host::BulletPhysics>();
    backend = bullet.get();
    engine = Scene(c, std::move(bullet));
  }
  void Step() {
    host::PhysicsWorld& physics = engine->physics();
    // Crates at rest stay awake: sleeping ones would make both worlds free.
    if (crates)
      for (host::RigidBody* b : physics.bodies()) b->WakeUp();
    physics.Step(kStep);
  }
  double Kmh() const {
    double kmh = 0;
    const auto& bodies = engine->physics().bodies();
    for (host::RigidBody* b : bodies) kmh += 3.6 * host::Length(b->velocity());
    return kmh / static_cast<double>(bodies.size());
  }
  bool crates;
  const host::BulletPhysics* backend = nullptr;
  std::unique_ptr<host::Engine> engine;
};

// The bare side: the same bodies in Bullet alone.
struct BareSide {
  BareSide(const Case& c, bool crates) : crates(crates), bare(c) {}
  void Step() {
    if (crates)
      for (btRigidBody* b : bare.bodies) b->activate(true);
    bare.world.stepSimulation(kStep, 0);
  }
  double Kmh() const {
    double kmh = 0;
    for (btRigidBody* b : bare.bodies) kmh += 3.6 * b->getLinearVelocity().length();
    return kmh / static_cast<double>(bare.bodies.size());
  }
  bool crates;
  BareWorld bare;
};

// What a case measured: per step, microseconds, and the host's time over bare Bullet's.
struct Outcome {
  double hostUs = 0, bareUs = 0, ratio = 0, hostKmh = 0, bareKmh = 0;
};
std::map<std::string, Outcome> outcomes;

// One case, both sides built side by side and stepped in turns: each iteration is a batch of
// `range(2)` host steps and as many bare ones, the side going first changing every batch. A
// batch pair meets the machine in one state, so the median of the pairs' ratios holds still
// when the machine's speed drifts or another program cuts in; the medians per step are given
// beside it. Both sides take the same number of steps, so they end in the same state.
void BM_HostAgainstBare(benchmark::State& state) {
  const bool crates = state.range(0) != 0;
  Case c;
  (crates ? c.crates : c.cars) = static_cast<int>(state.range(1));
  const int batch = static_cast<int>(state.range(2));
  HostSide host_side(c, crates);
  BareSide bare_side(c, crates);
  for (int i = 0; i < kSettleSteps; ++i) {
    host_side.Step();
    bare_side.Step();
  }
  std::vector<double> host_times, bare_times, ratios;
  auto timed = [batch](auto& side) {
    const double start = bench::ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < batch; ++i) side.Step();
    return bench::ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID) - start;
  };
  bool host_first = true;
  for (auto _ : state) {
    double host_time, bare_time;
    if (host_first) {
      host_time = timed(host_side);
      bare_time = timed(bare_side);
    } else {
      bare_time = timed(bare_side);
      host_time = timed(host_side);
    }
    host_first = !host_first;
    host_times.push_back(host_time);
    bare_times.push_back(bare_time);
    if (bare_time > 0) ratios.push_back(host_time / bare_time);
  }
  Outcome& out =
      outcomes[std::string(crates ? "Crates/" : "Cars/") + std::to_string(state.range(1))];
  out.hostUs = bench::Median(host_times) * 1e6 / batch;
  out.bareUs = bench::Median(bare_times) * 1e6 / batch;
  out.ratio = bench::Median(ratios);
  out.hostKmh = host_side.Kmh();
  out.bareKmh = bare_side.Kmh();
  state.counters["host/bare"] = out.ratio;
  state.counters["kmh"] = out.hostKmh;
  // The host's bookkeeping of the last step: colliders redone (none, nothing but the simulation
  // moved them) and bodies whose pose it read back.
  state.counters["redone"] = host_side.backend->syncWork().colliders;
  state.counters["bodies"] = host_side.backend->syncWork().bodies;
}

// Arguments: crates (1) or cars (0), how many, steps per batch. Batches of about a
// millisecond a side; the steps in all are those the comparison has always taken.
BENCHMARK(BM_HostAgainstBare)->Args({0, 1, 500})->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostAgainstBare)->Args({0, 50, 10})->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostAgainstBare)->Args({1, 50, 10})->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bool same = true;
  std::printf("\n%-10s %12s %12s %10s %12s %12s %10s\n", "case", "host us", "bare us", "host/bare",
              "host km/h", "bare km/h", "speeds");
  for (const auto& [name, o] : outcomes) {
    const double difference = std::abs(o.hostKmh - o.bareKmh) / std::max(std::abs(o.bareKmh), 1e-9);
    const bool equal = difference <= 0.001;
    same = same && equal;
    std::printf("%-10s %12.2f %12.2f %10.3f %12.6g %12.6g %10s\n", name.c_str(), o.hostUs, o.bareUs,
                o.ratio, o.hostKmh, o.bareKmh, equal ? "equal" : "DIFFER");
  }
  if (!same) std::printf("the host's runs and the bare runs end at different speeds\n");
  return same ? 0 : 1;
}
