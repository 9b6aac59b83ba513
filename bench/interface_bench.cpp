// The interface's cost per frame: laying out and building the triangles of a whole screen (the
// part every frame pays on the CPU), and hit-testing one tap.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/scene_list.h"
#include "host/engine.h"
#include "host/interface_layout.h"
#include "host/render/interface_pass.h"
#include "host_freetype/freetype_fonts.h"
#include "host_kinematic/kinematic_physics.h"

namespace {

std::unique_ptr<host::Engine> Scene(int index) {
  host::EngineServices services;
  services.physics = std::make_unique<host::KinematicPhysics>();
  auto engine = std::make_unique<host::Engine>(std::move(services));
  host::UseFreeTypeFonts(*engine);
  content::RegisterScenes(*engine);
  engine->LoadScene(index);
  for (int i = 0; i < 45; ++i) engine->Step(1.0f / 60.0f);
  return engine;
}

void BM_BuildScreen(benchmark::State& state) {
  auto engine = Scene(static_cast<int>(state.range(0)));
  host::InterfacePass& pass = engine->Get<host::InterfacePass>();
  pass.Build();  // letters and pictures go into the atlas once
  for (auto _ : state) benchmark::DoNotOptimize(pass.Build().vertices.data());
  state.counters["quads"] = pass.quads();
}
BENCHMARK(BM_BuildScreen)->Arg(0)->Arg(1)->Arg(4)->ArgName("scene")->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
  auto engine = Scene(static_cast<int>(state.range(0)));
  host::Interface& ui = engine->Get<host::Interface>();
  for (auto _ : state) benchmark::DoNotOptimize(ui.HitTest(640, 660));
}
BENCHMARK(BM_HitTest)->Arg(0)->Arg(1)->Arg(4)->ArgName("scene")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
