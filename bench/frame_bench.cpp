// The cost of one frame of the host, by how many behaviours it runs, and of the mission scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/open_world_scene.h"
#include "host/engine.h"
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
  auto engine = NewEngine();
  engine->RegisterScene(4, "open world", content::BuildOpenWorld);
  engine->LoadScene(4);
  engine->Step(1.0f / 60);
  for (auto _ : state) engine->Step(1.0f / 60);
}
BENCHMARK(BM_FrameOfMissionScene);

}  // namespace

BENCHMARK_MAIN();
