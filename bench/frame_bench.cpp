// The cost of one frame of the host, by how many behaviours it runs, and of the mission scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "game_for_bench.h"
#include "host/engine.h"
#include "host/pointer.h"
#include "host/process_state.h"
#include "host_kinematic/kinematic_physics.h"

namespace {

class Empty : public host::Behaviour {
 public:
  void onFrame() override { benchmark::DoNotOptimize(this); }
};

std::unique_ptr<host::Engine> NewEngine() {
  host::ResetProcessState();
  host::EngineServices services;
  services.physics = std::make_unique<host::KinematicPhysics>();
  return std::make_unique<host::Engine>(std::move(services));
}

void BM_FrameOfEmptyBehaviours(benchmark::State& state) {
  auto engine = NewEngine();
  for (int64_t i = 0; i < state.range(0); ++i) engine->CreateObject("o").Add<Empty>();
  engine->Step(1.0f / 60);
  for (auto _ : state) engine->Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfEmptyBehaviours)->Arg(1)->Arg(1000)->Arg(100000);

void BM_FrameOfMissionScene(benchmark::State& state) {
  host::ResetProcessState();
  auto game = bench::AssembleGame(state, app::GameBackends::Display::kNone,
                                  app::GameBackends::Physics::kKinematic);
  if (!game) return;
  host::Engine& engine = game->engine();
  engine.LoadScene(4);
  engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  host::ResetProcessState();
}
BENCHMARK(BM_FrameOfMissionScene);

// One frame of the whole open world as the game runs it: every script, Bullet, every course,
// the chosen car driving in circles on the accelerate and steer buttons. Frames of one physics
// step (0.02 s).
void BM_FrameOfOpenWorldOnBullet(benchmark::State& state) {
  host::ResetProcessState();
  auto game = bench::AssembleGame(state, app::GameBackends::Display::kNone,
                                  app::GameBackends::Physics::kBullet);
  if (!game) return;
  host::Engine& engine = game->engine();
  engine.LoadScene(4);
  for (int i = 0; i < 60; ++i) engine.Step(0.02f);  // the start-up turn, the car lands
  host::Pointers& pointers = engine.Get<host::Pointers>();
  pointers.Down(*engine.FindByPath("Canvas/DrivingScreen/Controls/Accelerate"), 1);
  pointers.Down(*engine.FindByPath("Canvas/DrivingScreen/Controls/Steer left"), 2);
  for (int i = 0; i < 100; ++i) engine.Step(0.02f);
  for (auto _ : state) engine.Step(0.02f);
  host::ResetProcessState();
}
BENCHMARK(BM_FrameOfOpenWorldOnBullet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
