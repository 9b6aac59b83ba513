// The interface's cost per frame: laying out and building the triangles of a whole screen (the
// part every frame pays on the CPU), and hit-testing one tap.
#include <benchmark/benchmark.h>

#include <memory>

#include "game_for_bench.h"
#include "host/engine.h"
#include "host/interface_layout.h"
#include "host/render/interface_pass.h"

namespace {

std::unique_ptr<app::Game> Scene(benchmark::State& state, int index) {
  auto game = bench::AssembleGame(state, app::GameBackends::Display::kNone,
                                  app::GameBackends::Physics::kKinematic);
  if (!game) return nullptr;
  game->engine().LoadScene(index);
  for (int i = 0; i < 45; ++i) game->engine().Step(1.0f / 60.0f);
  return game;
}

void BM_BuildScreen(benchmark::State& state) {
  auto game = Scene(state, static_cast<int>(state.range(0)));
  if (!game) return;
  host::InterfacePass& pass = game->engine().Get<host::InterfacePass>();
  pass.Build();  // letters and pictures go into the atlas once
  for (auto _ : state) benchmark::DoNotOptimize(pass.Build().vertices.data());
  state.counters["quads"] = pass.quads();
}
BENCHMARK(BM_BuildScreen)->Arg(0)->Arg(1)->Arg(4)->ArgName("scene")->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
  auto game = Scene(state, static_cast<int>(state.range(0)));
  if (!game) return;
  host::Interface& ui = game->engine().Get<host::Interface>();
  for (auto _ : state) benchmark::DoNotOptimize(ui.HitTest(640, 660));
}
BENCHMARK(BM_HitTest)->Arg(0)->Arg(1)->Arg(4)->ArgName("scene")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
